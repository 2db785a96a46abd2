/*
 * Checks two conversions of text to numbers: one takes the number at the start and gives 0 when
 * there is none, the other wants the whole text to be a 16-bit number and gives nothing otherwise.
 */
#include <gtest/gtest.h>

#include "platform/VbConv.h"

namespace {

TEST(VbConv, ValTakesTheLeadingNumber)
{
    const struct
    {
        const char* text;
        double value;
    } cases[] = {{"21", 21}, {"021", 21}, {" 3", 3},  {"3 ", 3},    {"12ab", 12},
                 {"x1", 0},  {"", 0},     {"-4", -4}, {"1.5", 1.5}, {"30021", 30021}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(plat::val(c.text), c.value) << c.text;
}

TEST(VbConv, CIntAcceptsOnlyA16BitNumber)
{
    EXPECT_EQ(plat::cint("30"), std::optional<short>(30));
    EXPECT_EQ(plat::cint(" 900 "), std::optional<short>(900));
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    EXPECT_EQ(plat::cint("2.5"), std::optional<short>(2));
    EXPECT_EQ(plat::cint("3.5"), std::optional<short>(4));
    EXPECT_EQ(plat::cint("-32768"), std::optional<short>(-32768));
    // One above the largest short.
    EXPECT_FALSE(plat::cint("32768"));
    EXPECT_FALSE(plat::cint("abc"));
    EXPECT_FALSE(plat::cint("12ab"));
    EXPECT_FALSE(plat::cint(""));
}

} // namespace
