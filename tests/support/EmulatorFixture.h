#pragma once

// A fresh session and a vsemu process started by the test: from the demo
// seed or from a seed file, with faults, and a login with an access code.

#include <memory>
#include <optional>
#include <vector>

#include <QFile>

#include "emulator/Store.h"
#include "protocol/Bloc.h"
#include "protocol/Requetes.h"
#include "session/Passerelle.h"
#include "session/Session.h"
#include "session/Transferts.h"
#include "support/Emulator.h"
#include "support/Events.h"
#include "support/SessionFixture.h"

class EmulatorFixture : public SessionFixture
{
protected:
    void TearDown() override
    {
        Ferme_Connexion();
        SessionFixture::TearDown();
    }

    // Starts vsemu from `seed` (a seed name or file) with each fault
    // ("KIND[:ARG]") and any further options ("--acd-delay", "500"),
    // stopping the one before.
    void startEmulator(const QString& seed, const QStringList& faults = {},
                       const QStringList& options = {})
    {
        if (emu) {
            Ferme_Connexion();
            EXPECT_EQ(emu->stop(), 0) << emu->output().toStdString();
        }
        QStringList args{QStringLiteral("--seed"), seed};
        for (const QString& f : faults)
            args << QStringLiteral("--fault") << f;
        args << options;
        emu = std::make_unique<Emulator>(args);
        ASSERT_TRUE(emu->started()) << emu->output().toStdString();
    }

    // The options that start the server's clock at `when` ("YYYY-MM-DD
    // hh:mm") with its campaigns calling `pace` times a second.
    static QStringList clockAt(const QString& when, int pace = 1)
    {
        return {QStringLiteral("--clock"), when, QStringLiteral("--pace"), QString::number(pace)};
    }

    // The demo server, whose access codes open each profile.
    void startDemo(const QStringList& faults = {}, const QStringList& options = {})
    {
        startEmulator(QStringLiteral("demo"), faults, options);
    }

    // The start-up variables of a session on the emulator.
    void pointAtEmulator()
    {
        Session().Server_Name = emu->host();
        Session().Server_Port = QString::number(emu->port());
        Session().Recv_Timeout = 5;
        Session().Cmd_Pftp = QStringLiteral("21");
    }

    // The emulator's FTP service with its account for any port but 21, the
    // working folder `temp` of the test's folder, handed to the FTP control.
    void compteFtp()
    {
        Etat_Session& s = Session();
        s.Server_Pftp = QString::number(emu->ftpPort());
        s.Server_User = QStringLiteral("cmb_nqf_ylvp");
        s.Server_Pass = QStringLiteral("mobvkerz");
        s.Path_Temp = dir.file(QStringLiteral("temp"));
        Donne_Proprietes_Ftp();
    }

    // What the emulator's FTP service holds at `path`; empty when nothing.
    QByteArray serverContent(const QString& path) const
    {
        QFile f(emu->ftpRoot() + u'/' + path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The uploads the FTP service received, oldest first.
    QStringList received() const
    {
        QFile f(emu->dataDir() + QStringLiteral("/received.log"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // The uploads received once there are `n` of them (or the wait gave
    // up): the service notes an upload just after it acknowledges it, so a
    // test that an upload arrived waits for its line.
    QStringList receivedAtLeast(qsizetype n) const
    {
        waitFor([&] { return received().size() >= n; });
        return received();
    }

    // A trace viewer that writes how it was called into viewer.out of the
    // test's folder, and stays up a moment as a real one does.
    void recordingViewer()
    {
        dir.write("viewer.sh", "#!/bin/sh\nprintf '%s:%s' \"$#\" \"$1\" > \"" +
                                   dir.file("viewer.out").toUtf8() + "\"\nsleep 0.3\n");
        QFile::setPermissions(dir.file("viewer.sh"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Session().Visionneuse = QStringList{dir.file("viewer.sh")};
    }

    // Opens the link and logs in with `code`.
    void connecte(const QString& code)
    {
        pointAtEmulator();
        ASSERT_EQ(Ouvre_Session(code, 1), 0) << code.toStdString();
    }

    // A request of the test's own over the console's link, once answered:
    // the server takes a link's requests in order and journals each before
    // it answers, so every request the console sent before this one is in
    // the journal by then. A test that the console sent nothing checks
    // after it.
    void marque()
    {
        auto bloc = std::make_unique<Bloc_Echange>();
        Clear_Bloc_Entete(*bloc);
        bloc->Entete.Code_Requete = Req_Existe;
        ASSERT_EQ(Echange_Bloc(*bloc), Echange::Repondue);
    }

    // The requests of `code` the server took, oldest first.
    std::vector<Bloc_Entete> journal(int code) const
    {
        emu::Store store;
        QString error;
        EXPECT_TRUE(store.open(emu->dataDir() + "/store.sqlite", error));
        return store.journalOf(code);
    }

    // The codes of every request the server took, oldest first.
    std::vector<int> codes() const
    {
        emu::Store store;
        QString error;
        EXPECT_TRUE(store.open(emu->dataDir() + "/store.sqlite", error));
        return store.journalCodes();
    }

    // The record the server keeps for object `numero` of `kind` (a kind
    // whose objects go by their number alone).
    template <typename T> std::optional<T> stored(int kind, int numero) const
    {
        emu::Store store;
        QString error;
        EXPECT_TRUE(store.open(emu->dataDir() + "/store.sqlite", error));
        return store.recordAs<T>(QStringLiteral("enreg/%1").arg(kind),
                                 QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')));
    }

    // Puts `value` in the server's store as the record of object `numero` of
    // `kind`, in place of what it kept.
    template <typename T> void storeRecord(int kind, int numero, const T& value) const
    {
        emu::Store store;
        QString error;
        ASSERT_TRUE(store.open(emu->dataDir() + "/store.sqlite", error));
        ASSERT_TRUE(store.setRecord(QStringLiteral("enreg/%1").arg(kind),
                                    QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')),
                                    value));
    }

    std::unique_ptr<Emulator> emu;
};
