#include "voicemail/FMVParent_BV.h"

#include <algorithm>

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/Interaction.h"
#include "platform/Twips.h"
#include "platform/VbConv.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "session/FClear.h"
#include "session/FCreate.h"
#include "session/FModifSup.h"
#include "session/Fenetres.h"
#include "session/FrmListe.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

// The screen of each page, by its slot of Onglet_Charge.
const std::array<const char*, Nb_Onglets> Ecrans_Onglets = {
    "FMV_BV",      "FMV_Renvoi",  "FMV_Transfert", "FMV_Transfert", "FMV_Transfert",
    "FMV_Annonce", "FMV_Exploit", "FMV_BV20",      "FAppli"};

// The pages of the tabs of each mailbox strip, by their slots.
const std::array<std::vector<int>, 3> Onglets_Bandes = {{
    {Onglet_BV, Onglet_Renvoi, Onglet_Rappel, Onglet_Rappel + 1, Onglet_Rappel + 2, Onglet_Annonce,
     Onglet_Exploit},
    {Onglet_BV, Onglet_Liste},
    {Onglet_BV, Onglet_Appli},
}};

// The order in which a reset closes the pages.
constexpr std::array<int, Nb_Onglets> Ordre_Reinit = {
    Onglet_BV,         Onglet_Liste,      Onglet_Appli,   Onglet_Renvoi, Onglet_Rappel,
    Onglet_Rappel + 1, Onglet_Rappel + 2, Onglet_Annonce, Onglet_Exploit};

// The room of the pages, in twips: that of the largest one (the forwarding
// page's width, the options page's height), so that the window takes its
// size once when it opens and keeps it from tab to tab.
constexpr int Largeur_Pages = 10800;
constexpr int Hauteur_Pages = 7200;

// Applications numbered from here on cannot be deleted from this window.
constexpr int32_t Premiere_Application_Protegee = 500;

bool Est_Rappel(int onglet)
{
    return onglet >= Onglet_Rappel && onglet < Onglet_Rappel + Nb_Rappels_Onglets;
}

void Ajoute_Onglet(QTabBar* bande, const QString& titre, const QString& bulle)
{
    const int i = bande->addTab(titre);
    bande->setTabToolTip(i, bulle);
}

// The ACD pages: the screen behind each tab key, its place, and the first
// group the groups page shows for it (-1: not the groups page). The two
// group tabs share one page.
struct Page_DAA
{
    const char* cle;
    const char* ecran;
    size_t place;
    int premier_groupe;
};
constexpr std::array<Page_DAA, 5> Pages_DAA = {{
    {"general", "FparGenDAA", 0, -1},
    {"grp1", "FParGrDAA", 1, 0},
    {"grp2", "FParGrDAA", 1, 4},
    {"qlf", "FparQDAA", 2, -1},
    {"mnt", "FparMdaa", 3, -1},
}};

const Page_DAA* Page_De_Cle(const QString& cle)
{
    for (const Page_DAA& p : Pages_DAA) {
        if (cle == QLatin1String(p.cle))
            return &p;
    }
    return nullptr;
}

// A tab keeps its page's key, which names the page's screen.
void Ajoute_Onglet_DAA(QTabBar* bande, const char* cle, const QString& titre, const QString& bulle)
{
    const int i = bande->addTab(titre);
    bande->setTabData(i, QString::fromLatin1(cle));
    bande->setTabToolTip(i, bulle);
}

} // namespace

QString Texte_Suppression_Objet(int16_t type, const QString& numero, const QString& libelle)
{
    return QString::number(type) + QString::number(static_cast<qint64>(plat::val(numero))) +
           QStringLiteral("   ") + libelle;
}

