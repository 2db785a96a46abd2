// The server stand-in's campaign requests, handed to its dispatcher: the
// pages of descriptors, call lists and campaigns, the reading and writing
// of one descriptor, the look-ups of an
// information's label, of a call list and of a descriptor's next campaign
// index, and the deletion of descriptors and lists; and the campaign seed
// with its files.

#include "unit/emulator/DispatchFixture.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "protocol/Campagne.h"
#include "protocol/ParApplication.h"

namespace {

// Doubles as a selector: ask() compares a request's largeurNom with it to pick the blank-padded
// form, and takes any other width as the 32-byte, zero-padded one.
constexpr int Nom_Court = 13;
constexpr int Nom_Long = 32;

// The header fields that ask() copies one for one into the block. They default to zero, so a
// builder below sets just those its request uses.
struct Request
{
    int code{0};
    int kind{0};
    int ident{0};
    int valRetour{0};
    int valRetour2{0};
    int index{0};
    int nbMax{0};
    QString nom;
    // The name's field: 13 bytes padded with blanks (conv_string_byte) or
    // 32 padded with zeros (conv_string_t7300), as each request sends it.
    int largeurNom{Nom_Court};
};

// `index` is the first entry wanted and `nbMax` the page size. The filter travels in the name
// field; the rows give one for the campaigns of a single descriptor and leave it empty otherwise.
Request liste(int code, int index = 0, const QString& filtre = {}, int nbMax = Nb_Entrees_Campagne)
{
    Request r;
    r.code = code;
    r.index = index;
    r.nbMax = nbMax;
    r.nom = filtre;
    return r;
}

// Val_Retour and Val_Retour2 are inputs here, carrying the nature and the application. info(3, 2,
// 592) asks for sequence 3 of application 592; with nature 0 the ident is an announcement's and
// the application stays 0.
Request info(int ident, int nature, int application = 0)
{
    Request r;
    r.code = Req_Info_Diffusion;
    r.ident = ident;
    r.valRetour = nature;
    r.valRetour2 = application;
    return r;
}

// Keeps the default 13-byte field, so the name goes out padded with blanks, unlike the deletion
// and index requests below.
Request lectListe(const QString& nom)
{
    Request r;
    r.code = Req_Lect_Liste;
    r.nom = nom;
    return r;
}

// `kind` goes into Type_Objet: the rows use 0 for a descriptor and 1 for a call list, and expect 2
// to be refused.
Request supprime(int kind, const QString& nom)
{
    Request r;
    r.code = Req_Supprime;
    r.kind = kind;
    r.nom = nom;
    r.largeurNom = Nom_Long;
    return r;
}

Request indice(const QString& nom)
{
    Request r;
    r.code = Req_Indice_Campagne;
    r.nom = nom;
    r.largeurNom = Nom_Long;
    return r;
}

// A seed of `n` descriptors D000, D001... labelled "Descripteur n".
QJsonObject descripteurs(int n)
{
    // Three digits keep the order by name equal to the order by number, which the page checks
    // count on: D009 sorts before D010. With n = 0 the seed still holds a "descripteurs" member,
    // an empty array.
    QJsonArray list;
    for (int i = 0; i < n; ++i)
        list.append(QJsonObject{{"nom", QStringLiteral("D%1").arg(i, 3, 10, QLatin1Char('0'))},
                                {"libelle", QStringLiteral("Descripteur %1").arg(i)}});
    return {{"descripteurs", list}};
}

// One entry of a seed's "campagnes". Nothing is checked here, so BadSeedsAreRefused can build
// entries out of range with it, such as indice 1000 or etat 6.
QJsonObject campagne(const QString& descripteur, int indice, int etat)
{
    return {{"descripteur", descripteur}, {"indice", indice}, {"etat", etat}};
}

// What a case expects of an accepted answer; a refusal is its code alone.
struct Attendu
{
    // For a refusal, a row sets this to 1 and gives the code in codeErr.
    int statut{Statut_Ok};
    int codeErr{0};
    // Left unset, the value is not compared. Zero therefore has to be written out in a row to be
    // checked, as it is for a page that starts at index 0.
    std::optional<int> valRetour{};
    // Setting this has the answer checked as a list page. It is the index just past the page's
    // last entry, while valRetour is that of its first: 5 and 8 stand for entries 5, 6 and 7.
    std::optional<int> valRetour2{};
    // A list page: its entries' names, and the label of its first entry.
    std::optional<QStringList> noms{};
    // Empty means not compared. A row that gives it needs a page of at least one entry.
    QString premierLibelle{};
    // Texts of the data area: offset and text, compared over the text's
    // length and the blanks that follow to the field's width.
    std::vector<std::pair<int, QString>> textes{};
    // Files of the FTP tree that are gone, or still there, after it.
    QStringList partis{};
    // Looked for as regular files after the answer, in refused cases too, where they show that the
    // target is still in place.
    QStringList restes{};
};

// One row of the table: the state to start from, the request to send and the answer expected.
struct Cas
{
    // Also becomes part of the test's name through caseName(), which replaces the characters a
    // test name cannot hold.
    const char* quoi;
    // The seed: the demo's when null.
    QJsonObject (*seed)();
    Request requete;
    Attendu attendu;
};

// Readable failures: the case by what it shows.
void PrintTo(const Cas& c, std::ostream* os)
{
    *os << c.quoi;
}

// Serves as a marker: startWith() recognises this function by its address and calls startDemo()
// instead, so the empty object is not used as a seed.
QJsonObject demo()
{
    return {};
}
// A row holds a plain function pointer without parameters, so each seed size needs a small
// function of its own.
QJsonObject aucun()
{
    return descripteurs(0);
}
// 169, 170 and 171 stand just below, at and just above a page of 170 entries.
QJsonObject d169()
{
    return descripteurs(169);
}
QJsonObject d170()
{
    return descripteurs(170);
}
QJsonObject d171()
{
    return descripteurs(171);
}
// PROMO already has 999, so its next index would be 1000 and is refused. RAPPEL stops at 998,
// which leaves 999 to give.
QJsonObject indice999()
{
    return {{"campagnes", QJsonArray{campagne("PROMO", 998, 4), campagne("PROMO", 999, 4),
                                     campagne("RAPPEL", 998, 4)}}};
}

// The text expected where the answer has a field but nothing to put in it, such as the label of an
// erased sequence.
QString blancs(int n)
{
    return QString(n, u' ');
}

// A row that gives valRetour2 but no names expects the generated D000 series. For 171 descriptors
// asked from index 170, the page runs from 170 to 171 and holds one entry, D170. In the call list
// look-ups, offset 0 is the label, 64 the full path and 128 the folder; Val_Retour is 0 when the
// server holds the list and 1 when it does not. An unknown list is thus an accepted answer,
// whereas an unknown announcement is refused.
const Cas Cas_Campagnes[] = {
    // Pages of descriptors: 170 a page, the answer's Nb_Max the page size.
    {"no descriptor",
     aucun,
     liste(Req_Liste_Desc),
     {.valRetour = 0, .valRetour2 = 0, .noms = QStringList{}}},
    {"169 descriptors, one page",
     d169,
     liste(Req_Liste_Desc),
     {.valRetour = 0, .valRetour2 = 169, .premierLibelle = "Descripteur 0"}},
    {"170 descriptors, a full page",
     d170,
     liste(Req_Liste_Desc),
     {.valRetour = 0, .valRetour2 = 170}},
    {"170 descriptors, the page after them",
     d170,
     liste(Req_Liste_Desc, 170),
     {.valRetour = 170, .valRetour2 = 170, .noms = QStringList{}}},
    {"171 descriptors, the second page",
     d171,
     liste(Req_Liste_Desc, 170),
     {.valRetour = 170,
      .valRetour2 = 171,
      .noms = QStringList{"D170"},
      .premierLibelle = "Descripteur 170"}},
    {"a smaller page asked for",
     d171,
     liste(Req_Liste_Desc, 5, {}, 3),
     {.valRetour = 5, .valRetour2 = 8, .noms = QStringList{"D005", "D006", "D007"}}},
    {"a page of no entry",
     d171,
     liste(Req_Liste_Desc, 0, {}, 0),
     {.statut = 1, .codeErr = Err_Parametrage}},
    {"a negative first index",
     d171,
     liste(Req_Liste_Desc, -1),
     {.statut = 1, .codeErr = Err_Parametrage}},
    {"the demo's descriptors, by name",
     demo,
     liste(Req_Liste_Desc),
     {.valRetour = 0,
      .valRetour2 = 4,
      .noms = QStringList{"FAXPUB", "MODELE.fdc", "PROMO", "RAPPEL"},
      .premierLibelle = "Publicité par télécopie"}},
    {"the demo's call lists",
     demo,
     liste(Req_Liste_Listes),
     {.valRetour = 0,
      .valRetour2 = 3,
      .noms = QStringList{"ASTREINT.lst", "CLIENTS.lst", "VIP.lst"},
      .premierLibelle = "Techniciens d'astreinte"}},
    {"every campaign",
     demo,
     liste(Req_Liste_Camp),
     {.valRetour = 0,
      .valRetour2 = 4,
      .noms = QStringList{"PROMO.1", "PROMO.2", "PROMO.3", "RAPPEL.1"},
      .premierLibelle = "Promotion de printemps - mars"}},
    {"the campaigns of one descriptor",
     demo,
     liste(Req_Liste_Camp_R, 0, "PROMO"),
     {.valRetour = 0, .valRetour2 = 3, .noms = QStringList{"PROMO.1", "PROMO.2", "PROMO.3"}}},
    {"the campaigns of a descriptor without any",
     demo,
     liste(Req_Liste_Camp_R, 0, "FAXPUB"),
     {.valRetour = 0, .valRetour2 = 0, .noms = QStringList{}}},
    {"the campaigns of a descriptor whose name is a prefix of another's",
     demo,
     liste(Req_Liste_Camp_R, 0, "PROM"),
     {.valRetour = 0, .valRetour2 = 0, .noms = QStringList{}}},

    // Labels of an information to broadcast.
    {"an announcement's label", demo, info(21, 0), {.textes = {{0, "Service commercial"}}}},
    {"an unknown announcement", demo, info(9999, 0), {.statut = 1, .codeErr = Err_Introuvable}},
    {"a radio-paging sequence's label", demo, info(3, 2, 592), {.textes = {{0, "ASTREINTE"}}}},
    {"an erased radio-paging sequence reads as blanks",
     demo,
     info(12, 2, 592),
     {.textes = {{0, blancs(30)}}}},
    {"a sequence past 16", demo, info(17, 2, 592), {.statut = 1, .codeErr = Err_Parametrage}},
    {"a sequence of an unknown application",
     demo,
     info(3, 2, 593),
     {.statut = 1, .codeErr = Err_Introuvable}},
    {"an unknown nature", demo, info(3, 1, 592), {.statut = 1, .codeErr = Err_Parametrage}},

    // Where a call list lies.
    {"a call list the server holds",
     demo,
     lectListe("CLIENTS.lst"),
     {.valRetour = 0,
      .textes = {{0, "Clients région Rhône-Alpes"},
                 {64, "/LISTES/CLIENTS.lst"},
                 {128, "/LISTES/"}}}},
    {"a call list it does not hold",
     demo,
     lectListe("NOUVEAU"),
     {.valRetour = 1, .textes = {{0, blancs(30)}, {64, "/LISTES/NOUVEAU"}, {128, "/LISTES/"}}}},
    {"a name that leaves the folder",
     demo,
     lectListe("../LISTES/VIP"),
     {.valRetour = 1, .textes = {{0, blancs(30)}, {64, blancs(30)}, {128, "/LISTES/"}}}},

    // Deletions.
    {"a descriptor without campaign",
     demo,
     supprime(0, "FAXPUB"),
     {.partis = {"DESCR/FAXPUB"}, .restes = {"DESCR/PROMO"}}},
    {"a descriptor of a running campaign",
     demo,
     supprime(0, "PROMO"),
     {.statut = 1, .codeErr = Err_Parametrage, .restes = {"DESCR/PROMO"}}},
    {"a call list",
     demo,
     supprime(1, "VIP.lst"),
     {.partis = {"LISTES/VIP.lst"}, .restes = {"LISTES/CLIENTS.lst"}}},
    {"a descriptor that does not exist",
     demo,
     supprime(0, "ABSENT"),
     {.statut = 1, .codeErr = Err_Introuvable}},
    {"a list given as a descriptor",
     demo,
     supprime(0, "VIP.lst"),
     {.statut = 1, .codeErr = Err_Introuvable, .restes = {"LISTES/VIP.lst"}}},
    {"a name that leaves the folder",
     demo,
     supprime(0, "../LISTES/VIP.lst"),
     {.statut = 1, .codeErr = Err_Introuvable, .restes = {"LISTES/VIP.lst"}}},
    {"an unknown kind",
     demo,
     supprime(2, "FAXPUB"),
     {.statut = 1, .codeErr = Err_Parametrage, .restes = {"DESCR/FAXPUB"}}},

    // Next campaign index.
    {"one above the descriptor's highest", demo, indice("PROMO"), {.valRetour = 4}},
    {"a descriptor without campaign", demo, indice("FAXPUB"), {.valRetour = 1}},
    {"no index left past 999",
     indice999,
     indice("PROMO"),
     {.statut = 1, .codeErr = Err_Parametrage}},
    {"below 999, one is left", indice999, indice("RAPPEL"), {.valRetour = 999}},
    {"no name", demo, indice(""), {.statut = 1, .codeErr = Err_Parametrage}},
};

class EmulatorCampaigns : public DispatchFixture, public ::testing::WithParamInterface<Cas>
{
protected:
    // Has to be set before startWith() starts the server: without it the demo creates no ftp/DESCR
    // folder, and the rows would find neither descriptors nor lists.
    void SetUp() override { servesFtp = true; }

