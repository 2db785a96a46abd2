/*
 * Shows what the server holds on its mailboxes in two grids, statistics and limits, laid over one
 * shared set of rows. Loading goes through the purge dialog first: its list fixes which mailboxes
 * are read and in what order, and one request per entry then fills the rows. A purge runs inside
 * that dialog, which answers through its Tag; the answer is decoded here into list entries, whose
 * statistics are cleared without a new reading. The dialog therefore has to stay loaded as long as
 * the screen, and closing the screen unloads it.
 */
#include "voicemail/FMVEtat.h"

#include <cmath>

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "platform/Interaction.h"
#include "platform/Twips.h"
#include "platform/VbConv.h"
#include "protocol/Requetes.h"
#include "session/Ecrans.h"
#include "session/Enregistrement.h"
#include "session/Fenetres.h"
#include "session/Procedur.h"
#include "session/Textes.h"
#include "voicemail/FGetParBV.h"

namespace {

// The width of the number column, the unit of the other widths, in twips.
constexpr int Largeur_Unite = 700;
constexpr int16_t Type_BV = 5;

// The line break needs the two-line header height that Prepare_Grille sets; in a header one line
// high the lower word would not fit.
QString Deux_Lignes(const QString& haut, const QString& bas)
{
    return haut + QLatin1Char('\n') + bas;
}

// Both grids: a double-height header row, their headers and widths.
void Prepare_Grille(Grille_Etat& g, const QStringList& entetes, const std::vector<double>& unites)
{
    g.modele()->setEntetes(entetes);
    // A width is its units times 700 twips, rounded: 1.5 gives 1050 and 4 gives 2800. Columns past
    // the end of the list are left as they are.
    for (int c = 0; c < static_cast<int>(unites.size()); ++c)
        g.setColWidth(
            c, static_cast<int>(std::lround(unites[static_cast<size_t>(c)] * Largeur_Unite)));
    g.setHauteurEntete(2);
}

// The statistics columns add up to 20.5 units, so 14350 twips; Form_Load adds a margin and limits
// the result to the screen.
int Largeur(const std::vector<double>& unites)
{
    double total = 0;
    for (double u : unites)
        total += u;
    return static_cast<int>(total * Largeur_Unite);
}

// Ten widths stand beside the nine headers of Prepare_Grid_MVEtat, and the other grid also has one
// width more than headers. A column added to a grid needs an entry in both its lists, at the
// matching place.
const std::vector<double> Unites_Etat{1.5, 4, 1.5, 1.5, 2, 2, 3, 1.5, 1.5, 2};
// Columns 3 and 4 keep the grid's own width, the unit.
const std::vector<double> Unites_Liste{1.5, 4, 2, 1, 1, 2, 2, 1.5, 2};

} // namespace

FMVEtat::FMVEtat()
{
    TabStrip1 = new QTabBar(this);
    TabStrip1->addTab(QString());
    TabStrip1->addTab(QString());
    TabStrip1->setExpanding(false);
    // Qt counts tabs from 0 and TabStrip1_Click from 1. The connection comes after both addTab
    // calls because adding the first tab already emits currentChanged, at a time when grilles_ is
    // still null.
    connect(TabStrip1, &QTabBar::currentChanged, this, [this](int i) { TabStrip1_Click(i + 1); });

    lignes_ = new Lignes_Etat(this);
    grilles_ = new QStackedWidget(this);
    Grid_MVEtat = new Grille_Etat(lignes_, Modele_Etat::Vue::Statistiques, grilles_);
    Grid_MVListe = new Grille_Etat(lignes_, Modele_Etat::Vue::Configuration, grilles_);
    grilles_->addWidget(Grid_MVEtat);
    grilles_->addWidget(Grid_MVListe);

    Picture2 = new QWidget(this);
    Boutons[0] = new QPushButton(QStringLiteral("&OK"), Picture2);
    Boutons[3] = new QPushButton(QStringLiteral("&Purge"), Picture2);
    plat::connectButtons(Boutons, this, &FMVEtat::Boutons_Click);
    auto* bande = new QHBoxLayout(Picture2);
    bande->addStretch(1);
    bande->addWidget(Boutons[3]);
    bande->addWidget(Boutons[0]);

    auto* page = new QVBoxLayout(this);
    page->addWidget(TabStrip1);
    page->addWidget(grilles_, 1);
    page->addWidget(Picture2);
}

