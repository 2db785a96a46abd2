// The campaign records: where each byte of a descriptor, a list file and a
// results file lies, that what is written reads back the same, that a short,
// long or foreign file gives no record, and the cells of the grid rows.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "protocol/Campagne.h"
#include "support/TempDir.h"

namespace {

// A plain char may be signed, and then 0xFF would compare as -1. The cast keeps bytes in the range
// 0 to 255.
uint8_t Octet(const QByteArray& o, int i)
{
    return static_cast<uint8_t>(o.at(i));
}
// Copies the bytes out because an offset in the file need not be aligned for the type. The value
// is read in the machine's own byte order, so the numbers expected below suppose a little-endian
// one.
uint16_t Mot16(const QByteArray& o, int i)
{
    uint16_t v;
    std::memcpy(&v, o.constData() + i, sizeof v);
    return v;
}
// Signed and 32 bits wide, so that 65535 stored in a full word stays distinct from -1.
int32_t Mot32(const QByteArray& o, int i)
{
    int32_t v;
    std::memcpy(&v, o.constData() + i, sizeof v);
    return v;
}

// The type names as tables of fixed 16-character texts. A type code counts from 1, so code 3 takes
// the third text, and the row tests expect it without its trailing blanks.
const std::array<QString, 4> Types = {
    QStringLiteral("Standard        "), QStringLiteral("Tête de liste   "),
    QStringLiteral("Remplacement    "), QStringLiteral("Radio Messagerie")};

// A descriptor whose every reserved byte is 0xAA: none of them may travel.
std::unique_ptr<Descr> Descripteur()
{
    // Kept on the heap because the record holds room for 401 list entries. The fill must come
    // before the fields are set, since it overwrites the whole record.
    auto d = std::make_unique<Descr>();
    std::memset(d.get(), 0xAA, sizeof *d);
    d->Ident_Information = 12;
    d->Nb_Max_Diffusions = 3;
    d->Duree_Silence = 5;
    d->Nb_Max_Tentatives = 4;
    d->Duree_Max_Sonnerie = 30;
    d->Delai_Entre_Tentatives = 15;
    d->Faisceau = 2;
    d->Appli_Appelee = 540;
    // The repetitions go 0, 1, 0, 1 and the impressions below 1, 0, 1, 0, so that one array
    // written in place of the other would be seen.
    for (int i = 0; i < Nb_Repetitions_Descr; ++i)
        d->Repetition[i] = static_cast<uint8_t>(i % 2);
    d->Marque_Fax = 1;
    for (int i = 0; i < Nb_Impressions_Descr; ++i)
        d->Impression[i] = static_cast<uint8_t>((i + 1) % 2);
    d->Nature = 2;
    d->Appli_Entrante = Appli_Non_Renseignee;
    d->Jour_Limite = 5;
    d->Mois_Limite = 3;
    d->Annee_Limite = 2004;
    d->Heure_Limite = 18;
    d->Minute_Limite = 30;
    d->Heure_Debut_Suspension = 12;
    d->Minute_Debut_Suspension = 0;
    d->Heure_Fin_Suspension = Heure_Non_Renseignee;
    d->Minute_Fin_Suspension = Heure_Non_Renseignee;
    conv_string_byte(QStringLiteral("Promo été"), Largeur_Libelle_Descr, d->Libelle_Desc);
    // The values of an entry follow from its number, so a test can work out what it expects. Entry
    // 400 gets type 400 % 4 + 1 = 1, application 500 + 400 = 900 since 400 is not a multiple of 3,
    // and no information since it is a multiple of 5.
    for (int k = 0; k < Nb_Listes_Descr; ++k) {
        Entree_Descr& e = d->Listes[k];
        conv_string_byte(QStringLiteral("L%1.lst").arg(k), Largeur_Nom_Campagne, e.Nom_Liste);
        e.Type_Liste = static_cast<int16_t>(k % 4 + 1);
        e.Appli_Liste = k % 3 == 0 ? -1 : 500 + k;
        e.Info_Liste = k % 5 == 0 ? Appli_Non_Renseignee : k;
    }
    return d;
}

TEST(Campagne, DescriptorBytesLieWhereTheFormatPutsThem)
{
    const auto d = Descripteur();
    const QByteArray o = Ecrit_Descr(*d, Nb_Listes_Descr);
    ASSERT_EQ(o.size(), Taille_Donnees_Descr);

    // Collects the offsets that the checks below account for. What is left at the end must be
    // zero, so a field added to the format has to be recorded here too, or the last loop reports
    // its bytes.
    std::set<int> vus;
    const auto octets = [&](int debut, int n) {
        for (int i = debut; i < debut + n; ++i)
            vus.insert(i);
    };
    // The first eight fields are 32-bit words, one after the other from byte 0 to byte 31.
    const int32_t mots[] = {12, 3, 5, 4, 30, 15, 2, 540};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Mot32(o, 4 * i), mots[i]) << "word " << i;
    octets(0, 32);
    for (int i = 0; i < Nb_Repetitions_Descr; ++i)
        EXPECT_EQ(Octet(o, 32 + i), i % 2);
    octets(32, 8);
    // The fax mark stands alone at 45. Bytes 40 to 44 and 46 to 47 around it are not recorded, so
    // the last loop expects zeros there.
    EXPECT_EQ(Octet(o, 45), 1);
    octets(45, 1);
    for (int i = 0; i < Nb_Impressions_Descr; ++i)
        EXPECT_EQ(Octet(o, 48 + i), (i + 1) % 2);
    octets(48, 10);
    EXPECT_EQ(Mot32(o, 68), 2);
    // The unset application fills a 32-bit word here as 65535, not as -1. In the list entries the
    // same absence takes 16 bits.
    EXPECT_EQ(Mot32(o, 72), 65535);
    octets(68, 8);
    EXPECT_EQ(Octet(o, 76), 5);
    EXPECT_EQ(Octet(o, 77), 3);
    EXPECT_EQ(Mot16(o, 78), 2004);
    EXPECT_EQ(Octet(o, 80), 18);
    EXPECT_EQ(Octet(o, 81), 30);
    EXPECT_EQ(Octet(o, 82), 12);
    EXPECT_EQ(Octet(o, 83), 0);
    EXPECT_EQ(Octet(o, 84), 255);
    EXPECT_EQ(Octet(o, 85), 255);
    octets(76, 10);
    // The label takes 26 bytes, filled up with blanks. Each é is the single byte E9, so the 9
    // characters of the text take 9 bytes.
    EXPECT_EQ(o.mid(90, 26), QByteArray("Promo \xE9t\xE9").leftJustified(26, ' '));
    octets(90, 26);
    EXPECT_EQ(Mot16(o, 116), 401);
    octets(116, 2);