    void startWith(QJsonObject (*seed)())
    {
        // Function pointers are compared here, not the objects they return, so another function
        // returning an empty object would go to start() instead.
        if (seed == demo)
            startDemo();
        else
            start(seed());
    }

    // Sends the request from a cleared header, so that nothing of an earlier exchange goes out
    // with it. The answer's data stays in bloc.Data, where entree() and the text checks read it
    // until the next exchange.
    const Bloc_Entete& ask(const Request& r)
    {
        Clear_Bloc_Entete(bloc);
        bloc.Entete.Code_Requete = r.code;
        bloc.Entete.Type_Objet = r.kind;
        bloc.Entete.Ident_Objet = r.ident;
        bloc.Entete.Val_Retour = r.valRetour;
        bloc.Entete.Val_Retour2 = r.valRetour2;
        bloc.Entete.Index_Debut = r.index;
        bloc.Entete.Nb_Max = r.nbMax;
        if (r.largeurNom == Nom_Court)
            conv_string_byte(r.nom, Nom_Court, bloc.Entete.Nom_Requete);
        else
            conv_string_t7300(r.nom, Nom_Long, bloc.Entete.Nom_Requete);
        // The length is the header's alone, as these requests carry no data.
        return exchange(Taille_Entete);
    }

    // Path on disk of a file named from the root of the FTP tree, such as "DESCR/PROMO".
    QString ftp(const QString& path) const { return dir.file("ftp/" + path); }

