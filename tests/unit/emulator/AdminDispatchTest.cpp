// The server stand-in's administration requests, handed to its dispatcher:
// general parameters and installed languages, counters, and the server
// clock.

#include "unit/emulator/DispatchFixture.h"

#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <random>

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>

#include "protocol/Compteur.h"
#include "protocol/Horloge.h"
#include "protocol/ParGeneraux.h"
#include "support/Events.h"

// Readable failures.
inline void PrintTo(const QDateTime& t, std::ostream* os)
{
    *os << t.toString(Qt::ISODate).toStdString();
}

namespace {

// One flag for each day of the week, from Monday at index 0 to Sunday at index 6; -1 is set and 0
// is clear.
constexpr int Nb_Day_Flags = 7;

// A naive date and time carried as UTC, as the server's clock is compared.
QDateTime naive(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Qt::UTC);
}

// The host's local date and time relabelled as UTC without a conversion: 14:00 on the host's wall
// clock gives 14:00 UTC. That makes it comparable with readClock(), which labels the server's time
// the same way.
QDateTime hostNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    return naive(now.date(), now.time());
}

// A record the server takes: every field in its range, nothing at its edges.
Par_generaux parameters(const QString& name)
{
    Par_generaux p{};
    // Padded with spaces to the 30 characters of the field; the last argument cuts a longer name
    // instead of letting it run over.
    conv_string_t7300(name.leftJustified(30, u' ', true), 30, p.Nom_Installation);
    p.Mode_Trace = 1;
    p.Tps_Max_Com = 45;
    p.Acces_Editeur = -1;
    p.Sortie_Imprimante = 0;
    p.Langue_Annonces = 2;
    p.Langue_Com = 3;
    p.Heure_Retour = 7;
    p.Minute_Retour = 5;
    const int16_t days[Nb_Day_Flags] = {-1, 0, -1, 0, -1, 0, 0};
    std::copy(std::begin(days), std::end(days), p.Jours_Retour);
    return p;
}

// The way back from naive(): splits a time into the fields of the clock request. Milliseconds are
// dropped, as the request goes down to the second.
Horloge_Serveur clockOf(const QDateTime& t)
{
    return {t.date().year(), t.date().month(),  t.date().day(),
            t.time().hour(), t.time().minute(), t.time().second()};
}

// Wraps each administration request in a read or write helper over the fixture's `bloc`. The
// writers return 0 or the refusal code, so that a test can compare it directly; the record readers
// return nothing after a refusal, which they have already reported as a failure.
class EmulatorAdmin : public DispatchFixture
{
protected:
    // The refusal code of the answer just read, 0 when accepted; a write is
    // answered without data.
    static int refusalOf(const Bloc_Entete& h)
    {
        EXPECT_EQ(h.Lg_Data, 0);
        return h.Statut == Statut_Ok ? 0 : h.code_err;
    }

    // The reported failure does not stop the test, so callers check the result with ASSERT_TRUE
    // before they use it.
    std::optional<Par_generaux> readParameters()
    {
        const Bloc_Entete& h = ask(Req_Lect_Par_Generaux);
        if (h.Statut != Statut_Ok) {
            ADD_FAILURE() << "request 201 refused " << h.code_err;
            return std::nullopt;
        }
        EXPECT_EQ(h.Lg_Data, Taille_Par_generaux);
        Par_generaux p{};
        Rd_Par_generaux(bloc, p);
        return p;
    }

    // As the console writes: the record first, then a cleared header. A
    // `length` below the record's sends less than the record.
    int writeParameters(const Par_generaux& p, int length = -1)
    {
        Bloc_Echange& b = bloc;
        const int n = Wr_Par_generaux(p, b);
        Clear_Bloc_Entete(b);
        b.Entete.Code_Requete = Req_Ecr_Par_Generaux;
        // A negative length stands for the whole record: the header plus the byte count that
        // Wr_Par_generaux returned.
        return refusalOf(exchange(length < 0 ? Taille_Entete + n : length));
    }

