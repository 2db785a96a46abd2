#pragma once

// The channel grid shared by the analogue and CSTA screens: 32 rows, one a
// channel, and 15 columns (0 the channel number, 1 its board, 2 to 14 its
// parameters). Here are the column titles and widths, the text each cell
// shows, how the range dialog is preset for a column, what its answer
// stores and what Delete resets; the screens own the grid, the records and
// the keys.

#include <array>
#include <optional>

#include <QString>

#include "protocol/ParVoie.h"

class FGetParLine;
class QComboBox;
class QTableWidget;

constexpr int Nb_Colonnes_Voie = 15;

// The texts that show the channel codes and fill the dialog's lists.
struct Textes_Voie
{
    std::array<QString, 4> Trace;
    std::array<QString, 3> Coche;
    std::array<QString, 3> Numerotation;
    std::array<QString, 6> Gain;
};
Textes_Voie Lit_Textes_Voie();

// Titles (the application's two parts joined by `liaison_appli`), icons,
// row height, widths and channel numbers of an empty channel grid.
void Init_Grille_Voies(QTableWidget* grille, const QString& liaison_appli);

// The text of a cell, rows counted from 1; a missing cell is created with
// its column's alignment.
void Met_Cellule_Voie(QTableWidget* grille, int row, int col, const QString& texte);

// Every parameter cell of channel `voie` (1 to 32).
void Affiche_Voie(QTableWidget* grille, int voie, const Par_voie& v, const Textes_Voie& t);

// The application cell of a channel: empty for none, else its number in at
// least three digits ("***" when the server gives none), three blanks and
// its name without trailing blanks.
QString Texte_Appli_Voie(const Par_voie& voie);

// The application list of a range dialog: the applications (`visible`)
// and their references (`technique`), after a first blank item for none,
// which is selected.
void Charge_Applis_Plage(QComboBox* visible, QComboBox* technique);

// Shows and presets the dialog's control for column `col` (2 to 14) from
// the cell's text; `titre` is the column's title.
void Prepare_Valeur_Voie(FGetParLine& d, int col, const QString& titre, const QString& cellule,
                         const Textes_Voie& t);

// Stores the dialog's value in column `col` of a channel and gives the
// cell's new text; nothing when the chosen application cannot be held by
// the record (the operator hears a beep).
std::optional<QString> Applique_Voie(Par_voie& v, int col, const QString& valeur,
                                     const FGetParLine& d, const Textes_Voie& t);

// Resets column `col` of a channel (Delete) and gives the cell's new text;
// nothing for the channel and board columns.
std::optional<QString> Reinitialise_Voie(Par_voie& v, int col, const Textes_Voie& t);
