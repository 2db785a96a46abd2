// The login's proof of the access code: it depends on the code, the server's
// salt and the greeting's fresh bytes, never shows the code, and sits where
// the greeting carries nothing else.

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "protocol/Acces.h"

namespace {

QByteArray bytes(char c, int n)
{
    return QByteArray(n, c);
}

// Gives kvt_cript a buffer one byte longer than the field it has to fill. The extra byte holds
// 0x5A and must still hold it afterwards, so a write of one byte too many shows here, in every
// test that asks for a proof. The guard byte is left out of what is returned.
QByteArray proofOf(const QString& code, const Bloc_Entete& greeting)
{
    uint8_t field[Taille_Code_Chiffre + 1];
    field[Taille_Code_Chiffre] = 0x5A;
    kvt_cript(code, greeting, field);
    EXPECT_EQ(field[Taille_Code_Chiffre], 0x5A) << "written past the field";
    return QByteArray(reinterpret_cast<const char*>(field), Taille_Code_Chiffre);
}

// The header is filled with 0x77 before the greeting is written, so that a proof is computed among
// reserved bytes that are not zero.
Bloc_Entete greeting(const QByteArray& salt, const QByteArray& alea)
{
    Bloc_Entete g{};
    std::memset(&g, 0x77, sizeof g);
    Ecrit_Accueil(g, salt, alea);
    return g;
}

TEST(Acces, TheProofChangesWithTheCodeTheSaltAndTheFreshBytes)
{
    const QByteArray salt = bytes('s', Taille_Sel_Acces);
    const QByteArray alea = bytes('a', Taille_Alea_Accueil);
    const QByteArray base = proofOf(QStringLiteral("123456"), greeting(salt, alea));
    // Each case changes one input of the base proof and keeps the other two.
    const struct
    {
        const char* what;
        QString code;
        QByteArray salt;
        QByteArray alea;
    } others[] = {
        {"another code", QStringLiteral("123457"), salt, alea},
        {"another salt", QStringLiteral("123456"), bytes('t', Taille_Sel_Acces), alea},
        {"other fresh bytes", QStringLiteral("123456"), salt, bytes('b', Taille_Alea_Accueil)},
        {"one fresh byte apart", QStringLiteral("123456"), salt,
         bytes('a', Taille_Alea_Accueil - 1) + 'b'},
    };
    std::set<QByteArray> seen{base};
    for (const auto& o : others) {
        const QByteArray p = proofOf(o.code, greeting(o.salt, o.alea));
        // insert() reports false for a proof already in the set, so each case is compared with the
        // base and with the cases before it as well.
        EXPECT_TRUE(seen.insert(p).second) << o.what;
    }
    EXPECT_EQ(proofOf(QStringLiteral("123456   "), greeting(salt, alea)), base)
        << "trailing blanks are not part of the code";
    EXPECT_FALSE(base.contains("123456"));
    // The login computes its proof from the code and the whole greeting, the server from the
    // derived key and the fresh bytes. Both ways must give the same bytes, or a right code would
    // be refused.
    EXPECT_EQ(base, Preuve_Acces(Cle_Acces(QStringLiteral("123456"), salt), alea))
        << "the server checks it from the key it keeps";
}

// The key of a code kept in a store made by an earlier build: the same
// derivation must open it. The code's é is one byte on the wire.
TEST(Acces, TheKeyIsTheOneStoresAlreadyKeep)
{
    EXPECT_EQ(Cle_Acces(QStringLiteral("123456\u00e9  "), bytes('s', Taille_Sel_Acces)).toHex(),
              QByteArray("cc15ffc1fbb39291f7583dfba8c77e3b5915713cfd0f5c294ad2e102179e48f4"));
}

TEST(Acces, TheGreetingCarriesSaltAndFreshBytesInItsFirstReservedArea)
{
    Bloc_Entete g{};
    std::memset(&g, 0x77, sizeof g);
    const QByteArray salt = bytes('s', Taille_Sel_Acces);
    const QByteArray alea = bytes('a', Taille_Alea_Accueil);
    Ecrit_Accueil(g, salt, alea);
    EXPECT_EQ(Sel_Accueil(g), salt);
    EXPECT_EQ(Alea_Accueil(g), alea);
    const auto* raw = reinterpret_cast<const uint8_t*>(&g);
    for (int at = 0; at < Taille_Entete; ++at) {
        // The salt comes first at 0x088 and the fresh bytes follow it directly. Outside that
        // window each header byte must keep its 0x77 fill.
        const bool ours = at >= 0x088 && at < 0x088 + Taille_Sel_Acces + Taille_Alea_Accueil;
        if (!ours) {
            ASSERT_EQ(raw[at], 0x77) << "byte " << at;
        }
    }
    // Short values are padded with zero bytes, long ones cut.
    Ecrit_Accueil(g, "ab", bytes('x', Taille_Alea_Accueil + 5));
    EXPECT_EQ(Sel_Accueil(g), QByteArray("ab") + QByteArray(Taille_Sel_Acces - 2, '\0'));
    EXPECT_EQ(Alea_Accueil(g), bytes('x', Taille_Alea_Accueil));
    // The value given was five bytes too long. The byte just after the window still holds the
    // fill, so the excess was cut and did not run on into the header.
    EXPECT_EQ(raw[0x088 + Taille_Sel_Acces + Taille_Alea_Accueil], 0x77);
}

TEST(Acces, ProofsCompareWhole)
{
    const QByteArray p = bytes('p', 32);
    QByteArray first = p;
    first[0] = 'q';
    QByteArray last = p;
    // Index 31 is the last of the 32 bytes: a comparison that stopped one byte early would call
    // this pair equal. The shorter case below matches on all its 31 bytes and must differ by its
    // length alone.
    last[31] = 'q';
    const struct
    {
        const char* what;
        QByteArray other;
        bool equal;
    } cases[] = {
        {"the same", p, true},
        {"first byte apart", first, false},
        {"last byte apart", last, false},
        {"shorter", p.left(31), false},
        {"empty", QByteArray(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Preuves_Egales(p, c.other), c.equal) << c.what;
}

} // namespace
