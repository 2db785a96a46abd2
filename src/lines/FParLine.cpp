#include "lines/FParLine.h"

#include <cmath>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "lines/FGetParLine.h"
#include "lines/Plage.h"
#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "session/Enregistrement.h"
#include "session/Fenetres.h"
#include "session/Procedur.h"
#include "session/Textes.h"

namespace {

constexpr int Nb_Colonnes = 15;

// The key codes the grid reacts to.
constexpr int Touche_Entree = 13;
constexpr int Touche_Suppr = 46;

int Entier(const QString& texte)
{
    return static_cast<int>(plat::val(texte));
}

// A key event as a key code: the main keyboard's digits 48 to 57, the
// keypad's 96 to 105, Delete 46, Enter 13; 0 for any other key.
int Code_Touche(const QKeyEvent* e)
{
    const int touche = e->key();
    if (touche >= Qt::Key_0 && touche <= Qt::Key_9)
        return (e->modifiers().testFlag(Qt::KeypadModifier) ? 96 : 48) + (touche - Qt::Key_0);
    switch (touche) {
    case Qt::Key_Delete:
        return Touche_Suppr;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Touche_Entree;
    default:
        return 0;
    }
}

} // namespace

QString Texte_Appli_Voie(const Par_voie& voie)
{
    if (voie.Ref_Appli == -1)
        return {};
    const int n = voie.Num_Appli;
    const QString numero = n == -1
                               ? QStringLiteral("***")
                               : (n < 0 ? QStringLiteral("-") : QString()) +
                                     QStringLiteral("%1").arg(std::abs(n), 3, 10, QLatin1Char('0'));
    return numero + QStringLiteral("   ") +
           Sans_Blancs_Finaux(Texte_Affiche(voie.Nom_Appli, sizeof voie.Nom_Appli));
}

FParLine::FParLine()
{
    setWindowTitle(QStringLiteral("Paramètres des voies"));
    Grid_Voie = new QTableWidget(Nb_Voies, Nb_Colonnes, this);
    Grid_Voie->verticalHeader()->hide();
    Grid_Voie->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid_Voie->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_Voie->setWordWrap(false);
    Grid_Voie->installEventFilter(this);
    connect(Grid_Voie, &QTableWidget::cellDoubleClicked, this, [this] { Grid_Voie_DblClick(); });

    plat::createButtons(Bouton, this, this, &FParLine::Bouton_Click);
    Bouton[0]->setText(QStringLiteral("&Ok"));
    Bouton[1]->setText(QStringLiteral("&Annuler"));
    Bouton[2]->setText(QStringLiteral("A&ppliquer"));

    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    for (QPushButton* b : Bouton)
        boutons->addWidget(b);
    auto* page = new QVBoxLayout(this);
    page->addWidget(Grid_Voie, 1);
    page->addLayout(boutons);
}

QString FParLine::Cellule(int row, int col) const
{
    const QTableWidgetItem* item =
        row == 0 ? Grid_Voie->horizontalHeaderItem(col) : Grid_Voie->item(row - 1, col);
    return item ? item->text() : QString();
}

void FParLine::Met_Cellule(int row, int col, const QString& texte)
{
    QTableWidgetItem* item = Grid_Voie->item(row - 1, col);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(col == 2 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        if (col == 0)
            item->setBackground(palette().button());
        Grid_Voie->setItem(row - 1, col, item);
    }
    item->setText(texte);
}

