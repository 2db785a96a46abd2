// The server stand-in's announcements and applications, handed to its
// dispatcher: the read (4) with the voice file's path, creation (2), write
// (3), clearing (7), duplication (8) and deletion (6) of announcements by
// number and language; the read and write of application records with their
// cells checked; the records that creation gives; the seeding of both.

#include "unit/emulator/DispatchFixture.h"

#include <algorithm>
#include <array>
#include <functional>

#include <QCryptographicHash>
#include <QDate>
#include <QFile>

#include "emulator/Admin.h"
#include "emulator/Objects.h"
#include "emulator/VoiceRecords.h"
#include "protocol/Annonce.h"
#include "protocol/ParApplication.h"

namespace {

// A cell field that names no cell.
constexpr uint16_t No_Cell = 65535;

// Lays a text as the records hold it: padded with blanks, cut at the field's width and without a
// closing zero. "Clients" in a 16-byte label gives 7 letters and 9 blanks. The width comes from
// the array type, so a plain pointer does not compile.
template <size_t N> void putText(char (&field)[N], const char* text)
{
    std::memset(field, ' ', N);
    std::memcpy(field, text, std::min(N, std::strlen(text)));
}

// Puts the host's date in a record with Jour, Mois and Annee. It matches what the server stamps
// only while the server's clock has not been set apart from the host's.
template <typename T> void stampToday(T& record)
{
    const QDate today = QDate::currentDate();
    record.Jour = static_cast<int16_t>(today.day());
    record.Mois = static_cast<int16_t>(today.month());
    record.Annee = static_cast<int16_t>(today.year());
}

Annonce announcement(const char* label, int32_t duree, int16_t codage, int16_t gain, int day,
                     int month, int year)
{
    // Zeroed first, because the tests compare whole records byte for byte and the bytes not set
    // here have to match too.
    Annonce a{};
    a.Jour = static_cast<int16_t>(day);
    a.Mois = static_cast<int16_t>(month);
    a.Annee = static_cast<int16_t>(year);
    putText(a.Libelle_Annonce, label);
    a.Duree = duree;
    a.Codage = codage;
    a.Gain = gain;
    return a;
}

// A data field as the editor stores it: the text, then 0xFF bytes.
QByteArray erased(const QByteArray& text)
{
    // The text must not be longer than Largeur_Donnee, or the count of filler bytes goes negative.
    // "BASE" gives 4 letters and 12 bytes of 0xFF; an empty text gives 16 bytes of 0xFF.
    return text + QByteArray(Largeur_Donnee - text.size(), '\xFF');
}

// Cells 5 and 6, announcement 12 in French and English, 30 in French with no
// record in the seed, 65533; applications 10 (start and end cells, two data
// pairs) and 11.
QJsonObject smallServer()
{
    // Announcement 12 is one object per language, and an entry without "langue" is in language 0.
    // 65533 is there because -3 cut to 16 bits gives the same number: a read of -3 must not find
    // it.
    const QJsonObject objects{
        {"cellules", QJsonArray{QJsonObject{{"numero", 5}, {"nom", "Accueil"}},
                                QJsonObject{{"numero", 6}, {"nom", "Fin"}}}},
        {"annonces",
         QJsonArray{QJsonObject{{"numero", 12}, {"langue", 0}, {"nom", "Commande"}},
                    QJsonObject{{"numero", 12}, {"langue", 2}, {"nom", "Order"}},
                    QJsonObject{{"numero", 30}, {"nom", "Sans fiche"}, {"date", "14/07/2024"}},
                    QJsonObject{{"numero", 65533}, {"nom", "Tout au bout"}}}},
        {"applications",
         QJsonArray{QJsonObject{{"numero", 10}, {"nom", "Service client"}, {"date", "20/01/2025"}},
                    QJsonObject{{"numero", 11}, {"nom", "Autre"}}}}};
    // The records come in lists of their own beside "objets", and each names an object declared
    // there. They give no label, so a record reads back with its object's name: "Commande" for 12
    // in French. Cells are linked by number here, while the stored record holds their references.
    return {
        {"objets", objects},
        {"annonces",
         QJsonArray{
             QJsonObject{{"numero", 12},
                         {"duree", 375},
                         {"codage", "0x3600"},
                         {"gain", "0x4F00"},
                         {"jour", 3},
                         {"mois", 2},
                         {"annee", 2025}},
             QJsonObject{{"numero", 12}, {"langue", 2}, {"duree", 344}, {"gain", "0x4100"}}}},
        {"applications",
         QJsonArray{QJsonObject{
             {"numero", 10},
             {"cellule_debut", 5},
             {"cellule_fin", 6},
             {"temps_cnx", 60},
             {"delai_chiffre", 5},
             {"classe", 2},
             {"trace", 1},
             {"donnees", QJsonArray{QJsonObject{{"libelle", "BASE"}, {"valeur", "CLIENTS"}},
                                    QJsonObject{{"libelle", "ESSAIS MAX"}, {"valeur", "3"}}}}}}}};
}

// Wraps the server's requests for the tests. The request helpers lay a request in the shared
// block, exchange it and find the answer in the same block, so a new request wipes the previous
// answer: take what is needed from it before calling another helper. Announcements are addressed
// by number and language, applications by the reference that referenceOf() gets from their number.
class EmulatorVoiceRecords : public DispatchFixture
{
protected:
    // Filled in order by brace lists, with 0 for what is left out: {41, 2, 12, 2} addresses
    // announcement 41 in language 2 and takes 12 in language 2 as the source.
    struct Header
    {
        int ident = 0;
        int langue = 0;
        int refCible = 0;
        int langueCible = 0;
    };