FMVParent_BV::FMVParent_BV()
{
    Panel3D1 = new QFrame(this);
    Panel3D1->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    Label1[5] = new QLabel(Panel3D1);
    Choix_NBV = new QLineEdit(Panel3D1);
    Choix_NBV->installEventFilter(this);
    Choix_Libelle = new QLabel(Panel3D1);
    Choix_Libelle->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Choix_Libelle->setTextFormat(Qt::PlainText);
    Choix_Libelle->setMinimumWidth(Choix_Libelle->fontMetrics().averageCharWidth() * 20);
    for (int i : {0, 2}) {
        Bouton[i] = new QPushButton(Panel3D1);
        Bouton[i]->setAutoDefault(false);
    }
    plat::connectButtons(Bouton, this, &FMVParent_BV::Bouton_Click);
    Bouton[0]->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    Bouton[2]->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    Bouton[2]->hide();

    Bandes = new QStackedWidget(this);
    TabStrip2 = new QTabBar(Bandes);
    Bandes->addWidget(TabStrip2);
    for (size_t i = 0; i < TabStrip1.size(); ++i) {
        TabStrip1[i] = new QTabBar(Bandes);
        Bandes->addWidget(TabStrip1[i]);
        const int bande = static_cast<int>(i);
        connect(TabStrip1[i], &QTabBar::currentChanged, this,
                [this, bande] { TabStrip1_Click(bande); });
    }
    TabStripDAA = new QTabBar(Bandes);
    Bandes->addWidget(TabStripDAA);
    for (QTabBar* b : {TabStrip2, TabStrip1[0], TabStrip1[1], TabStrip1[2], TabStripDAA}) {
        b->setDrawBase(false);
        b->setExpanding(false);
    }
    Bandes->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    Pages = new QStackedWidget(this);
    Pages->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    Pages->addWidget(new QWidget(Pages));
    for (QWidget*& place : places_) {
        place = new QWidget(Pages);
        Pages->addWidget(place);
    }
    for (QWidget*& place : places_DAA_) {
        place = new QWidget(Pages);
        Pages->addWidget(place);
    }

    auto* entete = new QHBoxLayout(Panel3D1);
    entete->addWidget(Label1[5]);
    entete->addWidget(Choix_NBV);
    entete->addWidget(Bouton[0]);
    entete->addWidget(Choix_Libelle);
    entete->addStretch(1);
    entete->addWidget(Bouton[2]);
    auto* fenetre = new QVBoxLayout(this);
    fenetre->addWidget(Panel3D1);
    fenetre->addSpacing(4);
    fenetre->setSpacing(0);
    fenetre->addWidget(Bandes);
    fenetre->addWidget(Pages, 1);
    setTabOrder(Choix_NBV, Bouton[0]);
    setTabOrder(Bouton[0], Bouton[2]);
}

void FMVParent_BV::Form_Load()
{
    loadPrelude();
    Etat_Messagerie& m = Messagerie();
    m.Fenetre = this;
    m.Choix_NBV = Choix_NBV;
    m.Choix_Libelle = Choix_Libelle;
    Bouton[0]->setText(Lit_Texte("Bouton", "Liste", "&Liste"));
    Bouton[2]->setText(Lit_Texte("Bouton", "Supprimer", "&Supprimer"));
    Label1[5]->setText(Lit_Texte("FrmParent_BV", "Numero", "Numéro :"));
    switch (Session().Type_Objet_Courant) {
    case Mode_Boite_Vocale:
        Charge_Boites_Vocales();
        break;
    case Mode_Parametres_DAA:
        Charge_DAA();
        break;
    default:
        // The menus open no other mode than these three.
        Charge_Applications();
        break;
    }
    // Room for a page before one is shown, and for the longest strip.
    int largeur = plat::twips(Largeur_Pages);
    for (const QTabBar* b : {TabStrip1[0], TabStripDAA})
        largeur = std::max(largeur, b->sizeHint().width());
    // On the empty page: a page bigger than that still gets its own size.
    Pages->widget(0)->setMinimumSize(largeur, plat::twips(Hauteur_Pages));
    plat::setHourglass(false);
}

