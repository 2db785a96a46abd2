// The number box of a stored value: a value longer than its digits is shown
// whole and kept as read until the operator changes it; the keyboard types
// no more than the box's digits, in a box showing a longer value too, and no
// number the record's field cannot hold.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "platform/ChampNombre.h"
#include "platform/Interaction.h"

namespace {

class ChampNombreTest : public ::testing::Test
{
protected:
    plat::TestHooks hooks;
    QLineEdit box;
};

TEST_F(ChampNombreTest, AStoredValueIsShownWholeAndKeptUntilChanged)
{
    const struct
    {
        int digits;
        int64_t maximum;
        QString text;
        int64_t value;
    } cases[] = {
        {2, 32767, QStringLiteral("120"), 120},
        {3, 65535, QStringLiteral("65535"), 65535},
        {4, 32767, QStringLiteral("12345"), 12345},
        // Shown otherwise than in decimal: none, a negative, leading zeros.
        {4, 65535, QString(), 65535},
        {3, 32767, QStringLiteral("-1"), -1},
        {2, 99, QStringLiteral("07"), 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QLineEdit b;
        plat::setNumberBox(&b, c.digits, c.maximum);
        plat::showStored(&b, c.text, c.value);
        EXPECT_EQ(b.text(), c.text);
        EXPECT_TRUE(b.hasAcceptableInput());
        EXPECT_TRUE(plat::showsStored(&b));
        EXPECT_EQ(plat::numberIn(&b), std::optional<int64_t>(c.value));
    }
}

TEST_F(ChampNombreTest, ALongerValueWidensTheBoxAndAShortOneGivesItsWidthBack)
{
    box.setMaximumWidth(30);
    box.resize(30, 20);
    plat::setNumberBox(&box, 2);
    plat::showStored(&box, 1234567);
    EXPECT_GE(box.width(), box.fontMetrics().horizontalAdvance(QStringLiteral("1234567")));
    plat::showStored(&box, 12);
    EXPECT_EQ(box.maximumWidth(), 30);
    EXPECT_LE(box.width(), 30);
}

TEST_F(ChampNombreTest, TypingIsHeldToTheBoxsDigitsAndToTheField)
{
    const struct
    {
        int digits;
        int64_t maximum;
        QString shown;
        // Keys typed at the end of the text.
        const char* keys;
        QString after;
        int beeps;
    } cases[] = {
        // "End, 5" in a 2-digit box showing 120 used to give 1205.
        {2, 32767, QStringLiteral("120"), "5", QStringLiteral("120"), 1},
        {4, 32767, QStringLiteral("12345"), "99", QStringLiteral("12345"), 2},
        {2, 32767, QStringLiteral("1"), "234", QStringLiteral("12"), 2},
        {3, 32767, QStringLiteral(""), "7a-", QStringLiteral("7"), 2},
        // A 5-digit box whose field is signed 16-bit: 32768 does not go in.
        {5, 32767, QStringLiteral("3276"), "8", QStringLiteral("3276"), 1},
        {5, 32767, QStringLiteral("3276"), "7", QStringLiteral("32767"), 0},
        {5, 65535, QStringLiteral("6553"), "6", QStringLiteral("6553"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString() + " + " + c.keys);
        QLineEdit b;
        plat::setNumberBox(&b, c.digits, c.maximum);
        plat::showStored(&b, c.shown, c.shown.toLongLong());
        hooks.beeps = 0;
        b.setCursorPosition(static_cast<int>(b.text().size()));
        QTest::keyClicks(&b, QString::fromLatin1(c.keys));
        EXPECT_EQ(b.text(), c.after);
        EXPECT_EQ(hooks.beeps, c.beeps);
    }
}

TEST_F(ChampNombreTest, AnEditOfALongValueWithinTheDigitsIsTheOperatorsValue)
{
    plat::setNumberBox(&box, 2, 32767);
    plat::showStored(&box, 120);
    box.setCursorPosition(3);
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("12"));
    EXPECT_FALSE(plat::showsStored(&box));
    EXPECT_EQ(plat::numberIn(&box), std::optional<int64_t>(12));
    // Typed back to the text it was shown as, it is the stored value again.
    QTest::keyClicks(&box, QStringLiteral("0"));
    EXPECT_EQ(box.text(), QStringLiteral("120"));
    EXPECT_EQ(plat::numberIn(&box), std::optional<int64_t>(120));
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(plat::numberIn(&box), std::nullopt);
}

TEST_F(ChampNombreTest, ATextThatStandsForNoneIsNotKeptOnceTheProgramShowsAnother)
{
    plat::setNumberBox(&box, 4, 65535);
    plat::showStored(&box, QString(), 65535);
    EXPECT_EQ(plat::numberIn(&box), std::optional<int64_t>(65535));
    box.setText(QStringLiteral("12"));
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(plat::numberIn(&box), std::nullopt) << "emptied by the operator";
}

TEST_F(ChampNombreTest, ALongTextThatTheProgramPutsIsWholeAndHoldsTyping)
{
    plat::setNumberBox(&box, 2, 32767);
    box.setText(QStringLiteral("12345"));
    EXPECT_EQ(box.text(), QStringLiteral("12345"));
    EXPECT_TRUE(box.hasAcceptableInput());
    EXPECT_EQ(plat::numberIn(&box), std::optional<int64_t>(12345));
    box.setCursorPosition(5);
    QTest::keyClicks(&box, QStringLiteral("6"));
    EXPECT_EQ(box.text(), QStringLiteral("12345"));
    EXPECT_EQ(hooks.beeps, 1);
}

} // namespace