void FMVEtat::Form_Load()
{
    loadPrelude();
    setWindowIcon(Icone_Ressource(QStringLiteral("configuration")));
    grilles_->setCurrentWidget(Grid_MVEtat);
    // Wide enough for every column, within the screen.
    const int largeur = plat::twips(Largeur(Unites_Etat)) + plat::twips(600);
    grilles_->setMinimumWidth(plat::Largeur_Sur_Ecran(this, largeur, plat::twips(400)));
    grilles_->setMinimumHeight(plat::twips(4800));

    setWindowTitle(Lit_Texte("FMenuGeneral", "Label1(4)", "Messagerie vocale") +
                   QStringLiteral(" - ") + Lit_Texte("FMVEtat", "Form", "statistiques"));
    Boutons[3]->setText(Lit_Texte("Bouton", "Purge", "&Purge"));
    TabStrip1->setTabText(0, windowTitle());
    TabStrip1->setTabText(1, Lit_Texte("FMVParGen", "Label5", "Formats"));
    TabStrip1->setTabToolTip(0, Lit_Texte("FMVEtat", "Label17", ""));
    TabStrip1->setTabToolTip(1, Lit_Texte("FMVEtat", "Label18", ""));

    Prepare_Grid_MVEtat();
    // The purge dialog's list is the set of mailboxes shown.
    plat::formInstance<FGetParBV>()();
    plat::setHourglass(true);
    Prepare_Grid_MVListe();
    Charge_Boites();
    // The dialog's list was filled when the dialog loaded above; with no entry in it a purge would
    // have nothing to send.
    Boutons[3]->setEnabled(plat::formInstance<FGetParBV>()().List->count() > 0);
    plat::setHourglass(false);
}

void FMVEtat::Prepare_Grid_MVEtat()
{
    const QString nb_msg = Lit_Texte("FMVEtat", "Label3", "Nb Msg.");
    Prepare_Grille(*Grid_MVEtat,
                   {Lit_Texte("FMVEtat", "Label2", "Libellé"),
                    Deux_Lignes(nb_msg, Lit_Texte("FMVEtat", "Label4", "Lus")),
                    Deux_Lignes(nb_msg, Lit_Texte("FMVEtat", "Label5", "non Lus")),
                    Deux_Lignes(Lit_Texte("FMVEtat", "Label6", "Durée"),
                                Lit_Texte("FMVEtat", "Label7", "moyenne")),
                    Deux_Lignes(Lit_Texte("FMVEtat", "Label8", "Taux"),
                                Lit_Texte("FMVEtat", "Label9", "Occupation")),
                    Deux_Lignes(Lit_Texte("FMVEtat", "Label10", "Date et heure"),
                                Lit_Texte("FMVEtat", "Label11", "du dernier dépôt")),
                    Deux_Lignes(Lit_Texte("FMVEtat", "Label1", "Nb N°"),
                                Lit_Texte("FMVEtat", "Label12", "Rappels")),
                    Deux_Lignes(Lit_Texte("FMVEtat", "Label1", "Nb"),
                                Lit_Texte("FMVEtat", "Label14", "Renvois")),
                    Deux_Lignes(Lit_Texte("FMVEtat", "Label15", "Annonces"),
                                Lit_Texte("FMVEtat", "Label16", "Personnalisées"))},
                   Unites_Etat);
}

void FMVEtat::Prepare_Grid_MVListe()
{
    const QString duree_max = Lit_Texte("Grid_List", "Label7", "Durée max.");
    const QString nb_max = Lit_Texte("Grid_List", "Label10", "Nb max.");
    Prepare_Grille(*Grid_MVListe,
                   {Lit_Texte("FMVEtat", "Label2", "Libellé"),
                    Deux_Lignes(Lit_Texte("Grid_List", "Label3", "date de"),
                                Lit_Texte("Grid_List", "Label4", "mise à jour")),
                    Lit_Texte("Grid_List", "Label5", "Type"),
                    Lit_Texte("Grid_List", "Label6", "classe"),
                    Deux_Lignes(duree_max, Lit_Texte("Grid_List", "Label8", "B.V.")),
                    Deux_Lignes(duree_max, Lit_Texte("Grid_List", "Label9", "Msg.")),
                    Deux_Lignes(nb_max, Lit_Texte("Grid_List", "Label11", "Msg.")),
                    Deux_Lignes(nb_max, Lit_Texte("Grid_List", "Label12", "Msg archivés"))},
                   Unites_Liste);
}