void FMVParent_BV::Charge_Boites_Vocales()
{
    mode_ = Mode_Boite_Vocale;
    setWindowTitle(Lit_Texte("FMenuGeneral", "Label1(4)", "Messagerie vocale") +
                   QStringLiteral(" - ") + Lit_Texte("FrmParent_BV", "Form", "boîtes vocales"));
    Champ_Chiffres(Choix_NBV, 6);
    // The list is fetched once and kept while the window is open.
    plat::formInstance<FrmListBV>()();
    Etat_Messagerie& m = Messagerie();
    // The first mailbox read shows the main page.
    m.Onglet_Charge[Onglet_BV] = 1;
    m.Forms_Transfert = {};
    Bandes->setCurrentWidget(TabStrip2);

    const QString parametres = Lit_Texte("FrmParent_BV", "Label1", "Paramètres");
    const QString principaux = Lit_Texte("FMV_BV", "Form", "Paramètres Principaux");
    for (QTabBar* b : TabStrip1)
        Ajoute_Onglet(b, parametres, principaux);
    QTabBar* simple = TabStrip1[0];
    Ajoute_Onglet(simple, Lit_Texte("FrmParent_BV", "Label2", "Renvoi"),
                  Lit_Texte("FMV_Renvoi", "Form", "Renvoi vers d'autres boîtes vocales"));
    Ajoute_Onglet(simple, Lit_Texte("FrmParent_BV", "Label3", "Rappel 1"),
                  Lit_Texte("FMV_Transfert", "Form0", "Rappel Auto 1-2-3"));
    Ajoute_Onglet(simple, Lit_Texte("FrmParent_BV", "Label4", "Rappel 2"),
                  Lit_Texte("FMV_Transfert", "Form1", "Rappel Auto - Pageur"));
    Ajoute_Onglet(simple, Lit_Texte("FrmParent_BV", "Label5", "Rappel 3"),
                  Lit_Texte("FMV_Transfert", "Form2", "Rappel de RDV-Renvoi vers PABX"));
    Ajoute_Onglet(simple, Lit_Texte("FrmParent_BV", "Label6", "Annonces"),
                  Lit_Texte("FMV_Annonce", "Form", "Annonces sonores personnalisées"));
    Ajoute_Onglet(simple, Lit_Texte("FrmParent_BV", "Label7", "Exploitation"),
                  Lit_Texte("FMV_Exploit", "Form", "Paramètres d'exploitation"));
    Ajoute_Onglet(TabStrip1[1], Lit_Texte("Bouton", "Liste", "Liste"),
                  Lit_Texte("FMVListDiffusion", "Form", "Liste de diffusion"));
    Ajoute_Onglet(TabStrip1[2], Lit_Texte("FMenuGeneral", "Label1(0)", "Applications"), QString());
}

void FMVParent_BV::Charge_Applications()
{
    mode_ = Mode_Application;
    setWindowTitle(Lit_Texte("FMenuGeneral", "Label1(0)", "Applications"));
    Champ_Chiffres(Choix_NBV, 3);
    TabStrip2->addTab(Lit_Texte("FrmParent_BV", "Label1", "Paramètres"));
    Bandes->setCurrentWidget(TabStrip2);
    // Nothing is read before a number is chosen: the page shows empty.
    Montre_Onglet(Onglet_Appli);
}

