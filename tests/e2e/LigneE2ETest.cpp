// The analogue channel screen against vsemu's demo server: opened from the
// main menu's channel button, its cells as the server's channels give them,
// a column changed on every channel and written back, refusals.

#include "support/ConsoleFixture.h"

#include <cstring>

#include "emulator/Store.h"
#include "lines/FGetParLine.h"
#include "lines/FParLine.h"
#include "menu/FMenuGeneral.h"
#include "protocol/ParVoie.h"
#include "protocol/Requetes.h"

namespace {

// Drives the channel grid from the main menu down to the server's store. `ouvre` logs in and
// reaches the screen; the tests then act on its cells and buttons, and check the outcome on the
// screen, in the journal of requests and in the stored table. The refusal tests call startDemo
// with a fault before `ouvre`, so that the login meets a server which already has it.
class LigneE2E : public ConsoleFixture
{
protected:
    // The screen opened from the channel button of an analogue session.
    FParLine* ouvre()
    {
        connecte(QStringLiteral("5555"));
        FMenuGeneral& m = plat::formInstance<FMenuGeneral>()();
        m.Show();
        m.Boutons_Click(3);
        // Null when the button did not load the screen: the tests assert on the pointer before
        // they use it.
        if (!plat::formInstance<FParLine>().loaded())
            return nullptr;
        return &plat::formInstance<FParLine>()();
    }

    std::optional<Table_Par_voie> stocke() const
    {
        // Reads the emulator's database directly, so a wrong write cannot be hidden by the console
        // reading it back the same way.
        emu::Store store;
        QString error;
        EXPECT_TRUE(store.open(emu->dataDir() + "/store.sqlite", error));
        return store.recordAs<Table_Par_voie>(QStringLiteral("voies_analogiques"),
                                              QStringLiteral("0"));
    }
};

TEST_F(LigneE2E, OpeningReadsTheChannelsOnceAndShowsTheirCodes)
{
    FParLine* f = ouvre();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(plat::formInstance<FMenuGeneral>()().isVisible());
    // Opening costs a single header-sized request; the two empty journals show that neither labels
    // nor object lists are asked for.
    const auto lectures = journal(Req_Lect_Par_Voie);
    ASSERT_EQ(lectures.size(), 1u);
    EXPECT_EQ(lectures[0].Index_Debut, 0);
    EXPECT_EQ(lectures[0].Classe_Taille, Taille_Entete);
    EXPECT_TRUE(journal(Req_Libelle).empty());
    EXPECT_TRUE(journal(Req_Liste_Objets).empty());

    // Texts are compared exactly: " -6 dB" needs its leading space, which brings it to the six
    // characters of "-12 dB". An empty text is an expectation too.
    const struct
    {
        int voie;
        int col;
        const char* texte;
    } cases[] = {
        {5, 2, "005   Serveur météo"},
        {13, 2, "***   "},
        {17, 2, ""},
        {9, 1, "1"},
        {16, 1, "1"},
        {8, 1, "0"},
        {25, 1, ""},
        {32, 1, ""},
        {3, 10, "-12 dB"},
        {17, 10, " -6 dB"},
        {24, 9, ""},
        {6, 11, ""},
        {3, 11, "Imprimante"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(f->Cellule(c.voie, c.col), QString::fromUtf8(c.texte))
            << "channel " << c.voie << " column " << c.col;
    EXPECT_TRUE(hooks.shown.empty());

    f->Bouton_Click(1);
    EXPECT_TRUE(plat::formInstance<FMenuGeneral>()().isVisible()) << "closing shows the menu";
}

TEST_F(LigneE2E, AGainOnEveryChannelIsStoredWithEverythingElseAsRead)
{
    FParLine* f = ouvre();
    ASSERT_NE(f, nullptr);
    // A copy, taken before the edit, because the dialog changes the table the form holds.
    const Table_Par_voie lues = f->voies();
    f->Grid_Voie->setCurrentCell(6, 9);
    // Registered before the double click that opens the dialog; the write that follows relies on
    // these actions being done when Grid_Voie_DblClick returns.
    whenVisible(forme<FGetParLine>(), [] {
        FGetParLine& d = plat::formInstance<FGetParLine>()();
        // Entry 2 of the list is stored as Gain_Emission 2, and Option1[0] spreads it to every
        // channel although only row 6 is current.
        d.List[0]->setCurrentIndex(2);
        d.Option1[0]->click();
        d.Bouton[0]->click();
    });
    f->Grid_Voie_DblClick();
    f->Bouton_Click(2);

    const auto ecritures = journal(Req_Ecr_Par_Voie);
    ASSERT_EQ(ecritures.size(), 1u);
    EXPECT_EQ(ecritures[0].Index_Debut, 0);
    EXPECT_EQ(ecritures[0].Classe_Taille, Taille_Bloc);
    const auto apres = stocke();
    ASSERT_TRUE(apres.has_value());
    Table_Par_voie attendu = lues;
    for (Par_voie& v : attendu)
        v.Gain_Emission = 2;
    // The comparison covers the reserves as well; the check below it makes sure that zeroed
    // reserves would show.
    EXPECT_EQ(std::memcmp(&*apres, &attendu, sizeof attendu), 0);
    EXPECT_NE(lues[0].Reserve_1, 0) << "the seed's reserves are not zero";
}

TEST_F(LigneE2E, ARefusedWriteKeepsTheScreenAndTheEdits)
{
    startDemo({QStringLiteral("refuse:100,0xFFFD")});
    FParLine* f = ouvre();
    ASSERT_NE(f, nullptr);
    f->Grid_Voie->setCurrentCell(0, 12);
    whenVisible(forme<FGetParLine>(), [] {
        FGetParLine& d = plat::formInstance<FGetParLine>()();
        d.Valid->setChecked(true);
        d.Bouton[0]->click();
    });
    f->Grid_Voie_DblClick();
    // The edit is in the form's table before any write, and the same check after the refusal shows
    // it is not rolled back.
    EXPECT_EQ(f->voies()[0].Isole, 1);
    f->Bouton_Click(0);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("problème d'accès disque"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->voies()[0].Isole, 1);
}

TEST_F(LigneE2E, ARefusedReadWritesNothing)
{
    startDemo({QStringLiteral("refuse:101,0xFFFD")});
    FParLine* f = ouvre();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(hooks.shown.back().text, QStringLiteral("problème d'accès disque"));
    EXPECT_FALSE(f->voies_lues());
    EXPECT_TRUE(f->Cellule(5, 2).isEmpty());
    EXPECT_FALSE(f->Bouton[0]->isEnabled());
    EXPECT_FALSE(f->Bouton[2]->isEnabled());
    // The handlers are called directly, past the disabled buttons, so they must themselves refuse
    // to write a table that was never read.
    f->Bouton_Click(2);
    f->Bouton_Click(0);
    EXPECT_TRUE(journal(Req_Ecr_Par_Voie).empty());
}

} // namespace
