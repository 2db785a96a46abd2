/*
 * Carries a channel's parameters between three forms: the fields of a Par_voie record, the text of
 * a grid cell and the controls of the range dialog. Init_Grille_Voies must size the grid before
 * Affiche_Voie fills it from a record. For an edit, Prepare_Valeur_Voie mostly reads the cell text
 * back, not the record, so the texts written here must stay readable by it. Applique_Voie and
 * Reinitialise_Voie then change the record and return the new text, leaving the caller to put it
 * in the cell. The functions keep no state between calls.
 */
#include "lines/Colonnes_Voies.h"

#include <cmath>
#include <cstdlib>

#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>

#include "lines/FGetParLine.h"
#include "lines/Textes_Voies.h"
#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/Texte.h"
#include "session/Fenetres.h"
#include "session/Procedur.h"
#include "session/Textes.h"

namespace {

int Entier(const QString& texte)
{
    return static_cast<int>(plat::val(texte));
}

template <std::size_t N>
void Liste_Textes(FGetParLine& d, const std::array<QString, N>& textes, int nombre)
{
    // The item's position is the code that the dialog answers for columns 8 to 11, so the texts
    // must be added in code order to an empty list. In the gain list, for example, position 3 is
    // "-12 dB".
    d.List[0]->show();
    for (int i = 0; i < nombre; ++i)
        d.List[0]->addItem(textes[static_cast<std::size_t>(i)]);
    d.List[0]->setCurrentIndex(0);
}

} // namespace

void Charge_Applis_Plage(QComboBox* visible, QComboBox* technique)
{
    Charge_Liste_Appli(visible, technique);
    // Both lists get their extra item at the same position, because the dialog matches an
    // application to its reference by index alone. Adding or sorting items in one list only would
    // store the wrong reference.
    visible->insertItem(0, QString(21, QLatin1Char(' ')));
    technique->insertItem(0, QStringLiteral("          -1"));
    visible->setCurrentIndex(0);
    technique->setCurrentIndex(0);
}

Textes_Voie Lit_Textes_Voie()
{
    // Numerotation and Gain end with an empty string that the dialog never offers:
    // Prepare_Valeur_Voie lists only the first 2 and 5 texts.
    return {Textes_Trace_Voies(),
            Textes_Coche_Voies(),
            {Lit_Texte("Commun", "Décimal", "Décimale"), Lit_Texte("Commun", "DTMF", "DTMF"),
             QString()},
            {QStringLiteral("  0 dB"), QStringLiteral(" +6 dB"), QStringLiteral("+12 dB"),
             QStringLiteral("-12 dB"), QStringLiteral(" -6 dB"), QString()}};
}