void FMVParent_BV::Charge_DAA()
{
    mode_ = Mode_Parametres_DAA;
    setWindowTitle(Lit_Texte("FMenuDAA", "Form", "A.C.D.") + QStringLiteral(" - ") +
                   Lit_Texte("FPargenDAA_1", "Form", "paramètres généraux"));
    // No number here: the one ACD record is edited.
    Panel3D1->hide();
    for (QWidget* w : {static_cast<QWidget*>(Label1[5]), static_cast<QWidget*>(Bouton[0]),
                       static_cast<QWidget*>(Choix_Libelle), static_cast<QWidget*>(Choix_NBV)})
        w->hide();
    // The tabs are built before they answer clicks.
    const QSignalBlocker calme(TabStripDAA);
    const QString groupe = Lit_Texte("FPargenDAA_2", "LL1", "Groupe");
    const QString bulle_groupe = Lit_Texte("FPargenDAA_2", "Form", "");
    Ajoute_Onglet_DAA(TabStripDAA, "general", Lit_Texte("FPargenDAA_1", "L10", "Général"),
                      Lit_Texte("FPargenDAA_1", "Form", ""));
    Ajoute_Onglet_DAA(TabStripDAA, "grp1", groupe + QStringLiteral(" 1 - 4"), bulle_groupe);
    Ajoute_Onglet_DAA(TabStripDAA, "grp2", groupe + QStringLiteral(" 5 - 8"), bulle_groupe);
    Ajoute_Onglet_DAA(TabStripDAA, "qlf", Lit_Texte("FPargenDAA_2", "L21", "Qualification"),
                      Lit_Texte("FPargenDAA_2", "L22", ""));
    // Maintenance belongs to the ACD-statistics mode.
    if (Session().Mode_DAA == 1) {
        Ajoute_Onglet_DAA(TabStripDAA, "mnt", Lit_Texte("FparMDaa", "L04", "Maintenance"),
                          Lit_Texte("FparMDaa", "L05", "Options de Maintenance"));
    }
    CustomizationSetFrmIcon(this, Charge_Ecran(QStringLiteral("FMenuDAA")));
    Bandes->setCurrentWidget(TabStripDAA);
    connect(TabStripDAA, &QTabBar::currentChanged, this, [this] { TabStripDAA_Click(); });
    // The general page comes first: its load reads the record, so the
    // record is in memory before any other page shows it.
    TabStripDAA->setCurrentIndex(0);
    Montre_Page_DAA(QStringLiteral("general"));
}

void FMVParent_BV::Form_QueryUnload(bool& /*cancel*/)
{
    // Closing is never refused, and nothing on the pages is written.
    switch (mode_) {
    case Mode_Boite_Vocale:
        Reinit_Onglets_BV();
        Montre_Ecran(QStringLiteral("FMVMenu"));
        break;
    case Mode_Parametres_DAA:
        Montre_Ecran(QStringLiteral("FMenuDAA"));
        break;
    default:
        plat::formInstance<FrmListApp>().Unload();
        Montre_Ecran(QStringLiteral("FMenuGeneral"));
        break;
    }
}

void FMVParent_BV::Form_Unload()
{
    // The pages go with the window.
    for (int onglet : Ordre_Reinit)
        Decharge_Onglet(onglet);
    for (QPointer<plat::Form>& f : formes_DAA_) {
        if (f && !f->isUnloaded())
            f->Unload();
        f = nullptr;
    }
    Etat_Messagerie& m = Messagerie();
    m.Choix_NBV = nullptr;
    m.Choix_Libelle = nullptr;
    m.Fenetre = nullptr;
}

// ---- Pages -----------------------------------------------------------------

int FMVParent_BV::Onglet_De(int strip, int tab)
{
    if (strip < 0 || strip >= static_cast<int>(Onglets_Bandes.size()))
        return -1;
    const std::vector<int>& onglets = Onglets_Bandes[static_cast<size_t>(strip)];
    if (tab < 0 || tab >= static_cast<int>(onglets.size()))
        return -1;
    return onglets[static_cast<size_t>(tab)];
}

plat::Form* FMVParent_BV::page(int onglet) const
{
    if (onglet < 0 || onglet >= Nb_Onglets)
        return nullptr;
    const QPointer<plat::Form>& f =
        Est_Rappel(onglet)
            ? Messagerie().Forms_Transfert[static_cast<size_t>(onglet - Onglet_Rappel)]
            : formes_[static_cast<size_t>(onglet)];
    return f && !f->isUnloaded() ? f.data() : nullptr;
}

Page_Application* FMVParent_BV::page_application() const
{
    return dynamic_cast<Page_Application*>(page(Onglet_Appli));
}