    // What the server keeps of the campaigns: its files and records.
    std::vector<std::pair<QString, QByteArray>> kept() const
    {
        // Starts from the campaign records and adds the files below, so that one comparison covers
        // both places a refused request could have changed.
        std::vector<std::pair<QString, QByteArray>> all = store->records("campagne");
        for (const QString& folder : {QStringLiteral("DESCR"), QStringLiteral("LISTES")}) {
            const QDir d(ftp(folder));
            // Sorted by name, so two snapshots of the same files compare equal whatever order the
            // file system lists them in. A folder that does not exist gives an empty list and adds
            // nothing.
            for (const QString& f : d.entryList(QDir::Files, QDir::Name)) {
                QFile file(d.filePath(f));
                // EXPECT and not ASSERT: a fatal assertion returns without a value, which a
                // function that returns the snapshot cannot do.
                EXPECT_TRUE(file.open(QIODevice::ReadOnly));
                all.emplace_back(folder + "/" + f, file.readAll());
            }
        }
        return all;
    }

    struct Entree
    {
        QString nom;
        QString libelle;
    };
    // `i` counts from the start of the page, not of the whole list: in a page that begins at 170,
    // entree(0) is D170. It is not checked, so the caller keeps it below the number of entries the
    // answer announces.
    Entree entree(int i) const
    {
        // Entries lie back to back in the data area, each the size of the structure.
        const auto* e =
            reinterpret_cast<const Entree_Campagne*>(bloc.Data + i * sizeof(Entree_Campagne));
        return {conv_byte_string(e->Nom, sizeof e->Nom),
                conv_byte_string(e->Libelle, sizeof e->Libelle)};
    }
};

// The status is settled first, since it decides how the rest is read; then come the values, the
// page, the texts and last the files on disk. Parts that the row leaves unset are skipped.
TEST_P(EmulatorCampaigns, AnswersAsTheConsoleReadsThem)
{
    const Cas& c = GetParam();
    // A fatal failure inside startWith() leaves that helper only. The wrapper ends the test as
    // well, before a request goes to a server that did not start.
    ASSERT_NO_FATAL_FAILURE(startWith(c.seed));
    // Taken after the seed has been written and before the request, so a difference can come from
    // the request alone.
    const auto avant = kept();
    const Bloc_Entete& h = ask(c.requete);
    const Attendu& a = c.attendu;
    // Fatal, because the values that follow mean nothing under the wrong status. The error code is
    // printed to tell why an expected success was refused.
    ASSERT_EQ(h.Statut, a.statut) << h.code_err;
    EXPECT_EQ(h.code_err, a.codeErr);
    if (a.statut != Statut_Ok) {
        EXPECT_EQ(kept(), avant) << "a refused request changes nothing";
    }
    if (a.valRetour) {
        EXPECT_EQ(h.Val_Retour, *a.valRetour);
    }
    if (a.valRetour2) {
        EXPECT_EQ(h.Val_Retour2, *a.valRetour2);
        // A page: its size echoed, its entries those of its indexes.
        EXPECT_EQ(h.Index_Debut, c.requete.index);
        EXPECT_EQ(h.Nb_Max, c.requete.nbMax);
        // Taken from the answer and not from the row: 8 - 5 gives three entries, and 170 - 170 an
        // empty page.
        const int n = h.Val_Retour2 - h.Val_Retour;
        // The length covers the entries present and not the full page, so it is 0 when there are
        // none.
        EXPECT_EQ(h.Lg_Data, n * static_cast<int>(sizeof(Entree_Campagne)));
        QStringList noms;
        for (int i = 0; i < n; ++i)
            noms << entree(i).nom;
        // An empty list of names is still a list and is compared; only an unset one falls back to
        // the generated names.
        if (a.noms) {
            EXPECT_EQ(noms, *a.noms);
        } else {
            // Descriptors D000... in order, from the first index.
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(noms[i],
                          QStringLiteral("D%1").arg(h.Val_Retour + i, 3, 10, QLatin1Char('0')));
        }
        if (!a.premierLibelle.isEmpty()) {
            // Fatal, as entree(0) on an empty page would read bytes that belong to no entry.
            ASSERT_GT(n, 0);
            EXPECT_EQ(entree(0).libelle, a.premierLibelle);
        }
    }
    for (const auto& [offset, texte] : a.textes) {
        // Thirty characters are read whatever the text's length, so leftovers behind a short text
        // show up: "ASTREINTE" has to be followed by 21 blanks.
        const QString lu = conv_t7300_string(bloc.Data + offset, 30);
        EXPECT_EQ(lu, texte.leftJustified(30)) << "data+" << offset;
        // The field must also lie within the length announced: the folder at offset 128 needs a
        // Lg_Data of at least 158.
        EXPECT_GE(h.Lg_Data, offset + 30);
    }
    for (const QString& f : a.partis)
        EXPECT_FALSE(QFileInfo::exists(ftp(f))) << f.toStdString();
    // isFile() and not exists(), so that a folder of the same name would not pass for the file.
    for (const QString& f : a.restes)
        EXPECT_TRUE(QFileInfo(ftp(f)).isFile()) << f.toStdString();
}

// A case's name: its index and what it shows.
template <class T> std::string caseName(const ::testing::TestParamInfo<T>& info)
{
    // The index keeps names unique where two rows share a text, as the two called "a name that
    // leaves the folder" do.
    std::string name = std::to_string(info.index) + "_" + info.param.quoi;
    // GoogleTest accepts letters, digits and underscores in a parameterised test's name, so "0_no
    // descriptor" becomes "0_no_descriptor". The cast is needed because isalnum() is undefined for
    // a negative char.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, EmulatorCampaigns, ::testing::ValuesIn(Cas_Campagnes),
                         caseName<Cas>);

// ---- One descriptor: request 221 reads its file, request 222 writes it ----

constexpr int Err_Param = 65519;
// Expected for a deadline day that is not in the calendar, or a date that is only partly filled
// in; the next code is for the deadline's time.
constexpr int Err_Date_Fin = 65518;
constexpr int Err_Heure_Fin = 65517;
// The start of the daily suspension is not a time of day, such as 12:60; the code after it says
// the same of its end.
constexpr int Err_Suspension = 65515;
constexpr int Err_Reprise = 65514;
// The two ends do not go together although neither is wrong alone: one is missing, or both are the
// same time.
constexpr int Err_Suspension_Reprise = 65513;

// The files of the server's descriptor folder, by name.
std::vector<std::pair<QString, QByteArray>> descriptorFiles(const QString& folder)
{
    std::vector<std::pair<QString, QByteArray>> all;
    const QDir d(folder);
    // Regular files only, so the DOSSIER folder made by startFiles() does not appear in the
    // snapshots.
    for (const QString& f : d.entryList(QDir::Files, QDir::Name)) {
        QFile file(d.filePath(f));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << f.toStdString();
        all.emplace_back(f, file.readAll());
    }
    return all;
}

// startFiles() comes first in a test: it starts the server and fills `promo`, from which the write
// cases build what they send. read() and write() share the fixture's block, so the answer to one
// is gone once the other is called.
class EmulatorDescriptorFixture : public DispatchFixture
{
protected:
    // The demo, and beside its descriptors files that are not right: too
    // short, too long, announcing more call lists than a descriptor holds.
    void startFiles()
    {
        // Before startDemo(), which writes the descriptor files under the FTP tree only when it is
        // served.
        servesFtp = true;
        ASSERT_NO_FATAL_FAILURE(startDemo());
        promo = dir.read("ftp/DESCR/PROMO");
        // The damaged copies below are made from these bytes and the write test copies them into a
        // Descr_Donnees, so a wrong size has to stop the test here.
        ASSERT_EQ(promo.size(), Taille_Donnees_Descr);
        dir.write("ftp/DESCR/COURT", promo.left(100));
        // One byte over the exact size, the smallest excess there can be.
        dir.write("ftp/DESCR/LONG", promo + '\0');
        // The size stays right and the count alone is too high, which sets this file apart from
        // the two before it: it is read, with its count answered as 401.
        dir.write("ftp/DESCR/TROP", withCount(promo, 500));
        dir.write("ftp/DESCR/AUCUNE", withCount(promo, 0));
        // A folder under a name that a request can carry. Reading it answers Err_Introuvable,
        // while writing to it answers Err_Acces_Disque.
        ASSERT_TRUE(QDir().mkpath(dir.file("ftp/DESCR/DOSSIER")));
    }

