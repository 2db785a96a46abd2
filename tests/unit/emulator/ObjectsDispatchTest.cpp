// The server stand-in's object requests, handed to its dispatcher: list
// pages, existence, creation, labels and deletion, the PABX types and
// directory, and the general voicemail record.

#include "unit/emulator/DispatchFixture.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <set>

#include <QDate>

#include "emulator/Objects.h"
#include "protocol/ParGenBV.h"

#include <sqlite3.h>

// Readable failures.
namespace {

// One request as a test states it: plain numbers and a name, free of the wire layout. The builders
// below fill it, and EmulatorObjects::ask turns it into a header. Fields a builder leaves alone go
// out as 0.
struct Request
{
    int code{0};
    int kind{0};
    int ident{0};
    int langue{0};
    // Reference of the model to copy, used by creation. There -1 means no model, so create() sets
    // it explicitly and does not rely on the 0 given here.
    int cible{0};
    int index{0};
    int nbMax{0};
    QString nom;
};

Request request(int code, int kind = 0, int ident = 0, int langue = 0)
{
    Request r;
    r.code = code;
    r.kind = kind;
    r.ident = ident;
    r.langue = langue;
    return r;
}

// Looks an object up by its number. The accepted answer carries the object's reference in
// Val_Retour, which is what label() and remove() expect. For announcements and mailbox slots the
// two values are the same.
Request exists(int kind, int number)
{
    return request(Req_Existe, kind, number);
}

// Takes a reference, not a number: passing a cell's number here only works when the two happen to
// be equal.
Request label(int kind, int reference, int langue = 0)
{
    return request(Req_Libelle, kind, reference, langue);
}

// Creation goes by number, while the model is given by reference. The language matters for
// announcements, where one number may be held once per language.
Request create(int kind, int number, const QString& nom, int model = -1, int langue = 0)
{
    Request r = request(Req_Cree, kind, number, langue);
    r.cible = model;
    r.nom = nom;
    return r;
}

// Goes by reference, like label(). For an announcement the language picks which of its versions is
// removed; the others stay.
Request remove(int kind, int reference, int langue = 0)
{
    return request(Req_Supprime_Objet, kind, reference, langue);
}

// Asks for up to nbMax entries starting at position index, counted from 0 in the sorted list; it
// is a position and not an object number. The request code comes last so that autocom() can reuse
// the builder for its own list.
Request page(int kind, int index, int nbMax, int langue = 0, int code = Req_Liste_Objets)
{
    Request r = request(code, kind, 0, langue);
    r.index = index;
    r.nbMax = nbMax;
    return r;
}

Request autocom(int index = 0, int nbMax = Nb_Entrees_Liste)
{
    return page(0, index, nbMax, 0, Req_Liste_Autocom);
}

// The four text fields of a list entry. Numbers and references stay as text so that a test also
// sees their leading zeros.
struct Entry
{
    QString numero;
    QString nom;
    QString reference;
    QString date;
};

// The index counts from the start of the received page, not of the whole list: entry 2 starts at
// byte 104, two entries of 52 bytes in. It must stay below Val_Retour2 - Val_Retour, since nothing
// here checks it. Only the name loses its trailing blanks.
Entry entryAt(const Bloc_Echange& b, int i)
{
    const auto* e = reinterpret_cast<const Entree_Liste*>(b.Data + i * sizeof(Entree_Liste));
    return {conv_t7300_string(e->Numero, 6), Sans_Blancs_Finaux(conv_t7300_string(e->Nom, 30)),
            conv_t7300_string(e->Reference, 6), conv_t7300_string(e->Date, 10)};
}

// A seed for the "objets" section. It carries no reference: the server gives one, and tests fetch
// it with exists() or from a list.
QJsonObject object(int numero, const QString& nom, const QString& date = "05/05/2025")
{
    return {{"numero", numero}, {"nom", nom}, {"date", date}};
}

QJsonObject announcement(int numero, int langue, const QString& nom)
{
    QJsonObject o = object(numero, nom);
    o["langue"] = langue;
    return o;
}

// Sends requests through the fixture's single block, which holds the request and then its answer.
// Each new request overwrites the header and data of the one before, so a test must read or copy
// what it needs before calling ask, value, refusal, labelOf or load again.
class EmulatorObjects : public DispatchFixture
{
protected:
    // The header is cleared first so that nothing from the previous answer travels with the new
    // request. The language fills both the object and the target field. Only the header is sent,
    // so a request that carries data, such as the voicemail record write, has to be built by hand.
    const Bloc_Entete& ask(const Request& r)
    {
        Bloc_Echange& b = bloc;
        Clear_Bloc_Entete(b);
        b.Entete.Code_Requete = r.code;
        b.Entete.Type_Objet = r.kind;
        b.Entete.Ident_Objet = r.ident;
        b.Entete.Langue_Objet = r.langue;
        b.Entete.Ref_Cible = r.cible;
        b.Entete.Langue_Cible = r.langue;
        b.Entete.Index_Debut = r.index;
        b.Entete.Nb_Max = r.nbMax;
        // As the creation dialog sends it: made exactly 30 characters.
        if (r.code == Req_Cree)
            conv_string_t7300(r.nom.leftJustified(30, u' ', true), 30, b.Entete.Nom_Requete);
        return exchange(Taille_Entete);
    }

    // Val_Retour of an accepted request, -1 (and a failure) when refused.
    int value(const Request& r)
    {
        // A refusal is recorded but does not stop the test: the -1 goes on to the caller. Given to
        // create() as a model, it would then mean no model.
        const Bloc_Entete& h = ask(r);
        EXPECT_EQ(h.Statut, Statut_Ok) << "request " << r.code << " refused " << h.code_err;
        return h.Statut == Statut_Ok ? h.Val_Retour : -1;
    }

    // The refusal code of a request, 0 when accepted.
    int refusal(const Request& r)
    {
        // Folding status and code into one number lets a table row state its whole outcome. The
        // returned value is dropped, so use value() where the reference is needed.
        const Bloc_Entete& h = ask(r);
        return h.Statut == Statut_Ok ? 0 : h.code_err;
    }

