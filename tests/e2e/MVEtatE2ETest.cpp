// The mailbox statistics and their purge against vsemu's demo server: the
// rows of every mailbox, a range chosen backwards purged in ascending order,
// a refusal that stops the run, and the close box that purges nothing.

#include <gtest/gtest.h>

#include "emulator/Mailboxes.h"
#include "emulator/Store.h"
#include "protocol/EtatBV.h"
#include "protocol/Requetes.h"
#include "support/EmulatorFixture.h"
#include "voicemail/FGetParBV.h"
#include "voicemail/FMVEtat.h"
#include "voicemail/Messagerie.h"

namespace {

class MVEtatE2E : public EmulatorFixture
{
protected:
    void SetUp() override
    {
        EmulatorFixture::SetUp();
        hooks.throwOnEnd = false;
        Reinitialise_Messagerie();
    }
    void TearDown() override
    {
        unloadAndFlush();
        EmulatorFixture::TearDown();
    }

    void demarre(const QStringList& faults = {})
    {
        ASSERT_NO_FATAL_FAILURE(startDemo(faults));
        ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    }

    static FMVEtat& ecran() { return plat::formInstance<FMVEtat>()(); }
    static FGetParBV& dialogue() { return plat::formInstance<FGetParBV>()(); }

    // Shows the purge dialog from the screen and runs `dans` in it.
    static void purge(const std::function<void(FGetParBV&)>& dans)
    {
        ASSERT_TRUE(dansDialogue<FGetParBV>([] { ecran().Boutons_Click(3); }, dans));
    }

    std::optional<emu::StoredMailbox> stocke(int entree) const
    {
        return stored<emu::StoredMailbox>(5, dialogue().List->text(entree).left(6).toInt());
    }

    // The codes of the requests 1 and 9 the server took, oldest first.
    std::vector<int> suite_1_9() const
    {
        std::vector<int> suite = codes();
        std::erase_if(suite, [](int c) { return c != Req_Existe && c != Req_Purge_BV; });
        return suite;
    }

    static bool purgee(const Etat_BV& e)
    {
        return e.Nb_Msg_Lus == 0 && e.Nb_Msg_Non_Lus == 0 && e.Taux_Occupation == 0 &&
               e.Duree_Moy_H == 0 && e.Duree_Moy_M == 0 && e.Duree_Moy_S == 0;
    }

    // A row as it shows after a purge of its mailbox (`purgee`) or none: no
    // message, no average, nothing occupied; the rest as it was.
    static QStringList attendue(QStringList avant, bool purgee)
    {
        if (purgee) {
            avant[2] = QStringLiteral("0");
            avant[3] = QStringLiteral("0");
            avant[4] = QString();
            avant[5] = QStringLiteral("0 %");
        }
        return avant;
    }

    // The statistics row texts of every mailbox.
    static std::vector<QStringList> lignes()
    {
        std::vector<QStringList> l;
        const Grille_Etat* g = ecran().Grid_MVEtat;
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList cellules;
            for (int c = 0; c < 10; ++c)
                cellules << g->text(r, c);
            l.push_back(cellules);
        }
        return l;
    }
};

