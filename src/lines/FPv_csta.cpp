#include "lines/FPv_csta.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "lines/Csv_Csta.h"
#include "lines/FGetParLine.h"
#include "lines/FGet_T2.h"
#include "lines/FParvt2.h"
#include "lines/Grille_2_Print.h"
#include "lines/Grilles_Voies.h"
#include "lines/Plage.h"
#include "lines/Textes_Voies.h"
#include "platform/Impression.h"
#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "session/Enregistrement.h"
#include "session/ExportCSV.h"
#include "session/Fenetres.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

constexpr int Nb_Colonnes_SDA = 8;
// In the ACD-statistics mode the key columns go.
constexpr int Nb_Colonnes_SDA_DAA = 6;
// The routes printed on a page, and how many of them leave room for the
// channels below.
constexpr int Routes_Par_Page = 60;
constexpr int Routes_Avant_Voies = 20;
// Rows shown at the opening; the timer shows the others.
constexpr int Routes_Ouverture = 25;
// The routes past the first 16 travel in chunks of at most 96.
constexpr int Routes_Par_Bloc = 96;
constexpr int Intervalle_Timer = 10;
// The window around its grids: the tab page and its margins.
constexpr int Marge_Fenetre = 40;
const QString Sans_Limite = QStringLiteral("...");

// A number field as its cell shows it: without its trailing blanks, then
// two blanks.
QString Texte_Numero(const char* champ)
{
    // The two blanks go where the field's own were, in the same string.
    QString texte = Sans_Blancs_Finaux(Texte_Numero_Voie(champ));
    texte += QLatin1StringView("  ");
    return texte;
}

// A route that holds nothing.
Ligne_SDA Route_Vide()
{
    Ligne_SDA l{};
    std::memset(l.Prefixe_Appelant, 0xFF, sizeof l.Prefixe_Appelant);
    std::memset(l.Suffixe_Appele, 0xFF, sizeof l.Suffixe_Appele);
    l.Appli_SDA = -1;
    l.Voies_Max_SDA = -1;
    return l;
}

// The range dialog's parameter of a route column: the number columns share
// the number text's.
int Parametre_SDA(int col)
{
    return col == 1 ? 1 : col - 1;
}

} // namespace

FPv_csta::FPv_csta()
{
    setWindowTitle(QStringLiteral("Paramètres des voies"));
    Onglet = new QTabWidget(this);
    Grid_Voie = new QTableWidget(Nb_Lignes_SDA, Nb_Colonnes_SDA);
    Grid_Voiea = new QTableWidget(Nb_Voies, Nb_Colonnes_Voie);
    Prepare_Grille(Grid_Voie, QAbstractItemView::ContiguousSelection);
    Prepare_Grille(Grid_Voiea, QAbstractItemView::SingleSelection);
    for (QTableWidget* g : {Grid_Voie, Grid_Voiea}) {
        // A page shows a part of its grid: the rest scrolls.
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        g->installEventFilter(this);
        Onglet->addTab(g, QString());
    }
    connect(Grid_Voie, &QTableWidget::cellDoubleClicked, this, [this](int, int col) {
        if (col > 0)
            Grid_Voie_DblClick();
    });
    // A click on a row's number selects the whole route.
    connect(Grid_Voie, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (col != 0)
            return;
        Grid_Voie->setCurrentCell(row, 1);
        Grid_Voie->setRangeSelected(
            QTableWidgetSelectionRange(row, 1, row, Grid_Voie->columnCount() - 1), true);
    });
    connect(Grid_Voiea, &QTableWidget::cellDoubleClicked, this, [this] { Grid_Voiea_DblClick(); });
    // The page left is the other one of the two.
    connect(Onglet, &QTabWidget::currentChanged, this,
            [this](int index) { Onglet_Click(1 - index); });

    for (size_t i : {0, 1, 2, 4, 5}) {
        auto* b = new QPushButton(this);
        b->setAutoDefault(false);
        Bouton[i] = b;
    }
    auto* imprime = new QToolButton(this);
    imprime->setIcon(Icone_Ressource(QStringLiteral("imprimer")));
    imprime->setIconSize(QSize(32, 32));
    Bouton[3] = imprime;
    // Importer and Exporter wait until every route shows.
    for (size_t i : {4, 5})
        Bouton[i]->setEnabled(false);
    plat::connectButtons(Bouton, this, &FPv_csta::Bouton_Click);
    plat::markCancel(Bouton[1]);

    Timer1 = new QTimer(this);
    Timer1->setInterval(Intervalle_Timer);
    connect(Timer1, &QTimer::timeout, this, &FPv_csta::Timer1_Timer);

    auto* boutons = new QHBoxLayout;
    for (size_t i : {3, 4, 5})
        boutons->addWidget(Bouton[i]);
    boutons->addStretch(1);
    for (size_t i : {0, 1, 2})
        boutons->addWidget(Bouton[i]);
    auto* page = new QVBoxLayout(this);
    page->addWidget(Onglet, 1);
    page->addLayout(boutons);
}