    // A request on kind `kind` with the header fields given, sent with the
    // first `length` bytes of the data area (a write lays its record first).
    const Bloc_Entete& send(int code, int kind, const Header& h, int length = 0)
    {
        // Only the header is cleared. The data area keeps the record a write has laid there, and
        // the header keeps nothing of the previous answer.
        Clear_Bloc_Entete(bloc);
        bloc.Entete.Code_Requete = code;
        bloc.Entete.Type_Objet = kind;
        bloc.Entete.Ident_Objet = h.ident;
        bloc.Entete.Langue_Objet = h.langue;
        bloc.Entete.Ref_Cible = h.refCible;
        bloc.Entete.Langue_Cible = h.langueCible;
        return exchange(Taille_Entete + length);
    }

    // Folds the answer into one number for the tables of cases: 0 when accepted, else the error
    // code. The status itself is lost, so a test that cares which kind of refusal it is reads
    // Statut.
    static int refusal(const Bloc_Entete& h) { return h.Statut == Statut_Ok ? 0 : h.code_err; }

    std::optional<Annonce> readAnnouncement(int number, int language)
    {
        // Cleared so that a record left by an earlier request cannot pass for the one this read
        // should bring.
        Clear_Bloc_Data(bloc);
        const Bloc_Entete& h = send(Req_Lect_Objet, emu::Kind_Announcement, {number, language});
        if (h.Statut != Statut_Ok)
            return std::nullopt;
        EXPECT_EQ(h.Lg_Data, 576);
        // The voice file's path comes in the same answer, under the language and the number on
        // five digits: announcement 12 in language 0 gives prx/0/00012.prx.
        EXPECT_EQ(Chemin_Annonce(bloc),
                  QStringLiteral("prx/%1/%2.prx").arg(language).arg(number, 5, 10, QChar('0')));
        Annonce a{};
        Rd_Annonce(bloc, a);
        return a;
    }

    int writeAnnouncement(int number, int language, const Annonce& a, int length = Taille_Annonce)
    {
        Clear_Bloc_Data(bloc);
        EXPECT_EQ(Wr_Annonce(a, bloc), Taille_Annonce);
        return refusal(send(Req_Ecrit, emu::Kind_Announcement, {number, language}, length));
    }

    int referenceOf(int kind, int number)
    {
        // The request takes a number and answers the object's reference in Val_Retour. A refusal
        // gives -1, which is how a test sees that nothing was created.
        const Bloc_Entete& h = send(Req_Existe, kind, {number});
        return h.Statut == Statut_Ok ? h.Val_Retour : -1;
    }

    std::optional<Par_Application> readApplication(int reference)
    {
        Clear_Bloc_Data(bloc);
        const Bloc_Entete& h = send(Req_Lect_Objet, emu::Kind_Application, {reference});
        if (h.Statut != Statut_Ok)
            return std::nullopt;
        EXPECT_EQ(h.Lg_Data, Taille_Par_Application);
        Par_Application a{};
        Rd_Par_Application(bloc, a);
        return a;
    }

    int writeApplication(int reference, const Par_Application& a,
                         int length = Taille_Par_Application)
    {
        Clear_Bloc_Data(bloc);
        EXPECT_EQ(Wr_Par_Application(a, bloc), Taille_Par_Application);
        // The record is laid before send(), which leaves the data area alone. A length of 0 then
        // sends the header by itself although the record lies in the block, which is how a missing
        // record is tested.
        return refusal(send(Req_Ecrit, emu::Kind_Application, {reference}, length));
    }

    // Request 2 as the object window's creation dialog sends it.
    int createApplication(int number, const char* name, int model)
    {
        // send() cannot be used here, since it clears the header and the name travels in its
        // Nom_Requete, padded with blanks to 30.
        Clear_Bloc_Entete(bloc);
        bloc.Entete.Code_Requete = Req_Cree;
        bloc.Entete.Type_Objet = emu::Kind_Application;
        bloc.Entete.Ident_Objet = number;
        bloc.Entete.Ref_Cible = model;
        conv_string_t7300(QString::fromLatin1(name).leftJustified(30), 30, bloc.Entete.Nom_Requete);
        const Bloc_Entete& h = exchange(Taille_Entete);
        // One number carries both outcomes: the new object's reference when accepted, the error
        // code negated when refused. Check that it is above 0 before using it as a reference.
        return h.Statut == Statut_Ok ? h.Val_Retour : -h.code_err;
    }

