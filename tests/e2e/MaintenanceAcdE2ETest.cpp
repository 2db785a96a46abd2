// The ACD maintenance tab and the "/RSET:" restart against vsemu, whose ACD
// reaches a stopped or running state --acd-delay ms after the command.

#include "support/ConsoleFixture.h"

#include <algorithm>

#include "acd/Acd.h"
#include "acd/FparMdaa.h"
#include "acd/Relance_DAA.h"
#include "platform/Wsock.h"
#include "protocol/Requetes.h"
#include "session/Demarrage.h"
#include "session/Passerelle.h"
#include "support/Events.h"

namespace {

using Actifs = std::array<bool, 4>;

class MaintenanceE2E : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        Reinitialise_Acd();
        rythme = Rythme_Relance_DAA();
    }
    void TearDown() override
    {
        Rythme_Relance_DAA() = rythme;
        ConsoleFixture::TearDown();
        Reinitialise_Acd();
    }

    // vsemu with its ACD answering after `delai` ms, and a session on it.
    void demarre(int delai, const QStringList& fautes = {})
    {
        ASSERT_NO_FATAL_FAILURE(
            startDemo(fautes, {QStringLiteral("--acd-delay"), QString::number(delai)}));
        ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("4000")));
    }

    FparMdaa& onglet()
    {
        FparMdaa& f = plat::formInstance<FparMdaa>()();
        f.Delais = {100, 100, 100, 50};
        return f;
    }

    // The longest interval of the tab's timers: once that has passed, any
    // query they would send has been sent.
    static int plus_long(const FparMdaa& f)
    {
        return std::max(
            {f.Delais.arret, f.Delais.demarrage, f.Delais.effacement, f.Delais.suivant});
    }

    static Actifs actifs(const FparMdaa& f)
    {
        return {f.BoutonOK[0]->isEnabled(), f.BoutonOK[1]->isEnabled(), f.BoutonOK[2]->isEnabled(),
                f.BoutonOK[3]->isEnabled()};
    }

    void confirme(FparMdaa& f, int bouton)
    {
        hooks.setNextAnswer(plat::Answer::Yes);
        f.BoutonOK_Click(bouton);
    }

    // The commands of the 311 the server took, oldest first.
    std::vector<int> commandes() const
    {
        std::vector<int> c;
        for (const Bloc_Entete& e : journal(Req_Commande_DAA))
            c.push_back(e.Type_Objet);
        return c;
    }

    // The commands with each run of state queries folded into one 0.
    static std::vector<int> replie(const std::vector<int>& c)
    {
        std::vector<int> r;
        for (int x : c)
            if (!(x == 0 && !r.empty() && r.back() == 0))
                r.push_back(x);
        return r;
    }

    Rythme_Relance rythme;
};

TEST_F(MaintenanceE2E, StopStartAndReloadFollowTheServersState)
{
    ASSERT_NO_FATAL_FAILURE(demarre(400));
    FparMdaa& f = onglet();
    EXPECT_EQ(actifs(f), (Actifs{true, false, false, true})) << "the demo's ACD runs";

    confirme(f, 0);
    EXPECT_EQ(actifs(f), (Actifs{false, false, false, true}));
    ASSERT_TRUE(waitFor([&] { return !f.Timer_MDAA.isActive(); }, 10000));
    EXPECT_EQ(actifs(f), (Actifs{false, true, true, true}));
    const auto apres_arret = commandes();
    EXPECT_GE(apres_arret.size(), 4u) << "queries while the ACD still ran";
    EXPECT_EQ(replie(apres_arret), (std::vector<int>{0, 1, 0}));

    // Factory reload while stopped: the record read afresh, only start left.
    const size_t lectures = journal(Req_Lect_Par_Gen_DAA).size();
    confirme(f, 2);
    EXPECT_EQ(journal(Req_Lect_Par_Gen_DAA).size(), lectures + 2);
    EXPECT_TRUE(Acd().Lu);
    EXPECT_EQ(actifs(f), (Actifs{false, true, false, true}));

    confirme(f, 1);
    ASSERT_TRUE(waitFor([&] { return !f.Timer_MDAA.isActive(); }, 10000));
    EXPECT_EQ(actifs(f), (Actifs{true, false, false, true}));
    EXPECT_EQ(replie(commandes()), (std::vector<int>{0, 1, 0, 3, 2, 0}));
    EXPECT_FALSE(plat::hourglass());
    EXPECT_EQ(hooks.shown.size(), 3u) << "the three questions, nothing else";
}

