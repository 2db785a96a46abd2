// The supervision screen against vsemu: the order of its first requests and
// the campaign it opens on, the trunk groups' states and buttons, a running
// campaign followed by the server's clock, and the answers that go wrong.

#include "support/SeededEmulator.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "campaigns/VEREStat.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "session/Enregistrement.h"
#include "support/Events.h"

namespace {

// Runs the supervision screen against an emulator seeded for the test, calls its handlers directly
// or clicks its grid, and compares the widgets with the request journal, the server's files and
// the messages recorded in hooks. A test builds a seed, starts the server, launches PROMO.3 if it
// needs a live campaign, and then opens the screen, which reads the server as it shows. The form
// comes from plat::formInstance, so a test that starts another emulator unloads it first, and
// TearDown unloads whatever is left.
class VEREStatE2E : public SeededEmulator
{
protected:
    void SetUp() override
    {
        SeededEmulator::SetUp();
        hooks.throwOnEnd = false;
    }
    void TearDown() override
    {
        // The form goes before the base fixture is torn down, the reverse of the order they came
        // in, so it does not outlive the session it talks through.
        unloadAndFlush<VEREStat>();
        SeededEmulator::TearDown();
    }

    // Showing the form is enough to make it send its first requests, so the emulator, the login,
    // the faults and any launch must be in place beforehand. The reference serves until
    // unloadAndFlush.
    VEREStat& ouvre()
    {
        VEREStat& f = plat::formInstance<VEREStat>()();
        f.Show();
        return f;
    }

    // Campaigns whose results the seed gives whole: name.index, trunk
    // group, state.
    static QJsonArray campagnes(std::initializer_list<std::tuple<const char*, int, int, int>> c)
    {
        QJsonArray a;
        for (const auto& [nom, indice, faisceau, etat] : c) {
            // The counts are the same for every campaign built here; the tests look for them on
            // the synthesis tab, as " 258" in Valeur[0] and " 201" in Valeur[2].
            a.append(QJsonObject{{"descripteur", nom},
                                 {"indice", indice},
                                 {"libelle", QStringLiteral("Campagne %1").arg(nom)},
                                 {"faisceau", faisceau},
                                 {"etat", etat},
                                 {"nb_destinataires", 258},
                                 {"nb_appels", 64},
                                 {"nb_non_appeles", 201}});
        }
        return a;
    }

    // A descriptor on trunk group 1 suspended from 12:00 to 14:00, with a
    // call list of `n` destinations (the first with a reference holding
    // ";"), and the campaigns `autres` given whole.
    QString seedPromo(int n = 50, const QJsonArray& autres = {})
    {
        // The clock test relies on these suspension hours and on trunk group 1, which puts PROMO.3
        // in the first row of the screen.
        const QJsonObject descripteur{
            {"nom", "PROMO"},
            {"libelle", "Promotion"},
            {"information", 1},
            {"nb_max_diffusions", 2},
            {"duree_silence", 5},
            {"nb_max_tentatives", 3},
            {"duree_max_sonnerie", 30},
            {"delai_entre_tentatives", 0},
            {"faisceau", 1},
            {"appli_appelee", 540},
            {"repetition", QJsonArray{0, 1, 1, 0, 0, 1, 1, 0}},
            {"nature", 0},
            {"heure_debut_suspension", 12},
            {"minute_debut_suspension", 0},
            {"heure_fin_suspension", 14},
            {"minute_fin_suspension", 0},
            {"listes",
             QJsonArray{QJsonObject{
                 {"nom", "CLIENTS"}, {"type", 1}, {"application", -1}, {"information", -1}}}}};
        // One fixed destination plus the range 1 to n - 1 makes n in total: with n = 5, the "VIP"
        // client and clients 1 to 4. The synthesis then shows " 5".
        const QJsonObject liste{
            {"nom", "CLIENTS"},
            {"libelle", "Clients"},
            {"destinataires", QJsonArray{QJsonObject{{"numero", "0472000000"},
                                                     {"libelle", "Client \"VIP\""},
                                                     {"reference_1", "a;b"}},
                                         QJsonObject{{"de", 1},
                                                     {"a", n - 1},
                                                     {"numero", "04720%n"},
                                                     {"libelle", "Client %i"}}}}};
        return seed({{"descripteurs", QJsonArray{descripteur}},
                     {"listes", QJsonArray{liste}},
                     {"campagnes", autres}});
    }

