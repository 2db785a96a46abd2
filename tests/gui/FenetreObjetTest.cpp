// The object window in its three modes against a scripted server: what each
// mode shows, the mailbox strips and their pages, the reset of the pages,
// the delete button and the text its dialog reads, closing per mode.

#include "support/ScriptedSession.h"

#include <cstring>
#include <map>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QValidator>

#include "acd/FMenuDAA.h"
#include "applications/FAppli.h"
#include "menu/FMenuGeneral.h"
#include "protocol/EtatBV.h"
#include "protocol/ParApplication.h"
#include "protocol/ParBV.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "session/Erreurs.h"
#include "session/FClear.h"
#include "session/FModifSup.h"
#include "session/FrmListe.h"
#include "voicemail/FMVMenu.h"
#include "voicemail/FMVParent_BV.h"
#include "voicemail/Messagerie.h"

namespace {

// How many digits the box takes from the keyboard.
int Chiffres_Pris(const QLineEdit* champ)
{
    // Grows a string of ones by one digit per turn and stops at the first length the validator
    // calls Invalid; an Intermediate verdict still counts as taken. With a six-digit limit, "1" to
    // "111111" pass, "1111111" fails, and n is 6. A box without a validator gives 0, and the count
    // stops at 12 so that an unlimited box cannot loop for ever.
    int n = 0;
    for (QString t = QStringLiteral("1"); n < 12; t += u'1', ++n) {
        int pos = 0;
        if (!champ->validator() || champ->validator()->validate(t, pos) == QValidator::Invalid)
            break;
    }
    return n;
}

// A mailbox's or an application's reference is its number plus this.
constexpr int32_t Decalage = 7000;

// A page of the window standing for a real one: it says when it is
// unloaded.
class Page_Essai final : public plat::Form
{
public:
    // `onglet` is the index of this page's flag in Messagerie().Onglet_Charge, so it must lie
    // within that array: the load and unload handlers index it unchecked.
    Page_Essai(QString nom, int onglet) : nom_(std::move(nom)), onglet_(onglet) {}

