// The server stand-in's running campaigns, handed to its dispatcher: the
// launch (241), the trunk groups (210), the global results (211), stop and
// resume (213) and the results per destination (214), all following the
// server's clock.

#include "unit/emulator/DispatchFixture.h"

#include <optional>
#include <vector>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "emulator/Admin.h"
#include "protocol/Campagne.h"

namespace {

constexpr int Err_Parametre = 65519;
constexpr int Err_Debut = 65516;
constexpr int Err_Listes = 65509;
constexpr int Err_Inexistante = 65508;
constexpr int Err_Deja_Lancee = 65507;

constexpr int Differee = 1;
constexpr int En_Cours = 2;
constexpr int Arretee = 3;
constexpr int Terminee = 4;
constexpr int Suspendue = 5;

// A day far from the demo's dates.
const QDate Jour(2026, 3, 10);

// A descriptor of the test seeds: trunk group `faisceau`, one call list
// "L.lst", each destination called once, no suspension unless given.
QJsonObject descripteur(const QString& nom, int faisceau, int tentatives = 1,
                        const QJsonArray& repetition = {0, 0, 0, 0, 0, 0, 0, 0},
                        int suspendDe = 255, int suspendA = 255)
{
    return {{"nom", nom},
            {"libelle", "Test " + nom},
            {"faisceau", faisceau},
            {"nb_max_tentatives", tentatives},
            {"repetition", repetition},
            {"heure_debut_suspension", suspendDe},
            {"minute_debut_suspension", suspendDe == 255 ? 255 : 0},
            {"heure_fin_suspension", suspendA},
            {"minute_fin_suspension", suspendA == 255 ? 255 : 0},
            {"listes", QJsonArray{QJsonObject{{"nom", "L.lst"}, {"type", 1}}}}};
}

QJsonObject liste(int destinataires)
{
    return {{"nom", "L.lst"},
            {"libelle", "Liste de test"},
            {"destinataires",
             QJsonArray{QJsonObject{
                 {"de", 1}, {"a", destinataires}, {"numero", "0100%n"}, {"libelle", "Dest %i"}}}}};
}

class EmulatorCampaignRun : public DispatchFixture
{
protected:
    void SetUp() override { servesFtp = true; }

    // The server's clock at `time` of `day`; it runs on from there.
    void clock(const QTime& time, const QDate& day = Jour)
    {
        ASSERT_TRUE(emu::Admin(*store).setClock(day, time));
    }
    void pace(int calls) { store->setSetting("campaign_pace", QString::number(calls)); }

    // Request 241 as the console sends it for a new launch.
    const Bloc_Entete& launch(const QString& nom, int indice, const QDate& jour, const QTime& heure,
                              int ref = 9999)
    {
        Clear_Bloc_Entete(bloc);
        std::memset(bloc.Data, 0, 16);
        bloc.Entete.Code_Requete = Req_Lance_Campagne;
        bloc.Entete.Ident_Objet = indice;
        bloc.Entete.Ref_Cible = ref;
        bloc.Entete.Index_Debut = jour.year() * 65536 + jour.month() * 256 + jour.day();
        bloc.Entete.Nb_Max = heure.hour() * 16777216 + heure.minute() * 65536;
        conv_string_t7300(nom, 13, bloc.Entete.Nom_Requete);
        return exchange(Taille_Entete + 16);
    }
    const Bloc_Entete& launch(const QString& nom, int indice, const QTime& heure)
    {
        return launch(nom, indice, Jour, heure);
    }

    // Request 211 by label (index 1000) or by descriptor and index.
    std::optional<Res_Glob> results(const QString& nom, int index = 1000)
    {
        Clear_Bloc_Entete(bloc);
        bloc.Entete.Code_Requete = Req_Res_Glob;
        bloc.Entete.Index_Debut = index;
        conv_string_t7300(nom, 16, bloc.Entete.Nom_Requete);
        const Bloc_Entete& h = exchange(Taille_Entete);
        if (h.Statut != Statut_Ok)
            return std::nullopt;
        Res_Glob r{};
        AAPrd_Res_Glob(bloc, r);
        return r;
    }
    int state(const QString& nom)
    {
        const auto r = results(nom);
        return r ? r->Etat : -1;
    }

    struct Faisceau
    {
        QString label;
        int etat;
        bool operator==(const Faisceau&) const = default;
    };
    std::vector<Faisceau> trunkGroups()
    {
        std::vector<Faisceau> all;
        const Bloc_Entete& h = ask(Req_Etat_Faisceaux);
        EXPECT_EQ(h.Statut, Statut_Ok);
        for (int i = 0; i < 4; ++i)
            all.push_back({conv_t7300_string(bloc.Data + 64 * i, 16), bloc.Data[64 * i + 36]});
        return all;
    }

    const Bloc_Entete& command(int faisceau, int action, const QString& label)
    {
        Clear_Bloc_Entete(bloc);
        bloc.Entete.Code_Requete = Req_Cde_Campagne;
        bloc.Entete.Ident_Objet = faisceau;
        bloc.Entete.Index_Debut = action;
        conv_string_t7300(label, 16, bloc.Entete.Nom_Requete);
        return exchange(Taille_Entete);
    }

