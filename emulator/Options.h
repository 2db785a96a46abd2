#pragma once

#include <optional>
#include <vector>

#include <QDateTime>
#include <QString>

namespace emu {

struct Address
{
    QString host;
    quint16 port = 0;
};

struct Fault
{
    QString kind;
    QString arg;
};

struct Options
{
    Address tcp{QStringLiteral("127.0.0.1"), 32000};
    Address ftp{QStringLiteral("127.0.0.1"), 21};
    QString dataDir;
    QString seed;
    std::vector<Fault> faults;
    // How long the ACD takes to stop or start once a command was accepted.
    int acdDelayMs = 0;
    // Where the server's clock starts (it runs on from there); none keeps
    // the clock the store holds.
    std::optional<QDateTime> clock;
    // Calls a second of the campaigns that run.
    int pace = 1;
};

// Parses the command line (without the program name). On error returns
// nothing and sets `error`.
std::optional<Options> parseOptions(const QStringList& args, QString& error);

QString usage();

} // namespace emu