    // Takes the bytes by value, so the caller's `promo` stays as it was. They must be long enough
    // to hold Nb_Listes, as nothing here checks it.
    static QByteArray withCount(QByteArray bytes, uint16_t count)
    {
        // Copied byte by byte because the array's storage is not a Descr_Donnees and need not be
        // aligned for one.
        std::memcpy(bytes.data() + offsetof(Descr_Donnees, Nb_Listes), &count, sizeof count);
        return bytes;
    }

    // The name as the console sends it: 13 bytes, zeros after it.
    const Bloc_Entete& read(const QString& nom)
    {
        // The data area is left as it is: the request sends the header alone.
        Clear_Bloc_Entete(bloc);
        bloc.Entete.Code_Requete = Req_Lect_Desc;
        conv_string_t7300(nom, Largeur_Nom_Campagne, bloc.Entete.Nom_Requete);
        return exchange(Taille_Entete);
    }

    // 512 + the descriptor's bytes, as the console sends them (fewer when
    // `length` says so), its count in Index_Debut.
    const Bloc_Entete& write(const QString& nom, int index, const QByteArray& bytes,
                             int length = Taille_Entete + Taille_Donnees_Descr)
    {
        Clear_Bloc_Entete(bloc);
        // Cleared as well as the header, since the data area may still hold the answer to an
        // earlier read. Callers must therefore pass bytes that do not point into it.
        Clear_Bloc_Data(bloc);
        bloc.Entete.Code_Requete = Req_Ecr_Desc;
        bloc.Entete.Index_Debut = index;
        conv_string_t7300(nom, Largeur_Nom_Campagne, bloc.Entete.Nom_Requete);
        // Copies the whole array whatever `length` is. With a length of Taille_Entete the
        // descriptor stays behind, which is how the row without a descriptor is made.
        std::memcpy(bloc.Data, bytes.constData(), static_cast<size_t>(bytes.size()));
        return exchange(length);
    }

    // The name field as it stands in the block after an exchange.
    QString echoed() const
    {
        return conv_byte_string(bloc.Entete.Nom_Requete, Largeur_Nom_Campagne);
    }

    // PROMO's file as the demo wrote it; the tests alter copies and compare the file on disk with
    // it.
    QByteArray promo;
};

// One read: the name asked for, then either the error code or the count and the file to compare
// with.
struct CasLecture
{
    const char* quoi;
    QString nom;
    // Zero for an accepted read. A refused row stops here and leaves the last two fields at their
    // defaults, as they are not looked at.
    int codeErr{0};
    // Accepted: the count of call lists, and the file the data area holds.
    int valRetour{0};
    // Kept apart from the name sent because the two can differ: "  RAPPEL   " reads the file
    // RAPPEL.
    QString fichier{};
};

void PrintTo(const CasLecture& c, std::ostream* os)
{
    *os << c.quoi;
}

// Two kinds of refusal: Err_Introuvable when the name leads to no regular file of the descriptor
// folder, Err_Acces_Disque when the file is there with the wrong size. For TROP, 401 is the count
// in the header alone: the data area still has to match the file, with its 500.
const CasLecture Cas_Lecture[] = {
    {"a descriptor with two call lists", "PROMO", 0, 2, "PROMO"},
    {"the model", "MODELE.fdc", 0, 1, "MODELE.fdc"},
    {"a name with blanks around it", "  RAPPEL   ", 0, 1, "RAPPEL"},
    {"a descriptor of no call list", "AUCUNE", 0, 0, "AUCUNE"},
    {"a count past 401 answered as 401", "TROP", 0, Nb_Listes_Descr, "TROP"},
    {"no such descriptor", "ABSENT", Err_Introuvable},
    {"a list's name", "VIP.lst", Err_Introuvable},
    {"a name that leaves the folder", "../LISTES/VIP", Err_Introuvable},
    {"a folder", "DOSSIER", Err_Introuvable},
    {"a file too short", "COURT", Err_Acces_Disque},
    {"a file too long", "LONG", Err_Acces_Disque},
};

// GoogleTest does not let TEST_P and TEST_F share one fixture class, so the parameter is added in
// a derived class and the base stays free for the plain tests.
class EmulatorDescriptorRead : public EmulatorDescriptorFixture,
                               public ::testing::WithParamInterface<CasLecture>
{
};

TEST_P(EmulatorDescriptorRead, AnswersTheFileAsTheDataArea)
{
    const CasLecture& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startFiles());
    const Bloc_Entete& h = read(c.nom);
    // Checked ahead of the error code, so it holds for refused names too; "../LISTES/VIP" comes
    // back as it was sent.
    EXPECT_EQ(echoed(), c.nom.trimmed()) << "the name the console goes on with";
    if (c.codeErr != 0) {
        EXPECT_EQ(h.Statut, 1);
        EXPECT_EQ(h.code_err, c.codeErr);
        return;
    }
    ASSERT_EQ(h.Statut, Statut_Ok) << h.code_err;
    EXPECT_EQ(h.Val_Retour, c.valRetour);
    // Fatal, because the comparison below reads exactly this many bytes.
    ASSERT_EQ(h.Lg_Data, Taille_Donnees_Descr);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bloc.Data), Taille_Donnees_Descr),
              dir.read("ftp/DESCR/" + c.fichier));
}

