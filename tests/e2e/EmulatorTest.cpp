#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "support/Emulator.h"

namespace {

TEST(Emulator, StartsCreatesItsDataAndStopsCleanlyOnSigterm)
{
    Emulator emu;
    ASSERT_TRUE(emu.started()) << emu.output().toStdString();
    EXPECT_TRUE(QFileInfo(emu.dataDir() + "/ftp").isDir());
    EXPECT_TRUE(QFile::exists(emu.dataDir() + "/store.sqlite"));
    EXPECT_EQ(emu.stop(), 0);
}

TEST(Emulator, RefusesABadCommandLine)
{
    const QString program = QStringLiteral(VSEMU_PATH);
    const struct
    {
        QStringList args;
        const char* says;
    } cases[] = {
        {{}, "--data is required"},
        {{"--data", "/tmp/x", "--tcp", "nohost"}, "not a HOST:PORT"},
        {{"--data", "/tmp/x", "--tcp", "127.0.0.1:99999"}, "not a HOST:PORT"},
        {{"--data"}, "needs a value"},
        {{"--data", "/tmp/x", "--bogus"}, "unknown argument"},
    };
    for (const auto& c : cases) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, c.args);
        ASSERT_TRUE(p.waitForFinished(5000));
        EXPECT_EQ(p.exitCode(), 2) << c.says;
        EXPECT_TRUE(p.readAll().contains(c.says)) << c.says;
    }
}

} // namespace