// ---- Loading ---------------------------------------------------------------

void FPv_csta::Init_Grid_Voie()
{
    const std::array<QString, Nb_Colonnes_SDA> titres = {
        QString(),
        Lit_Texte("FParLine", "L7", "N° appelant commençant par"),
        Lit_Texte("FParLine", "L8", "N° appelé se terminant par"),
        Lit_Texte("FParLine", "Label4", "Application") + QStringLiteral(" : ") +
            Lit_Texte("FParLine", "Label5", "n° + Libellé"),
        Lit_Texte("FParLine", "L3", "Nb-max de voies"),
        Lit_Texte("FParLine", "Label8", "Trace"),
        Lit_Texte("FParLine", "Label9", "Clé 1"),
        Lit_Texte("FParLine", "Label10", "Clé 2")};
    Grid_Voie->setHorizontalHeaderLabels({titres.begin(), titres.end()});
    constexpr std::array<double, Nb_Colonnes_SDA> largeurs = {1, 3.2, 3.2, 3.6, 1.4, 1.4, 1.2, 1.2};
    int largeur = 2 * Grid_Voie->frameWidth() + 24;
    for (size_t c = 0; c < largeurs.size(); ++c) {
        Grid_Voie->setColumnWidth(static_cast<int>(c), Largeur_Colonne(largeurs[c]));
        if (c == 1 || c == 2)
            Largeur_Numero(Grid_Voie, static_cast<int>(c));
        if (c == 5) {
            // The trace texts show whole, whatever the font.
            for (const QString& t : Textes_Trace)
                Grid_Voie->setColumnWidth(
                    5, std::max(Grid_Voie->columnWidth(5),
                                Grid_Voie->fontMetrics().horizontalAdvance(t) + 12));
        }
        largeur += Grid_Voie->columnWidth(static_cast<int>(c));
    }
    Grid_Voie->setMinimumWidth(plat::Largeur_Sur_Ecran(this, largeur, Marge_Fenetre));

    const auto alignement = [](int c) {
        return c == 1 || c == 2 ? Qt::AlignRight | Qt::AlignVCenter
               : c == 3         ? Qt::AlignLeft | Qt::AlignVCenter
                                : Qt::AlignCenter;
    };
    for (int r = 0; r < Nb_Lignes_SDA; ++r) {
        for (int c = 0; c < Nb_Colonnes_SDA; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(alignement(c));
            if (c == 0) {
                // The fixed column: the row number, clicked to select a row.
                item->setText(u' ' + QString::number(r + 1));
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(palette().button());
                item->setForeground(palette().buttonText());
            }
            Grid_Voie->setItem(r, c, item);
        }
    }
}

