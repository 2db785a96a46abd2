// The campaign forms' masked time and date checks and the path helper.

#include "support/SessionFixture.h"

#include <QDir>

#include "campaigns/Module1.h"

namespace {

using ChampsCampagne = SessionFixture;

// The parts of a time are judged one by one: `1_:__` passes with its minutes open, while `__:75`
// fails on them alone. A date left at `12/__/__` fails, and the day is not checked against the
// month, so `31/02/01` passes.
TEST_F(ChampsCampagne, MaskedTimeAndDateAreCheckedAsShown)
{
    const struct
    {
        QString (*ctrl)(const QString&, const QString&);
        QString valeur;
        bool accepte;
    } cases[] = {
        {Ctrl_Heure_Masque, "23:59", true},    {Ctrl_Heure_Masque, "24:00", false},
        {Ctrl_Heure_Masque, "12:60", false},   {Ctrl_Heure_Masque, "__:__", true},
        {Ctrl_Heure_Masque, "", false},        {Ctrl_Heure_Masque, "1_:__", true},
        {Ctrl_Heure_Masque, "9:5", false},     {Ctrl_Heure_Masque, "__:75", false},
        {Ctrl_Date_Masque, "31/12/99", true},  {Ctrl_Date_Masque, "01/01/00", true},
        {Ctrl_Date_Masque, "00/05/01", false}, {Ctrl_Date_Masque, "32/01/01", false},
        {Ctrl_Date_Masque, "15/13/01", false}, {Ctrl_Date_Masque, "15/00/01", false},
        {Ctrl_Date_Masque, "__/__/__", true},  {Ctrl_Date_Masque, "31/02/01", true},
        {Ctrl_Date_Masque, "12/__/__", false}, {Ctrl_Date_Masque, "", false},
    };
    const QString avant = QStringLiteral("avant");
    for (const auto& c : cases) {
        // The beep counter runs on through the cases, so each one compares with the count just
        // before it: a refused value gives back the earlier one and beeps once.
        const int bips = hooks.beeps;
        EXPECT_EQ(c.ctrl(c.valeur, avant), c.accepte ? c.valeur : avant) << c.valeur.toStdString();
        EXPECT_EQ(hooks.beeps, bips + (c.accepte ? 0 : 1)) << c.valeur.toStdString();
    }
}

// A path comes back when all its components exist; a missing folder and a missing file both give
// an empty string. A trailing slash is dropped from the result.
TEST_F(ChampsCampagne, PathOfExistingComponentsOrNothing)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Descripteurs longs/2026")));
    dir.write("Descripteurs longs/2026/PROMO ÉTÉ.fdc", "x");
    const QString base = dir.path();
    const struct
    {
        QString chemin;
        QString attendu;
    } cases[] = {
        {base + "/Descripteurs longs/2026/PROMO ÉTÉ.fdc",
         base + "/Descripteurs longs/2026/PROMO ÉTÉ.fdc"},
        {base + "/Descripteurs longs/", base + "/Descripteurs longs"},
        {base + "/Absent/2026/PROMO ÉTÉ.fdc", ""},
        {base + "/Descripteurs longs/2026/AUTRE.fdc", ""},
        {"PROMO.fdc", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Chemin_Court(c.chemin), c.attendu) << c.chemin.toStdString();
    // With several separators the text before the first one is kept; with none, the whole text
    // comes back.
    EXPECT_EQ(Avant_Separateur(QStringLiteral("a/b/c"), QStringLiteral("/")), QStringLiteral("a"));
    EXPECT_EQ(Avant_Separateur(QStringLiteral("abc"), QStringLiteral("/")), QStringLiteral("abc"));
}

} // namespace
