// The server stand-in's running campaigns, handed to its dispatcher: the
// launch (241), the trunk groups (210), the global results (211), stop and
// resume (213) and the results per destination (214), all following the
// server's clock.

#include "unit/emulator/DispatchFixture.h"

#include <functional>
#include <map>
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
                              int ref = 9999, const std::vector<int>& criteres = {})
    {
        Clear_Bloc_Entete(bloc);
        std::memset(bloc.Data, 0, 16);
        for (const int c : criteres)
            bloc.Data[c] = 255;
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

    // Request 241 as the relaunch screen sends it, starting now, calling
    // again the destinations of nom.ref under the criteria ticked.
    const Bloc_Entete& relaunch(const QString& nom, int indice, int ref,
                                const std::vector<int>& criteres)
    {
        const QDateTime now = emu::Admin(*store).clock();
        return launch(nom, indice, now.date(), now.time(), ref, criteres);
    }

    // The destinations of a campaign as request 214 writes them.
    std::vector<Desti> destinations(const QString& label)
    {
        Clear_Bloc_Entete(bloc);
        bloc.Entete.Code_Requete = Req_Res_Desti;
        bloc.Entete.Index_Debut = 1000;
        conv_string_t7300(label, 16, bloc.Entete.Nom_Requete);
        std::vector<Desti> all;
        EXPECT_EQ(exchange(Taille_Entete).Statut, Statut_Ok);
        QFile f(ftp("RESULTATS/" + label));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(Lit_Fichier_Resultats(f.readAll(), all), Refus_Campagne::Aucun);
        return all;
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
        friend void PrintTo(const Faisceau& f, std::ostream* os)
        {
            *os << '"' << f.label.toStdString() << "\" " << f.etat;
        }
    };
    std::vector<Faisceau> trunkGroups()
    {
        std::vector<Faisceau> all;
        const Bloc_Entete& h = ask(Req_Etat_Faisceaux);
        EXPECT_EQ(h.Statut, Statut_Ok);
        for (int i = 0; i < 4; ++i) {
            // The label is blank-padded to its 16 bytes; an idle one is blank.
            const QString label = conv_t7300_string(bloc.Data + 64 * i, 16);
            EXPECT_EQ(label, label.trimmed().leftJustified(16));
            all.push_back({label.trimmed(), bloc.Data[64 * i + 36]});
        }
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
    // PROMO.3 started two minutes ago on trunk group 1, running or
    // suspended: the new one waits there.
    const QDateTime now = emu::Admin(*store).clock();
    EXPECT_TRUE(state("PROMO.3") == En_Cours || state("PROMO.3") == Suspendue);
    ASSERT_EQ(launch("PROMO", 4, now.date(), now.time()).Statut, Statut_Ok);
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

// A launch counts its calls from the latest of its start, its request and
// the moment its trunk group became free: never from a time before it was
// asked for.
TEST_F(EmulatorCampaignRun, CallsCountFromTheStartTheLaunchOrTheFreeTrunkGroupWhicheverIsLatest)
{
    const auto arret = [this](const char* label) {
        ASSERT_EQ(command(2, 1, label).Statut, Statut_Ok);
    };
    const struct
    {
        const char* quoi;
        std::function<void()> avant;
        // The launch of D.7 starting at 10:00, and when it comes.
        QTime demande;
        int appels;
    } cas[] = {
        {"launched after its start, the trunk group free", [] {}, QTime(10, 0, 16), 12},
        {"launched after its start, the trunk group free since before",
         [&] {
             ASSERT_EQ(launch("D", 1, QTime(10, 0)).Statut, Statut_Ok);
             clock(QTime(10, 0, 3));
             arret("D.1");
         },
         QTime(10, 0, 16), 12},
        {"launched before the trunk group is free",
         [&] {
             ASSERT_EQ(launch("D", 1, QTime(10, 0)).Statut, Statut_Ok);
             clock(QTime(10, 0, 16));
             ASSERT_EQ(launch("D", 7, QTime(10, 0)).Statut, Statut_Ok);
             clock(QTime(10, 0, 20));
             arret("D.1");
         },
         QTime(), 8},
        {"launched before its start", [] {}, QTime(9, 59, 30), 28},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        ASSERT_NO_FATAL_FAILURE(start({{"descripteurs", QJsonArray{descripteur("D", 2)}},
                                       {"listes", QJsonArray{liste(100)}}}));
        pace(1);
        ASSERT_NO_FATAL_FAILURE(clock(QTime(9, 59, 30)));
        ASSERT_NO_FATAL_FAILURE(c.avant());
        if (c.demande.isValid()) {
            ASSERT_NO_FATAL_FAILURE(clock(c.demande));
            ASSERT_EQ(launch("D", 7, QTime(10, 0)).Statut, Statut_Ok);
        }
        ASSERT_NO_FATAL_FAILURE(clock(QTime(10, 0, 28, 500)));
        const auto r = results("D.7");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Etat, En_Cours);
        EXPECT_EQ(r->Nb_Appels, c.appels);
    }
}

// ---- 210, 211 ----------------------------------------------------------------

TEST_F(EmulatorCampaignRun, TrunkGroupsShowTheirRunningCampaignElseTheirLatest)
{
    ASSERT_NO_FATAL_FAILURE(
        start({{"descripteurs",
                QJsonArray{descripteur("D", 2), descripteur("E", 4), descripteur("F", 4)}},
               {"listes", QJsonArray{liste(100)}}}));
    pace(1);
    ASSERT_NO_FATAL_FAILURE(clock(QTime(10, 0)));
    ASSERT_EQ(launch("D", 1, QTime(10, 0)).Statut, Statut_Ok);
    ASSERT_EQ(launch("D", 2, QTime(11, 0)).Statut, Statut_Ok);
    // F.7 has made 60 of its 100 calls; E.1 waits for it.
    ASSERT_EQ(launch("F", 7, QTime(9, 59)).Statut, Statut_Ok);
    ASSERT_EQ(launch("E", 1, QTime(10, 0)).Statut, Statut_Ok);
    EXPECT_EQ(state("E.1"), Differee);
    EXPECT_EQ(trunkGroups(),
              (std::vector<Faisceau>{{"", 0}, {"D.1", En_Cours}, {"", 0}, {"F.7", En_Cours}}));
    ASSERT_NO_FATAL_FAILURE(clock(QTime(10, 30)));
    // All finished but D.2, which waits for 11:00: the latest started shows.
    EXPECT_EQ(trunkGroups(),
              (std::vector<Faisceau>{{"", 0}, {"D.2", Differee}, {"", 0}, {"E.1", Terminee}}));
}

TEST_F(EmulatorCampaignRun, ResultsByLabelOrByNameAndIndex)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    const auto byLabel = results("PROMO.2");
    const auto byIndex = results("PROMO", 2);
    ASSERT_TRUE(byLabel);
    ASSERT_TRUE(byIndex);
    EXPECT_EQ(bytesOf(*byLabel), bytesOf(*byIndex));
    EXPECT_EQ(byLabel->Faisceau, 1);
    for (const auto& [nom, index] : std::vector<std::pair<QString, int>>{
             {"PROMO.9", 1000}, {"PROMO", 9}, {"PROMO", 1001}, {"", 1000}, {"PROMO.2", 2}}) {
        SCOPED_TRACE(nom.toStdString() + " " + std::to_string(index));
        EXPECT_FALSE(results(nom, index));
        EXPECT_EQ(bloc.Entete.code_err, Err_Inexistante);
    }
}

