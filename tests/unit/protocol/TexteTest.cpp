/*
 * Checks the conversion between Qt strings and fixed-width Windows-1252 byte fields: text is
 * written into a buffer, then the bytes are inspected or read back and compared with what a field
 * of that width can hold. Reading gives the full width, with padding shown as blanks, until
 * Sans_Blancs_Finaux strips them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "protocol/Texte.h"

namespace {

TEST(Texte, FieldRoundTrips)
{
    // A character the code page lacks becomes one '?', even when QString stores it as two
    // surrogate units: the last case becomes "a?b?c" before the cut to 4.
    const struct
    {
        const char* name;
        QString text;
        int width;
        // "Boîte vocale à côté €" has 21 characters, so a 30-wide field reads back with 9 blanks
        // added.
        QString readBack;
    } cases[] = {
        {"accents", QStringLiteral("Boîte vocale à côté €"), 30,
         QStringLiteral("Boîte vocale à côté €") + QString(9, u' ')},
        {"thirty blanks", QString(30, u' '), 30, QString(30, u' ')},
        {"empty", QString(), 6, QString(6, u' ')},
        {"cut to width", QStringLiteral("ABCDEFGHIJ"), 4, QStringLiteral("ABCD")},
        {"outside the code page", QStringLiteral("a\u4E2Db"), 3, QStringLiteral("a?b")},
        {"outside the basic plane", QString::fromUcs4(U"a\U0001F600b\U0001F600c"), 4,
         QStringLiteral("a?b?")},
    };
    for (const auto& c : cases) {
        char field[64];
        // A non-zero filler makes a stray padding zero visible just after the field.
        std::memset(field, 0x55, sizeof field);
        conv_string_t7300(c.text, c.width, field);
        EXPECT_EQ(field[c.width], 0x55) << c.name << ": wrote past the field";
        const QString back = conv_t7300_string(field, c.width);
        EXPECT_EQ(back.size(), c.width) << c.name;
        EXPECT_EQ(back, c.readBack) << c.name;
    }
}

TEST(Texte, FieldIsWindows1252PaddedWithZeroBytes)
{
    char field[8];
    conv_string_t7300(QStringLiteral("é€"), 8, field);
    EXPECT_EQ(static_cast<unsigned char>(field[0]), 0xE9);
    EXPECT_EQ(static_cast<unsigned char>(field[1]), 0x80);
    for (int i = 2; i < 8; ++i)
        EXPECT_EQ(field[i], 0) << i;
}

TEST(Texte, ZeroBytesReadAsBlanks)
{
    const char field[6] = {'1', '2', 0, 0, 0, 0};
    EXPECT_EQ(conv_t7300_string(field, 6), QStringLiteral("12    "));
    EXPECT_EQ(Sans_Blancs_Finaux(conv_t7300_string(field, 6)), QStringLiteral("12"));
}

TEST(Texte, EveryByteSurvivesARoundTrip)
{
    // Windows-1252 leaves a few of these 256 values undefined; they too must decode to distinct
    // characters, or encoding could not give them back.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    EXPECT_EQ(Encode_Cp1252(Decode_Cp1252(all)), all);
}

} // namespace
