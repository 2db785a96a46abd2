// Seeds: the demo as built in, folders of one file per subsystem and single
// files, and the field tables that turn a seed's members into the packed
// records the server answers.

#include "unit/emulator/DispatchFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <sqlite3.h>

#include "emulator/Admin.h"
#include "emulator/CampaignRun.h"
#include "emulator/Subsystems.h"
#include "protocol/Compteur.h"
#include "protocol/ParGenBV.h"
#include "protocol/ParGeneraux.h"
#include "protocol/ReponseLogin.h"

namespace {

// Each test starts from an empty store in a directory of its own. Seeds come from the built-in
// demo, from files made by write or from a JSON object; what they leave behind is read with rows,
// which bypasses the store's own readers and so sees records of all kinds.
class EmulatorSeeds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        initEmulatorSeeds();
        QString error;
        // A fatal failure in SetUp keeps the test body from running, so no test works on a store
        // that did not open.
        ASSERT_TRUE(store.open(dir.file("store.sqlite"), error)) << error.toStdString();
    }

    // Every row of the store, in one order.
    static std::vector<std::tuple<QString, QString, QByteArray>> rows(const emu::Store& s)
    {
        // The fixed order lets two stores be compared position by position, whatever order their
        // records were written in.
        std::vector<std::tuple<QString, QString, QByteArray>> all;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(s.handle(), "SELECT kind, key, data FROM records ORDER BY kind, key", -1,
                           &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // SQLite's column pointers hold only until the next step or the finalize, so each
            // value is copied out. The blob is taken with its length because packed records may
            // contain zero bytes.
            all.emplace_back(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))),
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))),
                QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, 2)),
                           sqlite3_column_bytes(stmt, 2)));
        }
        sqlite3_finalize(stmt);
        return all;
    }

    QString write(const QString& name, const QJsonObject& content)
    {
        // A name may include a folder, as in "wrong/session.json"; that folder has to exist before
        // the file can be written.
        QDir().mkpath(QFileInfo(dir.file(name)).absolutePath());
        dir.write(name, QJsonDocument(content).toJson());
        return dir.file(name);
    }

    // Declared before the store, so it is destroyed after it: the database is closed while its
    // directory still exists.
    TempDir dir;
    emu::Store store;
};