// Rows are gathered in a local vector and handed to lignes_ in one call, so the grids never show a
// reading in progress.
void FMVEtat::Charge_Boites()
{
    const FGetParBV& dialogue = plat::formInstance<FGetParBV>()();
    const int n = dialogue.List->count();
    std::vector<Ligne_Etat> lignes;
    lignes.reserve(static_cast<size_t>(n));
    bool complete = true;
    for (int i = 0; i < n; ++i) {
        Ligne_Etat ligne;
        // This index is what the source function below receives to find the row's text, so it must
        // stay the position in the dialog's list.
        ligne.entree = i;
        // The whole reference beside the item: its last four digits alone
        // would read another mailbox from 10000 on.
        const int32_t reference = dialogue.Reference(i);
        const Issue issue =
            Requete_Code(Req_Lect_Objet, 0, Refus::Affiche, [reference](Bloc_Entete& e) {
                e.Type_Objet = Type_BV;
                e.Ident_Objet = reference;
            });
        // The answer must be accepted and long enough before it is decoded. The first failure ends
        // the loop: mailboxes read before it keep their rows, later ones get none.
        if (issue != Issue::Acceptee || !Donnees_Completes(Taille_Reponse_BV)) {
            complete = false;
            break;
        }
        // The answer sits in the session's shared block, so it is copied into the row before the
        // next request.
        Rd_Etat_BV(Session().Bloc, ligne.etat);
        lignes.push_back(ligne);
    }
    // The number and the label are read from the item when shown; the
    // dialog lives as long as the screen.
    lignes_->setSource([liste = QPointer<plat::VueListe>(dialogue.List)](int i) {
        return liste ? liste->text(i) : QString();
    });
    lignes_->ajoute(std::move(lignes));
    // The empty row the grids held; with no mailbox it stays.
    if (complete)
        lignes_->retire(1);
}

void FMVEtat::Boutons_Click(int index)
{
    if (index == 0)
        close();
    else if (index == 3)
        Purge_BV();
}

// Any other number is ignored, such as the 0 that comes from Qt's index -1 when no tab is current.
void FMVEtat::TabStrip1_Click(int tab)
{
    if (tab == 1)
        grilles_->setCurrentWidget(Grid_MVEtat);
    else if (tab == 2)
        grilles_->setCurrentWidget(Grid_MVListe);
    else
        return;
    // After a click on the bar this index is already current and nothing is emitted. A call from
    // code moves the bar, which calls back once with the same tab and stops there.
    TabStrip1->setCurrentIndex(tab - 1);
}

// Each Extrait_Champ call takes the next field off the answer, so the order of the calls is the
// order of the fields. With " 0,2, 3, 5" the 0 means the run finished, the 2 a range, and entries
// 3 to 5 clear rows 4 to 6.
void FMVEtat::Purge_BV()
{
    FGetParBV& dialogue = plat::formInstance<FGetParBV>()();
    // The dialog starts each showing on the current row of its list, so this makes the first
    // mailbox the one proposed.
    if (dialogue.List->count() > 0)
        dialogue.List->setCurrentRow(0);
    dialogue.Show(true);
    QString reponse = dialogue.Tag;
    // After a cancel Purgees() gives 0 to -1 and no row is touched. If a run over entries 0 to 5
    // is refused at entry 3, it gives 0 to 2, and rows 1 to 3 are cleared.
    if (plat::val(Extrait_Champ(reponse, u',')) != 0) {
        // Cancelled, or stopped: the mailboxes purged before it stopped no
        // longer hold the counts their rows show.
        const FGetParBV::Plage p = dialogue.Purgees();
        Efface_Lignes(p.premiere, p.derniere);
        return;
    }
    const int mode = static_cast<int>(plat::val(Extrait_Champ(reponse, u',')));
    int premiere = 0;
    int derniere = 0;
    switch (mode) {
    case 0:
        derniere = dialogue.List->count() - 1;
        break;
    case 1:
        premiere = derniere = static_cast<int>(plat::val(Extrait_Champ(reponse, u',')));
        break;
    case 2:
        premiere = static_cast<int>(plat::val(Extrait_Champ(reponse, u',')));
        derniere = static_cast<int>(plat::val(Extrait_Champ(reponse, u',')));
        break;
    default:
        return;
    }
    Efface_Lignes(premiere, derniere);
}

// Entry i is row i + 1, and the limits are held within the existing rows. An answer of -1, when no
// mailbox was selected, gives a loop from 1 to 0 and clears nothing.
void FMVEtat::Efface_Lignes(int premiere, int derniere)
{
    // The statistics grid only: the limits do not change, and nothing is
    // read again.
    for (int r = std::max(premiere + 1, 1); r <= std::min(derniere + 1, lignes_->count()); ++r)
        lignes_->purge(r);
}

void FMVEtat::Form_QueryUnload(bool&)
{
    plat::formInstance<FGetParBV>().Unload();
    Montre_Ecran(QStringLiteral("FMVMenu"));
}

// The purge dialog only hides itself after use, so this screen has to end it. The row texts come
// from its list through a guarded pointer and turn empty once that list is destroyed.
void FMVEtat::Form_Unload()
{
    plat::formInstance<FGetParBV>().Unload();
}
