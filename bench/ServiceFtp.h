#pragma once

// vsemu's FTP service (vsemu_ftp.py, beside the benchmark) on a free
// loopback port, serving `racine` to the account u/p, and the console's FTP
// transfers pointed at it. Ends the program when the service does not start.

#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QProcess>
#include <QTcpServer>

#include "session/Session.h"
#include "session/Transferts.h"

class Service_Ftp
{
public:
    explicit Service_Ftp(const QString& racine)
    {
        {
            QTcpServer s;
            s.listen(QHostAddress::LocalHost, 0);
            port_ = s.serverPort();
        }
        processus_.start(QStringLiteral("/usr/bin/python3"),
                         {QCoreApplication::applicationDirPath() + QStringLiteral("/vsemu_ftp.py"),
                          QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                          QStringLiteral("--port"), QString::number(port_),
                          QStringLiteral("--root"), racine, QStringLiteral("--user"),
                          QStringLiteral("u"), QStringLiteral("--password"), QStringLiteral("p")});
        if (!processus_.waitForReadyRead(10000)) {
            std::fprintf(stderr, "the FTP service did not start\n");
            std::exit(1);
        }
        Session().Server_Name = QStringLiteral("127.0.0.1");
        Session().Server_Pftp = QString::number(port_);
        Session().Server_User = QStringLiteral("u");
        Session().Server_Pass = QStringLiteral("p");
        Donne_Proprietes_Ftp();
    }
    ~Service_Ftp()
    {
        processus_.terminate();
        processus_.waitForFinished();
    }
    Service_Ftp(const Service_Ftp&) = delete;
    Service_Ftp& operator=(const Service_Ftp&) = delete;

    quint16 port() const { return port_; }

private:
    QProcess processus_;
    quint16 port_ = 0;
};