    std::array<int, 32> languageBytes()
    {
        // Whatever the request's name field held, the answer sets it all.
        Bloc_Echange& b = bloc;
        Clear_Bloc_Entete(b);
        b.Entete.Code_Requete = Req_Langues_Dispo;
        std::memset(b.Entete.Nom_Requete, 0xA5, sizeof b.Entete.Nom_Requete);
        const Bloc_Entete& h = exchange(Taille_Entete);
        EXPECT_EQ(h.Statut, Statut_Ok);
        std::array<int, 32> bytes{};
        // Each byte is widened to an int, so that a failed comparison prints numbers and the whole
        // field can be compared with one array.
        std::copy(std::begin(h.Nom_Requete), std::end(h.Nom_Requete), bytes.begin());
        return bytes;
    }

    std::optional<Compteur> readCounters()
    {
        const Bloc_Entete& h = ask(Req_Lect_Compteur);
        if (h.Statut != Statut_Ok) {
            ADD_FAILURE() << "request 209 refused " << h.code_err;
            return std::nullopt;
        }
        EXPECT_EQ(h.Lg_Data, Taille_Compteur);
        Compteur c{};
        Rd_Compteur(bloc, c);
        return c;
    }

    // First index 1 is the one the server takes for counters; the refusal test passes others.
    // `length` works as in writeParameters().
    int writeCounters(const Compteur& c, int index = 1, int length = -1)
    {
        Bloc_Echange& b = bloc;
        const int n = Wr_Compteur(c, b);
        Clear_Bloc_Entete(b);
        b.Entete.Code_Requete = Req_Ecr_Compteur;
        b.Entete.Index_Debut = index;
        return refusalOf(exchange(length < 0 ? Taille_Entete + n : length));
    }

    // Reading and setting share one request code, and Val_Retour tells them apart: 0 here, 1 in
    // setClock().
    QDateTime readClock()
    {
        Bloc_Echange& b = bloc;
        Clear_Bloc_Entete(b);
        b.Entete.Code_Requete = Req_Heure;
        b.Entete.Val_Retour = 0;
        const Bloc_Entete& h = exchange(Taille_Entete);
        EXPECT_EQ(h.Statut, Statut_Ok) << h.code_err;
        const Horloge_Serveur c = Lit_Horloge(h);
        return naive(QDate(c.annee, c.mois, c.jour), QTime(c.heure, c.minute, c.seconde));
    }

    // The answer stays in `bloc` after the call, so a test can still look at the header bytes that
    // came back. `valRetour` is a parameter so that values that neither read nor set can be sent.
    int setClock(const Horloge_Serveur& c, int valRetour = 1)
    {
        Bloc_Echange& b = bloc;
        Clear_Bloc_Entete(b);
        b.Entete.Code_Requete = Req_Heure;
        b.Entete.Val_Retour = valRetour;
        Ecrit_Horloge(c, b.Entete);
        return refusalOf(exchange(Taille_Entete));
    }

    // Still serving: a session hold is answered.
    void expectServing() { EXPECT_EQ(ask(Req_Maintien_Session).Statut, Statut_Ok); }
};