QJsonObject demoFile(const char* subsystem)
{
    // The check is an EXPECT because the fatal ASSERT macros need a function that returns void.
    // After a failed open the caller gets an empty object.
    QFile f(QStringLiteral(":/seeds/demo/%1.json").arg(QLatin1String(subsystem)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << subsystem;
    return QJsonDocument::fromJson(f.readAll()).object();
}

// What `code` opens in `s` (profile, line type): each code is known by the
// proof a login brings over fresh bytes.
std::optional<std::pair<int, int>> Ouvre(emu::Store& s, const char* code)
{
    // Any bytes would do, provided the proof and findAccess get the same ones. The key comes from
    // the code and this store's salt, so a proof made with another store's salt would not match.
    const QByteArray alea(Taille_Alea_Accueil, 'a');
    const auto access = s.findAccess(
        alea, Preuve_Acces(Cle_Acces(QString::fromLatin1(code), s.accessSalt()), alea));
    // An absent code has to stay distinct from profile 0 with line type 0, which is what code 1000
    // opens in the demo.
    if (!access)
        return std::nullopt;
    return std::make_pair(access->profil, access->typeLigne);
}

// The codes 7777 and 381952, kept in clear by a store made before the keys,
// open what they opened once it is upgraded; no other does.
void Codes_Anciens_Ouvrent(emu::Store& s)
{
    const struct
    {
        const char* code;
        std::optional<std::pair<int, int>> opens;
    } cases[] = {{"7777", {{7, 1}}}, {"381952", {{4, 2}}}, {"0000", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(Ouvre(s, c.code), c.opens) << c.code;
}

TEST_F(EmulatorSeeds, DemoKnowsTheAccessCodesTheReadmeLists)
{
    QString error;
    ASSERT_TRUE(emu::applySeed(store, QStringLiteral("demo"), dir.file("ftp"), error))
        << error.toStdString();
    // The pair is profile, then line type. Two codes may open the same thing, as 381952 and 4000
    // do. 77777 begins with a known code and still opens nothing, so a code has to match whole.
    const struct
    {
        const char* code;
        std::optional<std::pair<int, int>> opens;
    } cases[] = {{"1000", {{0, 0}}},     {"2000", {{2, 0}}},     {"2222", {{7, 2}}},
                 {"3000", {{3, 1}}},     {"381952", {{4, 2}}},   {"4000", {{4, 2}}},
                 {"5555", {{5, 0}}},     {"6666", {{6, 1}}},     {"7777", {{7, 1}}},
                 {"0000", std::nullopt}, {"77777", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(Ouvre(store, c.code), c.opens) << c.code;
    EXPECT_TRUE(QFile::exists(dir.file("ftp/trace/appel.log")));
    // The seed's name is kept as a setting once it has been applied; a refused seed leaves that
    // setting empty.
    EXPECT_EQ(store.setting("seed"), QStringLiteral("demo"));
}

TEST_F(EmulatorSeeds, AStoreThatKeptCodesInClearKeepsOnlyTheirKeys)
{
    TempDir old;
    const QString path = old.file("store.sqlite");
    {
        // The records are written after the opening, since it is the opening that turns clear
        // codes into keys. The inner scope then closes the store, so that the next one meets them
        // as an old store would hold them.
        emu::Store s;
        QString error;
        ASSERT_TRUE(s.open(path, error)) << error.toStdString();
        // Access records as stores made before the keys held them.
        s.setRecord("access", "7777", R"({"code":"7777","profil":7,"type_ligne":1,"role":"t2"})");
        s.setRecord("access", "381952",
                    R"({"code":"381952","profil":4,"type_ligne":2,"role":"acd"})");
    }
    {
        emu::Store s;
        QString error;
        ASSERT_TRUE(s.open(path, error)) << error.toStdString();
        Codes_Anciens_Ouvrent(s);
    }
    QByteArray bytes;
    // The files are read raw because a query would miss leftovers: SQLite can keep old content in
    // free pages or in side files, which are named after the database and so match the pattern.
    for (const QString& name : QDir(old.path()).entryList({"store.sqlite*"}, QDir::Files)) {
        QFile f(old.file(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bytes += f.readAll();
    }
    // The code was in two places, the record's key and its JSON, and has to be gone from both.
    EXPECT_FALSE(bytes.contains("7777"));
    EXPECT_FALSE(bytes.contains("381952"));
}

// A store that keeps its codes in clear and whose table refuses, at the
// upgrade, the salt (no key can be derived that a later opening matches) or
// the keys themselves: the opening fails and says so, the codes stay as
// they were, and once the table takes them the next opening keeps their
// keys. A code kept twice is no failure.
TEST_F(EmulatorSeeds, AnUpgradeThatCannotKeepTheKeysKeepsTheCodes)
{
    // One kind per pass: first the salt is refused, then the access records that would hold the
    // keys.
    const char* const refused[] = {"access_salt", "access"};
    for (const char* kind : refused) {
        SCOPED_TRACE(kind);
        TempDir old;
        const QString path = old.file("store.sqlite");
        // The trigger aborts only inserts of the chosen kind. It is part of the database file, so
        // it is still in force when the store is opened again.
        const QByteArray trigger =
            QByteArray("CREATE TRIGGER refuse BEFORE INSERT ON records WHEN NEW.kind='") + kind +
            "' BEGIN SELECT RAISE(ABORT, 'refused'); END";
        {
            emu::Store s;
            QString error;
            ASSERT_TRUE(s.open(path, error)) << error.toStdString();
            s.setRecord("access", "7777", R"({"code":"7777","profil":7,"type_ligne":1})");
            // The same code under a second record key, with another profile. The upgrade keeps the
            // entry under "7777", so the code opens profile 7 and not 6.
            s.setRecord("access", "7777b", R"({"code":"7777","profil":6,"type_ligne":1})");
            s.setRecord("access", "381952", R"({"code":"381952","profil":4,"type_ligne":2})");
            // This has to follow the setRecord calls: with the "access" trigger in place they
            // would be refused themselves.
            ASSERT_TRUE(s.exec(trigger.constData()));
        }
        {
            emu::Store s;
            QString error;
            // The opening reports failure, yet the handle can still be used below to read the
            // records and to drop the trigger.
            EXPECT_FALSE(s.open(path, error));
            EXPECT_TRUE(error.contains(QStringLiteral("access codes"))) << error.toStdString();
            QStringList codes;
            for (const auto& [key, bytes] : s.records(QStringLiteral("access")))
                codes << QJsonDocument::fromJson(bytes)
                             .object()
                             .value(QStringLiteral("code"))
                             .toString();
            // The list has three entries, the duplicate included: the failed upgrade neither
            // removed nor merged anything.
            EXPECT_EQ(codes, QStringList({"381952", "7777", "7777"}));
            // This matters most in the "access" pass, where the trigger lets a salt through: none
            // may remain without the keys that go with it.
            EXPECT_FALSE(s.record(QStringLiteral("access_salt"), QStringLiteral("0")));
            ASSERT_TRUE(s.exec("DROP TRIGGER refuse"));
        }
        emu::Store s;
        QString error;
        ASSERT_TRUE(s.open(path, error)) << error.toStdString();
        Codes_Anciens_Ouvrent(s);
        // Three clear records have become two keys, since the two entries for 7777 end as one.
        EXPECT_EQ(s.records(QStringLiteral("access")).size(), 2u);
    }
}

TEST_F(EmulatorSeeds, OneFileHoldingEveryMemberSeedsWhatTheFolderDoes)
{
    QString error;
    ASSERT_TRUE(emu::applySeed(store, QStringLiteral("demo"), dir.file("ftp"), error))
        << error.toStdString();

    // The demo's files copied to a folder of ours, and merged into one file.
    QJsonObject merged;
    // The merge relies on no member name being used by two subsystems, because insert replaces a
    // value already there under the same name.
    for (const emu::Subsystem& s : emu::subsystems()) {
        const QJsonObject members = demoFile(s.name);
        write(QStringLiteral("folder/%1.json").arg(QLatin1String(s.name)), members);
        for (auto it = members.begin(); it != members.end(); ++it)
            merged.insert(it.key(), it.value());
    }
    write("one.json", merged);

    for (const QString& seed : {dir.file("folder"), dir.file("one.json")}) {
        SCOPED_TRACE(seed.toStdString());
        TempDir other;
        emu::Store copy;
        ASSERT_TRUE(copy.open(other.file("store.sqlite"), error));
        // The access keys depend on each store's salt: the copy takes ours.
        copy.setRecord(QStringLiteral("access_salt"), QStringLiteral("0"), store.accessSalt());
        // The salt has to be set before this call, as the keys are derived while the seed is
        // applied. With a salt of its own the copy would hold other access records than ours.
        ASSERT_TRUE(emu::applySeed(copy, seed, other.file("ftp"), error)) << error.toStdString();
        // A campaign seeded as started minutes ago starts from each store's
        // own seeding: the same run, started within the test's minute.
        const QString runs = QStringLiteral("campagne_run");
        const auto ours = rows(store);
        auto theirs = rows(copy);
        // The loop below uses one index for both lists, so it must not run if their sizes differ.
        ASSERT_EQ(theirs.size(), ours.size());
        for (std::size_t i = 0; i < theirs.size(); ++i) {
            // The binding is by reference, so the new value given to bytes further down changes
            // the row in theirs.
            auto& [kind, key, bytes] = theirs[i];
            // A run whose key differs is left as it is, and the comparison of all rows then
            // reports it.
            if (kind != runs || std::get<1>(ours[i]) != key)
                continue;
            auto run = emu::unpackRun(bytes);
            const auto our = emu::unpackRun(std::get<2>(ours[i]));
            // Both runs have to unpack and have as many periods as each other before they are
            // walked with one index.
            ASSERT_TRUE(run && our && run->periods.size() == our->periods.size())
                << key.toStdString();
            for (std::size_t p = 0; p < run->periods.size(); ++p) {
                // Starts may differ by up to 60,000 milliseconds, one minute. Once that is
                // checked, our start replaces theirs, so a difference in any other part of the run
                // still fails the comparison of rows.
                EXPECT_LE(std::abs(run->periods[p].from - our->periods[p].from), 60'000);
                run->periods[p].from = our->periods[p].from;
            }
            bytes = emu::packRun(*run);
        }
        EXPECT_EQ(theirs, ours);
        // Only a built-in seed brings FTP files.
        EXPECT_FALSE(QFile::exists(other.file("ftp/trace/appel.log")));
    }
}

TEST_F(EmulatorSeeds, FieldTablesLayTheRecordsTheServerAnswers)
{
    const QJsonObject reset{{"jour_init", 1},  {"mois_init", 12},  {"annee_init", 2026},
                            {"heure_init", 8}, {"minute_init", 0}, {"reserve", -2}};
    // This is a copy, so the labels and totals added to it do not reach the first group.
    QJsonObject second = reset;
    second["libelles"] = QJsonArray{"Fax reçus"};
    second["totaux"] = QJsonArray{7, -1};
    // Place in a list decides which array element is filled. The empty objects stand in for
    // element 0, so that the values after them land in element 1 and element 0 keeps its defaults.
    const QJsonObject root{
        {"par_generaux", QJsonObject{{"nom_installation", "Mairie – accueil"},
                                     {"tps_max_com", 540},
                                     {"acces_editeur", true},
                                     {"heure_retour", 3},
                                     {"minute_retour", 30},
                                     {"jours_retour", QJsonArray{true, false, true}}}},
        {"compteurs", QJsonObject{{"groupes", QJsonArray{reset, second}}}},
        {"par_gen_bv",
         QJsonObject{{"formats", QJsonArray{QJsonObject{}, QJsonObject{{"format", "412xxx"},
                                                                       {"libelle", "Siège"}}}},
                     {"reserve", QJsonArray{1, 255}},
                     {"seuils", QJsonArray{7, 0}},
                     {"type_autocom", 2147483647}}},
        {"reponse_login",
         QJsonObject{{"version", "V8.31"},
                     {"info", QJsonArray{"", "Site"}},
                     {"type_acces", QJsonArray{0, 65535}},
                     {"colonnes",
                      QJsonArray{QJsonObject{}, QJsonObject{{"cartes", QJsonArray{"", "0.02"}}}}}}},
    };
    QString error;
    ASSERT_TRUE(emu::applySeed(store, root, error)) << error.toStdString();

    // The expected record starts from the same blank values the seed fills in, so fields the seed
    // does not name are checked too. A flag given as true is stored as -1, not 1.
    Par_generaux p = emu::blankParameters();
    conv_string_t7300(QStringLiteral("Mairie – accueil").leftJustified(30), 30, p.Nom_Installation);
    p.Tps_Max_Com = 540;
    p.Acces_Editeur = -1;
    p.Heure_Retour = 3;
    p.Minute_Retour = 30;
    p.Jours_Retour[0] = -1;
    p.Jours_Retour[2] = -1;

    // Starts at zero, which is what labels and totals left out of the seed must be. Both groups
    // get the same reset fields, since the second extends the first.
    Compteur c{};
    for (Groupe_Compteurs& g : c.Groupe) {
        g.Jour_Init = 1;
        g.Mois_Init = 12;
        g.Annee_Init = 2026;
        g.Heure_Init = 8;
        g.Reserve = -2;
    }
    // Blank-padded as the console writes text; labels not given stay zero.
    std::memcpy(c.Groupe[1].Libelle[0], "Fax re\xE7us       ", 16);
    c.Groupe[1].Total[0] = 7;
    c.Groupe[1].Total[1] = -1;

    // Zero is not the default for every field here: thresholds not given are -1 and
    // Duree_Min_Silence is 1, although the seed names neither. The second threshold is given as 0
    // and must stay 0, not turn into -1.
    Par_Gen_BV v{};
    std::fill(std::begin(v.Seuils), std::end(v.Seuils), -1);
    v.Seuils[0] = 7;
    v.Seuils[1] = 0;
    v.Duree_Min_Silence = 1;
    std::memcpy(v.Formats[1].Format, "412xxx", 6);
    // Text is stored in Windows-1252, where "è" is the single byte E8. "Siège" takes 5 bytes, and
    // 11 blanks fill the 16 of the field; no terminating zero is stored.
    std::memcpy(v.Formats[1].Libelle, "Si\xE8ge           ", 16);
    v.Reserve[0] = 1;
    v.Reserve[1] = 255;
    v.Type_Autocom = 2147483647;

    Reponse_Login l{};
    std::memcpy(l.Version, "V8.31   ", 8);
    // A text given as "" becomes 64 blanks, while the entries after "Site", which are not given at
    // all, stay zero. The empty first card of the second column is blanked for the same reason.
    std::memset(l.Info[0], ' ', 64);
    std::memset(l.Info[1], ' ', 64);
    std::memcpy(l.Info[1], "Site", 4);
    l.Type_Acces[1] = 65535;
    std::memcpy(l.Colonnes[1].Carte[0], "        ", 8);
    std::memcpy(l.Colonnes[1].Carte[1], "0.02    ", 8);

    const struct
    {
        const char* kind;
        QByteArray bytes;
    } cases[] = {{"par_generaux", bytesOf(p)},
                 {"compteurs", bytesOf(c)},
                 {"par_gen_bv", bytesOf(v)},
                 {"reponse_login", bytesOf(l)}};
    for (const auto& k : cases) {
        // A record that is missing becomes an empty array, so the size check fails and names the
        // kind before any byte is read.
        const QByteArray got = store.record(QLatin1String(k.kind), "0").value_or(QByteArray());
        ASSERT_EQ(got.size(), k.bytes.size()) << k.kind;
        // Comparing byte by byte makes a failure name the first offset that differs, which points
        // to the misplaced field.
        for (int i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], k.bytes[i]) << k.kind << " byte " << i;
    }
}

TEST(EmulatorFieldTables, ATableThatDoesNotFitItsRecordIsRefused)
{
    static constexpr Champ inner[] = {{"a", 0, 2, Type_Champ::Entier16}};
    // A field is name, offset, width, type, count and inner table, and offset + width × count must
    // stay within the size: flags of width 2 fit 8 bytes four times, but five would need 10. The
    // width must also suit the type, so a 16-bit integer 4 bytes wide is refused. For a group the
    // width is that of one element: 4 × 2 fits, 4 × 3 does not, and a width of 1 cannot hold the
    // inner 2-byte field.
    const struct
    {
        Champ field;
        int size;
        bool fits;
    } cases[] = {
        {{"a", 0, 2, Type_Champ::Entier16}, 2, true},
        {{"a", 1, 2, Type_Champ::Entier16}, 2, false},
        {{"a", 0, 4, Type_Champ::Entier16}, 8, false},
        {{"a", 0, 2, Type_Champ::Entier32}, 8, false},
        {{"a", 0, 2, Type_Champ::Drapeau, 4}, 8, true},
        {{"a", 0, 2, Type_Champ::Drapeau, 5}, 8, false},
        {{"a", 0, 0, Type_Champ::Texte}, 8, false},
        {{"a", 0, 2, Type_Champ::Octets, 0}, 8, false},
        {{"a", -1, 1, Type_Champ::Octets}, 8, false},
        {{"a", 0, 4, Type_Champ::Groupe, 2, inner}, 8, true},
        {{"a", 0, 4, Type_Champ::Groupe, 3, inner}, 8, false},
        {{"a", 0, 1, Type_Champ::Groupe, 1, inner}, 8, false},
        {{"a", 0, 4, Type_Champ::Groupe}, 8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.field.Offset << " width "
                                        << c.field.Largeur << " count " << c.field.Nombre);
        const Champ table[] = {c.field};
        EXPECT_EQ(Champs_Tiennent(table, c.size), c.fits);
        // As large as the largest size in the cases, so a table that fits writes inside it.
        uint8_t record[8] = {};
        QString error;
        // The seed object is empty, so no member can be at fault: a refusal here comes from the
        // table alone.
        const bool filled = emu::fillRecord(QJsonObject{}, table, record, c.size, "r", error);
        EXPECT_EQ(filled, c.fits) << error.toStdString();
    }
}

TEST_F(EmulatorSeeds, BadSeedsAreRefusedWhole)
{
    // A valid access code goes with each bad member, so that there is something to lose when the
    // seed is refused. If the member is "access" itself, the later value replaces the valid one.
    const auto one = [](const char* member, const QJsonValue& value) {
        return QJsonObject{
            {"access", QJsonArray{QJsonObject{{"code", "7777"}, {"profil", 7}, {"type_ligne", 1}}}},
            {member, value}};
    };
    const auto parameters = [&](const QJsonObject& o) { return one("par_generaux", o); };
    const auto group = [&](const QJsonObject& o) {
        return one("compteurs", QJsonObject{{"groupes", QJsonArray{o}}});
    };
    const auto cells = [&](const QJsonArray& a) {
        return one("objets", QJsonObject{{"cellules", a}});
    };
    // The default date is valid, so a cell is refused only for the attribute its case spoils.
    const auto cell = [](const QJsonValue& numero, const QString& nom,
                         const QString& date = "05/05/2025") {
        return QJsonObject{{"numero", numero}, {"nom", nom}, {"date", date}};
    };
    // says is a part of the expected message, enough to show which rule refused the seed. Many
    // values are just past a limit: 31 characters for 30, 1000 for 999, 100000 for 99999.
    // "Débordements ACD+" has 17 characters for 16. An hour of 3 without a minute fails because
    // the two are either both a time or both 255. "7777  " counts as 7777 given again, since
    // trailing blanks do not make a new code.
    const struct
    {
        QJsonObject seed;
        const char* says;
    } cases[] = {
        {one("server", QJsonObject{}), "unknown member \"server\""},
        {parameters({{"nom_installation", QString(31, u'x')}}),
         "par_generaux: nom_installation: \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\" longer than 30"},
        {parameters({{"nom_installation", "Accueil ☎"}}), "outside Windows-1252"},
        {parameters({{"tps_max_com", 600}}), "par_generaux: tps_max_com 0 to 540"},
        {parameters({{"tps_max_com", "30"}}), "tps_max_com: a whole number from -32768 to 32767"},
        {parameters({{"tps_max_com", 1.5}}), "tps_max_com: a whole number"},
        {parameters({{"tps_max_com", 40000}}), "tps_max_com: a whole number"},
        {parameters({{"langue_com", 7}}), "langue_annonces and langue_com 0 to 6"},
        {parameters({{"acces_editeur", "oui"}}), "acces_editeur: true or false"},
        {parameters({{"heure_retour", 24}, {"minute_retour", 0}}), "heure_retour 0 to 23"},
        {parameters({{"heure_retour", 3}}), "or both 255"},
        {parameters({{"jours_retour", QJsonArray{true, 1}}}), "jours_retour[1]: true or false"},
        {parameters({{"jours_retour", QJsonArray{true, true, true, true, true, true, true, true}}}),
         "jours_retour: a list of at most 7"},
        {parameters({{"retour_systeme", "03:30"}}), "retour_systeme: no such field"},
        {one("par_generaux", 3), "par_generaux: an object"},
        {one("langues_installees", QJsonArray{0, 7}), "language numbers 0 to 6"},
        {one("langues_installees", QJsonArray{2, 2}), "each once"},
        {one("langues_installees", QJsonArray{}), "one language at least"},
        {one("compteurs",
             QJsonObject{{"groupes", QJsonArray{QJsonObject{}, QJsonObject{}, QJsonObject{}}}}),
         "groupes: a list of at most 2"},
        {group({{"libelles", QJsonArray{"Débordements ACD+"}}}),
         "compteurs: groupes[0]: libelles[0]: \"Débordements ACD+\" longer than 16"},
        {group({{"totaux", QJsonArray{4294967296.0}}}), "totaux[0]: a whole number"},
        {group({{"jour", 1}}), "groupes[0]: jour: no such field"},
        {one("par_gen_bv", QJsonObject{{"seuils", QJsonArray{7, 1000}}}), "seuils -1 or 0 to 999"},
        {one("par_gen_bv", QJsonObject{{"codage", 5}}), "codage 0 to 4"},
        {one("par_gen_bv", QJsonObject{{"reserve", QJsonArray{256}}}),
         "reserve[0]: a byte value from 0 to 255"},
        {one("reponse_login",
             QJsonObject{{"info", QJsonArray{"", "", "", "", "", "", "", "", ""}}}),
         "info: a list of at most 8"},
        {one("access", QJsonArray{QJsonObject{{"profil", 7}}}), "access entry 0"},
        {one("access",
             QJsonArray{QJsonObject{{"code", "7777"}, {"profil", 7}, {"type_ligne", 1}},
                        QJsonObject{{"code", "7777  "}, {"profil", 6}, {"type_ligne", 1}}}),
         "access entry 1: a code given once"},
        {cells({cell(1, QString(31, u'x'))}), "longer than 30"},
        {cells({cell(1, "A"), cell(1, "B")}), "number 1 given twice"},
        {cells({cell(1, "A", "31/02/2025")}), "is not dd/mm/yyyy"},
        {cells({cell(100000, "A")}), "number out of range 0 to 99999"},
        {cells({cell("-4", "A")}), "number out of range"},
        {one("objets", QJsonObject{{"cells", QJsonArray{}}}), "unknown kind \"cells\""},
        {one("annuaire_pbx", QJsonArray{QJsonObject{{"numero", "2101"}, {"nom", "Accueil;2102"}}}),
         "annuaire_pbx entry 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        // Each case has a store of its own, so what is found in it afterwards can only come from
        // that case.
        TempDir other;
        emu::Store s;
        QString error;
        ASSERT_TRUE(s.open(other.file("store.sqlite"), error));
        other.write("seed.json", QJsonDocument(c.seed).toJson());
        EXPECT_FALSE(emu::applySeed(s, other.file("seed.json"), other.file("ftp"), error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
        // The message begins with the seed's path, so a user with several files knows which one to
        // correct.
        EXPECT_TRUE(error.startsWith(QStringLiteral("seed ") + other.file("seed.json")))
            << error.toStdString();
        // Nothing of it was kept, the access code that came first included.
        EXPECT_TRUE(rows(s).empty());
        EXPECT_EQ(s.setting("seed"), QString());
    }
}

TEST_F(EmulatorSeeds, SeedFoldersAndFilesThatCannotBeReadAreNamed)
{
    // "objets" is a valid member in itself, but not in the file of this subsystem: in a folder,
    // each file may hold only its own subsystem's members.
    write("wrong/session.json", QJsonObject{{"objets", QJsonObject{}}});
    write("stranger/ftp.json", QJsonObject{});
    dir.write("broken.json", "{\"access\": [");
    dir.write("list.json", "[1, 2]");
    // This file is valid and its neighbour is cut short: the languages must not be kept when the
    // other file cannot be read.
    write("good/admin.json", QJsonObject{{"langues_installees", QJsonArray{0, 2}}});
    dir.write("good/session.json", "{\"access\": ");

    // A bare word is looked up among the built-in seeds and a path on the disk, so the first two
    // cases fail with different messages.
    const struct
    {
        QString seed;
        QString says;
    } cases[] = {
        {"nosuchseed", "no seed named nosuchseed"},
        {dir.file("missing.json"), "no seed file or folder"},
        {dir.file("wrong"), "session.json: unknown member \"objets\""},
        {dir.file("stranger"), "ftp.json: no subsystem is named ftp"},
        {dir.file("broken.json"), "broken.json: "},
        {dir.file("list.json"), "list.json: not a JSON object"},
        {dir.file("good"), "session.json: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed.toStdString());
        QString error;
        // The cases share the fixture's store, so a record left by one refused seed would also
        // fail the cases after it.
        EXPECT_FALSE(emu::applySeed(store, c.seed, dir.file("ftp"), error));
        EXPECT_TRUE(error.contains(c.says)) << error.toStdString();
        EXPECT_TRUE(rows(store).empty()) << "nothing of a refused seed is kept";
    }
}

} // namespace