void FPv_csta::Form_Load()
{
    loadPrelude();
    setWindowTitle(Lit_Texte("FParLine", "Form", "Paramètres des voies"));
    Bouton[0]->setText(Lit_Texte("Bouton", "OK", "&Ok"));
    Bouton[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    Bouton[2]->setText(Lit_Texte("Bouton", "Appliquer", "A&ppliquer"));
    Bouton[4]->setText(Lit_Texte("Bouton", "importer", "&Importer"));
    Bouton[5]->setText(Lit_Texte("Bouton", "exporter", "E&xporter"));
    Textes = Lit_Textes_Voie();
    Textes_Trace = Textes.Trace;
    Init_Grid_Voie();
    for (Ligne_SDA& l : table_.Table_SDA)
        l.Appli_SDA = -1;
    if (Session().Mode_DAA == 1) {
        // The ACD-statistics mode: the ACD menu's icon, the routes without
        // their keys, and no channels.
        CustomizationSetFrmIcon(this, Charge_Ecran(QStringLiteral("FMenuDAA")));
        Onglet->setTabText(0, Lit_Texte("FParLine", "L5a", "Table des paramètres"));
        Onglet->setTabText(1, Lit_Texte("FParLine", "L6", "Accès Physiques"));
        Onglet->setTabEnabled(1, false);
        Grid_Voie->setMinimumWidth(Grid_Voie->minimumWidth() - Grid_Voie->columnWidth(6) -
                                   Grid_Voie->columnWidth(7));
        Grid_Voie->setColumnCount(Nb_Colonnes_SDA_DAA);
    } else {
        Onglet->setTabText(0, Lit_Texte("FParLine", "L5", "Numéros reçus"));
        Onglet->setTabText(1, Lit_Texte("FParLine", "L6", "Accès Physiques"));
    }

    // Without the whole record there is nothing to show, nor to write back
    // over the server's: the screen is not opened.
    if (!Lit_Par_Voie_Csta()) {
        Tag = plat::tagNo;
        plat::setHourglass(false);
        return;
    }
    if (!Affiche_Routes(0, Routes_Ouverture - 1))
        return;
    FParvt2::Met_Courante(Grid_Voie, 1, 1);

    Init_Grille_Voies(Grid_Voiea, QStringLiteral(" : "));
    for (int voie = 1; voie <= Nb_Voies; ++voie)
        Affiche_Voie(Grid_Voiea, voie, voies_[static_cast<size_t>(voie - 1)], Textes);
    int largeur = 2 * Grid_Voiea->frameWidth() + 24;
    for (int c = 0; c < Nb_Colonnes_Voie; ++c)
        largeur += Grid_Voiea->columnWidth(c);
    // In the ACD-statistics mode the channels' page is not used: the
    // window fits the routes.
    if (Session().Mode_DAA == 1)
        largeur = 0;
    Grid_Voiea->setMinimumWidth(plat::Largeur_Sur_Ecran(this, largeur, Marge_Fenetre));
    resize(std::max(Grid_Voie->minimumWidth(), Grid_Voiea->minimumWidth()) + Marge_Fenetre, 640);

    Onglet->setCurrentIndex(0);
    Grid_Voie->setFocus();
    Tag = plat::tagYes;
    // The hourglass stays on until the timer has shown every route.
    Timer1->start();
}

bool FPv_csta::Lit_Par_Voie_Csta()
{
    Bloc_Echange& bloc = Session().Bloc;
    // One hourglass for the 13 reads; the caller puts the pointer back.
    plat::setHourglass(true);
    const auto index = [](int debut, int nombre = 0) {
        return [debut, nombre](Bloc_Entete& e) {
            e.Index_Debut = debut;
            e.Nb_Max = nombre;
        };
    };
    Issue issue = Requete_Code(Req_Lect_Par_Voie, 0, Refus::Affiche, index(1));
    if (issue != Issue::Acceptee || !Donnees_Completes(static_cast<int>(sizeof(Par_voie_T2c))))
        return false;
    Par_voie_T2c fixe{};
    Rd_Par_voie_T2c(bloc, fixe);
    std::memcpy(&table_, &fixe, sizeof fixe);
    for (int premiere = Nb_Lignes_SDA_Fixes; premiere < Nb_Lignes_SDA;
         premiere += Routes_Par_Bloc) {
        const int nombre = std::min(Routes_Par_Bloc, Nb_Lignes_SDA - premiere);
        // The routes go where the console asked for them; a chunk that
        // carries fewer than were asked for is refused: the table is read
        // whole or the screen does not open.
        issue = Requete_Code(Req_Lect_Table_CSTA, 0, Refus::Affiche, index(premiere, nombre));
        if (issue != Issue::Acceptee ||
            !Donnees_Completes(nombre * static_cast<int>(sizeof(Ligne_SDA))))
            return false;
        Rd_Par_voie_T2cs(bloc, table_, {premiere, nombre});
    }
    return Lit_Enregistrement(Req_Lect_Par_Voie, voies_, Rd_Par_voie, Refus::Affiche, index(0)) ==
           Issue::Acceptee;
}

bool FPv_csta::Affiche_Routes(int premiere, int derniere)
{
    const QPointer<FPv_csta> garde(this);
    // Consecutive routes to one application make one label request.
    int Derniere_Appli = -2;
    QString appli;
    for (int i = premiere; i <= derniere; ++i) {
        const Ligne_SDA& l = table_.Table_SDA[i];
        if (l.Appli_SDA != -1 && l.Appli_SDA != Derniere_Appli) {
            Derniere_Appli = l.Appli_SDA;
            const Libelle_Lie lie = Cherche_Libelle(Type_Application, l.Appli_SDA, 16);
            // The operator may close the screen while the answer comes.
            if (lie.issue == Libelle_Lie::Issue::Lien_Perdu || !garde || isUnloaded())
                return false;
            // A refused label leaves the cell empty.
            appli = lie.issue == Libelle_Lie::Issue::Trouvee
                        ? lie.numero + QStringLiteral("   ") + lie.libelle
                        : QString();
        }
        Met_Ligne_Route(i, l.Appli_SDA == -1 ? QString() : appli);
    }
    return true;
}

void FPv_csta::Met_Ligne_Route(int i, const QString& appli)
{
    Ligne_SDA& l = table_.Table_SDA[i];
    const int row = i + 1;
    Met_Route(row, 1, Texte_Numero(l.Prefixe_Appelant));
    Met_Route(row, 2, Texte_Numero(l.Suffixe_Appele));
    Met_Route(row, 3, appli);
    Met_Route(row, 4, Texte_Limite(l.Voies_Max_SDA));
    Lu_Sans_Moins_Un(l.Trace_SDA);
    Lu_Sans_Moins_Un(l.Cle_SDA[0]);
    Lu_Sans_Moins_Un(l.Cle_SDA[1]);
    Met_Route(row, 5, Texte_Code(Textes_Trace, l.Trace_SDA));
    if (Grid_Voie->columnCount() > Nb_Colonnes_SDA_DAA) {
        Met_Route(row, 6, QString::number(l.Cle_SDA[0]));
        Met_Route(row, 7, QString::number(l.Cle_SDA[1]));
    }
}

void FPv_csta::Timer1_Timer()
{
    plat::setHourglass(true);
    if (Remplissage_En_Cours != 0) {
        plat::setHourglass(false);
        Timer1->stop();
        Remplissage_En_Cours = 0;
        Active_Import_Export();
        return;
    }
    Remplissage_En_Cours = 1;
    // The next tick comes once this one has shown every route, not while
    // its label requests wait.
    Timer1->stop();
    if (!Affiche_Routes(Routes_Ouverture, Nb_Lignes_SDA - 1)) {
        // The screen was closed meanwhile: nothing of it may be touched.
        plat::setHourglass(false);
        return;
    }
    FParvt2::Met_Courante(Grid_Voie, 1, 1);
    Timer1->start();
}

void FPv_csta::Met_Route(int row, int col, const QString& texte)
{
    Grid_Voie->item(row - 1, col)->setText(texte);
}

// ---- Saving and closing ----------------------------------------------------

bool FPv_csta::Ecrit_Par_Voie_Csta()
{
    Bloc_Echange& bloc = Session().Bloc;
    plat::setHourglass(true);
    bool acceptees = true;
    // The routes whose write was refused, as ranges of the table.
    std::vector<std::pair<int, int>> refusees;
    // One step: false when the link was lost.
    const auto ecrit = [&acceptees](int32_t code, int longueur, int debut, int nombre) {
        const Issue issue =
            Requete_Code(code, longueur, Refus::Affiche, [debut, nombre](Bloc_Entete& e) {
                e.Index_Debut = debut;
                e.Nb_Max = nombre;
            });
        acceptees = acceptees && issue == Issue::Acceptee;
        return issue;
    };
    const auto routes = [&refusees](Issue issue, int premiere, int derniere) {
        if (issue != Issue::Refusee)
            return;
        if (!refusees.empty() && refusees.back().second + 1 == premiere)
            refusees.back().second = derniere;
        else
            refusees.emplace_back(premiere, derniere);
    };
    // The link sends zeros past each step's length: the data area needs
    // no clearing between steps.
    Par_voie_T2c fixe{};
    std::memcpy(&fixe, &table_, sizeof fixe);
    Issue issue = ecrit(Req_Ecr_Par_Voie, Wr_Par_voie_T2c(fixe, bloc), 1, 0);
    if (issue == Issue::Lien_Perdu)
        return false;
    routes(issue, 0, Nb_Lignes_SDA_Fixes - 1);
    for (int premiere = Nb_Lignes_SDA_Fixes; premiere < Nb_Lignes_SDA;
         premiere += Routes_Par_Bloc) {
        const int nombre = std::min(Routes_Par_Bloc, Nb_Lignes_SDA - premiere);
        Clear_Bloc_Entete(bloc);
        bloc.Entete.Index_Debut = premiere;
        bloc.Entete.Nb_Max = nombre;
        issue = ecrit(Req_Ecr_Table_CSTA, Wr_Par_voie_T2cs(table_, bloc), premiere, nombre);
        if (issue == Issue::Lien_Perdu)
            return false;
        routes(issue, premiere, premiere + nombre - 1);
    }
    if (ecrit(Req_Ecr_Par_Voie, Wr_Par_voie(voies_, bloc), 0, 0) == Issue::Lien_Perdu)
        return false;
    plat::setHourglass(false);
    // Each refusal has had its message; one more says what the server's
    // table now lacks.
    if (!refusees.empty()) {
        QStringList lignes;
        for (const auto& [premiere, derniere] : refusees)
            lignes << Lit_Texte("FParLine", "E_Routes", "Routes %1 à %2 non enregistrées.")
                          .arg(premiere)
                          .arg(derniere);
        plat::beep();
        plat::messageBox(lignes.join(QStringLiteral("\r\n")), plat::Icon::Exclamation,
                         plat::Buttons::Ok, windowTitle());
    }
    return acceptees;
}

void FPv_csta::Bouton_Click(int index)
{
    if (Remplissage_En_Cours != 0)
        return;
    if (index == 3) {
        QPrinter imprimante(QPrinter::HighResolution);
        if (plat::printerDialog(imprimante, this))
            Grille_2_Print(imprimante, static_cast<int16_t>(imprimante.copyCount()));
    } else if (index == 4) {
        Importe_Routes();
    } else if (index == 5) {
        Exporte_Routes();
    } else if (const auto bouton = Bouton_Fiche_De(index)) {
        Clic_Bouton_Fiche(*this, *bouton, [this] { return Ecrit_Par_Voie_Csta(); });
    }
}

void FPv_csta::Form_QueryUnload(bool& /*cancel*/)
{
    Timer1->stop();
    plat::formInstance<FGet_T2>().Unload();
    plat::formInstance<FGetParLine>().Unload();
    // The menu that opened the screen: the ACD menu in the ACD-statistics
    // mode, else the main menu.
    Montre_Ecran(Session().Mode_DAA != 0 ? QStringLiteral("FMenuDAA")
                                         : QStringLiteral("FMenuGeneral"));
}

// ---- Editing the routes ----------------------------------------------------

void FPv_csta::Modif_Cellule_SDA(const QString& Texte)
{
    static constexpr std::array<FGet_T2::Controle, Nb_Colonnes_SDA> controles = {
        FGet_T2::Controle::Numero, FGet_T2::Controle::Numero, FGet_T2::Controle::Numero,
        FGet_T2::Controle::Appli,  FGet_T2::Controle::Limite, FGet_T2::Controle::Trace,
        FGet_T2::Controle::Cle,    FGet_T2::Controle::Cle};
    const int col = Grid_Voie->currentColumn();
    const int ligne = FParvt2::Ligne_Courante(Grid_Voie);
    if (col < 1 || col >= Nb_Colonnes_SDA || ligne < 1)
        return;
    FGet_T2& d = plat::formInstance<FGet_T2>()();
    d.Prepare(Onglet->tabText(Onglet->currentIndex()), FParvt2::Cellule(Grid_Voie, 0, col),
              Parametre_SDA(col));
    d.Montre_Controle(controles[static_cast<size_t>(col)], Texte, Textes_Trace);
    d.Show(true);
    if (plat::formInstance<FGet_T2>().loaded())
        Decode_Choix_Lignes(d.Tag, ligne, 0);
}

void FPv_csta::Decode_Choix_Lignes(const QString& Choix, int Ligne, int Grille)
{
    if (Choix.size() < 2)
        return;
    std::optional<QString> valeur;
    if (Grille == 0 && plat::formInstance<FGet_T2>().loaded())
        valeur = plat::formInstance<FGet_T2>()().Valeur_Ecrite();
    else if (Grille == 1 && plat::formInstance<FGetParLine>().loaded())
        valeur = plat::formInstance<FGetParLine>()().Valeur_Ecrite();
    const auto choix = Lit_Choix_Plage(Choix, valeur);
    // A cancel, or an answer without the value its column needs.
    if (!choix || !choix->Valeur)
        return;
    QTableWidget* grille = Grille == 0 ? Grid_Voie : Grid_Voiea;
    const int col = grille->currentColumn();
    const Lignes lignes = Lignes_Touchees(*choix, Ligne, Grille == 0 ? Nb_Lignes_SDA : Nb_Voies);
    for (int r = lignes.Premiere; r <= lignes.Derniere; ++r) {
        FParvt2::Met_Courante(grille, r, col);
        if (Grille == 0) {
            Ecrit_Route(r, col, *choix->Valeur);
            continue;
        }
        const auto texte = Applique_Voie(voies_[static_cast<size_t>(r - 1)], col, *choix->Valeur,
                                         plat::formInstance<FGetParLine>()(), Textes);
        if (!texte)
            return;
        Met_Cellule_Voie(Grid_Voiea, r, col, *texte);
    }
}

void FPv_csta::Ecrit_Route(int row, int col, const QString& valeur)
{
    Ligne_SDA& l = table_.Table_SDA[row - 1];
    const int n = Nombre_Texte(valeur);
    switch (col) {
    case 1:
    case 2:
        // An empty number is stored as 20 blanks.
        Met_Route(row, col, valeur + QStringLiteral("  "));
        conv_string_t7300(valeur.leftJustified(Largeur_Numero_Voie, u' ', true),
                          Largeur_Numero_Voie, col == 1 ? l.Prefixe_Appelant : l.Suffixe_Appele);
        break;
    case 3: {
        // The list's number has five digits, the cell three; the reference
        // ends the technical twin's text.
        const QString visible = Sans_Blancs_Initiaux(valeur);
        Met_Route(row, col, visible.size() < 3 ? QString() : visible.mid(2));
        const int ref =
            Nombre_Texte(plat::formInstance<FGet_T2>()().List[1]->currentText().right(5));
        l.Appli_SDA = static_cast<int16_t>(ref > 32767 ? ref - 65536 : ref);
        break;
    }
    case 4:
        // An empty box is no limit.
        Met_Route(row, col, n == -1 ? Sans_Limite : Sans_Blancs_Initiaux(valeur));
        l.Voies_Max_SDA = static_cast<int16_t>(n);
        break;
    case 5:
        Met_Route(row, col, Texte_Code(Textes_Trace, n));
        l.Trace_SDA = static_cast<int16_t>(n);
        break;
    case 6:
    case 7:
        Met_Route(row, col, n == -1 ? QStringLiteral("0") : Sans_Blancs_Initiaux(valeur));
        l.Cle_SDA[col - 6] = static_cast<int16_t>(n == -1 ? 0 : n);
        break;
    default:
        break;
    }
}

void FPv_csta::Efface_Route(int row, int col)
{
    Ligne_SDA& l = table_.Table_SDA[row - 1];
    const Ligne_SDA vide = Route_Vide();
    switch (col) {
    case 1:
        std::memcpy(l.Prefixe_Appelant, vide.Prefixe_Appelant, sizeof l.Prefixe_Appelant);
        Met_Route(row, col, QString());
        break;
    case 2:
        std::memcpy(l.Suffixe_Appele, vide.Suffixe_Appele, sizeof l.Suffixe_Appele);
        Met_Route(row, col, QString());
        break;
    case 3:
        l.Appli_SDA = -1;
        Met_Route(row, col, QString());
        break;
    case 4:
        l.Voies_Max_SDA = -1;
        Met_Route(row, col, Sans_Limite);
        break;
    case 5:
        l.Trace_SDA = 0;
        Met_Route(row, col, Textes_Trace[0]);
        break;
    case 6:
    case 7:
        l.Cle_SDA[col - 6] = 0;
        Met_Route(row, col, QStringLiteral("0"));
        break;
    default:
        break;
    }
}

void FPv_csta::Efface_Selection()
{
    const QTableWidgetSelectionRange plage = Plage_Selection(Grid_Voie);
    const int premiere_col = std::max(plage.leftColumn(), 1);
    for (int r = plage.topRow() + 1; r <= plage.bottomRow() + 1; ++r) {
        for (int c = premiere_col; c <= plage.rightColumn(); ++c)
            Efface_Route(r, c);
    }
    FParvt2::Met_Courante(Grid_Voie, plage.topRow() + 1, premiere_col);
    Grid_Voie->setFocus();
}

void FPv_csta::Insere_Route(int row)
{
    const int col = std::max(Grid_Voie->currentColumn(), 1);
    // The routes below move one place down; the last one is lost.
    std::memmove(&table_.Table_SDA[row], &table_.Table_SDA[row - 1],
                 static_cast<size_t>(Nb_Lignes_SDA - row) * sizeof(Ligne_SDA));
    table_.Table_SDA[row - 1] = Route_Vide();

    // The new row's cells are laid out as the others; the last row goes.
    Grid_Voie->insertRow(row - 1);
    for (int c = 0; c < Grid_Voie->columnCount(); ++c)
        Grid_Voie->setItem(row - 1, c, Grid_Voie->item(row, c)->clone());
    Grid_Voie->removeRow(Nb_Lignes_SDA);
    for (int r = row; r <= Nb_Lignes_SDA; ++r)
        Met_Route(r, 0, u' ' + QString::number(r));
    for (int c = 1; c < Grid_Voie->columnCount(); ++c)
        Efface_Route(row, c);
    FParvt2::Met_Courante(Grid_Voie, row, col);
    Grid_Voie->setFocus();
}

void FPv_csta::Grid_Voie_DblClick()
{
    if (Remplissage_En_Cours != 0)
        return;
    Modif_Cellule_SDA(FParvt2::Cellule(Grid_Voie, FParvt2::Ligne_Courante(Grid_Voie),
                                       Grid_Voie->currentColumn()));
}

void FPv_csta::Grid_Voie_KeyDown(int KeyCode, int /*Shift*/)
{
    if (Remplissage_En_Cours != 0)
        return;
    const int col = Grid_Voie->currentColumn();
    const int ligne = FParvt2::Ligne_Courante(Grid_Voie);
    const bool numero = col == 1 || col == 2;
    if (KeyCode == Touche_Suppr) {
        if (ligne >= 1)
            Efface_Selection();
    } else if (KeyCode == Touche_Entree) {
        Modif_Cellule_SDA(FParvt2::Cellule(Grid_Voie, ligne, col));
    } else if (KeyCode == Touche_Inser) {
        if (ligne >= 1 && Plage_Selection(Grid_Voie).columnCount() > 1)
            Insere_Route(ligne);
    } else if (KeyCode >= Touche_Pave_0 && KeyCode <= Touche_Pave_9) {
        if (col != 3 && col != 5)
            Modif_Cellule_SDA(QString::number(KeyCode - Touche_Pave_0));
    } else if (const auto texte = Texte_Touche_Numero(KeyCode); texte && numero) {
        Modif_Cellule_SDA(*texte);
    }
}

// ---- Editing the channels --------------------------------------------------

void FPv_csta::Modif_Cellule_Voie()
{
    const int col = Grid_Voiea->currentColumn();
    const int row = FParvt2::Ligne_Courante(Grid_Voiea);
    if (col < 2 || row < 1)
        return;
    FGetParLine& d = plat::formInstance<FGetParLine>()();
    const QString titre = FParvt2::Cellule(Grid_Voiea, 0, col);
    d.Prepare(Onglet->tabText(Onglet->currentIndex()), titre, u' ' + QString::number(col),
              Textes_Options_Tableau());
    Prepare_Valeur_Voie(d, col, titre, FParvt2::Cellule(Grid_Voiea, row, col), Textes);
    d.Show(true);
    if (plat::formInstance<FGetParLine>().loaded())
        Decode_Choix_Lignes(d.Tag, row, 1);
}

void FPv_csta::Grid_Voiea_DblClick()
{
    Modif_Cellule_Voie();
}

void FPv_csta::Grid_Voiea_KeyDown(int KeyCode, int /*Shift*/)
{
    const int row = FParvt2::Ligne_Courante(Grid_Voiea);
    const int col = Grid_Voiea->currentColumn();
    if (KeyCode == Touche_Suppr) {
        if (row < 1)
            return;
        if (const auto texte = Reinitialise_Voie(voies_[static_cast<size_t>(row - 1)], col, Textes))
            Met_Cellule_Voie(Grid_Voiea, row, col, *texte);
        return;
    }
    if ((KeyCode >= Touche_0 && KeyCode <= Touche_9) ||
        (KeyCode >= Touche_Pave_0 && KeyCode <= Touche_Pave_9) || KeyCode == Touche_Entree)
        Modif_Cellule_Voie();
}

void FPv_csta::Onglet_Click(int PreviousTab)
{
    (PreviousTab == 1 ? Grid_Voie : Grid_Voiea)->setFocus();
    Active_Import_Export();
}

bool FPv_csta::eventFilter(QObject* objet, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && (objet == Grid_Voie || objet == Grid_Voiea)) {
        const auto* touche = static_cast<const QKeyEvent*>(e);
        const int code = Code_Touche(touche);
        if (code == 0)
            return plat::Form::eventFilter(objet, e);
        const auto shift = static_cast<int>(touche->modifiers());
        if (objet == Grid_Voie)
            Grid_Voie_KeyDown(code, shift);
        else
            Grid_Voiea_KeyDown(code, shift);
        // The grids' own search by first letter would move the current cell.
        return true;
    }
    return plat::Form::eventFilter(objet, e);
}