plat::Form* FMVParent_BV::Charge_Onglet(int onglet)
{
    if (onglet < 0 || onglet >= Nb_Onglets)
        return nullptr;
    const auto slot = static_cast<size_t>(onglet);
    plat::Form* f = page(onglet);
    if (!f) {
        // Each call-back page is its own instance, told which one it is.
        if (Est_Rappel(onglet))
            Messagerie().Instance_Transfert = static_cast<int16_t>(onglet - Onglet_Rappel);
        f = Charge_Ecran(QString::fromLatin1(Ecrans_Onglets[slot]));
        if (!f)
            return nullptr;
        if (Est_Rappel(onglet))
            Messagerie().Forms_Transfert[static_cast<size_t>(onglet - Onglet_Rappel)] = f;
        else
            formes_[slot] = f;
        f->Embed(places_[slot]);
    }
    // The application of an application mailbox is shown, not edited, here.
    if (auto* appli = dynamic_cast<Page_Application*>(f); appli && onglet == Onglet_Appli)
        appli->Lecture_Seule(mode_ == Mode_Boite_Vocale);
    return f;
}

void FMVParent_BV::Montre_Onglet(int onglet)
{
    plat::Form* f = Charge_Onglet(onglet);
    if (!f) {
        Pages->setCurrentIndex(0);
        return;
    }
    f->Show(false);
    Pages->setCurrentWidget(places_[static_cast<size_t>(onglet)]);
    // The list's content is read again each time its page is shown.
    if (onglet == Onglet_Liste) {
        if (auto* liste = dynamic_cast<Page_Boite*>(f))
            liste->Affiche_BV();
    }
}

void FMVParent_BV::TabStrip1_Click(int strip)
{
    const int onglet = Onglet_De(strip, TabStrip1[static_cast<size_t>(strip)]->currentIndex());
    if (onglet < 0 || Bandes->currentWidget() != TabStrip1[static_cast<size_t>(strip)])
        return;
    plat::setHourglass(true);
    if (Est_Rappel(onglet))
        Messagerie().Instance_Transfert = static_cast<int16_t>(onglet - Onglet_Rappel);
    Montre_Onglet(onglet);
    plat::setHourglass(false);
}

plat::Form* FMVParent_BV::page_DAA(const QString& cle) const
{
    const Page_DAA* p = Page_De_Cle(cle);
    if (!p)
        return nullptr;
    const QPointer<plat::Form>& f = formes_DAA_[p->place];
    return f && !f->isUnloaded() ? f.data() : nullptr;
}

void FMVParent_BV::Montre_Page_DAA(const QString& cle)
{
    const Page_DAA* p = Page_De_Cle(cle);
    if (!p)
        return;
    plat::Form* f = page_DAA(cle);
    if (!f) {
        f = Charge_Ecran(QString::fromLatin1(p->ecran));
        if (!f) {
            Pages->setCurrentIndex(0);
            return;
        }
        formes_DAA_[p->place] = f;
        f->Embed(places_DAA_[p->place]);
    }
    // The groups page is not ours to include: it is told which groups to
    // show through the meta-object system.
    if (p->premier_groupe >= 0)
        QMetaObject::invokeMethod(f, "Affiche_data", Qt::DirectConnection,
                                  Q_ARG(int, p->premier_groupe));
    f->Show(false);
    Pages->setCurrentWidget(places_DAA_[p->place]);
    f->raise();
}

void FMVParent_BV::TabStripDAA_Click()
{
    const int i = TabStripDAA->currentIndex();
    if (i < 0 || Bandes->currentWidget() != TabStripDAA)
        return;
    plat::setHourglass(true);
    Montre_Page_DAA(TabStripDAA->tabData(i).toString());
    plat::setHourglass(false);
}

void FMVParent_BV::Place_Onglets(int strip)
{
    if (strip < 0 || strip >= static_cast<int>(TabStrip1.size()))
        return;
    QTabBar* bande = TabStrip1[static_cast<size_t>(strip)];
    // The application page lives on this strip: the mailbox's reader fills
    // it in its place.
    if (strip == 2)
        Charge_Onglet(Onglet_Appli);
    if (Bandes->currentWidget() == bande)
        return;
    // A strip brought to the front shows the main page.
    Bandes->setCurrentWidget(bande);
    {
        const QSignalBlocker calme(bande);
        bande->setCurrentIndex(0);
    }
    Montre_Onglet(Onglet_BV);
}

