// The cost of one login: the whole Ouvre_Session against the server
// stand-in in this process (connection, greeting, proof, answer), and the
// proof alone (the code's key derivation and its HMAC), against the budget of
// 50 ms. Prints the ratio to the budget; target: under 1x.

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include "bench/Mediane.h"
#include "emulator/Faults.h"
#include "emulator/Seeder.h"
#include "emulator/Server.h"
#include "emulator/Store.h"
#include "protocol/Acces.h"
#include "session/Passerelle.h"
#include "session/Session.h"

namespace {

// Seeds a temporary store with one access code, starts a server on it and points the session at
// that server's port, then runs two timed loops of equal length. The first goes through
// Ouvre_Session and checks each result; the second calls kvt_cript alone, with the same code and
// the store's own salt. The store has to be filled before the server starts, and the port is known
// only afterwards. The budget affects the printed ratio, not the exit status.
constexpr double Budget_Ms = 50;
constexpr int Essais = 21;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir data;
    emu::Store store;
    QString error;
    // The code and profile here must match the login call and the profile check below, or the
    // first round ends the run.
    const QJsonObject seed{
        {"access", QJsonArray{QJsonObject{{"code", "7777"}, {"profil", 7}, {"type_ligne", 1}}}}};
    if (!store.open(data.filePath(QStringLiteral("store.sqlite")), error) ||
        !emu::applySeed(store, seed, error)) {
        std::fprintf(stderr, "store: %s\n", qPrintable(error));
        return 1;
    }
    emu::Faults faults;
    emu::Server server(store, faults);
    emu::Options options;
    // Port 0 lets the system pick a free one, which server.port() gives after the start.
    options.tcp.port = 0;
    if (!server.start(options, error)) {
        std::fprintf(stderr, "server: %s\n", qPrintable(error));
        return 1;
    }
    Session().Server_Name = QStringLiteral("127.0.0.1");
    Session().Server_Port = QString::number(server.port());
    Session().Recv_Timeout = 30;

    std::vector<double> login;
    for (int essai = 0; essai < Essais; ++essai) {
        QElapsedTimer t;
        t.start();
        const int resultat = Ouvre_Session(QStringLiteral("7777"), 1);
        login.push_back(t.nsecsElapsed() / 1e6);
        if (resultat != 0 || Session().Profil_Acces != 7) {
            std::fprintf(stderr, "login failed: %d\n", resultat);
            return 1;
        }
    }
    Ferme_Connexion();

    std::vector<double> preuve;
    Bloc_Entete accueil{};
    // The greeting is built once, outside the clock, with fixed filler bytes as its random part,
    // so the loop times only the proof.
    Ecrit_Accueil(accueil, store.accessSalt(), QByteArray(Taille_Alea_Accueil, 'a'));
    uint8_t champ[Taille_Code_Chiffre];
    for (int essai = 0; essai < Essais; ++essai) {
        QElapsedTimer t;
        t.start();
        kvt_cript(QStringLiteral("7777"), accueil, champ);
        preuve.push_back(t.nsecsElapsed() / 1e6);
    }

    // A median of 20 ms would give 20 / 50, a ratio of 0.40x. The proof is timed separately and is
    // not subtracted from the whole.
    const double l = Mediane(login);
    std::printf("login: whole %.1f ms, of which the proof %.1f ms (%d rounds; medians of %d), "
                "budget %.0f ms, ratio %.2fx (target under 1x)\n",
                l, Mediane(preuve), Iterations_Acces, Essais, Budget_Ms, l / Budget_Ms);
    return 0;
}
