// The masked box of a stored value: a text its mask has no places for is
// shown whole, and kept so until the operator edits the box; the first key
// that edits brings the mask back, and a text put back by a check shows
// whole again.

#include <functional>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "platform/ChampMasque.h"

namespace {

class ChampMasqueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        box.setInputMask(QStringLiteral("99:99;_"));
        box.setFixedWidth(40);
    }

    QLineEdit box;
};

TEST_F(ChampMasqueTest, AStoredTextIsShownWholeWhateverTheMask)
{
    const struct
    {
        QString text;
        bool masked;
    } cases[] = {
        {QStringLiteral("07:05"), true},    {QString(), true},
        {QStringLiteral("100:100"), false}, {QStringLiteral("32767:-1"), false},
        {QStringLiteral("-1:-1"), false},   {QStringLiteral("07:255"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        plat::showStoredMasked(&box, c.text);
        EXPECT_EQ(box.text(), c.text.isEmpty() ? QStringLiteral(":") : c.text);
        EXPECT_EQ(box.inputMask().isEmpty(), !c.masked);
        EXPECT_TRUE(plat::showsStoredMasked(&box));
        if (!c.masked) {
            EXPECT_GE(box.width(), box.fontMetrics().horizontalAdvance(c.text));
        }
    }
    plat::showStoredMasked(&box, QStringLiteral("07:05"));
    EXPECT_EQ(box.maximumWidth(), 40) << "a text the mask shows gives the box its width back";
    EXPECT_EQ(box.width(), 40);
}

TEST_F(ChampMasqueTest, TheFirstKeyThatEditsBringsTheMaskBackOverAnEmptyBox)
{
    const struct
    {
        const char* nom;
        std::function<void()> touche;
        QString texte;
    } cases[] = {
        {"digits", [this] { QTest::keyClicks(&box, QStringLiteral("0830")); }, "08:30"},
        {"Backspace", [this] { QTest::keyClick(&box, Qt::Key_Backspace); }, ":"},
        {"Delete", [this] { QTest::keyClick(&box, Qt::Key_Delete); }, ":"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        plat::showStoredMasked(&box, QStringLiteral("100:100"));
        box.selectAll();
        c.touche();
        EXPECT_EQ(box.text(), c.texte);
        EXPECT_EQ(box.inputMask(), QStringLiteral("99:99;_"));
        EXPECT_FALSE(plat::showsStoredMasked(&box));
        EXPECT_EQ(box.maximumWidth(), 40);
    }

    // Keys that edit nothing leave the stored text.
    plat::showStoredMasked(&box, QStringLiteral("-1:-1"));
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClick(&box, Qt::Key_Left);
    QTest::keyClicks(&box, QStringLiteral("a"));
    EXPECT_EQ(box.text(), QStringLiteral("-1:-1"));
    EXPECT_TRUE(plat::showsStoredMasked(&box));
}

TEST_F(ChampMasqueTest, TheStoredTextPutBackShowsWholeUntilTheBoxIsEnteredShowingAnother)
{
    plat::showStoredMasked(&box, QStringLiteral("100:100"));
    box.selectAll();
    QTest::keyClicks(&box, QStringLiteral("2500"));
    ASSERT_EQ(box.text(), QStringLiteral("25:00"));
    // A check refuses 25:00 and gives the text before editing back.
    box.setText(QStringLiteral("100:100"));
    EXPECT_EQ(box.text(), QStringLiteral("100:100"));
    EXPECT_TRUE(plat::showsStoredMasked(&box));

    // Typed so that the mask shows what it made of the stored text, and
    // accepted: once the box is entered again, a text put back is that one.
    box.selectAll();
    QTest::keyClicks(&box, QStringLiteral("1001"));
    ASSERT_EQ(box.text(), QStringLiteral("10:01"));
    QFocusEvent entree(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&box, &entree);
    box.selectAll();
    QTest::keyClicks(&box, QStringLiteral("2500"));
    box.setText(QStringLiteral("10:01"));
    EXPECT_EQ(box.text(), QStringLiteral("10:01"));
    EXPECT_EQ(box.inputMask(), QStringLiteral("99:99;_"));
}

TEST_F(ChampMasqueTest, AnotherTextThatTheProgramPutsGoesThroughTheMask)
{
    plat::showStoredMasked(&box, QStringLiteral("100:100"));
    box.setText(QStringLiteral("12:34"));
    EXPECT_EQ(box.text(), QStringLiteral("12:34"));
    EXPECT_EQ(box.inputMask(), QStringLiteral("99:99;_"));
    plat::showStoredMasked(&box, QStringLiteral("32767:-1"));
    box.clear();
    EXPECT_EQ(box.text(), QStringLiteral(":"));
    EXPECT_FALSE(plat::showsStoredMasked(&box));
}

} // namespace
