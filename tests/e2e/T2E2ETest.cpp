// The T2 channel screen against vsemu's demo server: opened from the main
// menu's channel button, the labels it asks for, the record written back as
// read, a flag set and read back, a refused read.

#include "support/ConsoleFixture.h"

#include <cstring>

#include <QTest>

#include "emulator/Store.h"
#include "lines/FGet_T2.h"
#include "lines/FParvt2.h"
#include "menu/FMenuGeneral.h"
#include "protocol/ParVoie.h"
#include "protocol/Requetes.h"

namespace {

// Opens the T2 channel screen by way of the main menu and compares the stored record before and
// after. ouvre() logs in and clicks the channel button, while stocke() reads the record from the
// server's store without going through the screen. A test that compares records takes its copy
// before ouvre(), lets the screen write, then reads again. Faults have to be given to startDemo()
// before ouvre(), because the login and the first read happen inside it.
class T2E2E : public ConsoleFixture
{
protected:
    // The screen opened from the channel button of a T2 session.
    FParvt2* ouvre()
    {
        connecte(QStringLiteral("7777"));
        FMenuGeneral& m = plat::formInstance<FMenuGeneral>()();
        m.Show();
        m.Boutons_Click(3);
        // A null result tells the caller that the screen did not stay loaded, as happens when its
        // read is refused.
        if (!plat::formInstance<FParvt2>().loaded())
            return nullptr;
        return &plat::formInstance<FParvt2>()();
    }