void Init_Grille_Voies(QTableWidget* grille, const QString& liaison_appli)
{
    const QString faisceaux = Lit_Texte("FParLine", "Label12", "Faisceaux") + u'\n';
    const QString gain = Lit_Texte("FParLine", "Label20", "Gain") + u'\n';
    // The order of the titles is the column numbering used by every switch below. The first two
    // are empty because those columns show an icon instead.
    const QString entetes[Nb_Colonnes_Voie] = {
        {},
        {},
        Lit_Texte("FParLine", "Label4", "Application") + liaison_appli +
            Lit_Texte("FParLine", "Label5", "n° + Libellé"),
        Lit_Texte("FParLine", "Label6", "Temps de") + u'\n' +
            Lit_Texte("FParLine", "Label7", "réponse"),
        faisceaux + Lit_Texte("FParLine", "Label13", "1 - (Notif)"),
        faisceaux + Lit_Texte("FParLine", "Label14", "2 - (A.Auto)"),
        faisceaux + Lit_Texte("FParLine", "Label15", "-- 3 --"),
        faisceaux + Lit_Texte("FParLine", "Label16", "-- 4 --"),
        Lit_Texte("FParLine", "Label19", "Numérotation"),
        gain + Lit_Texte("FParLine", "Label21", "Emission"),
        gain + Lit_Texte("FParLine", "Label22", "Réception"),
        Lit_Texte("FParLine", "Label8", "Trace"),
        Lit_Texte("FParLine", "Label17", "Isolé"),
        Lit_Texte("FParLine", "Label9", "Clé 1"),
        Lit_Texte("FParLine", "Label10", "Clé 2"),
    };
    grille->setColumnCount(Nb_Colonnes_Voie);
    grille->setRowCount(Nb_Voies);
    for (int col = 0; col < Nb_Colonnes_Voie; ++col) {
        auto* item = new QTableWidgetItem(entetes[col]);
        item->setTextAlignment(col == 2 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        grille->setHorizontalHeaderItem(col, item);
    }
    // The header items must exist by now: horizontalHeaderItem gives null for a column without
    // one.
    grille->horizontalHeaderItem(0)->setIcon(Icone_Ressource(QStringLiteral("ligne")));
    grille->horizontalHeaderItem(1)->setIcon(Icone_Ressource(QStringLiteral("carte")));
    grille->horizontalHeader()->setIconSize(QSize(16, 16));

    // The header row is two channel rows high; column 2 is four times column
    // 0, columns 3 to 11 nearly twice; the others keep the default width.
    const int hauteur = grille->fontMetrics().height() + 6;
    grille->verticalHeader()->setDefaultSectionSize(hauteur);
    grille->horizontalHeader()->setFixedHeight(2 * hauteur + 4);
    // Widths follow the font: if "Clé 1" plus its margin takes 50 pixels, column 2 gets 200 and
    // columns 3 to 11 get 90.
    const int w = grille->fontMetrics().horizontalAdvance(QStringLiteral("Clé 1")) + 18;
    grille->horizontalHeader()->setDefaultSectionSize(w);
    grille->horizontalHeader()->setMinimumSectionSize(8);
    for (int col = 0; col < Nb_Colonnes_Voie; ++col)
        grille->setColumnWidth(col, w);
    grille->setColumnWidth(2, 4 * w);
    for (int col = 3; col <= 11; ++col)
        grille->setColumnWidth(col, static_cast<int>(std::lround(1.8 * w)));

    for (int voie = 1; voie <= Nb_Voies; ++voie)
        Met_Cellule_Voie(grille, voie, 0, QLatin1Char(' ') + QString::number(voie));
}

void Met_Cellule_Voie(QTableWidget* grille, int row, int col, const QString& texte)
{
    // Rows count from 1 here and from 0 in the widget, so channel 1 is row 0. The alignment and
    // the button-coloured background of column 0 are set only on creation; later calls change the
    // text alone.
    QTableWidgetItem* item = grille->item(row - 1, col);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(col == 2 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        if (col == 0)
            item->setBackground(grille->palette().button());
        // The grid takes ownership of the item, so nothing here deletes it.
        grille->setItem(row - 1, col, item);
    }
    item->setText(texte);
}

QString Texte_Appli_Voie(const Par_voie& voie)
{
    if (voie.Ref_Appli == -1)
        return {};
    const int n = voie.Num_Appli;
    // The sign is written apart from the padded absolute value so that it stays before the zeros:
    // 7 gives "007" and -12 gives "-012". Since -1 means no number, it never shows as "-001".
    const QString numero = n == -1
                               ? QStringLiteral("***")
                               : (n < 0 ? QStringLiteral("-") : QString()) +
                                     QStringLiteral("%1").arg(std::abs(n), 3, 10, QLatin1Char('0'));
    return numero + QStringLiteral("   ") +
           Sans_Blancs_Finaux(Texte_Affiche(voie.Nom_Appli, sizeof voie.Nom_Appli));
}

void Affiche_Voie(QTableWidget* grille, int voie, const Par_voie& v, const Textes_Voie& t)
{
    const auto met = [grille, voie](int col, const QString& texte) {
        Met_Cellule_Voie(grille, voie, col, texte);
    };
    // Boards hold eight channels and count from 0: channel 8 is on board 0, channel 9 on board 1
    // and channel 32 on board 3. An absent channel leaves the cell empty.
    met(1, v.Voie_Presente != 0 ? QString::number((voie - 1) / 8) : QString());
    met(2, Texte_Appli_Voie(v));
    met(3, QString::number(v.Tempo_Reponse) + QStringLiteral(" s."));
    for (int i = 0; i < 4; ++i)
        met(4 + i, Texte_Code(t.Coche, v.Faisceau[i]));
    met(8, Texte_Code(t.Numerotation, v.Numerotation));
    met(9, Texte_Code(t.Gain, v.Gain_Emission));
    met(10, Texte_Code(t.Gain, v.Gain_Reception));
    met(11, Texte_Code(t.Trace, v.Sortie_Trace));
    met(12, Texte_Code(t.Coche, v.Isole));
    met(13, QString::number(v.Cle[0]));
    met(14, QString::number(v.Cle[1]));
}

void Prepare_Valeur_Voie(FGetParLine& d, int col, const QString& titre, const QString& cellule,
                         const Textes_Voie& t)
{
    switch (col) {
    case 2:
        Charge_Applis_Plage(d.List[0], d.List[1]);
        d.List[0]->show();
        break;
    case 3:
        d.Masque_Valeur(2);
        // Keeps what precedes the first blank, so "5 s." presets "5". A cell text with a leading
        // blank would preset nothing.
        d.Valeur->setText(cellule.section(QLatin1Char(' '), 0, 0));
        d.Valeur->show();
        d.Label1[3]->setText(QLatin1Char(' ') + Lit_Texte("Commun", "Secondes", "Secondes"));
        d.Label1[3]->show();
        break;
    case 4:
    case 5:
    case 6:
    case 7:
    case 12:
        // Any text in the cell counts as ticked, so the text for code 0 has to be empty for the
        // box to open unticked.
        d.Valid->setChecked(!cellule.isEmpty());
        d.Valid->show();
        break;
    case 8:
        Liste_Textes(d, t.Numerotation, 2);
        break;
    case 9:
    case 10:
        Liste_Textes(d, t.Gain, 5);
        break;
    case 11:
        Liste_Textes(d, t.Trace, 3);
        break;
    case 13:
    case 14:
        d.Label1[2]->setText(titre + u'\n' +
                             Lit_Texte("FParLine", "Label0", "paramètre spécifique"));
        d.Masque_Valeur(3);
        // Going through a number drops the leading blank that an earlier answer may have left in
        // the cell: " 12" becomes "12".
        d.Valeur->setText(QString::number(Entier(cellule)));
        d.Valeur->show();
        break;
    default:
        break;
    }
}

std::optional<QString> Applique_Voie(Par_voie& v, int col, const QString& valeur,
                                     const FGetParLine& d, const Textes_Voie& t)
{
    const int n = Entier(valeur);
    switch (col) {
    case 2: {
        // The technical item ends with the application's reference.
        const int ref = Entier(d.List[1]->currentText().right(5));
        if (ref < -1 || ref > 65535) {
            plat::beep();
            return std::nullopt;
        }
        // A reference above 32767 wraps to a negative number in the 16-bit field: 40000 is stored
        // as -25536.
        v.Ref_Appli = static_cast<int16_t>(ref);
        // The text comes from the list because only Ref_Appli has changed: Num_Appli and Nom_Appli
        // still hold the former application.
        return d.List[0]->currentText();
    }
    case 3:
        v.Tempo_Reponse = static_cast<int16_t>(n);
        // The dialog writes a positive number with a blank before it. Trimming turns " 5 s. " into
        // "5 s.", which lets Prepare_Valeur_Voie find the number again.
        return QString(valeur + QStringLiteral(" s. ")).trimmed() + QLatin1Char(' ');
    case 4:
    case 5:
    case 6:
    case 7:
        v.Faisceau[col - 4] = static_cast<int16_t>(n);
        return Texte_Code(t.Coche, n);
    case 8:
        v.Numerotation = static_cast<int16_t>(n);
        return Texte_Code(t.Numerotation, n);
    case 9:
        v.Gain_Emission = static_cast<int16_t>(n);
        return Texte_Code(t.Gain, n);
    case 10:
        v.Gain_Reception = static_cast<int16_t>(n);
        return Texte_Code(t.Gain, n);
    case 11:
        v.Sortie_Trace = static_cast<int16_t>(n);
        return Texte_Code(t.Trace, n);
    case 12:
        v.Isole = static_cast<int16_t>(n);
        return Texte_Code(t.Coche, n);
    case 13:
    case 14:
        v.Cle[col - 13] = static_cast<int16_t>(n);
        return valeur;
    default:
        return std::nullopt;
    }
}

std::optional<QString> Reinitialise_Voie(Par_voie& v, int col, const Textes_Voie& t)
{
    switch (col) {
    case 2:
        // The number and name can stay as they are, since Texte_Appli_Voie returns an empty text
        // as soon as the reference is -1.
        v.Ref_Appli = -1;
        return QString();
    case 3:
        // The response time goes back to 1 second, whereas the other numeric fields go back to 0.
        v.Tempo_Reponse = 1;
        return QStringLiteral("1 s.");
    case 4:
    case 5:
    case 6:
    case 7:
        v.Faisceau[col - 4] = 0;
        return t.Coche[0];
    case 8:
        v.Numerotation = 0;
        return t.Numerotation[0];
    case 9:
        v.Gain_Emission = 0;
        return t.Gain[0];
    case 10:
        v.Gain_Reception = 0;
        return t.Gain[0];
    case 11:
        v.Sortie_Trace = 0;
        return t.Trace[0];
    case 12:
        v.Isole = 0;
        return t.Coche[0];
    case 13:
    case 14:
        v.Cle[col - 13] = 0;
        return QStringLiteral("0");
    default:
        return std::nullopt;
    }
}