    // Entry 0: no application (-1), no information (65535).
    EXPECT_EQ(o.mid(128, 13), QByteArray("L0.lst       "));
    // One zero byte follows the 13-byte name, which puts the 16-bit type at an even offset.
    EXPECT_EQ(Octet(o, 141), 0);
    EXPECT_EQ(Mot16(o, 142), 1);
    // The record holds -1 for the application and the unset value for the information. Both go as
    // FFFF, and the difference between them does not travel.
    EXPECT_EQ(Mot16(o, 144), 0xFFFF);
    EXPECT_EQ(Mot16(o, 146), 0xFFFF);
    // Entry 400, the last, at 8128.
    EXPECT_EQ(o.mid(8128, 13), QByteArray("L400.lst     "));
    // An entry takes 20 bytes from 128 on, so entry 400 starts at 128 + 20 * 400 = 8128. Its type,
    // application and information follow at 14, 16 and 18 bytes from there.
    EXPECT_EQ(Mot16(o, 8142), 1);
    EXPECT_EQ(Mot16(o, 8144), 900);
    EXPECT_EQ(Mot16(o, 8146), 0xFFFF);
    for (int k = 0; k < Nb_Listes_Descr; ++k) {
        octets(128 + 20 * k, 13);
        // Byte 13 of the entry is left out on purpose, so that the last loop checks it as zero in
        // all the entries.
        octets(128 + 20 * k + 14, 6);
    }
    // All else 0: the reserved bytes of the record do not travel.
    for (int i = 0; i < o.size(); ++i) {
        if (!vus.contains(i)) {
            EXPECT_EQ(Octet(o, i), 0) << "byte " << i;
        }
    }
}

TEST(Campagne, DescriptorValuesOutsideTheirBytesGoUnset)
{
    auto d = Descripteur();
    // Values too large for their place must become the unset mark and not lose their high bits:
    // 300 cut to a byte would read as day 44, and 70000 cut to 16 bits as year 4464.
    d->Jour_Limite = 300;
    d->Heure_Limite = -1;
    d->Annee_Limite = 70000;
    d->Listes[0].Appli_Liste = 65535;
    d->Listes[0].Info_Liste = 70000;
    d->Listes[1].Info_Liste = 0;
    const QByteArray o = Ecrit_Descr(*d, 2);
    EXPECT_EQ(Octet(o, 76), 255);
    EXPECT_EQ(Octet(o, 80), 255);
    EXPECT_EQ(Mot16(o, 78), 65535);
    EXPECT_EQ(Mot16(o, 144), 0xFFFF);
    EXPECT_EQ(Mot16(o, 146), 0xFFFF);
    // Entry 1 starts at 148 and its information lies 18 bytes further. Zero is a real value and
    // stays 0: only the values out of range go unset.
    EXPECT_EQ(Mot16(o, 166), 0);
    // Entries past those in use go as zeros.
    EXPECT_EQ(o.mid(168), QByteArray(Taille_Donnees_Descr - 168, '\0'));
}