    // Launches PROMO index 3 on 12/05/2025 at hh:mm.
    static void lance(int heures, int minutes)
    {
        // ASSERT leaves this function alone, not the test, which is why callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(Requete_Code(Req_Lance_Campagne, 0, Refus::Affiche,
                               [&](Bloc_Entete& e) {
                                   // The index goes in its own field and the bare descriptor name
                                   // in 13 bytes, whereas the requests about an existing campaign
                                   // carry "PROMO.3" in 16.
                                   e.Ident_Objet = 3;
                                   e.Ref_Cible = 9999;
                                   // The date is packed as year in the upper 16 bits, then one
                                   // byte for the month and one for the day: 12/05/2025 gives
                                   // 0x07E9050C.
                                   e.Index_Debut = 2025 * 65536 + 5 * 256 + 12;
                                   // The hour takes the top byte and the minutes the next one:
                                   // 11:59 gives 0x0B3B0000.
                                   e.Nb_Max = heures * 16777216 + minutes * 65536;
                                   conv_string_byte(QStringLiteral("PROMO"), 13, e.Nom_Requete);
                               }),
                  Issue::Acceptee);
    }

    // The screen writes its numbers with a leading blank, hence the trim. An empty text gives 0,
    // so the synthesis must have been read before this is called.
    static int appels(const VEREStat& f) { return f.Valeur[1]->text().trimmed().toInt(); }

    // The state of campaign `label` as the server gives it (211); -1 when
    // it has none.
    static int32_t etat(const char* label)
    {
        // Asks the server directly, past the screen, and silently, so polling a campaign adds no
        // message to those the tests count. It does add a 211 to the journal.
        const Issue issue =
            Requete_Code(Req_Res_Glob, 0, Refus::Silencieux, [label](Bloc_Entete& e) {
                conv_string_byte(QString::fromLatin1(label), 16, e.Nom_Requete);
                e.Index_Debut = 1000;
            });
        if (issue != Issue::Acceptee)
            return -1;
        Res_Glob r{};
        // The answer is decoded from the session's block straight after the exchange, before
        // another request has a chance to use that block.
        AAPrd_Res_Glob(Session().Bloc, r);
        return r.Etat;
    }

    // Starts vsemu on `graine` with the server's clock at `horloge`, its
    // campaigns calling `cadence` times a second, and its faults, logged in.
    void demarre(const QString& graine, const char* horloge, const QStringList& fautes = {},
                 int cadence = 1)
    {
        // If the emulator does not start, this returns before the login is tried. The caller still
        // needs its own ASSERT_NO_FATAL_FAILURE to stop there too.
        ASSERT_NO_FATAL_FAILURE(startEmulator(graine, fautes,
                                              {"--clock", QString::fromLatin1(horloge), "--pace",
                                               QString::number(cadence)}));
        login("7777");
        // The destinations tab gets its results file by FTP, so the account is set up here for the
        // tests that choose a campaign in Combo2.
        compteFtp();
    }

    // The grid's rows below the header, cells joined by "|".
    static QStringList lignes(const VEREStat& f)
    {
        QStringList l;
        // Row 0 is the header, so grid row r lands at index r - 1 of the list. Folded rows, of
        // height 0, are included.
        for (int r = 1; r < f.FGdesti->Rows(); ++r) {
            QStringList cellules;
            for (int c = 0; c < f.FGdesti->Cols(); ++c)
                cellules << f.FGdesti->TextMatrix(r, c);
            l << cellules.join(u'|');
        }
        return l;
    }
};

TEST_F(VEREStatE2E, OpensOnTheHighestBusyTrunkGroupAndIdleRowsDoNothing)
{
    // Both campaigns are running (state 2), on trunk groups 1 and 3, which leaves groups 2 and 4
    // idle for the clicks below.
    ASSERT_NO_FATAL_FAILURE(
        start(seed({{"campagnes", campagnes({{"PROMO", 3, 1, 2}, {"RAPPEL", 1, 3, 2}})}})));
    VEREStat& f = ouvre();
    // The journal also holds what the login sent, so just the last two codes are compared; the
    // size is checked before stepping back from the end.
    const std::vector<int> tous = codes();
    ASSERT_GE(tous.size(), 2u);
    EXPECT_EQ(std::vector<int>(tous.end() - 2, tous.end()),
              (std::vector<int>{Req_Liste_Camp, Req_Etat_Faisceaux}));
    EXPECT_EQ(f.Campagne_Choisie(), QStringLiteral("RAPPEL.1"));
    EXPECT_EQ(f.Combo2->currentText().trimmed(), QStringLiteral("RAPPEL.1"));
    EXPECT_EQ(f.Combo1->count(), 2);
    // The widget arrays count from 0 and the trunk groups from 1: group 1 is Nomc[0], group 3 is
    // Etatc[2]. State texts are padded with blanks to 12 characters.
    EXPECT_EQ(f.Nomc[0]->text(), QStringLiteral("PROMO.3"));
    EXPECT_TRUE(f.Nomc[1]->text().trimmed().isEmpty());
    EXPECT_TRUE(f.Nomc[3]->text().trimmed().isEmpty());
    EXPECT_EQ(f.Etatc[2]->text(), QStringLiteral("EN COURS    "));

    // Clicks on idle rows must leave this count as it is and keep the campaign chosen; the click
    // on PROMO.3's row adds exactly one read.
    const size_t lus = journal(Req_Etat_Faisceaux).size();
    f.Nomc_Click(1);
    f.Nomc_Click(3);
    EXPECT_EQ(journal(Req_Etat_Faisceaux).size(), lus);
    EXPECT_EQ(f.Campagne_Choisie(), QStringLiteral("RAPPEL.1"));
    f.Nomc_Click(0);
    EXPECT_EQ(journal(Req_Etat_Faisceaux).size(), lus + 1);

    // The synthesis of the campaign chosen on the trunk groups' tab.
    f.TabaapSTAT_Click(1);
    const auto demandes = journal(Req_Res_Glob);
    // Exactly one: the synthesis is not asked for while the trunk groups' tab is up, and opening
    // its tab asks once.
    ASSERT_EQ(demandes.size(), 1u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(demandes[0].Nom_Requete), 16),
              QByteArray("PROMO.3         "));
    EXPECT_EQ(demandes[0].Index_Debut, 1000);
    EXPECT_EQ(f.Label[31]->text(), QStringLiteral("Campagne PROMO"));
    EXPECT_EQ(f.Label[32]->text(), QStringLiteral("EN COURS    "));
    EXPECT_EQ(f.Valeur[0]->text(), QStringLiteral(" 258"));
    EXPECT_EQ(f.Valeur[2]->text(), QStringLiteral(" 201"));
    EXPECT_EQ(f.Valeur[13]->text(), QStringLiteral(" 0"));
    EXPECT_EQ(f.Faisceau_Campagne, 1);
    // Indexes 0 to 3 are the stop buttons of the trunk groups' rows; 4 is the one on the synthesis
    // tab.
    EXPECT_TRUE(f.Carret[4]->isEnabled());
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(VEREStatE2E, EachTrunkGroupsStateEnablesItsButtons)
{
    // One campaign per trunk group, covering the states other than "running": 1 reads DIFFEREE, 3
    // ARRETEE, 5 SUSPENDUE and 4 TERMINEE, in the order of the table below.
    ASSERT_NO_FATAL_FAILURE(start(
        seed({{"campagnes",
               campagnes({{"A", 1, 1, 1}, {"B", 1, 2, 3}, {"C", 1, 3, 5}, {"D", 1, 4, 4}})}})));
    VEREStat& f = ouvre();
    // A deferred or suspended campaign can be stopped, a stopped one resumed, and a finished one
    // neither.
    const struct
    {
        const char* etat;
        bool arret;
        bool reprise;
    } attendus[] = {{"DIFFEREE    ", true, false},
                    {"ARRETEE     ", false, true},
                    {"SUSPENDUE   ", true, false},
                    {"TERMINEE    ", false, false}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.Etatc[i]->text(), QString::fromLatin1(attendus[i].etat));
        EXPECT_EQ(f.Carret[i]->isEnabled(), attendus[i].arret);
        EXPECT_EQ(f.Creprise[i]->isEnabled(), attendus[i].reprise);
    }
    // The opening choice goes by the trunk group's number and not by the state: D.1 is finished,
    // yet it is picked because it sits on group 4.
    EXPECT_EQ(f.Campagne_Choisie(), QStringLiteral("D.1"));
}

