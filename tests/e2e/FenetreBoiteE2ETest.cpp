// The object window in its mailbox mode with every page of a mailbox
// against vsemu's demo server: a field changed on each tab and applied from
// that tab reaches the server at its place in the record while the earlier
// tabs' changes stay; another mailbox read refreshes every loaded page;
// a change of type unloads the pages it does not use; OK closes the window
// after an accepted write only.

#include "support/ConsoleFixture.h"

#include <functional>
#include <vector>

#include <QCoreApplication>
#include <QTest>

#include "emulator/Mailboxes.h"
#include "menu/FMenuGeneral.h"
#include "protocol/ParBV.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/FrmListe.h"
#include "session/Procedur.h"
#include "support/Appui.h"
#include "support/Choix.h"
#include "voicemail/FMVMenu.h"
#include "voicemail/FMVParent_BV.h"
#include "voicemail/FMV_Annonce.h"
#include "voicemail/FMV_BV.h"
#include "voicemail/FMV_BV20.h"
#include "voicemail/FMV_Exploit.h"
#include "voicemail/FMV_Renvoi.h"
#include "voicemail/FMV_Transfert.h"
#include "voicemail/Messagerie.h"

namespace {

// The demo's answering-and-recording mailbox with forwarding, call-back,
// announcements and options; and a plain answering one.
constexpr int32_t Boite_Complete = 412001;
constexpr int32_t Boite_Simple = 412002;
// The demo's distribution-list mailbox, on list 3 (four members).
constexpr int32_t Boite_Liste = 413001;

constexpr int Offset_Libelle = 2;
constexpr int Offset_Type = 24;
constexpr int Offset_Options = 32;
constexpr int Offset_Renvois = 78;
constexpr int Offset_Rappels = 222;
constexpr int Offset_Annonces = 726;
constexpr int Offset_Seuils = 790;
constexpr int Offset_Email = 810;

// The tabs of the strip of types 0 and 1.
constexpr int Tab_Renvoi = 1;
constexpr int Tab_Rappel = 2; // 2, 3, 4
constexpr int Tab_Annonce = 5;
constexpr int Tab_Exploit = 6;

template <class T> QByteArray octets_de(const T& valeur)
{
    return QByteArray(reinterpret_cast<const char*>(&valeur), sizeof valeur);
}

QByteArray texte(const char* t, int largeur)
{
    return QByteArray(t).leftJustified(largeur, ' ');
}

// A change expected at its place in the server's record.
struct Attendu
{
    const char* quoi;
    int offset;
    QByteArray octets;
};

class FenetreBoiteE2E : public ConsoleFixture
{
protected:
    // The window opened from the main menu's mailboxes entry.
    FMVParent_BV& fenetre()
    {
        connecte(QStringLiteral("7777"));
        FMenuGeneral& m = plat::formInstance<FMenuGeneral>()();
        m.Show();
        m.MNU_MV_Click(1);
        EXPECT_TRUE(plat::formInstance<FMVParent_BV>().loaded());
        return plat::formInstance<FMVParent_BV>()();
    }

    // The window opened on the complete mailbox from the main menu of a
    // session already open, the active one: the keys reach it.
    static FMVParent_BV& ouvre()
    {
        FMenuGeneral& m = plat::formInstance<FMenuGeneral>()();
        m.Show();
        m.MNU_MV_Click(1);
        FMVParent_BV& f = plat::formInstance<FMVParent_BV>()();
        choisit(f, Boite_Complete);
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }

    static void choisit(FMVParent_BV& f, int32_t numero)
    {
        f.Choix_NBV_GotFocus();
        f.Choix_NBV->setText(QString::number(numero));
        f.Choix_NBV_LostFocus();
    }

    // Clicks tab `tab` of the strip of types 0 and 1; the page it shows.
    template <class P> static P& onglet(FMVParent_BV& f, int tab)
    {
        f.TabStrip1[0]->setCurrentIndex(tab);
        f.TabStrip1_Click(0);
        plat::Form* page = f.page(FMVParent_BV::Onglet_De(0, tab));
        EXPECT_NE(page, nullptr) << tab;
        EXPECT_TRUE(page && page->isVisibleTo(&f)) << tab;
        return dynamic_cast<P&>(*page);
    }

