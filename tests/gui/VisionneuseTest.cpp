#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "session/Visionneuse.h"
#include "support/TempDir.h"

namespace {

TEST(Visionneuse, ShowsTheFileReadOnlyInEitherEncoding)
{
    TempDir dir;
    dir.write("evenement.log", "ligne 1 : d\xE9marrage\r\nligne 2 : arr\xEAt\r\n");
    Visionneuse v(dir.file("evenement.log"));
    EXPECT_EQ(v.windowTitle(), QStringLiteral("evenement.log"));
    EXPECT_EQ(v.texte(), QStringLiteral("ligne 1 : démarrage\nligne 2 : arrêt\n"));
    EXPECT_TRUE(v.findChild<QPlainTextEdit*>()->isReadOnly());

    dir.write("utf8.log", "d\xC3\xA9marrage");
    EXPECT_EQ(Visionneuse(dir.file("utf8.log")).texte(), QStringLiteral("démarrage"));
}

TEST(Visionneuse, NoFileGivesAnEmptyUntitledWindow)
{
    Visionneuse v{QString()};
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Sans titre"));
    EXPECT_TRUE(v.texte().isEmpty());
}

TEST(Visionneuse, FindSelectsTheNextOccurrenceAndWrapsAround)
{
    TempDir dir;
    dir.write("a.log", "agent 12\nagent 15\ngroupe 2\n");
    Visionneuse v(dir.file("a.log"));
    v.show();
    auto* edit = v.findChild<QPlainTextEdit*>();
    ASSERT_TRUE(v.cherche(QStringLiteral("agent")));
    EXPECT_EQ(edit->textCursor().blockNumber(), 0);
    ASSERT_TRUE(v.cherche(QStringLiteral("agent")));
    EXPECT_EQ(edit->textCursor().blockNumber(), 1);
    ASSERT_TRUE(v.cherche(QStringLiteral("agent")));
    EXPECT_EQ(edit->textCursor().blockNumber(), 0) << "wraps around";
    EXPECT_FALSE(v.cherche(QStringLiteral("absent")));

    // Ctrl+F opens the search field.
    QApplication::setActiveWindow(&v);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    QTest::keyClick(&v, Qt::Key_F, Qt::ControlModifier);
    auto* field = v.findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->isVisible());
}

} // namespace