// A campaign launched at 10:00 calls on as the server's clock runs; at 12:30
// it is inside its suspension hours and makes no call.
TEST_F(VEREStatE2E, ARunningCampaignFollowsTheServersClock)
{
    // The second case launches at 11:59, just before the suspension starts, and sets the server's
    // clock 31 minutes later, inside it.
    const struct
    {
        const char* horloge;
        int heures;
        int minutes;
        const char* etat;
        bool croit;
    } cas[] = {{"2025-05-12 10:00", 10, 0, "EN COURS    ", true},
               {"2025-05-12 12:30", 11, 59, "SUSPENDUE   ", false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.horloge);
        ASSERT_NO_FATAL_FAILURE(startEmulator(
            seedPromo(), {}, {"--clock", QString::fromLatin1(c.horloge), "--pace", "1"}));
        login("7777");
        ASSERT_NO_FATAL_FAILURE(lance(c.heures, c.minutes));
        VEREStat& f = ouvre();
        EXPECT_EQ(f.Campagne_Choisie(), QStringLiteral("PROMO.3"));
        EXPECT_EQ(f.Nomc[0]->text(), QStringLiteral("PROMO.3"));
        f.TabaapSTAT_Click(1);
        EXPECT_EQ(f.Label[32]->text(), QString::fromLatin1(c.etat));
        const int avant = appels(f);
        // At one call a second, a little over two seconds leaves room for the count to move in the
        // first case.
        QTest::qWait(2100);
        // Clicking the tab again reads the synthesis afresh; without it the two counts would come
        // from the same answer.
        f.TabaapSTAT_Click(1);
        EXPECT_EQ(f.Label[32]->text(), QString::fromLatin1(c.etat));
        if (c.croit) {
            EXPECT_GT(appels(f), avant);
        } else {
            // Compared with the earlier count and not with zero, since the campaign may have
            // called during the minute before its suspension.
            EXPECT_EQ(appels(f), avant);
        }
        EXPECT_TRUE(hooks.shown.empty());
        unloadAndFlush<VEREStat>();
    }
}

// Answers that come twice, cut or refused: the operator is told of a cut or
// refused one, the screen shows nothing it did not read (no campaign to stop
// on a trunk group whose answer was cut), and the next exchange gets its own
// answer.
TEST_F(VEREStatE2E, ReadsWhoseAnswersGoWrong)
{
    // RAPPEL.1 is stopped (state 3), so its row offers the resume button that the reads further
    // down look for.
    const QString graine =
        seed({{"campagnes", campagnes({{"PROMO", 3, 1, 2}, {"RAPPEL", 1, 3, 3}})}});
    // The number in a fault is a request code: 240 is the campaign list, 210 the trunk groups, 211
    // the synthesis. A cut or refused 210 empties the trunk group's row and a cut or refused 211
    // the synthesis, while a doubled answer changes nothing on the screen.
    const struct
    {
        const char* faute;
        // The start of the message shown; empty: none.
        const char* message;
        // What tab 0 shows of trunk group 1, and tab 1 of the campaign.
        const char* faisceau1;
        const char* synthese;
    } cas[] = {
        {"double:240", "", "PROMO.3", " 258"},
        {"cut:240", "La réponse du serveur est incomplète", "PROMO.3", " 258"},
        {"refuse:240,65535,1", "", "PROMO.3", " 258"},
        {"double:210", "", "PROMO.3", " 258"},
        {"cut:210", "La réponse du serveur est incomplète", "", " 258"},
        {"refuse:210,65508,1", " Campagne spécifiée inexistante ", "", " 258"},
        {"double:211", "", "PROMO.3", " 258"},
        {"cut:211", "La réponse du serveur est incomplète", "PROMO.3", ""},
        {"refuse:211,65508,1", " Campagne spécifiée inexistante ", "PROMO.3", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.faute);
        ASSERT_NO_FATAL_FAILURE(startEmulator(graine, {QString::fromLatin1(c.faute)}));
        login("7777");
        // Cleared after the login, so the count below covers the screen's own messages.
        hooks.shown.clear();
        VEREStat& f = ouvre();
        EXPECT_EQ(f.Nomc[0]->text(), QString::fromUtf8(c.faisceau1));
        // Nothing to stop on a row that was not read.
        EXPECT_EQ(f.Carret[0]->isEnabled(), !QString::fromUtf8(c.faisceau1).isEmpty());
        // The screen does not open on PROMO.3 by itself, so the campaign is named here. In the 240
        // cases the synthesis still has to come up, although the list went wrong.
        f.Combo1->setCurrentText(QStringLiteral("PROMO.3"));
        f.Combo1_Click();
        EXPECT_EQ(f.Valeur[0]->text(), QString::fromUtf8(c.synthese));
        EXPECT_EQ(f.Carret[4]->isEnabled(), !QString::fromUtf8(c.synthese).isEmpty());
        const QString message = QString::fromUtf8(c.message);
        // No message is expected here, which has to be tested by count: startsWith would accept
        // any text when given an empty one.
        if (message.isEmpty()) {
            EXPECT_TRUE(hooks.shown.empty()) << hooks.shown.size();
        } else {
            ASSERT_EQ(hooks.shown.size(), 1u);
            EXPECT_TRUE(hooks.shown[0].text.startsWith(message))
                << hooks.shown[0].text.toStdString();
        }
        // The next exchanges of the other requests get their own answers.
        const QString faute = QString::fromLatin1(c.faute);
        if (!faute.contains(QStringLiteral("210"))) {
            // A second copy or a leftover piece of the faulty answer would be taken for the reply
            // to this request and show up as wrong rows.
            f.Rafraichit_Onglet(0);
            EXPECT_EQ(f.Nomc[2]->text(), QStringLiteral("RAPPEL.1"));
            EXPECT_TRUE(f.Creprise[2]->isEnabled());
        }
        if (!faute.contains(QStringLiteral("211"))) {
            f.Rafraichit_Onglet(1);
            EXPECT_EQ(f.Valeur[0]->text(), QStringLiteral(" 258"));
        }
        // Reading the screen, even badly, must never send a stop or resume command.
        EXPECT_EQ(journal(Req_Cde_Campagne).size(), 0u);
        unloadAndFlush<VEREStat>();
    }
}