    // The bytes the server keeps for the mailbox, from `offset`.
    QByteArray stocke(int32_t numero, int offset, int n) const
    {
        const auto kept = stored<emu::StoredMailbox>(Mode_Boite_Vocale, numero);
        EXPECT_TRUE(kept);
        if (!kept)
            return {};
        return QByteArray(reinterpret_cast<const char*>(&kept->record) + offset, n);
    }

    void verifie(const std::vector<Attendu>& attendus) const
    {
        for (const Attendu& a : attendus) {
            EXPECT_EQ(stocke(Boite_Complete, a.offset, static_cast<int>(a.octets.size())), a.octets)
                << a.quoi;
        }
    }

    static void saisit(FMV_Transfert& p, QLineEdit* champ, const QString& t)
    {
        p.Champ_GotFocus(champ);
        champ->setText(t);
        p.Champ_LostFocus(champ);
    }

    // Every tab of the strip of types 0 and 1 clicked, its page loaded.
    static void charge_tout(FMVParent_BV& f)
    {
        for (int tab = 1; tab < f.TabStrip1[0]->count(); ++tab) {
            f.TabStrip1[0]->setCurrentIndex(tab);
            f.TabStrip1_Click(0);
        }
    }
};

// The window takes the size of its largest page when it opens: neither a
// mailbox read nor a tab changes it.
TEST_F(FenetreBoiteE2E, TheWindowKeepsItsSizeFromTabToTab)
{
    FMVParent_BV& f = fenetre();
    QCoreApplication::processEvents();
    const QSize taille = f.size();
    choisit(f, Boite_Complete);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.size(), taille) << "after the read";
    for (int tour = 0; tour < 2; ++tour) {
        for (int tab = 0; tab < f.TabStrip1[0]->count(); ++tab) {
            f.TabStrip1[0]->setCurrentIndex(tab);
            f.TabStrip1_Click(0);
            QCoreApplication::processEvents();
            EXPECT_EQ(f.size(), taille) << "tab " << tab;
        }
    }
    // Another type's strip and its pages.
    choisit(f, 413001);
    for (int tab = 0; tab < 2; ++tab) {
        for (int b = 1; b < 3; ++b) {
            if (f.Bandes->currentWidget() != f.TabStrip1[b])
                continue;
            f.TabStrip1[b]->setCurrentIndex(tab);
            f.TabStrip1_Click(b);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(f.size(), taille) << "other strip, tab " << tab;
    }
}

TEST_F(FenetreBoiteE2E, EachTabAppliesTheWholeMailbox)
{
    FMVParent_BV& f = fenetre();
    choisit(f, Boite_Complete);
    ASSERT_EQ(f.Bandes->currentWidget(), f.TabStrip1[0]);
    std::vector<Attendu> attendus;

    // One change a tab, applied from that tab's own button: each write
    // carries the whole record, the earlier tabs' changes with it.
    const struct
    {
        const char* quoi;
        std::function<void()> fait;
    } etapes[] = {
        {"main page: label",
         [&] {
             FMV_BV& p = onglet<FMV_BV>(f, 0);
             p.Champ_GotFocus(p.libelle);
             p.libelle->setText(QStringLiteral("Accueil Lyon"));
             p.Champ_LostFocus(p.libelle);
             attendus.push_back({"label", Offset_Libelle, texte("Accueil Lyon", 16)});
             p.Boutons_Click(2);
         }},
        {"forwarding: a time of entry 0",
         [&] {
             auto& p = onglet<FMV_Renvoi>(f, Tab_Renvoi);
             EXPECT_EQ(p.NBV[0]->text(), QStringLiteral("412002"));
             p.Heure_GotFocus(0);
             p.Heure[0]->setText(QStringLiteral("07:30"));
             p.Heure_LostFocus(0);
             attendus.push_back({"forwarding 0, start of range 1", Offset_Renvois + 2,
                                 octets_de(int16_t{7}) + octets_de(int16_t{30})});
             p.Boutons_Click(2);
         }},
        {"call-back 1: number of entry 0",
         [&] {
             auto& p = onglet<FMV_Transfert>(f, Tab_Rappel);
             EXPECT_EQ(p.instance(), 0);
             EXPECT_EQ(p.T_Num[0]->text(), QStringLiteral("0478123456"));
             saisit(p, p.T_Num[0], QStringLiteral("0612345678"));
             attendus.push_back({"call-back 0", Offset_Rappels, texte("0612345678", 16)});
             p.Boutons_Click(2);
         }},
        {"call-back 2: number of entry 4",
         [&] {
             auto& p = onglet<FMV_Transfert>(f, Tab_Rappel + 1);
             EXPECT_EQ(p.instance(), 1);
             EXPECT_TRUE(p.T_Num[1]->text().isEmpty());
             saisit(p, p.T_Num[1], QStringLiteral("*12#P"));
             attendus.push_back({"call-back 4", Offset_Rappels + 56 * 4, texte("*12#P", 16)});
             p.Boutons_Click(2);
         }},
        {"call-back 3: number and calls of entry 8",
         [&] {
             auto& p = onglet<FMV_Transfert>(f, Tab_Rappel + 2);
             EXPECT_EQ(p.instance(), 2);
             saisit(p, p.T_Num[2], QStringLiteral("0155"));
             saisit(p, p.Nb_Appel[2], QStringLiteral("7"));
             attendus.push_back({"call-back 8", Offset_Rappels + 56 * 8, texte("0155", 16)});
             attendus.push_back(
                 {"call-back 8, calls", Offset_Rappels + 56 * 8 + 48, octets_de(int16_t{7})});
             p.Boutons_Click(2);
         }},
        {"announcements: a prompt in slot 3",
         [&] {
             auto& p = onglet<FMV_Annonce>(f, Tab_Annonce);
             EXPECT_EQ(p.number[1]->text(), QStringLiteral("17"));
             choisitReference<FrmListSon>(12);
             p.bouton_Click(3);
             EXPECT_EQ(p.number[3]->text(), QStringLiteral("00012"));
             attendus.push_back({"announcement 3", Offset_Annonces + 4 * 3,
                                 octets_de(Annonce_BV{Annonce_BV_Message, 12})});
             p.Boutons_Click(2);
         }},
        {"operation: an option, the storages, the address", [&] {
             auto& p = onglet<FMV_Exploit>(f, Tab_Exploit);
             EXPECT_EQ(p.Email->text(), QStringLiteral("p.durand@exemple.fr"));
             p.Parametre[1]->click();
             // No storage limit for new messages, the sixth threshold for
             // archived ones.
             p.List_Jour[0]->setCurrentIndex(7);
             p.List_Jour_Click(0);
             p.List_Jour[1]->setCurrentIndex(5);
             p.List_Jour_Click(1);
             p.Email->setText(QStringLiteral("accueil@exemple.fr"));
             p.Email_LostFocus();
             attendus.push_back({"option 1", Offset_Options + 2, octets_de(int16_t{-1})});
             attendus.push_back({"storages", Offset_Seuils,
                                 octets_de(int16_t{Seuil_BV_Aucun}) + octets_de(int16_t{5})});
             attendus.push_back({"address", Offset_Email, texte("accueil@exemple.fr", 128)});
             p.Boutons_Click(2);
         }}};
    for (const auto& e : etapes) {
        SCOPED_TRACE(e.quoi);
        const size_t ecrits = journal(Req_Ecrit).size();
        e.fait();
        EXPECT_EQ(journal(Req_Ecrit).size(), ecrits + 1) << "one write";
        EXPECT_TRUE(hooks.shown.empty());
        EXPECT_TRUE(plat::formInstance<FMVParent_BV>().loaded()) << "Apply keeps the window";
        verifie(attendus);
    }
    // The options the operation page did not touch went back as read.
    EXPECT_EQ(stocke(Boite_Complete, Offset_Options, 2), octets_de(int16_t{1}));
    EXPECT_EQ(stocke(Boite_Complete, Offset_Type, 2), octets_de(int16_t{1}));
}

TEST_F(FenetreBoiteE2E, AnotherMailboxRefreshesEveryLoadedPage)
{
    FMVParent_BV& f = fenetre();
    choisit(f, Boite_Complete);
    charge_tout(f);
    auto& principal = *dynamic_cast<FMV_BV*>(f.page(Onglet_BV));
    auto& renvoi = *dynamic_cast<FMV_Renvoi*>(f.page(Onglet_Renvoi));
    // A page shows what the read brought once its tab is clicked.
    const auto rappel = [&f](int i) -> FMV_Transfert& {
        return onglet<FMV_Transfert>(f, Tab_Rappel + i);
    };
    auto& annonce = *dynamic_cast<FMV_Annonce*>(f.page(Onglet_Annonce));
    auto& exploit = *dynamic_cast<FMV_Exploit*>(f.page(Onglet_Exploit));
    // Entries of the second and third call-back pages, written, so that
    // each page has its own to show.
    saisit(rappel(1), rappel(1).T_Num[0], QStringLiteral("0299"));
    saisit(rappel(2), rappel(2).T_Num[1], QStringLiteral("0388"));
    rappel(2).Boutons_Click(2);
    ASSERT_EQ(stocke(Boite_Complete, Offset_Rappels + 56 * 3, 4), QByteArray("0299"));

    choisit(f, Boite_Simple);
    EXPECT_EQ(principal.N_BV->text(), QStringLiteral("412002"));
    EXPECT_EQ(principal.List_Langue->currentIndex(), 2);
    EXPECT_EQ(f.Choix_NBV->text(), QStringLiteral("412002"));
    for (QLabel* n : renvoi.NBV)
        EXPECT_TRUE(n->text().isEmpty());
    EXPECT_EQ(onglet<FMV_Renvoi>(f, Tab_Renvoi).Heure[0]->displayText(), QStringLiteral("__:__"));
    for (int i = 0; i < Nb_Rappels_Onglets; ++i) {
        for (QLineEdit* n : rappel(i).T_Num)
            EXPECT_TRUE(n->text().isEmpty()) << i;
    }
    // Its one announcement names a mailbox prompt: a label, no number.
    EXPECT_TRUE(annonce.number[1]->text().isEmpty());
    EXPECT_TRUE(annonce.libel[1]->text().isEmpty());
    EXPECT_FALSE(annonce.libel[0]->text().isEmpty());
    EXPECT_TRUE(exploit.Email->text().isEmpty());
    EXPECT_FALSE(exploit.Parametre[0]->isChecked());
    EXPECT_TRUE(exploit.Lib_app->text().isEmpty());

    // Back to the first: each call-back page shows its own three entries.
    choisit(f, Boite_Complete);
    EXPECT_EQ(rappel(0).T_Num[0]->text(), QStringLiteral("0478123456"));
    EXPECT_EQ(rappel(1).T_Num[0]->text(), QStringLiteral("0299"));
    EXPECT_EQ(rappel(2).T_Num[1]->text(), QStringLiteral("0388"));
    EXPECT_TRUE(rappel(0).T_Num[1]->text().isEmpty());
    EXPECT_TRUE(rappel(1).T_Num[1]->text().isEmpty());
    EXPECT_EQ(renvoi.NBV[0]->text(), QStringLiteral("412002"));
    EXPECT_EQ(renvoi.NBV[1]->text(), QStringLiteral("413001"));
    EXPECT_EQ(annonce.number[1]->text(), QStringLiteral("17"));
    EXPECT_EQ(exploit.Email->text(), QStringLiteral("p.durand@exemple.fr"));
    EXPECT_TRUE(exploit.Parametre[0]->isChecked());
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(FenetreBoiteE2E, AnswersSentTwiceNeverPutAnotherMailboxsDataOnAPage)
{
    // Mailboxes shown one after another with every page loaded: a second
    // copy of an answer comes while the next request's is awaited. Apply
    // then writes back what was read of the mailbox shown, its date apart.
    const auto sans_date = [](Par_BV r) {
        r.Jour_Maj = r.Mois_Maj = r.Annee_Maj = 0;
        return QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
    };
    for (const QStringList& fautes :
         {QStringList{QStringLiteral("double:1")}, QStringList{QStringLiteral("double:4")},
          QStringList{QStringLiteral("double:5")},
          QStringList{QStringLiteral("split:200"), QStringLiteral("double:4")}}) {
        SCOPED_TRACE(fautes.join(u' ').toStdString());
        startDemo(fautes);
        const auto avant = stored<emu::StoredMailbox>(Mode_Boite_Vocale, Boite_Complete);
        ASSERT_TRUE(avant);
        FMVParent_BV& f = fenetre();
        choisit(f, Boite_Simple);
        charge_tout(f);
        choisit(f, Boite_Complete);
        choisit(f, Boite_Simple);
        choisit(f, Boite_Complete);
        auto& renvoi = onglet<FMV_Renvoi>(f, Tab_Renvoi);
        EXPECT_EQ(renvoi.NBV[0]->text(), QStringLiteral("412002"));
        EXPECT_EQ(renvoi.NBV[1]->text(), QStringLiteral("413001"));
        auto& exploit = onglet<FMV_Exploit>(f, Tab_Exploit);
        EXPECT_EQ(exploit.Email->text(), QStringLiteral("p.durand@exemple.fr"));
        exploit.Boutons_Click(2);
        EXPECT_TRUE(hooks.shown.empty());
        const auto apres = stored<emu::StoredMailbox>(Mode_Boite_Vocale, Boite_Complete);
        ASSERT_TRUE(apres);
        EXPECT_EQ(sans_date(apres->record), sans_date(avant->record));
        unloadAndFlush();
    }
}

TEST_F(FenetreBoiteE2E, AListTypeUnloadsThePagesItDoesNotUse)
{
    FMVParent_BV& f = fenetre();
    choisit(f, Boite_Complete);
    charge_tout(f);
    for (int onglet = Onglet_BV; onglet <= Onglet_Exploit; ++onglet)
        ASSERT_EQ(Messagerie().Onglet_Charge[static_cast<size_t>(onglet)], 1) << onglet;

    auto& principal = onglet<FMV_BV>(f, 0);
    principal.List_BVType->setCurrentIndex(2);
    principal.List_BVType_Click();
    QCoreApplication::processEvents();
    for (int onglet = Onglet_Renvoi; onglet <= Onglet_Exploit; ++onglet) {
        EXPECT_EQ(Messagerie().Onglet_Charge[static_cast<size_t>(onglet)], 0) << onglet;
        EXPECT_EQ(f.page(onglet), nullptr) << onglet;
    }
    EXPECT_EQ(Messagerie().Onglet_Charge[Onglet_BV], 1);
    EXPECT_EQ(f.Bandes->currentWidget(), f.TabStrip1[1]);
    EXPECT_EQ(f.TabStrip1[1]->currentIndex(), 0);
    EXPECT_TRUE(principal.isVisibleTo(&f));
    EXPECT_EQ(Messagerie().Par_BV.Type_BV, 2);

    // Written as a list, its forwarding still in the record.
    principal.Boutons_Click(2);
    EXPECT_EQ(stocke(Boite_Complete, Offset_Type, 2), octets_de(int16_t{2}));
    const auto kept = stored<emu::StoredMailbox>(Mode_Boite_Vocale, Boite_Complete);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->record.Renvois[0].Heures[0], 12);
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(FenetreBoiteE2E, EachListMailboxShowsItsOwnLinksAndList)
{
    FMVParent_BV& f = fenetre();
    // The list mailbox, its list's page in front.
    choisit(f, Boite_Liste);
    auto& principal = *dynamic_cast<FMV_BV*>(f.page(Onglet_BV));
    const QString accueil_liste = principal.libel[0]->text();
    ASSERT_FALSE(accueil_liste.isEmpty());
    f.TabStrip1[1]->setCurrentIndex(1);
    f.TabStrip1_Click(1);
    auto* contenu = dynamic_cast<FMV_BV20*>(f.page(Onglet_Liste));
    ASSERT_NE(contenu, nullptr);
    EXPECT_EQ(contenu->Contenu_ListDif->count(), 4);

    // A simple mailbox switched to a list shows its own links: no list, its
    // one greeting; its list's page asks nothing and shows nothing.
    choisit(f, Boite_Simple);
    principal.List_BVType->setCurrentIndex(2);
    principal.List_BVType_Click();
    EXPECT_TRUE(principal.Lib_dif->text().isEmpty());
    EXPECT_FALSE(principal.libel[0]->text().isEmpty());
    EXPECT_NE(principal.libel[0]->text(), accueil_liste);
    EXPECT_TRUE(principal.libel[1]->text().isEmpty());
    f.TabStrip1[1]->setCurrentIndex(1);
    f.TabStrip1_Click(1);
    contenu = dynamic_cast<FMV_BV20*>(f.page(Onglet_Liste));
    ASSERT_NE(contenu, nullptr);
    EXPECT_EQ(contenu->Contenu_ListDif->count(), 0);
    EXPECT_TRUE(contenu->Titre->text().isEmpty());
    EXPECT_TRUE(hooks.shown.empty());

    // Given list 1, then the list mailbox typed again: its page, left in
    // front, shows list 3 and its four members, not list 1's 38.
    int32_t numero = 1;
    int16_t type = 7;
    choisitReference<FrmListDif>(Existe_Objet(numero, type));
    principal.bouton_dif_Click();
    ASSERT_TRUE(principal.Lib_dif->text().contains(QStringLiteral("00001")))
        << principal.Lib_dif->text().toStdString();
    contenu->Activate();
    EXPECT_EQ(contenu->Contenu_ListDif->count(), 38);
    choisit(f, Boite_Liste);
    EXPECT_EQ(f.page(Onglet_Liste), contenu);
    EXPECT_EQ(contenu->Contenu_ListDif->count(), 4);
    EXPECT_TRUE(contenu->Titre->text().startsWith(QStringLiteral("000003")))
        << contenu->Titre->text().toStdString();
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(FenetreBoiteE2E, OkOnATabClosesAfterAnAcceptedWrite)
{
    FMVParent_BV& f = fenetre();
    choisit(f, Boite_Complete);
    auto& p = onglet<FMV_Renvoi>(f, Tab_Renvoi);
    p.Actif[3]->click();
    p.Boutons_Click(0);
    EXPECT_FALSE(plat::formInstance<FMVParent_BV>().loaded());
    ASSERT_TRUE(plat::formInstance<FMVMenu>().loaded());
    EXPECT_TRUE(plat::formInstance<FMVMenu>()().isVisible());
    EXPECT_EQ(stocke(Boite_Complete, Offset_Renvois + 36 * 3 + 34, 2), octets_de(int16_t{-1}));
    QCoreApplication::processEvents();
    for (int onglet = 0; onglet < Nb_Onglets; ++onglet)
        EXPECT_EQ(Messagerie().Pages[static_cast<size_t>(onglet)], nullptr) << onglet;
}

// A box whose leave refuses what was typed (its text put back, or a number
// put within its bounds), then OK or Apply pressed by the mouse or by its
// access key: nothing is written, the box shows what it keeps; the next
// press writes. Annuler closes at once.
TEST_F(FenetreBoiteE2E, APressAfterARefusedEntryWritesNothingTheNextOneWrites)
{
    connecte(QStringLiteral("7777"));
    size_t ecritures = 0;
    const auto ecrit = [&] {
        marque();
        return journal(Req_Ecrit).size() > ecritures;
    };
    const auto fermee = [] { return !plat::formInstance<FMVParent_BV>().loaded(); };
    const auto principal = [](FMVParent_BV& f, QLineEdit* FMV_BV::*champ, int bouton) {
        FMV_BV& p = onglet<FMV_BV>(f, 0);
        return Place{p.*champ, p.Boutons[static_cast<size_t>(bouton)]};
    };
    const auto rappel = [](FMVParent_BV& f, QLineEdit* champ_de(FMV_Transfert&)) {
        auto& p = onglet<FMV_Transfert>(f, Tab_Rappel);
        return Place{champ_de(p), p.Boutons[2]};
    };
    const struct
    {
        const char* nom;
        std::function<Place(FMVParent_BV&)> place;
        const char *tape, *montre;
        Appui appui;
        // OK closes the window once it has written.
        bool ferme;
    } cas[] = {
        {"number emptied, Apply", [&](FMVParent_BV& f) { return principal(f, &FMV_BV::N_BV, 2); },
         "", "412001", Appui::Souris, false},
        {"number emptied, Apply", [&](FMVParent_BV& f) { return principal(f, &FMV_BV::N_BV, 2); },
         "", "412001", Appui::Touche, false},
        {"message duration 5 made 10, OK",
         [&](FMVParent_BV& f) { return principal(f, &FMV_BV::DureeMaxMsg, 0); }, "5", "10",
         Appui::Souris, true},
        {"message duration 5 made 10, OK",
         [&](FMVParent_BV& f) { return principal(f, &FMV_BV::DureeMaxMsg, 0); }, "5", "10",
         Appui::Touche, true},
        {"window's number emptied, Apply",
         [&](FMVParent_BV& f) {
             return Place{f.Choix_NBV, principal(f, &FMV_BV::N_BV, 2).bouton};
         },
         "", "412001", Appui::Souris, false},
        {"call-back time in part, Apply",
         [&](FMVParent_BV& f) { return rappel(f, [](FMV_Transfert& p) { return p.Heure_BV[0]; }); },
         "123", "09:00", Appui::Touche, false},
        {"call-back calls 0 made 1, Apply",
         [&](FMVParent_BV& f) { return rappel(f, [](FMV_Transfert& p) { return p.Nb_Appel[0]; }); },
         "0", "1", Appui::Souris, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.nom) + ", " + Nom_Appui(c.appui));
        FMVParent_BV& f = ouvre();
        ASSERT_NO_FATAL_FAILURE(Appuie_Apres_Refus(
            c.place(f), QString::fromLatin1(c.tape), QString::fromLatin1(c.montre), c.appui,
            [&] {
                marque();
                ecritures = journal(Req_Ecrit).size();
            },
            [&] { return ecrit() || fermee(); }));
        EXPECT_TRUE(ecrit());
        EXPECT_EQ(fermee(), c.ferme);
        EXPECT_TRUE(hooks.shown.empty());
        unloadAndFlush();
    }

    FMVParent_BV& f = ouvre();
    marque();
    ecritures = journal(Req_Ecrit).size();
    const Place annuler = principal(f, &FMV_BV::N_BV, 1);
    ASSERT_TRUE(Tape_Dans(annuler.champ, QString()));
    QTest::mouseClick(annuler.bouton, Qt::LeftButton);
    EXPECT_TRUE(waitFor(fermee));
    EXPECT_FALSE(ecrit());
}

TEST_F(FenetreBoiteE2E, ARefusedOkKeepsTheWindowAndWhatWasTyped)
{
    ASSERT_NO_FATAL_FAILURE(startDemo({QStringLiteral("refuse:3,0xFFFD,1")}));
    FMVParent_BV& f = fenetre();
    choisit(f, Boite_Complete);
    auto& p = onglet<FMV_Exploit>(f, Tab_Exploit);
    p.Email->setText(QStringLiteral("nuit@exemple.fr"));
    p.Email_LostFocus();
    p.Boutons_Click(0);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("problème d'accès disque"));
    ASSERT_TRUE(plat::formInstance<FMVParent_BV>().loaded());
    ASSERT_NE(f.page(Onglet_Exploit), nullptr);
    EXPECT_EQ(p.Email->text(), QStringLiteral("nuit@exemple.fr"));
    EXPECT_EQ(f.Choix_NBV->text(), QStringLiteral("412001"));
    EXPECT_EQ(stocke(Boite_Complete, Offset_Email, 19), QByteArray("p.durand@exemple.fr"));

    p.Boutons_Click(0);
    EXPECT_EQ(hooks.shown.size(), 1u);
    EXPECT_FALSE(plat::formInstance<FMVParent_BV>().loaded());
    EXPECT_EQ(stocke(Boite_Complete, Offset_Email, 128), texte("nuit@exemple.fr", 128));
}

} // namespace
