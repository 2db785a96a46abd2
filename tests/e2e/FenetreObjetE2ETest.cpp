// The object window in its mailbox mode against vsemu's demo server: the
// requests a typed number sends, a mailbox created from the number box,
// a deleted mailbox that takes every page with it, closing to the menu.

#include "support/ConsoleFixture.h"

#include <algorithm>
#include <vector>

#include <QCoreApplication>

#include "emulator/Mailboxes.h"
#include "emulator/Store.h"
#include "menu/FMenuGeneral.h"
#include "protocol/Requetes.h"
#include "session/FClear.h"
#include "session/FCreate.h"
#include "session/FrmListe.h"
#include "session/Procedur.h"
#include "voicemail/FMVMenu.h"
#include "voicemail/FMVParent_BV.h"
#include "voicemail/Messagerie.h"

namespace {

// Each test opens the window with fenetre(), changes the number box with choisit(), then compares
// what the window shows with the request codes received, the emulator's own store and the shared
// state behind Messagerie().
class FenetreObjetE2E : public ConsoleFixture
{
protected:
    // The codes taken since `depuis` of them.
    std::vector<int> codes_depuis(size_t depuis) const
    {
        // One copy serves both iterators, as two calls to codes() would give iterators into
        // different vectors. The min keeps the start inside it: with 5 codes, a `depuis` of 3
        // gives the last two and a `depuis` of 8 gives an empty list.
        const std::vector<int> tous = codes();
        return {tous.begin() + static_cast<std::ptrdiff_t>(std::min(depuis, tous.size())),
                tous.end()};
    }

    // The window opened from the main menu's mailboxes entry.
    FMVParent_BV& fenetre()
    {
        connecte(QStringLiteral("7777"));
        FMenuGeneral& m = plat::formInstance<FMenuGeneral>()();
        m.Show();
        // The click handler is called directly, which works even on a disabled entry, so the
        // enabled state is checked apart. These are EXPECT checks because ASSERT needs a function
        // returning void.
        EXPECT_TRUE(m.MNU_MV[1]->isEnabled());
        m.MNU_MV_Click(1);
        EXPECT_TRUE(plat::formInstance<FMVParent_BV>().loaded());
        return plat::formInstance<FMVParent_BV>()();
    }

    // Replays an edit of the number box in the order a user causes it: focus in, new text, focus
    // out. Calling the handlers directly avoids depending on real keyboard focus.
    static void choisit(FMVParent_BV& f, const QString& numero)
    {
        f.Choix_NBV_GotFocus();
        f.Choix_NBV->setText(numero);
        f.Choix_NBV_LostFocus();
    }

