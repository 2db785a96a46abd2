// The range dialogs' answer read back: its value kept whole, its mode and
// rows, and the rows of a grid it reaches.

#include <gtest/gtest.h>

#include "lines/Plage.h"

namespace {

using Mode = Choix_Plage::Mode;

// An answer is a 0, the value if the dialog has one, then a mode: 0 for all rows, 1 for the
// current row, 2 for a range followed by its first and last rows. A wrong count of rows for the
// mode, as in " 0,2,4" or " 0,0,9", is refused.
TEST(Plage, AnswersAsTheDialogsWriteThem)
{
    const struct
    {
        const char* reponse;
        // Both the value handed to the reader and the one expected back. It must match the answer
        // exactly, blanks included: "12" does not match " 12". Knowing it beforehand is what lets
        // a value hold commas.
        std::optional<QString> valeur;
        bool lue;
        Mode mode;
        int premiere;
        int derniere;
    } cases[] = {
        {" 0, 12,0", QStringLiteral(" 12"), true, Mode::Toutes, 1, 1},
        {"0, 1,1", QStringLiteral(" 1"), true, Mode::Courante, 1, 1},
        {"0,-1,1", QStringLiteral("-1"), true, Mode::Courante, 1, 1},
        {" 0, 2,2,4,9", QStringLiteral(" 2"), true, Mode::Plage, 4, 9},
        {" 0,0", std::nullopt, true, Mode::Toutes, 1, 1},
        {"0,0467,2,3,9", QStringLiteral("0467"), true, Mode::Plage, 3, 9},
        // A value holding commas moves nothing.
        {" 0,Accueil, 2,2,1", QStringLiteral("Accueil, 2,2"), true, Mode::Courante, 1, 1},
        {" 0,a,b,2,5,7", QStringLiteral("a,b"), true, Mode::Plage, 5, 7},
        // Cancels and answers the dialogs do not write.
        {" 1", std::nullopt, false, Mode::Toutes, 0, 0},
        {"1", std::nullopt, false, Mode::Toutes, 0, 0},
        {"", std::nullopt, false, Mode::Toutes, 0, 0},
        {" 0, 12,0", QStringLiteral("12"), false, Mode::Toutes, 0, 0},
        {" 0,3", std::nullopt, false, Mode::Toutes, 0, 0},
        {" 0,2,4", std::nullopt, false, Mode::Toutes, 0, 0},
        {" 0,2,x,4", std::nullopt, false, Mode::Toutes, 0, 0},
        {" 0,0,9", std::nullopt, false, Mode::Toutes, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reponse);
        const auto choix = Lit_Choix_Plage(QString::fromUtf8(c.reponse), c.valeur);
        ASSERT_EQ(choix.has_value(), c.lue);
        if (!choix)
            continue;
        EXPECT_EQ(choix->Valeur, c.valeur);
        EXPECT_EQ(choix->Mode_Lignes, c.mode);
        // The rows mean something for a range alone; the numbers in the other rows of the table
        // are not compared.
        if (c.mode == Mode::Plage) {
            EXPECT_EQ(choix->Premiere, c.premiere);
            EXPECT_EQ(choix->Derniere, c.derniere);
        }
    }
}

// The grid has 32 rows, counted from 1. A range is clipped to it: 0 to 5 becomes 1 to 5, and 30 to
// 45 becomes 30 to 32.
TEST(Plage, RowsInsideTheGridOnly)
{
    const auto plage = [](int a, int b) {
        Choix_Plage c;
        c.Mode_Lignes = Mode::Plage;
        c.Premiere = a;
        c.Derniere = b;
        return c;
    };
    Choix_Plage toutes;
    toutes.Mode_Lignes = Mode::Toutes;
    // Left as constructed: the current row is the default mode.
    Choix_Plage courante;
    const struct
    {
        Choix_Plage choix;
        int courante;
        int premiere;
        int derniere;
    } cases[] = {
        {toutes, 7, 1, 32},     {courante, 7, 7, 7},        {courante, 0, 1, 0},
        {plage(0, 5), 1, 1, 5}, {plage(40, 45), 1, 40, 32}, {plage(30, 45), 1, 30, 32},
        {plage(5, 5), 1, 5, 5},
    };
    for (const auto& c : cases) {
        const Lignes l = Lignes_Touchees(c.choix, c.courante, 32);
        EXPECT_EQ(l.Premiere, c.premiere);
        EXPECT_EQ(l.Derniere, c.derniere);
    }
    // Emptiness is a first row after the last: 40 to 45 is clipped to 40 to 32, and a current row
    // of 0 gives 1 to 0.
    EXPECT_TRUE(Lignes_Touchees(plage(40, 45), 1, 32).vide());
    EXPECT_TRUE(Lignes_Touchees(courante, 0, 32).vide());
}

} // namespace