INSTANTIATE_TEST_SUITE_P(Table, EmulatorDescriptorRead, ::testing::ValuesIn(Cas_Lecture),
                         caseName<CasLecture>);

// A change made to PROMO's bytes before they are sent, and to the count
// sent in Index_Debut.
using Changement = void (*)(Descr_Donnees&, int& index);

// One write: the name, the change made to PROMO's descriptor, and the code expected.
struct CasEcriture
{
    const char* quoi;
    QString nom;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    Changement change;
    // 0: accepted.
    int codeErr;
    // The full request unless a row shortens it.
    int longueur{Taille_Entete + Taille_Donnees_Descr};
};

void PrintTo(const CasEcriture& c, std::ostream* os)
{
    *os << c.quoi;
}

// Sends PROMO's own bytes and count, for rows where the name or the length is what is being tried.
void inchange(Descr_Donnees&, int&) {}

// Narrows without checking, so that dates outside the calendar can be sent. The year may have two
// digits: 0 is accepted with 29/02 as the year 2000, and 25 is used with 31/02.
void date(Descr_Donnees& d, int jour, int mois, int annee)
{
    d.Jour_Limite = static_cast<uint8_t>(jour);
    d.Mois_Limite = static_cast<uint8_t>(mois);
    d.Annee_Limite = static_cast<uint16_t>(annee);
}

// Takes the two fields by reference, so it serves the deadline as well as both ends of the
// suspension.
void heures(uint8_t& heure, uint8_t& minute, int h, int m)
{
    heure = static_cast<uint8_t>(h);
    minute = static_cast<uint8_t>(m);
}

// Start first, then end. The end may be the earlier of the two: 22:00 to 06:30 is accepted as a
// suspension over midnight.
void suspension(Descr_Donnees& d, int h1, int m1, int h2, int m2)
{
    heures(d.Heure_Debut_Suspension, d.Minute_Debut_Suspension, h1, m1);
    heures(d.Heure_Fin_Suspension, d.Minute_Fin_Suspension, h2, m2);
}

// Changes the count in both places it is sent, the descriptor and the header. A difference between
// them is refused by itself, so a row that tries another limit must keep them equal.
void nombre(Descr_Donnees& d, int& index, int n)
{
    d.Nb_Listes = static_cast<uint16_t>(n);
    index = n;
}

// Short name for an unset field, used in the rows for days and months as well as hours and
// minutes. The year has a value of its own, Annee_Non_Renseignee.
constexpr int Non = Heure_Non_Renseignee;