    // The label answer: number text and name.
    std::pair<QString, QString> labelOf(int kind, int reference, int langue = 0)
    {
        // A refused label gives two empty strings and no failure of its own; it is the caller's
        // comparison that fails.
        const Bloc_Entete& h = ask(label(kind, reference, langue));
        if (h.Statut != Statut_Ok)
            return {};
        // Six digits of number followed by 30 characters of name make 36 bytes, which is why the
        // name is read from offset 6.
        EXPECT_EQ(h.Lg_Data, 36);
        const uint8_t* d = bloc.Data;
        return {conv_t7300_string(d, 6), Sans_Blancs_Finaux(conv_t7300_string(d + 6, 30))};
    }

    // What load() gathered. pages holds the entry count of every accepted answer, an empty last
    // one included, so 157 cells give {157, 0}. langue is the language named by the last accepted
    // page and stays -1 if the first page is refused.
    struct Listing
    {
        std::vector<int> pages;
        std::vector<Entry> entries;
        int langue{-1};
    };

    // Loads a whole list the way the console's loaders do: the received
    // header goes back with only the first index changed, while pages are
    // full.
    Listing load(int kind, int langue = 0)
    {
        Listing l;
        Bloc_Echange& b = bloc;
        Clear_Bloc_Entete(b);
        b.Entete.Code_Requete = Req_Liste_Objets;
        b.Entete.Type_Objet = kind;
        b.Entete.Langue_Objet = langue;
        b.Entete.Index_Debut = 0;
        b.Entete.Nb_Max = Nb_Entrees_Liste;
        // The cap of 50 pages ends the loop if the server keeps answering full pages; without it
        // such an error would hang the test run. first is the position the next answer must start
        // from.
        for (int first = 0; l.pages.size() < 50;) {
            const Bloc_Entete& h = exchange(Taille_Entete);
            if (h.Statut != Statut_Ok) {
                ADD_FAILURE() << "list of kind " << kind << " refused " << h.code_err;
                break;
            }
            // These echoes matter beyond this answer: the same header is sent back for the next
            // page, so a changed kind or page size would silently ask for another list.
            EXPECT_EQ(h.Code_Requete, Req_Liste_Objets);
            EXPECT_EQ(h.Type_Objet, kind);
            EXPECT_EQ(h.Nb_Max, Nb_Entrees_Liste);
            EXPECT_EQ(h.Val_Retour, first);
            // Val_Retour is the first position on the page and Val_Retour2 the one just past its
            // last. With 158 cells the answers run 0 to 157, then 157 to 158: the second page has
            // n = 1 and 52 bytes.
            const int n = h.Val_Retour2 - h.Val_Retour;
            EXPECT_EQ(h.Lg_Data, n * 52);
            l.pages.push_back(n);
            for (int i = 0; i < n; ++i)
                l.entries.push_back(entryAt(b, i));
            l.langue = h.Langue_Objet;
            // Only a short page ends the list. A list that ends exactly on a full page therefore
            // costs one more request, answered with an empty page.
            if (n < h.Nb_Max)
                break;
            first = h.Val_Retour2;
            // The header is not cleared between pages; kind, language and page size come from the
            // answer just received.
            b.Entete.Index_Debut = h.Val_Retour2;
        }
        return l;
    }
};

// The three sizes sit around the page limit: an empty list, one exactly full page, and one entry
// more.
TEST_F(EmulatorObjects, ListsComeInPagesOf157InNumberOrder)
{
    const struct
    {
        int cells;
        std::vector<int> pages;
    } cases[] = {{0, {0}}, {157, {157, 0}}, {158, {157, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cells);
        // Given out of order, without dates: the list comes in number order,
        // dated the day of the seeding.
        QJsonArray cells;
        // A "de"/"a" range stands for one cell per number, both ends included, with %n replaced by
        // the number. For 158 cells these are 101 to 158 and then 1 to 100, so a server that kept
        // the order of seeding would list 101 first.
        if (c.cells > 0)
            cells = {QJsonObject{{"de", 101}, {"a", c.cells}, {"nom", "Cellule %n"}},
                     QJsonObject{{"de", 1}, {"a", 100}, {"nom", "Cellule %n"}}};
        // A fatal failure inside start() only leaves start() itself; the wrapper makes it end the
        // test too, before requests go to a server that is not there.
        ASSERT_NO_FATAL_FAILURE(start({{"objets", QJsonObject{{"cellules", cells}}}}));

        const Listing l = load(0);
        EXPECT_EQ(l.pages, c.pages);
        ASSERT_EQ(static_cast<int>(l.entries.size()), c.cells);
        // References are gathered over the pages together, so one given twice on different pages
        // makes the set smaller than the list.
        std::set<QString> references;
        for (int i = 0; i < c.cells; ++i) {
            const Entry& e = l.entries[static_cast<size_t>(i)];
            const int number = i + 1;
            EXPECT_EQ(e.numero, QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0')));
            EXPECT_EQ(e.nom, QStringLiteral("Cellule %1").arg(number));
            EXPECT_EQ(e.date, QDate::currentDate().toString("dd/MM/yyyy"));
            bool ok = false;
            EXPECT_GT(e.reference.toInt(&ok), 0);
            EXPECT_TRUE(ok && e.reference.size() == 6) << e.reference.toStdString();
            references.insert(e.reference);
        }
        EXPECT_EQ(static_cast<int>(references.size()), c.cells) << "references are unique";
    }
}

// Odd but meaningful page bounds are answered, impossible ones are refused with a code, and the
// server must go on working after the whole series.
TEST_F(EmulatorObjects, PageBoundsAndAbsurdRequestsAreAnsweredNeverFatal)
{
    QJsonArray cells{QJsonObject{{"de", 1}, {"a", 158}, {"nom", "Cellule %n"}}};
    ASSERT_NO_FATAL_FAILURE(start({{"objets", QJsonObject{{"cellules", cells}}}}));

    // A page size above 157 is cut to 157 and a smaller one is kept. A start at or past the end is
    // accepted and gives an empty page whose two bounds both equal the index asked, as with 5000.
    const struct
    {
        Request r;
        int first; // Val_Retour, Val_Retour2 and Nb_Max of the answer
        int end;
        int nbMax;
    } pages[] = {
        {page(0, 0, 200), 0, 157, 157},        {page(0, 0, 10), 0, 10, 10},
        {page(0, 150, 157), 150, 158, 157},    {page(0, 158, 157), 158, 158, 157},
        {page(0, 5000, 157), 5000, 5000, 157},
    };
    for (const auto& c : pages) {
        SCOPED_TRACE(testing::Message() << "index " << c.r.index << " nbMax " << c.r.nbMax);
        const Bloc_Entete& h = ask(c.r);
        ASSERT_EQ(h.Statut, Statut_Ok);
        EXPECT_EQ(h.Code_Requete, Req_Liste_Objets);
        EXPECT_EQ(h.Type_Objet, 0);
        EXPECT_EQ(h.Val_Retour, c.first);
        EXPECT_EQ(h.Val_Retour2, c.end);
        EXPECT_EQ(h.Nb_Max, c.nbMax);
        EXPECT_EQ(h.Lg_Data, (c.end - c.first) * 52);
        // An empty page brings no entry to look at. Otherwise position and number differ by one:
        // index 150 must show "Cellule 151".
        if (c.end > c.first) {
            EXPECT_EQ(entryAt(bloc, 0).nom, QStringLiteral("Cellule %1").arg(c.first + 1));
        }
    }

    // Err_Parametrage answers a request that makes no sense, such as an unknown kind, a language
    // out of range or a page of no entries; Err_Introuvable answers a sound one whose object is
    // absent. Index INT_MAX is refused although 5000 is not: adding a page size to it would not
    // fit an int. Kind 6 cannot be listed, though its slots can be looked up and labelled.
    const struct
    {
        Request r;
        int code;
    } refused[] = {
        {page(0, -1, 157), Err_Parametrage},    {page(0, INT_MAX, 157), Err_Parametrage},
        {page(0, 0, 0), Err_Parametrage},       {page(0, 0, INT_MIN), Err_Parametrage},
        {page(3, 0, 157), Err_Parametrage},     {page(6, 0, 157), Err_Parametrage},
        {page(-1, 0, 157), Err_Parametrage},    {page(1, 0, 157, 7), Err_Parametrage},
        {page(1, 0, 157, -1), Err_Parametrage}, {autocom(-5), Err_Parametrage},
        {autocom(0, -1), Err_Parametrage},      {exists(0, INT_MIN), Err_Introuvable},
        {exists(0, INT_MAX), Err_Introuvable},  {exists(99, 1), Err_Parametrage},
        {label(0, INT_MIN), Err_Introuvable},   {label(-7, 1), Err_Parametrage},
        {create(0, -5, "x"), Err_Parametrage},  {create(0, INT_MAX, "x"), Err_Parametrage},
        {create(99, 1, "x"), Err_Parametrage},  {create(1, 1, "x", -1, INT_MIN), Err_Parametrage},
        {remove(0, INT_MAX), Err_Introuvable},  {remove(1, 1, 99), Err_Parametrage},
        {remove(12, 1), Err_Parametrage},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(testing::Message() << "request " << c.r.code << " kind " << c.r.kind
                                        << " ident " << c.r.ident << " index " << c.r.index
                                        << " nbMax " << c.r.nbMax << " langue " << c.r.langue);
        const Bloc_Entete& h = ask(c.r);
        // A refusal still names the request and kind it answers and carries no data.
        EXPECT_EQ(h.Code_Requete, c.r.code);
        EXPECT_EQ(h.Type_Objet, c.r.kind);
        EXPECT_EQ(h.Statut, Statut_Refus);
        EXPECT_EQ(h.code_err, c.code);
        EXPECT_EQ(h.Lg_Data, 0);
    }
    // Still serving, with the list unchanged.
    ask(request(Req_Maintien_Session));
    EXPECT_EQ(bloc.Entete.Statut, Statut_Ok);
    EXPECT_EQ(load(0).pages, (std::vector<int>{157, 1}));
}

// Follows cells, a mailbox and a mailbox slot through creation, look-up, listing and deletion,
// then restarts the server to see that numbers and references were kept in the store.
TEST_F(EmulatorObjects, ObjectsLiveFromCreationToDeletionAndSurviveARestart)
{
    ASSERT_NO_FATAL_FAILURE(start(
        {{"objets", QJsonObject{{"cellules", QJsonArray{object(5, "Accueil"), object(90, "Fin")}},
                                {"annonces_bv", QJsonArray{object(2, "Absence – congés")}}}}}));

    const int accueil = value(exists(0, 5));
    EXPECT_EQ(labelOf(0, accueil), std::make_pair(QString("000005"), QString("Accueil")));
    EXPECT_EQ(refusal(exists(0, 77)), Err_Introuvable);

    const QString name30 = QStringLiteral("Confirmation du rendez-vous nº");
    // The name must fill its field exactly, accented last character included, to show that nothing
    // is cut or padded at full width. The assertion protects the literal itself: edited to another
    // length, it would no longer test that.
    ASSERT_EQ(name30.size(), 30);
    const int created = value(create(0, 77, name30));
    EXPECT_GT(created, 0);
    EXPECT_NE(created, accueil);
    EXPECT_EQ(value(exists(0, 77)), created);
    EXPECT_EQ(labelOf(0, created), std::make_pair(QString("000077"), name30));
    EXPECT_EQ(refusal(create(0, 77, "Encore")), Err_Existe_Deja);
    // 4242 is the reference of no object. The refused copy must leave number 78 free, since the
    // next step creates it.
    EXPECT_EQ(refusal(create(0, 78, "Copie", 4242)), Err_Destination_Introuvable);
    const int copy = value(create(0, 78, "Copie", accueil));
    EXPECT_EQ(labelOf(0, copy).second, QStringLiteral("Copie"));

    Listing l = load(0);
    // Numbers 5, 77, 78 and 90 now exist, so the cell created first comes second in number order.
    ASSERT_EQ(l.entries.size(), 4u);
    EXPECT_EQ(l.entries[1].numero, QStringLiteral("000077"));
    EXPECT_EQ(l.entries[1].reference.toInt(), created);
    EXPECT_EQ(l.entries[1].date, QDate::currentDate().toString("dd/MM/yyyy"));

    // A mailbox number keeps its six digits.
    const int box = value(create(5, 12345, "Standard accueil"));
    // The number is passed as 12345 because a leading zero would make the C++ literal octal; the
    // server adds the zero in its six-digit text.
    EXPECT_EQ(labelOf(5, box), std::make_pair(QString("012345"), QString("Standard accueil")));
    EXPECT_EQ(load(5).entries.at(0).numero, QStringLiteral("012345"));

    // The label of a mailbox announcement slot goes by its index.
    EXPECT_EQ(value(exists(6, 2)), 2);
    EXPECT_EQ(labelOf(6, 2), std::make_pair(QString("000002"), QString("Absence – congés")));
    EXPECT_EQ(refusal(label(6, 3)), Err_Introuvable);

    // After deletion neither the number nor the old reference leads anywhere, and a second
    // deletion is refused instead of being accepted as already done.
    EXPECT_EQ(refusal(remove(0, created)), 0);
    EXPECT_EQ(refusal(exists(0, 77)), Err_Introuvable);
    EXPECT_EQ(refusal(label(0, created)), Err_Introuvable);
    EXPECT_EQ(refusal(remove(0, created)), Err_Introuvable);

    // What was acknowledged is kept.
    ASSERT_NO_FATAL_FAILURE(restart());
    // The references must equal those handed out before the restart, not merely exist. Cells 5, 78
    // and 90 are left.
    EXPECT_EQ(value(exists(0, 78)), copy);
    EXPECT_EQ(value(exists(5, 12345)), box);
    EXPECT_EQ(refusal(exists(0, 77)), Err_Introuvable);
    EXPECT_EQ(load(0).entries.size(), 3u);
}

TEST_F(EmulatorObjects, CreationFromAModelCopiesItsRecordAndDeletionDropsIt)
{
    ASSERT_NO_FATAL_FAILURE(start(
        {{"objets", QJsonObject{{"listes_diffusion",
                                 QJsonArray{object(1, "Direction"), object(2, "Commercial")}}}}}));
    // A second view on the server's own store. It lets the test plant and read a list's record
    // directly, without a request for it.
    emu::Objects objects(*store);
    const auto model = objects.byNumber(emu::Kind_DistributionList, 1);
    ASSERT_TRUE(model);
    // Bytes of every value, as a packed record holds them.
    QByteArray record(300, '\0');
    // 7 shares no factor with 256, so the first 256 bytes take each value exactly once. Byte 0 is
    // zero, so a copy that treated the record as text ending at a zero would come out empty.
    for (int i = 0; i < record.size(); ++i)
        record[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(objects.setOwnRecord(*model, record));

    // A model with a record, a model without one, and no model at all. The last two must both
    // leave the new list without record bytes.
    const struct
    {
        int number;
        int model;
        QByteArray record;
    } cases[] = {
        {3, model->reference, record},
        {4, value(exists(emu::Kind_DistributionList, 2)), QByteArray()},
        {5, -1, QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        ASSERT_GT(value(create(emu::Kind_DistributionList, c.number, "Copie", c.model)), 0);
        const auto created = objects.byNumber(emu::Kind_DistributionList, c.number);
        ASSERT_TRUE(created);
        EXPECT_EQ(objects.ownRecord(*created).value_or(QByteArray()), c.record);
        // The record is kept under the six-digit number, "000003" for list 3, and not under the
        // reference.
        EXPECT_EQ(stored("enreg/7", QStringLiteral("%1").arg(c.number, 6, 10, QLatin1Char('0'))),
                  c.record);
    }

    EXPECT_EQ(
        refusal(remove(emu::Kind_DistributionList, value(exists(emu::Kind_DistributionList, 3)))),
        0);
    // A record left behind would sit at the very key a later list 3 would use.
    EXPECT_FALSE(store->record("enreg/7", "000003"));
    EXPECT_EQ(stored("enreg/7", "000001"), record) << "the model keeps its own";
}

TEST_F(EmulatorObjects, ServerRefusesWhatItMustWhateverTheConsoleSends)
{
    ASSERT_NO_FATAL_FAILURE(start(
        {{"objets", QJsonObject{{"cellules", QJsonArray{object(5, "Accueil"),
                                                        object(10001, "Système – veille")}},
                                {"traitements", QJsonArray{object(1, "Lecture date et heure")}},
                                {"annonces", QJsonArray{announcement(3, 0, "Bienvenue")}}}}}));
    // Deletion goes by reference, so the two references are fetched before the table that uses
    // them is built.
    const int system = value(exists(0, 10001));
    const int treatment = value(exists(4, 1));

    // Announcement 3 exists, yet it is refused as a model: announcements take none. Treatments and
    // slots cannot be created at all, whatever their number.
    const struct
    {
        const char* what;
        Request r;
        int code;
    } cases[] = {
        {"an existing number", create(0, 5, "Doublon"), Err_Existe_Deja},
        {"an existing announcement", create(1, 3, "", -1, 0), Err_Existe_Deja},
        {"an unknown model", create(0, 6, "Copie", 4242), Err_Destination_Introuvable},
        {"a model for an announcement", create(1, 4, "", 3, 0), Err_Destination_Introuvable},
        {"a treatment", create(4, 9, "Nouveau traitement"), Err_Parametrage},
        {"a slot", create(6, 9, "Slot"), Err_Parametrage},
        {"an application above 999", create(2, 1000, "Appli"), Err_Parametrage},
        {"a system cell, profile 7", create(0, 10002, "Système"), Err_Parametrage},
        {"deleting a treatment", remove(4, treatment), Err_Parametrage},
        {"deleting a system cell, profile 7", remove(0, system), Err_Parametrage},
        {"deleting what does not exist", remove(0, 4242), Err_Introuvable},
        {"deleting an announcement language it lacks", remove(1, 3, 2), Err_Introuvable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal(c.r), c.code) << c.what;
    // Nothing of it changed the server.
    EXPECT_EQ(load(0).entries.size(), 2u);
    // The counts catch a request that was refused but still created or deleted something on the
    // way.
    EXPECT_EQ(load(4).entries.size(), 1u);
    EXPECT_EQ(value(exists(0, 10001)), system);

    // The system profile changes system cells.
    login("6666");
    // Creating cell 10002 was refused a moment ago and the number has not changed, so the answer
    // depends on the profile logged in. The same holds for deleting the system cell.
    EXPECT_GT(value(create(0, 10002, "Système – test")), 0);
    EXPECT_EQ(refusal(remove(0, system)), 0);
    EXPECT_EQ(refusal(exists(0, 10001)), Err_Introuvable);
}

// An announcement is one number with a version per language. Look-ups and lists fall back to
// another language when the one asked is not held; creation and deletion act on the exact
// language.
TEST_F(EmulatorObjects, AnnouncementsGoByNumberAndLanguage)
{
    // 40000 is above 32767, so a signed 16-bit field reads it as 40000 - 65536 = -25536. The label
    // request further down sends that value and must still reach this announcement.
    ASSERT_NO_FATAL_FAILURE(start(
        {{"objets",
          QJsonObject{
              {"annonces",
               QJsonArray{announcement(1, 0, "Bienvenue"), announcement(1, 2, "Welcome"),
                          announcement(2, 0, "Au revoir"), announcement(3, 2, "Hold the line"),
                          announcement(40000, 0, "Musique d'attente")}}}}}));

    // Number 1 is held in both languages and changes its name with the language. Number 2 exists
    // only in language 0 and number 3 only in language 2, yet both appear in the two lists.
    const struct
    {
        int langue;
        QStringList names;
    } lists[] = {{0, {"Bienvenue", "Au revoir", "Hold the line", "Musique d'attente"}},
                 {2, {"Welcome", "Au revoir", "Hold the line", "Musique d'attente"}}};
    for (const auto& c : lists) {
        SCOPED_TRACE(c.langue);
        const Listing l = load(1, c.langue);
        EXPECT_EQ(l.langue, c.langue) << "the answer names the language it lists";
        ASSERT_EQ(l.entries.size(), 4u);
        const QStringList numbers{"000001", "000002", "000003", "040000"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(l.entries[i].numero, numbers[i]);
            EXPECT_EQ(l.entries[i].reference, numbers[i]) << "the number is the reference";
            EXPECT_EQ(l.entries[i].nom, c.names[i]);
        }
    }

    // The request leaves the language at 0, while announcement 3 is held only in 2: existence
    // concerns the number alone.
    EXPECT_EQ(value(exists(1, 3)), 3);
    EXPECT_EQ(refusal(exists(1, 4)), Err_Introuvable);
    EXPECT_EQ(labelOf(1, 1, 2).second, QStringLiteral("Welcome"));
    EXPECT_EQ(labelOf(1, 3, 0).second, QStringLiteral("Hold the line"));
    // A 16-bit link sent sign-extended.
    EXPECT_EQ(labelOf(1, 40000 - 65536).first, QStringLiteral("040000"));

    // Number 2 already exists in language 0, but not in 2, so this adds a version. Repeating it is
    // refused because that version is now there.
    EXPECT_EQ(value(create(1, 2, "Goodbye", -1, 2)), 2);
    EXPECT_EQ(refusal(create(1, 2, "Goodbye", -1, 2)), Err_Existe_Deja);
    EXPECT_EQ(labelOf(1, 2, 2).second, QStringLiteral("Goodbye"));
    // Removing language 0 leaves the number alive, and its label falls back to language 2. A
    // second removal in language 0 is refused, as deletion does not fall back. The number
    // disappears with its last version.
    EXPECT_EQ(refusal(remove(1, 2, 0)), 0);
    EXPECT_EQ(labelOf(1, 2, 0).second, QStringLiteral("Goodbye"));
    EXPECT_EQ(value(exists(1, 2)), 2);
    EXPECT_EQ(refusal(remove(1, 2, 0)), Err_Introuvable);
    EXPECT_EQ(refusal(remove(1, 2, 2)), 0);
    EXPECT_EQ(refusal(exists(1, 2)), Err_Introuvable);
    EXPECT_EQ(load(1).entries.size(), 3u);
}

TEST_F(EmulatorObjects, AnnouncementPagesListEachNumberOnceInTheLanguageAsked)
{
    // Numbers held in two languages across the end of the first page, and
    // numbers held in the second language only after the last one in the
    // first.
    ASSERT_NO_FATAL_FAILURE(start(
        {{"objets",
          QJsonObject{
              {"annonces",
               QJsonArray{
                   QJsonObject{{"de", 1}, {"a", 200}, {"nom", "Annonce %n"}},
                   QJsonObject{{"de", 150}, {"a", 165}, {"nom", "Prompt %n"}, {"langue", 2}},
                   QJsonObject{{"de", 201}, {"a", 203}, {"nom", "Only %n"}, {"langue", 2}}}}}}}));
    // Nothing is held in language 5, so it shows the pure fallback: numbers 150 to 165 exist in 0
    // and 2 and must come out with their language 0 name.
    for (const int langue : {0, 2, 5}) {
        SCOPED_TRACE(langue);
        const Listing l = load(1, langue);
        // The seeding makes 219 versions but only 203 numbers, hence 157 + 46. The doubled numbers
        // 150 to 165 straddle the page end at 157, where counting versions instead of numbers
        // would repeat or skip entries.
        EXPECT_EQ(l.pages, (std::vector<int>{157, 46}));
        ASSERT_EQ(l.entries.size(), 203u);
        for (int i = 0; i < 203; ++i) {
            const int n = i + 1;
            const QString name = n > 200 ? QStringLiteral("Only %1")
                                 : langue == 2 && n >= 150 && n <= 165
                                     ? QStringLiteral("Prompt %1")
                                     : QStringLiteral("Annonce %1");
            EXPECT_EQ(l.entries[i].numero, QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')));
            EXPECT_EQ(l.entries[i].nom, name.arg(n));
        }
    }
}

TEST_F(EmulatorObjects, PabxTypesAreOneAnswerThatTheConsoleReadsByPosition)
{
    // The types are seeded with codes 12, 1, 3 and expected in code order. The 30 blanks are added
    // by the test on both sides, so what is compared is the name, padded to 16, and the code.
    const struct
    {
        QJsonArray types;
        QStringList items; // name 16 wide, 30 blanks, code 6 wide
    } cases[] = {
        {{}, {}},
        {QJsonArray{QJsonObject{{"code", 12}, {"nom", "Liaison CSTA"}},
                    QJsonObject{{"code", 1}, {"nom", "Sans interaction"}},
                    QJsonObject{{"code", 3}, {"nom", "DTMF standard"}}},
         {"Sans interaction" + QString(30, u' ') + "000001",
          "DTMF standard   " + QString(30, u' ') + "000003",
          "Liaison CSTA    " + QString(30, u' ') + "000012"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items.size());
        ASSERT_NO_FATAL_FAILURE(start({{"types_autocom", c.types}}));
        const Bloc_Entete& h = ask(autocom());
        ASSERT_EQ(h.Statut, Statut_Ok);
        EXPECT_EQ(h.Code_Requete, Req_Liste_Autocom);
        EXPECT_EQ(h.Nb_Max, Nb_Entrees_Liste);
        // The console reads from Val_Retour to Lg_Data / 52 - 1, rounded.
        const int last = static_cast<int>(std::nearbyint(h.Lg_Data / 52.0 - 1));
        QStringList items;
        // The position indexes the data itself, so a first position other than 0 would make the
        // console skip entries.
        for (int i = h.Val_Retour; i <= last; ++i) {
            const auto* e =
                reinterpret_cast<const Entree_Liste*>(bloc.Data + i * sizeof(Entree_Liste));
            items << conv_t7300_string(e->Nom, 16) + QString(30, u' ') +
                         conv_t7300_string(e->Reference, 6);
        }
        EXPECT_EQ(items, c.items);
    }
}

// Each station is sent as number, backslash, name, semicolon. Stations keep the order of the
// seeding, 2000 last, unlike the PABX types.
TEST_F(EmulatorObjects, PabxDirectoryIsTheTextThePickerParses)
{
    const struct
    {
        QJsonArray stations;
        QStringList lines;
    } cases[] = {
        {{}, {}},
        {QJsonArray{QJsonObject{{"numero", "2101"}, {"nom", "Accueil"}},
                    QJsonObject{{"numero", "2102"}, {"nom", "Lefèvre Hélène"}},
                    QJsonObject{{"numero", "2000"}, {"nom", "Standard"}}},
         {"2101  -  Accueil", "2102  -  Lefèvre Hélène", "2000  -  Standard"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.size());
        ASSERT_NO_FATAL_FAILURE(start({{"annuaire_pbx", c.stations}}));
        const Bloc_Entete& h = ask(request(Req_Annuaire_Pbx));
        ASSERT_EQ(h.Statut, Statut_Ok);
        QString text;
        for (const QJsonValue v : c.stations)
            text += v["numero"].toString() + u'\\' + v["nom"].toString() + u';';
        // Lengths are compared in bytes, so the expected text is encoded first: an accented letter
        // takes a single byte in this code page.
        const QByteArray expected = Encode_Cp1252(text);
        ASSERT_EQ(h.Lg_Data, expected.size());
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bloc.Data), h.Lg_Data), expected);
        const QString t = conv_t7300_string(bloc.Data, Taille_Data);
        // The picker's walk over the text, positions from 0.
        QStringList lines;
        // s is the position of the last semicolon; starting at -1 makes the first number begin at
        // 0. For "2101\Accueil;" the backslash is at 4 and the semicolon at 12, giving 4
        // characters of number and 7 of name.
        qsizetype s = -1;
        for (qsizetype p = t.indexOf(u'\\'); p >= 0; p = t.indexOf(u'\\', s)) {
            const QString number = t.mid(s + 1, p - s - 1);
            s = t.indexOf(u';', p);
            // Without a closing semicolon the name is cut to at most 29 characters, and s still
            // moves past the backslash, so the walk ends.
            if (s < 0)
                s = p + 30;
            lines << number + "  -  " + t.mid(p + 1, s - p - 1);
        }
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(EmulatorObjects, VoicemailRecordCarriesTheStorageThresholds)
{
    const QJsonObject configured{
        {"formats", QJsonArray{QJsonObject{{"format", "412xxx"}, {"libelle", "Siège Lyon"}}}},
        {"seuils", QJsonArray{7, 15, 30, 60, 90, -1, -1}},
        {"nom_autocom", "DTMF standard"},
        {"type_autocom", 2}};
    // The second case starts with no voicemail section: thresholds read -1 and texts come back as
    // blanks. Names are compared at full width, so the padding is checked too.
    const struct
    {
        QJsonObject sections;
        std::vector<int16_t> thresholds;
        QString format;
        QString autocom;
    } cases[] = {
        {{{"par_gen_bv", configured}}, {7, 15, 30, 60, 90, -1, -1}, "412xxx", "DTMF standard   "},
        {{}, {-1, -1, -1, -1, -1, -1, -1}, "      ", QString(16, u' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format.toStdString());
        ASSERT_NO_FATAL_FAILURE(start(c.sections));
        const Bloc_Entete& h = ask(request(Req_Lect_Par_Gen_BV));
        ASSERT_EQ(h.Statut, Statut_Ok);
        EXPECT_EQ(h.Lg_Data, Taille_Par_Gen_BV);
        Par_Gen_BV p{};
        Rd_Par_Gen_BV(bloc, p);
        EXPECT_EQ(std::vector<int16_t>(std::begin(p.Seuils), std::end(p.Seuils)), c.thresholds);
        EXPECT_EQ(conv_t7300_string(p.Formats[0].Format, 6), c.format);
        EXPECT_EQ(conv_t7300_string(p.Nom_Autocom, 16), c.autocom);
        // Neither case configures this duration, so the server has to supply a usable value of its
        // own.
        EXPECT_GE(p.Duree_Min_Silence, 1);
    }
}

// Request 202 stores the record as sent, its reserve included, and answers
// the header alone; the PABX type follows the record's reference.
TEST_F(EmulatorObjects, VoicemailRecordWriteKeepsOrSetsThePabxType)
{
    // The demo server starts with type 2. Sending -1 keeps it, a known code replaces it and its
    // name, and an unknown code refuses the whole write.
    const struct
    {
        int32_t type;
        int refusal;
        int32_t storedType;
        QString storedName;
    } cases[] = {
        {-1, 0, 2, "DTMF standard   "},
        {4, 0, 4, "Lampe message   "},
        {99, Err_Destination_Introuvable, 2, "DTMF standard   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_NO_FATAL_FAILURE(startDemo());
        ask(request(Req_Lect_Par_Gen_BV));
        Par_Gen_BV p{};
        Rd_Par_Gen_BV(bloc, p);
        // Raw stored bytes, kept to show that a refused write leaves the record untouched, down to
        // the fields that were valid.
        const QByteArray before = stored("par_gen_bv");
        // Non-zero bytes that differ from their neighbours, so a cleared or shifted reserve would
        // show.
        for (size_t i = 0; i < sizeof p.Reserve; ++i)
            p.Reserve[i] = static_cast<uint8_t>(0xA0 + i);
        p.Duree_Min_Message = 9;
        p.Type_Autocom = c.type;
        // The name sent must not come back: the one stored follows from the type.
        conv_string_t7300(QStringLiteral("ignoré"), 16, p.Nom_Autocom);
        Clear_Bloc_Entete(bloc);
        bloc.Entete.Code_Requete = Req_Ecr_Par_Gen_BV;
        // ask() sends a header alone, so this request is built here. Its length is the header plus
        // what Wr_Par_Gen_BV reports having written.
        const Bloc_Entete& h = exchange(Taille_Entete + Wr_Par_Gen_BV(p, bloc));
        EXPECT_EQ(h.Statut == Statut_Ok ? 0 : h.code_err, c.refusal);
        EXPECT_EQ(h.Lg_Data, 0);
        ask(request(Req_Lect_Par_Gen_BV));
        Par_Gen_BV now{};
        Rd_Par_Gen_BV(bloc, now);
        EXPECT_EQ(now.Type_Autocom, c.storedType);
        EXPECT_EQ(conv_t7300_string(now.Nom_Autocom, 16), c.storedName);
        if (c.refusal != 0) {
            EXPECT_EQ(stored("par_gen_bv"), before);
            continue;
        }
        EXPECT_EQ(now.Duree_Min_Message, 9);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(now.Reserve), sizeof now.Reserve),
                  QByteArray(reinterpret_cast<const char*>(p.Reserve), sizeof p.Reserve));
    }
}

TEST_F(EmulatorObjects, DamagedStoreRecordsAreLeftOutOrRefused)
{
    ASSERT_NO_FATAL_FAILURE(
        start({{"objets", QJsonObject{{"cellules", QJsonArray{object(5, "Accueil")}}}}}));
    // Three kinds of damage: text that is not JSON under a good key, good JSON under a key that is
    // not a number, and a voicemail record of ten bytes, too short even for its seven 16-bit
    // thresholds.
    store->setRecord("objet/0", "000006", "{not json");
    store->setRecord("objet/0", "cellule", R"({"ref":9,"nom":"Sans numéro"})");
    store->setRecord("par_gen_bv", "0", QByteArray(10, '\0'));
    const Listing l = load(0);
    ASSERT_EQ(l.entries.size(), 1u);
    EXPECT_EQ(l.entries[0].nom, QStringLiteral("Accueil"));
    EXPECT_EQ(refusal(exists(0, 6)), Err_Introuvable);
    // A record that cannot be read whole is refused, while a damaged list header is merely
    // skipped.
    EXPECT_EQ(refusal(request(Req_Lect_Par_Gen_BV)), Err_Acces_Disque);
    EXPECT_GT(value(create(0, 7, "Suite")), 0);
}

TEST_F(EmulatorObjects, DamagedHeadersAreLeftOutOfEveryPageAndEveryLookUp)
{
    ASSERT_NO_FATAL_FAILURE(start(
        {{"objets",
          QJsonObject{{"cellules",
                       QJsonArray{QJsonObject{{"de", 1}, {"a", 320}, {"nom", "Cellule %n"}}}}}}}));
    // Damaged in place (around the end of the first page too), or kept under
    // a key that is not a number.
    const std::set<int> damaged{5, 157, 158, 200, 250};
    // Five ways for a header to be unusable: not JSON, no reference, not an object, a negative
    // reference, and a reference given as text. The last two records are sound in themselves but
    // their keys are not exactly six digits.
    store->setRecord("objet/0", "000005", "{not json");
    store->setRecord("objet/0", "000157", R"({"nom":"Sans référence"})");
    store->setRecord("objet/0", "000158", "[158]");
    store->setRecord("objet/0", "000200", R"({"ref":-3,"nom":"Négative"})");
    store->setRecord("objet/0", "000250", R"({"ref":"250","nom":"En texte"})");
    store->setRecord("objet/0", "000300x", R"({"ref":900,"nom":"Clé longue"})");
    store->setRecord("objet/0", "0310", R"({"ref":901,"nom":"Clé courte"})");

    const Listing l = load(0);
    // 320 - 5 = 315 entries make 157 + 157 + 1. Skipped headers must be made up for with later
    // ones: a page left short by them would end the loader's walk early and hide the rest of the
    // list.
    EXPECT_EQ(l.pages, (std::vector<int>{157, 157, 1}));
    std::vector<QString> expected;
    for (int n = 1; n <= 320; ++n) {
        if (!damaged.count(n))
            expected.push_back(QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')));
    }
    std::vector<QString> listed;
    for (const Entry& e : l.entries)
        listed.push_back(e.numero);
    EXPECT_EQ(listed, expected) << "each well-formed cell once, in order";

    // 5 and 157 were the references of cells now damaged; 900 and 901 stand in the records with
    // malformed keys.
    for (const int reference : {5, 157, 900, 901}) {
        EXPECT_EQ(refusal(label(0, reference)), Err_Introuvable) << reference;
    }
    EXPECT_EQ(refusal(exists(0, 158)), Err_Introuvable);
    EXPECT_EQ(labelOf(0, 156).first, QStringLiteral("000156"));
    // The references of damaged headers are free again, the lowest first.
    EXPECT_EQ(value(create(0, 500, "Nouvelle")), 5);
}

TEST_F(EmulatorObjects, APageReadAfterAChangeShowsTheListAsItNowStands)
{
    ASSERT_NO_FATAL_FAILURE(start(
        {{"objets",
          QJsonObject{{"cellules",
                       QJsonArray{QJsonObject{{"de", 1}, {"a", 320}, {"nom", "Cellule %n"}}}}}}}));
    // The path is taken from the open database, so that another connection can be opened on the
    // very same file.
    const QString path = QString::fromUtf8(sqlite3_db_filename(store->handle(), "main"));
    // Each change falls between a first page and the next one, before the
    // end of the first.
    const struct
    {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a cell deleted through the server", [&] { EXPECT_EQ(refusal(remove(0, 3)), 0); }},
        {"a cell created through the server", [&] { EXPECT_GT(value(create(0, 0, "Zéro")), 0); }},
        {"a cell deleted by another connection",
         [&] {
             // This deletion does not pass through the server, which must still not serve its next
             // page from an outdated position. The connection closes when the lambda ends.
             emu::Store other;
             QString error;
             ASSERT_TRUE(other.open(path, error)) << error.toStdString();
             EXPECT_TRUE(other.removeRecord("objet/0", "000100"));
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        // The first page has to be read before the change, so that the server has served part of
        // the list. The changes add up: position 157 holds 000158 at first, 000159 once cell 3 is
        // gone, 000158 after cell 0 is added, and 000159 again without cell 100.
        ASSERT_EQ(ask(page(0, 0, 157)).Val_Retour2, 157);
        c.change();
        ASSERT_EQ(ask(page(0, 157, 157)).Statut, Statut_Ok);
        // Copied now, because load() reuses the block. Its fresh walk gives the list as it stands,
        // the measure for the page read after the change.
        const QString read = entryAt(bloc, 0).numero;
        EXPECT_EQ(read, load(0).entries.at(157).numero);
    }
}

TEST_F(EmulatorObjects, AStoreMadeBeforeItsIndexesOpensAndReadsAsBefore)
{
    ASSERT_NO_FATAL_FAILURE(start(
        {{"objets", QJsonObject{{"cellules", QJsonArray{object(1, "Accueil"), object(2, "Ventes"),
                                                        object(3, "Support")}}}}}));
    // Dropping both indexes gives the file the shape of an older store. The damaged header is
    // written while they are absent, so reopening has to cope with it.
    ASSERT_TRUE(store->exec("DROP INDEX header_refs; DROP INDEX header_order"));
    store->setRecord("objet/0", "000002", "{not json");
    ASSERT_NO_FATAL_FAILURE(restart());

    const Listing l = load(0);
    ASSERT_EQ(l.entries.size(), 2u);
    EXPECT_EQ(l.entries[0].nom, QStringLiteral("Accueil"));
    EXPECT_EQ(l.entries[1].nom, QStringLiteral("Support"));
    EXPECT_EQ(labelOf(0, l.entries[1].reference.toInt()).first, QStringLiteral("000003"));
}

TEST_F(EmulatorObjects, DemoServerHoldsEveryKindAndEachReferenceLeadsBack)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());

    // The page counts are exact and the entry counts are minimums: two pages for kind 0 mean 157
    // to 313 cells, and one page means fewer than 157 entries.
    const struct
    {
        int kind;
        size_t atLeast;
        size_t pages;
    } kinds[] = {{0, 220, 2}, {1, 24, 1}, {2, 5, 1}, {4, 5, 1}, {5, 30, 1}, {7, 3, 1}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        const Listing l = load(k.kind);
        EXPECT_GE(l.entries.size(), k.atLeast);
        EXPECT_EQ(l.pages.size(), k.pages);
        for (const Entry& e : l.entries) {
            EXPECT_FALSE(e.nom.isEmpty()) << e.numero.toStdString();
            // The round trip from list to label must give back the same number. The entries are
            // copies, so the label requests do not disturb them.
            EXPECT_EQ(labelOf(k.kind, e.reference.toInt()).first, e.numero);
        }
        if (k.kind == 5) {
            EXPECT_TRUE(std::any_of(l.entries.begin(), l.entries.end(),
                                    [](const Entry& e) { return e.numero == "012345"; }));
            for (const Entry& e : l.entries)
                EXPECT_LE(e.nom.size(), 16) << "shown 16 wide";
        }
    }
    EXPECT_GT(ask(autocom()).Val_Retour2, 3);
    ask(request(Req_Annuaire_Pbx));
    // Each station contributes one backslash, so counting them counts the stations.
    EXPECT_GE(conv_t7300_string(bloc.Data, Taille_Data).count(u'\\'), 30);
    ask(request(Req_Lect_Par_Gen_BV));
    Par_Gen_BV p{};
    Rd_Par_Gen_BV(bloc, p);
    // A server without voicemail settings answers -1 here, so a positive value shows that the demo
    // data was loaded.
    EXPECT_GT(p.Seuils[0], 0);
}

} // namespace