// ---- The demo's campaigns ---------------------------------------------------

TEST_F(EmulatorCampaignRun, DemoRunsPromoOnTrunkGroupOneAndRappelOnThree)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    const auto groups = trunkGroups();
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].label, "PROMO.3");
    EXPECT_EQ(groups[1], (Faisceau{"", 0}));
    EXPECT_EQ(groups[2].label, "RAPPEL.1");
    EXPECT_EQ(groups[3], (Faisceau{"", 0}));
    // Started minutes ago; between noon and 14:00 PROMO.3 is suspended.
    for (const Faisceau& f : {groups[0], groups[2]})
        EXPECT_TRUE(f.etat == En_Cours || f.etat == Suspendue) << f.label.toStdString();

    const auto mars = results("PROMO.1");
    ASSERT_TRUE(mars);
    EXPECT_EQ(mars->Etat, Terminee);
    EXPECT_EQ(mars->Nb_Non_Appeles, 0);
    EXPECT_EQ(mars->Nb_Termines, 258);
    EXPECT_EQ(conv_t7300_string(mars->Libelle, 32).trimmed(), "Promotion de printemps - mars");
}

TEST_F(EmulatorCampaignRun, SeededStoppedCampaignKeepsItsResults)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    const auto r = results("PROMO.2");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Etat, Arretee);
    EXPECT_EQ(std::vector<int>({r->Jour, r->Mois, r->Annee, r->Heure, r->Minute}),
              std::vector<int>({16, 4, 2025, 11, 2}));
    // Two and a half minutes at a call a second, the first round only.
    EXPECT_EQ(r->Nb_Destinataires, 258);
    EXPECT_EQ(r->Nb_Appels, 150);
    EXPECT_EQ(r->Nb_Non_Appeles, 108);
    EXPECT_EQ(r->Nb_Max_Tentatives, 0);
    EXPECT_GT(r->Nb_Non_Reponse, 0);
    EXPECT_GT(r->Nb_Occupe, 0);
    EXPECT_GT(r->Nb_Ecoute_Complete, 0);
    // Its destinations' file: the same 150 calls, at 11:00 onwards.
    Clear_Bloc_Entete(bloc);
    bloc.Entete.Code_Requete = Req_Res_Desti;
    bloc.Entete.Index_Debut = 1000;
    conv_string_t7300("PROMO.2", 16, bloc.Entete.Nom_Requete);
    ASSERT_EQ(exchange(Taille_Entete).Statut, Statut_Ok);
    std::vector<Desti> all;
    QFile f(ftp("RESULTATS/PROMO.2"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_EQ(Lit_Fichier_Resultats(f.readAll(), all), Refus_Campagne::Aucun);
    ASSERT_EQ(all.size(), 258u);
    int appels = 0;
    for (const Desti& d : all)
        appels += d.Nb_Appels;
    EXPECT_EQ(appels, 150);
    EXPECT_EQ(all.front().Nb_Appels, 1);
    EXPECT_EQ(all.front().Appels[0].Heure, 11);
    EXPECT_EQ(all.front().Appels[0].Minute, 0);
    EXPECT_EQ(all.front().Appels[0].Seconde, 1);
    EXPECT_EQ(all.back().Etat, 1);
}

TEST_F(EmulatorCampaignRun, DestinationCalledAgainOnlyAfterTheDelayBetweenAttempts)
{
    QJsonObject d = descripteur("R", 1, 3, {1, 1, 1, 1, 1, 1, 1, 1});
    d["delai_entre_tentatives"] = 10;
    ASSERT_NO_FATAL_FAILURE(
        start({{"descripteurs", QJsonArray{d}}, {"listes", QJsonArray{liste(2)}}}));
    pace(1);
    ASSERT_NO_FATAL_FAILURE(clock(QTime(10, 0)));
    ASSERT_EQ(launch("R", 1, QTime(10, 0)).Statut, Statut_Ok);
    // Every outcome called again: 2 calls, then 2 more ten minutes after
    // each call ended.
    for (const auto& [t, appels] : std::vector<std::pair<QTime, int>>{
             {QTime(10, 5), 2}, {QTime(10, 10, 2, 500), 3}, {QTime(10, 20, 4, 500), 6}}) {
        SCOPED_TRACE(t.toString().toStdString());
        ASSERT_NO_FATAL_FAILURE(clock(t));
        const auto r = results("R.1");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Nb_Appels, appels);
    }
    EXPECT_EQ(state("R.1"), Terminee);
}