void FParLine::Form_Load()
{
    loadPrelude();
    setWindowTitle(Lit_Texte("FParLine", "Form", "Paramètres des voies"));
    Bouton[0]->setText(Lit_Texte("Bouton", "OK", "&Ok"));
    Bouton[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    Bouton[2]->setText(Lit_Texte("Bouton", "Appliquer", "A&ppliquer"));
    Init_Grille();

    Textes_Trace = Textes_Trace_Voies();
    Textes_Numerotation = {Lit_Texte("Commun", "Décimal", "Décimale"),
                           Lit_Texte("Commun", "DTMF", "DTMF"), QString()};
    Textes_Gain = {QStringLiteral("  0 dB"), QStringLiteral(" +6 dB"), QStringLiteral("+12 dB"),
                   QStringLiteral("-12 dB"), QStringLiteral(" -6 dB"), QString()};
    Textes_Coche = Textes_Coche_Voies();

    // A refused read leaves the rows empty and the records zero: nothing
    // of them may be written over the server's channels.
    lues_ = Lit_Enregistrement(Req_Lect_Par_Voie, voies_, Rd_Par_voie) == Issue::Acceptee;
    if (lues_) {
        for (int voie = 1; voie <= Nb_Voies; ++voie)
            Affiche_Voie(voie);
    }
    Bouton[0]->setEnabled(lues_);
    Bouton[2]->setEnabled(lues_);
    // The screen opens in both cases.
    Tag = plat::tagYes;
    plat::setHourglass(false);
}

void FParLine::Init_Grille()
{
    const QString entetes[Nb_Colonnes] = {
        {},
        {},
        Lit_Texte("FParLine", "Label4", "Application") + u'\n' +
            Lit_Texte("FParLine", "Label5", "n° + Libellé"),
        Lit_Texte("FParLine", "Label6", "Temps de") + u'\n' +
            Lit_Texte("FParLine", "Label7", "réponse"),
        Lit_Texte("FParLine", "Label12", "Faisceaux") + u'\n' +
            Lit_Texte("FParLine", "Label13", "1 - (Notif)"),
        Lit_Texte("FParLine", "Label12", "Faisceaux") + u'\n' +
            Lit_Texte("FParLine", "Label14", "2 - (A.Auto)"),
        Lit_Texte("FParLine", "Label12", "Faisceaux") + u'\n' +
            Lit_Texte("FParLine", "Label15", "-- 3 --"),
        Lit_Texte("FParLine", "Label12", "Faisceaux") + u'\n' +
            Lit_Texte("FParLine", "Label16", "-- 4 --"),
        Lit_Texte("FParLine", "Label19", "Numérotation"),
        Lit_Texte("FParLine", "Label20", "Gain") + u'\n' +
            Lit_Texte("FParLine", "Label21", "Emission"),
        Lit_Texte("FParLine", "Label20", "Gain") + u'\n' +
            Lit_Texte("FParLine", "Label22", "Réception"),
        Lit_Texte("FParLine", "Label8", "Trace"),
        Lit_Texte("FParLine", "Label17", "Isolé"),
        Lit_Texte("FParLine", "Label9", "Clé 1"),
        Lit_Texte("FParLine", "Label10", "Clé 2"),
    };
    for (int col = 0; col < Nb_Colonnes; ++col) {
        auto* item = new QTableWidgetItem(entetes[col]);
        item->setTextAlignment(col == 2 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        Grid_Voie->setHorizontalHeaderItem(col, item);
    }
    Grid_Voie->horizontalHeaderItem(0)->setIcon(Icone_Ressource(QStringLiteral("ligne")));
    Grid_Voie->horizontalHeaderItem(1)->setIcon(Icone_Ressource(QStringLiteral("carte")));
    Grid_Voie->horizontalHeader()->setIconSize(QSize(16, 16));

    // The header row is two channel rows high; column 2 is four times column
    // 0, columns 3 to 11 nearly twice; the others keep the default width.
    const int hauteur = Grid_Voie->fontMetrics().height() + 6;
    Grid_Voie->verticalHeader()->setDefaultSectionSize(hauteur);
    Grid_Voie->horizontalHeader()->setFixedHeight(2 * hauteur + 4);
    const int w = Grid_Voie->fontMetrics().horizontalAdvance(QStringLiteral("Clé 1")) + 18;
    Grid_Voie->horizontalHeader()->setDefaultSectionSize(w);
    Grid_Voie->horizontalHeader()->setMinimumSectionSize(8);
    for (int col = 0; col < Nb_Colonnes; ++col)
        Grid_Voie->setColumnWidth(col, w);
    Grid_Voie->setColumnWidth(2, 4 * w);
    for (int col = 3; col <= 11; ++col)
        Grid_Voie->setColumnWidth(col, static_cast<int>(std::lround(1.8 * w)));

    for (int voie = 1; voie <= Nb_Voies; ++voie)
        Met_Cellule(voie, 0, QLatin1Char(' ') + QString::number(voie));

    // Wide enough for every column, as high as the 32 rows allow.
    int largeur = 0;
    for (int col = 0; col < Nb_Colonnes; ++col)
        largeur += Grid_Voie->columnWidth(col);
    Grid_Voie->setMinimumWidth(largeur + Grid_Voie->verticalScrollBar()->sizeHint().width() + 4);
    Grid_Voie->setMinimumHeight(2 * hauteur + 16 * hauteur);
    resize(Grid_Voie->minimumWidth() + 24, 2 * hauteur + Nb_Voies * hauteur + 60);
}

void FParLine::Affiche_Voie(int voie)
{
    const Par_voie& v = voies_[static_cast<std::size_t>(voie - 1)];
    Met_Cellule(voie, 1, v.Voie_Presente != 0 ? QString::number((voie - 1) / 8) : QString());
    Met_Cellule(voie, 2, Texte_Appli_Voie(v));
    Met_Cellule(voie, 3, QString::number(v.Tempo_Reponse) + QStringLiteral(" s."));
    for (int i = 0; i < 4; ++i)
        Met_Cellule(voie, 4 + i, Texte_Code(Textes_Coche, v.Faisceau[i]));
    Met_Cellule(voie, 8, Texte_Code(Textes_Numerotation, v.Numerotation));
    Met_Cellule(voie, 9, Texte_Code(Textes_Gain, v.Gain_Emission));
    Met_Cellule(voie, 10, Texte_Code(Textes_Gain, v.Gain_Reception));
    Met_Cellule(voie, 11, Texte_Code(Textes_Trace, v.Sortie_Trace));
    Met_Cellule(voie, 12, Texte_Code(Textes_Coche, v.Isole));
    Met_Cellule(voie, 13, QString::number(v.Cle[0]));
    Met_Cellule(voie, 14, QString::number(v.Cle[1]));
}

// ---- Editing ---------------------------------------------------------------

bool FParLine::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == Grid_Voie && e->type() == QEvent::KeyPress) {
        const int code = Code_Touche(static_cast<const QKeyEvent*>(e));
        if (code != 0) {
            Grid_Voie_KeyDown(code);
            return true;
        }
    }
    return plat::Form::eventFilter(objet, e);
}