// Stop and resume from either tab: what 213 carries, what the synthesis
// then shows, and a refused command told before the tab is read again.
TEST_F(VEREStatE2E, StopAndResumeFromEitherTab)
{
    // RAPPEL.1 is given whole and already running on trunk group 3, so the screen opens on it and
    // PROMO.3 has to be chosen by hand.
    const QString graine = seedPromo(50, campagnes({{"RAPPEL", 1, 3, 2}}));
    ASSERT_NO_FATAL_FAILURE(demarre(graine, "2025-05-12 10:00"));
    ASSERT_NO_FATAL_FAILURE(lance(10, 0));
    VEREStat& f = ouvre();
    EXPECT_EQ(f.Campagne_Choisie(), QStringLiteral("RAPPEL.1"));
    f.Combo1->setCurrentText(QStringLiteral("PROMO.3"));
    f.Combo1_Click();
    EXPECT_EQ(f.Label[32]->text(), QStringLiteral("EN COURS    "));
    f.Carret_Click(4);
    auto commandes = journal(Req_Cde_Campagne);
    ASSERT_EQ(commandes.size(), 1u);
    // Ident_Objet carries the trunk group, here 1 for PROMO.3. Index_Debut carries the order: 1
    // stops, and 2, seen further down, resumes.
    EXPECT_EQ(commandes[0].Ident_Objet, 1);
    EXPECT_EQ(commandes[0].Index_Debut, 1);
    // Seventeen bytes are compared so that the zero after the 16-byte padded name is checked as
    // well.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(commandes[0].Nom_Requete), 17),
              QByteArray("PROMO.3         \0", 17));
    EXPECT_EQ(f.Label[32]->text(), QStringLiteral("ARRETEE     "));
    // The date and time of the stop come from the server's clock, set to 12/05/2025 10:00;
    // resuming puts the empty mask back.
    EXPECT_EQ(f.MaskEdBox1->text(), QStringLiteral("12/05/25"));
    EXPECT_EQ(f.MaskEdBox2->text(), QStringLiteral("10:00"));
    EXPECT_TRUE(f.Creprise[4]->isEnabled());
    EXPECT_FALSE(f.Carret[4]->isEnabled());
    const int arretee = appels(f);
    // Longer than the one second between calls, so a campaign that was still calling would show a
    // higher count after the next read.
    QTest::qWait(1100);
    f.Combo1_Click();
    EXPECT_EQ(appels(f), arretee) << "a stopped campaign makes no call";
    f.Creprise_Click(4);
    EXPECT_EQ(journal(Req_Cde_Campagne).back().Index_Debut, 2);
    EXPECT_EQ(f.Label[32]->text(), QStringLiteral("EN COURS    "));
    EXPECT_EQ(f.MaskEdBox1->text(), QStringLiteral("__/__/__"));

    // The stop of row 3 is RAPPEL.1's, whatever the synthesis showed.
    f.TabaapSTAT_Click(0);
    // Combo1's handler is deliberately not called: the combo names PROMO.3 while the button
    // clicked belongs to the third row, whose campaign must win.
    f.Combo1->setCurrentText(QStringLiteral("PROMO.3"));
    f.Carret_Click(2);
    commandes = journal(Req_Cde_Campagne);
    // Button index 2 becomes trunk group 3 in the request.
    EXPECT_EQ(commandes.back().Ident_Objet, 3);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(commandes.back().Nom_Requete), 16),
              QByteArray("RAPPEL.1        "));
    EXPECT_EQ(f.Etatc[2]->text(), QStringLiteral("ARRETEE     "));
    EXPECT_TRUE(f.Creprise[2]->isEnabled());
    EXPECT_TRUE(hooks.shown.empty());
    unloadAndFlush<VEREStat>();

    // A second emulator, with the same seed and each command refused. The earlier form was
    // unloaded first so that the new one starts from this server.
    ASSERT_NO_FATAL_FAILURE(demarre(graine, "2025-05-12 10:00", {"refuse:213,65508"}));
    ASSERT_NO_FATAL_FAILURE(lance(10, 0));
    VEREStat& g = ouvre();
    g.Combo1->setCurrentText(QStringLiteral("PROMO.3"));
    g.Combo1_Click();
    g.Carret_Click(4);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].title, QStringLiteral("ERROR  (65508)"));
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral(" Campagne spécifiée inexistante "));
    // The refused stop left PROMO.3 running, and the screen says so.
    EXPECT_EQ(g.Label[32]->text(), QStringLiteral("EN COURS    "));
    // One read comes from choosing PROMO.3 and one follows the refusal. The journal counts for
    // this emulator, not for the first half of the test.
    EXPECT_EQ(journal(Req_Res_Glob).size(), 2u) << "the tab is read again after the refusal";
}