void FMVParent_BV::Decharge_Onglet(int onglet)
{
    if (onglet < 0 || onglet >= Nb_Onglets)
        return;
    const auto slot = static_cast<size_t>(onglet);
    if (plat::Form* f = page(onglet))
        f->Unload();
    if (Est_Rappel(onglet))
        Messagerie().Forms_Transfert[static_cast<size_t>(onglet - Onglet_Rappel)] = nullptr;
    else
        formes_[slot] = nullptr;
    if (Pages->currentWidget() == places_[slot])
        Pages->setCurrentIndex(0);
}

void FMVParent_BV::Reinit_Onglets_BV()
{
    Bandes->setCurrentWidget(TabStrip2);
    Pages->setCurrentIndex(0);
    for (int onglet : Ordre_Reinit)
        Decharge_Onglet(onglet);
    // The next mailbox read shows the main page again.
    Messagerie().Onglet_Charge[Onglet_BV] = 1;
    plat::formInstance<FrmListBV>().Unload();
    plat::formInstance<FModifSup>().Unload();
    plat::formInstance<FrmListApp>().Unload();
}

// ---- The object shown ------------------------------------------------------

void FMVParent_BV::Affiche_Objet(int32_t reference)
{
    if (mode_ == Mode_Boite_Vocale) {
        // A mailbox that exists keeps its key: only a creation chooses one.
        Messagerie().Mode_Saisie_BV = Saisie_Existante;
        Affiche_Boite(reference);
    } else {
        Affiche_Application(reference);
    }
}

void FMVParent_BV::Affiche_Boite(int32_t reference)
{
    Etat_Session& s = Session();
    // The main page is placed before the reader fills it.
    if (Messagerie().Onglet_Charge[Onglet_BV] != 0)
        Charge_Onglet(Onglet_BV);
    if (!Lit_BV(reference)) {
        // The window keeps the mailbox it showed, under its number.
        Choix_NBV->setText(numero_lu_);
        s.Texte_Avant_Saisie = numero_lu_;
        return;
    }
    numero_lu_ = Numero_BV_Affiche();
    Choix_NBV->setText(numero_lu_);
    Choix_Libelle->setText(Sans_Blancs_Finaux(Libelle_BV_Affiche()));
    Bouton[2]->show();
    s.Texte_Avant_Saisie = numero_lu_;
}

void FMVParent_BV::Affiche_Application(int32_t reference)
{
    Montre_Onglet(Onglet_Appli);
    Page_Application* page = page_application();
    if (!page)
        return;
    lue_ = page->Lit_Par_Appli(reference);
    Choix_Libelle->setText(page->Libelle_Affiche());
    // A refused read leaves the number as typed, and leaving the box with
    // it asks again.
    if (lue_)
        Choix_NBV->setText(page->Numero_Affiche());
    Session().Texte_Avant_Saisie = lue_ ? Choix_NBV->text() : QString();
    Montre_Suppression_Application();
}

void FMVParent_BV::Montre_Suppression_Application()
{
    const Page_Application* page = page_application();
    Bouton[2]->show();
    // Only the application read can be deleted.
    Bouton[2]->setEnabled(lue_ && page &&
                          plat::val(page->Numero_Affiche()) < Premiere_Application_Protegee);
}

void FMVParent_BV::Efface_Objet()
{
    Choix_Libelle->clear();
    Choix_NBV->clear();
    Session().Texte_Avant_Saisie.clear();
}

// ---- The number box --------------------------------------------------------

void FMVParent_BV::Choix_NBV_GotFocus()
{
    Selectionne_Texte(Choix_NBV);
    // The number of an object whose read was refused names none.
    if (mode_ == Mode_Boite_Vocale)
        Session().Texte_Avant_Saisie = Choix_NBV->text();
    else
        Session().Texte_Avant_Saisie = lue_ ? Choix_NBV->text() : QString();
}

