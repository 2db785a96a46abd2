/*
 * Turns the command line into an Options value that starts from the defaults of its members, and
 * holds the usage text. parseOptions walks the arguments once from left to right, and a local
 * helper takes the value that follows an option. The first bad argument ends the walk with no
 * result and a message in the caller's error text. An option given twice keeps its last value,
 * except --fault, whose entries add up in the order given.
 */
#include "emulator/Options.h"

#include <QStringList>

namespace emu {
namespace {

// The highest --pace accepted; the refusal message takes its upper bound from here too.
constexpr int Max_Pace = 1000;

bool parseAddress(const QString& text, Address& out)
{
    // The last colon splits host from port, so a host may hold colons itself: "::1:2100" gives
    // host "::1" and port 2100. A result of -1 (no colon) or 0 (no host) is refused.
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon <= 0)
        return false;
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    // The range is checked before the cast to 16 bits, which would otherwise turn 65537 into port
    // 1.
    if (!ok || port == 0 || port > 65535)
        return false;
    out.host = text.left(colon);
    out.port = static_cast<quint16>(port);
    return true;
}

} // namespace

QString usage()
{
    return QStringLiteral(
        "usage: vsemu --tcp HOST:PORT --ftp HOST:PORT --data DIR [--seed SEED] "
        "[--fault KIND[:ARG]]... [--acd-delay MS]\n"
        "             [--clock \"YYYY-MM-DD hh:mm\"] [--pace N]\n"
        "  SEED: a built-in name (demo), a folder (a path with a /) of NAME.json files, one per\n"
        "        subsystem, or a file ending in .json holding the members of all of them\n"
        "  MS:   milliseconds the ACD takes to stop or start once a command was accepted (0)\n"
        "  --clock: the server's clock starts there and runs on\n"
        "  N:    calls a second of the outbound campaigns that run (1; 0 stops their calls)\n");
}

std::optional<Options> parseOptions(const QStringList& args, QString& error)
{
    Options o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // Moves the shared index onto the value, so the loop's own increment then lands on the
        // next option. The reference to the option's text stays on the option, which lets later
        // messages still name it.
        const auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size()) {
                error = QStringLiteral("%1 needs a value").arg(a);
                return std::nullopt;
            }
            return args.at(++i);
        };
        if (a == QLatin1String("--tcp") || a == QLatin1String("--ftp")) {
            const auto v = value();
            if (!v)
                return std::nullopt;
            if (!parseAddress(*v, a == QLatin1String("--tcp") ? o.tcp : o.ftp)) {
                error = QStringLiteral("%1: not a HOST:PORT address: %2").arg(a, *v);
                return std::nullopt;
            }
        } else if (a == QLatin1String("--data")) {
            const auto v = value();
            if (!v)
                return std::nullopt;
            o.dataDir = *v;
        } else if (a == QLatin1String("--seed")) {
            const auto v = value();
            if (!v)
                return std::nullopt;
            o.seed = *v;
        } else if (a == QLatin1String("--fault")) {
            const auto v = value();
            if (!v)
                return std::nullopt;
            // Splits at the first colon, so the argument may hold more of them: "a:b:c" gives kind
            // "a" and argument "b:c". Without a colon the argument is empty. The kind is not
            // checked here.
            const qsizetype colon = v->indexOf(u':');
            o.faults.push_back(
                {colon < 0 ? *v : v->left(colon), colon < 0 ? QString() : v->mid(colon + 1)});
        } else if (a == QLatin1String("--acd-delay")) {
            const auto v = value();
            if (!v)
                return std::nullopt;
            bool ok = false;
            const int ms = v->toInt(&ok);
            if (!ok || ms < 0) {
                error = QStringLiteral("--acd-delay: not a number of milliseconds: %1").arg(*v);
                return std::nullopt;
            }
            o.acdDelayMs = ms;
        } else if (a == QLatin1String("--clock")) {
            const auto v = value();
            if (!v)
                return std::nullopt;
            const QDateTime at = QDateTime::fromString(*v, QStringLiteral("yyyy-MM-dd HH:mm"));
            if (!at.isValid()) {
                error =
                    QStringLiteral("--clock: not a \"YYYY-MM-DD hh:mm\" date and time: %1").arg(*v);
                return std::nullopt;
            }
            o.clock = at;
        } else if (a == QLatin1String("--pace")) {
            const auto v = value();
            if (!v)
                return std::nullopt;
            bool ok = false;
            const int pace = v->toInt(&ok);
            if (!ok || pace < 0 || pace > Max_Pace) {
                error = QStringLiteral("--pace: not a number of calls a second from 0 to %1: %2")
                            .arg(Max_Pace)
                            .arg(*v);
                return std::nullopt;
            }
            o.pace = pace;
        } else {
            error = QStringLiteral("unknown argument: %1").arg(a);
            return std::nullopt;
        }
    }
    // Checked after the loop because --data may stand anywhere; an empty value counts as missing.
    if (o.dataDir.isEmpty()) {
        error = QStringLiteral("--data is required");
        return std::nullopt;
    }
    return o;
}

} // namespace emu
