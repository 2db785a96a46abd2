#pragma once

// The emulator's request handling without its link: a store in a temporary
// folder, a dispatcher over it, and requests handed to it as the link
// delivers them (the size class of the length sent, the rest of the block
// zeros). The answer comes back into `bloc` as the console reads it.

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "emulator/Dispatcher.h"
#include "emulator/Faults.h"
#include "emulator/Seeder.h"
#include "emulator/Store.h"
#include "protocol/Acces.h"
#include "protocol/Bloc.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "support/TempDir.h"

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void initEmulatorSeeds()
{
    Q_INIT_RESOURCE(seeds);
}

class DispatchFixture : public ::testing::Test
{
protected:
    static constexpr int Statut_Refus = 1;

    // A new store seeded with `members` and the access codes of profiles 7
    // ("7777") and 6 ("6666"), logged in with "7777".
    void start(const QJsonObject& members = {}, const QStringList& faultList = {})
    {
        QJsonObject root = members;
        root["access"] =
            QJsonArray{QJsonObject{{"code", "7777"}, {"profil", 7}, {"type_ligne", 1}},
                       QJsonObject{{"code", "6666"}, {"profil", 6}, {"type_ligne", 1}}};
        open(faultList);
        QString error;
        ASSERT_TRUE(emu::applySeed(*store, root, error)) << error.toStdString();
        login("7777");
    }

    // A new store with the built-in demo seed.
    void startDemo()
    {
        initEmulatorSeeds();
        open({});
        QString error;
        ASSERT_TRUE(emu::applySeed(*store, QStringLiteral("demo"), dir.file("ftp"), error))
            << error.toStdString();
        login("7777");
    }

    // The same store opened again, as a server restarts; a new login.
    void restart()
    {
        dispatcher.reset();
        store.reset();
        store = std::make_unique<emu::Store>();
        QString error;
        ASSERT_TRUE(store->open(path_, error)) << error.toStdString();
        if (servesFtp)
            store->setFtpRoot(dir.file("ftp"));
        dispatcher = std::make_unique<emu::Dispatcher>(*store, &faults);
        login("7777");
    }

    // A greeting of the store's salt and new fresh bytes, as the link sends
    // it; the peer keeps it.
    Bloc_Entete greet()
    {
        peer = emu::Peer{};
        Bloc_Entete greeting{};
        greeting.Marqueur = Valeur_Marqueur;
        greeting.Classe_Taille = Taille_Entete;
        std::memset(greeting.Reserve2, 0x5A, sizeof greeting.Reserve2);
        Ecrit_Accueil(greeting, store->accessSalt(), QByteArray::number(++greetings_));
        peer.greeting = QByteArray(reinterpret_cast<const char*>(&greeting), sizeof greeting);
        return greeting;
    }

    // Logs in as the console does: the greeting's bytes back, the code's
    // proof in the name field.
    void login(const char* code)
    {
        const Bloc_Entete greeting = greet();
        Clear_Bloc_Data(bloc);
        bloc.Entete = greeting;
        kvt_cript(QString::fromLatin1(code), greeting, bloc.Entete.Nom_Requete);
        bloc.Entete.Code_Requete = Req_Login;
        const Bloc_Entete& h = exchange(Taille_Entete);
        ASSERT_EQ(h.Statut, Statut_Ok) << "login " << code << ": " << h.code_err;
        ASSERT_TRUE(peer.loggedIn);
    }

    // Sends the first `length` bytes of `bloc`; the answer replaces it.
    const Bloc_Entete& exchange(int length)
    {
        bloc.Entete.Marqueur = Valeur_Marqueur;
        bloc.Entete.Classe_Taille = Classe_Taille_Pour(length);
        auto request = std::make_unique<Bloc_Echange>();
        std::memcpy(request.get(), &bloc,
                    static_cast<size_t>(std::min(length, bloc.Entete.Classe_Taille)));
        const int code = request->Entete.Code_Requete;
        const emu::Answer answer = dispatcher->dispatch(peer, *request);
        bloc = answer.bloc;
        bloc.Entete.Lg_Data = answer.dataLength;
        EXPECT_EQ(bloc.Entete.Code_Requete, code);
        return bloc.Entete;
    }

    // A request of the header alone.
    const Bloc_Entete& ask(int code)
    {
        Clear_Bloc_Entete(bloc);
        bloc.Entete.Code_Requete = code;
        return exchange(Taille_Entete);
    }

    // The packed bytes the store holds for a record, empty when none.
    QByteArray stored(const QString& kind, const QString& key = QStringLiteral("0")) const
    {
        return store->record(kind, key).value_or(QByteArray());
    }

    TempDir dir;
    // Set before start(): the store serves the FTP tree dir/ftp, so that the
    // seed writes its files there, as vsemu does.
    bool servesFtp{false};
    emu::Faults faults;
    std::unique_ptr<emu::Store> store;
    std::unique_ptr<emu::Dispatcher> dispatcher;
    emu::Peer peer;
    Bloc_Echange bloc{};

private:
    void open(const QStringList& faultList)
    {
        dispatcher.reset();
        store.reset();
        // A fresh file each time: a test may start over within one case.
        path_ = dir.file(QStringLiteral("store%1.sqlite").arg(++opened_));
        faults = emu::Faults();
        std::vector<emu::Fault> parsed;
        for (const QString& f : faultList) {
            const qsizetype colon = f.indexOf(u':');
            parsed.push_back({f.left(colon), f.mid(colon + 1)});
        }
        QString error;
        ASSERT_TRUE(faults.parse(parsed, error)) << error.toStdString();
        store = std::make_unique<emu::Store>();
        ASSERT_TRUE(store->open(path_, error)) << error.toStdString();
        if (servesFtp)
            store->setFtpRoot(dir.file("ftp"));
        dispatcher = std::make_unique<emu::Dispatcher>(*store, &faults);
    }

    QString path_;
    int opened_{0};
    int greetings_{0};
};

// A seed given as a file to a new store: refused with an error that holds
// `says`, the store keeping none of the records of `kinds` (the objects
// that came first included).
inline void expectSeedRefused(const QJsonObject& seed, const char* says,
                              std::initializer_list<const char*> kinds)
{
    TempDir dir;
    emu::Store s;
    QString error;
    ASSERT_TRUE(s.open(dir.file("store.sqlite"), error));
    dir.write("seed.json", QJsonDocument(seed).toJson());
    EXPECT_FALSE(emu::applySeed(s, dir.file("seed.json"), dir.file("ftp"), error));
    EXPECT_TRUE(error.contains(QString::fromUtf8(says))) << error.toStdString();
    for (const char* kind : kinds)
        EXPECT_TRUE(s.records(QLatin1String(kind)).empty()) << kind;
}

template <typename T> QByteArray bytesOf(const T& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
}