TEST(Campagne, DescriptorReadsBackAsItWasWritten)
{
    const auto d = Descripteur();
    for (const int nb : {0, 3, Nb_Listes_Descr}) {
        auto bloc = std::make_unique<Bloc_Echange>();
        // AAPwr_Descr has no argument for the number of lists. It is set in Index_Debut of the
        // header before the call.
        bloc->Entete.Index_Debut = nb;
        ASSERT_EQ(AAPwr_Descr(*d, *bloc), Taille_Donnees_Descr);
        // The length is set by hand, as an answer would carry it, because the read refuses a block
        // that announces less than a whole descriptor.
        bloc->Entete.Lg_Data = Taille_Donnees_Descr;
        auto lu = std::make_unique<Descr>();
        int nb_lu = -1;
        ASSERT_EQ(AAPrd_Descr(*bloc, *lu, &nb_lu), Refus_Campagne::Aucun);
        EXPECT_EQ(nb_lu, nb);
        // The same bytes again; the reserved ones come back as zeros.
        EXPECT_EQ(Ecrit_Descr(*lu, nb), Ecrit_Descr(*d, nb));
        EXPECT_EQ(lu->Reserve_4[0], 0);
        EXPECT_EQ(lu->Marque_Fax, 1);
        EXPECT_EQ(lu->Heure_Fin_Suspension, 255);
        EXPECT_EQ(lu->Annee_Limite, 2004);
        // With no list in use there is no entry to look at, and nb - 1 would index before the
        // array.
        if (nb > 0) {
            EXPECT_EQ(lu->Listes[0].Appli_Liste, -1);
            // The record written held 65535 here and the one read holds -1. The two records
            // therefore differ in memory though they mean the same, which is why their written
            // bytes are compared above.
            EXPECT_EQ(lu->Listes[0].Info_Liste, -1) << "65535 reads back as -1";
            EXPECT_EQ(lu->Listes[nb - 1].Type_Liste, d->Listes[nb - 1].Type_Liste);
        }
        // When all 401 entries are in use, there is none at index nb.
        if (nb < Nb_Listes_Descr) {
            EXPECT_EQ(lu->Listes[nb].Nom_Liste[0], 0) << "an entry not in use reads empty";
        }
    }
}

TEST(Campagne, DescriptorOfAWrongSizeOrCountIsRefused)
{
    const auto d = Descripteur();
    const QByteArray bon = Ecrit_Descr(*d, 3);
    QByteArray trop = bon;
    // The count is the 16-bit word at 116, low byte first: 402 is 0x0192, so 92 then 01. The size
    // stays right, so the refusal can only come from the count.
    trop[116] = static_cast<char>(402 & 0xFF);
    trop[117] = static_cast<char>(402 >> 8);
    QByteArray max = bon;
    max[116] = static_cast<char>(401 & 0xFF);
    max[117] = static_cast<char>(401 >> 8);
    const struct
    {
        const char* cas;
        QByteArray octets;
        Refus_Campagne refus;
    } cases[] = {
        {"exact", bon, Refus_Campagne::Aucun},
        {"401 lists", max, Refus_Campagne::Aucun},
        {"402 lists", trop, Refus_Campagne::Nombre},
        {"one byte short", bon.first(Taille_Donnees_Descr - 1), Refus_Campagne::Taille},
        {"one byte long", bon + '\0', Refus_Campagne::Taille},
        {"empty", QByteArray(), Refus_Campagne::Taille},
    };
    for (const auto& c : cases) {
        auto lu = std::make_unique<Descr>();
        // The fill and the -7 are marks. A refusal must leave both as they were, so a caller keeps
        // the record it had.
        std::memset(lu.get(), 0x55, sizeof *lu);
        int nb = -7;
        EXPECT_EQ(Lit_Descr(c.octets, *lu, nb), c.refus) << c.cas;
        if (c.refus != Refus_Campagne::Aucun) {
            EXPECT_EQ(nb, -7) << c.cas;
            EXPECT_EQ(lu->Faisceau, 0x55555555) << c.cas << ": the record stays as it was";
        }
    }
    // An answer that carries less than the descriptor.
    auto bloc = std::make_unique<Bloc_Echange>();
    std::memcpy(bloc->Data, bon.constData(), static_cast<size_t>(bon.size()));
    // The data area holds the whole descriptor, but the header announces one byte less. The read
    // must go by the announced length.
    bloc->Entete.Lg_Data = Taille_Donnees_Descr - 1;
    auto lu = std::make_unique<Descr>();
    EXPECT_EQ(AAPrd_Descr(*bloc, *lu), Refus_Campagne::Taille);
    EXPECT_FALSE(Message_Refus_Campagne(Refus_Campagne::Nombre, QStringLiteral("PROMO")).isEmpty());
}

