/*
 * Checks how Lit_Texte and Lit_Config look up a section and key in the language and configuration
 * files, and what they return when nothing usable is found. Lit_Texte falls back to the default
 * given by the caller; Lit_Config does too, and also writes that default into its file unless told
 * not to. Later tests change the files between two calls, because a lookup must reflect the
 * current content and not an earlier reading. Each test writes its own files into the fixture's
 * directory.
 */
#include "support/SessionFixture.h"

#include <QDateTime>
#include <QFile>

#include "platform/Profile.h"
#include "session/Textes.h"

namespace {

using Textes = SessionFixture;

TEST_F(Textes, NoLanguageFileGivesTheBuiltInFrench)
{
    EXPECT_EQ(Lit_Texte("Mess", "M23", QStringLiteral("Mot de passe incorrecte")),
              QStringLiteral("Mot de passe incorrecte"));
}

// Section and key match whatever their case. A value is cut to 399 characters, so the 450 written
// here come back shortened.
TEST_F(Textes, LanguageFileTranslatesKeyByKey)
{
    dir.write("ihm_lg00.txt", "[Bouton]\r\nOk=Valider\r\nAnnuler=\r\n[Mess]\r\nM23=" +
                                  QByteArray(450, 'y') + "\r\n");
    EXPECT_EQ(Lit_Texte("BOUTON", "Ok", "Ok"), "Valider");
    EXPECT_EQ(Lit_Texte("bouton", "ok", "Ok"), "Valider");
    EXPECT_EQ(Lit_Texte("Bouton", "Annuler", "Annuler"), "Annuler") << "empty counts as absent";
    EXPECT_EQ(Lit_Texte("Mess", "M23", "x"), QString(399, u'y'));
    EXPECT_EQ(Lit_Texte("Mess", "M99", "défaut"), QStringLiteral("défaut"));
}

TEST_F(Textes, CampaignSectionsAreReadUnderTheirSecondName)
{
    // The [FAAPlist] section is a decoy: lib003 exists there alone, so finding it would mean that
    // the name had not been replaced by VEREList.
    dir.write("ihm_lg00.txt", "[VEREList]\r\nlib002=N\xC2\xB0\r\n[verelanc]\r\nlib01=Fichier\r\n"
                              "[FAAPlist]\r\nlib003=jamais lu\r\n");
    const struct
    {
        const char* section;
        const char* cle;
        QString attendu;
    } cas[] = {
        {"FAAPlist", "lib002", QStringLiteral("N°")},
        {"faaplist", "LIB002", QStringLiteral("N°")},
        {"VEREList", "lib002", QStringLiteral("N°")},
        {"FAAPlanc", "lib01", QStringLiteral("Fichier")},
        {"VERELanc", "lib01", QStringLiteral("Fichier")},
        // The file's section of that name is not the one read.
        {"FAAPlist", "lib003", QStringLiteral("défaut")},
        {"FAAPlanc", "lib02", QStringLiteral("défaut")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.cle);
        EXPECT_EQ(Lit_Texte(c.section, c.cle, QStringLiteral("défaut")), c.attendu);
    }
}

TEST_F(Textes, LanguageFileInEitherEncoding)
{
    // The literal is split because a hex escape takes in all the hex digits that follow it: the
    // "a" of "ais" would otherwise become part of \xE7. The first file holds ç as the Latin-1 byte
    // E7, the second as the UTF-8 pair C3 A7.
    dir.write("ihm_lg00.txt", "[LANG]\nlang=Fran\xE7"
                              "ais\n");
    EXPECT_EQ(Lit_Texte("LANG", "lang", ""), QStringLiteral("Français"));
    dir.write("ihm_lg00.txt", "[LANG]\nlang=Fran\xC3\xA7"
                              "ais\n");
    EXPECT_EQ(Lit_Texte("LANG", "lang", ""), QStringLiteral("Français"));
}

TEST_F(Textes, ConfigDefaultIsWrittenBackUnlessAskedNotTo)
{
    dir.write("config.ini",
              "[NET]\r\nServer_port=\r\nServer_name=" + QByteArray(250, 'h') + "\r\n");
    // An empty value counts as missing, so the default is returned and also stored. The long name
    // is cut to 199 characters in the result but keeps its 250 in the file. The last argument, 1,
    // prevents the write, which is why Server_user is not in the file afterwards.
    EXPECT_EQ(Lit_Config("NET", "Server_port", "32000"), "32000");
    EXPECT_EQ(Lit_Config("NET", "Server_name", ""), QString(199, u'h'));
    EXPECT_EQ(Lit_Config("NET", "Server_user", "slegjs", 1), "slegjs");
    EXPECT_EQ(dir.read("config.ini"),
              "[NET]\r\nServer_port=32000\r\nServer_name=" + QByteArray(250, 'h') + "\r\n");
}

// Rewrites a file in place (same inode) and gives it back the modification
// time it had: only the content and the change time differ.
void rewriteKeepingTime(const QString& path, const QByteArray& content)
{
    QFile f(path);
    // ReadWrite does not truncate, so the new content must be as long as the old one; a shorter
    // one would leave the old tail behind.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QDateTime modified = f.fileTime(QFileDevice::FileModificationTime);
    f.write(content);
    // Flushed before the time is put back, since a write reaching the disk later would set a new
    // modification time. A failed ASSERT leaves this helper but not the calling test.
    ASSERT_TRUE(f.flush());
    ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

TEST_F(Textes, AChangedFileIsReadAgain)
{
    dir.write("ihm_lg00.txt", "[Mess]\nM1=avant\n");
    EXPECT_EQ(Lit_Texte("Mess", "M1", "x"), "avant");
    // At once, with the same size.
    dir.write("ihm_lg00.txt", "[Mess]\nM1=apres\n");
    EXPECT_EQ(Lit_Texte("Mess", "M1", "x"), "apres");

    // Long after its last change, then changed with the same size and
    // modification time.
    const QString path = dir.file("ihm_lg00.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Three days back, so that the file does not look freshly changed when it is read next.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-3),
                                  QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(Lit_Texte("Mess", "M1", "x"), "apres");
    // "apres" and "autre" have the same length, so neither size nor modification time reveals this
    // change.
    rewriteKeepingTime(path, "[Mess]\nM1=autre\n");
    EXPECT_EQ(Lit_Texte("Mess", "M1", "x"), "autre");

    QFile::remove(path);
    EXPECT_EQ(Lit_Texte("Mess", "M1", "x"), "x");
}

// After a change made through profile::writeString, the next Lit_Config must return the new value.
// The direct read with an empty default then proves that "vocal" came from the file, where the new
// key follows the existing one.
TEST_F(Textes, AWriteThroughTheWriterIsSeen)
{
    dir.write("config.ini", "[NET]\r\nServer_port=1\r\n");
    EXPECT_EQ(Lit_Config("NET", "Server_port", "32000"), "1");
    ASSERT_TRUE(profile::writeString(Session().Fich_Config, "NET", "Server_port", "2"));
    EXPECT_EQ(Lit_Config("NET", "Server_port", "32000"), "2");
    // A default that Lit_Config writes is read back by the next call.
    EXPECT_EQ(Lit_Config("NET", "Server_name", "vocal"), "vocal");
    EXPECT_EQ(profile::readString(Session().Fich_Config, "NET", "Server_name", "", 200), "vocal");
    EXPECT_EQ(dir.read("config.ini"), "[NET]\r\nServer_port=2\r\nServer_name=vocal\r\n");
}

} // namespace
