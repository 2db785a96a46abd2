#pragma once

// What the forwarding and call-back pages share: the "hh:mm" time fields
// of their two daily ranges, the week's day boxes with their initials, and
// the check boxes that store -1 when ticked.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <QString>

#include "session/Fenetres.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

constexpr int Nb_Jours_Semaine = 7;
constexpr int Nb_Champs_Heure = 4;

// Control i of group g in a control array of groups of n: the time
// fields and the day boxes of each entry.
constexpr size_t Indice(int n, int g, int i = 0)
{
    return static_cast<size_t>(n) * static_cast<size_t>(g) + static_cast<size_t>(i);
}

// Shows field k (0 to 3) of a range's times in a time field: empty when its
// hour is 255 (the minute is not looked at), else "hh:mm", a part that two
// digits cannot show whole.
void Montre_Heure_BV(QLineEdit* champ, const int16_t (&heures)[8], int k);

// Leaving time field k whose text was `avant` on entry: an unchanged text
// stores nothing; an emptied one stores 255 in the hour and the minute; a
// whole valid time stores its hour and minute. A time out of range, or one
// typed in part, beeps and brings `avant` back, the record unchanged: a
// refusal, so the press that left the field does not act.
void Quitte_Champ_Heure(QLineEdit* champ, const QString& avant, int16_t (&heures)[8], int k);

// A record's flag from a box: -1 ticked, 0 cleared.
int16_t Etat_Case(const QCheckBox* c);

// The pages stand their entries side by side, one column each, with the
// headings of the lines at the left (column 0 of `grille`).
//
// Column `colonne` of lines 0 to `lignes` - 1: a frame around it, and its
// title (bold, centred) on line 0.
QLabel* Place_Colonne(QGridLayout* grille, int colonne, int lignes, QWidget* parent);
// The four time fields of an entry, two a line from line `ligne`.
void Place_Plages(QGridLayout* grille, int ligne, int colonne, QLineEdit* const* champs);
// The seven day boxes of an entry under their initials, made here.
void Place_Jours(QGridLayout* grille, int ligne, int colonne,
                 std::array<QLabel*, Nb_Jours_Semaine>& initiales, QCheckBox** jours,
                 QWidget* parent);
// The page: its columns, then OK, Annuler and Appliquer at the bottom
// right (Enter does not press them).
void Place_Page(QWidget* page, QGridLayout* grille, const std::array<QPushButton*, 3>& boutons);
// Tab goes from each control to the next of `controles`.
void Ordre_Tabulation(const std::vector<QWidget*>& controles);

// The initials: the language's "L   M   M   J   V   S   D" split at its
// blanks.
void Ecrit_Initiales(const std::array<QLabel*, Nb_Jours_Semaine>& initiales, const QString& texte);