// Builds a destination from its number alone, so that a test can make the expected record again.
// For 7 the number is 0100000007, the type 7 % 4 + 1 = 4, the application 540, the information 7
// and the first reference R7. Even numbers have no reference, and multiples of 5 no type.
Liste2 Destinataire(int k)
{
    Liste2 r{};
    conv_string_byte(QStringLiteral("01%1").arg(k, 8, 10, QLatin1Char('0')), Largeur_Numero_Liste2,
                     r.Numero);
    conv_string_byte(QStringLiteral("Client %1").arg(k), Largeur_Libelle_Liste2, r.Libelle);
    r.Type = k % 5 == 0 ? -1 : k % 4 + 1;
    r.Application = k % 2 == 0 ? -1 : 540;
    r.Information = k % 3 == 0 ? -1 : k;
    if (k % 2 == 1)
        conv_string_byte(QStringLiteral("R%1").arg(k), Largeur_Reference_Liste2, r.Reference_1);
    return r;
}

std::vector<Liste2> Destinataires(int n)
{
    std::vector<Liste2> v;
    v.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        v.push_back(Destinataire(k));
    return v;
}

TEST(Campagne, ListFileBytesLieWhereTheFormatPutsThem)
{
    for (const int n : {0, 100, 250}) {
        const QByteArray o =
            Ecrit_Fichier_Liste2(QStringLiteral("Clients fidèles"), Destinataires(n));
        // A header of 64 bytes, then 96 bytes a record: 250 records make 24064 bytes.
        ASSERT_EQ(o.size(), 64 + 96 * n);
        EXPECT_EQ(o.first(4), QByteArray("LST2"));
        EXPECT_EQ(Mot32(o, 4), n);
        EXPECT_EQ(o.mid(8, 32), QByteArray("Clients fid\xE8les").leftJustified(32, ' '));
        EXPECT_EQ(o.mid(40, 24), QByteArray(24, '\0'));
        for (const int k : {0, 1, n - 1}) {
            // With an empty list none of the three numbers names a record, and n - 1 is -1.
            if (k < 0 || k >= n)
                continue;
            const int b = 64 + 96 * k;
            const Liste2 r = Destinataire(k);
            EXPECT_EQ(o.mid(b, 20), QByteArray(r.Numero, 20));
            EXPECT_EQ(o.mid(b + 20, 24),
                      QStringLiteral("Client %1").arg(k).toLatin1().leftJustified(24, ' '));
            EXPECT_EQ(Mot32(o, b + 44), r.Type);
            EXPECT_EQ(Mot32(o, b + 48), r.Application);
            EXPECT_EQ(Mot32(o, b + 52), r.Information);
            // Destinataire leaves the reference of an even number at zeros, and the file keeps
            // them. One that is set is filled up with blanks instead.
            EXPECT_EQ(o.mid(b + 56, 20),
                      k % 2 == 1 ? QStringLiteral("R%1").arg(k).toLatin1().leftJustified(20, ' ')
                                 : QByteArray(20, '\0'))
                << "an empty reference is 20 zero bytes";
            EXPECT_EQ(o.mid(b + 76, 20), QByteArray(20, '\0'));
        }
        Fichier_Liste2 lu;
        ASSERT_EQ(Lit_Fichier_Liste2(o, lu), Refus_Campagne::Aucun);
        EXPECT_EQ(lu.Libelle, QStringLiteral("Clients fidèles"));
        ASSERT_EQ(lu.Enregistrements.size(), static_cast<size_t>(n));
        // Writing what was read must give the file back byte for byte, which also covers the
        // records not looked at one by one above.
        EXPECT_EQ(Ecrit_Fichier_Liste2(lu.Libelle, lu.Enregistrements), o);
    }
}

// A grid saved as the list screen saves it: its rows and the empty entry
// row, 100 records a call.
void Sauve(const QString& chemin, std::vector<Liste2> lignes)
{
    Liste2 vide{};
    std::memset(vide.Numero, ' ', sizeof vide.Numero);
    vide.Type = vide.Application = vide.Information = -1;
    lignes.push_back(vide);
    const int n = static_cast<int>(lignes.size());
    // The start index goes up by the number of records already sent. A grid of 100 rows has 101
    // with the entry row, so it takes two calls, and the second one brings only the empty row at
    // index 100.
    for (int debut = 0; debut < n; debut += 100) {
        const int nb = std::min(100, n - debut);
        ASSERT_EQ(AAPwr_Liste2(chemin, lignes.data() + debut, nb, debut, QStringLiteral("Label")),
                  Refus_Campagne::Aucun);
    }
}