    std::optional<Par_voie_T2> stocke() const
    {
        emu::Store store;
        QString error;
        EXPECT_TRUE(store.open(emu->dataDir() + "/store.sqlite", error));
        return store.recordAs<Par_voie_T2>(QStringLiteral("voies_t2"), QStringLiteral("0"));
    }
};

TEST_F(T2E2E, OpeningAsksTheLabelOfEachApplicationNamed)
{
    const auto seme = stocke();
    ASSERT_TRUE(seme.has_value());
    FParvt2* f = ouvre();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    ASSERT_EQ(journal(Req_Lect_Par_Voie).size(), 1u);
    std::vector<int32_t> nommees;
    for (const Ligne_Arrivee& l : seme->Lignes) {
        // -1 marks an entry without an application, for which no label is requested. An
        // application named by two entries is kept twice, so two requests are expected.
        if (l.Appli != -1)
            nommees.push_back(l.Appli);
    }
    const auto libelles = journal(Req_Libelle);
    // Sizes must match before the loop indexes both vectors; the requests must also follow the
    // order of the entries.
    ASSERT_EQ(libelles.size(), nommees.size());
    for (size_t i = 0; i < nommees.size(); ++i) {
        EXPECT_EQ(libelles[i].Type_Objet, 2);
        EXPECT_EQ(libelles[i].Ident_Objet, nommees[i]);
    }

    const struct
    {
        int row;
        int col;
        const char* texte;
    } cases[] = {
        {1, 1, "100   "},
        {2, 1, "2#   "},
        {3, 1, "A1*   "},
        {6, 1, "   "},
        {1, 2, "005   Serveur météo   "},
        // The application of entry 4 is deleted: its label is refused.
        {4, 2, ""},
        {1, 3, "..."},
        {2, 3, "254"},
        {3, 3, "..."},
        {4, 3, "..."},
        {5, 3, "0"},
        {2, 4, "......."},
        {2, 5, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FParvt2::Cellule(f->Grid_Voie, c.row, c.col), QString::fromUtf8(c.texte))
            << "row " << c.row << " column " << c.col;
    EXPECT_EQ(FParvt2::Cellule(f->Grid_Dep, 1, 1), QStringLiteral("Sortant national"));
    EXPECT_EQ(FParvt2::Cellule(f->Grid_Dep, 2, 2), QStringLiteral("..."));
    EXPECT_EQ(FParvt2::Cellule(f->Grid_Dep, 3, 2), QStringLiteral("..."));
    // The label of entry 4 was refused during opening, and that must stay silent.
    EXPECT_TRUE(hooks.shown.empty()) << "a refused label shows no message";

    f->Bouton_Click(1);
    EXPECT_TRUE(plat::formInstance<FMenuGeneral>()().isVisible()) << "closing shows the menu";
}

TEST_F(T2E2E, ApplyWithNothingEditedStoresTheShownZeros)
{
    const auto seme = stocke();
    ASSERT_TRUE(seme.has_value());
    FParvt2* f = ouvre();
    ASSERT_NE(f, nullptr);
    f->Bouton_Click(2);
    const auto ecritures = journal(Req_Ecr_Par_Voie);
    ASSERT_EQ(ecritures.size(), 1u);
    EXPECT_EQ(ecritures[0].Index_Debut, 0);
    const auto apres = stocke();
    ASSERT_TRUE(apres.has_value());
    // The expected record is the seed with one change: a -1 in these three fields becomes 0. A
    // Trace of -1 is stored as 0, while a Cle_1 of 7 stays 7.
    Par_voie_T2 attendu = *seme;
    for (Ligne_Arrivee& l : attendu.Lignes) {
        for (int16_t* champ : {&l.Trace, &l.Cle_1, &l.Cle_2}) {
            if (*champ == -1)
                *champ = 0;
        }
    }
    // Comparing the whole structure also covers the fields that the screen does not show.
    EXPECT_EQ(std::memcmp(&*apres, &attendu, sizeof attendu), 0)
        << "every other byte as seeded, trunk groups 5 to 16 included";
}

TEST_F(T2E2E, AnswersThatGoWrongNeverWriteAnotherRecordBack)
{
    // A doubled or split answer must still let the screen open; a cut or refused answer to 101
    // must not.
    const struct
    {
        QStringList fautes;
        bool ouvert;
    } cases[] = {
        {{QStringLiteral("double:101")}, true},
        {{QStringLiteral("double:5")}, true},
        {{QStringLiteral("split:200"), QStringLiteral("double:5")}, true},
        {{QStringLiteral("cut:101")}, false},
        {{QStringLiteral("refuse:101,0xFFFD,1")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fautes.join(u' ').toStdString());
        startDemo(c.fautes);
        // The messages of the previous case would otherwise be counted in this one.
        hooks.shown.clear();
        const auto seme = stocke();
        ASSERT_TRUE(seme.has_value());
        FParvt2* f = ouvre();
        ASSERT_EQ(f != nullptr, c.ouvert);
        // Without a screen nothing is applied, so the seed itself is expected, its -1 values
        // included.
        Par_voie_T2 attendu = *seme;
        if (f) {
            EXPECT_TRUE(hooks.shown.empty());
            f->Bouton_Click(2);
            // One write is expected even when an answer arrived twice.
            EXPECT_EQ(journal(Req_Ecr_Par_Voie).size(), 1u);
            for (Ligne_Arrivee& l : attendu.Lignes) {
                for (int16_t* champ : {&l.Trace, &l.Cle_1, &l.Cle_2}) {
                    if (*champ == -1)
                        *champ = 0;
                }
            }
        } else {
            EXPECT_EQ(hooks.shown.size(), 1u);
            EXPECT_TRUE(journal(Req_Ecr_Par_Voie).empty());
        }
        const auto apres = stocke();
        ASSERT_TRUE(apres.has_value());
        EXPECT_EQ(std::memcmp(&*apres, &attendu, sizeof attendu), 0);
        // The form must be gone before the next case, or loaded() would still be true there and
        // ouvre() would return this case's screen.
        unloadAndFlush();
    }
}

TEST_F(T2E2E, AnAccessFlagSetIsReadBackSet)
{
    FParvt2* f = ouvre();
    ASSERT_NE(f, nullptr);
    f->Onglet->setCurrentIndex(1);
    // Grid row 4, column 4 is Acces[3].Acces[0] in the record: rows are shifted by one and the
    // flags start at column 4.
    FParvt2::Met_Courante(f->Grid_Dep, 4, 4);
    // Set up before the double click, which waits for the dialog to be answered. Valid is already
    // ticked when it appears, so button 0 alone sets the flag.
    whenVisible(forme<FGet_T2>(), [] {
        FGet_T2& d = plat::formInstance<FGet_T2>()();
        EXPECT_TRUE(d.Valid->isChecked());
        d.Bouton[0]->click();
    });
    f->Grid_Dep_DblClick();
    EXPECT_EQ(FParvt2::Cellule(f->Grid_Dep, 4, 4), QStringLiteral("x"));
    f->Bouton_Click(0);
    // The closed form is destroyed later by the event loop; without this flush loaded() could
    // still be true.
    flushDeletions();
    ASSERT_FALSE(plat::formInstance<FParvt2>().loaded());
    EXPECT_EQ(stocke()->Acces[3].Acces[0], 1);

    // Goes through the menu and not ouvre(), which would log in again; the new form has to get its
    // "x" from the server.
    plat::formInstance<FMenuGeneral>()().Boutons_Click(3);
    ASSERT_TRUE(plat::formInstance<FParvt2>().loaded());
    EXPECT_EQ(FParvt2::Cellule(plat::formInstance<FParvt2>()().Grid_Dep, 4, 4),
              QStringLiteral("x"));
}

TEST_F(T2E2E, ARefusedReadLeavesTheMenu)
{
    startDemo({QStringLiteral("refuse:101,0xFFFD")});
    EXPECT_EQ(ouvre(), nullptr);
    EXPECT_EQ(hooks.shown.back().text, QStringLiteral("problème d'accès disque"));
    // After the refusal the operator must be back on a usable menu, with nothing written.
    EXPECT_TRUE(plat::formInstance<FMenuGeneral>()().isVisible());
    EXPECT_TRUE(journal(Req_Ecr_Par_Voie).empty());
}

} // namespace