// Rows start from PROMO's valid descriptor and change little, so a refusal can be put down to the
// change. The limits are tried from both sides: 199 broadcasts pass and 200 do not, 10 s of
// ringing pass and 9 do not.
const CasEcriture Cas_Ecriture[] = {
    // Accepted.
    {"PROMO as read", "PROMO", inchange, 0},
    {"under a new name", "NOUVEAU", inchange, 0},
    {"every range at its bounds", "PROMO",
     [](Descr_Donnees& d, int&) {
         // Upper bounds here, save for the ringing time at its lowest; one step further is refused
         // below with 200, 241, 25, 9, 10000 and 5.
         d.Nb_Max_Diffusions = 199;
         d.Duree_Silence = 240;
         d.Nb_Max_Tentatives = 24;
         d.Duree_Max_Sonnerie = 10;
         d.Delai_Entre_Tentatives = 9999;
         d.Faisceau = 4;
         // 2 is accepted here, while 1 is refused further down.
         d.Nature = 2;
     },
     0},
    {"the other bounds", "PROMO",
     [](Descr_Donnees& d, int&) {
         // The opposite ends. For the silence and the delay between attempts the lowest value is
         // 0; broadcasts, attempts and the trunk group start at 1.
         d.Nb_Max_Diffusions = 1;
         d.Duree_Silence = 0;
         d.Nb_Max_Tentatives = 1;
         d.Duree_Max_Sonnerie = 9999;
         d.Delai_Entre_Tentatives = 0;
         d.Faisceau = 1;
     },
     0},
    {"no call list", "PROMO", [](Descr_Donnees& d, int& i) { nombre(d, i, 0); }, 0},
    {"401 call lists", "PROMO", [](Descr_Donnees& d, int& i) { nombre(d, i, 401); }, 0},
    {"29/02/00 is a day of 2000", "PROMO", [](Descr_Donnees& d, int&) { date(d, 29, 2, 0); }, 0},
    {"29/02/2004 with its time 23:59", "PROMO",
     [](Descr_Donnees& d, int&) {
         // 2004 is a leap year; the same day in 2025 is among the refused dates.
         date(d, 29, 2, 2004);
         heures(d.Heure_Limite, d.Minute_Limite, 23, 59);
     },
     0},
    {"no deadline and no suspension", "PROMO",
     [](Descr_Donnees& d, int&) {
         // The three parts are unset together. A day and a year with the month alone unset is
         // refused with Err_Date_Fin.
         date(d, Non, Non, Annee_Non_Renseignee);
         suspension(d, Non, Non, Non, Non);
     },
     0},
    {"a suspension over midnight", "PROMO",
     [](Descr_Donnees& d, int&) { suspension(d, 22, 0, 6, 30); }, 0},

    // Refused: a parameter.
    {"an empty name", "", inchange, Err_Param},
    {"a name led by a blank", " PROMO", inchange, Err_Param},
    {"a name with a blank inside", "PRO MO", inchange, Err_Param},
    {"a name that leaves the folder", "../PROMO", inchange, Err_Param},
    {"no descriptor carried", "PROMO", inchange, Err_Param, Taille_Entete},
    {"a count past 401", "PROMO", [](Descr_Donnees& d, int& i) { nombre(d, i, 402); }, Err_Param},
    {"a count below 0", "PROMO", [](Descr_Donnees&, int& i) { i = -1; }, Err_Param},
    {"a count unlike the descriptor's", "PROMO", [](Descr_Donnees&, int& i) { i = 1; }, Err_Param},
    {"nature 1", "PROMO", [](Descr_Donnees& d, int&) { d.Nature = 1; }, Err_Param},
    {"trunk group 0", "PROMO", [](Descr_Donnees& d, int&) { d.Faisceau = 0; }, Err_Param},
    {"trunk group 5", "PROMO", [](Descr_Donnees& d, int&) { d.Faisceau = 5; }, Err_Param},
    {"no broadcast", "PROMO", [](Descr_Donnees& d, int&) { d.Nb_Max_Diffusions = 0; }, Err_Param},
    {"200 broadcasts", "PROMO", [](Descr_Donnees& d, int&) { d.Nb_Max_Diffusions = 200; },
     Err_Param},
    {"a silence of 241 s", "PROMO", [](Descr_Donnees& d, int&) { d.Duree_Silence = 241; },
     Err_Param},
    {"25 attempts", "PROMO", [](Descr_Donnees& d, int&) { d.Nb_Max_Tentatives = 25; }, Err_Param},
    {"no attempt", "PROMO", [](Descr_Donnees& d, int&) { d.Nb_Max_Tentatives = 0; }, Err_Param},
    {"9 s of ringing", "PROMO", [](Descr_Donnees& d, int&) { d.Duree_Max_Sonnerie = 9; },
     Err_Param},
    {"10000 s of ringing", "PROMO", [](Descr_Donnees& d, int&) { d.Duree_Max_Sonnerie = 10000; },
     Err_Param},
    {"10000 min between attempts", "PROMO",
     [](Descr_Donnees& d, int&) { d.Delai_Entre_Tentatives = 10000; }, Err_Param},
    {"a FAX campaign", "PROMO", [](Descr_Donnees& d, int&) { d.Marque_Fax = 1; }, Err_Param},

    // Refused: the deadline.
    {"31/02/25", "PROMO", [](Descr_Donnees& d, int&) { date(d, 31, 2, 25); }, Err_Date_Fin},
    {"29/02/2025", "PROMO", [](Descr_Donnees& d, int&) { date(d, 29, 2, 2025); }, Err_Date_Fin},
    {"a day without its month", "PROMO", [](Descr_Donnees& d, int&) { date(d, 5, Non, 2004); },
     Err_Date_Fin},
    {"a deadline at 24:00", "PROMO",
     [](Descr_Donnees& d, int&) { heures(d.Heure_Limite, d.Minute_Limite, 24, 0); }, Err_Heure_Fin},
    {"a deadline hour without its minutes", "PROMO",
     [](Descr_Donnees& d, int&) { heures(d.Heure_Limite, d.Minute_Limite, 18, Non); },
     Err_Heure_Fin},

    // Refused: the daily suspension.
    {"a suspension from 12:60", "PROMO",
     [](Descr_Donnees& d, int&) { suspension(d, 12, 60, 14, 0); }, Err_Suspension},
    {"a suspension until 24:00", "PROMO",
     [](Descr_Donnees& d, int&) { suspension(d, 12, 0, 24, 0); }, Err_Reprise},
    {"a suspension without its end", "PROMO",
     [](Descr_Donnees& d, int&) { suspension(d, 12, 0, Non, Non); }, Err_Suspension_Reprise},
    {"a suspension without its start", "PROMO",
     [](Descr_Donnees& d, int&) { suspension(d, Non, Non, 14, 0); }, Err_Suspension_Reprise},
    {"a suspension ending as it starts", "PROMO",
     [](Descr_Donnees& d, int&) { suspension(d, 12, 0, 12, 0); }, Err_Suspension_Reprise},

    // The first fault found is the one told.
    {"a FAX campaign with a bad deadline", "PROMO",
     [](Descr_Donnees& d, int&) {
         // Two faults in one descriptor, answered with Err_Param: the parameters come before the
         // deadline.
         d.Marque_Fax = 1;
         date(d, 31, 2, 25);
     },
     Err_Param},
    {"a bad deadline and a bad deadline time", "PROMO",
     [](Descr_Donnees& d, int&) {
         // Within the deadline, the date comes before the time.
         date(d, 31, 2, 25);
         heures(d.Heure_Limite, d.Minute_Limite, 24, 0);
     },
     Err_Date_Fin},
    {"a bad deadline time and a bad suspension", "PROMO",
     [](Descr_Donnees& d, int&) {
         // The deadline's time comes before the suspension; the last row of this group shows the
         // suspension's start coming before its end.
         heures(d.Heure_Limite, d.Minute_Limite, 24, 0);
         suspension(d, 25, 0, 26, 0);
     },
     Err_Heure_Fin},
    {"a bad suspension start and end", "PROMO",
     [](Descr_Donnees& d, int&) { suspension(d, 25, 0, 26, 0); }, Err_Suspension},

    // Not written: a folder stands where the file would go.
    {"a folder of that name", "DOSSIER", inchange, Err_Acces_Disque},
};

class EmulatorDescriptorWrite : public EmulatorDescriptorFixture,
                                public ::testing::WithParamInterface<CasEcriture>
{
};

// The row's change is made to a copy of PROMO's descriptor, which is then sent. A refusal must
// leave the folder's files identical; an acceptance must leave the bytes sent in the file, and a
// read must give the same count.
TEST_P(EmulatorDescriptorWrite, ChecksThenWritesTheFileWhole)
{
    const CasEcriture& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startFiles());
    Descr_Donnees d;
    // Copied into a real structure so that the changes can name its fields; the size was checked
    // by startFiles().
    std::memcpy(&d, promo.constData(), sizeof d);
    // PROMO's own number of call lists, so an unchanged request carries two counts that agree.
    int index = 2;
    c.change(d, index);
    const QByteArray sent(reinterpret_cast<const char*>(&d), sizeof d);
    // Covers the whole folder and not just the target, so a refused name such as "NOUVEAU" or "
    // PROMO" that left a new file would show as well.
    const auto before = descriptorFiles(dir.file("ftp/DESCR"));
    const Bloc_Entete& h = write(c.nom, index, sent, c.longueur);
    if (c.codeErr != 0) {
        EXPECT_EQ(h.Statut, 1);
        EXPECT_EQ(h.code_err, c.codeErr);
        EXPECT_EQ(descriptorFiles(dir.file("ftp/DESCR")), before)
            << "a refused write keeps every file as it was";
        return;
    }
    ASSERT_EQ(h.Statut, Statut_Ok) << h.code_err;
    EXPECT_EQ(dir.read("ftp/DESCR/" + c.nom), sent);
    // And read back as written.
    ASSERT_EQ(read(c.nom).Statut, Statut_Ok);
    // Holds at both ends of the range: counts of 0 and 401 come back as they were written.
    EXPECT_EQ(bloc.Entete.Val_Retour, index);
}

INSTANTIATE_TEST_SUITE_P(Table, EmulatorDescriptorWrite, ::testing::ValuesIn(Cas_Ecriture),
                         caseName<CasEcriture>);