TEST(Campagne, ListSavedByHundredsReadsBackByHundreds)
{
    const TempDir dir;
    const QString chemin = dir.file(QStringLiteral("fichier.tmp"));
    const struct
    {
        int n;
        // What each read in turn is expected to return. A full hundred does not say whether more
        // follows, so a list of 100 takes a second read, which gives 0, while 250 ends on the 50
        // of its third.
        std::vector<int> lectures;
    } cases[] = {{0, {0}}, {100, {100, 0}}, {250, {100, 100, 50}}, {30, {30}}};
    // Each save goes over the last one: a shorter list shortens the file.
    for (const auto& c : cases) {
        const std::vector<Liste2> lignes = Destinataires(c.n);
        Sauve(chemin, lignes);
        // The empty entry row is not a destination.
        EXPECT_EQ(dir.read(QStringLiteral("fichier.tmp")),
                  Ecrit_Fichier_Liste2(QStringLiteral("Label"), lignes))
            << c.n;
        std::vector<Liste2> lus(101);
        int index = 0;
        for (const int attendu : c.lectures) {
            // Starts on a refusal, so that the Aucun expected below must have been written by the
            // call.
            Refus_Campagne refus = Refus_Campagne::Magique;
            const int n = AAPrd_Liste2(chemin, lus.data(), 100, index, &refus);
            EXPECT_EQ(n, attendu) << c.n << " from " << index;
            EXPECT_EQ(refus, Refus_Campagne::Aucun);
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(std::memcmp(&lus[i], &lignes[index + i], sizeof(Liste2)), 0);
            index += n;
        }
    }
}

TEST(Campagne, ListWrittenPastItsEndKeepsItsPlaces)
{
    const TempDir dir;
    const QString chemin = dir.file(QStringLiteral("l.lst"));
    const std::vector<Liste2> lignes = Destinataires(3);
    ASSERT_EQ(AAPwr_Liste2(chemin, lignes.data(), 2, 0, QStringLiteral("A")),
              Refus_Campagne::Aucun);
    // Record 3 written at index 3: record 2 comes as an empty record.
    ASSERT_EQ(AAPwr_Liste2(chemin, &lignes[2], 1, 3, QStringLiteral("B")), Refus_Campagne::Aucun);
    Fichier_Liste2 lu;
    ASSERT_EQ(Lit_Fichier_Liste2(dir.read(QStringLiteral("l.lst")), lu), Refus_Campagne::Aucun);
    // The label is the one of the last write, while the records of the first write stay in place.
    EXPECT_EQ(lu.Libelle, QStringLiteral("B"));
    ASSERT_EQ(lu.Enregistrements.size(), 4u);
    EXPECT_EQ(std::memcmp(&lu.Enregistrements[1], &lignes[1], sizeof(Liste2)), 0);
    EXPECT_TRUE(Liste2_Vide(lu.Enregistrements[2]));
    EXPECT_EQ(std::memcmp(&lu.Enregistrements[3], &lignes[2], sizeof(Liste2)), 0);
}

