#pragma once

// The server stand-in started by a benchmark: vsemu next to the benchmark,
// on free loopback ports, waited for until it listens.

#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>

// A loopback port no one listens on now.
inline quint16 Port_Libre()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// Starts vsemu with `arguments` in `process` and returns once it listens;
// a server that does not start ends the benchmark with what it said.
inline void Lance_Vsemu(QProcess& process, const QStringList& arguments)
{
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/vsemu"), arguments);
    QByteArray sortie;
    QElapsedTimer t;
    t.start();
    while (!sortie.contains("vsemu: listening on")) {
        if (t.elapsed() > 120000 || process.state() == QProcess::NotRunning) {
            std::fprintf(stderr, "vsemu did not start:\n%s\n", sortie.constData());
            std::exit(1);
        }
        process.waitForReadyRead(200);
        sortie += process.readAll();
    }
}
