/*
 * Drives the log viewer with temporary files whose exact bytes the tests write. Latin-1 or UTF-8
 * bytes go in, and texte() is compared with the decoded text, its line breaks reduced to \n. The
 * size limit is tried from above and exactly at it. The search test shows the window, because its
 * shortcut check needs an active one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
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

    // Read as Latin-1, C3 A9 would give two characters; a single é shows that UTF-8 was
    // recognised. In the first file, E9 followed by m is not valid UTF-8.
    dir.write("utf8.log", "d\xC3\xA9marrage");
    EXPECT_EQ(Visionneuse(dir.file("utf8.log")).texte(), QStringLiteral("démarrage"));
}

// A log larger than the viewer holds shows its end from a whole line on,
// after a line saying how much was left out; one that fits shows whole.
TEST(Visionneuse, LargeLogShowsItsLastPartAndSaysWhatWasLeftOut)
{
    TempDir dir;
    // 128-byte lines, the first of the shown part cut in two by the limit,
    // and a last line without its line break.
    constexpr qint64 L = 128;
    // Nine digits, a space, the five letters of début and the line break take 16 bytes; 112 dots
    // fill the line to 128.
    const QByteArray points(L - 16, '.');
    const qint64 lignes = Taille_Max_Visionneuse / L + 1000;
    QByteArray octets;
    octets.reserve(lignes * L + 8);
    // The literal is split after \xE9 because a hex escape takes in the hex digits that follow,
    // and b is one.
    for (qint64 n = 0; n < lignes; ++n)
        octets += QByteArray::number(n).rightJustified(9, '0') +
                  " d\xE9"
                  "but" +
                  points + '\n';
    octets += "derni\xE8re";
    const qint64 taille = octets.size();
    const qint64 debut = taille - Taille_Max_Visionneuse;
    const qint64 premiere = (debut + L - 1) / L; // the first whole line shown
    ASSERT_NE(debut % L, 0);
    dir.write("grand.log", octets);
    octets.clear();

    const QString texte = Visionneuse(dir.file("grand.log")).texte();
    const qsizetype saut = texte.indexOf(u'\n');
    const QString note = texte.left(saut);
    const QLocale francais(QLocale::French, QLocale::France);
    EXPECT_TRUE(note.contains(francais.toString(premiere * L) + QStringLiteral(" octets")))
        << note.toStdString();
    EXPECT_TRUE(note.contains(francais.toString(taille))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("seule la fin du fichier est montrée")));
    EXPECT_TRUE(texte.mid(saut + 1).startsWith(QString::number(premiere).rightJustified(9, u'0') +
                                               QStringLiteral(" début.")));
    EXPECT_TRUE(texte.endsWith(QStringLiteral(".\ndernière")));
    // Sizes in characters and bytes agree here because Latin-1 has one byte per character and the
    // lines end in \n alone.
    EXPECT_EQ(texte.size() - saut - 1, (lignes - premiere) * L + 8);

    // At the limit, the whole file and no note.
    QByteArray ligne(L - 1, 'a');
    ligne += '\n';
    dir.write("juste.log", ligne.repeated(Taille_Max_Visionneuse / L));
    const QString juste = Visionneuse(dir.file("juste.log")).texte();
    EXPECT_EQ(juste.size(), Taille_Max_Visionneuse);
    EXPECT_TRUE(juste.startsWith(u'a'));
}

TEST(Visionneuse, NoFileGivesAnEmptyUntitledWindow)
{
    // Braces, because v(QString()) would declare a function.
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