TEST(Campagne, ShortLongOrForeignFilesGiveNoRecord)
{
    // Each set of bytes goes to both readers. The mark is judged before the size: the four bytes
    // LST2 alone are a list of a wrong size, but for the results reader a foreign file.
    const QByteArray liste = Ecrit_Fichier_Liste2(QStringLiteral("L"), Destinataires(2));
    Desti d{};
    d.Nb_Appels = 1;
    const QByteArray resultats = Ecrit_Fichier_Resultats(std::span(&d, 1));
    QByteArray version = resultats;
    // Byte 8 holds the version of the results file, 1 as written, and byte 9 the number of calls
    // kept for a destination, 24. Either one changed is refused although the mark and the size are
    // right.
    version[8] = 2;
    QByteArray appels = resultats;
    appels[9] = 12;
    const struct
    {
        const char* cas;
        QByteArray octets;
        Refus_Campagne liste;
        Refus_Campagne resultats;
    } cases[] = {
        {"empty", {}, Refus_Campagne::Magique, Refus_Campagne::Magique},
        {"mark only", "LST2", Refus_Campagne::Taille, Refus_Campagne::Magique},
        {"list", liste, Refus_Campagne::Aucun, Refus_Campagne::Magique},
        {"list, one byte short", liste.chopped(1), Refus_Campagne::Taille, Refus_Campagne::Magique},
        {"list, one byte long", liste + 'x', Refus_Campagne::Taille, Refus_Campagne::Magique},
        {"list, header only", liste.first(64), Refus_Campagne::Taille, Refus_Campagne::Magique},
        {"results", resultats, Refus_Campagne::Magique, Refus_Campagne::Aucun},
        {"results, one byte short", resultats.chopped(1), Refus_Campagne::Magique,
         Refus_Campagne::Taille},
        {"results of another version", version, Refus_Campagne::Magique,
         Refus_Campagne::Parametres},
        {"results of 12 calls", appels, Refus_Campagne::Magique, Refus_Campagne::Parametres},
    };
    const TempDir dir;
    const QString chemin = dir.file(QStringLiteral("f"));
    for (const auto& c : cases) {
        dir.write(QStringLiteral("f"), c.octets);
        Fichier_Liste2 l;
        // A mark that a refused read must leave in place.
        l.Libelle = QStringLiteral("avant");
        EXPECT_EQ(Lit_Fichier_Liste2(c.octets, l), c.liste) << c.cas;
        std::vector<Liste2> tab(100);
        Refus_Campagne refus = Refus_Campagne::Aucun;
        const int n = AAPrd_Liste2(chemin, tab.data(), 100, 0, &refus);
        EXPECT_EQ(refus, c.liste) << c.cas;
        if (c.liste != Refus_Campagne::Aucun) {
            EXPECT_EQ(l.Libelle, QStringLiteral("avant")) << c.cas;
            EXPECT_EQ(n, 0) << c.cas;
        }
        std::vector<Desti> r;
        EXPECT_EQ(Lit_Fichier_Resultats(c.octets, r), c.resultats) << c.cas;
        Desti lu;
        // Unlike the list's label, this record does not keep what it held: a refusal sets it to
        // zeros. The fill makes sure that the zeros come from the call.
        std::memset(&lu, 0x77, sizeof lu);
        EXPECT_EQ(AAPlec_Desti(chemin, lu, 1, 0, 24), c.resultats) << c.cas;
        if (c.resultats != Refus_Campagne::Aucun) {
            EXPECT_TRUE(r.empty()) << c.cas;
            const Desti zero{};
            EXPECT_EQ(std::memcmp(&lu, &zero, sizeof lu), 0) << c.cas << ": no garbage";
        }
    }
    std::vector<Liste2> tab(1);
    Refus_Campagne refus = Refus_Campagne::Aucun;
    // A list that is not there returns 0 records, as an empty one does. Only the refusal code
    // tells the two apart.
    EXPECT_EQ(AAPrd_Liste2(dir.file(QStringLiteral("absent")), tab.data(), 1, 0, &refus), 0);
    EXPECT_EQ(refus, Refus_Campagne::Absent);
    Desti lu{};
    EXPECT_EQ(AAPlec_Desti(dir.file(QStringLiteral("absent")), lu, 1, 0, 24),
              Refus_Campagne::Absent);
}

// Nb_Appels keeps the number asked for, even above the places in the array, while the calls filled
// in stop at the last place. Resultat(30) thus claims 30 calls and holds 24. The hours go up from
// 9 with no limit, so call 15 has hour 24: the tests use it as a plain byte.
Desti Resultat(int appels)
{
    Desti d{};
    d.Destinataire = Destinataire(1);
    d.Etat = 3;
    d.Nb_Appels = static_cast<uint8_t>(appels);
    for (int j = 0; j < std::min(appels, Nb_Appels_Desti); ++j) {
        Appel_Desti& a = d.Appels[j];
        a.Rang = j + 1;
        a.Jour = 14;
        a.Mois = 7;
        a.Annee = 2024;
        a.Heure = static_cast<uint8_t>(9 + j);
        a.Minute = 5;
        a.Seconde = static_cast<uint8_t>(j);
        a.Resultat = static_cast<uint8_t>(j + 2);
    }
    return d;
}

TEST(Campagne, ResultsFileBytesLieWhereTheFormatPutsThem)
{
    const std::vector<Desti> d = {Resultat(0), Resultat(2)};
    const QByteArray o = Ecrit_Fichier_Resultats(d);
    ASSERT_EQ(o.size(), 16 + 588 * 2);
    EXPECT_EQ(o.first(4), QByteArray("RES1"));
    EXPECT_EQ(Mot32(o, 4), 2);
    EXPECT_EQ(Octet(o, 8), 1);
    EXPECT_EQ(Octet(o, 9), 24);
    EXPECT_EQ(o.mid(10, 6), QByteArray(6, '\0'));
    // The second destination is checked because the first has no calls. Its 588 bytes are 96 for
    // the destination, 4 for the state, 24 calls of 20 bytes, 4 in reserve, then the count and 3
    // more.
    const int b = 16 + 588;
    // The destination has the same 96 bytes as a record of a list file, so the expected bytes are
    // a file of one record without its 64-byte header.
    EXPECT_EQ(o.mid(b, 96), Ecrit_Fichier_Liste2({}, std::span(&d[1].Destinataire, 1)).mid(64));
    EXPECT_EQ(Mot32(o, b + 96), 3);
    for (int j = 0; j < 2; ++j) {
        const int c = b + 100 + 20 * j;
        EXPECT_EQ(Mot32(o, c), j + 1);
        EXPECT_EQ(Octet(o, c + 4), 14);
        EXPECT_EQ(Octet(o, c + 5), 7);
        EXPECT_EQ(Mot16(o, c + 6), 2024);
        EXPECT_EQ(Octet(o, c + 8), 9 + j);
        EXPECT_EQ(Octet(o, c + 9), 5);
        EXPECT_EQ(Octet(o, c + 10), j);
        EXPECT_EQ(Octet(o, c + 11), j + 2);
        EXPECT_EQ(o.mid(c + 12, 8), QByteArray(8, '\0'));
    }
    // The 22 calls not made take 440 bytes and the reserve 4, which leads to the count at 584.
    EXPECT_EQ(o.mid(b + 140, 444), QByteArray(444, '\0')) << "calls 2 to 23 and the reserve";
    EXPECT_EQ(Octet(o, b + 584), 2);
    EXPECT_EQ(o.mid(b + 585, 3), QByteArray(3, '\0'));
}