    QString ftp(const QString& path) const { return dir.file("ftp/" + path); }
};

// ---- 241 -------------------------------------------------------------------

struct Lancement
{
    const char* quoi;
    const char* nom;
    int indice;
    QDate jour;
    QTime heure;
    int code;
    // A file of the FTP tree that is gone before the launch.
    const char* retire{nullptr};
};

void PrintTo(const Lancement& l, std::ostream* os)
{
    *os << l.quoi;
}

class EmulatorLaunch : public EmulatorCampaignRun, public ::testing::WithParamInterface<Lancement>
{
};

TEST_P(EmulatorLaunch, RefusesWhatCannotRunAndKeepsTheCampaigns)
{
    const Lancement& l = GetParam();
    ASSERT_NO_FATAL_FAILURE(startDemo());
    if (l.retire) {
        ASSERT_TRUE(QFile::remove(ftp(l.retire)));
    }
    const auto avant = store->records("campagne");
    const Bloc_Entete& h = launch(l.nom, l.indice, l.jour, l.heure);
    EXPECT_EQ(h.Statut, Statut_Refus);
    EXPECT_EQ(h.code_err, l.code);
    EXPECT_EQ(store->records("campagne"), avant);
    EXPECT_TRUE(store->records("campagne_run").size() <= avant.size());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, EmulatorLaunch,
    ::testing::Values(
        Lancement{"a FAX descriptor", "FAXPUB", 1, Jour, QTime(10, 0), Err_Parametre},
        Lancement{"a descriptor that does not exist", "NOPE", 1, Jour, QTime(10, 0), Err_Parametre},
        Lancement{"an index over 999", "PROMO", 1000, Jour, QTime(10, 0), Err_Parametre},
        Lancement{"a call list missing", "PROMO", 4, Jour, QTime(10, 0), Err_Listes,
                  "LISTES/VIP.lst"},
        Lancement{"a campaign that exists", "PROMO", 3, Jour, QTime(10, 0), Err_Deja_Lancee},
        Lancement{"a day that is no date", "PROMO", 4, QDate(), QTime(10, 0), Err_Debut},
        Lancement{"a time that is none", "PROMO", 4, Jour, QTime(), Err_Debut}));

TEST_F(EmulatorCampaignRun, LaunchedCampaignWaitsForTheOneThatRunsOnItsTrunkGroup)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    ASSERT_NO_FATAL_FAILURE(clock(QTime(10, 0)));
    ASSERT_EQ(launch("PROMO", 4, QTime(9, 30)).Statut, Statut_Ok);
    // PROMO.3 runs on trunk group 1: the new one waits there.
    const auto r = results("PROMO", 4);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Etat, Differee);
    EXPECT_EQ(r->Faisceau, 1);
    EXPECT_EQ(r->Nb_Destinataires, 250 + 8);
    EXPECT_EQ(r->Nb_Appels, 0);
    EXPECT_EQ(conv_t7300_string(r->Libelle, 32).trimmed(), "Promotion de printemps");
    // It is listed with the others, and its next index follows it.
    Clear_Bloc_Entete(bloc);
    bloc.Entete.Code_Requete = Req_Liste_Camp;
    bloc.Entete.Nb_Max = Nb_Entrees_Campagne;
    ASSERT_EQ(exchange(Taille_Entete).Statut, Statut_Ok);
    ASSERT_EQ(bloc.Entete.Val_Retour2, 5);
    EXPECT_EQ(conv_byte_string(bloc.Data + 3 * sizeof(Entree_Campagne), 13), "PROMO.4");
}

TEST_F(EmulatorCampaignRun, DeferredUntilItsStartThenUntilTheTrunkGroupIsFree)
{
    ASSERT_NO_FATAL_FAILURE(start(
        {{"descripteurs", QJsonArray{descripteur("D", 2)}}, {"listes", QJsonArray{liste(3)}}}));
    pace(1);
    ASSERT_NO_FATAL_FAILURE(clock(QTime(9, 59)));
    ASSERT_EQ(launch("D", 1, QTime(10, 0)).Statut, Statut_Ok);
    EXPECT_EQ(state("D.1"), Differee) << "before its start";
    ASSERT_NO_FATAL_FAILURE(clock(QTime(10, 0, 1, 500)));
    EXPECT_EQ(state("D.1"), En_Cours);
    // D.2 starts at once but D.1 holds trunk group 2 until its third call.
    ASSERT_EQ(launch("D", 2, QTime(10, 0)).Statut, Statut_Ok);
    EXPECT_EQ(state("D.2"), Differee);
    ASSERT_NO_FATAL_FAILURE(clock(QTime(10, 0, 4, 500)));
    EXPECT_EQ(state("D.1"), Terminee);
    const auto r = results("D.2");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Etat, En_Cours);
    EXPECT_EQ(r->Nb_Appels, 1) << "its calls start when D.1 is over, at 10:00:03";
    ASSERT_NO_FATAL_FAILURE(clock(QTime(10, 0, 7)));
    EXPECT_EQ(state("D.2"), Terminee);
}

} // namespace