// An erase clicked during a stop or start wait, or before one: the ACD's
// state is asked until it is reached, and the buttons follow it.
TEST_F(MaintenanceE2E, EraseBesideAStopOrAStartLeavesTheButtonsOnTheServersState)
{
    ASSERT_NO_FATAL_FAILURE(demarre(500));
    FparMdaa& f = onglet();
    f.Delais.effacement = 50;
    struct Cas
    {
        const char* nom;
        int premier, second;
        std::vector<int> replies; // the commands sent, each run of queries folded
        Actifs fin;
    };
    for (const Cas& c : {
             Cas{"stop then erase", 0, 3, {1, 4, 0}, {false, true, true, true}},
             Cas{"start then erase", 1, 3, {2, 4, 0}, {true, false, false, true}},
             Cas{"erase then stop", 3, 0, {4, 1, 0}, {false, true, true, true}},
             Cas{"erase then start", 3, 1, {4, 2, 0}, {true, false, false, true}},
         }) {
        SCOPED_TRACE(c.nom);
        const size_t avant = commandes().size();
        confirme(f, c.premier);
        confirme(f, c.second);
        ASSERT_TRUE(waitFor([&] { return f.BoutonOK[3]->isEnabled(); }, 5000));
        EXPECT_TRUE(f.Timer_MDAA.isActive()) << "the ACD's state is still awaited";
        ASSERT_TRUE(waitFor([&] { return !f.Timer_MDAA.isActive(); }, 10000));
        const std::vector<int> tous = commandes();
        const std::vector<int> envoyees(tous.begin() + static_cast<std::ptrdiff_t>(avant),
                                        tous.end());
        EXPECT_EQ(replie(envoyees), c.replies);
        EXPECT_GE(envoyees.size(), 4u) << "queries while the ACD had not reached its state";
        EXPECT_EQ(actifs(f), c.fin);
        EXPECT_FALSE(plat::hourglass());
    }
    EXPECT_EQ(hooks.shown.size(), 8u) << "the questions, nothing else";
}

// The erase's wait ends while the factory reload still awaits a slow server,
// its command or its read: the hourglass stays until the reload is over.
TEST_F(MaintenanceE2E, TheErasesWaitEndingDuringTheReloadLeavesTheHourglassToIt)
{
    for (const char* faute : {"delay:600,205", "delay:500,311"}) {
        SCOPED_TRACE(faute);
        ASSERT_NO_FATAL_FAILURE(demarre(100, {QString::fromLatin1(faute)}));
        FparMdaa& f = onglet();
        confirme(f, 0);
        ASSERT_TRUE(waitFor([&] { return !f.Timer_MDAA.isActive(); }, 15000));
        ASSERT_EQ(actifs(f), (Actifs{false, true, true, true})) << "stopped: reload offered";

        confirme(f, 3);
        bool sablier = false;
        bool pendant = false;
        const OnTimeout fin(f.Timer_Effacement, [&] {
            sablier = hourglassShown();
            pendant = Liaison_Occupee();
        });
        const size_t lectures = journal(Req_Lect_Par_Gen_DAA).size();
        confirme(f, 2);
        EXPECT_TRUE(f.BoutonOK[3]->isEnabled());
        EXPECT_TRUE(pendant) << "the erase's wait ended during the reload";
        EXPECT_TRUE(sablier) << "the reload still awaited the server";
        EXPECT_EQ(journal(Req_Lect_Par_Gen_DAA).size(), lectures + 2);
        EXPECT_TRUE(Acd().Lu);
        EXPECT_EQ(actifs(f), (Actifs{false, true, false, true}));
        EXPECT_FALSE(plat::hourglass());
        EXPECT_EQ(hooks.shown.size(), 3u) << "the three questions, nothing else";
        unloadAndFlush();
        hooks.shown.clear();
    }
}