    // A digest of every object header and record of a kind: a refused
    // request changes nothing.
    QByteArray rowsOf(int kind) const
    {
        // Keys go into the digest as well as data, so a row added, removed or moved to another key
        // shows up like a changed one. Two digests compare only if records() gives its rows in a
        // steady order.
        QCryptographicHash h(QCryptographicHash::Sha256);
        for (const QString& k :
             {QStringLiteral("objet/%1").arg(kind), QStringLiteral("enreg/%1").arg(kind)}) {
            for (const auto& [key, data] : store->records(k)) {
                h.addData(key.toUtf8());
                h.addData(data);
            }
        }
        return h.result().toHex();
    }
};

TEST_F(EmulatorVoiceRecords, TheDemoAnnouncementTwelveAndApplicationTen)
{
    // An ASSERT inside a called function only returns from that function; this wrapper stops the
    // test as well when the server did not start.
    ASSERT_NO_FATAL_FAILURE(startDemo());
    const auto twelve = readAnnouncement(12, 0);
    ASSERT_TRUE(twelve);
    EXPECT_EQ(bytesOf(*twelve),
              bytesOf(announcement("Tapez le n\xB0 de commande", 375, 0x3400, 0x4100, 3, 2, 2025)));
    const auto english = readAnnouncement(12, 2);
    ASSERT_TRUE(english);
    EXPECT_EQ(english->Duree, 344);

    const int ten = referenceOf(emu::Kind_Application, 10);
    const auto app = readApplication(ten);
    ASSERT_TRUE(app);
    EXPECT_EQ(app->Numero_Appli, 10);
    EXPECT_EQ(QByteArray(app->Libelle_Appli, 16), QByteArray("Service client  "));
    // The cell links of a record are references. The expected values are looked up from the cells'
    // numbers, 11 and 10, rather than written out.
    EXPECT_EQ(app->Cellule_Debut, referenceOf(emu::Kind_Cell, 11));
    EXPECT_EQ(app->Cellule_Fin, referenceOf(emu::Kind_Cell, 10));
    EXPECT_EQ(app->Temps_Cnx, 60);
    EXPECT_EQ(app->Delai_Chiffre, 5);
    EXPECT_EQ(app->Classe_Appli, 2);
    EXPECT_EQ(app->Trace_Appli, 1);
    EXPECT_EQ((std::array{app->Jour, app->Mois, app->Annee}),
              (std::array<int16_t, 3>{20, 1, 2025}));
    EXPECT_EQ(QByteArray(app->Donnees[0].Libelle, 16), erased("BASE"));
    EXPECT_EQ(QByteArray(app->Donnees[0].Valeur, 16), erased("CLIENTS"));
    EXPECT_EQ(QByteArray(app->Donnees[2].Libelle, 16), erased("LONGUEUR CODE"));
    EXPECT_EQ(QByteArray(app->Donnees[3].Libelle, 16), erased(""));

    // Every announcement in every language and every application has a
    // record the server takes back as it is.
    const emu::Objects objects(*store);
    for (const emu::ServerObject& o : objects.all(emu::Kind_Announcement)) {
        SCOPED_TRACE(
            QStringLiteral("announcement %1/%2").arg(o.number).arg(o.language).toStdString());
        // A read alone would not show a missing record, since the server then answers with a blank
        // one. ownRecord() tells whether the store really holds it.
        ASSERT_TRUE(objects.ownRecord(o));
        const auto a = readAnnouncement(o.number, o.language);
        ASSERT_TRUE(a);
        EXPECT_EQ(writeAnnouncement(o.number, o.language, *a), 0);
    }
    for (const emu::ServerObject& o : objects.all(emu::Kind_Application)) {
        SCOPED_TRACE(o.number);
        ASSERT_TRUE(objects.ownRecord(o));
        const auto a = readApplication(o.reference);
        ASSERT_TRUE(a);
        EXPECT_EQ(writeApplication(o.reference, *a), 0);
    }
}

TEST_F(EmulatorVoiceRecords, AnnouncementsByNumberAndLanguage)
{
    ASSERT_NO_FATAL_FAILURE(start(smallServer()));
    const int day = QDate::currentDate().day();
    const int month = QDate::currentDate().month();
    const int year = QDate::currentDate().year();
    const Annonce french = announcement("Commande", 375, 0x3600, 0x4F00, 3, 2, 2025);
    const Annonce englishSeeded = *readAnnouncement(12, 2);
    ASSERT_EQ(englishSeeded.Duree, 344);
    ASSERT_EQ(englishSeeded.Gain, 0x4100);
    Annonce edited = announcement("Nouvelle annonce", 0, 0x3800, 0x4200, day, month, year);
    Annonce badCoding = edited;
    badCoding.Codage = 0x1234;
    Annonce badDate = edited;
    badDate.Jour = 30;
    badDate.Mois = 2;

    // The steps form one story and depend on their order: 40 is created, created again in vain,
    // written, copied over and deleted, and 12 in French is cleared only after it has been read as
    // seeded. Each step starts from the store the last one left, so moving or removing one changes
    // what later ones should expect.
    const struct
    {
        const char* what;
        int request;
        Header header;
        const Annonce* record; // what a write sends
        int length;
        int error; // 0 accepted
        // What the store then answers.
        std::function<void()> then;
    } steps[] = {
        {"read",
         Req_Lect_Objet,
         {12, 0},
         nullptr,
         0,
         0,
         [&] { EXPECT_EQ(bytesOf(*readAnnouncement(12, 0)), bytesOf(french)); }},
        {"read, a language it is not held in",
         Req_Lect_Objet,
         {12, 5},
         nullptr,
         0,
         Err_Introuvable,
         nullptr},
        {"read, no such language", Req_Lect_Objet, {12, 7}, nullptr, 0, Err_Parametrage, nullptr},
        {"read of -3, not of 65533", Req_Lect_Objet, {-3, 0}, nullptr, 0, Err_Introuvable, nullptr},
        {"read of a number without a record: blank",
         Req_Lect_Objet,
         {30, 0},
         nullptr,
         0,
         0,
         [&] {
             // Announcement 30 has an object but no record. The server makes one up from the
             // object: its name as the label, its date of 14/07/2024, a length of 0 and the coding
             // and gain of a blank record.
             EXPECT_EQ(bytesOf(*readAnnouncement(30, 0)),
                       bytesOf(announcement("Sans fiche", 0, 0x3400, 0x4000, 14, 7, 2024)));
         }},
        {"creation of 40 in English",
         Req_Cree,
         {40, 2, -1, 2},
         nullptr,
         0,
         0,
         [&] {
             EXPECT_EQ(bytesOf(*readAnnouncement(40, 2)),
                       bytesOf(announcement("", 0, 0x3400, 0x4000, day, month, year)));
             EXPECT_FALSE(readAnnouncement(40, 0)) << "only in that language";
         }},
        {"creation of 40 in English again",
         Req_Cree,
         {40, 2, -1, 2},
         nullptr,
         0,
         Err_Existe_Deja,
         nullptr},
        {"write of 40",
         Req_Ecrit,
         {40, 2},
         &edited,
         Taille_Annonce,
         0,
         [&] {
             EXPECT_EQ(bytesOf(*readAnnouncement(40, 2)), bytesOf(edited));
             const auto listed = emu::Objects(*store).announcement(40, 2);
             ASSERT_TRUE(listed);
             EXPECT_EQ(listed->name, QStringLiteral("Nouvelle annonce"));
         }},
        {"write of an unknown coding",
         Req_Ecrit,
         {40, 2},
         &badCoding,
         Taille_Annonce,
         Err_Parametrage,
         nullptr},
        {"write of no date",
         Req_Ecrit,
         {40, 2},
         &badDate,
         Taille_Annonce,
         Err_Parametrage,
         nullptr},
        {"write of the header alone", Req_Ecrit, {40, 2}, &edited, 0, Err_Parametrage, nullptr},
        {"write of a number not held",
         Req_Ecrit,
         {41, 2},
         &edited,
         Taille_Annonce,
         Err_Introuvable,
         nullptr},
        {"clearing of 12 in French",
         Req_Efface_Annonce,
         {12, 0},
         nullptr,
         0,
         0,
         [&] {
             // Clearing touches two things, the length and the date. The label, the coding and the
             // gain stay as they were.
             Annonce cleared = french;
             cleared.Duree = 0;
             stampToday(cleared);
             EXPECT_EQ(bytesOf(*readAnnouncement(12, 0)), bytesOf(cleared));
             EXPECT_EQ(bytesOf(*readAnnouncement(12, 2)), bytesOf(englishSeeded))
                 << "the other language keeps its recording";
         }},
        {"clearing of a number not held",
         Req_Efface_Annonce,
         {99, 0},
         nullptr,
         0,
         Err_Introuvable,
         nullptr},
        {"duplication of 12 to 41 in English",
         Req_Duplique,
         {41, 2, 12, 2},
         nullptr,
         0,
         0,
         [&] {
             // A copy keeps all of its source but the date, the label included, and exists only in
             // the language asked for.
             Annonce copy = englishSeeded;
             stampToday(copy);
             EXPECT_EQ(bytesOf(*readAnnouncement(41, 2)), bytesOf(copy));
             EXPECT_FALSE(readAnnouncement(41, 0));
             EXPECT_EQ(bytesOf(*readAnnouncement(12, 2)), bytesOf(englishSeeded));
         }},
        {"duplication onto an existing number copies over it",
         Req_Duplique,
         {40, 2, 12, 2},
         nullptr,
         0,
         0,
         [&] {
             // 40 exists and holds the edited record at this point; the copy replaces it whole
             // instead of answering Err_Existe_Deja, and the listed name becomes the source's.
             Annonce copy = englishSeeded;
             stampToday(copy);
             EXPECT_EQ(bytesOf(*readAnnouncement(40, 2)), bytesOf(copy));
             EXPECT_EQ(emu::Objects(*store).announcement(40, 2)->name,
                       emu::announcementName(englishSeeded));
         }},
        {"duplication of a missing source",
         Req_Duplique,
         {42, 2, 77, 2},
         nullptr,
         0,
         Err_Introuvable,
         nullptr},
        {"duplication of a source missing in that language",
         Req_Duplique,
         {42, 2, 30, 2},
         nullptr,
         0,
         Err_Introuvable,
         nullptr},
        {"duplication into no such language",
         Req_Duplique,
         {42, 9, 12, 2},
         nullptr,
         0,
         Err_Parametrage,
         nullptr},
        {"deletion of 40 in English",
         Req_Supprime_Objet,
         {40, 2},
         nullptr,
         0,
         0,
         [&] {
             EXPECT_FALSE(readAnnouncement(40, 2));
             // The key is the number on six digits, then the language. Checked in the store
             // itself, because a refused read would not show a record left behind.
             EXPECT_FALSE(store->record("enreg/1", "000040/2")) << "the record goes with it";
         }},
        {"deletion of 40 in English again",
         Req_Supprime_Objet,
         {40, 2},
         nullptr,
         0,
         Err_Introuvable,
         nullptr},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        // Taken before the request, as the digest after it says whether the store moved: a refusal
        // must leave it equal, and an accepted request other than a read must change it.
        const auto before = rowsOf(emu::Kind_Announcement);
        Clear_Bloc_Data(bloc);
        // The record is laid even for the step that sends the header alone, whose length of 0
        // keeps it from being taken.
        if (s.record)
            Wr_Annonce(*s.record, bloc);
        EXPECT_EQ(refusal(send(s.request, emu::Kind_Announcement, s.header, s.length)), s.error);
        // refusal() does not tell a plain refusal from a fatal status, so the status is checked
        // apart: the errors of this table come as Statut_Refus.
        EXPECT_EQ(bloc.Entete.Statut, s.error ? Statut_Refus : Statut_Ok);
        if (s.error) {
            EXPECT_EQ(rowsOf(emu::Kind_Announcement), before) << "nothing changed";
        } else if (s.request != Req_Lect_Objet) {
            EXPECT_NE(rowsOf(emu::Kind_Announcement), before);
        }
        // Last, because these requests overwrite the block that was just checked.
        if (s.then)
            s.then();
    }
    // Clearing and duplication are for announcements only.
    EXPECT_EQ(refusal(send(Req_Efface_Annonce, emu::Kind_Cell, {5, 0})), Err_Parametrage);
    EXPECT_EQ(refusal(send(Req_Duplique, emu::Kind_Application, {12, 0, 10, 0})), Err_Parametrage);
}

TEST_F(EmulatorVoiceRecords, ApplicationRecordsAndTheirCells)
{
    ASSERT_NO_FATAL_FAILURE(start(smallServer()));
    const int ten = referenceOf(emu::Kind_Application, 10);
    const int five = referenceOf(emu::Kind_Cell, 5);
    const int six = referenceOf(emu::Kind_Cell, 6);
    const Par_Application seeded = *readApplication(ten);
    ASSERT_EQ(seeded.Cellule_Debut, five);
    ASSERT_EQ(seeded.Cellule_Fin, six);
    EXPECT_EQ(QByteArray(seeded.Donnees[1].Libelle, 16), erased("ESSAIS MAX"));
    EXPECT_EQ(QByteArray(seeded.Donnees[2].Valeur, 16), erased(""));

    // What the console sends back: its edits, and bytes it never reads
    // carried as they are.
    Par_Application edited = seeded;
    edited.Cellule_Debut = static_cast<uint16_t>(six);
    // No_Cell is accepted as a link that names nothing, while 0 and 4000 are refused in the cases
    // below as cells that do not exist.
    edited.Cellule_Fin = No_Cell;
    // The highest connection time a write takes; the case of 541 is refused.
    edited.Temps_Cnx = 540;
    putText(edited.Libelle_Appli, "Clients");
    // Two bytes over an erased field: the 14 after them stay 0xFF, and must come back so.
    std::memcpy(edited.Donnees[4].Libelle, "AB", 2);
    edited.Reserve[7] = 0x5A;
    edited.Jour = 14;
    edited.Mois = 7;
    edited.Annee = 2025;
    // Gives a copy of the edited record with one thing changed. As `edited` itself is accepted in
    // the last case, the refusal of such a copy is down to that one change.
    const auto with = [&](auto change) {
        Par_Application a = edited;
        change(a);
        return a;
    };
    const struct
    {
        const char* what;
        int reference;
        Par_Application record;
        int length;
        int error;
    } cases[] = {
        {"a start cell that names no cell", ten,
         with([](Par_Application& a) { a.Cellule_Debut = 4000; }), Taille_Par_Application,
         Err_Parametrage},
        {"an end cell that names no cell", ten, with([](Par_Application& a) { a.Cellule_Fin = 0; }),
         Taille_Par_Application, Err_Parametrage},
        {"another number", ten, with([](Par_Application& a) { a.Numero_Appli = 11; }),
         Taille_Par_Application, Err_Parametrage},
        {"541 minutes", ten, with([](Par_Application& a) { a.Temps_Cnx = 541; }),
         Taille_Par_Application, Err_Parametrage},
        {"trace 3", ten, with([](Par_Application& a) { a.Trace_Appli = 3; }),
         Taille_Par_Application, Err_Parametrage},
        {"the header alone", ten, edited, 0, Err_Parametrage},
        {"an unknown reference", 4000, edited, Taille_Par_Application, Err_Introuvable},
        {"the edited record", ten, edited, Taille_Par_Application, 0},
    };
    // The accepted write has to stay last: after it the server no longer holds `seeded`, which the
    // refused cases are compared with.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = rowsOf(emu::Kind_Application);
        EXPECT_EQ(writeApplication(c.reference, c.record, c.length), c.error);
        if (c.error) {
            EXPECT_EQ(rowsOf(emu::Kind_Application), before) << "nothing changed";
            EXPECT_EQ(bytesOf(*readApplication(ten)), bytesOf(seeded));
        }
    }
    // Stored whole, byte for byte; the name and the date follow the record.
    const emu::Objects objects(*store);
    const auto app = objects.byReference(emu::Kind_Application, ten);
    ASSERT_TRUE(app);
    // value_or() turns a missing record into empty bytes, so that case fails the comparison
    // instead of reading an empty optional.
    EXPECT_EQ(objects.ownRecord(*app).value_or(QByteArray()), bytesOf(edited));
    EXPECT_EQ(bytesOf(*readApplication(ten)), bytesOf(edited));
    EXPECT_EQ(app->name, QStringLiteral("Clients"));
    EXPECT_EQ(app->date, QStringLiteral("14/07/2025"));
}

