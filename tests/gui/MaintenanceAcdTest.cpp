// The ACD maintenance tab and the unattended restart against a scripted
// server that plays the ACD: its state changes a few queries after an
// accepted stop or start.

#include "support/ScriptedSession.h"

#include <algorithm>
#include <map>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "acd/Acd.h"
#include "acd/FparMdaa.h"
#include "acd/Relance_DAA.h"
#include "protocol/Requetes.h"
#include "session/Ecrans.h"
#include "session/Passerelle.h"

namespace {

class Maintenance : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        Reinitialise_Acd();
        rythme = Rythme_Relance_DAA();
        server.on(Req_Commande_DAA, [this](const Bloc_Echange& req, Bloc_Echange& a) {
            const int c = req.Entete.Type_Objet;
            commandes.push_back(c);
            if (++vues == refus_nieme) {
                a.Entete.Statut = 1;
                a.Entete.code_err = -9;
                return;
            }
            if (c == 0) {
                if (cible >= 0 && restantes-- <= 0) {
                    etat = cible;
                    cible = -1;
                }
                a.Entete.Val_Retour = etat;
                return;
            }
            if (const auto r = reponses.find(c); r != reponses.end()) {
                a.Entete.Val_Retour = r->second;
                return;
            }
            if (c == 1 || c == 2) {
                cible = c == 1 ? 0 : 1;
                restantes = apres;
            }
            a.Entete.Val_Retour = 0;
        });
        serveur.Seuil_S1 = 42;
        server.on(Req_Lect_Par_Gen_DAA, [this](const Bloc_Echange& req, Bloc_Echange& a) {
            a.Entete.Lg_Data = req.Entete.Index_Debut == 1 ? Wr_Par_gen_DAA_b(serveur, a)
                                                           : Wr_Par_gen_DAA2_b(serveur, a);
        });
    }
    void TearDown() override
    {
        Rythme_Relance_DAA() = rythme;
        ScriptedSession::TearDown();
        Reinitialise_Acd();
    }

    // The tab, loaded, with short waits.
    FparMdaa& onglet()
    {
        FparMdaa& f = plat::formInstance<FparMdaa>()();
        f.Delais = {150, 250, 100, 30};
        return f;
    }

    // The longest interval of the tab's timers: once that has passed, any
    // query they would send has been sent.
    static int plus_long(const FparMdaa& f)
    {
        return std::max(
            {f.Delais.arret, f.Delais.demarrage, f.Delais.effacement, f.Delais.suivant});
    }

    // Which of stop, start, reload and erase are enabled.
    static std::array<bool, 4> actifs(const FparMdaa& f)
    {
        return {f.BoutonOK[0]->isEnabled(), f.BoutonOK[1]->isEnabled(), f.BoutonOK[2]->isEnabled(),
                f.BoutonOK[3]->isEnabled()};
    }

    void confirme(FparMdaa& f, int bouton)
    {
        hooks.setNextAnswer(plat::Answer::Yes);
        f.BoutonOK_Click(bouton);
    }

    // What the pointer was as the erase's wait ended (the tab's own handler
    // has run), and whether an exchange still awaited the server then.
    struct Fin_Effacement
    {
        explicit Fin_Effacement(FparMdaa& f)
            : sonde(f.Timer_Effacement, [this] {
                  sablier = hourglassShown();
                  pendant = Liaison_Occupee();
              })
        {
        }
        bool sablier = false;
        bool pendant = false;
        OnTimeout sonde;
    };

    int etat = 1; // running
    int cible = -1;
    int restantes = 0;
    // The state queries after a stop or a start that still see the old state.
    int apres = 2;
    std::map<int, int> reponses;
    // The 311 the server refuses (code -9), counting from 1 since `vues`
    // was last cleared.
    int refus_nieme = 0;
    int vues = 0;
    std::vector<int> commandes;
    Par_gen_DAA serveur{};
    Rythme_Relance rythme;
};

using Actifs = std::array<bool, 4>;