    // Reads the emulator's store and not the window, so a creation or deletion is proved on the
    // server side. The result is empty when no mailbox has that number.
    std::optional<emu::StoredMailbox> stocke(int numero) const
    {
        return stored<emu::StoredMailbox>(Mode_Boite_Vocale, numero);
    }
};

TEST_F(FenetreObjetE2E, ATypedMailboxIsLookedUpThenReadAndNothingMore)
{
    FMVParent_BV& f = fenetre();
    EXPECT_EQ(f.mode(), Mode_Boite_Vocale);
    EXPECT_FALSE(plat::formInstance<FMenuGeneral>()().isVisible());
    // Counted once the window is open, so the requests of the log-in and of the opening stay out
    // of the comparison.
    const size_t avant = codes().size();
    choisit(f, QStringLiteral("412002"));
    EXPECT_EQ(codes_depuis(avant), (std::vector<int>{Req_Existe, Req_Lect_Objet}));
    int32_t numero = 412002;
    int16_t type = Mode_Boite_Vocale;
    EXPECT_EQ(journal(Req_Lect_Objet).back().Ident_Objet, Existe_Objet(numero, type))
        << "the reference the look-up gave is read";
    EXPECT_EQ(f.Choix_NBV->text(), QStringLiteral("412002"));
    EXPECT_EQ(f.Bandes->currentWidget(), f.TabStrip1[0]);
    EXPECT_TRUE(f.Bouton[2]->isVisible());
    EXPECT_TRUE(hooks.shown.empty());

    // The box left as it was, or emptied, sends nothing.
    const size_t apres = codes().size();
    choisit(f, QStringLiteral("412002"));
    choisit(f, QString());
    // The emptied box takes back the number of the mailbox still shown.
    EXPECT_EQ(f.Choix_NBV->text(), QStringLiteral("412002"));
    EXPECT_TRUE(codes_depuis(apres).empty());
}

TEST_F(FenetreObjetE2E, AnUnknownNumberIsCreatedThroughTheDialogThenRead)
{
    FMVParent_BV& f = fenetre();
    ASSERT_FALSE(stocke(412099).has_value());
    QString tag;
    // Set up before choisit(), because the dialog opens, is answered and closes inside that call.
    // The tag is copied out so it can be checked once the dialog has gone.
    whenVisible(forme<FCreate>(), [&tag] {
        FCreate& c = plat::formInstance<FCreate>()();
        tag = c.Tag;
        c.lib->setText(QStringLiteral("Mme Martin"));
        c.Bouton_Click(0);
    });
    const size_t avant = codes().size();
    choisit(f, QStringLiteral("412099"));
    EXPECT_EQ(tag, QStringLiteral("412099"));
    // The look-up finds nothing, the dialog's button 0 creates the mailbox, and the read then
    // follows as for an existing one.
    EXPECT_EQ(codes_depuis(avant), (std::vector<int>{Req_Existe, Req_Cree, Req_Lect_Objet}));
    ASSERT_TRUE(stocke(412099).has_value());
    EXPECT_EQ(Messagerie().Mode_Saisie_BV, Saisie_Creation) << "the new mailbox's key is chosen";
    EXPECT_EQ(f.Choix_NBV->text(), QStringLiteral("412099"));
    EXPECT_EQ(f.Choix_Libelle->text(), QStringLiteral("Mme Martin"));
    EXPECT_FALSE(plat::formInstance<FrmListBV>().loaded()) << "fetched again with the new one";
    // Another mailbox shown: an existing one, whose key is only reset.
    choisit(f, QStringLiteral("412002"));
    EXPECT_EQ(Messagerie().Mode_Saisie_BV, Saisie_Existante);
    choisit(f, QStringLiteral("412099"));
    // The creation state does not stick to the number: 412099 gives Saisie_Creation when created,
    // then Saisie_Existante once it is read again after 412002.
    EXPECT_EQ(Messagerie().Mode_Saisie_BV, Saisie_Existante) << "read again, it exists";

    // Cancelled: nothing is created, the box and the label are emptied.
    whenVisible(forme<FCreate>(), [] { plat::formInstance<FCreate>()().Bouton_Click(1); });
    const size_t ensuite = codes().size();
    choisit(f, QStringLiteral("412098"));
    EXPECT_EQ(codes_depuis(ensuite), std::vector<int>{Req_Existe});
    EXPECT_TRUE(f.Choix_NBV->text().isEmpty());
    EXPECT_TRUE(f.Choix_Libelle->text().isEmpty());
    EXPECT_FALSE(stocke(412098).has_value());
}

TEST_F(FenetreObjetE2E, AListMailboxsContentIsReadEachTimeItsTabIsShown)
{
    FMVParent_BV& f = fenetre();
    choisit(f, QStringLiteral("413001"));
    ASSERT_EQ(f.Bandes->currentWidget(), f.TabStrip1[1]);
    ASSERT_TRUE(f.TabStrip1[1]->isTabEnabled(1));
    // Two rounds are needed: a page kept from the first display would send nothing in the second
    // and fail the check for an empty list.
    for (int fois = 0; fois < 2; ++fois) {
        SCOPED_TRACE(fois);
        const size_t avant = codes().size();
        f.TabStrip1[1]->setCurrentIndex(1);
        // The argument is the index of the strip, not of the tab, so it stays 1 both when tab 1 is
        // chosen and when tab 0 is.
        f.TabStrip1_Click(1);
        const std::vector<int> envoyes = codes_depuis(avant);
        ASSERT_FALSE(envoyes.empty());
        EXPECT_EQ(envoyes.front(), Req_Lect_Objet);
        EXPECT_EQ(journal(Req_Lect_Objet).back().Type_Objet, 7) << "the list is read";
        EXPECT_GT(std::count(envoyes.begin(), envoyes.end(), Req_Libelle), 0)
            << "its members' labels";
        ASSERT_NE(Messagerie().Pages[Onglet_Liste], nullptr);
        EXPECT_TRUE(Messagerie().Pages[Onglet_Liste]->isVisible());
        // Back to the first tab, so the next round is again a real change to the list tab.
        f.TabStrip1[1]->setCurrentIndex(0);
        f.TabStrip1_Click(1);
    }
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(FenetreObjetE2E, DeletingAMailboxClosesEveryPage)
{
    FMVParent_BV& f = fenetre();
    // The application mailbox: its application page is placed on its strip.
    choisit(f, QStringLiteral("12345"));
    ASSERT_EQ(f.Bandes->currentWidget(), f.TabStrip1[2]);
    ASSERT_NE(f.page(Onglet_Appli), nullptr);
    f.TabStrip1[2]->setCurrentIndex(1);
    // isVisibleTo() ignores whether the window itself is on screen and looks only at the widgets
    // between the page and it.
    ASSERT_TRUE(f.page(Onglet_Appli)->isVisibleTo(&f));

    whenVisible(forme<FClear>(), [] { plat::formInstance<FClear>()().Bouton_Click(0); });
    f.Bouton_Click(2);
    EXPECT_FALSE(stocke(12345).has_value()) << "deleted on the server";
    EXPECT_EQ(journal(Req_Supprime_Objet).size(), 1u);
    for (int onglet = 0; onglet < Nb_Onglets; ++onglet)
        EXPECT_EQ(f.page(onglet), nullptr) << onglet;
    // Lets events still queued after the closing run before the load flags are read.
    QCoreApplication::processEvents();
    // Onglet_BV is checked apart, since it is the one flag expected to be 1 with no mailbox shown.
    for (int onglet = 1; onglet < Nb_Onglets; ++onglet)
        EXPECT_EQ(Messagerie().Onglet_Charge[static_cast<size_t>(onglet)], 0) << onglet;
    EXPECT_EQ(Messagerie().Onglet_Charge[Onglet_BV], 1) << "the next read shows the main page";
    EXPECT_EQ(f.Bandes->currentWidget(), f.TabStrip2);
    EXPECT_TRUE(f.Choix_NBV->text().isEmpty());
    EXPECT_FALSE(f.Bouton[2]->isVisible());
    EXPECT_FALSE(plat::formInstance<FClear>().loaded());

    // The next mailbox shows again.
    choisit(f, QStringLiteral("412001"));
    // This mailbox uses another strip than the deleted one, so the window must leave its empty
    // state and choose the strip afresh.
    EXPECT_EQ(f.Bandes->currentWidget(), f.TabStrip1[0]);
    EXPECT_EQ(f.Choix_NBV->text(), QStringLiteral("412001"));
}

TEST_F(FenetreObjetE2E, ClosingTheMailboxesShowsTheVoicemailMenu)
{
    FMVParent_BV& f = fenetre();
    choisit(f, QStringLiteral("413001"));
    const size_t avant = codes().size();
    f.close();
    // From here on only the form holder is asked, as `f` refers to a form that is no longer
    // loaded.
    EXPECT_FALSE(plat::formInstance<FMVParent_BV>().loaded());
    ASSERT_TRUE(plat::formInstance<FMVMenu>().loaded()) << "even opened from the main menu";
    EXPECT_TRUE(plat::formInstance<FMVMenu>()().isVisible());
    EXPECT_TRUE(codes_depuis(avant).empty()) << "nothing is written on closing";
}

} // namespace