TEST(Campagne, ResultsReadBackOneDestinationAtATime)
{
    const TempDir dir;
    const std::vector<Desti> d = {Resultat(0), Resultat(1), Resultat(24)};
    QByteArray o = Ecrit_Fichier_Resultats(d);
    // A file that claims 30 calls for its last destination.
    o[16 + 588 * 2 + 584] = 30;
    dir.write(QStringLiteral("PROMO.1"), o);
    const QString chemin = dir.file(QStringLiteral("PROMO.1"));
    for (int i = 0; i < 3; ++i) {
        Desti lu{};
        ASSERT_EQ(AAPlec_Desti(chemin, lu, 1, i, 24), Refus_Campagne::Aucun);
        EXPECT_EQ(std::memcmp(&lu, &d[static_cast<size_t>(i)], sizeof lu), 0) << i;
    }
    std::vector<Desti> tous;
    ASSERT_EQ(Lit_Fichier_Resultats(o, tous), Refus_Campagne::Aucun);
    EXPECT_EQ(tous.at(2).Nb_Appels, 24) << "calls made 30 read as 24";
    Desti lu{};
    // Three destinations have the indexes 0 to 2: both 3 and -1 are refused as indexes. Asking for
    // two records at once, or for 23 calls in place of 24, is refused as parameters, even at a
    // valid index.
    EXPECT_EQ(AAPlec_Desti(chemin, lu, 1, 3, 24), Refus_Campagne::Index);
    EXPECT_EQ(AAPlec_Desti(chemin, lu, 1, -1, 24), Refus_Campagne::Index);
    EXPECT_EQ(AAPlec_Desti(chemin, lu, 2, 0, 24), Refus_Campagne::Parametres);
    EXPECT_EQ(AAPlec_Desti(chemin, lu, 1, 0, 23), Refus_Campagne::Parametres);
    // What the server writes of more than 24 calls keeps 24.
    const Desti trop = Resultat(30);
    std::vector<Desti> relu;
    ASSERT_EQ(Lit_Fichier_Resultats(Ecrit_Fichier_Resultats(std::span(&trop, 1)), relu),
              Refus_Campagne::Aucun);
    EXPECT_EQ(relu.at(0).Nb_Appels, 24);
}

TEST(Campagne, DescriptorEntryRows)
{
    // Builds an entry with its other bytes at zero. The label, number and name of the application
    // are not in it, and each case gives them apart.
    const auto entree = [](const char* nom, int16_t type, int32_t appli, int32_t info) {
        Entree_Descr e{};
        conv_string_byte(QString::fromLatin1(nom), Largeur_Nom_Campagne, e.Nom_Liste);
        e.Type_Liste = type;
        e.Appli_Liste = appli;
        e.Info_Liste = info;
        return e;
    };
    // The row has five cells: file, label, type, application and information. Types 0 and 5 lie
    // outside the table and show as Standard. Blanks go from the end of a text but stay at its
    // start. The number and the name are joined by one blank, so a name that begins with a tab
    // gives two. An information of 0 shows, while -1 and 65535 leave the cell empty.
    const struct
    {
        Entree_Descr entree;
        const char* libelle;
        const char* num;
        const char* nom;
        QString ligne;
    } cases[] = {
        {entree("CLIENTS.lst", 1, 540, 7), "Clients fidèles       ", "540", "PROMO     ",
         QStringLiteral("CLIENTS.lst\tClients fidèles\tStandard\t540 PROMO\t7")},
        {entree("VIP.lst", 0, -1, -1), "VIP", "", "", QStringLiteral("VIP.lst\tVIP\tStandard\t\t")},
        {entree("X", 3, 65535, 65535), "", "", "", QStringLiteral("X\t\tRemplacement\t\t")},
        {entree("Y", 4, 592, 0), "*****************************", "592   ", "****************",
         QStringLiteral("Y\t*****************************\tRadio "
                        "Messagerie\t592 ****************\t0")},
        {entree("Z", 5, 12, 3), "  deux blancs devant", "012", "",
         QStringLiteral("Z\t  deux blancs devant\tStandard\t012\t3")},
        // A tab, CR or LF in a text shows as a blank in its own cell.
        {entree("\t", 1, -1, -1), "Lab\tel", "", "", QStringLiteral(" \tLab el\tStandard\t\t")},
        {entree("A\rB\nC", 1, 540, -1), "x", "540", "\tNOM",
         QStringLiteral("A B C\tx\tStandard\t540  NOM\t")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AAPconv_Desc_List(c.entree, QString::fromUtf8(c.libelle),
                                    QString::fromUtf8(c.num), QString::fromUtf8(c.nom), Types),
                  c.ligne);
    }
}