// ---- Progress ----------------------------------------------------------------

// `n` destinations, 3 attempts, busy and no answer called again; no calls
// from 12:00 to 14:00.
QJsonObject progression(int n = 20)
{
    return {{"descripteurs", QJsonArray{descripteur("P", 1, 3, {0, 0, 0, 0, 1, 1, 0, 0}, 12, 14)}},
            {"listes", QJsonArray{liste(n)}}};
}

TEST_F(EmulatorCampaignRun, CallsGrowWithTheClockExceptInTheSuspensionHours)
{
    ASSERT_NO_FATAL_FAILURE(start(progression(100)));
    pace(1);
    ASSERT_NO_FATAL_FAILURE(clock(QTime(11, 58, 50)));
    ASSERT_EQ(launch("P", 1, QTime(11, 59)).Statut, Statut_Ok);
    struct Instant
    {
        QTime heure;
        int etat;
        int appels;
    };
    // Started at 11:59:00: 60 calls by noon, none until 14:00.
    for (const Instant& i :
         {Instant{QTime(11, 59, 5, 500), En_Cours, 5},
          Instant{QTime(11, 59, 50, 500), En_Cours, 50}, Instant{QTime(12, 30), Suspendue, 60},
          Instant{QTime(13, 59, 59), Suspendue, 60}, Instant{QTime(14, 0, 2, 500), En_Cours, 62}}) {
        SCOPED_TRACE(i.heure.toString().toStdString());
        ASSERT_NO_FATAL_FAILURE(clock(i.heure));
        const auto r = results("P.1");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Etat, i.etat);
        EXPECT_EQ(r->Nb_Appels, i.appels);
    }
}