TEST_F(EmulatorAdmin, NeverConfiguredServerAnswersBlankRecords)
{
    ASSERT_NO_FATAL_FAILURE(start({}));

    const auto p = readParameters();
    ASSERT_TRUE(p);
    EXPECT_EQ(conv_t7300_string(p->Nom_Installation, 30), QString(30, u' '));
    EXPECT_EQ(p->Heure_Retour, 255) << "no return to system scheduled";
    EXPECT_EQ(p->Minute_Retour, 255);
    // After the 30 bytes of the name come six 16-bit fields, bytes 30 to 41, all zero. Bytes 42 to
    // 45 are the hour and minute checked above, and the seven day flags fill the last 14, from 46
    // to 59.
    EXPECT_EQ(bytesOf(*p).mid(30, 12), QByteArray(12, '\0'));
    EXPECT_EQ(bytesOf(*p).mid(46), QByteArray(14, '\0'));

    // French alone, so that the console's language lists work.
    std::array<int, 32> french{};
    french[0] = 1;
    EXPECT_EQ(languageBytes(), french);

    const auto c = readCounters();
    ASSERT_TRUE(c);
    for (const Groupe_Compteurs& g : c->Groupe) {
        for (const auto& label : g.Libelle)
            EXPECT_EQ(Sans_Blancs_Finaux(conv_t7300_string(label, 16)), QString());
        // The 32 labels of 16 bytes take the first 512 bytes of a group; the totals and the reset
        // date after them must be zero.
        EXPECT_EQ(bytesOf(g).mid(512), QByteArray(sizeof g - 512, '\0'));
    }

    // What the console sends back unchanged is taken.
    EXPECT_EQ(writeParameters(*p), 0);
    EXPECT_EQ(writeCounters(*c), 0);
}

TEST_F(EmulatorAdmin, GeneralParametersAreKeptAsSentAndSurviveARestart)
{
    ASSERT_NO_FATAL_FAILURE(start({}));

    // Each entry moves a valid record to a limit that must still be accepted, such as 0 and 540
    // for the call time. The empty one sends the record as it is. The pair 255 and 255 stands for
    // no scheduled return, as in the blank record.
    const std::function<void(Par_generaux&)> edges[] = {
        [](Par_generaux&) {},
        [](Par_generaux& p) { p.Tps_Max_Com = 0; },
        [](Par_generaux& p) { p.Tps_Max_Com = 540; },
        [](Par_generaux& p) { p.Mode_Trace = 0; },
        [](Par_generaux& p) {
            p.Heure_Retour = 0;
            p.Minute_Retour = 0;
        },
        [](Par_generaux& p) {
            p.Heure_Retour = 23;
            p.Minute_Retour = 59;
        },
        [](Par_generaux& p) {
            p.Heure_Retour = 255;
            p.Minute_Retour = 255;
        },
        [](Par_generaux& p) {
            p.Langue_Annonces = 6;
            p.Langue_Com = 0;
            p.Acces_Editeur = 0;
            p.Sortie_Imprimante = -1;
        },
        [](Par_generaux& p) {
            std::fill(std::begin(p.Jours_Retour), std::end(p.Jours_Retour), -1);
        },
    };
    Par_generaux last{};
    for (size_t i = 0; i < std::size(edges); ++i) {
        SCOPED_TRACE(i);
        // The round's number goes into the name, so no two rounds send the same record and one
        // left over from the round before would not match. The accents and the dash put characters
        // outside ASCII through the conversion.
        Par_generaux p = parameters(QStringLiteral("Hôtel de ville n° %1 – accueil").arg(i));
        edges[i](p);
        ASSERT_EQ(writeParameters(p), 0);
        const auto back = readParameters();
        ASSERT_TRUE(back);
        EXPECT_EQ(bytesOf(*back), bytesOf(p));
        EXPECT_EQ(stored("par_generaux"), bytesOf(p)) << "stored as its packed struct";
        last = p;
    }
    // There are nine edges, numbered from 0, so the last record written carries the number 8.
    EXPECT_EQ(Sans_Blancs_Finaux(conv_t7300_string(last.Nom_Installation, 30)),
              QStringLiteral("Hôtel de ville n° 8 – accueil"));

    // The expected record is the last one accepted, so the restart must bring back the latest
    // write and not an earlier one.
    ASSERT_NO_FATAL_FAILURE(restart());
    const auto kept = readParameters();
    ASSERT_TRUE(kept);
    EXPECT_EQ(bytesOf(*kept), bytesOf(last));
}

