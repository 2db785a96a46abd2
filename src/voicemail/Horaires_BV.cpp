/*
 * Moves times, days and flags between a mailbox record and its controls, and lays out the pages
 * that show them. A page builds each entry with Place_Colonne, Place_Plages and Place_Jours in one
 * grid, then Place_Page puts that grid above the buttons. The time helpers share one storage rule:
 * field k has its hour at heures[2k] and its minute at heures[2k + 1].
 */
#include "voicemail/Horaires_BV.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/ParBV.h"
#include "session/Fenetres.h"
#include "session/Procedur.h"
#include "session/Textes.h"

void Montre_Heure_BV(QLineEdit* champ, const int16_t (&heures)[8], int k)
{
    Montre_Heure_Lue(champ, heures[2 * k], heures[2 * k + 1]);
}

void Quitte_Champ_Heure(QLineEdit* champ, const QString& avant, int16_t (&heures)[8], int k)
{
    // A stored value that the field cannot show exactly thus survives a mere passage through the
    // field.
    if (champ->text() == avant)
        return;
    const QString chiffres = Chiffres_De(champ->text());
    if (chiffres.isEmpty()) {
        heures[2 * k] = Heure_Vide_BV;
        heures[2 * k + 1] = Heure_Vide_BV;
        return;
    }
    // A time typed in part is no time: it is refused as an hour out of
    // range is (Ctrl_Heure takes whole times only).
    if (Ctrl_Heure(chiffres, Chiffres_De(avant)) != chiffres) {
        Refuse_Saisie(champ, avant);
        return;
    }
    // With k = 1, 08:30 has the digits 0830 and stores 8 in heures[2] and 30 in heures[3].
    heures[2 * k] = static_cast<int16_t>(chiffres.left(2).toInt());
    heures[2 * k + 1] = static_cast<int16_t>(chiffres.right(2).toInt());
}

int16_t Etat_Case(const QCheckBox* c)
{
    return c->isChecked() ? -1 : 0;
}

QLabel* Place_Colonne(QGridLayout* grille, int colonne, int lignes, QWidget* parent)
{
    // The frame is made before the title, and a later sibling is drawn above an earlier one:
    // controls of the same parent that share its cells must be made after it.
    auto* cadre = new QFrame(parent);
    cadre->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // One line more under the last, so that the frame has room below it.
    grille->addWidget(cadre, 0, colonne, lignes + 1, 1);
    grille->setRowMinimumHeight(lignes, 4);
    grille->setColumnStretch(colonne, 1);
    auto* titre = new QLabel(parent);
    QFont gras = titre->font();
    gras.setBold(true);
    titre->setFont(gras);
    titre->setAlignment(Qt::AlignCenter);
    titre->setContentsMargins(8, 4, 8, 0);
    grille->addWidget(titre, 0, colonne);
    return titre;
}

void Place_Plages(QGridLayout* grille, int ligne, int colonne, QLineEdit* const* champs)
{
    // Fields 0 and 1 stand on line `ligne`, fields 2 and 3 on the next; the stretches at both ends
    // centre each pair.
    for (int p = 0; p < 2; ++p) {
        auto* plage = new QHBoxLayout;
        plage->addStretch(1);
        plage->addWidget(champs[2 * p]);
        plage->addWidget(champs[2 * p + 1]);
        plage->addStretch(1);
        grille->addLayout(plage, ligne + p, colonne);
    }
}

void Place_Jours(QGridLayout* grille, int ligne, int colonne,
                 std::array<QLabel*, Nb_Jours_Semaine>& initiales, QCheckBox** jours,
                 QWidget* parent)
{
    auto* semaine = new QGridLayout;
    semaine->setContentsMargins(6, 0, 6, 0);
    semaine->setHorizontalSpacing(2);
    semaine->setVerticalSpacing(0);
    for (int d = 0; d < Nb_Jours_Semaine; ++d) {
        // The references fill the caller's arrays: `jours` must point to seven consecutive places.
        // The initials stay without text until Ecrit_Initiales is called.
        QLabel*& initiale = initiales[static_cast<size_t>(d)];
        initiale = new QLabel(parent);
        initiale->setAlignment(Qt::AlignCenter);
        jours[d] = new QCheckBox(parent);
        semaine->addWidget(initiale, 0, d, Qt::AlignHCenter);
        semaine->addWidget(jours[d], 1, d, Qt::AlignHCenter);
    }
    // Kept together in a column wider than they are.
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addLayout(semaine);
    centre->addStretch(1);
    grille->addLayout(centre, ligne, colonne);
}

void Place_Page(QWidget* page, QGridLayout* grille, const std::array<QPushButton*, 3>& boutons)
{
    auto* rangee = new QHBoxLayout;
    rangee->addStretch(1);
    for (QPushButton* b : boutons) {
        // In a QDialog a push button is auto-default unless told otherwise, and Enter in a field
        // could press it.
        b->setAutoDefault(false);
        rangee->addWidget(b);
    }
    auto* colonnes = new QVBoxLayout(page);
    // The layout takes ownership of `grille`, which must not belong to another layout yet.
    colonnes->addLayout(grille);
    colonnes->addStretch(1);
    colonnes->addLayout(rangee);
}

void Ordre_Tabulation(const std::vector<QWidget*>& controles)
{
    // The pairs are linked from first to last, each starting where the one before ended; an empty
    // list or a single control changes nothing.
    for (size_t i = 1; i < controles.size(); ++i)
        QWidget::setTabOrder(controles[i - 1], controles[i]);
}

void Ecrit_Initiales(const std::array<QLabel*, Nb_Jours_Semaine>& initiales, const QString& texte)
{
    // The number of blanks between letters does not matter. Missing letters leave their labels
    // empty, and those after the seventh are ignored.
    const QStringList lettres = texte.split(u' ', Qt::SkipEmptyParts);
    for (int d = 0; d < Nb_Jours_Semaine; ++d)
        initiales[static_cast<size_t>(d)]->setText(d < lettres.size() ? lettres.at(d) : QString());
}