TEST_F(EmulatorCampaignRun, OutcomeCountsAgreeWithTheDestinations)
{
    ASSERT_NO_FATAL_FAILURE(start(progression()));
    pace(1);
    ASSERT_NO_FATAL_FAILURE(clock(QTime(10, 0)));
    ASSERT_EQ(launch("P", 1, QTime(10, 0)).Statut, Statut_Ok);
    for (const QTime& t : {QTime(10, 0, 25, 500), QTime(11, 0)}) {
        SCOPED_TRACE(t.toString().toStdString());
        ASSERT_NO_FATAL_FAILURE(clock(t));
        const auto r = results("P.1");
        ASSERT_TRUE(r);
        // The destinations as request 214 gives them.
        Clear_Bloc_Entete(bloc);
        bloc.Entete.Code_Requete = Req_Res_Desti;
        bloc.Entete.Index_Debut = 1000;
        conv_string_t7300("P.1", 16, bloc.Entete.Nom_Requete);
        ASSERT_EQ(exchange(Taille_Entete).Statut, Statut_Ok);
        Reponse_Res_Desti reponse{};
        Rd_Reponse_Res_Desti(bloc, reponse);
        EXPECT_EQ(conv_byte_string(reponse.Chemin, 32), "/RESULTATS/P.1");
        EXPECT_EQ(bloc.Data[68], 1);
        EXPECT_EQ(bloc.Data[180], 24);
        ASSERT_EQ(reponse.Nb_Destinataires, 20);
        int appels = 0, jamais = 0, finis = 0, auMax = 0;
        std::map<int, int> derniers;
        for (int d = 0; d < 20; ++d) {
            Desti desti{};
            ASSERT_EQ(AAPlec_Desti(ftp("RESULTATS/P.1"), desti, 1, d, 24), Refus_Campagne::Aucun);
            EXPECT_EQ(conv_byte_string(desti.Destinataire.Numero, 20),
                      QStringLiteral("0100%1").arg(d + 1));
            appels += desti.Nb_Appels;
            if (desti.Nb_Appels == 0) {
                ++jamais;
                EXPECT_EQ(desti.Etat, 1);
                continue;
            }
            const int dernier = desti.Appels[desti.Nb_Appels - 1].Resultat;
            ++derniers[dernier];
            const bool encore = (dernier == 2 || dernier == 3) && desti.Nb_Appels < 3;
            EXPECT_EQ(desti.Etat, encore ? 2 : dernier == 11 ? 4 : 3);
            finis += encore ? 0 : 1;
            auMax += desti.Nb_Appels == 3 ? 1 : 0;
            for (int k = 0; k < desti.Nb_Appels; ++k)
                EXPECT_EQ(desti.Appels[k].Rang, k + 1);
        }
        EXPECT_EQ(r->Nb_Destinataires, 20);
        EXPECT_EQ(r->Nb_Appels, appels);
        EXPECT_EQ(r->Nb_Non_Appeles, jamais);
        EXPECT_EQ(r->Nb_Termines, finis);
        EXPECT_EQ(r->Nb_Max_Tentatives, auMax);
        EXPECT_EQ(r->Nb_Ecoute_Complete, derniers[5]);
        EXPECT_EQ(r->Nb_Ecoute_Incomplete, derniers[4]);
        EXPECT_EQ(r->Nb_Code_DTMF, derniers[9]);
        EXPECT_EQ(r->Nb_Evenement_1, derniers[7]);
        EXPECT_EQ(r->Nb_Evenement_2, derniers[8]);
        EXPECT_EQ(r->Nb_Occupe, derniers[3]);
        EXPECT_EQ(r->Nb_Non_Reponse, derniers[2]);
        EXPECT_EQ(r->Nb_Modem_Fax, derniers[6]);
        EXPECT_EQ(r->Nb_Anomalie, derniers[11]);
        if (t == QTime(11, 0)) {
            EXPECT_EQ(r->Etat, Terminee);
            EXPECT_EQ(jamais, 0);
            EXPECT_EQ(finis, 20);
            EXPECT_GT(appels, 20) << "some destinations were called again";
        } else {
            EXPECT_EQ(appels, 25);
        }
    }
}

// ---- 241, relaunch ------------------------------------------------------------

// The criteria of the relaunch, in request 241's data bytes.
constexpr int Ecoute_Complete = 0;
constexpr int Non_Reponse = 6;
constexpr int Max_Tentatives = 9;
constexpr int Non_Appele = 10;

constexpr int Err_En_Cours = 65510;
constexpr int Err_Sans_Reprise = 65512;

QByteArray bytesOfRecord(const Liste2& l)
{
    return {reinterpret_cast<const char*>(&l), sizeof l};
}