TEST_F(EmulatorVoiceRecords, ACreatedApplicationIsBlankOrItsModelsCopy)
{
    ASSERT_NO_FATAL_FAILURE(start(smallServer()));
    const Par_Application model = *readApplication(referenceOf(emu::Kind_Application, 10));

    const int blank = createApplication(12, "Nouvelle appli", -1);
    ASSERT_GT(blank, 0);
    // A blank application has its number, label and date, no start or end cell, and 0xFF over all
    // the data pairs. Its other fields are 0.
    Par_Application expected{};
    expected.Numero_Appli = 12;
    stampToday(expected);
    putText(expected.Libelle_Appli, "Nouvelle appli");
    expected.Cellule_Debut = No_Cell;
    expected.Cellule_Fin = No_Cell;
    std::memset(expected.Donnees, 0xFF, sizeof expected.Donnees);
    EXPECT_EQ(bytesOf(*readApplication(blank)), bytesOf(expected));

    const int copy = createApplication(13, "Copie", referenceOf(emu::Kind_Application, 10));
    ASSERT_GT(copy, 0);
    // The copy keeps the model's cell links, times, class, trace and data; the number, the date
    // and the label are its own.
    Par_Application copied = model;
    copied.Numero_Appli = 13;
    stampToday(copied);
    putText(copied.Libelle_Appli, "Copie");
    EXPECT_EQ(bytesOf(*readApplication(copy)), bytesOf(copied));
    EXPECT_EQ(bytesOf(*readApplication(referenceOf(emu::Kind_Application, 10))), bytesOf(model))
        << "the model keeps its own";

    EXPECT_EQ(createApplication(14, "Sans mod\xE8le", 4000), -Err_Destination_Introuvable);
    EXPECT_EQ(referenceOf(emu::Kind_Application, 14), -1);

    // An application the store holds no record of (kept from before
    // records) reads blank with its number, label and date.
    ASSERT_TRUE(store->removeRecord("enreg/2", "000012"));
    // The object row outlives its record, so the blank one is rebuilt from it and equals what the
    // creation gave.
    EXPECT_EQ(bytesOf(*readApplication(blank)), bytesOf(expected));
}