// Every demo descriptor read by 221 and sent back by 222 as it came is
// accepted, its file unchanged; but for the FAX campaign, which is refused.
TEST_F(EmulatorDescriptorFixture, DemoDescriptorsWrittenBackAsRead)
{
    ASSERT_NO_FATAL_FAILURE(startFiles());
    for (const char* n : {"MODELE.fdc", "PROMO", "RAPPEL", "FAXPUB"}) {
        SCOPED_TRACE(n);
        const QString nom = QString::fromLatin1(n);
        const QByteArray file = dir.read("ftp/DESCR/" + nom);
        ASSERT_EQ(read(nom).Statut, Statut_Ok);
        // Saved now, because write() clears the header before it fills it again.
        const int count = bloc.Entete.Val_Retour;
        // A copy of its own, as write() clears bloc.Data before copying these bytes back into it.
        // A view on the block would send zeros.
        const QByteArray data(reinterpret_cast<const char*>(bloc.Data), bloc.Entete.Lg_Data);
        const Bloc_Entete& h = write(nom, count, data);
        // FAXPUB carries Marque_Fax = 1, which reading allows and writing refuses with Err_Param.
        EXPECT_EQ(h.Statut, nom == "FAXPUB" ? 1 : Statut_Ok) << h.code_err;
        EXPECT_EQ(h.code_err, nom == "FAXPUB" ? Err_Param : 0);
        EXPECT_EQ(dir.read("ftp/DESCR/" + nom), file);
    }
}

// A refusal the faults ask for writes nothing; a store without an FTP tree
// has no descriptor to read and none to write.
TEST_F(EmulatorDescriptorFixture, RefusedOrNowhereToWrite)
{
    ASSERT_NO_FATAL_FAILURE(startFiles());
    // The same FTP tree, served by a store that refuses 222.
    ASSERT_NO_FATAL_FAILURE(start({}, {"refuse:222,65511"}));
    // A request that would be accepted without the fault, as its two counts are both 0, and that
    // would change the file. The unchanged file below therefore shows that the refusal came before
    // the write.
    const Bloc_Entete& h = write("PROMO", 0, withCount(promo, 0));
    EXPECT_EQ(h.Statut, 1);
    EXPECT_EQ(h.code_err, 65511);
    EXPECT_EQ(dir.read("ftp/DESCR/PROMO"), promo);

    // Takes effect with the start() that follows, which serves no FTP tree.
    servesFtp = false;
    ASSERT_NO_FATAL_FAILURE(start());
    // The two requests answer the same lack differently: to a read the descriptor is not found, to
    // a write the disk cannot be reached.
    EXPECT_EQ(read("PROMO").code_err, Err_Introuvable);
    EXPECT_EQ(write("PROMO", 2, promo).code_err, Err_Acces_Disque);
}

class EmulatorCampaignSeed : public DispatchFixture
{
};

// The demo's files are written through the record library and read back
// by it: the descriptors with their call lists, the lists with their
// destinations, and the radio-paging sequences of application 592.
TEST_F(EmulatorCampaignSeed, DemoFilesReadBackThroughTheLibrary)
{
    servesFtp = true;
    ASSERT_NO_FATAL_FAILURE(startDemo());
    // Reads one file into `d` and returns its number of call lists. The count starts at -1, which
    // no expectation below would accept if the library left it unset.
    const auto descr = [&](const QString& nom, Descr& d) {
        int listes = -1;
        EXPECT_EQ(Lit_Descr(dir.read("ftp/DESCR/" + nom), d, listes), Refus_Campagne::Aucun)
            << nom.toStdString();
        return listes;
    };
    // Filled again by each call to descr(), so the field checks concern the descriptor read last
    // before them.
    Descr d{};
    EXPECT_EQ(descr("MODELE.fdc", d), 1);
    EXPECT_EQ(descr("PROMO", d), 2);
    // The second of PROMO's two call lists, counted from 0.
    EXPECT_EQ(conv_byte_string(d.Listes[1].Nom_Liste, Largeur_Nom_Campagne), "VIP.lst");
    EXPECT_EQ(d.Listes[1].Appli_Liste, 570);
    EXPECT_EQ(d.Heure_Debut_Suspension, 12);
    EXPECT_EQ(d.Jour_Limite, 5);
    EXPECT_EQ(d.Mois_Limite, 3);
    EXPECT_EQ(d.Annee_Limite, 2004);
    // The deadline has a date but no time, which the write checks accept as well: PROMO sent back
    // as read is not refused.
    EXPECT_EQ(d.Heure_Limite, Heure_Non_Renseignee);
    EXPECT_EQ(descr("RAPPEL", d), 1);
    EXPECT_EQ(d.Nature, 2);
    EXPECT_EQ(d.Ident_Information, 3);
    EXPECT_EQ(d.Heure_Limite, Heure_Non_Renseignee);
    EXPECT_EQ(d.Appli_Entrante, Appli_Non_Renseignee);
    EXPECT_EQ(descr("FAXPUB", d), 1);
    EXPECT_EQ(d.Marque_Fax, 1);

    const auto liste = [&](const QString& nom) {
        Fichier_Liste2 f;
        EXPECT_EQ(Lit_Fichier_Liste2(dir.read("ftp/LISTES/" + nom), f), Refus_Campagne::Aucun)
            << nom.toStdString();
        return f;
    };
    const Fichier_Liste2 clients = liste("CLIENTS.lst");
    // Fatal, since front() on an empty list is undefined.
    ASSERT_EQ(clients.Enregistrements.size(), 250u);
    const Liste2& premier = clients.Enregistrements.front();
    EXPECT_EQ(conv_byte_string(premier.Numero, Largeur_Numero_Liste2), "0472100001");
    EXPECT_EQ(conv_byte_string(premier.Libelle, Largeur_Libelle_Liste2), "Client n° 1");
    // -1 marks a destination without an application of its own; the count below uses the same
    // value for the information.
    EXPECT_EQ(premier.Application, -1);
    const auto propres =
        std::count_if(clients.Enregistrements.begin(), clients.Enregistrements.end(),
                      [](const Liste2& r) { return r.Application != -1 || r.Information != -1; });
    EXPECT_EQ(propres, 5) << "destinations with an application or information of their own";
    EXPECT_EQ(liste("VIP.lst").Enregistrements.size(), 8u);
    EXPECT_EQ(liste("ASTREINT.lst").Enregistrements.front().Type, 4);

    // Application 592: 16 sequences, the 12th erased.
    Clear_Bloc_Entete(bloc);
    // Two steps are needed: this request turns the application number 592 into a reference, and
    // the read that follows takes that reference as its ident.
    bloc.Entete.Code_Requete = Req_Existe;
    bloc.Entete.Type_Objet = 2;
    bloc.Entete.Ident_Objet = 592;
    ASSERT_EQ(exchange(Taille_Entete).Statut, Statut_Ok);
    // Saved before the header is cleared for the next request.
    const int reference = bloc.Entete.Val_Retour;
    Clear_Bloc_Entete(bloc);
    bloc.Entete.Code_Requete = Req_Lect_Objet;
    bloc.Entete.Type_Objet = 2;
    bloc.Entete.Ident_Objet = reference;
    ASSERT_EQ(exchange(Taille_Entete).Statut, Statut_Ok);
    for (int i = 0; i < Nb_Donnees_Application; ++i) {
        // Each sequence takes 32 bytes, one after the other from Offset_Donnees_Application, so
        // the 12th starts 352 bytes further on.
        const auto* pair = bloc.Data + Offset_Donnees_Application + 32 * i;
        // Erased means that the 32 bytes are all 0xFF. The cast matters: where char is signed,
        // such a byte is -1 and would not equal 0xFF.
        const bool efface =
            std::all_of(pair, pair + 32, [](char ch) { return uint8_t(ch) == 0xFF; });
        // Checks both ways: sequence 12 must be erased and the fifteen others must not. It is the
        // one whose label reads as blanks in the table of requests.
        EXPECT_EQ(efface, i == 11) << "sequence " << i + 1;
    }
}