TEST_F(MaintenanceE2E, AnswersSentTwiceStillFollowTheServersState)
{
    // A second copy of a command's answer is never taken for the next
    // query's: the tab still ends on the state the server reached.
    ASSERT_NO_FATAL_FAILURE(demarre(200, {QStringLiteral("double:311")}));
    FparMdaa& f = onglet();
    EXPECT_EQ(actifs(f), (Actifs{true, false, false, true}));
    confirme(f, 0);
    ASSERT_TRUE(waitFor([&] { return !f.Timer_MDAA.isActive(); }, 10000));
    EXPECT_EQ(actifs(f), (Actifs{false, true, true, true}));
    EXPECT_EQ(replie(commandes()), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(hooks.shown.size(), 1u) << "the question, nothing else";
}

TEST_F(MaintenanceE2E, AStateNeverReachedIsPolledUntilTheTabCloses)
{
    ASSERT_NO_FATAL_FAILURE(demarre(600000));
    FparMdaa& f = onglet();
    confirme(f, 0);
    ASSERT_TRUE(waitFor([&] { return commandes().size() >= 6; }, 10000));
    EXPECT_TRUE(f.Timer_MDAA.isActive());
    const int intervalle = plus_long(f);
    unloadAndFlush();
    EXPECT_FALSE(plat::hourglass());
    const size_t envoyees = commandes().size();
    waitPastTimers(intervalle);
    ASSERT_NO_FATAL_FAILURE(marque());
    EXPECT_EQ(commandes().size(), envoyees);
}

TEST_F(MaintenanceE2E, ASlowAnswerIsNeverJoinedByASecondRequest)
{
    // Each answer takes four of the timer's intervals.
    ASSERT_NO_FATAL_FAILURE(demarre(300, {QStringLiteral("delay:200,311")}));
    FparMdaa& f = onglet();
    confirme(f, 0);
    ASSERT_TRUE(waitFor([&] { return !f.Timer_MDAA.isActive(); }, 15000));
    EXPECT_EQ(actifs(f), (Actifs{false, true, true, true}));
    EXPECT_EQ(replie(commandes()), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(hooks.shown.size(), 1u);
}

TEST_F(MaintenanceE2E, ARefusedStopIsShownAndChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(demarre(100, {QStringLiteral("refuse:311,5,2")}));
    FparMdaa& f = onglet();
    confirme(f, 0);
    ASSERT_EQ(hooks.shown.size(), 2u);
    EXPECT_EQ(hooks.shown[1].icon, plat::Icon::Exclamation);
    EXPECT_EQ(actifs(f), (Actifs{true, false, false, true}));
    EXPECT_FALSE(f.Timer_MDAA.isActive());
    waitPastTimers(plus_long(f));
    ASSERT_NO_FATAL_FAILURE(marque());
    EXPECT_EQ(commandes(), (std::vector<int>{0, 1}));
}

// "/RSET:" as an unattended run starts it.
TEST_F(MaintenanceE2E, RestartSwitchRunsTheWholeRestartAndEnds)
{
    struct Cas
    {
        const char* rset;
        int delai;
        QString faute;
        int statut;
        std::vector<int> replies; // the commands, each run of queries folded
        QString raison;
    };
    const QString delai = QStringLiteral("L'ACD n'a pas atteint l'état demandé.");
    for (const Cas& c : {
             Cas{"1", 300, {}, 0, {1, 0, 3, 2, 0}, {}},
             Cas{"0", 300, {}, 0, {1, 0, 2, 0}, {}},
             // The stop never takes within the run's queries.
             Cas{"1", 600000, {}, 1, {1, 0}, delai},
             // The first query refused: the reason at once.
             Cas{"0",
                 300,
                 QStringLiteral("refuse:311,5,2"),
                 1,
                 {1, 0},
                 QStringLiteral("Commande ACD refusée, code 5")},
         }) {
        ASSERT_NO_FATAL_FAILURE(
            startDemo(c.faute.isEmpty() ? QStringList{} : QStringList{c.faute},
                      {QStringLiteral("--acd-delay"), QString::number(c.delai)}));
        normalConfig();
        Rythme_Relance_DAA() = {std::chrono::milliseconds(100), 8};
        hooks.errorLines.clear();
        hooks.programEnds = 0;
        hooks.endStatus = -1;
        Main({QStringLiteral("/quorvel"), QStringLiteral("/RSET:") + QLatin1String(c.rset)});
        EXPECT_EQ(hooks.programEnds, 1) << c.rset << c.delai;
        EXPECT_EQ(hooks.endStatus, c.statut) << c.rset << c.delai;
        const std::vector<int> envoyees = commandes();
        EXPECT_EQ(replie(envoyees), c.replies) << c.rset << c.delai;
        if (c.delai == 600000) {
            EXPECT_EQ(envoyees.size(), 1u + 8u) << "the stop and the run's 8 queries";
        }
        if (c.statut == 0) {
            EXPECT_TRUE(hooks.errorLines.empty());
        } else {
            ASSERT_EQ(hooks.errorLines.size(), 1u);
            EXPECT_EQ(hooks.errorLines[0], c.raison);
        }
        EXPECT_TRUE(hooks.shown.empty()) << "no window in an unattended run";
        EXPECT_FALSE(Wsock().isConnected());
        // The link is closed: nothing more can go unless the run's pause
        // brings another query and a new link.
        waitPastTimers(static_cast<int>(Rythme_Relance_DAA().pause.count()));
        EXPECT_FALSE(Wsock().isConnected());
        EXPECT_EQ(commandes().size(), envoyees.size()) << "nothing sent after the end";
    }
}

} // namespace