void FParLine::Grid_Voie_KeyDown(int touche)
{
    const int row = Grid_Voie->currentRow() + 1;
    if (touche == Touche_Suppr) {
        if (row >= 1)
            Reinitialise_Cellule(row, Grid_Voie->currentColumn());
        return;
    }
    // The digit only opens the dialog; it is not typed anywhere.
    if ((touche >= 48 && touche <= 57) || (touche >= 96 && touche <= 105) ||
        touche == Touche_Entree)
        Modif_Cellule_Voie();
}

void FParLine::Grid_Voie_DblClick()
{
    Modif_Cellule_Voie();
}

void FParLine::Prepare_Dialogue(FGetParLine& d, int row, int col)
{
    d.setWindowTitle(windowTitle());
    d.Tag = QString::number(col);
    d.Label1[2]->setText(Cellule(0, col));
    d.Valeur->hide();
    d.List[0]->hide();
    d.Label1[3]->hide();
    d.Valid->hide();
    d.List[0]->clear();
    d.List[1]->clear();
    d.Option1[0]->setText(Lit_Texte("FGetParLine", "Option1(0)", "A tous les accès. "));
    d.Option1[1]->setText(Lit_Texte("FGetParLine", "Option1(1)", "A l'accès physique n° ") +
                          QLatin1Char(' ') + QString::number(row) + QLatin1Char('.'));
    d.Option1[2]->setText(Lit_Texte("FGetParLine", "Option1(2)", "Aux accès physiques:"));

    const QString cellule = Cellule(row, col);
    const auto liste = [&d](const auto& textes, int nombre) {
        d.List[0]->show();
        for (int i = 0; i < nombre; ++i)
            d.List[0]->addItem(textes[static_cast<std::size_t>(i)]);
        d.List[0]->setCurrentIndex(0);
    };
    switch (col) {
    case 2:
        d.List[0]->show();
        Charge_Liste_Appli(d.List[0], d.List[1]);
        d.List[0]->insertItem(0, QString(21, QLatin1Char(' ')));
        d.List[1]->insertItem(0, QStringLiteral("          -1"));
        d.List[0]->setCurrentIndex(0);
        d.List[1]->setCurrentIndex(0);
        break;
    case 3:
        d.Masque_Valeur(2);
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
        d.Valid->setChecked(!cellule.isEmpty());
        d.Valid->show();
        break;
    case 8:
        liste(Textes_Numerotation, 2);
        break;
    case 9:
    case 10:
        liste(Textes_Gain, 5);
        break;
    case 11:
        liste(Textes_Trace, 3);
        break;
    case 13:
    case 14:
        d.Label1[2]->setText(Cellule(0, col) + u'\n' +
                             Lit_Texte("FParLine", "Label0", "paramètre spécifique"));
        d.Masque_Valeur(3);
        d.Valeur->setText(QString::number(Entier(cellule)));
        d.Valeur->show();
        break;
    default:
        break;
    }
}

void FParLine::Modif_Cellule_Voie()
{
    const int col = Grid_Voie->currentColumn();
    const int row = Grid_Voie->currentRow() + 1;
    if (col < 2 || row < 1)
        return;
    FGetParLine& d = plat::formInstance<FGetParLine>()();
    Prepare_Dialogue(d, row, col);
    d.Show(true);
    if (!plat::formInstance<FGetParLine>().loaded())
        return;

    const auto choix = Lit_Choix_Plage(d.Tag, d.Valeur_Ecrite());
    if (!choix || !choix->Valeur)
        return;
    const Lignes lignes = Lignes_Touchees(*choix, row, Nb_Voies);
    for (int r = lignes.Premiere; r <= lignes.Derniere; ++r) {
        Grid_Voie->setCurrentCell(r - 1, col);
        if (!Applique(d, r, col, *choix->Valeur))
            return;
    }
}