TEST_F(EmulatorVoiceRecords, WhatTheServerStampsTakesItsOwnClock)
{
    ASSERT_NO_FATAL_FAILURE(start(smallServer()));
    // The console set the server's clock apart from the host's.
    ASSERT_TRUE(emu::Admin(*store).setClock(QDate(2031, 5, 17), QTime(10, 0)));
    const auto dated = [](const auto& record) {
        return std::array<int, 3>{record.Jour, record.Mois, record.Annee};
    };
    const std::array<int, 3> serverDay{17, 5, 2031};

    ASSERT_EQ(refusal(send(Req_Efface_Annonce, emu::Kind_Announcement, {12, 0})), 0);
    EXPECT_EQ(dated(*readAnnouncement(12, 0)), serverDay);
    ASSERT_EQ(refusal(send(Req_Duplique, emu::Kind_Announcement, {50, 0, 12, 0})), 0);
    EXPECT_EQ(dated(*readAnnouncement(50, 0)), serverDay);
    EXPECT_EQ(emu::Objects(*store).announcement(50, 0)->date, QStringLiteral("17/05/2031"));
    ASSERT_EQ(refusal(send(Req_Cree, emu::Kind_Announcement, {51, 0, -1, 0})), 0);
    EXPECT_EQ(dated(*readAnnouncement(51, 0)), serverDay);
    const int copy = createApplication(13, "Copie", referenceOf(emu::Kind_Application, 10));
    ASSERT_GT(copy, 0);
    EXPECT_EQ(dated(*readApplication(copy)), serverDay);
}