TEST_F(EmulatorAdmin, GeneralParametersOutOfRangeAreRefusedAndChangeNothing)
{
    ASSERT_NO_FATAL_FAILURE(start({}));
    // The base record is valid, with a return at 7:05, so each case below is refused for the one
    // field it changes. This is also why 255 in the hour alone fails: it is accepted when the
    // minute is 255 too.
    const Par_generaux kept = parameters(QStringLiteral("Accueil"));
    ASSERT_EQ(writeParameters(kept), 0);

    const struct
    {
        const char* what;
        std::function<void(Par_generaux&)> change;
    } cases[] = {
        {"call time -1", [](Par_generaux& p) { p.Tps_Max_Com = -1; }},
        {"call time 541", [](Par_generaux& p) { p.Tps_Max_Com = 541; }},
        {"call time 32767", [](Par_generaux& p) { p.Tps_Max_Com = 32767; }},
        {"trace mode 2", [](Par_generaux& p) { p.Mode_Trace = 2; }},
        {"trace mode -1", [](Par_generaux& p) { p.Mode_Trace = -1; }},
        {"announcement language 7", [](Par_generaux& p) { p.Langue_Annonces = 7; }},
        {"announcement language -1", [](Par_generaux& p) { p.Langue_Annonces = -1; }},
        {"call language 7", [](Par_generaux& p) { p.Langue_Com = 7; }},
        {"call language 255", [](Par_generaux& p) { p.Langue_Com = 255; }},
        {"hour 24", [](Par_generaux& p) { p.Heure_Retour = 24; }},
        {"hour -1", [](Par_generaux& p) { p.Heure_Retour = -1; }},
        {"hour 255 with a minute", [](Par_generaux& p) { p.Heure_Retour = 255; }},
        {"minute 60", [](Par_generaux& p) { p.Minute_Retour = 60; }},
        {"minute 255 with an hour", [](Par_generaux& p) { p.Minute_Retour = 255; }},
        {"minute -1", [](Par_generaux& p) { p.Minute_Retour = -1; }},
        {"editor flag 1", [](Par_generaux& p) { p.Acces_Editeur = 1; }},
        {"printer flag 2", [](Par_generaux& p) { p.Sortie_Imprimante = 2; }},
        {"Monday flag -2", [](Par_generaux& p) { p.Jours_Retour[0] = -2; }},
        {"Sunday flag 1", [](Par_generaux& p) { p.Jours_Retour[6] = 1; }},
    };
    for (const auto& c : cases) {
        // Each case starts again from the stored record, so the changes do not add up from one
        // case to the next.
        Par_generaux p = kept;
        c.change(p);
        EXPECT_EQ(writeParameters(p), Err_Parametrage) << c.what;
    }
    // A valid record that does not come whole: the header only, or less.
    for (int length : {Taille_Entete, 256})
        EXPECT_EQ(writeParameters(parameters(QStringLiteral("Tronqué")), length), Err_Parametrage)
            << "sent " << length << " bytes";

    // One read after all the cases is enough: a record wrongly stored by any of them would differ
    // from `kept`, unless a later write had put it back, and none sends `kept` itself.
    const auto back = readParameters();
    ASSERT_TRUE(back);
    EXPECT_EQ(bytesOf(*back), bytesOf(kept));
    expectServing();
}

