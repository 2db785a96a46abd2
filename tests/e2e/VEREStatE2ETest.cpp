// The supervision screen against vsemu: the order of its first requests and
// the campaign it opens on, the trunk groups' states and buttons, a running
// campaign followed by the server's clock, and the answers that go wrong.

#include "support/SeededEmulator.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "campaigns/VEREStat.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "session/Enregistrement.h"
#include "support/Events.h"

namespace {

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
        unloadAndFlush<VEREStat>();
        SeededEmulator::TearDown();
    }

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
    // call list of 50 destinations.
    QString seedPromo()
    {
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
        const QJsonObject liste{
            {"nom", "CLIENTS"},
            {"libelle", "Clients"},
            {"destinataires",
             QJsonArray{QJsonObject{
                 {"de", 1}, {"a", 50}, {"numero", "04720%n"}, {"libelle", "Client %i"}}}}};
        return seed({{"descripteurs", QJsonArray{descripteur}}, {"listes", QJsonArray{liste}}});
    }

    // Launches PROMO index 3 on 12/05/2025 at hh:mm.
    static void lance(int heures, int minutes)
    {
        ASSERT_EQ(Requete_Code(Req_Lance_Campagne, 0, Refus::Affiche,
                               [&](Bloc_Entete& e) {
                                   e.Ident_Objet = 3;
                                   e.Ref_Cible = 9999;
                                   e.Index_Debut = 2025 * 65536 + 5 * 256 + 12;
                                   e.Nb_Max = heures * 16777216 + minutes * 65536;
                                   conv_string_byte(QStringLiteral("PROMO"), 13, e.Nom_Requete);
                               }),
                  Issue::Acceptee);
    }

    static int appels(const VEREStat& f) { return f.Valeur[1]->text().trimmed().toInt(); }
};

TEST_F(VEREStatE2E, OpensOnTheHighestBusyTrunkGroupAndIdleRowsDoNothing)
{
    ASSERT_NO_FATAL_FAILURE(
        start(seed({{"campagnes", campagnes({{"PROMO", 3, 1, 2}, {"RAPPEL", 1, 3, 2}})}})));
    VEREStat& f = ouvre();
    const std::vector<int> tous = codes();
    ASSERT_GE(tous.size(), 2u);
    EXPECT_EQ(std::vector<int>(tous.end() - 2, tous.end()),
              (std::vector<int>{Req_Liste_Camp, Req_Etat_Faisceaux}));
    EXPECT_EQ(f.Campagne_Choisie(), QStringLiteral("RAPPEL.1"));
    EXPECT_EQ(f.Combo2->currentText().trimmed(), QStringLiteral("RAPPEL.1"));
    EXPECT_EQ(f.Combo1->count(), 2);
    EXPECT_EQ(f.Nomc[0]->text(), QStringLiteral("PROMO.3"));
    EXPECT_TRUE(f.Nomc[1]->text().trimmed().isEmpty());
    EXPECT_TRUE(f.Nomc[3]->text().trimmed().isEmpty());
    EXPECT_EQ(f.Etatc[2]->text(), QStringLiteral("EN COURS    "));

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
    EXPECT_TRUE(f.Carret[4]->isEnabled());
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(VEREStatE2E, EachTrunkGroupsStateEnablesItsButtons)
{
    ASSERT_NO_FATAL_FAILURE(start(
        seed({{"campagnes",
               campagnes({{"A", 1, 1, 1}, {"B", 1, 2, 3}, {"C", 1, 3, 5}, {"D", 1, 4, 4}})}})));
    VEREStat& f = ouvre();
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
    EXPECT_EQ(f.Campagne_Choisie(), QStringLiteral("D.1"));
}

// A campaign launched at 10:00 calls on as the server's clock runs; at 12:30
// it is inside its suspension hours and makes no call.
TEST_F(VEREStatE2E, ARunningCampaignFollowsTheServersClock)
{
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
        QTest::qWait(2100);
        f.TabaapSTAT_Click(1);
        EXPECT_EQ(f.Label[32]->text(), QString::fromLatin1(c.etat));
        if (c.croit) {
            EXPECT_GT(appels(f), avant);
        } else {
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
    const QString graine =
        seed({{"campagnes", campagnes({{"PROMO", 3, 1, 2}, {"RAPPEL", 1, 3, 3}})}});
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
        hooks.shown.clear();
        VEREStat& f = ouvre();
        EXPECT_EQ(f.Nomc[0]->text(), QString::fromUtf8(c.faisceau1));
        // Nothing to stop on a row that was not read.
        EXPECT_EQ(f.Carret[0]->isEnabled(), !QString::fromUtf8(c.faisceau1).isEmpty());
        f.Combo1->setCurrentText(QStringLiteral("PROMO.3"));
        f.Combo1_Click();
        EXPECT_EQ(f.Valeur[0]->text(), QString::fromUtf8(c.synthese));
        EXPECT_EQ(f.Carret[4]->isEnabled(), !QString::fromUtf8(c.synthese).isEmpty());
        const QString message = QString::fromUtf8(c.message);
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
            f.Rafraichit_Onglet(0);
            EXPECT_EQ(f.Nomc[2]->text(), QStringLiteral("RAPPEL.1"));
            EXPECT_TRUE(f.Creprise[2]->isEnabled());
        }
        if (!faute.contains(QStringLiteral("211"))) {
            f.Rafraichit_Onglet(1);
            EXPECT_EQ(f.Valeur[0]->text(), QStringLiteral(" 258"));
        }
        EXPECT_EQ(journal(Req_Cde_Campagne).size(), 0u);
        unloadAndFlush<VEREStat>();
    }
}

} // namespace