// ---- The routes' CSV file --------------------------------------------------

namespace {

// Both numbers erased, no application and no limit.
bool Route_Sans_Rien(const Ligne_SDA& l)
{
    return static_cast<uint8_t>(l.Prefixe_Appelant[0]) == 0xFF &&
           static_cast<uint8_t>(l.Suffixe_Appele[0]) == 0xFF && l.Appli_SDA == -1 &&
           l.Voies_Max_SDA == -1;
}

QString Filtre_Csv()
{
    return Lit_Texte("FrmListBV", "Ficcsv", "Liste pour tableur au format CSV (*.CSV)");
}

const QString Fichier_Csv = QStringLiteral("*.csv");

} // namespace

void FPv_csta::Active_Import_Export()
{
    const bool actifs =
        Onglet->currentIndex() == 0 && Remplissage_En_Cours == 0 && !Timer1->isActive();
    Bouton[4]->setEnabled(actifs);
    Bouton[5]->setEnabled(actifs);
}

void FPv_csta::Exporte_Routes()
{
    // The rows' texts: what the screen shows, changes not yet saved included.
    Exporte_CSV(this, Lit_Texte("FrmListBV", "Exportlst", "Exporter la liste au format CSV"),
                Filtre_Csv(), Fichier_Csv, [this] {
                    QStringList lignes;
                    for (int i = 0; i < Nb_Lignes_SDA; ++i) {
                        if (Route_Sans_Rien(table_.Table_SDA[i]))
                            continue;
                        const auto cellule = [this, i](int col) {
                            return FParvt2::Cellule(Grid_Voie, i + 1, col);
                        };
                        lignes << Ligne_Csv_Csta(cellule(1), cellule(2), cellule(3), cellule(4));
                    }
                    return lignes;
                });
}

