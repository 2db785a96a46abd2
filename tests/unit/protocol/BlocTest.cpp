/*
 * Pins the exchange block to its wire format by comparing the named fields of the structures with
 * raw bytes at fixed offsets. A block is a header followed by a data area, and the tests write
 * through one view and read through the other. They also cover the size class chosen for a send,
 * the clearing of each area without touching the other, and copies between a block and a byte
 * buffer. An offset that changes here means that the two ends no longer understand each other.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "protocol/Bloc.h"
#include "protocol/Requetes.h"

namespace {

// Reads from the raw bytes of the block and not from the named field, so that a field that moved
// is noticed.
int32_t at(const Bloc_Echange& b, int offset)
{
    return Lit_Entier(b.octets(), offset);
}

TEST(Bloc, HeaderFieldsLieAtTheirWireOffsets)
{
    // The fields get different small numbers, so two that changed places would both fail. The size
    // class and the login's code are both expected as 512, each at its own offset.
    Bloc_Echange b{};
    Bloc_Entete& e = b.Entete;
    e.Marqueur = Valeur_Marqueur;
    e.Classe_Taille = 512;
    e.Code_Requete = Req_Login;
    e.Type_Objet = 3;
    e.Ident_Objet = 4;
    e.Langue_Objet = 5;
    e.Ref_Cible = 6;
    e.Langue_Cible = 7;
    e.Index_Debut = 8;
    e.Nb_Max = 9;
    e.Statut = 10;
    e.Lg_Data = 11;
    e.Val_Retour = 12;
    e.Val_Retour2 = 13;
    e.code_err = 14;
    e.Type_Interface = 15;
    e.Nom_Requete[0] = 'N';
    e.Nom_Utilisateur[0] = 'U';
    e.Mot_Passe[0] = 'P';

    const struct
    {
        int offset;
        int32_t value;
    } golden[] = {{0x000, static_cast<int32_t>(0xFECAFECA)},
                  {0x004, 512},
                  {0x008, 512},
                  {0x00C, 3},
                  {0x010, 4},
                  {0x014, 5},
                  {0x018, 6},
                  {0x01C, 7},
                  {0x020, 8},
                  {0x024, 9},
                  {0x100, 10},
                  {0x104, 11},
                  {0x108, 12},
                  {0x10C, 13},
                  {0x110, 14},
                  {0x114, 15}};
    for (const auto& g : golden)
        EXPECT_EQ(at(b, g.offset), g.value) << "offset 0x" << std::hex << g.offset;
    EXPECT_EQ(b.octets()[0x028], 'N');
    EXPECT_EQ(b.octets()[0x048], 'U');
    EXPECT_EQ(b.octets()[0x068], 'P');
    // Little-endian on the wire.
    EXPECT_EQ(b.octets()[0], 0xCA);
    // The marker 0xFECAFECA goes as CA FE CA FE. In the other byte order the first byte would be
    // FE and the last CA.
    EXPECT_EQ(b.octets()[3], 0xFE);
    EXPECT_EQ(sizeof(Bloc_Echange), 8704u);
}

TEST(Bloc, RefusalCodeTravelsAsUnsigned16BitValue)
{
    // The field is read as a signed value of 32 bits. FF FF 00 00 gives 65535, where a signed
    // 16-bit read would give -1, and FB FF FF FF gives -5.
    Bloc_Echange b{};
    const uint8_t ffff[4] = {0xFF, 0xFF, 0x00, 0x00};
    std::memcpy(b.octets() + 0x110, ffff, 4);
    EXPECT_EQ(b.Entete.code_err, 65535);
    const uint8_t minus5[4] = {0xFB, 0xFF, 0xFF, 0xFF};
    std::memcpy(b.octets() + 0x110, minus5, 4);
    EXPECT_EQ(b.Entete.code_err, -5);
}

TEST(Bloc, ListEntriesHaveTheirFixedLayout)
{
    EXPECT_EQ(offsetof(Entree_Liste, Nom), 6u);
    EXPECT_EQ(offsetof(Entree_Liste, Reference), 36u);
    EXPECT_EQ(offsetof(Entree_Liste, Date), 42u);
    EXPECT_EQ(Nb_Entrees_Liste * sizeof(Entree_Liste), 8164u);
    EXPECT_LE(Nb_Entrees_Liste * sizeof(Entree_Liste), static_cast<size_t>(Taille_Data));
    EXPECT_EQ(offsetof(Entree_Campagne, Libelle), 13u);
    EXPECT_LE(Nb_Entrees_Campagne * sizeof(Entree_Campagne), static_cast<size_t>(Taille_Data));
}

TEST(Bloc, SizeClassOfASend)
{
    // The lengths stand on both sides of each limit: 256 still fits the first class and 257 takes
    // 512, while 513 goes straight to the whole block of 8704, with no class between.
    const struct
    {
        int length;
        int classe;
    } cases[] = {{0, 256},    {256, 256},  {257, 512},  {512, 512},
                 {513, 8704}, {528, 8704}, {8704, 8704}};
    for (const auto& c : cases)
        EXPECT_EQ(Classe_Taille_Pour(c.length), c.classe) << c.length;
}

TEST(Bloc, ClearingTheHeaderKeepsARecordWrittenBefore)
{
    Bloc_Echange b;
    std::memset(&b, 0xAB, sizeof b);
    Clear_Bloc_Entete(b);
    b.Entete.Code_Requete = Req_Ecr_Par_Generaux;
    for (int i = 0; i < Taille_Entete; ++i) {
        // Bytes 8 to 11 are skipped because they hold the request code set just above. The other
        // header bytes must have lost their 0xAB.
        if (i < 8 || i >= 12) {
            ASSERT_EQ(b.octets()[i], 0) << i;
        }
    }
    for (int i = 0; i < Taille_Data; ++i)
        ASSERT_EQ(b.Data[i], 0xAB) << i;

    Clear_Bloc_Data(b);
    for (int i = 0; i < Taille_Data; ++i)
        ASSERT_EQ(b.Data[i], 0) << i;
    EXPECT_EQ(b.Entete.Code_Requete, Req_Ecr_Par_Generaux);
}

TEST(Bloc, CopiesAreExactToTheByteAndNeverOverrun)
{
    Bloc_Echange b{};
    // The pattern repeats only every 256 bytes, so a copy shifted by a few bytes would not compare
    // equal.
    for (int i = 0; i < Taille_Bloc; ++i)
        b.octets()[i] = static_cast<uint8_t>(i * 7);

    QByteArray buffer;
    copy_t7300_vb(b, 600, buffer);
    ASSERT_EQ(buffer.size(), 600);
    EXPECT_EQ(std::memcmp(buffer.constData(), b.octets(), 600), 0);

    Bloc_Echange c{};
    copy_vb_t7300(buffer, 512, &c.Entete);
    EXPECT_EQ(std::memcmp(&c.Entete, &b.Entete, 512), 0);
    EXPECT_EQ(c.Data[0], 0); // only the header was copied

    // A short buffer copies what it has and no more.
    Bloc_Echange d{};
    // The source has 10 bytes and 512 are asked for. Byte 9 is the last one copied, and byte 10
    // keeps the zero it had.
    copy_vb_t7300(QByteArray(10, 'x'), 512, &d.Entete);
    EXPECT_EQ(d.octets()[9], 'x');
    EXPECT_EQ(d.octets()[10], 0);
}

} // namespace
