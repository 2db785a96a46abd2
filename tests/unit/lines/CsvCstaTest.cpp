// The routes' CSV reader and line writer: skipped lines, missing fields,
// the numbers' width, the whole numbers, the line ends, the thousand routes
// and the numbers that do not fit.

#include <gtest/gtest.h>

#include "lines/Csv_Csta.h"

namespace {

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
        {"the whole number a field starts with",
         "1;2;12ab;7.9\nx;y;z;-1",
         {{Num("1"), Num("2"), 12, 7}, {Num("x"), Num("y"), 0, -1}}},
        {"LF, CR and CR LF ends, no end on the last line",
         "1\n2\r3\r\n4",
         {{Num("1"), Num(""), -1, -1},
          {Num("2"), Num(""), -1, -1},
          {Num("3"), Num(""), -1, -1},
          {Num("4"), Num(""), -1, -1}}},
        {"a line of blanks is a route of blank numbers", "  \r\n", {{Num(""), Num(""), -1, -1}}},
        {"the 8-bit code page", "\xE9\x80;", {{Num("é€"), Num(""), -1, -1}}},
        {"an empty file", "", {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        const Lecture_Csv_Csta lu = Lit_Csv_Csta(c.octets);
        EXPECT_EQ(lu.Ligne_Hors_Limites, 0);
        EXPECT_EQ(lu.Lignes_En_Trop, 0);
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

TEST(CsvCsta, ANumberOutside16BitsRefusesTheWholeFile)
{
    const struct
    {
        QByteArray octets;
        int ligne;
    } cas[] = {
        {"1;2;70000;4", 1},
        {"1;2;3;4\r\n/x\r\n\r\n1;2;3;-32769\r\n1;2;99999;4", 4},
        {"1;2;32767;-32768", 0},
        {"1;2;1e9999999999", 0}, // the number stops at "e"
        {"1;2;99999999999999999999999999999999999999", 1},
        // Nine digits and ten, around the plain digits' quick reading.
        {"1;2;123456789;4", 1},
        {"1;2;1234567890;4", 1},
        {"1;2; 0032767 ;000", 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.octets.constData());
        const Lecture_Csv_Csta lu = Lit_Csv_Csta(c.octets);
        EXPECT_EQ(lu.Ligne_Hors_Limites, c.ligne);
        if (c.ligne != 0) {
            EXPECT_TRUE(lu.Routes.empty());
        }
    }
}

TEST(CsvCsta, KeepsTheFirstThousandDataLinesAndCountsTheRest)
{
    QByteArray octets = "/ en-tete\r\n";
    for (int i = 0; i < 1200; ++i)
        octets += QByteArray::number(i) + ";;" + (i == 1100 ? "70000" : "1") + ";\r\n";
    const Lecture_Csv_Csta lu = Lit_Csv_Csta(octets);
    ASSERT_EQ(lu.Routes.size(), 1000u);
    EXPECT_EQ(lu.Routes[999].Prefixe_Appelant, Num("999"));
    EXPECT_EQ(lu.Lignes_En_Trop, 200);
    EXPECT_EQ(lu.Ligne_Hors_Limites, 0) << "a line left out is not checked";
}

TEST(CsvCsta, WritesARouteFromItsCells)
{
    EXPECT_EQ(Ligne_Csv_Csta("0141  ", "  ", "001   Accueil général ", "30"),
              QStringLiteral("0141;;001;30"));
    EXPECT_EQ(Ligne_Csv_Csta("33#  ", "12*  ", "012   X", "..."), QStringLiteral("33#;12*;012;"));
    EXPECT_EQ(Ligne_Csv_Csta("  ", "5678  ", "", "0"), QStringLiteral(";5678;;0"));
}

} // namespace