void FPv_csta::Importe_Routes()
{
    const QString titre = Lit_Texte("FParLine", "import", "Importer une liste");
    // The whole file is read and checked before any route changes.
    Lecture_Csv_Csta lu;
    if (!Importe_CSV(this, titre, Filtre_Csv(), Fichier_Csv,
                     [&lu](QIODevice& fichier) { lu = Lit_Csv_Csta(fichier); }))
        return;
    if (lu.Refus != Refus_Csv::Aucun) {
        plat::messageBox(Message_Refus_Csv(lu), plat::Icon::Exclamation, plat::Buttons::Ok, titre);
        return;
    }
    plat::setHourglass(true);
    // Every route loses its numbers and its application; its limit, trace
    // and keys stay unless the file gives the route.
    for (Ligne_SDA& l : table_.Table_SDA) {
        l.Prefixe_Appelant[0] = static_cast<char>(0xFF);
        l.Suffixe_Appele[0] = static_cast<char>(0xFF);
        l.Appli_SDA = -1;
    }
    for (size_t n = 0; n < lu.Routes.size(); ++n) {
        const Route_Csv& r = lu.Routes[n];
        Ligne_SDA& l = table_.Table_SDA[n];
        conv_string_t7300(r.Prefixe_Appelant, Largeur_Numero_Voie, l.Prefixe_Appelant);
        conv_string_t7300(r.Suffixe_Appele, Largeur_Numero_Voie, l.Suffixe_Appele);
        // The operator's number until the lookups give its reference.
        l.Appli_SDA = r.Numero_Appli;
        l.Voies_Max_SDA = r.Voies_Max_SDA;
        l.Trace_SDA = 0;
        l.Cle_SDA[0] = 0;
        l.Cle_SDA[1] = 0;
    }
    // The lookups wait for the server: the table and the buttons are busy.
    Remplissage_En_Cours = 1;
    Active_Import_Export();
    if (!Affiche_Import()) {
        plat::setHourglass(false);
        return;
    }
    Remplissage_En_Cours = 0;
    Active_Import_Export();
    plat::setHourglass(false);
    if (lu.Lignes_En_Trop > 0)
        plat::messageBox(QStringLiteral("%1 lignes au-delà de la millième n'ont pas été importées.")
                             .arg(lu.Lignes_En_Trop),
                         plat::Icon::Exclamation, plat::Buttons::Ok, titre);
}