TEST(EmulatorVoiceRecordSeeds, BadEntriesRefuseTheSeedNamingThem)
{
    // Replaces one top-level list of a seed that is otherwise accepted, so the refusal can come
    // only from the entries given. The objects, under "objets", stay as they were.
    const auto seed = [](const char* member, const QJsonArray& entries) {
        QJsonObject root = smallServer();
        root[member] = entries;
        return root;
    };
    const auto announcement = [](QJsonObject fields) {
        fields["numero"] = 12;
        return QJsonArray{fields};
    };
    const auto application = [](QJsonObject fields) {
        fields["numero"] = 10;
        return QJsonArray{fields};
    };
    const QJsonArray seventeen = [] {
        QJsonArray pairs;
        for (int i = 0; i < 17; ++i)
            pairs.append(QJsonObject{{"libelle", "X"}});
        return pairs;
    }();
    // An entry may cover a range with "de" and "a": from 29 to 30, the message names 29, the first
    // number with no object. Language 3 is in range but 12 is not held in it, unlike 9, which is
    // no language at all.
    const struct
    {
        QJsonObject seed;
        const char* says;
    } cases[] = {
        {seed("annonces", announcement({{"codage", "0x1234"}})),
         "annonces entry 0 (announcement 12 in language 0): codage: 0x1234 is none of the codings"},
        {seed("annonces", announcement({{"gain", "0x4300"}})),
         "(announcement 12 in language 0): gain: 0x4300 is none of the gains"},
        {seed("annonces", announcement({{"codage", "3400"}})), "codage: a word such as \"0x3400\""},
        {seed("annonces", announcement({{"duree", -1}})), "duree: a length of 0 or more"},
        {seed("annonces", announcement({{"jour", 30}, {"mois", 2}, {"annee", 2025}})),
         "30/2/2025 is no date"},
        {seed("annonces", announcement({{"langue", 9}})),
         "annonces entry 0: \"langue\", a language from 0 to 6"},
        {seed("annonces", announcement({{"langue", 3}})),
         "annonces entry 0 (announcement 12 in language 3): no such announcement in the objects"},
        {seed("annonces", QJsonArray{QJsonObject{{"numero", 30}},
                                     QJsonObject{{"de", 29}, {"a", 30}, {"langue", 0}}}),
         "annonces entry 1 (announcement 29 in language 0): no such announcement"},
        {seed("annonces", QJsonArray{QJsonObject{{"numero", 30}}, QJsonObject{{"numero", 30}}}),
         "annonces entry 1 (announcement 30 in language 0): given twice"},
        {seed("annonces", announcement({{"cellule_debut", 5}})),
         "annonces entry 0 (announcement 12 in language 0): cellule_debut: no such field"},
        {seed("applications", application({{"cellule_debut", 7}})),
         "applications entry 0 (application 10): cellule_debut: no cell numbered 7 in the objects"},
        {seed("applications", application({{"cellule_fin", "six"}})),
         "cellule_fin: the number of a cell, -1 or {\"reference\": N}"},
        {seed("applications", application({{"temps_cnx", 541}})),
         "applications entry 0 (application 10): temps_cnx: 541 is outside 0 to 540"},
        {seed("applications", application({{"libelle", "Dix-sept lettres!"}})),
         "libelle: \"Dix-sept lettres!\" longer than 16"},
        {seed("applications", application({{"donnees", seventeen}})),
         "donnees: a list of at most 16"},
        {seed("applications", QJsonArray{QJsonObject{{"numero", 12}}}),
         "applications entry 0 (application 12): no such application in the objects"},
        {seed("applications", QJsonArray{QJsonObject{{"numero", 1000}}}),
         "applications entry 0: \"numero\", an application number"},
        {[&] {
             QJsonObject root = smallServer();
             root["applications"] = QJsonObject{};
             return root;
         }(),
         "applications: a list of applications"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        expectSeedRefused(c.seed, c.says, {"objet/1", "enreg/1", "enreg/2"});
    }
}

TEST_F(EmulatorVoiceRecords, SeededLinksToDeletedCellsAreKeptRaw)
{
    // A link given as a reference is stored as it stands, whereas one given by number must match a
    // cell of the objects. Here 40000 would read as -25536 if taken as signed, and -1 becomes
    // 65535, which is No_Cell.
    QJsonObject root = smallServer();
    root["applications"] = QJsonArray{QJsonObject{
        {"numero", 11}, {"cellule_debut", QJsonObject{{"reference", 40000}}}, {"cellule_fin", -1}}};
    ASSERT_NO_FATAL_FAILURE(start(root));
    const int eleven = referenceOf(emu::Kind_Application, 11);
    const auto app = readApplication(eleven);
    ASSERT_TRUE(app);
    EXPECT_EQ(app->Cellule_Debut, 40000) << "a 16-bit reference above 32767";
    EXPECT_EQ(app->Cellule_Fin, No_Cell);
    // The server takes no write of it until the link names a cell again.
    EXPECT_EQ(writeApplication(eleven, *app), Err_Parametrage);
}

} // namespace