    // The list is static, so it outlives the pages that write to it, but also the test: a case
    // must clear it just before the action it measures.
    static std::vector<QString>& dechargees()
    {
        static std::vector<QString> noms;
        return noms;
    }

protected:
    // Loading and unloading keep the shared flag in step with the page: 1 while it is loaded, 0
    // once it is gone.
    void Form_Load() override { Messagerie().Onglet_Charge[static_cast<size_t>(onglet_)] = 1; }
    void Form_Unload() override
    {
        // Names are appended as the pages go, so the list gives the order of unloading as well as
        // which pages went.
        dechargees().push_back(nom_);
        Messagerie().Onglet_Charge[static_cast<size_t>(onglet_)] = 0;
    }

private:
    QString nom_;
    int onglet_;
};

// A menu of a mode, once built.
class Menu_Essai final : public plat::Form
{
};

// Registers a test page under `nom`; the call-back page is one instance per
// call, named after the instance it was told to be.
void Enregistre_Page(const char* nom, int onglet)
{
    // The name is turned into a QString that the lambda copies, because the factory runs long
    // after this call has returned.
    const QString ecran = QString::fromLatin1(nom);
    Enregistre_Ecran(ecran, [ecran, onglet] {
        QString n = ecran;
        // The instance number is read when the page is built, not when it is registered. One
        // registration under "FMV_Transfert" thus yields "FMV_Transfert0", "FMV_Transfert1" and so
        // on, as Instance_Transfert stands at each call. The captured `onglet` stays the same, so
        // these instances share one Onglet_Charge flag.
        if (onglet >= Onglet_Rappel && onglet < Onglet_Rappel + Nb_Rappels_Onglets)
            n += QString::number(Messagerie().Instance_Transfert);
        auto* f = new Page_Essai(n, onglet);
        // Load comes before the return, so the window receives a page whose flag is already set.
        f->Load();
        return static_cast<plat::Form*>(f);
    });
}

// Fixture playing the server side of the object window. It holds a small set of mailboxes and
// answers the existence, read and list requests from it; applications are made up on the spot from
// their number.
class FenetreObjet : public ScriptedSession
{
protected:
    // The base set-up runs first, since the handlers below are installed on its server. The
    // session values and the mailboxes must be in place before a test calls fenetre().
    void SetUp() override
    {
        ScriptedSession::SetUp();
        Reinitialise_Messagerie();
        Session().Profil_Acces = 7;
        Session().Type_Ligne = 1;
        // One mailbox for each strip: type 0 raises strip 0, type 2 strip 1 and type 3 strip 2.
        // The last number has five digits, to exercise the padding of the box.
        ajoute(412002, 0, "Accueil");
        ajoute(413001, 2, "Direction");
        ajoute(12345, 3, "Serveur vocal");
        // Turns a number into a reference. Applications exist for numbers below 1000, mailboxes
        // only when they were added to `boites`.
        server.on(Req_Existe, [this](const Bloc_Echange& req, Bloc_Echange& a) {
            const int32_t n = req.Entete.Ident_Objet;
            const bool existe =
                req.Entete.Type_Objet == Mode_Application ? n < 1000 : boites.count(n) != 0;
            // An unknown number gets an error status and code, and no reference.
            if (!existe) {
                a.Entete.Statut = 1;
                a.Entete.code_err = Err_Introuvable;
                return;
            }
            // For mailbox 412002 the reference is 419002. Keeping it different from the number
            // shows whether the window sends back the reference or, wrongly, the number.
            a.Entete.Val_Retour = n + Decalage;
        });
        // The read request carries the reference, so the offset comes off again: 419002 gives back
        // 412002. The `at` below throws if the result is not a known mailbox.
        server.on(Req_Lect_Objet, [this](const Bloc_Echange& req, Bloc_Echange& a) {
            const int32_t n = req.Entete.Ident_Objet - Decalage;
            if (req.Entete.Type_Objet == Mode_Boite_Vocale) {
                Wr_Par_BV(boites.at(n), a);
                // The length announced covers the mailbox record and an Etat_BV behind it, though
                // only the record is written here.
                a.Entete.Lg_Data = Taille_Par_BV + static_cast<int32_t>(sizeof(Etat_BV));
                return;
            }
            Par_Application appli{};
            // Every byte starts at 0xFF, so integer fields left alone read as -1 rather than 0;
            // the number and the label are then set over it.
            std::memset(&appli, 0xFF, sizeof appli);
            appli.Numero_Appli = static_cast<int16_t>(n);
            // The label is padded with spaces to the 16 characters passed to the conversion:
            // "Appli 499" has nine and gets seven more.
            conv_string_t7300(QStringLiteral("Appli %1").arg(n).leftJustified(16), 16,
                              appli.Libelle_Appli);
            a.Entete.Lg_Data = Wr_Par_Application(appli, a);
        });
        // The third column is the reference, again number plus 7000: "000499" goes with "007499".
        // The order of the two applications matters, as the deletion test picks them by row, 499
        // in row 0 and 500 in row 1.
        server.on(Req_Liste_Objets, [](const Bloc_Echange& req, Bloc_Echange& a) {
            if (req.Entete.Type_Objet == Mode_Application)
                Page_Liste(a, {{"000499", "Annuaire", "007499", "01/01/2004"},
                               {"000500", "Systeme", "007500", "01/01/2004"}});
            else
                Page_Liste(a, {{"412002", "Accueil", "419002", "01/01/2004"}});
        });
    }

    // Adds a mailbox, or replaces the one with the same number. Everything not set here is zero,
    // except the list and the application, which are -1.
    void ajoute(int32_t numero, int16_t type, const char* libelle)
    {
        Par_BV b{};
        b.Type_BV = type;
        b.Numero_BV = numero;
        b.Liste_Diffusion = -1;
        b.Application = -1;
        // The accents in a label survive because the literal is read as UTF-8 before it is padded
        // to 16 characters and converted.
        conv_string_t7300(QString::fromUtf8(libelle).leftJustified(16), 16, b.Libelle);
        boites[numero] = b;
    }

