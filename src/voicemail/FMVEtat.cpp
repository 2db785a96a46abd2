#include "voicemail/FMVEtat.h"

#include <QHBoxLayout>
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

QString Deux_Chiffres(int n)
{
    const QString chiffres = QStringLiteral("%1").arg(std::abs(n), 2, 10, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + chiffres : chiffres;
}

// The last two characters of the year in decimal: 2007 gives 07, 98 gives
// 98, 7 gives 7.
QString Annee_Courte(int annee)
{
    return QString::number(annee).right(2);
}

// The update date, "../../.." when it cannot be a date.
QString Date_Maj(const Etat_BV& e)
{
    if (e.Annee_Maj == 0 || e.Mois_Maj == 0 || e.Mois_Maj > 12 || e.Jour_Maj > 31)
        return QStringLiteral("../../..");
    return Deux_Chiffres(e.Jour_Maj) + QLatin1Char('/') + Deux_Chiffres(e.Mois_Maj) +
           QLatin1Char('/') + Annee_Courte(e.Annee_Maj);
}

// The average message length, empty when it is zero.
QString Duree_Moyenne(const Etat_BV& e)
{
    const QString d = Deux_Chiffres(e.Duree_Moy_H) + QLatin1Char(':') +
                      Deux_Chiffres(e.Duree_Moy_M) + QLatin1Char(':') +
                      Deux_Chiffres(e.Duree_Moy_S);
    return d == QLatin1String("00:00:00") ? QString() : d;
}

// The last deposit, empty when there was none (day 0).
QString Dernier_Depot(const Etat_BV& e)
{
    const QString jour = Deux_Chiffres(e.Jour_Depot);
    if (jour == QLatin1String("00"))
        return {};
    return jour + QLatin1Char('/') + Deux_Chiffres(e.Mois_Depot) + QLatin1Char('/') +
           Annee_Courte(e.Annee_Depot) + QStringLiteral("   ") + Deux_Chiffres(e.Heure_Depot) +
           QLatin1Char(':') + Deux_Chiffres(e.Minute_Depot);
}

QString Deux_Lignes(const QString& haut, const QString& bas)
{
    return haut + QLatin1Char('\n') + bas;
}

// Both grids: a double-height header row, headers centred, the number to
// the right, the label as it is, the figures centred.
void Prepare_Grille(Grille_Lignes& g, const QStringList& entetes, const std::vector<double>& unites)
{
    Modele_Lignes& m = *g.modele();
    m.setEntete(0, QString(), Icone_Ressource(QStringLiteral("bv")));
    for (int c = 1; c < static_cast<int>(entetes.size()) + 1; ++c)
        m.setEntete(c, entetes[c - 1]);
    m.setAlignement(0, Qt::AlignRight | Qt::AlignVCenter);
    for (int c = 2; c < m.columnCount(); ++c)
        m.setAlignement(c, Qt::AlignCenter);
    for (int c = 0; c < static_cast<int>(unites.size()); ++c)
        g.setColWidth(c, static_cast<int>(unites[static_cast<size_t>(c)] * Largeur_Unite + 0.5));
    g.setHauteurEntete(2);
}

int Largeur(const std::vector<double>& unites)
{
    double total = 0;
    for (double u : unites)
        total += u;
    return static_cast<int>(total * Largeur_Unite);
}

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
    connect(TabStrip1, &QTabBar::tabBarClicked, this, [this](int i) { TabStrip1_Click(i + 1); });

    grilles_ = new QStackedWidget(this);
    Grid_MVEtat = new Grille_Lignes(10, grilles_);
    Grid_MVListe = new Grille_Lignes(9, grilles_);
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

void FMVEtat::Charge_Boites()
{
    const FGetParBV& dialogue = plat::formInstance<FGetParBV>()();
    const int n = dialogue.List->count();
    std::vector<QStringList> etats;
    std::vector<QStringList> listes;
    etats.reserve(static_cast<size_t>(n));
    listes.reserve(static_cast<size_t>(n));
    bool complete = true;
    for (int i = 0; i < n; ++i) {
        const QString entree = dialogue.List->item(i)->text();
        const QString numero = entree.left(6);
        // The rest of the item without its leading blanks: the name, the
        // blanks after it and the last four digits of the reference.
        qsizetype debut = 6;
        while (debut < entree.size() && entree[debut] == u' ')
            ++debut;
        const QStringView reste = QStringView(entree).mid(debut);
        const QString libelle = reste.size() > 4 ? reste.left(16).toString() : QString(16, u' ');
        // The whole reference beside the item: its last four digits alone
        // would read another mailbox from 10000 on.
        const int32_t reference = dialogue.Reference(i);
        const Issue issue =
            Requete_Code(Req_Lect_Objet, 0, Refus::Affiche, [reference](Bloc_Entete& e) {
                e.Type_Objet = Type_BV;
                e.Ident_Objet = reference;
            });
        if (issue != Issue::Acceptee || !Donnees_Completes(Taille_Reponse_BV)) {
            complete = false;
            break;
        }
        Rd_Etat_BV(Session().Bloc, etat_);
        const Etat_BV& e = etat_;
        listes.push_back({numero, libelle, Date_Maj(e), QString::number(e.Type_Boite),
                          QString::number(e.Classe_Boite),
                          QString::number(e.Duree_Max_Boite) + QStringLiteral("  m"),
                          QString::number(e.Duree_Max_Msg) + QStringLiteral("  s"),
                          QString::number(e.Nb_Max_Msg), QString::number(e.Nb_Max_Archives)});
        etats.push_back({numero, libelle, QString::number(e.Nb_Msg_Lus),
                         QString::number(e.Nb_Msg_Non_Lus), Duree_Moyenne(e),
                         QString::number(e.Taux_Occupation) + QStringLiteral(" %"),
                         Dernier_Depot(e), QString::number(e.Nb_Rappels),
                         QString::number(e.Nb_Renvois), QString::number(e.Nb_Annonces)});
    }
    Grid_MVListe->modele()->ajoute(std::move(listes));
    Grid_MVEtat->modele()->ajoute(std::move(etats));
    if (!complete)
        return;
    // The empty row the grids held; a grid with no mailbox keeps it.
    Grid_MVListe->modele()->retire(1);
    Grid_MVEtat->modele()->retire(1);
}

void FMVEtat::Boutons_Click(int index)
{
    if (index == 0)
        close();
    else if (index == 3)
        Purge_BV();
}

void FMVEtat::TabStrip1_Click(int tab)
{
    if (tab == 1)
        grilles_->setCurrentWidget(Grid_MVEtat);
    else if (tab == 2)
        grilles_->setCurrentWidget(Grid_MVListe);
    else
        return;
    TabStrip1->setCurrentIndex(tab - 1);
}

void FMVEtat::Purge_BV()
{
    FGetParBV& dialogue = plat::formInstance<FGetParBV>()();
    if (dialogue.List->count() > 0)
        dialogue.List->setCurrentRow(0);
    dialogue.Show(true);
    QString reponse = dialogue.Tag;
    if (plat::val(Extrait_Champ(reponse, u',')) != 0)
        return;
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
    Modele_Lignes& m = *Grid_MVEtat->modele();
    for (int r = std::max(premiere + 1, 1); r <= std::min(derniere + 1, m.lignes()); ++r) {
        m.setTexte(r, 2, QStringLiteral("0"));
        m.setTexte(r, 3, QStringLiteral("0"));
        m.setTexte(r, 4, QString());
        m.setTexte(r, 5, QStringLiteral("0 %"));
    }
}

void FMVEtat::Form_QueryUnload(bool&)
{
    plat::formInstance<FGetParBV>().Unload();
    Montre_Ecran(QStringLiteral("FMVMenu"));
}

void FMVEtat::Form_Unload()
{
    plat::formInstance<FGetParBV>().Unload();
}
