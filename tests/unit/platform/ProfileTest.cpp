/*
 * Checks reading and writing of INI-style files through `profile::readString` and
 * `profile::writeString`, against real files in temporary directories. Two tables of cases drive
 * most of it: a read case lays down raw bytes and compares the text returned, a write case
 * compares the whole file afterwards. Working in bytes keeps line breaks and text encoding part of
 * what is checked. The last test writes to a file of arbitrary bytes, then reads the new value
 * back.
 */
#include <gtest/gtest.h>

#include "platform/Profile.h"
#include "support/TempDir.h"

namespace {

struct ReadCase
{
    const char* name;
    QByteArray content;
    const char* section;
    const char* key;
    // Counts one place more than the longest result: 400 gives at most 399 characters, 200 at most
    // 199.
    int buffer;
    QString expected; // the default is "DEF"
};

TEST(Profile, ReadsLikeThePrivateProfileFunctions)
{
    // 450 characters exceed both buffer sizes used below, so each cut shows.
    const QByteArray longValue = "k=" + QByteArray(450, 'x') + "\r\n";
    // The zero-character case passes its length, 12, because a `QByteArray` built from a plain
    // literal would stop at the zero. The accented literals are split before "ais" because `a` is
    // a hex digit and would be taken into the escape.
    const ReadCase cases[] = {
        {"absent file section", "", "NET", "k", 400, "DEF"},
        {"absent key", "[NET]\r\nother=1\r\n", "NET", "k", 400, "DEF"},
        {"empty value is returned empty", "[NET]\r\nk=\r\n", "NET", "k", 400, ""},
        {"value trimmed", "[NET]\r\n  k  =  a b  \r\n", "NET", "k", 400, "a b"},
        {"section case", "[Bouton]\nOk=Valider\n", "BOUTON", "ok", 400, "Valider"},
        {"section blanks", "[ Bouton ]\nOk=V\n", "bouton", "OK", 400, "V"},
        {"first section wins", "[A]\nk=1\n[a]\nk=2\nj=3\n", "A", "j", 400, "DEF"},
        {"first key wins", "[A]\nk=1\nK=2\n", "A", "k", 400, "1"},
        {"key of another section", "[A]\nx=1\n[B]\nk=2\n", "A", "k", 400, "DEF"},
        {"no escapes", "[A]\nk=c:\\temp\\n\n", "A", "k", 400, "c:\\temp\\n"},
        {"quotes removed", "[A]\nk=\"a b\"\n", "A", "k", 400, "a b"},
        {"one quote kept", "[A]\nk=\"ab\n", "A", "k", 400, "\"ab"},
        {"equals in value", "[A]\nk=a=b\n", "A", "k", 400, "a=b"},
        {"cut at 399", "[A]\r\n" + longValue, "A", "k", 400, QString(399, u'x')},
        {"cut at 199", "[A]\r\n" + longValue, "A", "k", 200, QString(199, u'x')},
        {"zero character", QByteArray("[A]\nk=ab\0cd\n", 12), "A", "k", 400, "ab"},
        {"windows-1252",
         "[A]\nk=Fran\xE7"
         "ais\n",
         "A", "k", 400, QStringLiteral("Français")},
        {"utf-8",
         "[A]\nk=Fran\xC3\xA7"
         "ais\n",
         "A", "k", 400, QStringLiteral("Français")},
        {"utf-8 bom", "\xEF\xBB\xBF[A]\nk=1\n", "A", "k", 400, "1"},
        {"no line break at end", "[A]\nk=1", "A", "k", 400, "1"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("f.ini", c.content);
        EXPECT_EQ(profile::readString(dir.file("f.ini"), c.section, c.key, "DEF", c.buffer),
                  c.expected)
            << c.name;
    }
}

TEST(Profile, MissingFileGivesTheDefault)
{
    TempDir dir;
    EXPECT_EQ(profile::readString(dir.file("none.ini"), "A", "k", "DEF", 400), "DEF");
}

struct WriteCase
{
    const char* name;
    // Empty means that no file is created before the write.
    QByteArray before;
    const char* section;
    const char* key;
    // UTF-8 whatever the file's encoding: the bytes C3 A9 must reach a windows-1252 file as the
    // single byte E9.
    const char* value;
    QByteArray after;
};

TEST(Profile, WriteChangesOneLineAndKeepsTheRest)
{
    // A replaced line takes the caller's spelling of the key, `recv_timeout` for `Recv_timeout`,
    // while the section header keeps its own. Added lines follow the file's line breaks, CRLF or
    // LF.
    const WriteCase cases[] = {
        {"new file", "", "NET", "Recv_timeout", "30", "[NET]\nRecv_timeout=30\n"},
        {"replace keeps neighbours and comments",
         "; mine\r\n[NET]\r\nA = 1 \r\nRecv_timeout=900\r\nB=2\r\n\r\n[CONFIG]\r\nX=1\r\n", "net",
         "recv_timeout", "600",
         "; mine\r\n[NET]\r\nA = 1 \r\nrecv_timeout=600\r\nB=2\r\n\r\n[CONFIG]\r\nX=1\r\n"},
        {"add at end of section before blank lines", "[NET]\r\nA=1\r\n\r\n[CONFIG]\r\nX=1\r\n",
         "NET", "B", "2", "[NET]\r\nA=1\r\nB=2\r\n\r\n[CONFIG]\r\nX=1\r\n"},
        {"add to last section without final line break", "[NET]\nA=1", "NET", "B", "2",
         "[NET]\nA=1\nB=2\n"},
        {"new section at end", "[NET]\nA=1\n", "CONFIG", "Path", "/x",
         "[NET]\nA=1\n[CONFIG]\nPath=/x\n"},
        {"new section after text without line break", "[NET]\nA=1", "CONFIG", "P", "1",
         "[NET]\nA=1\n[CONFIG]\nP=1\n"},
        {"empty value replaced", "[NET]\nServer_port=\n", "NET", "Server_port", "32000",
         "[NET]\nServer_port=32000\n"},
        {"windows-1252 file stays windows-1252", "[A]\nt=\xE9t\xE9\n", "A", "u", "\xC3\xA9",
         "[A]\nt=\xE9t\xE9\nu=\xE9\n"},
        {"empty section", "[A]\n[B]\nk=1\n", "A", "k", "2", "[A]\nk=2\n[B]\nk=1\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        if (!c.before.isEmpty())
            dir.write("f.ini", c.before);
        // A failed write ends the whole test, later cases included; a mismatch in the bytes below
        // lets them run.
        ASSERT_TRUE(
            profile::writeString(dir.file("f.ini"), c.section, c.key, QString::fromUtf8(c.value)))
            << c.name;
        EXPECT_EQ(dir.read("f.ini"), c.after) << c.name;
    }
}

TEST(Profile, BinaryFileIsReadWithoutHarmAndKeptByteForByte)
{
    QByteArray junk;
    // 37 is odd, so the 512 steps go through all 256 byte values twice, zero and line breaks
    // included.
    for (int i = 0; i < 512; ++i)
        junk.append(static_cast<char>((i * 37) & 0xFF));
    TempDir dir;
    dir.write("f.ini", junk);
    EXPECT_EQ(profile::readString(dir.file("f.ini"), "NET", "Server_port", "32000", 200), "32000");
    ASSERT_TRUE(profile::writeString(dir.file("f.ini"), "NET", "Server_port", "32000"));
    const QByteArray after = dir.read("f.ini");
    EXPECT_TRUE(after.startsWith(junk));
    // The default is now "x", so "32000" can only come from the file.
    EXPECT_EQ(profile::readString(dir.file("f.ini"), "NET", "Server_port", "x", 200), "32000");
}

} // namespace