    // Opens the window in the given mode. The mode goes through the session, so it has to be
    // written there before the form is fetched.
    FMVParent_BV& fenetre(int16_t mode)
    {
        Session().Type_Objet_Courant = mode;
        FMVParent_BV& f = plat::formInstance<FMVParent_BV>()();
        f.show();
        QApplication::setActiveWindow(&f);
        // An EXPECT and not an ASSERT, because gtest's fatal assertions return without a value and
        // cannot be used in a function that returns one.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }

    // Types a number into the box and leaves it.
    static void choisit(FMVParent_BV& f, const QString& numero)
    {
        // The focus handlers are called directly. The entry handler must run before the text
        // changes, so that the window still sees the old number and can put it back if the new one
        // is refused.
        f.Choix_NBV_GotFocus();
        f.Choix_NBV->setText(numero);
        f.Choix_NBV_LostFocus();
    }

    // The handlers look mailboxes up here at each request, so one added after SetUp is found as
    // well.
    std::map<int32_t, Par_BV> boites;
};

// One expected tab: `bande` is the index in TabStrip1, `onglet` the position in that strip,
// followed by its title and its tooltip.
struct Onglet_Attendu
{
    int bande;
    int onglet;
    const char* titre;
    const char* bulle;
};

TEST_F(FenetreObjet, TheMailboxModeShowsTheNumberBoxAndItsThreeStrips)
{
    FMVParent_BV& f = fenetre(Mode_Boite_Vocale);
    EXPECT_EQ(f.mode(), Mode_Boite_Vocale);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Messagerie vocale - boîtes vocales"));
    EXPECT_TRUE(f.Choix_NBV->isVisible());
    EXPECT_EQ(Chiffres_Pris(f.Choix_NBV), 6);
    EXPECT_EQ(f.Label1[5]->text(), QStringLiteral("Numéro :"));
    EXPECT_EQ(f.Bouton[0]->text(), QStringLiteral("&Liste"));
    EXPECT_TRUE(f.Bouton[0]->isVisible());
    EXPECT_EQ(f.Bouton[2]->text(), QStringLiteral("&Supprimer"));
    EXPECT_FALSE(f.Bouton[2]->isVisible()) << "no mailbox shown yet";
    EXPECT_EQ(f.Bandes->currentWidget(), f.TabStrip2) << "no mailbox strip before a mailbox";
    // The main page's flag is already 1 although no mailbox has been read.
    EXPECT_EQ(Messagerie().Onglet_Charge[Onglet_BV], 1);
    EXPECT_TRUE(plat::formInstance<FrmListBV>().loaded());
    // The cast gives both sides the same pointer type, the base class one.
    EXPECT_EQ(Fenetre_Objet_Chargee(), static_cast<Fenetre_Objet*>(&f));
    EXPECT_EQ(Messagerie().Choix_NBV, f.Choix_NBV);
    EXPECT_EQ(Messagerie().Choix_Libelle, f.Choix_Libelle);

    EXPECT_EQ(f.TabStrip1[0]->count(), 7);
    EXPECT_EQ(f.TabStrip1[1]->count(), 2);
    EXPECT_EQ(f.TabStrip1[2]->count(), 2);
    const Onglet_Attendu onglets[] = {
        {0, 0, "Paramètres", "Paramètres Principaux"},
        {0, 1, "Renvoi", "Renvoi vers d'autres boîtes vocales"},
        {0, 2, "Rappel 1", "Rappel Auto 1-2-3"},
        {0, 3, "Rappel 2", "Rappel Auto - Pageur"},
        {0, 4, "Rappel 3", "Rappel de RDV-Renvoi vers PABX"},
        {0, 5, "Annonces", "Annonces sonores personnalisées"},
        {0, 6, "Exploitation", "Paramètres d'exploitation"},
        {1, 0, "Paramètres", "Paramètres Principaux"},
        {1, 1, "Liste", "Liste de diffusion"},
        {2, 0, "Paramètres", "Paramètres Principaux"},
        {2, 1, "Applications", ""},
    };
    for (const auto& o : onglets) {
        SCOPED_TRACE(o.titre);
        const QTabBar* b = f.TabStrip1[static_cast<size_t>(o.bande)];
        EXPECT_EQ(b->tabText(o.onglet), QString::fromUtf8(o.titre));
        EXPECT_EQ(b->tabToolTip(o.onglet), QString::fromUtf8(o.bulle));
    }
    // Every tab's page is registered, and the tab enabled.
    const struct
    {
        int bande;
        int onglet;
        const char* ecran;
    } pages[] = {{0, 1, "FMV_Renvoi"},  {0, 2, "FMV_Transfert"}, {0, 5, "FMV_Annonce"},
                 {0, 6, "FMV_Exploit"}, {1, 1, "FMV_BV20"},      {2, 1, "FAppli"}};
    // Of the three call-back tabs only the first is checked here.
    for (const auto& p : pages) {
        SCOPED_TRACE(p.ecran);
        ASSERT_TRUE(Ecran_Disponible(QString::fromLatin1(p.ecran)));
        EXPECT_TRUE(f.TabStrip1[static_cast<size_t>(p.bande)]->isTabEnabled(p.onglet));
    }
    // The size is tested first, so `last()` is not called on an empty log.
    EXPECT_TRUE(server.received().size() == 1 && server.last().Code_Requete == Req_Liste_Objets)
        << "only the picker's list is fetched at the opening";

    // Closing must withdraw the pointers the window published, or the shared state would go on
    // pointing at widgets that are gone.
    f.close();
    EXPECT_EQ(Fenetre_Objet_Chargee(), nullptr);
    EXPECT_EQ(Messagerie().Choix_NBV, nullptr);
}

// The fifth tab, "mnt", is there only when Mode_DAA is 1. Tabs are recognised by the key in their
// data, and the titles and tooltips are looked up by that key.
TEST_F(FenetreObjet, TheAcdModeHidesTheNumberAndKeysItsTabs)
{
    const struct
    {
        int16_t mode_daa;
        std::vector<const char*> cles;
    } cases[] = {{0, {"general", "grp1", "grp2", "qlf"}},
                 {1, {"general", "grp1", "grp2", "qlf", "mnt"}}};
    const std::map<QString, std::pair<const char*, const char*>> textes = {
        {"general", {"Général", ""}},
        {"grp1", {"Groupe 1 - 4", ""}},
        {"grp2", {"Groupe 5 - 8", ""}},
        {"qlf", {"Qualification", ""}},
        {"mnt", {"Maintenance", "Options de Maintenance"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode_daa);
        // Set before the window opens, since the tabs are expected to be in place as soon as it
        // shows.
        Session().Mode_DAA = c.mode_daa;
        FMVParent_BV& f = fenetre(Mode_Parametres_DAA);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("A.C.D. - paramètres généraux"));
        // The widgets are of different classes; the casts give the braced list the single element
        // type a range-for needs.
        for (QWidget* w : {static_cast<QWidget*>(f.Label1[5]), static_cast<QWidget*>(f.Choix_NBV),
                           static_cast<QWidget*>(f.Choix_Libelle),
                           static_cast<QWidget*>(f.Bouton[0]), static_cast<QWidget*>(f.Bouton[2])})
            EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(f.Bandes->currentWidget(), f.TabStripDAA);
        // Fatal, because the loop below uses the tab's position as an index into `cles`.
        ASSERT_EQ(f.TabStripDAA->count(), static_cast<int>(c.cles.size()));
        for (int i = 0; i < f.TabStripDAA->count(); ++i) {
            const QString cle = f.TabStripDAA->tabData(i).toString();
            EXPECT_EQ(cle, QLatin1String(c.cles[static_cast<size_t>(i)]));
            EXPECT_EQ(f.TabStripDAA->tabText(i), QString::fromUtf8(textes.at(cle).first));
            EXPECT_EQ(f.TabStripDAA->tabToolTip(i), QString::fromUtf8(textes.at(cle).second));
        }
        // Removes the window, so the next case builds its tabs anew for its own Mode_DAA.
        unloadAndFlush();
    }
}

TEST_F(FenetreObjet, TheApplicationModeEditsItsApplication)
{
    FMVParent_BV& f = fenetre(Mode_Application);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Applications"));
    EXPECT_EQ(Chiffres_Pris(f.Choix_NBV), 3);
    EXPECT_EQ(f.Bandes->currentWidget(), f.TabStrip2);
    EXPECT_EQ(f.TabStrip2->tabText(0), QStringLiteral("Paramètres"));
    // The application page is in place as soon as the window opens, before a number is chosen;
    // only its panel is disabled.
    auto* appli = dynamic_cast<FAppli*>(f.page_application());
    ASSERT_NE(appli, nullptr);
    EXPECT_TRUE(appli->isVisibleTo(&f));
    EXPECT_FALSE(appli->SSPanel1->isEnabled()) << "nothing to edit before a number is chosen";
    // Picture2 is what tells this page from the read-only one shown for an application mailbox,
    // where it is hidden.
    EXPECT_TRUE(appli->Picture2->isVisibleTo(appli));
}

TEST_F(FenetreObjet, AMailboxReadRaisesTheStripOfItsType)
{
    const struct
    {
        const char* numero;
        int bande;
        const char* libelle;
    } cases[] = {
        {"412002", 0, "Accueil"}, {"413001", 1, "Direction"}, {"12345", 2, "Serveur vocal"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.numero);
        FMVParent_BV& f = fenetre(Mode_Boite_Vocale);
        // Drops the requests made while opening, so that entries 0 and 1 below are those caused by
        // the choice.
        server.clearLog();
        choisit(f, QString::fromLatin1(c.numero));
        // At least two: the existence check, which yields the reference, then the read, which uses
        // it. Later requests are allowed.
        ASSERT_GE(server.received().size(), 2u);
        EXPECT_EQ(server.received()[0].Entete.Code_Requete, Req_Existe);
        EXPECT_EQ(server.received()[0].Entete.Type_Objet, Mode_Boite_Vocale);
        EXPECT_EQ(server.received()[1].Entete.Code_Requete, Req_Lect_Objet);
        EXPECT_EQ(f.Bandes->currentWidget(), f.TabStrip1[static_cast<size_t>(c.bande)]);
        EXPECT_EQ(f.TabStrip1[static_cast<size_t>(c.bande)]->currentIndex(), 0);
        // Mailbox numbers are shown on six digits: "12345" comes back as "012345", while "412002"
        // is unchanged.
        EXPECT_EQ(f.Choix_NBV->text(), QString::fromLatin1(c.numero).rightJustified(6, u'0'));
        EXPECT_EQ(f.Choix_Libelle->text(), QString::fromUtf8(c.libelle));
        EXPECT_TRUE(f.Bouton[2]->isVisible());
        EXPECT_TRUE(f.Bouton[2]->isEnabled());
        unloadAndFlush();
    }
}

TEST_F(FenetreObjet, TheApplicationOfAnApplicationMailboxIsShownReadOnly)
{
    FMVParent_BV& f = fenetre(Mode_Boite_Vocale);
    choisit(f, QStringLiteral("12345"));
    ASSERT_EQ(f.Bandes->currentWidget(), f.TabStrip1[2]);
    // The page is there once the mailbox is read, before its tab is clicked.
    auto* appli = dynamic_cast<FAppli*>(f.page(Onglet_Appli));
    ASSERT_NE(appli, nullptr) << "the strip's application page is placed";
    f.TabStrip1[2]->setCurrentIndex(1);
    // The stack holds containers and each page sits inside one, hence the comparison with the
    // page's parent.
    EXPECT_EQ(f.Pages->currentWidget(), appli->parentWidget());
    EXPECT_TRUE(appli->isVisibleTo(&f));
    EXPECT_FALSE(appli->SSPanel1->isEnabled());
    EXPECT_FALSE(appli->Picture2->isVisibleTo(appli));
    f.TabStrip1[2]->setCurrentIndex(0);
    EXPECT_FALSE(appli->isVisibleTo(&f));
}

TEST_F(FenetreObjet, ARefusedReadKeepsTheWindowAsItWas)
{
    FMVParent_BV& f = fenetre(Mode_Boite_Vocale);
    choisit(f, QStringLiteral("412002"));
    // Only the read is refused. 413001 is a known mailbox, so its existence check passes and the
    // failure comes at the second step, when the window already has a reference.
    server.refuse(Req_Lect_Objet, Err_Acces_Disque);
    choisit(f, QStringLiteral("413001"));
    // Fatal, as `back()` on an empty list is undefined.
    ASSERT_FALSE(hooks.shown.empty());
    EXPECT_EQ(hooks.shown.back().text, QStringLiteral("problème d'accès disque"));
    EXPECT_EQ(f.Choix_NBV->text(), QStringLiteral("412002"));
    EXPECT_EQ(f.Choix_Libelle->text(), QStringLiteral("Accueil"));
    // 413001 would have raised strip 1; strip 0 shows that nothing was switched before the read
    // succeeded.
    EXPECT_EQ(f.Bandes->currentWidget(), f.TabStrip1[0]);
    EXPECT_EQ(Session().Texte_Avant_Saisie, QStringLiteral("412002"));

    // Leaving the box unchanged, or emptied, asks nothing.
    server.clearLog();
    choisit(f, QStringLiteral("412002"));
    choisit(f, QString());
    // The emptied box has got its number back.
    EXPECT_EQ(f.Choix_NBV->text(), QStringLiteral("412002"));
    EXPECT_TRUE(server.received().empty());
}

// Each side of the limit is tried twice, by typing the number and by picking it in the list,
// because the delete button must be set the same way on both paths.
TEST_F(FenetreObjet, AnApplicationFrom500OnCannotBeDeleted)
{
    const struct
    {
        int numero;
        int rang; // in the picker
        bool supprimable;
    } cases[] = {{499, 0, true}, {500, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.numero);
        FMVParent_BV& f = fenetre(Mode_Application);
        choisit(f, QString::number(c.numero));
        EXPECT_TRUE(f.Bouton[2]->isVisible());
        EXPECT_EQ(f.Bouton[2]->isEnabled(), c.supprimable) << "after the number check";
        unloadAndFlush();

        FMVParent_BV& g = fenetre(Mode_Application);
        const int rang = c.rang;
        // Armed before the click, because the lines right after the click already expect the
        // picker to have been answered.
        whenVisible(forme<FrmListApp>(), [rang] {
            FrmListApp& l = plat::formInstance<FrmListApp>()();
            l.Liste[0]->setCurrentRow(rang);
            l.Bouton_Click(0);
        });
        g.Bouton_Click(0);
        // The list holds "000499" but the box shows "499": application numbers lose their leading
        // zeros, unlike mailbox numbers, which are padded.
        EXPECT_EQ(g.Choix_NBV->text(), QString::number(c.numero));
        EXPECT_TRUE(g.Bouton[2]->isVisible());
        EXPECT_EQ(g.Bouton[2]->isEnabled(), c.supprimable) << "after the list";
        unloadAndFlush();
    }
}

TEST_F(FenetreObjet, TheDeleteDialogReadsTheKindTheNumberAndTheLabel)
{
    // The text is the kind, the number without its leading zeros, three spaces and the label: 5
    // and "012345" give "512345". With an empty label the three spaces stay.
    EXPECT_EQ(Texte_Suppression_Objet(5, QStringLiteral("012345"), QStringLiteral("Serveur")),
              QStringLiteral("512345   Serveur"));
    EXPECT_EQ(Texte_Suppression_Objet(2, QStringLiteral("42"), QString()),
              QStringLiteral("242   "));

    FMVParent_BV& f = fenetre(Mode_Boite_Vocale);
    choisit(f, QStringLiteral("412002"));
    // Declined: nothing changes, and the dialog is gone.
    whenVisible(forme<FClear>(), [] { plat::formInstance<FClear>()().Bouton_Click(1); });
    server.clearLog();
    f.Bouton_Click(2);
    EXPECT_EQ(Session().Texte_Suppression, QStringLiteral("5412002   Accueil"));
    EXPECT_FALSE(plat::formInstance<FClear>().loaded());
    EXPECT_TRUE(server.received().empty());
    EXPECT_EQ(f.Choix_NBV->text(), QStringLiteral("412002"));
    EXPECT_TRUE(f.Bouton[2]->isVisible());

    // Deleted: the window shows no mailbox.
    whenVisible(forme<FClear>(), [] { plat::formInstance<FClear>()().Bouton_Click(0); });
    f.Bouton_Click(2);
    EXPECT_EQ(server.count(Req_Supprime_Objet), 1);
    // The deletion is sent with the reference, 419002, and not with the number in the box.
    EXPECT_EQ(server.last().Ident_Objet, 412002 + Decalage);
    EXPECT_FALSE(plat::formInstance<FClear>().loaded());
    EXPECT_TRUE(f.Choix_NBV->text().isEmpty());
    EXPECT_TRUE(f.Choix_Libelle->text().isEmpty());
    EXPECT_FALSE(f.Bouton[2]->isVisible());
    EXPECT_EQ(f.Bandes->currentWidget(), f.TabStrip2);
    EXPECT_EQ(Messagerie().Onglet_Charge[Onglet_BV], 1);
    // The picker was loaded with the window; it goes too, so its list cannot still offer the
    // deleted mailbox.
    EXPECT_FALSE(plat::formInstance<FrmListBV>().loaded());

    // An empty number deletes nothing.
    server.clearLog();
    // With no number in the box the click stops before the dialog, so no answer is armed here.
    f.Bouton_Click(2);
    EXPECT_FALSE(plat::formInstance<FClear>().loaded());
    EXPECT_TRUE(server.received().empty());
    unloadAndFlush();

    // A deleted application takes its page and the picker with it; the next
    // number brings a fresh page.
    FMVParent_BV& g = fenetre(Mode_Application);
    choisit(g, QStringLiteral("499"));
    // Loads the picker, without which the later check that it is gone would prove nothing.
    plat::formInstance<FrmListApp>()();
    whenVisible(forme<FClear>(), [] { plat::formInstance<FClear>()().Bouton_Click(0); });
    g.Bouton_Click(2);
    EXPECT_EQ(Session().Texte_Suppression, QStringLiteral("2499   Appli 499"));
    EXPECT_EQ(g.page_application(), nullptr);
    EXPECT_FALSE(plat::formInstance<FrmListApp>().loaded());
    EXPECT_TRUE(g.Choix_NBV->text().isEmpty());
    EXPECT_FALSE(g.Bouton[2]->isVisible());
    choisit(g, QStringLiteral("12"));
    ASSERT_NE(g.page_application(), nullptr);
    EXPECT_EQ(g.page_application()->Numero_Affiche(), QStringLiteral("12"));
}

TEST_F(FenetreObjet, ClosingShowsTheMenuOfTheMode)
{
    // The mailboxes go back to the voicemail menu, wherever they were opened
    // from; the ACD parameters to the ACD menu; the applications to the main
    // menu.
    for (int16_t mode : {Mode_Boite_Vocale, Mode_Application, Mode_Parametres_DAA}) {
        SCOPED_TRACE(mode);
        FMVParent_BV& f = fenetre(mode);
        f.close();
        EXPECT_FALSE(plat::formInstance<FMVParent_BV>().loaded());
        if (mode == Mode_Boite_Vocale) {
            // `loaded()` is checked first because fetching the instance would itself load the
            // form; the ASSERT keeps the next line from creating the menu it looks for.
            ASSERT_TRUE(plat::formInstance<FMVMenu>().loaded());
            EXPECT_TRUE(plat::formInstance<FMVMenu>()().isVisible());
        } else if (mode == Mode_Parametres_DAA) {
            ASSERT_TRUE(plat::formInstance<FMenuDAA>().loaded());
            EXPECT_TRUE(plat::formInstance<FMenuDAA>()().isVisible());
            EXPECT_FALSE(plat::formInstance<FMenuGeneral>().loaded());
        } else {
            ASSERT_TRUE(plat::formInstance<FMenuGeneral>().loaded());
            EXPECT_TRUE(plat::formInstance<FMenuGeneral>()().isVisible());
        }
        // Takes the menu away as well, so that the next mode cannot pass on a menu left by this
        // one.
        unloadAndFlush();
    }
}

// The cases below register stand-ins for the pages: they stay registered
// for the rest of the process.

TEST_F(FenetreObjet, TheResetClosesEveryPageInItsOrder)
{
    // Registration comes before the window opens, so that it builds these pages and not the real
    // ones.
    Enregistre_Page("FMV_BV", Onglet_BV);
    Enregistre_Page("FMV_Renvoi", Onglet_Renvoi);
    Enregistre_Page("FMV_Transfert", Onglet_Rappel);
    Enregistre_Page("FMV_Annonce", Onglet_Annonce);
    Enregistre_Page("FMV_Exploit", Onglet_Exploit);
    Enregistre_Page("FMV_BV20", Onglet_Liste);
    Enregistre_Page("FAppli", Onglet_Appli);
    FMVParent_BV& f = fenetre(Mode_Boite_Vocale);
    for (int t = 0; t < f.TabStrip1[0]->count(); ++t)
        EXPECT_TRUE(f.TabStrip1[0]->isTabEnabled(t)) << "page " << t;
    // Every page of every strip, each shown by its tab.
    for (int bande = 0; bande < 3; ++bande) {
        // Raises the strip directly, with no mailbox read, so one window can go through all three
        // strips and gather their pages.
        f.Place_Onglets(bande);
        QTabBar* b = f.TabStrip1[static_cast<size_t>(bande)];
        // Starts at 1, as tab 0 is the main page, common to the three strips.
        for (int t = 1; t < b->count(); ++t) {
            b->setCurrentIndex(t);
            // Turns a strip and a position in it into the page index used by `page()` and
            // `Onglet_Charge`.
            const int onglet = FMVParent_BV::Onglet_De(bande, t);
            ASSERT_NE(f.page(onglet), nullptr) << bande << " " << t;
            EXPECT_EQ(f.Pages->currentWidget(), f.page(onglet)->parentWidget());
        }
    }
    // The call-back pages are also published in Messagerie(), which must hold the same instances
    // as the window.
    for (int i = 0; i < Nb_Rappels_Onglets; ++i)
        EXPECT_EQ(Messagerie().Forms_Transfert[static_cast<size_t>(i)], f.page(Onglet_Rappel + i));
    // Both dialogs are loaded on purpose, so that the reset has something to unload.
    plat::formInstance<FModifSup>()();
    plat::formInstance<FrmListApp>()();
    // Cleared last, so the list holds only what the reset unloads.
    Page_Essai::dechargees().clear();

    f.Reinit_Onglets_BV();
    // The main page goes first, then the pages of strips 1 and 2, then the rest of strip 0 from
    // left to right, with the three call-back instances in rising order: nine in all.
    const std::vector<QString> ordre = {"FMV_BV",         "FMV_BV20",       "FAppli",
                                        "FMV_Renvoi",     "FMV_Transfert0", "FMV_Transfert1",
                                        "FMV_Transfert2", "FMV_Annonce",    "FMV_Exploit"};
    EXPECT_EQ(Page_Essai::dechargees(), ordre);
    for (int onglet = 0; onglet < Nb_Onglets; ++onglet)
        EXPECT_EQ(f.page(onglet), nullptr) << onglet;
    EXPECT_EQ(Messagerie().Onglet_Charge[Onglet_BV], 1) << "the next read shows the main page";
    EXPECT_EQ(f.Bandes->currentWidget(), f.TabStrip2);
    EXPECT_FALSE(plat::formInstance<FrmListBV>().loaded());
    EXPECT_FALSE(plat::formInstance<FModifSup>().loaded());
    EXPECT_FALSE(plat::formInstance<FrmListApp>().loaded());

    // A page the type does not use goes alone.
    f.Place_Onglets(0);
    f.TabStrip1[0]->setCurrentIndex(1);
    Page_Essai::dechargees().clear();
    f.Decharge_Onglet(Onglet_Renvoi);
    EXPECT_EQ(Page_Essai::dechargees(), std::vector<QString>{"FMV_Renvoi"});
    EXPECT_EQ(f.Pages->currentIndex(), 0) << "its place shows empty";
}

TEST_F(FenetreObjet, ClosingShowsTheMenuOfTheModeOnceItIsBuilt)
{
    // One class stands for both menus, so a single form instance answers whichever name the window
    // asks for; the flush at the end of each turn keeps the two modes apart.
    Enregistre_Ecran<Menu_Essai>(QStringLiteral("FMVMenu"));
    Enregistre_Ecran<Menu_Essai>(QStringLiteral("FMenuDAA"));
    for (int16_t mode : {Mode_Boite_Vocale, Mode_Parametres_DAA}) {
        SCOPED_TRACE(mode);
        FMVParent_BV& f = fenetre(mode);
        f.close();
        // The `&&` stops at `loaded()` when there is no menu, so the test does not build one
        // itself.
        EXPECT_TRUE(plat::formInstance<Menu_Essai>().loaded() &&
                    plat::formInstance<Menu_Essai>()().isVisible());
        unloadAndFlush();
    }
    // Neither mode may fall back on the main menu.
    EXPECT_FALSE(plat::formInstance<FMenuGeneral>().loaded());
}

} // namespace