TEST_F(MVEtatE2E, EveryMailboxHasItsRows)
{
    ASSERT_NO_FATAL_FAILURE(demarre());
    FMVEtat& f = ecran();
    const int n = dialogue().List->count();
    ASSERT_GT(n, 10);
    EXPECT_EQ(f.Grid_MVEtat->Rows(), n + 1);
    EXPECT_EQ(f.Grid_MVListe->Rows(), n + 1);
    EXPECT_EQ(journal(Req_Lect_Objet).size(), static_cast<size_t>(n));
    // Each row shows what the server holds of its mailbox.
    for (int i = 0; i < n; ++i) {
        const auto m = stocke(i);
        ASSERT_TRUE(m);
        EXPECT_EQ(f.Grid_MVEtat->text(i + 1, 0), dialogue().List->text(i).left(6));
        EXPECT_EQ(f.Grid_MVEtat->text(i + 1, 2), QString::number(m->statistics.Nb_Msg_Lus));
        EXPECT_EQ(f.Grid_MVEtat->text(i + 1, 5),
                  QString::number(m->statistics.Taux_Occupation) + QStringLiteral(" %"));
        EXPECT_EQ(f.Grid_MVListe->text(i + 1, 3), QString::number(m->statistics.Type_Boite));
    }
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(MVEtatE2E, AnAnswerSentTwiceNeverShowsOnAnotherMailboxsRow)
{
    // The mailboxes are read back to back: the second copy of one answer
    // comes while the next mailbox's is awaited.
    for (const char* faute : {"double:4", "double:0", "double:1"}) {
        SCOPED_TRACE(faute);
        ASSERT_NO_FATAL_FAILURE(demarre({QString::fromLatin1(faute)}));
        FMVEtat& f = ecran();
        const int n = dialogue().List->count();
        ASSERT_GT(n, 10);
        ASSERT_EQ(f.Grid_MVEtat->Rows(), n + 1);
        for (int i = 0; i < n; ++i) {
            const auto m = stocke(i);
            ASSERT_TRUE(m);
            EXPECT_EQ(f.Grid_MVEtat->text(i + 1, 0), dialogue().List->text(i).left(6));
            EXPECT_EQ(f.Grid_MVEtat->text(i + 1, 2), QString::number(m->statistics.Nb_Msg_Lus))
                << i;
            EXPECT_EQ(f.Grid_MVListe->text(i + 1, 3), QString::number(m->statistics.Type_Boite))
                << i;
        }
        EXPECT_TRUE(hooks.shown.empty());
        unloadAndFlush();
    }
}

TEST_F(MVEtatE2E, ARangeChosenBackwardsIsPurgedInAscendingOrder)
{
    ASSERT_NO_FATAL_FAILURE(demarre());
    ecran();
    const std::vector<QStringList> avant = lignes();
    // Mailboxes with messages to purge.
    ASSERT_GT(avant.size(), 6U);
    ASSERT_NE(avant[3][5], QStringLiteral("0 %"));
    const size_t existes = journal(Req_Existe).size();
    purge([](FGetParBV& d) {
        d.Option1_Click(2);
        d.List2[0]->setCurrentIndex(5);
        d.List2[1]->setCurrentIndex(2);
        d.Bouton_Click(0);
    });
    EXPECT_EQ(dialogue().Tag, QStringLiteral(" 0,2, 2, 5"));
    // A look-up then a purge for each mailbox, from entry 2 to entry 5.
    const std::vector<int> codes = suite_1_9();
    ASSERT_GE(codes.size(), 8U);
    EXPECT_EQ(std::vector<int>(codes.end() - 8, codes.end()),
              (std::vector<int>{1, 9, 1, 9, 1, 9, 1, 9}));
    const auto existes_apres = journal(Req_Existe);
    const auto purges = journal(Req_Purge_BV);
    ASSERT_EQ(existes_apres.size(), existes + 4);
    ASSERT_EQ(purges.size(), 4U);
    for (int i = 0; i < 4; ++i) {
        const auto& e = existes_apres[existes + static_cast<size_t>(i)];
        EXPECT_EQ(e.Type_Objet, 5);
        EXPECT_EQ(e.Ident_Objet, dialogue().List->text(2 + i).left(6).toInt());
        EXPECT_EQ(purges[static_cast<size_t>(i)].Ident_Objet, dialogue().Reference(2 + i));
        EXPECT_EQ(purges[static_cast<size_t>(i)].Type_Objet, 0);
    }
    // The server purged those four, and the screen cleared their rows.
    const std::vector<QStringList> apres = lignes();
    for (int i = 0; i < static_cast<int>(apres.size()); ++i) {
        const bool dedans = i >= 2 && i <= 5;
        const auto m = stocke(i);
        ASSERT_TRUE(m);
        if (dedans)
            EXPECT_TRUE(purgee(m->statistics)) << i;
        else
            EXPECT_EQ(QString::number(m->statistics.Nb_Msg_Lus), avant[static_cast<size_t>(i)][2])
                << i;
        EXPECT_EQ(apres[static_cast<size_t>(i)], attendue(avant[static_cast<size_t>(i)], dedans))
            << i;
    }
}

TEST_F(MVEtatE2E, ARefusedPurgeClearsTheRowsPurgedAndSaysWhereItStopped)
{
    ASSERT_NO_FATAL_FAILURE(demarre({QStringLiteral("refuse:9,0xFFFD,3")}));
    ecran();
    const std::vector<QStringList> avant = lignes();
    for (int i = 3; i <= 7; ++i)
        ASSERT_FALSE(purgee(stocke(i)->statistics)) << i;
    // A range of five: the refusal falls on its third mailbox.
    purge([](FGetParBV& d) {
        d.Option1_Click(2);
        d.List2[0]->setCurrentIndex(3);
        d.List2[1]->setCurrentIndex(7);
        d.Bouton_Click(0);
    });
    EXPECT_EQ(dialogue().Tag, QStringLiteral("7"));
    // One message: the refusal, and the mailbox the run stopped at.
    ASSERT_EQ(hooks.shown.size(), 1U);
    EXPECT_EQ(hooks.shown[0].icon, plat::Icon::Exclamation);
    const QString arret = dialogue().List->text(5).left(6);
    EXPECT_TRUE(hooks.shown[0].text.endsWith(QStringLiteral("Purge arrêtée à la boîte ") + arret +
                                             QLatin1Char('.')))
        << hooks.shown[0].text.toStdString();
    // Three purges sent, the third refused; the first two done, the last
    // two not sent.
    EXPECT_EQ(journal(Req_Purge_BV).size(), 3U);
    for (int i = 3; i <= 7; ++i)
        EXPECT_EQ(purgee(stocke(i)->statistics), i < 5) << i;
    const std::vector<QStringList> apres = lignes();
    ASSERT_EQ(apres.size(), avant.size());
    for (int i = 0; i < static_cast<int>(avant.size()); ++i) {
        const bool faite = i == 3 || i == 4;
        // The rows of the mailboxes purged show what the server now holds.
        EXPECT_EQ(apres[static_cast<size_t>(i)], attendue(avant[static_cast<size_t>(i)], faite))
            << i;
    }
}

TEST_F(MVEtatE2E, TheCloseBoxPurgesNothing)
{
    ASSERT_NO_FATAL_FAILURE(demarre());
    ecran();
    const std::vector<QStringList> avant = lignes();
    purge([](FGetParBV& d) {
        d.Option1_Click(0);
        d.close();
    });
    EXPECT_EQ(dialogue().Tag, QStringLiteral(" 1"));
    EXPECT_TRUE(dialogue().isLoaded());
    EXPECT_TRUE(journal(Req_Purge_BV).empty());
    EXPECT_EQ(lignes(), avant);
    // And it shows again at once, on the selected mailbox.
    purge([](FGetParBV& d) {
        EXPECT_TRUE(d.Option1[1]->isChecked());
        d.Bouton_Click(1);
    });
    EXPECT_EQ(dialogue().Tag, QStringLiteral(" 1"));
}

} // namespace