// A store that serves no FTP tree has no campaign file, and lists none.
TEST_F(EmulatorCampaignSeed, NoFtpTreeNoFiles)
{
    // servesFtp is left as the fixture sets it, and this is the point of the test.
    ASSERT_NO_FATAL_FAILURE(startDemo());
    EXPECT_FALSE(QFileInfo::exists(dir.file("ftp/DESCR")));
    Clear_Bloc_Entete(bloc);
    bloc.Entete.Code_Requete = Req_Liste_Desc;
    bloc.Entete.Nb_Max = Nb_Entrees_Campagne;
    const Bloc_Entete& h = exchange(Taille_Entete);
    EXPECT_EQ(h.Statut, Statut_Ok);
    EXPECT_EQ(h.Val_Retour2, 0);
    // The campaigns are the store's: listed all the same.
    Clear_Bloc_Entete(bloc);
    bloc.Entete.Code_Requete = Req_Liste_Camp;
    bloc.Entete.Nb_Max = Nb_Entrees_Campagne;
    // The same four campaigns that the table expects when the tree is served.
    EXPECT_EQ(exchange(Taille_Entete).Val_Retour2, 4);
}

// A deletion refused by the faults leaves the file where it was.
TEST_F(EmulatorCampaignSeed, RefusedDeletionKeepsTheFile)
{
    servesFtp = true;
    // One descriptor, D000, and a fault that refuses request 244, the deletion.
    ASSERT_NO_FATAL_FAILURE(start(descripteurs(1), {"refuse:244,65511"}));
    Clear_Bloc_Entete(bloc);
    bloc.Entete.Code_Requete = Req_Supprime;
    // Type_Objet stays 0 from the clearing, which makes this the deletion of a descriptor. D000
    // exists, so the fault is what stands between the request and the file.
    conv_string_t7300("D000", Nom_Long, bloc.Entete.Nom_Requete);
    const Bloc_Entete& h = exchange(Taille_Entete);
    EXPECT_EQ(h.Statut, 1);
    EXPECT_EQ(h.code_err, 65511);
    EXPECT_TRUE(QFileInfo(dir.file("ftp/DESCR/D000")).isFile());
}

// A bad campaign seed is refused with its reason, and writes no file.
TEST_F(EmulatorCampaignSeed, BadSeedsAreRefused)
{
    // A list with nothing wrong in it, used to show that a seed is checked as a whole before its
    // files are written.
    const QJsonObject liste{{"nom", "L.lst"},
                            {"destinataires", QJsonArray{QJsonObject{{"numero", "1"}}}}};
    // Several rows sit just past a limit: "QUATORZE.CARAC" has 14 characters where 13 fit, and a
    // range from 1 to 20000 makes 20000 destinations where 10000 are allowed. "DESCRIPTEUR12" fits
    // with its 13, but "DESCRIPTEUR12.100", the campaign's name with its index, has 17.
    const struct
    {
        QJsonObject seed;
        // A part of the message expected, enough to tell which entry or member was blamed.
        const char* says;
    } cases[] = {
        {{{"descripteurs", QJsonArray{QJsonObject{{"nom", "../X"}}}}}, "descripteurs entry 0: nom"},
        {{{"descripteurs", QJsonArray{QJsonObject{{"nom", "QUATORZE.CARAC"}}}}},
         "descripteurs entry 0: nom"},
        {{{"descripteurs", QJsonArray{QJsonObject{{"nom", "A"}}, QJsonObject{{"nom", "A"}}}}},
         "entry 1 (A): given twice"},
        {{{"descripteurs", QJsonArray{QJsonObject{{"nom", "A"}, {"libelle", QString(27, 'x')}}}}},
         "libelle"},
        {{{"listes", QJsonArray{liste, QJsonObject{{"nom", "M.lst"},
                                                   {"destinataires",
                                                    QJsonArray{QJsonObject{{"libelle", "x"}}}}}}}},
         "\"numero\""},
        {{{"listes", QJsonArray{QJsonObject{{"nom", "M.lst"}, {"numeros", QJsonArray{}}}}}},
         "numeros: no such member"},
        {{{"listes", QJsonArray{QJsonObject{
                         {"nom", "M.lst"},
                         {"destinataires",
                          QJsonArray{QJsonObject{{"de", 1}, {"a", 20000}, {"numero", "%n"}}}}}}}},
         "more than 10000"},
        {{{"campagnes", QJsonArray{campagne("PROMO", 1000, 4)}}}, "indice"},
        {{{"campagnes", QJsonArray{campagne("PROMO", 1, 6)}}}, "etat"},
        {{{"campagnes", QJsonArray{campagne("PROMO", 1, 4), campagne("PROMO", 1, 2)}}},
         "(PROMO.1): given twice"},
        {{{"campagnes", QJsonArray{campagne("DESCRIPTEUR12", 100, 4)}}}, "at most 13"},
        // Names no request could carry: it ends at a zero byte and loses the
        // blanks around it.
        {{{"campagnes", QJsonArray{campagne(QStringLiteral("W") + QChar(0), 1, 2)}}},
         "campagnes entry 0: descripteur"},
        {{{"descripteurs", QJsonArray{QJsonObject{{"nom", " A"}}}}}, "descripteurs entry 0: nom"},
        {{{"listes", QJsonArray{QJsonObject{{"nom", "L.lst "}}}}}, "listes entry 0: nom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        // A new folder and store for each row, so a file or record left by one seed cannot affect
        // the next.
        TempDir d;
        emu::Store s;
        QString error;
        ASSERT_TRUE(s.open(d.file("store.sqlite"), error));
        // Set before the seed is applied, so that there is a place where the list could be written
        // and its absence means something.
        s.setFtpRoot(d.file("ftp"));
        // A good list first: the refused seed writes it no more than the rest.
        QJsonObject seed = c.seed;
        // Rows with lists of their own keep them; the one that lacks a "numero" puts the good list
        // first itself.
        if (!seed.contains("listes"))
            seed["listes"] = QJsonArray{liste};
        EXPECT_FALSE(emu::applySeed(s, seed, error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
        // The good list was not written either, although nothing was wrong with it.
        EXPECT_FALSE(QFileInfo::exists(d.file("ftp/LISTES/L.lst")));
    }
}

} // namespace