// Tab 2 on a finished campaign: the rows of the results file the server
// wrote, each destination's earlier calls folded under it.
TEST_F(VEREStatE2E, DestinationsShowTheServersResultsFileFolded)
{
    // A hundred calls a second let the 20 destinations and their retries finish while the test
    // waits.
    ASSERT_NO_FATAL_FAILURE(demarre(seedPromo(20), "2025-05-12 10:00", {}, 100));
    ASSERT_NO_FATAL_FAILURE(lance(10, 0));
    // Its calls count from the launch: done within a second.
    EXPECT_TRUE(QTest::qWaitFor([] { return etat("PROMO.3") == 4; }, 10000));
    VEREStat& f = ouvre();
    f.Combo2->setCurrentText(QStringLiteral("PROMO.3"));
    f.Combo2_Click();
    const auto demandes = journal(Req_Res_Desti);
    ASSERT_EQ(demandes.size(), 1u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(demandes[0].Nom_Requete), 16),
              QByteArray("PROMO.3         "));
    EXPECT_EQ(demandes[0].Index_Debut, 1000);
    EXPECT_EQ(f.Campagne_Choisie(), QStringLiteral("PROMO.3"));
    EXPECT_TRUE(hooks.shown.empty());

    // The expected rows come from the server's file through the same conversion functions the
    // screen's arrays feed. This checks which rows appear and in what order, not the wording of
    // the cells.
    std::vector<Desti> fichier;
    ASSERT_EQ(Lit_Fichier_Resultats(serverContent(QStringLiteral("RESULTATS/PROMO.3")), fichier),
              Refus_Campagne::Aucun);
    ASSERT_EQ(fichier.size(), 20u);
    QStringList attendues;
    int repliables = -1;
    for (const Desti& d : fichier) {
        attendues << AAPconv_Desti_rg2(d, Ligne_Destinataire, f.Noms_Types,
                                       f.Noms_Etats_Destinataire, f.Noms_Resultats_Appel)
                         .replace(u'\t', u'|');
        // The destination's row has just been appended, so the list's size is its grid row: the
        // first destination gives 1, below the header at 0.
        if (d.Nb_Appels >= 2 && repliables < 0)
            repliables = attendues.size();
        // The last call is shown on the destination's own row, so the earlier ones start at
        // Nb_Appels - 2 and run back to 0. With 3 calls, rows for calls 1 and 0 follow; with 0 or
        // 1 call, none.
        for (int j = d.Nb_Appels - 2; j >= 0; --j)
            attendues << AAPconv_Desti_rg2(d, j, f.Noms_Types, f.Noms_Etats_Destinataire,
                                           f.Noms_Resultats_Appel)
                             .replace(u'\t', u'|');
    }
    EXPECT_EQ(lignes(f), attendues);
    ASSERT_GT(repliables, 0) << "a destination called again";
    // A blank mark in column 0 denotes an earlier call, and right after loading exactly those rows
    // have height 0.
    for (int r = 1; r < f.FGdesti->Rows(); ++r)
        EXPECT_EQ(f.FGdesti->RowHeight(r) == 0, f.FGdesti->TextMatrix(r, 0) == u' ') << r;
    // Unfolded, then folded again from one of its calls.
    f.FGdesti_Click(repliables);
    EXPECT_EQ(f.FGdesti->TextMatrix(repliables, 0), QStringLiteral("-"));
    EXPECT_GT(f.FGdesti->RowHeight(repliables + 1), 0);
    // The click lands on a call's row, and it is the destination above that must fold.
    f.FGdesti_Click(repliables + 1);
    EXPECT_EQ(f.FGdesti->TextMatrix(repliables, 0), QStringLiteral("+"));
    EXPECT_EQ(f.FGdesti->RowHeight(repliables + 1), 0);
}