// The records of the destinations of `all` whose calls `garde` keeps.
template <typename Garde>
std::vector<QByteArray> recordsOf(const std::vector<Desti>& all, Garde garde)
{
    std::vector<QByteArray> records;
    for (const Desti& d : all) {
        if (garde(d))
            records.push_back(bytesOfRecord(d.Destinataire));
    }
    return records;
}

int dernier(const Desti& d)
{
    return d.Nb_Appels == 0 ? 0 : d.Appels[d.Nb_Appels - 1].Resultat;
}

TEST_F(EmulatorCampaignRun, RelaunchRefusedLeavesTheCampaignsAsTheyWere)
{
    struct Cas
    {
        const char* quoi;
        int ref;
        std::vector<int> criteres;
        int code;
    };
    ASSERT_NO_FATAL_FAILURE(startDemo());
    for (const Cas& c : {
             Cas{"no such reference", 9, {Non_Reponse}, Err_Inexistante},
             Cas{"a reference over 999", 1000, {Non_Reponse}, Err_Parametre},
             Cas{"a running reference", 3, {Non_Reponse}, Err_En_Cours},
             Cas{"no criterion", 2, {}, Err_Sans_Reprise},
             Cas{"no destination at its maximum attempts", 2, {Max_Tentatives}, Err_Sans_Reprise},
         }) {
        SCOPED_TRACE(c.quoi);
        const auto avant = store->records("campagne");
        const auto runs = store->records("campagne_run");
        const Bloc_Entete& h = relaunch("PROMO", 4, c.ref, c.criteres);
        EXPECT_EQ(h.Statut, Statut_Refus);
        EXPECT_EQ(h.code_err, c.code);
        EXPECT_EQ(store->records("campagne"), avant);
        EXPECT_EQ(store->records("campagne_run"), runs);
    }
}

TEST_F(EmulatorCampaignRun, RelaunchCallsTheReferencesDestinationsThatGotNoAnswer)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    const auto reference = results("PROMO", 2);
    ASSERT_TRUE(reference);
    ASSERT_GT(reference->Nb_Non_Reponse, 0);
    const auto attendus =
        recordsOf(destinations("PROMO.2"), [](const Desti& d) { return dernier(d) == 2; });
    ASSERT_EQ(relaunch("PROMO", 4, 2, {Non_Reponse}).Statut, Statut_Ok);
    const auto r = results("PROMO", 4);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Nb_Destinataires, reference->Nb_Non_Reponse);
    // PROMO.3 holds trunk group 1: the relaunch waits there.
    EXPECT_EQ(r->Etat, Differee);
    EXPECT_EQ(r->Faisceau, 1);
    const auto appeles = destinations("PROMO.4");
    EXPECT_EQ(recordsOf(appeles, [](const Desti&) { return true; }), attendus);
    for (const Desti& d : appeles)
        EXPECT_EQ(d.Nb_Appels, 0);
}

TEST_F(EmulatorCampaignRun, RelaunchOfCompleteAndNeverCalledTakesBoth)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    const auto reference = results("PROMO", 2);
    ASSERT_TRUE(reference);
    ASSERT_GT(reference->Nb_Non_Appeles, 0);
    const auto attendus = recordsOf(destinations("PROMO.2"), [](const Desti& d) {
        return d.Nb_Appels == 0 || dernier(d) == 5;
    });
    ASSERT_EQ(relaunch("PROMO", 4, 2, {Ecoute_Complete, Non_Appele}).Statut, Statut_Ok);
    const auto r = results("PROMO", 4);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Nb_Destinataires, reference->Nb_Ecoute_Complete + reference->Nb_Non_Appeles);
    EXPECT_EQ(recordsOf(destinations("PROMO.4"), [](const Desti&) { return true; }), attendus);
}

TEST_F(EmulatorCampaignRun, RelaunchOfThoseAtTheirMaximumAttemptsOnceFinished)
{
    ASSERT_NO_FATAL_FAILURE(start(progression()));
    pace(1);
    ASSERT_NO_FATAL_FAILURE(clock(QTime(10, 0)));
    ASSERT_EQ(launch("P", 1, QTime(10, 0)).Statut, Statut_Ok);
    ASSERT_NO_FATAL_FAILURE(clock(QTime(11, 0)));
    const auto reference = results("P.1");
    ASSERT_TRUE(reference);
    ASSERT_EQ(reference->Etat, Terminee);
    ASSERT_GT(reference->Nb_Max_Tentatives, 0);
    const auto attendus =
        recordsOf(destinations("P.1"), [](const Desti& d) { return d.Nb_Appels == 3; });
    ASSERT_EQ(relaunch("P", 2, 1, {Max_Tentatives}).Statut, Statut_Ok);
    const auto r = results("P.2");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Nb_Destinataires, reference->Nb_Max_Tentatives);
    EXPECT_EQ(r->Etat, En_Cours) << "its trunk group is free";
    EXPECT_EQ(recordsOf(destinations("P.2"), [](const Desti&) { return true; }), attendus);
}