void FMVParent_BV::Choix_NBV_LostFocus()
{
    Etat_Session& s = Session();
    if (Choix_NBV->text() == s.Texte_Avant_Saisie)
        return;
    // An emptied number names the object shown again: the press that left
    // the box waits.
    if (Choix_NBV->text().isEmpty()) {
        Refuse_Saisie(Choix_NBV, s.Texte_Avant_Saisie);
        return;
    }
    int32_t numero = static_cast<int32_t>(plat::val(Choix_NBV->text()));
    int16_t type = mode_ == Mode_Boite_Vocale ? Mode_Boite_Vocale : Mode_Application;
    s.Ref_Objet = Existe_Objet(numero, type);
    if (s.Ref_Objet != -1) {
        Affiche_Objet(s.Ref_Objet);
        return;
    }
    if (!Propose_Creation(type, numero)) {
        Efface_Objet();
        if (mode_ == Mode_Boite_Vocale)
            numero_lu_.clear();
        return;
    }
    if (mode_ == Mode_Boite_Vocale) {
        // The new mailbox's key is chosen here.
        Messagerie().Mode_Saisie_BV = Saisie_Creation;
        Affiche_Boite(s.Ref_Objet);
        // The list is fetched again with the new object.
        plat::formInstance<FrmListBV>().Unload();
    } else {
        Affiche_Application(s.Ref_Objet);
        plat::formInstance<FrmListApp>().Unload();
    }
}

void FMVParent_BV::Choix_NBV_KeyPress(int touche)
{
    if (touche != Qt::Key_Return && touche != Qt::Key_Enter)
        return;
    if (Choix_NBV->text().isEmpty())
        Choix_NBV->setText(Session().Texte_Avant_Saisie);
    else
        Bouton[0]->setFocus(Qt::TabFocusReason);
}

// ---- Buttons ---------------------------------------------------------------

void FMVParent_BV::Bouton_Click(int index)
{
    if (index == 0) {
        const auto choix = Choisit_Objet(
            mode_ == Mode_Boite_Vocale ? FrmListe::Membre::BV : FrmListe::Membre::Application);
        if (choix)
            Affiche_Objet(choix->reference);
        return;
    }
    if (index != 2 || Choix_NBV->text().isEmpty())
        return;
    Etat_Session& s = Session();
    s.Texte_Suppression =
        Texte_Suppression_Objet(s.Type_Objet_Courant, Choix_NBV->text(), Choix_Libelle->text());
    FClear& dialogue = plat::formInstance<FClear>()();
    dialogue.Show(true);
    const bool supprime = plat::formInstance<FClear>().loaded() && !dialogue.Tag.isEmpty() &&
                          plat::val(dialogue.Tag) == 0;
    plat::formInstance<FClear>().Unload();
    if (!supprime)
        return;
    Efface_Objet();
    Bouton[2]->hide();
    if (mode_ == Mode_Boite_Vocale) {
        numero_lu_.clear();
        Reinit_Onglets_BV();
    } else {
        lue_ = false;
        plat::formInstance<FrmListApp>().Unload();
        Decharge_Onglet(Onglet_Appli);
    }
}

bool FMVParent_BV::eventFilter(QObject* objet, QEvent* e)
{
    if (objet != Choix_NBV)
        return plat::Form::eventFilter(objet, e);
    switch (e->type()) {
    case QEvent::FocusIn:
        // Also when the window opens with the focus in the box: the text to
        // compare with is the box's, not what another screen left.
        if (Evenement_De_Champ(Choix_NBV, e) == Evenement_Champ::Entree)
            Choix_NBV_GotFocus();
        break;
    case QEvent::FocusOut:
        if (Evenement_De_Champ(Choix_NBV, e) == Evenement_Champ::Sortie)
            Choix_NBV_LostFocus();
        break;
    case QEvent::KeyPress: {
        const int touche = static_cast<QKeyEvent*>(e)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            Choix_NBV_KeyPress(touche);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return plat::Form::eventFilter(objet, e);
}
