// The routes' CSV reader and line writer: skipped lines, missing fields,
// the numbers' width, the whole numbers, the line ends, the code page, the
// thousand routes, the numbers that do not fit and the lines too long.

#include <gtest/gtest.h>

#include "lines/Csv_Csta.h"

namespace {

// Pads to 20 characters with trailing blanks, the form in which the reader hands back both
// numbers, so a missing field is expected as 20 blanks. leftJustified does not cut a longer text,
// which is why the row with 25 digits expects its first 20 already written out.
QString Num(const char* texte)
{
    return QString::fromUtf8(texte).leftJustified(20);
}

TEST(CsvCsta, ReadsTheFieldsOfEachDataLine)
{
    const struct
    {
        const char* cas;
        QByteArray octets;
        // The expected routes, in file order; -1 stands for a number whose field is empty or
        // absent. Comment lines and empty lines give no entry, but a line of blanks does.
        std::vector<Route_Csv> routes;
    } cas[] = {
        {"the sample: a comment, an empty line, missing values",
         "0141;;12;30\r\n/ commentaire\r\n\r\n;5678;;\r\n",
         {{Num("0141"), Num(""), 12, 30}, {Num(""), Num("5678"), -1, -1}}},
        {"blanks at both ends, a field past the fourth, fewer fields",
         " 33# ; 12* ; 012 ; 8 ;x;y\r\n77\r\n",
         {{Num("33#"), Num("12*"), 12, 8}, {Num("77"), Num(""), -1, -1}}},
        {"a number longer than 20 is cut",
         "0123456789012345678901234;1",
         {{Num("01234567890123456789"), Num("1"), -1, -1}}},
        {"signs and blanks around a number", "1;2; +12 ;-1\t", {{Num("1"), Num("2"), 12, -1}}},
        {"LF, CR and CR LF ends, no end on the last line",
         "1\n2\r3\r\n4",
         {{Num("1"), Num(""), -1, -1},
          {Num("2"), Num(""), -1, -1},
          {Num("3"), Num(""), -1, -1},
          {Num("4"), Num(""), -1, -1}}},
        {"a line of blanks is a route of blank numbers", "  \r\n", {{Num(""), Num(""), -1, -1}}},
        {"the 8-bit code page", "\xE9\x80;", {{Num("é€"), Num(""), -1, -1}}},
        {"UTF-8", "\xC3\xA9\xE2\x82\xAC;", {{Num("é€"), Num(""), -1, -1}}},
        {"UTF-8 but for one byte is the 8-bit code page",
         "\xC3\xA9;\r\n\xE9",
         {{Num("Ã©"), Num(""), -1, -1}, {Num("é"), Num(""), -1, -1}}},
        {"a byte-order mark", "\xEF\xBB\xBF/x\r\n1;2", {{Num("1"), Num("2"), -1, -1}}},
        {"an overlong form is not UTF-8", "\xC0\xAF", {{Num("À¯"), Num(""), -1, -1}}},
        {"a sequence cut by a line end is not UTF-8",
         "\xC3\n\xA9",
         {{Num("Ã"), Num(""), -1, -1}, {Num("©"), Num(""), -1, -1}}},
        {"an empty file", "", {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        const Lecture_Csv_Csta lu = Lit_Csv_Csta(c.octets);
        EXPECT_EQ(lu.Refus, Refus_Csv::Aucun);
        EXPECT_EQ(lu.Lignes_En_Trop, 0);
        // Stops the test on a wrong count, since the loop below indexes the reader's routes by the
        // expected size.
        ASSERT_EQ(lu.Routes.size(), c.routes.size());
        for (size_t i = 0; i < c.routes.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(lu.Routes[i].Prefixe_Appelant, c.routes[i].Prefixe_Appelant);
            EXPECT_EQ(lu.Routes[i].Suffixe_Appele, c.routes[i].Suffixe_Appele);
            EXPECT_EQ(lu.Routes[i].Numero_Appli, c.routes[i].Numero_Appli);
            EXPECT_EQ(lu.Routes[i].Voies_Max_SDA, c.routes[i].Voies_Max_SDA);
        }
    }
}

// The two numbers must fit -32768 to 32767. Digits beyond that, however many, are out of limits,
// while other text is not a number. Leading zeros and outer blanks do not count against the range,
// so " 0032767 " passes.
TEST(CsvCsta, ANumberThatIsNotOneOrDoesNotFitRefusesTheWholeFile)
{
    const auto attendu = Refus_Csv::Nombre_Attendu;
    const auto hors = Refus_Csv::Hors_Limites;
    const auto aucun = Refus_Csv::Aucun;
    const struct
    {
        QByteArray octets;
        Refus_Csv refus;
        int ligne;
    } cas[] = {
        {"1;2;70000;4", hors, 1},
        {"1;2;3;4\r\n/x\r\n\r\n1;2;3;-32769\r\n1;2;99999;4", hors, 4},
        {"1;2;32767;-32768", aucun, 0},
        {"1;2;99999999999999999999999999999999999999", hors, 1},
        {"1;2;123456789;4", hors, 1},
        {"1;2;1234567890;4", hors, 1},
        {"1;2; 0032767 ;000", aucun, 0},
        {"1;2;abc;4", attendu, 1},
        {"1;2;3;4\r\n1;2;3;x7", attendu, 2},
        {"1;2;12ab", attendu, 1},
        {"1;2;3;7.9", attendu, 1},
        {"1;2;1e9", attendu, 1},
        {"1;2;-", attendu, 1},
        {"1;2;- 5", attendu, 1},
        {"1;2;\xEF\xBC\x91", attendu, 1}, // a full-width digit
        {"1;2;abc;70000", attendu, 1},    // the application first
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.octets.constData());
        const Lecture_Csv_Csta lu = Lit_Csv_Csta(c.octets);
        EXPECT_EQ(lu.Refus, c.refus);
        EXPECT_EQ(lu.Ligne_Refusee, c.ligne);
        if (c.refus != aucun) {
            // Good lines before the fault are dropped too: a refused file yields no routes.
            EXPECT_TRUE(lu.Routes.empty());
            EXPECT_EQ(Message_Refus_Csv(lu),
                      QStringLiteral("Ligne %1 : %2.")
                          .arg(c.ligne)
                          .arg(c.refus == attendu ? "nombre attendu" : "nombre hors limites"));
        } else {
            EXPECT_EQ(Message_Refus_Csv(lu), QString());
        }
    }
}

TEST(CsvCsta, ALineLongerThan64KiBIsRefusedWithItsNumber)
{
    // Exactly the longest accepted line, so one more character, be it a digit or the slash of a
    // comment, is too long.
    const QByteArray longue(Longueur_Max_Ligne_Csv, '7');
    const struct
    {
        const char* cas;
        QByteArray octets;
        int ligne; // 0: accepted
    } cas[] = {
        {"64 KiB exactly, its end not counted", "1\r\n" + longue + "\r\n2", 0},
        {"one byte more", "1\r\n" + longue + "8\r\n2", 2},
        {"one byte more, a comment without an end", "1\n\n/" + longue, 3},
        {"past the thousandth route", QByteArray("1\n").repeated(1500) + longue + "9", 1501},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        const Lecture_Csv_Csta lu = Lit_Csv_Csta(c.octets);
        if (c.ligne == 0) {
            EXPECT_EQ(lu.Refus, Refus_Csv::Aucun);
            EXPECT_EQ(lu.Routes.size(), 3u);
            continue;
        }
        EXPECT_EQ(lu.Refus, Refus_Csv::Ligne_Trop_Longue);
        EXPECT_EQ(lu.Ligne_Refusee, c.ligne);
        EXPECT_TRUE(lu.Routes.empty());
        EXPECT_EQ(Message_Refus_Csv(lu),
                  QStringLiteral("Ligne %1 : ligne trop longue (plus de 65536 caractères).")
                      .arg(c.ligne));
    }
}

// The file is read in pieces of 1 MiB: a CR LF or a UTF-8 character across
// two pieces is one line end, one character.
TEST(CsvCsta, LinesAndCharactersAcrossTheReadsPieces)
{
    // Must equal the size of the reader's pieces, or the pair under test no longer falls across a
    // boundary.
    constexpr int Morceau = 1 << 20;
    for (const QByteArray& coupe : {QByteArray("\r\n"), QByteArray("\xC3\xA9")}) {
        SCOPED_TRACE(coupe.toHex().constData());
        QByteArray octets;
        int lignes = 0;
        // Whole comment lines of 15 bytes fill the piece up to its last few bytes: 69903 of them
        // make 1048545 bytes.
        while (octets.size() < Morceau - 40) {
            octets += "/ commentaire\r\n";
            ++lignes;
        }
        // Semicolons fill up to one byte short of the piece, here 30 of them, so the first byte of
        // the pair ends one piece and its second byte opens the next. They form a route of empty
        // fields, which is accepted.
        octets += QByteArray(Morceau - 1 - octets.size(), ';');
        octets += coupe + "\r\n1;2;x";
        // The CR LF pair ends the semicolon line and leaves an empty line after it, two lines in
        // all; the accented letter just lengthens the semicolon line. The x that follows is
        // refused as a number, and its line number shows whether a split CR LF was counted twice.
        lignes += coupe == "\r\n" ? 2 : 1;
        const Lecture_Csv_Csta lu = Lit_Csv_Csta(octets);
        EXPECT_EQ(lu.Ligne_Refusee, lignes + 1);
        // A file of plain ASCII is not flagged as UTF-8. The flag is set even though the file is
        // refused.
        EXPECT_EQ(lu.Utf8, coupe != "\r\n");
    }
}

TEST(CsvCsta, KeepsTheFirstThousandDataLinesAndCountsTheRest)
{
    QByteArray octets = "/ en-tete\r\n";
    // Row 1100 holds a number out of limits, but it comes after the thousandth route.
    for (int i = 0; i < 1200; ++i)
        octets += QByteArray::number(i) + ";;" + (i == 1100 ? "70000" : "1") + ";\r\n";
    const Lecture_Csv_Csta lu = Lit_Csv_Csta(octets);
    ASSERT_EQ(lu.Routes.size(), 1000u);
    // The header comment takes no place among the thousand, so the last route kept is the one
    // numbered 999.
    EXPECT_EQ(lu.Routes[999].Prefixe_Appelant, Num("999"));
    EXPECT_EQ(lu.Lignes_En_Trop, 200);
    EXPECT_EQ(lu.Refus, Refus_Csv::Aucun) << "a line left out is not checked";
}

// Outer blanks go and leading zeros stay. The application cell gives up its number alone, without
// the name after it, and a cell of "..." is written as an empty field. The line carries no line
// end.
TEST(CsvCsta, WritesARouteFromItsCells)
{
    EXPECT_EQ(Ligne_Csv_Csta("0141  ", "  ", "001   Accueil général ", "30"),
              QStringLiteral("0141;;001;30"));
    EXPECT_EQ(Ligne_Csv_Csta("33#  ", "12*  ", "012   X", "..."), QStringLiteral("33#;12*;012;"));
    EXPECT_EQ(Ligne_Csv_Csta("  ", "5678  ", "", "0"), QStringLiteral(";5678;;0"));
}

} // namespace