// Sends 300 records with random changes and checks after each one that the server holds either
// exactly what was sent or exactly what it held before.
TEST_F(EmulatorAdmin, AnyParameterValueIsEitherStoredWholeOrRefusedWithoutHarm)
{
    ASSERT_NO_FATAL_FAILURE(start({}));
    Par_generaux kept = parameters(QStringLiteral("Accueil"));
    ASSERT_EQ(writeParameters(kept), 0);

    // The 16-bit fields that follow the 30-byte name, and values around
    // every edge they have.
    constexpr int Nb_Fields = (Taille_Par_generaux - 30) / 2;
    const int16_t values[] = {SHRT_MIN, -2, -1, 0,   1,   2,   6,   7,   23,
                              24,       59, 60, 254, 255, 256, 540, 541, SHRT_MAX};
    // A fixed seed gives the same sequence on each run, so a failure reported with its round
    // number can be reproduced.
    std::mt19937 random(8704);
    int accepted = 0;
    int refused = 0;
    for (int i = 0; i < 300; ++i) {
        Par_generaux p = kept;
        // The fields are reached as an array through a copy, so that one can be picked by number:
        // a record of 60 bytes less the 30 of the name gives 15 fields.
        int16_t fields[Nb_Fields];
        std::memcpy(fields, reinterpret_cast<const char*>(&p) + 30, sizeof fields);
        fields[random() % Nb_Fields] = values[random() % std::size(values)];
        std::memcpy(reinterpret_cast<char*>(&p) + 30, fields, sizeof fields);
        // Any byte of the name is text.
        p.Nom_Installation[random() % 30] = static_cast<char>(random() % 256);

        const int code = writeParameters(p);
        const auto back = readParameters();
        ASSERT_TRUE(back);
        if (code == 0) {
            ++accepted;
            EXPECT_EQ(bytesOf(*back), bytesOf(p)) << "round " << i;
            // An accepted record becomes the base of the next round and the one a later refusal is
            // compared with, so accepted changes build up over the rounds.
            kept = p;
        } else {
            ++refused;
            EXPECT_EQ(code, Err_Parametrage) << "round " << i;
            EXPECT_EQ(bytesOf(*back), bytesOf(kept)) << "round " << i;
        }
    }
    // Without these floors the loop would also pass on a server that refused everything or
    // accepted everything.
    EXPECT_GT(accepted, 20);
    EXPECT_GT(refused, 20);
    expectServing();
}