// A refused or cut 214, a file the server does not serve, a campaign with
// no results and a label that is no plain file name: the header row alone;
// a doubled answer is shown once.
TEST_F(VEREStatE2E, ResultsThatCannotBeShownLeaveTheHeaderRow)
{
    // RAPPEL.1 is seeded without results. The other name holds a control character, which a plain
    // file name cannot.
    const QString graine = seedPromo(
        5, QJsonArray{
               QJsonObject{{"descripteur", "RAPPEL"}, {"indice", 1}, {"faisceau", 3}, {"etat", 4}},
               QJsonObject{{"descripteur", QStringLiteral("X\u0007Y")},
                           {"indice", 1},
                           {"faisceau", 2},
                           {"etat", 4}}});
    const struct
    {
        const char* nom;
        const char* faute;
        const char* campagne;
        // The start of the message shown; empty: none.
        const char* message;
        bool entete_seule;
    } cas[] = {
        {"refused", "refuse:214,65508", "PROMO.3", " Campagne spécifiée inexistante ", true},
        {"cut", "cut:214", "PROMO.3", "La réponse du serveur est incomplète", true},
        {"doubled", "double:214", "PROMO.3", "", false},
        {"not served", "ftp-missing:PROMO.3", "PROMO.3", "", true},
        {"no results", "", "RAPPEL.1", "", true},
        {"no plain name", "", "X\u0007Y.1", "Ce nom de campagne", true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        QStringList fautes;
        // An empty string means no fault, and must not be passed to the emulator as one.
        if (*c.faute != 0)
            fautes << QString::fromLatin1(c.faute);
        ASSERT_NO_FATAL_FAILURE(demarre(graine, "2025-05-12 10:00", fautes));
        // Launched ten minutes before the server's clock, so at one call a second the five
        // destinations have had ample time to be called.
        ASSERT_NO_FATAL_FAILURE(lance(9, 50));
        VEREStat& f = ouvre();
        // A stale row is planted below the header. It must be gone whatever happens to the read,
        // which shows that the grid is emptied and not merely left unfilled.
        f.FGdesti->AddItem(QStringLiteral("+|d'avant").replace(u'|', u'\t'));
        hooks.shown.clear();
        f.Combo2->setCurrentText(QString::fromUtf8(c.campagne));
        f.Combo2_Click();
        if (c.entete_seule) {
            EXPECT_EQ(f.FGdesti->Rows(), 1);
        } else {
            // Five destinations and the header make at least six rows; earlier calls may add more.
            EXPECT_GT(f.FGdesti->Rows(), 5);
            EXPECT_NE(f.FGdesti->TextMatrix(1, 1), QStringLiteral("d'avant"));
        }
        const QString message = QString::fromUtf8(c.message);
        // These two cases show nothing. strcmp compares the characters, where == on two char
        // pointers would compare addresses.
        if (std::strcmp(c.nom, "no results") == 0 || std::strcmp(c.nom, "doubled") == 0) {
            EXPECT_TRUE(hooks.shown.empty());
        } else {
            ASSERT_EQ(hooks.shown.size(), 1u);
            // The "not served" case has no fixed opening text, so it is held to naming the file,
            // PROMO.3. For the others contains gets an empty string, which is true of any text.
            EXPECT_TRUE(hooks.shown[0].text.startsWith(message) &&
                        hooks.shown[0].text.contains(c.nom == std::string("not served")
                                                         ? QStringLiteral("PROMO.3")
                                                         : QString()))
                << hooks.shown[0].text.toStdString();
        }
        // The next exchange gets its own answer.
        f.Combo1->setCurrentText(QStringLiteral("PROMO.3"));
        f.Rafraichit_Onglet(1);
        EXPECT_EQ(f.Valeur[0]->text(), QStringLiteral(" 5"));
        unloadAndFlush<VEREStat>();
    }
}

// PROMO.3 shown, then RAPPEL.1 chosen and its read refused: while the
// message is up, the tab shows RAPPEL.1 and nothing of PROMO.3.
TEST_F(VEREStatE2E, ARefusedReadShowsItsMessageOverTheChosenCampaignEmptied)
{
    const QString graine =
        seedPromo(5, QJsonArray{QJsonObject{
                         {"descripteur", "RAPPEL"}, {"indice", 1}, {"faisceau", 3}, {"etat", 3}}});
    // The same scenario runs for the synthesis (Combo1) and for the destinations (Combo2).
    for (const int requete : {Req_Res_Glob, Req_Res_Desti}) {
        SCOPED_TRACE(requete);
        // The final 2 aims the refusal at the second such request: the read of PROMO.3 succeeds
        // and the one of RAPPEL.1 fails.
        ASSERT_NO_FATAL_FAILURE(demarre(graine, "2025-05-12 10:00",
                                        {QStringLiteral("refuse:%1,65508,2").arg(requete)}));
        ASSERT_NO_FATAL_FAILURE(lance(9, 50));
        VEREStat& f = ouvre();
        const bool synthese = requete == Req_Res_Glob;
        QComboBox* combo = synthese ? f.Combo1 : f.Combo2;
        const auto choisit = [&](const char* campagne) {
            combo->setCurrentText(QString::fromLatin1(campagne));
            if (synthese)
                f.Combo1_Click();
            else
                f.Combo2_Click();
        };
        hooks.shown.clear();
        choisit("PROMO.3");
        // PROMO.3 must really have filled the tab first, or finding it empty later would prove
        // nothing.
        ASSERT_TRUE(hooks.shown.empty());
        if (synthese) {
            ASSERT_EQ(f.Valeur[0]->text(), QStringLiteral(" 5"));
            ASSERT_FALSE(f.Label[31]->text().isEmpty());
            ASSERT_FALSE(f.Label[32]->text().trimmed().isEmpty());
        } else {
            ASSERT_GT(f.FGdesti->Rows(), 5);
        }
        QString vu_combo;
        QStringList vu;
        // The hook runs when the message is shown, so it records what lies behind it at that
        // moment. Looking after choisit returns would miss values cleared too late.
        hooks.onShown = [&](const plat::TestHooks::Shown&) {
            vu_combo = combo->currentText().trimmed();
            // The order matters to the checks below: entries 0 and 1 are the labels, 2 to 15 the
            // fourteen values, 16 the stop button and 17 the grid's row count.
            vu << f.Label[31]->text() << f.Label[32]->text();
            for (const QLabel* v : f.Valeur)
                vu << v->text();
            vu << QString::number(f.Carret[4]->isEnabled()) << QString::number(f.FGdesti->Rows());
        };
        choisit("RAPPEL.1");
        // Removed at once, since the lambda refers to variables that end with this pass of the
        // loop.
        hooks.onShown = nullptr;
        ASSERT_EQ(hooks.shown.size(), 1u);
        EXPECT_EQ(hooks.shown[0].text, QStringLiteral(" Campagne spécifiée inexistante "));
        EXPECT_EQ(vu_combo, QStringLiteral("RAPPEL.1"));
        if (synthese) {
            // Joined, the two labels and the fourteen values give an empty string when not one of
            // them holds a character.
            EXPECT_EQ(vu.mid(0, 16).join(QString()), QString()) << vu.join(u'|').toStdString();
            EXPECT_EQ(vu[16], QStringLiteral("0")) << "nothing to stop";
        } else {
            EXPECT_EQ(vu.back(), QStringLiteral("1")) << "the header row alone";
        }
        unloadAndFlush<VEREStat>();
        hooks.shown.clear();
    }
}

// The demo: PROMO.3 runs on trunk group 1, RAPPEL.1 on trunk group 3.
TEST_F(VEREStatE2E, TheDemoOpensOnRappel)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    login("7777");
    VEREStat& f = ouvre();
    EXPECT_EQ(f.Campagne_Choisie(), QStringLiteral("RAPPEL.1"));
    EXPECT_EQ(f.Nomc[0]->text(), QStringLiteral("PROMO.3"));
    EXPECT_TRUE(f.Nomc[1]->text().isEmpty());
    EXPECT_EQ(f.Nomc[2]->text(), QStringLiteral("RAPPEL.1"));
    EXPECT_TRUE(f.Nomc[3]->text().isEmpty());
    // Trunk groups 2 and 4 carry no campaign in the demo, so their rows have nothing to stop.
    EXPECT_FALSE(f.Carret[1]->isEnabled());
    EXPECT_FALSE(f.Carret[3]->isEnabled());
}

