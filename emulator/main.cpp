// vsemu: the voice server's stand-in. Listens for the console on its TCP
// address, keeps its records in DIR/store.sqlite and serves DIR/ftp/.

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QTextStream>

#include "emulator/Admin.h"
#include "emulator/Faults.h"
#include "emulator/FtpService.h"
#include "emulator/Options.h"
#include "emulator/Seeder.h"
#include "emulator/Server.h"
#include "emulator/Store.h"

namespace {

int gSignalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(gSignalPipe[1], &c, 1);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Q_INIT_RESOURCE(seeds);
    QTextStream err(stderr);

    QString error;
    const auto options = emu::parseOptions(QCoreApplication::arguments().mid(1), error);
    if (!options) {
        err << "vsemu: " << error << "\n" << emu::usage();
        return 2;
    }

    const QDir data(options->dataDir);
    if (!QDir().mkpath(data.absolutePath()) ||
        !QDir().mkpath(data.filePath(QStringLiteral("ftp")))) {
        err << "vsemu: cannot create " << data.absolutePath() << "/ftp\n";
        return 1;
    }

    emu::Store store;
    if (!store.open(data.filePath(QStringLiteral("store.sqlite")), error)) {
        err << "vsemu: cannot open the store: " << error << "\n";
        return 1;
    }
    store.setFtpRoot(data.filePath(QStringLiteral("ftp")));

    // The clock first: a seed's campaigns start from it.
    if (options->clock &&
        !emu::Admin(store).setClock(options->clock->date(), options->clock->time())) {
        err << "vsemu: --clock: the server's clock cannot be set there\n";
        return 2;
    }
    // Calls a second of the campaigns, on every run whatever the store held.
    store.setSetting(QStringLiteral("campaign_pace"), QString::number(options->pace));

    if (!options->seed.isEmpty()) {
        if (store.isNew()) {
            if (!emu::applySeed(store, options->seed, data.filePath(QStringLiteral("ftp")),
                                error)) {
                err << "vsemu: " << error << "\n";
                return 1;
            }
        } else if (store.setting(QStringLiteral("seed")) != options->seed) {
            err << "vsemu: the store already holds data; the seed " << options->seed
                << " is not applied\n";
        }
    }

    // The ACD's stop and start take this long on every run, whatever the
    // store held.
    store.setSetting(QStringLiteral("acd_delay"), QString::number(options->acdDelayMs));

    // SIGTERM and SIGINT end the event loop through a pipe, so that the
    // store and the FTP child are closed cleanly.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe) != 0) {
        err << "vsemu: socketpair failed\n";
        return 1;
    }
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    QSocketNotifier notifier(gSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        char c;
        [[maybe_unused]] const auto n = ::read(gSignalPipe[0], &c, 1);
        QCoreApplication::quit();
    });

    // The FTP service first: once the TCP port accepts, both are ready.
    emu::Faults faults;
    if (!faults.parse(options->faults, error)) {
        err << "vsemu: " << error << "\n";
        return 2;
    }
    emu::FtpService ftp;
    if (!ftp.start(options->ftp, data.filePath(QStringLiteral("ftp")), faults, error)) {
        err << "vsemu: " << error << "\n";
        return 1;
    }
    emu::Server server(store, faults);
    if (!server.start(*options, error)) {
        err << "vsemu: " << error << "\n";
        return 1;
    }
    err << "vsemu: listening on " << options->tcp.host << ":" << options->tcp.port << ", FTP on "
        << options->ftp.host << ":" << options->ftp.port << " (user "
        << emu::FtpService::userFor(options->ftp.port) << "), data in " << data.absolutePath()
        << "\n";
    err.flush();

    const int rc = QCoreApplication::exec();
    server.stop();
    ftp.stop();
    err << "vsemu: stopped\n";
    return rc;
}