// The byte at a language's number is 1 when that language is installed, whatever the order of the
// list: 0, 2 and 3 give 1, 0, 1, 1, 0, 0, 0.
TEST_F(EmulatorAdmin, InstalledLanguagesAreSevenBytesOfTheHeader)
{
    const struct
    {
        QJsonArray installed;
        std::array<int, 7> bytes;
    } cases[] = {
        {{0, 2, 3}, {1, 0, 1, 1, 0, 0, 0}},
        {{6}, {0, 0, 0, 0, 0, 0, 1}},
        {{4, 0, 1, 2, 3, 5, 6}, {1, 1, 1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QJsonDocument(c.installed).toJson(QJsonDocument::Compact).toStdString());
        ASSERT_NO_FATAL_FAILURE(start({{"langues_installees", c.installed}}));
        // The seven flags are followed by zeros up to the 32 bytes compared, so a stray value
        // further on in the field fails as well.
        std::array<int, 32> expected{};
        std::copy(c.bytes.begin(), c.bytes.end(), expected.begin());
        EXPECT_EQ(languageBytes(), expected);
        ASSERT_NO_FATAL_FAILURE(restart());
        EXPECT_EQ(languageBytes(), expected);
    }
}

TEST_F(EmulatorAdmin, CountersComeBackByteExactAndSurviveARestart)
{
    const QJsonObject reset{{"jour_init", 5},
                            {"mois_init", 3},
                            {"annee_init", 2025},
                            {"heure_init", 14},
                            {"minute_init", 7}};
    // The first group has labels and totals on top of the reset date, the second the date alone.
    // The lists are shorter than the 32 places, so the entries past their ends must come back
    // blank or zero.
    QJsonObject first = reset;
    first["libelles"] = QJsonArray{"Appels entrants", "Msgs déposés", ""};
    first["totaux"] = QJsonArray{120, -3, 7};
    ASSERT_NO_FATAL_FAILURE(
        start({{"compteurs", QJsonObject{{"groupes", QJsonArray{first, reset}}}}}));

    // The seed's counters first, the others blank.
    auto c = readCounters();
    ASSERT_TRUE(c);
    for (const Groupe_Compteurs& g : c->Groupe) {
        EXPECT_EQ((std::array<int, 6>{g.Jour_Init, g.Mois_Init, g.Annee_Init, g.Heure_Init,
                                      g.Minute_Init, g.Reserve}),
                  (std::array<int, 6>{5, 3, 2025, 14, 7, 0}));
    }
    const Groupe_Compteurs& g1 = c->Groupe[0];
    EXPECT_EQ(conv_t7300_string(g1.Libelle[0], 16), QStringLiteral("Appels entrants "));
    // Twelve characters and four spaces: a label is padded to its 16 places when it is stored from
    // the seed.
    EXPECT_EQ(conv_t7300_string(g1.Libelle[1], 16), QStringLiteral("Msgs déposés    "));
    EXPECT_EQ((std::array<int, 4>{g1.Total[0], g1.Total[1], g1.Total[2], g1.Total[3]}),
              (std::array<int, 4>{120, -3, 7, 0}));
    EXPECT_EQ(conv_t7300_string(c->Groupe[1].Libelle[31], 16), QString(16, u' '));

    // Every byte the console sends comes back: labels of any byte, totals
    // to both ends, the word it never reads, a reset year read as 5.
    Compteur sent{};
    // The seed is fixed here too, so the random labels and totals are the same on each run.
    std::mt19937 random(1304);
    for (int g = 0; g < 2; ++g) {
        Groupe_Compteurs& group = sent.Groupe[g];
        for (int i = 0; i < 32; ++i) {
            for (char& ch : group.Libelle[i])
                ch = static_cast<char>(random() % 256);
            group.Total[i] = static_cast<int32_t>(random());
        }
        // Set after the loop, as these two replace random totals: the smallest value in the first
        // place and the largest in the last.
        group.Total[0] = INT32_MIN;
        group.Total[31] = INT32_MAX;
        group.Jour_Init = static_cast<int16_t>(1 + g);
        group.Mois_Init = 12;
        group.Annee_Init = g == 0 ? 2026 : 5;
        group.Heure_Init = 8;
        group.Minute_Init = 0;
        // The word differs between the groups, 0x1234 and 0x1235, so two groups swapped or one
        // copied twice would show.
        group.Reserve = static_cast<int16_t>(0x1234 + g);
    }
    ASSERT_EQ(writeCounters(sent), 0);
    c = readCounters();
    ASSERT_TRUE(c);
    EXPECT_EQ(stored("compteurs"), bytesOf(sent)) << "stored as its packed struct";
    EXPECT_EQ(bytesOf(*c), bytesOf(sent));

    ASSERT_NO_FATAL_FAILURE(restart());
    c = readCounters();
    ASSERT_TRUE(c);
    EXPECT_EQ(bytesOf(*c), bytesOf(sent));
}

TEST_F(EmulatorAdmin, CounterWritesOutOfTheirFormAreRefusedAndChangeNothing)
{
    ASSERT_NO_FATAL_FAILURE(
        start({{"compteurs",
                QJsonObject{{"groupes", QJsonArray{QJsonObject{{"libelles", QJsonArray{"Renvois"}},
                                                               {"totaux", QJsonArray{42}}}}}}}}));
    const auto kept = readCounters();
    ASSERT_TRUE(kept);
    // All zeros, unlike the seeded counters with their label and their total of 42, so a write let
    // through would be seen in the read at the end.
    Compteur zeroed{};

    // The first five cases send the whole record under a wrong first index; the last two have the
    // right index but not all of the data.
    const struct
    {
        int index;
        int length;
    } cases[] = {
        {0, Taille_Entete + Taille_Compteur},
        {2, Taille_Entete + Taille_Compteur},
        {-1, Taille_Entete + Taille_Compteur},
        {INT_MAX, Taille_Entete + Taille_Compteur},
        {INT_MIN, Taille_Entete + Taille_Compteur},
        {1, Taille_Entete},
        {1, 256},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(writeCounters(zeroed, c.index, c.length), Err_Parametrage)
            << "first index " << c.index << ", " << c.length << " bytes";
    }
    const auto back = readCounters();
    ASSERT_TRUE(back);
    EXPECT_EQ(bytesOf(*back), bytesOf(*kept));
    EXPECT_EQ(back->Groupe[0].Total[0], 42);
    expectServing();
}

TEST_F(EmulatorAdmin, ClockRunsAndIsSetFromTheHeader)
{
    ASSERT_NO_FATAL_FAILURE(start({}));

    // A server never set keeps the host's time.
    const QDateTime first = readClock();
    // A few seconds are allowed between the server's reading and the host's, as the two are taken
    // one after the other.
    EXPECT_LE(std::abs(first.secsTo(hostNow())), 3) << first.toString().toStdString();
    // A second later, a later time.
    QThread::msleep(1100);
    EXPECT_GT(readClock(), first);

    // Set a second before midnight: the date rolls with the clock. The
    // answer carries the clock as set, the year low byte first.
    const QDateTime set = naive(QDate(2031, 2, 28), QTime(23, 59, 59));
    ASSERT_EQ(setClock(clockOf(set)), 0);
    QElapsedTimer sinceSet;
    sinceSet.start();
    // `bloc` still holds the answer to setClock(), so its header is looked at before the next
    // request replaces it. The year 2031 is 0x07EF, hence 0xEF and then 0x07.
    const auto* header = reinterpret_cast<const uint8_t*>(&bloc.Entete);
    EXPECT_EQ(header[Offset_Annee], 0xEF);
    EXPECT_EQ(header[Offset_Annee + 1], 0x07);
    // Set to the second: read at once, it has not moved on.
    const QDateTime justSet = readClock();
    // Equality is asked for when less than 900 ms have gone by since the answer; on a slow machine
    // the clock may rightly have moved on, and the two bounds below still hold it.
    if (sinceSet.elapsed() < 900) {
        EXPECT_EQ(justSet, set);
    }
    EXPECT_GE(justSet, set);
    EXPECT_LE(justSet, set.addSecs(2));
    QDateTime later;
    // Reads the clock again and again until the date changes, for five seconds at most, and keeps
    // the last reading for the checks that follow.
    ASSERT_TRUE(waitFor(
        [&] {
            later = readClock();
            return later.date() != set.date();
        },
        5000))
        << later.toString().toStdString();
    // 2031 is not a leap year, so 28 February is followed by 1 March. The bound of four seconds
    // after 23:59:59 allows a reading up to 00:00:03.
    EXPECT_EQ(later.date(), QDate(2031, 3, 1));
    EXPECT_LE(later, set.addSecs(4));

    // The clock the server was given goes on across a restart.
    ASSERT_NO_FATAL_FAILURE(restart());
    const QDateTime afterRestart = readClock();
    // Not earlier than the last reading, so the restart did not fall back to the time that was
    // set; the 30 seconds leave room for the restart itself.
    EXPECT_GE(afterRestart, later);
    EXPECT_LE(afterRestart, later.addSecs(30));

    // A leap day exists.
    ASSERT_EQ(setClock({2028, 2, 29, 12, 0, 0}), 0);
    EXPECT_EQ(readClock().date(), QDate(2028, 2, 29));
}

TEST_F(EmulatorAdmin, ClockRefusesWhatIsNotADateAndKeepsItsTime)
{
    ASSERT_NO_FATAL_FAILURE(start({}));
    const QDateTime set = naive(QDate(2030, 6, 15), QTime(10, 20, 30));
    ASSERT_EQ(setClock(clockOf(set)), 0);

    // The years 1969 and 2100 lie just outside the range on either side. The last two cases carry
    // a valid date, so it is Val_Retour that gets them refused.
    const struct
    {
        const char* what;
        Horloge_Serveur clock;
        int valRetour;
    } cases[] = {
        {"31 April", {2030, 4, 31, 10, 0, 0}, 1},
        {"29 February of a common year", {2027, 2, 29, 10, 0, 0}, 1},
        {"29 February 2100", {2100, 2, 29, 10, 0, 0}, 1},
        {"1969", {1969, 12, 31, 23, 59, 59}, 1},
        {"2100", {2100, 1, 1, 0, 0, 0}, 1},
        {"year 0", {0, 1, 1, 0, 0, 0}, 1},
        {"year 65535", {65535, 1, 1, 0, 0, 0}, 1},
        {"month 0", {2030, 0, 1, 0, 0, 0}, 1},
        {"month 13", {2030, 13, 1, 0, 0, 0}, 1},
        {"day 0", {2030, 1, 0, 0, 0, 0}, 1},
        {"day 32", {2030, 1, 32, 0, 0, 0}, 1},
        {"hour 24", {2030, 1, 1, 24, 0, 0}, 1},
        {"minute 60", {2030, 1, 1, 0, 60, 0}, 1},
        {"second 60", {2030, 1, 1, 0, 0, 60}, 1},
        {"all bytes 255", {65535, 255, 255, 255, 255, 255}, 1},
        {"neither read nor set: 2", {2030, 1, 1, 0, 0, 0}, 2},
        {"neither read nor set: -1", {2030, 1, 1, 0, 0, 0}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(setClock(c.clock, c.valRetour), Err_Parametrage) << c.what;

    // A time within 30 seconds of the one set shows that no refused date was taken, since the
    // dates in the cases are all far from it.
    const QDateTime now = readClock();
    EXPECT_GE(now, set);
    EXPECT_LE(now, set.addSecs(30)) << now.toString().toStdString();
    expectServing();
}

TEST_F(EmulatorAdmin, DemoServerIsConfigured)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());

    const auto p = readParameters();
    ASSERT_TRUE(p);
    const QString name = Sans_Blancs_Finaux(conv_t7300_string(p->Nom_Installation, 30));
    EXPECT_FALSE(name.isEmpty());
    // In order: a call time of 30, the editor flag set, and a return at 3:30, on the five days
    // from Monday to Friday given by the flags below.
    EXPECT_EQ(
        (std::array<int, 4>{p->Tps_Max_Com, p->Acces_Editeur, p->Heure_Retour, p->Minute_Retour}),
        (std::array<int, 4>{30, -1, 3, 30}));
    EXPECT_EQ((std::vector<int16_t>(std::begin(p->Jours_Retour), std::end(p->Jours_Retour))),
              (std::vector<int16_t>{-1, -1, -1, -1, -1, 0, 0}));

    std::array<int, 32> languages{};
    languages[0] = languages[2] = languages[3] = 1;
    EXPECT_EQ(languageBytes(), languages);
    // The languages the record names are installed.
    EXPECT_EQ(languages[p->Langue_Annonces], 1);
    EXPECT_EQ(languages[p->Langue_Com], 1);

    const auto c = readCounters();
    ASSERT_TRUE(c);
    for (const Groupe_Compteurs& g : c->Groupe) {
        // Both groups were reset on 1 December 2026 at 8:00; the values are listed as day, month,
        // year, hour and minute.
        EXPECT_EQ((std::array<int, 5>{g.Jour_Init, g.Mois_Init, g.Annee_Init, g.Heure_Init,
                                      g.Minute_Init}),
                  (std::array<int, 5>{1, 12, 2026, 8, 0}));
        for (const auto& label : g.Libelle)
            EXPECT_FALSE(Sans_Blancs_Finaux(conv_t7300_string(label, 16)).isEmpty());
    }
    EXPECT_GT(c->Groupe[0].Total[0], 0);
}

} // namespace