// The recordings follow their announcements in the FTP tree: a creation and
// a clearing leave the voice file's header alone, in the record's coding; a
// copy takes the source's file; a deletion removes it.
TEST_F(EmulatorVoiceRecords, RecordingsFollowTheirAnnouncements)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    store->setFtpRoot(dir.file("ftp"));
    // Reads the file itself, with no request to the server: voice(90, 2) is ftp/prx/2/00090.prx.
    const auto voice = [&](int number, int language) {
        return dir.read(
            QStringLiteral("ftp/prx/%1/%2.prx").arg(language).arg(number, 5, 10, QLatin1Char('0')));
    };
    // The header is 516 bytes, the coding word first with its low byte leading, then zeros: 0x3400
    // gives 00 34.
    const auto headerOnly = [](int16_t coding) {
        QByteArray h(516, '\0');
        h[0] = static_cast<char>(coding & 0xFF);
        h[1] = static_cast<char>((coding >> 8) & 0xFF);
        return h;
    };
    const QByteArray twelve = voice(12, 0);
    // There must be sound after the header, or a cleared file would look the same as a recorded
    // one.
    ASSERT_GT(twelve.size(), 516);
    const auto record = readAnnouncement(12, 0);
    ASSERT_TRUE(record);

    // The copy crosses languages: the target is 90 in language 2, the source 12 in language 0.
    EXPECT_EQ(refusal(send(Req_Duplique, emu::Kind_Announcement, {90, 2, 12, 0})), 0);
    EXPECT_EQ(voice(90, 2), twelve);
    EXPECT_EQ(refusal(send(Req_Efface_Annonce, emu::Kind_Announcement, {90, 2})), 0);
    // 90 took the coding of 12 with the copy, and clearing keeps it, so the header left is in the
    // coding of 12's record.
    EXPECT_EQ(voice(90, 2), headerOnly(record->Codage));
    EXPECT_EQ(voice(12, 0), twelve) << "the source keeps its recording";
    EXPECT_EQ(refusal(send(Req_Supprime_Objet, emu::Kind_Announcement, {90, 2})), 0);
    EXPECT_FALSE(QFile::exists(dir.file("ftp/prx/2/00090.prx")));

    Clear_Bloc_Entete(bloc);
    bloc.Entete.Code_Requete = Req_Cree;
    bloc.Entete.Type_Objet = emu::Kind_Announcement;
    bloc.Entete.Ident_Objet = 91;
    bloc.Entete.Langue_Objet = 0;
    bloc.Entete.Ref_Cible = -1;
    conv_string_t7300(QStringLiteral("Nouvelle").leftJustified(30), 30, bloc.Entete.Nom_Requete);
    ASSERT_EQ(exchange(Taille_Entete).Statut, Statut_Ok);
    // This creation names no model to take a coding from, so the file's header holds
    // Normal_Coding.
    EXPECT_EQ(voice(91, 0), headerOnly(emu::Normal_Coding));
}
