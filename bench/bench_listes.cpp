// The mailbox picker with 10,000 mailboxes (64 pages of 157) built, loaded
// and shown until painted, against 64 raw round trips of the same bytes.
// Target: within 1.5x; the last line is the ratio.

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>

#include "bench/Boites.h"
#include "bench/Console.h"
#include "bench/Mediane.h"
#include "bench/ServeurBrut.h"
#include "platform/ListeControle.h"
#include "platform/ModeleListe.h"
#include "platform/Wsock.h"
#include "protocol/Bloc.h"
#include "session/FrmListe.h"
#include "session/Passerelle.h"
#include "session/Procedur.h"
#include "session/Session.h"

namespace {

constexpr int Boites = 10000;

} // namespace

int main(int argc, char** argv)
{
    unCoeur();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Pages_Boites pages(Boites);
    const int nbPages = pages.count();

    ServeurBrut serveurBrut(std::cref(pages));
    const int fd = rawClient(serveurBrut.port());
    const auto brut = [&] {
        QElapsedTimer t;
        t.start();
        Bloc_Echange req{};
        req.Entete.Marqueur = Valeur_Marqueur;
        req.Entete.Classe_Taille = 512;
        req.Entete.Code_Requete = 206;
        req.Entete.Type_Objet = 5;
        req.Entete.Nb_Max = 157;
        for (int p = 0; p < nbPages; ++p) {
            req.Entete.Index_Debut = p * 157;
            if (!rawRoundTrip(fd, reinterpret_cast<const char*>(req.octets()), 512)) {
                std::fprintf(stderr, "raw exchange failed\n");
                std::exit(1);
            }
        }
        return t.nsecsElapsed() / 1e6;
    };

    ServeurBrut serveur(std::cref(pages));
    Relie_Console(serveur.port());
    std::vector<double> montre;
    const auto console = [&] {
        QElapsedTimer t;
        t.start();
        FrmListBV picker;
        picker.Load();
        const double charge = t.nsecsElapsed() / 1e6;
        picker.show();
        QCoreApplication::processEvents();
        const double ms = t.nsecsElapsed() / 1e6;
        montre.push_back(ms - charge);
        if (picker.Liste[0]->count() != Boites) {
            std::fprintf(stderr, "loaded %d mailboxes, not %d\n", picker.Liste[0]->count(), Boites);
            std::exit(1);
        }
        return ms;
    };

    // The loader alone, into a model that no window shows.
    std::vector<double> chargeurMs;
    const auto chargeur = [&] {
        plat::ModeleListe modele;
        QElapsedTimer t;
        t.start();
        Charge_Liste_BV(plat::ListeControle(&modele, 0), plat::ListeControle(&modele, 1));
        chargeurMs.push_back(t.nsecsElapsed() / 1e6);
    };

    // The two sides take turns at going first.
    std::vector<double> brutMs;
    std::vector<double> consoleMs;
    Tour_De_Role(9, brutMs, brut, consoleMs, console, chargeur);
    ::close(fd);
    Ferme_Connexion();

    const double b = Mediane(brutMs);
    const double c = Mediane(consoleMs);
    std::printf("showing the loaded picker: %.1f ms; the list loader alone, without the window: "
                "%.1f ms (%.2fx of the raw round trips)\n",
                Mediane(montre), Mediane(chargeurMs), Mediane(chargeurMs) / b);
    std::printf("10000 mailboxes, %d ready-made pages, medians of 9 runs taking turns (target "
                "within 1.5x): picker built, loaded and shown %.1f ms, raw round trips %.1f ms, "
                "ratio %.2fx\n",
                nbPages, c, b, c / b);
    return 0;
}
