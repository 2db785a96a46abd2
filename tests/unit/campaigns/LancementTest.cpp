// The start fields as the launch request packs them, and the index that a
// campaign picked in the picker gives.

#include <gtest/gtest.h>

#include "campaigns/Lancement.h"

namespace {

TEST(Lancement, StartDateAndTimePackAsTheServerReadsThem)
{
    const struct
    {
        const char* date;
        int32_t attendu;
    } dates[] = {
        {"01/02/79", 2079 * 65536 + 2 * 256 + 1},
        {"01/02/80", 1980 * 65536 + 2 * 256 + 1},
        {"31/12/99", 1999 * 65536 + 12 * 256 + 31},
        {"15/06/00", 2000 * 65536 + 6 * 256 + 15},
        // A part typed in its first place only reads that digit.
        {"1_/02/2_", 2002 * 65536 + 2 * 256 + 1},
    };
    for (const auto& d : dates)
        EXPECT_EQ(Date_Campagne(QString::fromLatin1(d.date)), d.attendu) << d.date;
    EXPECT_EQ(Heure_Campagne(QStringLiteral("14:30")), 14 * 16777216 + 30 * 65536);
    EXPECT_EQ(Heure_Campagne(QStringLiteral("23:59")), 23 * 16777216 + 59 * 65536);
    EXPECT_EQ(Heure_Campagne(QStringLiteral("00:00")), 0);
}

TEST(Lancement, APickedCampaignGivesTheIndexAfterItsLastPoint)
{
    const struct
    {
        const char* ligne;
        std::optional<QString> indice;
    } cas[] = {
        {"PROMO.012    Promotion de printemps", QStringLiteral("12")},
        {"PROMO.7      Promotion", QStringLiteral("7")},
        {"PROMO.0", QStringLiteral("0")},
        // A descriptor named with an extension: its campaign's index follows
        // the last point, not the first.
        {"MODELE.fdc.2 Modèle", QStringLiteral("2")},
        // A point past the 13 characters of the name is in the label.
        {"PROMOTIONS12 Promo. 3", std::nullopt},
        {"PROMO        Sans indice", std::nullopt},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Indice_Campagne_Choisie(QString::fromUtf8(c.ligne)), c.indice) << c.ligne;
}

} // namespace