std::optional<Appli_Importee> FPv_csta::Cherche_Appli_Importee(int16_t numero)
{
    const Issue issue = Requete_Code(Req_Existe, 0, Refus::Silencieux, [numero](Bloc_Entete& e) {
        e.Type_Objet = Type_Application;
        e.Ident_Objet = numero;
    });
    if (issue == Issue::Lien_Perdu)
        return std::nullopt;
    // A number the server does not know keeps no reference.
    if (issue != Issue::Acceptee)
        return Appli_Importee{};
    const Bloc_Entete& e = Session().Bloc.Entete;
    return Appli_Importee{conv_t7300_string(e.Nom_Requete, 16),
                          static_cast<int16_t>(e.Val_Retour)};
}

QString FPv_csta::Texte_Appli_Importee(int16_t numero, const Appli_Importee& appli)
{
    // The number on three figures, zeros ahead (a longer one keeps its
    // first three); a negative one keeps its sign ahead of the zeros.
    if (numero < 0)
        return QStringLiteral("%1").arg(numero, 3, 10, QLatin1Char('0')).left(3) +
               QLatin1StringView("   ") + appli.Nom;
    char chiffres[8];
    int n = 0;
    for (int reste = numero; n == 0 || reste > 0; reste /= 10)
        chiffres[n++] = static_cast<char>('0' + reste % 10);
    while (n < 3)
        chiffres[n++] = '0';
    std::reverse(chiffres, chiffres + n);
    return QLatin1StringView(chiffres, 3) + QLatin1StringView("   ") + appli.Nom;
}

