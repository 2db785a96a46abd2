// The mailbox statistics loaded end to end against the server stand-in
// (vsemu) seeded with 5,000 and then 10,000 mailboxes: twice the mailboxes
// must take about twice the time, the server's work included. The 10,000
// load is also set against raw round trips of the requests the console sent
// for it. Target: growth within 2.2x; the last line is the growth ratio.
//
// bench_vsemu [MAILBOXES [RUNS]]: MAILBOXES (5000) and twice as many, RUNS
// (7) runs of each size taking turns.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "bench/Boites.h"
#include "bench/Mediane.h"
#include "bench/ServeurBrut.h"
#include "bench/Vsemu.h"
#include "emulator/Store.h"
#include "platform/Form.h"
#include "protocol/Bloc.h"
#include "protocol/Requetes.h"
#include "session/Passerelle.h"
#include "session/Session.h"
#include "voicemail/FGetParBV.h"
#include "voicemail/FMVEtat.h"
#include "voicemail/Messagerie.h"

#include <sqlite3.h>

namespace {

constexpr int Premier_Numero = 400000;
const char* const Code = "7777";

[[noreturn]] void echec(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::exit(1);
}

// `boites` mailboxes numbered from 400000 (references from 1), each with a
// record and counters that every rule of the screen formats.
QJsonObject graine(int boites)
{
    QJsonArray enregistrements;
    for (int i = 0; i < boites; ++i) {
        enregistrements.append(
            QJsonObject{{"numero", Premier_Numero + i},
                        {"statistiques", QJsonObject{{"nb_msg_lus", i % 50},
                                                     {"nb_msg_non_lus", i % 7},
                                                     {"duree_moy_m", 1},
                                                     {"duree_moy_s", 48},
                                                     {"jour_depot", 9},
                                                     {"mois_depot", 1},
                                                     {"annee_depot", 2026},
                                                     {"heure_depot", 18},
                                                     {"minute_depot", 5},
                                                     {"taux_occupation", i % 100}}}});
    }
    return QJsonObject{
        {"access", QJsonArray{QJsonObject{{"code", Code}, {"profil", 7}, {"type_ligne", 1}}}},
        {"objets",
         QJsonObject{{"boites_vocales", QJsonArray{QJsonObject{{"de", Premier_Numero},
                                                               {"a", Premier_Numero + boites - 1},
                                                               {"nom", "Boîte %i"},
                                                               {"date", "12/03/2026"}}}}}},
        {"boites_vocales", enregistrements}};
}

// One vsemu process with its own store, seeded with `boites` mailboxes.
class Emulateur
{
public:
    explicit Emulateur(int boites) : boites_(boites)
    {
        const QString seed = data_.filePath(QStringLiteral("seed.json"));
        QFile f(seed);
        if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(graine(boites)).toJson()) < 0)
            echec(QStringLiteral("cannot write %1").arg(seed));
        f.close();
        port_ = Port_Libre();
        Lance_Vsemu(process_,
                    {QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:%1").arg(port_),
                     QStringLiteral("--ftp"), QStringLiteral("127.0.0.1:%1").arg(Port_Libre()),
                     QStringLiteral("--data"), data_.path(), QStringLiteral("--seed"), seed});
    }
    ~Emulateur()
    {
        process_.terminate();
        if (!process_.waitForFinished(10000))
            process_.kill();
    }
    Emulateur(const Emulateur&) = delete;
    Emulateur& operator=(const Emulateur&) = delete;

    int boites() const { return boites_; }

    void connecte() const
    {
        Ferme_Connexion();
        Session().Server_Name = QStringLiteral("127.0.0.1");
        Session().Server_Port = QString::number(port_);
        Session().Recv_Timeout = 30;
        if (Ouvre_Session(QString::fromLatin1(Code), 1) != 0)
            echec(QStringLiteral("login refused by the server of %1 mailboxes").arg(boites_));
    }

    // The requests the server took after the first `depuis`, in order.
    std::vector<Bloc_Entete> requetes(qint64 depuis = 0) const
    {
        emu::Store store;
        QString erreur;
        if (!store.open(data_.filePath(QStringLiteral("store.sqlite")), erreur))
            echec(erreur);
        std::vector<Bloc_Entete> entetes;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(store.handle(), "SELECT header FROM journal WHERE id > ?1 ORDER BY id",
                           -1, &s, nullptr);
        sqlite3_bind_int64(s, 1, depuis);
        while (sqlite3_step(s) == SQLITE_ROW) {
            Bloc_Entete h{};
            if (sqlite3_column_bytes(s, 0) == static_cast<int>(sizeof h))
                std::memcpy(&h, sqlite3_column_blob(s, 0), sizeof h);
            entetes.push_back(h);
        }
        sqlite3_finalize(s);
        return entetes;
    }