// A campaign's name is the server's: one holding a blank, or any character
// the server stores, has its results fetched under that name and shown.
TEST_F(VEREStatE2E, ResultsOfACampaignWhoseNameHoldsABlankShow)
{
    // One destination without a call and one with a single call: neither has earlier calls, so
    // each takes one row.
    const QJsonArray resultats{
        QJsonObject{{"numero", "0472000001"}, {"libelle", "Dupont"}, {"etat", 1}},
        QJsonObject{{"numero", "0472000002"},
                    {"libelle", "Martin"},
                    {"etat", 3},
                    {"appels",
                     QJsonArray{QJsonObject{{"resultat", 5}, {"quand", "2025-05-12 10:00:05"}}}}}};
    // The blank and the * are refused in the name of a call list typed by the operator, but here
    // the name comes from the server and has to be taken as it is.
    for (const char* nom : {"MA PROMO", "PRIX*ÉTÉ"}) {
        SCOPED_TRACE(nom);
        const QString campagne = QString::fromUtf8(nom) + QStringLiteral(".1");
        ASSERT_NO_FATAL_FAILURE(start(
            seed({{"campagnes", QJsonArray{QJsonObject{{"descripteur", QString::fromUtf8(nom)},
                                                       {"indice", 1},
                                                       {"faisceau", 1},
                                                       {"etat", 4},
                                                       {"resultats", resultats}}}}})));
        compteFtp();
        VEREStat& f = ouvre();
        hooks.shown.clear();
        f.Combo2->setCurrentText(campagne);
        f.Combo2_Click();
        // gtest evaluates what follows << when the check fails, that is, when there is a message,
        // so shown[0] exists by then.
        EXPECT_TRUE(hooks.shown.empty()) << hooks.shown[0].text.toStdString();
        ASSERT_EQ(f.FGdesti->Rows(), 3);
        EXPECT_EQ(f.FGdesti->TextMatrix(1, 2), QStringLiteral("Dupont"));
        EXPECT_EQ(f.FGdesti->TextMatrix(2, 2), QStringLiteral("Martin"));
        // The local copy keeps the campaign's name and must match the server's file byte for byte.
        EXPECT_EQ(dir.read(QStringLiteral("temp/") + campagne),
                  serverContent(QStringLiteral("RESULTATS/") + campagne));
        unloadAndFlush<VEREStat>();
    }
}

// The demo's RAPPEL.1, then PROMO.1 (whose earlier calls are folded), then
// RAPPEL.1 again: every destination of the server's file shows. Then
// PROMO.1 again, whose destinations' earlier calls fold and unfold under
// the operator's clicks, in the view as in the grid.
TEST_F(VEREStatE2E, DestinationsShownAfterAnotherCampaignShowEveryDestination)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    login("7777");
    compteFtp();
    VEREStat& f = ouvre();
    // Gives the grid a real area, since this test clicks at positions in the view.
    f.resize(1000, 700);
    plat::VueGrille& g = *f.FGdesti;
    const auto choisit = [&f](const char* campagne) {
        f.Combo2->setCurrentText(QString::fromLatin1(campagne));
        f.Combo2_Click();
        // Lets pending layout and paint events run before the view's rows are examined.
        QCoreApplication::processEvents();
    };
    // The rows the operator sees, cells joined by "|", one a line.
    const auto vues = [&f, &g] {
        QStringList l;
        const QStringList toutes = lignes(f);
        for (int r = 1; r < g.Rows(); ++r) {
            // The header is not a row of the model, so grid row r is view row r - 1. A row counts
            // as seen when it is neither hidden nor of zero height.
            if (!g.isRowHidden(r - 1) && g.rowHeight(r - 1) > 0)
                l << toutes.value(r - 1);
        }
        return l.join(u'\n').toStdString();
    };
    // The destinations of the campaign's results file on the server, each
    // row shown, and the rows of those with earlier calls.
    const auto montreChaqueDestinataire = [&](const char* campagne) {
        std::vector<Desti> fichier;
        EXPECT_EQ(
            Lit_Fichier_Resultats(
                serverContent(QStringLiteral("RESULTATS/") + QLatin1String(campagne)), fichier),
            Refus_Campagne::Aucun);
        QStringList destinations;
        std::vector<int> repliables;
        int ligne = 1;
        for (const Desti& d : fichier) {
            destinations << AAPconv_Desti_rg2(d, Ligne_Destinataire, f.Noms_Types,
                                              f.Noms_Etats_Destinataire, f.Noms_Resultats_Appel)
                                .replace(u'\t', u'|');
            if (d.Nb_Appels >= 2)
                repliables.push_back(ligne);
            // A destination takes one row even without a call, otherwise one per call. For 0, 1
            // and 3 calls, ligne goes 1, 2, 3, 6, and its final value is the grid's row count with
            // the header.
            ligne += std::max(1, static_cast<int>(d.Nb_Appels));
        }
        EXPECT_GE(fichier.size(), 6u) << campagne;
        EXPECT_EQ(g.Rows(), ligne) << campagne;
        EXPECT_EQ(vues(), destinations.join(u'\n').toStdString())
            << campagne << ": each destination, its calls folded";
        return repliables;
    };

    choisit("RAPPEL.1");
    ASSERT_NO_FATAL_FAILURE(montreChaqueDestinataire("RAPPEL.1"));
    choisit("PROMO.1");
    // PROMO.1 needs at least one folded destination, or coming back to RAPPEL.1 would test
    // nothing.
    ASSERT_FALSE(montreChaqueDestinataire("PROMO.1").empty()) << "destinations called again";
    // Rows hidden for PROMO.1's folded calls must not stay hidden here, where the same positions
    // hold destinations of RAPPEL.1.
    choisit("RAPPEL.1");
    montreChaqueDestinataire("RAPPEL.1");
    choisit("PROMO.1");
    const std::vector<int> repliables = montreChaqueDestinataire("PROMO.1");
    EXPECT_TRUE(hooks.shown.empty());

    // A click on a destination unfolds its calls, a click on one of them
    // folds them again.
    const auto clique = [&g](int r) {
        const QModelIndex index = g.model()->index(r - 1, 1);
        // Scrolled into view first, because a rectangle outside the viewport could not receive the
        // click.
        g.scrollTo(index);
        const QRect rect = g.visualRect(index);
        ASSERT_TRUE(rect.isValid() && rect.height() > 0) << r;
        // Sent to the viewport, the widget that receives an item view's mouse events, so the click
        // takes the operator's path and not a direct call to FGdesti_Click.
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, rect.center());
    };
    const std::string pliees = vues();
    for (const int r : repliables) {
        SCOPED_TRACE(r);
        ASSERT_NO_FATAL_FAILURE(clique(r));
        EXPECT_EQ(g.TextMatrix(r, 0), QStringLiteral("-"));
        // The earlier calls are the run of blank-marked rows below the destination; the next mark
        // or the end of the grid stops the walk.
        for (int appel = r + 1; appel < g.Rows() && g.TextMatrix(appel, 0) == u' '; ++appel) {
            EXPECT_FALSE(g.isRowHidden(appel - 1)) << "its earlier call " << appel << " shows";
            EXPECT_EQ(g.RowHeight(appel), g.RowHeight(r));
        }
        ASSERT_NO_FATAL_FAILURE(clique(r + 1));
        EXPECT_EQ(g.TextMatrix(r, 0), QStringLiteral("+"));
        // View row r is grid row r + 1, the first earlier call, just clicked.
        EXPECT_TRUE(g.isRowHidden(r));
        EXPECT_EQ(g.RowHeight(r + 1), 0);
    }
    // After every destination has been unfolded and folded, the view must be back exactly where it
    // started.
    EXPECT_EQ(vues(), pliees);
}