bool FPv_csta::Affiche_Import()
{
    const QPointer<FPv_csta> garde(this);
    std::optional<int16_t> dernier;
    Appli_Importee appli;
    QString texte;
    // Every look-up first, then the grid in one pass.
    std::vector<QString> applis(Nb_Lignes_SDA);
    for (int i = 0; i < Nb_Lignes_SDA; ++i) {
        Ligne_SDA& l = table_.Table_SDA[i];
        if (l.Appli_SDA == -1)
            continue;
        // Consecutive routes to one number make one lookup.
        if (l.Appli_SDA != dernier) {
            dernier = l.Appli_SDA;
            const auto trouvee = Cherche_Appli_Importee(l.Appli_SDA);
            if (!trouvee || !garde || isUnloaded())
                return false;
            appli = *trouvee;
            texte = Texte_Appli_Importee(l.Appli_SDA, appli);
        }
        applis[static_cast<size_t>(i)] = texte;
        l.Appli_SDA = appli.Reference;
    }
    for (int i = 0; i < Nb_Lignes_SDA; ++i)
        Met_Ligne_Route(i, applis[static_cast<size_t>(i)]);
    return true;
}

// ---- Printing ------------------------------------------------------------

void FPv_csta::Grille_2_Print(QPrinter& imprimante, int16_t copies)
{
    const auto titre = [this](int page) { return Titre_Tableau(windowTitle(), Onglet, page); };
    std::vector<Tableau_Imprime> tableaux{Tableau_Imprime(Grid_Voie, titre(0), 7)};
    Tableau_Imprime& routes = tableaux.front();
    routes.par_page = Routes_Par_Page;
    routes.lignes.clear();
    for (int i = 0; i < Nb_Lignes_SDA; ++i) {
        if (!Route_Sans_Rien(table_.Table_SDA[i]))
            routes.lignes.push_back(i + 1);
    }
    if (Session().Mode_DAA != 1) {
        Tableau_Imprime voies(Grid_Voiea, titre(1), 6);
        voies.seuil_nouvelle_page = Routes_Avant_Voies;
        tableaux.push_back(voies);
    }
    Imprime_Tableaux(this, imprimante, copies, false, tableaux);
}