private:
    QTemporaryDir data_;
    QProcess process_;
    quint16 port_ = 0;
    int boites_;
};

// The statistics screen loaded (not shown) from the server the console is
// logged in to; its time in ms.
double charge(int boites)
{
    QElapsedTimer t;
    t.start();
    FMVEtat& ecran = plat::formInstance<FMVEtat>()();
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    if (ecran.Grid_MVEtat->Rows() != boites + 1 ||
        plat::formInstance<FGetParBV>()().List->count() != boites)
        echec(QStringLiteral("loaded %1 rows, not %2")
                  .arg(ecran.Grid_MVEtat->Rows() - 1)
                  .arg(boites));
    plat::formInstance<FMVEtat>().Unload();
    plat::formInstance<FGetParBV>().Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Reinitialise_Messagerie();
    return ms;
}

// What a server that only copies prepared bytes out answers to the
// statistics' requests: the list's pages, and a mailbox read of the size
// the server gives.
class Reponses
{
public:
    explicit Reponses(int boites) : pages_(boites) {}
    QByteArray operator()(const Bloc_Echange& req) const
    {
        switch (req.Entete.Code_Requete) {
        case Req_Liste_Objets:
            return pages_(req);
        case Req_Lect_Objet:
            return rawAnswer(req.Entete, lecture_.data(), static_cast<int>(lecture_.size()));
        default:
            return rawAnswer(req.Entete, nullptr, 0);
        }
    }

private:
    Pages_Boites pages_;
    std::array<char, Taille_Reponse_BV> lecture_{};
};

} // namespace

int main(int argc, char** argv)
{
    unCoeur();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int boites = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int essais = argc > 2 ? std::atoi(argv[2]) : 7;
    if (boites < 1 || essais < 1)
        echec(QStringLiteral("usage: bench_vsemu [MAILBOXES [RUNS]]"));

    QElapsedTimer graines;
    graines.start();
    const Emulateur petit(boites);
    const Emulateur grand(2 * boites);
    std::printf("two servers seeded with %d and %d mailboxes and started in %.1f s\n", boites,
                2 * boites, static_cast<double>(graines.elapsed()) / 1000);
    std::fflush(stdout);

    // The blocks the console sends for the larger load, replayed raw.
    grand.connecte();
    const qint64 avant = static_cast<qint64>(grand.requetes().size());
    charge(grand.boites());
    std::vector<QByteArray> blocs;
    for (Bloc_Entete h : grand.requetes(avant)) {
        h.Classe_Taille = Taille_Entete;
        blocs.emplace_back(reinterpret_cast<const char*>(&h), Taille_Entete);
    }
    const Reponses reponses(grand.boites());
    ServeurBrut serveurBrut(std::cref(reponses));
    const int fd = rawClient(serveurBrut.port());

    std::vector<double> petitMs;
    std::vector<double> grandMs;
    std::vector<double> brutMs;
    const auto sur = [](const Emulateur& e) {
        return [&e] {
            e.connecte();
            return charge(e.boites());
        };
    };
    Tour_De_Role(essais, petitMs, sur(petit), grandMs, sur(grand),
                 [&] { brutMs.push_back(rawRoundTrips(fd, blocs)); });
    ::close(fd);
    Ferme_Connexion();

    const double p = Mediane(petitMs);
    const double g = Mediane(grandMs);
    const double b = Mediane(brutMs);
    std::printf("mailbox statistics loaded against vsemu, medians of %d runs taking turns: %d "
                "mailboxes %.1f ms, %d mailboxes %.1f ms\n",
                essais, boites, p, 2 * boites, g);
    std::printf("%d mailboxes: %.1f ms against %.1f ms of raw round trips of the same %zu "
                "requests (%.2fx)\n",
                2 * boites, g, b, blocs.size(), g / b);
    std::printf("growth %.2fx for twice the mailboxes (target within 2.2x)\n", g / p);
    std::printf("ratio %.2fx\n", g / p);
    return 0;
}