// ---- 213 ---------------------------------------------------------------------

TEST_F(EmulatorCampaignRun, StopKeepsItsDateAndFreezesTheCallsResumeWaitsForTheTrunkGroup)
{
    ASSERT_NO_FATAL_FAILURE(
        start({{"descripteurs", QJsonArray{descripteur("D", 2, 1, {0, 0, 0, 0, 0, 0, 0, 0})}},
               {"listes", QJsonArray{liste(100)}}}));
    pace(1);
    ASSERT_NO_FATAL_FAILURE(clock(QTime(10, 0)));
    ASSERT_EQ(launch("D", 1, QTime(10, 0)).Statut, Statut_Ok);
    // Stopped 0.2 s into its eleventh call, which it makes once resumed.
    ASSERT_NO_FATAL_FAILURE(clock(QTime(10, 0, 10, 200)));
    ASSERT_EQ(command(2, 1, "D.1").Statut, Statut_Ok);
    ASSERT_NO_FATAL_FAILURE(clock(QTime(10, 1, 0)));
    auto r = results("D.1");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Etat, Arretee);
    EXPECT_EQ(r->Nb_Appels, 10);
    EXPECT_EQ(std::vector<int>({r->Jour, r->Mois, r->Annee, r->Heure, r->Minute}),
              std::vector<int>({10, 3, 2026, 10, 0}));
    // D.2 takes the trunk group; D.1 resumed waits for it.
    ASSERT_EQ(launch("D", 2, QTime(10, 0)).Statut, Statut_Ok);
    EXPECT_EQ(state("D.2"), En_Cours);
    ASSERT_EQ(command(2, 2, "D.1").Statut, Statut_Ok);
    EXPECT_EQ(state("D.1"), Differee);
    ASSERT_EQ(command(2, 1, "D.2").Statut, Statut_Ok);
    ASSERT_NO_FATAL_FAILURE(clock(QTime(10, 1, 5, 400)));
    r = results("D.1");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Etat, En_Cours);
    EXPECT_EQ(r->Jour, -1);
    EXPECT_EQ(r->Nb_Appels, 15) << "calls again once D.2 stopped";
}