TEST_F(Maintenance, LoadEnablesTheCommandsOfTheStateTheServerReports)
{
    struct Cas
    {
        int etat;
        bool refuse;
        Actifs actifs;
    };
    for (const Cas& c :
         {Cas{1, false, {true, false, false, true}}, Cas{0, false, {false, true, true, true}},
          // A refused query counts as not running, silently.
          Cas{1, true, {false, true, true, true}}}) {
        etat = c.etat;
        vues = 0;
        refus_nieme = c.refuse ? 1 : 0;
        FparMdaa& f = onglet();
        EXPECT_EQ(actifs(f), c.actifs) << c.etat << c.refuse;
        EXPECT_EQ(server.last().Type_Objet, 0);
        EXPECT_TRUE(hooks.shown.empty());
        EXPECT_FALSE(plat::hourglass());
        EXPECT_EQ(f.Label1[3]->text(),
                  QStringLiteral("Réinitialisation du mot de passe Superviseur du DAM"));
        unloadAndFlush();
    }
}

TEST_F(Maintenance, StopAsksFirstThenPollsUntilStopped)
{
    FparMdaa& f = onglet();
    commandes.clear();

    // Anything but Yes sends nothing.
    hooks.setNextAnswer(plat::Answer::No);
    f.BoutonOK_Click(0);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text,
              QStringLiteral("Voulez-vous vraiment arrêter la fonction ACD ?"));
    EXPECT_EQ(hooks.shown[0].title, QStringLiteral("ATTENTION"));
    EXPECT_EQ(hooks.shown[0].icon, plat::Icon::Exclamation);
    EXPECT_EQ(hooks.shown[0].buttons, plat::Buttons::YesNo);
    EXPECT_EQ(hooks.shown[0].defaultAnswer, plat::Answer::No);
    EXPECT_TRUE(commandes.empty());
    EXPECT_FALSE(f.Timer_MDAA.isActive());

    QElapsedTimer t;
    t.start();
    confirme(f, 0);
    EXPECT_EQ(commandes, std::vector<int>{1});
    EXPECT_EQ(actifs(f), (Actifs{false, false, false, true}));
    EXPECT_TRUE(f.Timer_MDAA.isActive());
    EXPECT_TRUE(plat::hourglass()) << "the hourglass stays while the state is awaited";
    ASSERT_TRUE(waitFor([&] { return commandes.size() >= 2; }));
    EXPECT_GE(t.elapsed(), 120) << "the first query waits for the stop's interval";

    ASSERT_TRUE(waitFor([&] { return !f.Timer_MDAA.isActive(); }));
    // Running twice more, then stopped.
    EXPECT_EQ(commandes, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(actifs(f), (Actifs{false, true, true, true}));
    EXPECT_FALSE(plat::hourglass());
    EXPECT_EQ(hooks.shown.size(), 2u) << "the two questions, nothing else";

    // Start: the wait ends only on "running"; the reload stays disabled.
    t.restart();
    confirme(f, 1);
    EXPECT_EQ(hooks.shown.back().text,
              QStringLiteral("Voulez-vous vraiment démarrer la fonction ACD ?"));
    EXPECT_EQ(actifs(f), (Actifs{false, false, false, true}));
    ASSERT_TRUE(waitFor([&] { return commandes.size() >= 6; }));
    EXPECT_GE(t.elapsed(), 200);
    ASSERT_TRUE(waitFor([&] { return !f.Timer_MDAA.isActive(); }));
    EXPECT_EQ(commandes, (std::vector<int>{1, 0, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(actifs(f), (Actifs{true, false, false, true}));
    EXPECT_FALSE(plat::hourglass());
}

TEST_F(Maintenance, EraseGivesItsButtonBackWithoutAQuery)
{
    FparMdaa& f = onglet();
    commandes.clear();
    confirme(f, 3);
    EXPECT_EQ(
        hooks.shown.back().text,
        QStringLiteral("Voulez-vous vraiment effacer le mot de passe du Superviseur du DAM ? "));
    EXPECT_FALSE(f.BoutonOK[3]->isEnabled());
    ASSERT_TRUE(waitFor([&] { return f.BoutonOK[3]->isEnabled(); }));
    EXPECT_FALSE(f.Timer_MDAA.isActive());
    EXPECT_EQ(commandes, std::vector<int>{4});
    EXPECT_EQ(actifs(f), (Actifs{true, false, false, true}));
    EXPECT_FALSE(plat::hourglass());
}

// An erase during a stop or start wait, or a stop or start during an erase
// wait: each wait runs to its end, the state is asked until the stop or
// start is done, and the buttons end on the state the server reached.
TEST_F(Maintenance, EraseAndStopOrStartInEitherOrderEachEndOnTheirOwn)
{
    struct Cas
    {
        const char* nom;
        int etat;            // at load
        int premier, second; // buttons, in the order clicked
        int effacement;      // the erase's wait, ms
        std::vector<int> envoyees;
        Actifs fin;
    };
    for (const Cas& c : {
             Cas{"start then erase", 0, 1, 3, 100, {2, 4, 0, 0, 0}, {true, false, false, true}},
             Cas{"erase then start", 0, 3, 1, 100, {4, 2, 0, 0, 0}, {true, false, false, true}},
             Cas{"stop then erase", 1, 0, 3, 100, {1, 4, 0, 0, 0}, {false, true, true, true}},
             // The erase's wait outlasts the stop's.
             Cas{"erase then stop", 1, 3, 0, 700, {4, 1, 0, 0, 0}, {false, true, true, true}},
         }) {
        SCOPED_TRACE(c.nom);
        etat = c.etat;
        FparMdaa& f = onglet();
        f.Delais.effacement = c.effacement;
        commandes.clear();
        confirme(f, c.premier);
        confirme(f, c.second);
        const int attendue = c.premier == 3 ? c.second : c.premier;
        EXPECT_FALSE(f.BoutonOK[3]->isEnabled());
        EXPECT_FALSE(f.BoutonOK[static_cast<size_t>(attendue)]->isEnabled());
        EXPECT_FALSE(f.BoutonOK[2]->isEnabled());
        EXPECT_TRUE(plat::hourglass());

        if (c.effacement < 200) {
            // The erase's button comes back first; the state is still awaited.
            ASSERT_TRUE(waitFor([&] { return f.BoutonOK[3]->isEnabled(); }));
            EXPECT_TRUE(f.Timer_MDAA.isActive());
            EXPECT_TRUE(plat::hourglass()) << "the stop or start is still awaited";
        } else {
            // The state reached first; the erase's button still waits.
            ASSERT_TRUE(waitFor([&] { return !f.Timer_MDAA.isActive(); }));
            EXPECT_FALSE(f.BoutonOK[3]->isEnabled());
            EXPECT_TRUE(plat::hourglass()) << "the erase is still awaited";
        }
        ASSERT_TRUE(
            waitFor([&] { return !f.Timer_MDAA.isActive() && f.BoutonOK[3]->isEnabled(); }));
        EXPECT_EQ(commandes, c.envoyees);
        EXPECT_EQ(actifs(f), c.fin);
        EXPECT_FALSE(plat::hourglass());
        waitPastTimers(plus_long(f));
        EXPECT_EQ(commandes.size(), c.envoyees.size()) << "nothing asked once the state is reached";
        EXPECT_EQ(hooks.shown.size(), 2u) << "the two questions, nothing else";
        unloadAndFlush();
        hooks.shown.clear();
    }
}

// The stop's question, a real box, asked while the erase's wait runs: it
// shows the arrow, and once answered No the pointer is as the waits are by
// then, whether the erase's wait ended while the question was open or not.
TEST_F(Maintenance, AQuestionDuringAWaitShowsTheArrowThenThePointerOfTheWaits)
{
    const auto pointeur = [] {
        const QCursor* c = QGuiApplication::overrideCursor();
        return c == nullptr ? Qt::ArrowCursor : c->shape();
    };
    for (const bool finPendantQuestion : {true, false}) {
        SCOPED_TRACE(finPendantQuestion ? "the erase ends under the question"
                                        : "answered before the erase ends");
        FparMdaa& f = onglet();
        f.Delais.effacement = finPendantQuestion ? 300 : 1500;
        commandes.clear();
        confirme(f, 3);
        EXPECT_EQ(pointeur(), Qt::WaitCursor);

        hooks.realBoxes = true;
        bool vue = false;
        whenVisible([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                    [&] {
                        vue = true;
                        auto* question =
                            qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                        EXPECT_EQ(pointeur(), Qt::ArrowCursor) << "over the question";
                        if (finPendantQuestion) {
                            EXPECT_TRUE(waitFor([&] { return f.BoutonOK[3]->isEnabled(); }));
                            EXPECT_FALSE(plat::hourglass());
                            EXPECT_EQ(pointeur(), Qt::ArrowCursor) << "the question is open";
                        }
                        question->button(QMessageBox::No)->click();
                    });
        f.BoutonOK_Click(0);
        hooks.realBoxes = false;
        EXPECT_TRUE(vue);
        EXPECT_EQ(commandes, std::vector<int>{4}) << "No sends nothing";
        EXPECT_EQ(pointeur(), finPendantQuestion ? Qt::ArrowCursor : Qt::WaitCursor);
        ASSERT_TRUE(waitFor([&] { return f.BoutonOK[3]->isEnabled(); }));
        EXPECT_FALSE(plat::hourglass());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        unloadAndFlush();
        hooks.shown.clear();
    }
}

// A reload while the erase's wait runs: the hourglass stays until the
// erase's wait ends too.
TEST_F(Maintenance, AReloadDuringTheErasesWaitLeavesTheHourglassToIt)
{
    etat = 0;
    FparMdaa& f = onglet();
    f.Delais.effacement = 400;
    commandes.clear();
    confirme(f, 3);
    confirme(f, 2);
    EXPECT_EQ(commandes, (std::vector<int>{4, 3}));
    EXPECT_FALSE(f.BoutonOK[3]->isEnabled()) << "the erase still waits";
    EXPECT_TRUE(plat::hourglass());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ASSERT_TRUE(waitFor([&] { return f.BoutonOK[3]->isEnabled(); }));
    EXPECT_FALSE(plat::hourglass());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// An Apply whose write outlasts the erase's wait: the hourglass stays until
// the write is over, and is then not put back for a wait that ended during
// the write.
TEST_F(Maintenance, AWriteThatOutlastsTheErasesWaitLeavesNoHourglass)
{
    FparMdaa& f = onglet();
    Lit_Par_Gen_DAA();
    f.Delais.effacement = 100;
    confirme(f, 3);
    const Fin_Effacement fin(f);
    server.delay(Req_Ecr_Par_Gen_DAA, 400);
    f.Boutons_Click(2);
    EXPECT_EQ(server.count(Req_Ecr_Par_Gen_DAA), 2);
    EXPECT_TRUE(f.BoutonOK[3]->isEnabled()) << "the erase's wait ended during the write";
    EXPECT_TRUE(fin.pendant) << "the erase's wait ended during the write";
    EXPECT_TRUE(fin.sablier) << "the write still awaited the server";
    EXPECT_FALSE(plat::hourglass());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The erase's wait ends while a command of the tab, or the reload's read,
// still awaits a slow server: the hourglass stays until that exchange is
// over, then shows as long as a wait of the tab still runs.
TEST_F(Maintenance, TheErasesWaitEndingDuringACommandLeavesTheHourglassToIt)
{
    struct Cas
    {
        const char* nom;
        int etat;     // at load
        int lent;     // the request the server answers late
        int bouton;   // clicked during the erase's wait
        bool attente; // the state is still awaited once the command is over
    };
    for (const Cas& c : {
             Cas{"reload, its command late", 0, Req_Commande_DAA, 2, false},
             Cas{"reload, its read late", 0, Req_Lect_Par_Gen_DAA, 2, false},
             Cas{"stop, its command late", 1, Req_Commande_DAA, 0, true},
             Cas{"start, its command late", 0, Req_Commande_DAA, 1, true},
         }) {
        SCOPED_TRACE(c.nom);
        etat = c.etat;
        cible = -1;
        apres = 1000000; // a stop or start is still awaited at the end
        FparMdaa& f = onglet();
        f.Delais.effacement = 100;
        confirme(f, 3);
        const Fin_Effacement fin(f);
        server.delay(c.lent, 500);
        confirme(f, c.bouton);
        server.delay(c.lent, 0);
        EXPECT_TRUE(f.BoutonOK[3]->isEnabled());
        EXPECT_TRUE(fin.pendant) << "the erase's wait ended during the exchange";
        EXPECT_TRUE(fin.sablier) << "the exchange still awaited the server";
        EXPECT_EQ(plat::hourglass(), c.attente);
        EXPECT_EQ(QGuiApplication::overrideCursor() != nullptr, c.attente);
        unloadAndFlush();
        EXPECT_FALSE(plat::hourglass());
        hooks.shown.clear();
    }
}

TEST_F(Maintenance, FactoryReloadReadsTheRecordAgainAndLeavesOnlyStartEnabled)
{
    etat = 0;
    FparMdaa& f = onglet();
    Lit_Par_Gen_DAA();
    Acd().Par_gen_DAA.Seuil_S1 = 7; // an edit not yet written
    commandes.clear();
    server.clearLog();
    confirme(f, 2);
    EXPECT_EQ(commandes, std::vector<int>{3});
    EXPECT_EQ(server.count(Req_Lect_Par_Gen_DAA), 2);
    EXPECT_EQ(Acd().Par_gen_DAA.Seuil_S1, 42);
    EXPECT_TRUE(Acd().Lu);
    EXPECT_EQ(actifs(f), (Actifs{false, true, false, true}));
    EXPECT_FALSE(f.Timer_MDAA.isActive());
    EXPECT_FALSE(plat::hourglass());
}

TEST_F(Maintenance, ACommandNotAcceptedIsShownAndChangesNothing)
{
    struct Cas
    {
        int bouton;
        int etat;
        bool refuse; // else answered 5
        QString texte;
    };
    const QString non = QStringLiteral("Commande non acceptée par l'ACD.");
    for (const Cas& c : {Cas{0, 1, true, {}}, Cas{0, 1, false, non}, Cas{1, 0, true, {}},
                         Cas{1, 0, false, non}, Cas{3, 1, true, {}}, Cas{3, 1, false, non}}) {
        etat = c.etat;
        FparMdaa& f = onglet();
        const Actifs avant = actifs(f);
        const int commande = c.bouton == 3 ? 4 : c.bouton + 1;
        vues = 0;
        refus_nieme = c.refuse ? 1 : 0;
        if (!c.refuse)
            reponses[commande] = 5;
        hooks.shown.clear();
        commandes.clear();
        confirme(f, c.bouton);
        ASSERT_EQ(hooks.shown.size(), 2u) << c.bouton;
        if (c.refuse)
            EXPECT_NE(hooks.shown[1].text, non) << "the server's refusal, by its code";
        else
            EXPECT_EQ(hooks.shown[1].text, non);
        EXPECT_EQ(actifs(f), avant);
        EXPECT_FALSE(f.Timer_MDAA.isActive());
        EXPECT_FALSE(plat::hourglass());
        waitPastTimers(plus_long(f));
        EXPECT_EQ(commandes.size(), 1u) << "no query follows";
        unloadAndFlush();
        reponses.clear();
    }
}

TEST_F(Maintenance, AStateNeverReachedIsPolledUntilTheTabCloses)
{
    apres = 1000000;
    FparMdaa& f = onglet();
    confirme(f, 0);
    ASSERT_TRUE(waitFor([&] { return commandes.size() >= 6; }));
    EXPECT_TRUE(f.Timer_MDAA.isActive());
    EXPECT_TRUE(hooks.shown.size() == 1u);
    const int intervalle = plus_long(f);
    unloadAndFlush();
    EXPECT_FALSE(plat::hourglass());
    const size_t envoyees = commandes.size();
    waitPastTimers(intervalle);
    EXPECT_EQ(commandes.size(), envoyees);
}

TEST_F(Maintenance, ASlowServerIsAskedOnceAtATimeUntilTheStateChanges)
{
    FparMdaa& f = onglet();
    // Each answer takes several of the timer's intervals.
    server.delay(Req_Commande_DAA, 200);
    QElapsedTimer t;
    t.start();
    confirme(f, 0);
    ASSERT_TRUE(waitFor([&] { return !f.Timer_MDAA.isActive(); }, 10000));
    EXPECT_EQ(commandes, (std::vector<int>{0, 1, 0, 0, 0}));
    EXPECT_TRUE(hooks.shown.size() == 1u) << "no refused request on the way";
    EXPECT_EQ(actifs(f), (Actifs{false, true, true, true}));
}

// The restart, run as start-up runs it.
TEST_F(Maintenance, RestartStopsWaitsReloadsStartsAndWaits)
{
    Rythme_Relance_DAA() = {std::chrono::milliseconds(20), 60};
    for (const char* argument : {"1", "0"}) {
        etat = 1;
        commandes.clear();
        EXPECT_EQ(Lance_Traitement(QStringLiteral("Relance_DAA"), QString::fromLatin1(argument)),
                  0);
        const std::vector<int> attendu = argument[0] == '1'
                                             ? std::vector<int>{1, 0, 0, 0, 3, 2, 0, 0, 0}
                                             : std::vector<int>{1, 0, 0, 0, 2, 0, 0, 0};
        EXPECT_EQ(commandes, attendu) << argument;
        EXPECT_TRUE(hooks.errorLines.empty());
        EXPECT_TRUE(hooks.shown.empty()) << "the run has no window";
    }
}

TEST_F(Maintenance, RestartGivesUpWithItsReasonAndSendsNothingMore)
{
    Rythme_Relance_DAA() = {std::chrono::milliseconds(10), 5};
    struct Cas
    {
        int apres;
        int refus_nieme; // 0: none
        std::vector<int> envoyees;
        QString raison;
    };
    const QString delai = QStringLiteral("L'ACD n'a pas atteint l'état demandé.");
    const QString refus = QStringLiteral("Commande ACD refusée, code -9");
    for (const Cas& c : {
             // The stop never takes: five queries, then the reason.
             Cas{1000, 0, {1, 0, 0, 0, 0, 0}, delai},
             // The stop, the first query, the start refused (the reload's answer is
             // not read).
             Cas{0, 1, {1}, refus},
             Cas{0, 2, {1, 0}, refus},
             Cas{0, 4, {1, 0, 3, 2}, refus},
             // A refused query of the second wait.
             Cas{0, 5, {1, 0, 3, 2, 0}, refus},
         }) {
        etat = 1;
        cible = -1;
        apres = c.apres;
        vues = 0;
        refus_nieme = c.refus_nieme;
        commandes.clear();
        hooks.errorLines.clear();
        server.clearLog();
        EXPECT_EQ(Relance_DAA(true), 1);
        std::vector<int> envoyees;
        for (const Bloc_Echange& b : server.received())
            envoyees.push_back(b.Entete.Type_Objet);
        EXPECT_EQ(envoyees, c.envoyees) << c.refus_nieme;
        ASSERT_EQ(hooks.errorLines.size(), 1u);
        EXPECT_EQ(hooks.errorLines[0], c.raison);
        EXPECT_TRUE(hooks.shown.empty());
    }
}

} // namespace