TEST(Campagne, ListRecordRows)
{
    Liste2 plein = Destinataire(7);
    conv_string_byte(QStringLiteral("Réf. 2"), Largeur_Reference_Liste2, plein.Reference_2);
    Liste2 vide{};
    std::memset(vide.Numero, ' ', sizeof vide.Numero);
    vide.Type = vide.Application = vide.Information = -1;
    Liste2 type_zero = Destinataire(2);
    // A type of 0 shows as Standard, with the 0 itself in the last cell, whereas the -1 of the
    // empty row leaves both cells empty.
    type_zero.Type = 0;
    Liste2 tabs = Destinataire(2);
    // The zero byte copied at the end closes the text, so what is left of the longer number behind
    // it must not show.
    std::memcpy(tabs.Numero, "06\t11\0", 6);
    std::memcpy(tabs.Libelle, "Lab\tel\0", 7);
    std::memcpy(tabs.Reference_1, "R\re\nf\0", 7);
    tabs.Type = 1;
    const struct
    {
        Liste2 r;
        QString ligne;
    } cases[] = {
        {plein, QStringLiteral("0100000007\tClient 7\tRadio Messagerie\t540 PROMO\t7\tR7\tRéf. "
                               "2\t4")},
        {vide, QStringLiteral("\t\t\t\t\t\t\t")},
        {type_zero, QStringLiteral("0100000002\tClient 2\tStandard\t\t2\t\t\t0")},
        {tabs, QStringLiteral("06 11\tLab el\tStandard\t\t2\tR e f\t\t1")},
    };
    // Each case gets the same application texts, yet they show only for the record that has an
    // application: with -1 the cell stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(AAPconv_Liste_List2(c.r, QStringLiteral("540"), QStringLiteral("PROMO"), Types),
                  c.ligne);
    EXPECT_TRUE(Liste2_Vide(vide));
    // This record has a number, so it is not empty even with type 0 and no application.
    EXPECT_FALSE(Liste2_Vide(type_zero));
}

TEST(Campagne, DestinationResultRows)
{
    std::array<QString, 8> etats;
    for (int i = 0; i < 8; ++i)
        etats[i] = QStringLiteral("Etat %1").arg(i + 1).leftJustified(16, ' ');
    std::array<QString, 17> resultats;
    for (int i = 0; i < 17; ++i)
        resultats[i] = QStringLiteral("CR %1").arg(i + 1).leftJustified(16, ' ');
    Desti inconnu = Resultat(1);
    // State 9 and result 18 are each one past their tables, which hold 8 and 17 texts counted from
    // 1. Their cells must stay empty, and so must the type's for -1.
    inconnu.Etat = 9;
    inconnu.Appels[0].Resultat = 18;
    inconnu.Destinataire.Type = -1;
    // The destination's own row shows its last call: with two calls that is rank 2 at 10:05:01. It
    // starts with + when there are several calls and with = for one or none. The row of a single
    // call leaves the destination's cells empty, and a call that was not made, such as index 5 of
    // 2, shows only the blank time.
    const struct
    {
        Desti d;
        int appel;
        QString ligne;
    } cases[] = {
        {Resultat(0), Ligne_Destinataire,
         QStringLiteral("=\t0100000001\tClient 1\tTête de liste\tEtat 3\t\t__:__:__\t\tR1\t")},
        {Resultat(1), Ligne_Destinataire,
         QStringLiteral("=\t0100000001\tClient 1\tTête de liste\tEtat 3\t1\t09:05:00\tCR 2\tR1\t")},
        {Resultat(2), Ligne_Destinataire,
         QStringLiteral("+\t0100000001\tClient 1\tTête de liste\tEtat 3\t2\t10:05:01\tCR 3\tR1\t")},
        {Resultat(2), 0, QStringLiteral(" \t\t\t\t\t1\t09:05:00\tCR 2\t\t")},
        {Resultat(30), 15, QStringLiteral(" \t\t\t\t\t16\t24:05:15\tCR 17\t\t")},
        {Resultat(2), 5, QStringLiteral(" \t\t\t\t\t\t__:__:__\t\t\t")},
        {inconnu, Ligne_Destinataire,
         QStringLiteral("=\t0100000001\tClient 1\t\t\t1\t09:05:00\t\tR1\t")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AAPconv_Desti_rg2(c.d, c.appel, Types, etats, resultats), c.ligne) << c.appel;
}

} // namespace