// However they came to want it, launched or resumed, one campaign at a time
// runs on a trunk group: the one there first, the other deferred with no call
// until it is stopped.
TEST_F(EmulatorCampaignRun, OneCampaignAtATimeOnATrunkGroupWhicheverCameFirst)
{
    struct Cas
    {
        const char* quoi;
        std::function<void()> avant;
        const char* tient;
        int appels;
        const char* attend;
    };
    const auto arret = [this](const char* label) {
        ASSERT_EQ(command(2, 1, label).Statut, Statut_Ok);
    };
    const auto reprise = [this](const char* label) {
        ASSERT_EQ(command(2, 2, label).Statut, Statut_Ok);
    };
    const std::vector<Cas> cas{
        {"resumed, then a launch that starts in the past",
         [&] {
             ASSERT_EQ(launch("D", 1, QTime(10, 0)).Statut, Statut_Ok);
             clock(QTime(10, 0, 10, 200));
             arret("D.1");
             clock(QTime(10, 1));
             reprise("D.1");
             ASSERT_EQ(launch("D", 2, QTime(10, 0)).Statut, Statut_Ok);
         },
         "D.1", 10 + 5, "D.2"},
        {"a launch waiting for its start, then a resume",
         [&] {
             ASSERT_EQ(launch("D", 1, QTime(10, 0)).Statut, Statut_Ok);
             clock(QTime(10, 0, 10, 200));
             arret("D.1");
             ASSERT_EQ(launch("D", 2, QTime(10, 1)).Statut, Statut_Ok);
             clock(QTime(10, 0, 30));
             reprise("D.1");
         },
         "D.1", 10 + 35, "D.2"},
        {"a launch waiting for its start, then one that starts now",
         [&] {
             ASSERT_EQ(launch("D", 1, QTime(10, 1)).Statut, Statut_Ok);
             ASSERT_EQ(launch("D", 2, QTime(10, 0)).Statut, Statut_Ok);
         },
         "D.2", 65, "D.1"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        ASSERT_NO_FATAL_FAILURE(start({{"descripteurs", QJsonArray{descripteur("D", 2)}},
                                       {"listes", QJsonArray{liste(100)}}}));
        pace(1);
        ASSERT_NO_FATAL_FAILURE(clock(QTime(10, 0)));
        ASSERT_NO_FATAL_FAILURE(c.avant());
        ASSERT_NO_FATAL_FAILURE(clock(QTime(10, 1, 5, 400)));
        auto tient = results(c.tient);
        auto attend = results(c.attend);
        ASSERT_TRUE(tient && attend);
        EXPECT_EQ(tient->Etat, En_Cours);
        EXPECT_EQ(tient->Nb_Appels, c.appels);
        EXPECT_EQ(attend->Etat, Differee);
        EXPECT_EQ(attend->Nb_Appels, 0);
        EXPECT_EQ(trunkGroups()[1], (Faisceau{c.tient, En_Cours}));
        // Stopped, it leaves the trunk group to the one that waits.
        ASSERT_NO_FATAL_FAILURE(arret(c.tient));
        ASSERT_NO_FATAL_FAILURE(clock(QTime(10, 1, 8, 600)));
        tient = results(c.tient);
        attend = results(c.attend);
        ASSERT_TRUE(tient && attend);
        EXPECT_EQ(tient->Etat, Arretee);
        EXPECT_EQ(tient->Nb_Appels, c.appels);
        EXPECT_EQ(attend->Etat, En_Cours);
        EXPECT_EQ(attend->Nb_Appels, 3) << "its calls start once the trunk group is free";
    }
}

TEST_F(EmulatorCampaignRun, CommandsRefusedChangeNothing)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    ASSERT_NO_FATAL_FAILURE(clock(QTime(10, 0)));
    struct Cas
    {
        const char* quoi;
        int faisceau;
        int action;
        const char* label;
        int code;
    };
    for (const Cas& c : {Cas{"unknown", 1, 1, "PROMO.9", Err_Inexistante},
                         Cas{"another trunk group", 2, 1, "PROMO.3", Err_Parametre},
                         Cas{"resume a running one", 1, 2, "PROMO.3", Err_Parametre},
                         Cas{"stop a stopped one", 1, 1, "PROMO.2", Err_Parametre},
                         Cas{"stop a finished one", 1, 1, "PROMO.1", Err_Parametre},
                         Cas{"no such action", 1, 3, "PROMO.3", Err_Parametre}}) {
        SCOPED_TRACE(c.quoi);
        const auto avant = std::pair{store->records("campagne"), store->records("campagne_run")};
        const Bloc_Entete& h = command(c.faisceau, c.action, c.label);
        EXPECT_EQ(h.Statut, Statut_Refus);
        EXPECT_EQ(h.code_err, c.code);
        EXPECT_EQ(std::pair(store->records("campagne"), store->records("campagne_run")), avant);
    }
}

// ---- Seeds -------------------------------------------------------------------

TEST_F(EmulatorCampaignRun, CampaignGivenWholeAnswersItsDestinationsAsSeeded)
{
    const QJsonArray resultats{
        QJsonObject{{"numero", "0101"}, {"etat", 1}},
        QJsonObject{{"numero", "0102"}, {"etat", 3}, {"appels", QJsonArray{5}}},
        QJsonObject{
            {"numero", "0103"},
            {"libelle", "Trois appels"},
            {"etat", 2},
            {"appels",
             QJsonArray{2, QJsonObject{{"resultat", 3}, {"quand", "2026-03-10 10:00:05"}}, 4}}}};
    ASSERT_NO_FATAL_FAILURE(
        start({{"campagnes",
                QJsonArray{QJsonObject{{"descripteur", "W"},
                                       {"indice", 1},
                                       {"faisceau", 2},
                                       {"etat", 2},
                                       {"resultats", resultats}},
                           QJsonObject{{"descripteur", "W"}, {"indice", 2}, {"etat", 4}}}}}));
    const auto count = [&](const QString& label) {
        Clear_Bloc_Entete(bloc);
        bloc.Entete.Code_Requete = Req_Res_Desti;
        bloc.Entete.Index_Debut = 1000;
        conv_string_t7300(label, 16, bloc.Entete.Nom_Requete);
        EXPECT_EQ(exchange(Taille_Entete).Statut, Statut_Ok);
        Reponse_Res_Desti reponse{};
        Rd_Reponse_Res_Desti(bloc, reponse);
        return reponse.Nb_Destinataires;
    };
    EXPECT_EQ(count("W.2"), 0) << "no results given: none";
    ASSERT_EQ(count("W.1"), 3);
    std::vector<int> appels;
    Desti d{};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(AAPlec_Desti(ftp("RESULTATS/W.1"), d, 1, i, 24), Refus_Campagne::Aucun);
        appels.push_back(d.Nb_Appels);
    }
    EXPECT_EQ(appels, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(conv_byte_string(d.Destinataire.Libelle, 24), "Trois appels");
    EXPECT_EQ(d.Etat, 2);
    EXPECT_EQ(std::vector<int>({d.Appels[1].Rang, d.Appels[1].Resultat, d.Appels[1].Heure,
                                d.Appels[1].Minute, d.Appels[1].Seconde}),
              std::vector<int>({2, 3, 10, 0, 5}));
    // Its state and trunk group as given; stopped, it keeps them.
    EXPECT_EQ(trunkGroups()[1], (Faisceau{"W.1", En_Cours}));
    ASSERT_EQ(command(2, 1, "W.1").Statut, Statut_Ok);
    EXPECT_EQ(state("W.1"), Arretee);
}