bool FParLine::Applique(FGetParLine& d, int voie, int col, const QString& valeur)
{
    Par_voie& v = voies_[static_cast<std::size_t>(voie - 1)];
    const int n = Entier(valeur);
    switch (col) {
    case 2: {
        // The technical item ends with the application's reference.
        const int ref = Entier(d.List[1]->currentText().right(5));
        if (ref < -1 || ref > 65535) {
            plat::beep();
            return false;
        }
        v.Ref_Appli = static_cast<int16_t>(ref);
        Met_Cellule(voie, col, d.List[0]->currentText());
        return true;
    }
    case 3:
        v.Tempo_Reponse = static_cast<int16_t>(n);
        Met_Cellule(voie, col,
                    QString(valeur + QStringLiteral(" s. ")).trimmed() + QLatin1Char(' '));
        return true;
    case 4:
    case 5:
    case 6:
    case 7:
        v.Faisceau[col - 4] = static_cast<int16_t>(n);
        Met_Cellule(voie, col, Texte_Code(Textes_Coche, n));
        return true;
    case 8:
        v.Numerotation = static_cast<int16_t>(n);
        Met_Cellule(voie, col, Texte_Code(Textes_Numerotation, n));
        return true;
    case 9:
        v.Gain_Emission = static_cast<int16_t>(n);
        Met_Cellule(voie, col, Texte_Code(Textes_Gain, n));
        return true;
    case 10:
        v.Gain_Reception = static_cast<int16_t>(n);
        Met_Cellule(voie, col, Texte_Code(Textes_Gain, n));
        return true;
    case 11:
        v.Sortie_Trace = static_cast<int16_t>(n);
        Met_Cellule(voie, col, Texte_Code(Textes_Trace, n));
        return true;
    case 12:
        v.Isole = static_cast<int16_t>(n);
        Met_Cellule(voie, col, Texte_Code(Textes_Coche, n));
        return true;
    case 13:
    case 14:
        v.Cle[col - 13] = static_cast<int16_t>(n);
        Met_Cellule(voie, col, valeur);
        return true;
    default:
        return false;
    }
}

void FParLine::Reinitialise_Cellule(int voie, int col)
{
    Par_voie& v = voies_[static_cast<std::size_t>(voie - 1)];
    switch (col) {
    case 2:
        v.Ref_Appli = -1;
        Met_Cellule(voie, col, QString());
        break;
    case 3:
        v.Tempo_Reponse = 1;
        Met_Cellule(voie, col, QStringLiteral("1 s."));
        break;
    case 4:
    case 5:
    case 6:
    case 7:
        v.Faisceau[col - 4] = 0;
        Met_Cellule(voie, col, Textes_Coche[0]);
        break;
    case 8:
        v.Numerotation = 0;
        Met_Cellule(voie, col, Textes_Numerotation[0]);
        break;
    case 9:
        v.Gain_Emission = 0;
        Met_Cellule(voie, col, Textes_Gain[0]);
        break;
    case 10:
        v.Gain_Reception = 0;
        Met_Cellule(voie, col, Textes_Gain[0]);
        break;
    case 11:
        v.Sortie_Trace = 0;
        Met_Cellule(voie, col, Textes_Trace[0]);
        break;
    case 12:
        v.Isole = 0;
        Met_Cellule(voie, col, Textes_Coche[0]);
        break;
    case 13:
    case 14:
        v.Cle[col - 13] = 0;
        Met_Cellule(voie, col, QStringLiteral("0"));
        break;
    default:
        break;
    }
}

// ---- Saving and closing ----------------------------------------------------

bool FParLine::Ecrit_Par_Voie()
{
    return Ecrit_Enregistrement(Req_Ecr_Par_Voie, voies_, Wr_Par_voie, Refus::Affiche,
                                [](Bloc_Entete& e) { e.Index_Debut = 0; }) == Issue::Acceptee;
}

void FParLine::Bouton_Click(int index)
{
    if (const auto bouton = Bouton_Fiche_De(index))
        Clic_Bouton_Fiche(*this, *bouton, lues_, [this] { return Ecrit_Par_Voie(); });
}

void FParLine::Form_QueryUnload(bool&)
{
    plat::formInstance<FGetParLine>().Unload();
    Montre_Ecran(QStringLiteral("FMenuGeneral"));
}