// Results given whole by the seed (destinations of 0, 1 and 3 calls): the
// marks, the folded calls, and the export's bytes.
TEST_F(VEREStatE2E, SeededResultsFoldAndExport)
{
    // The calls are given oldest first and shown newest first: Roux's own row carries 10:20:03,
    // and the rows below it 10:10:02, then 10:00:01.
    const QJsonArray resultats{
        QJsonObject{
            {"numero", "0472000001"}, {"libelle", "Dupont"}, {"reference_1", "a;b"}, {"etat", 1}},
        QJsonObject{
            {"numero", "0472000002"},
            {"libelle", "Martin"},
            {"etat", 3},
            {"appels", QJsonArray{QJsonObject{{"resultat", 5}, {"quand", "2025-05-12 10:00:05"}}}}},
        QJsonObject{{"numero", "0472000003"},
                    {"libelle", "Roux \"VIP\""},
                    {"type", 2},
                    {"etat", 3},
                    {"appels",
                     QJsonArray{QJsonObject{{"resultat", 2}, {"quand", "2025-05-12 10:00:01"}},
                                QJsonObject{{"resultat", 3}, {"quand", "2025-05-12 10:10:02"}},
                                QJsonObject{{"resultat", 5}, {"quand", "2025-05-12 10:20:03"}}}}}};
    ASSERT_NO_FATAL_FAILURE(
        start(seed({{"campagnes", QJsonArray{QJsonObject{{"descripteur", "PROMO"},
                                                         {"indice", 3},
                                                         {"faisceau", 1},
                                                         {"etat", 3},
                                                         {"resultats", resultats}}}}})));
    compteFtp();
    VEREStat& f = ouvre();
    f.Combo2->setCurrentText(QStringLiteral("PROMO.3"));
    f.Combo2_Click();
    // The header, three destinations and Roux's two earlier calls make six rows; fatal, since the
    // lines below address them by number.
    ASSERT_EQ(f.FGdesti->Rows(), 6);
    // "=" marks a destination with nothing to fold, "+" a folded one, and a blank an earlier call.
    const char* marques[] = {"=", "=", "+", " ", " "};
    for (int r = 1; r < 6; ++r) {
        EXPECT_EQ(f.FGdesti->TextMatrix(r, 0), QString::fromLatin1(marques[r - 1])) << r;
        EXPECT_EQ(f.FGdesti->RowHeight(r) == 0, r >= 4) << r;
    }
    // Row 0 and a destination with nothing to fold change nothing.
    f.FGdesti_Click(0);
    f.FGdesti_Click(1);
    EXPECT_EQ(f.FGdesti->TextMatrix(1, 0), QStringLiteral("="));
    EXPECT_EQ(f.FGdesti->RowHeight(4), 0);
    f.FGdesti_Click(3);
    EXPECT_EQ(f.FGdesti->TextMatrix(3, 0), QStringLiteral("-"));
    EXPECT_GT(f.FGdesti->RowHeight(4), 0);
    EXPECT_GT(f.FGdesti->RowHeight(5), 0);
    // The second call's row is clicked, not the one next to the destination, so the fold has to
    // look upwards past another call.
    f.FGdesti_Click(5);
    EXPECT_EQ(f.FGdesti->TextMatrix(3, 0), QStringLiteral("+"));
    EXPECT_EQ(f.FGdesti->RowHeight(4), 0);
    EXPECT_EQ(f.FGdesti->RowHeight(5), 0);

    const QString sortie = dir.file(QStringLiteral("export.csv"));
    // Supplies the answer of the save dialog that the export opens.
    hooks.nextSaveFile = sortie;
    f.Bouton_Click(1);
    ASSERT_EQ(hooks.fileDialogs.size(), 1u);
    // The dot between name and index becomes an underscore in the proposed name.
    EXPECT_EQ(hooks.fileDialogs[0].proposedName, QStringLiteral("PROMO_3.CSV"));
    // Opened without the Text flag, so the \r\n line ends are compared as written. Fields holding
    // ";" or a quote are expected in quotes, with inner quotes doubled.
    QFile fichier(sortie);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    // Every row below the header, folded calls included, in Windows-1252.
    EXPECT_EQ(fichier.readAll(),
              QByteArray("=;0472000001;Dupont;Standard;Non Test\xe9;;;;\"a;b\";;\r\n"
                         "=;0472000002;Martin;Standard;Termin\xe9;1;10:00:05;Ecoute Total;;;\r\n"
                         "+;0472000003;\"Roux \"\"VIP\"\"\";T\xeate de liste;Termin\xe9;3;"
                         "10:20:03;Ecoute Total;;;\r\n"
                         " ;;;;;2;10:10:02;Occup\xe9;;;\r\n"
                         " ;;;;;1;10:00:01;Non r\xe9ponse;;;\r\n"));
    EXPECT_TRUE(hooks.shown.empty());
}

} // namespace