TEST_F(EmulatorCampaignRun, RelaunchOfACampaignGivenWholeReadsItsDestinationsFile)
{
    const QJsonArray resultats{
        QJsonObject{{"numero", "0101"}, {"etat", 1}},
        QJsonObject{{"numero", "0102"}, {"etat", 3}, {"appels", QJsonArray{5}}},
        QJsonObject{{"numero", "0103"}, {"etat", 3}, {"appels", QJsonArray{2, 3, 4}}}};
    ASSERT_NO_FATAL_FAILURE(
        start({{"descripteurs", QJsonArray{descripteur("W", 2, 3)}},
               {"listes", QJsonArray{liste(1)}},
               {"campagnes", QJsonArray{QJsonObject{{"descripteur", "W"},
                                                    {"indice", 1},
                                                    {"faisceau", 2},
                                                    {"etat", 3},
                                                    {"resultats", resultats}}}}}));
    struct Cas
    {
        std::vector<int> criteres;
        std::vector<QString> numeros;
    };
    int indice = 2;
    for (const Cas& c : {Cas{{Non_Appele}, {"0101"}}, Cas{{1}, {"0103"}},
                         Cas{{Max_Tentatives, Ecoute_Complete}, {"0102", "0103"}}}) {
        SCOPED_TRACE(indice);
        ASSERT_EQ(relaunch("W", indice, 1, c.criteres).Statut, Statut_Ok);
        std::vector<QString> numeros;
        for (const Desti& d : destinations("W." + QString::number(indice)))
            numeros.push_back(conv_byte_string(d.Destinataire.Numero, 20));
        EXPECT_EQ(numeros, c.numeros);
        ++indice;
    }
}

struct GraineRefusee
{
    const char* quoi;
    QJsonObject campagne;
    const char* dit;
};

TEST(EmulatorCampaignRunSeed, RefusesACampaignThatCannotRunOrHoldsBadResults)
{
    const auto seed = [](const QJsonObject& campagne) {
        return QJsonObject{{"descripteurs", QJsonArray{descripteur("D", 2)}},
                           {"listes", QJsonArray{liste(3)}},
                           {"campagnes", QJsonArray{campagne}}};
    };
    const QJsonObject base{{"descripteur", "D"}, {"indice", 1}};
    const auto with = [&](std::initializer_list<std::pair<const char*, QJsonValue>> fields) {
        QJsonObject o = base;
        for (const auto& [k, v] : fields)
            o.insert(QLatin1String(k), v);
        return o;
    };
    for (const GraineRefusee& g : {
             GraineRefusee{"no such start", with({{"debut", "2026-02-30 10:00"}}), "debut"},
             GraineRefusee{"a start twice",
                           with({{"debut", "2026-03-10 10:00"}, {"debut_minutes", 2}}), "debut"},
             GraineRefusee{"a stop before the start",
                           with({{"debut", "2026-03-10 10:00"}, {"arret", "2026-03-10 09:00"}}),
                           "arret"},
             GraineRefusee{"counts beside a run",
                           with({{"debut", "2026-03-10 10:00"}, {"nb_appels", 4}}), "nb_appels"},
             GraineRefusee{"no such descriptor",
                           QJsonObject{{"descripteur", "X"}, {"indice", 1}, {"debut_minutes", 1}},
                           "descripteur"},
             GraineRefusee{
                 "a destination state out of range",
                 with({{"resultats", QJsonArray{QJsonObject{{"numero", "1"}, {"etat", 9}}}}}),
                 "etat"},
             GraineRefusee{"an outcome out of range",
                           with({{"resultats",
                                  QJsonArray{QJsonObject{
                                      {"numero", "1"}, {"etat", 3}, {"appels", QJsonArray{18}}}}}}),
                           "appels"},
         }) {
        SCOPED_TRACE(g.quoi);
        expectSeedRefused(seed(g.campagne), g.dit, {"campagne", "campagne_run", "campagne_res"});
    }
}

} // namespace
