// Loading 10,000 mailboxes into the mailbox picker (64 pages of 157) against
// 64 raw round trips of the same bytes, and the time to show the picker with
// them. Target: within 1.5x; the last line is the ratio.

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>

#include "bench/Mediane.h"
#include "bench/ServeurBrut.h"
#include "platform/ListeControle.h"
#include "platform/ModeleListe.h"
#include "platform/Wsock.h"
#include "protocol/Bloc.h"
#include "protocol/Texte.h"
#include "session/FrmListe.h"
#include "session/Passerelle.h"
#include "session/Procedur.h"
#include "session/Session.h"

namespace {

constexpr int Boites = 10000;

// One page of mailboxes from the request's first index.
QByteArray formatPage(const Bloc_Echange& req)
{
    Bloc_Echange a{};
    a.Entete = req.Entete;
    a.Entete.Marqueur = Valeur_Marqueur;
    const int debut = req.Entete.Index_Debut;
    const int fin = std::min(Boites, debut + 157);
    for (int i = debut; i < fin; ++i) {
        auto* e = reinterpret_cast<Entree_Liste*>(a.Data + (i - debut) * sizeof(Entree_Liste));
        conv_string_t7300(QStringLiteral("%1").arg(400000 + i, 6, 10, QLatin1Char('0')), 6,
                          e->Numero);
        conv_string_t7300(QStringLiteral("Boîte vocale n° %1").arg(i), 30, e->Nom);
        conv_string_t7300(QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')), 6,
                          e->Reference);
        conv_string_t7300(QStringLiteral("12/03/2026"), 10, e->Date);
    }
    a.Entete.Statut = 0;
    a.Entete.Val_Retour = debut;
    a.Entete.Val_Retour2 = std::max(debut, fin);
    a.Entete.Lg_Data = (a.Entete.Val_Retour2 - debut) * 52;
    return QByteArray(reinterpret_cast<const char*>(&a), Taille_Entete + a.Entete.Lg_Data);
}

// Every page made before the clock runs: the server only copies them out.
class Pages
{
public:
    Pages()
    {
        Bloc_Echange req{};
        for (int debut = 0; debut <= Boites; debut += 157) {
            req.Entete.Index_Debut = debut;
            req.Entete.Nb_Max = 157;
            pages_.push_back(formatPage(req));
        }
    }
    QByteArray operator()(const Bloc_Echange& req) const
    {
        const int i = req.Entete.Index_Debut / 157;
        if (req.Entete.Index_Debut % 157 != 0 || i < 0 || i >= static_cast<int>(pages_.size()))
            return formatPage(req);
        return pages_[static_cast<size_t>(i)];
    }

private:
    std::vector<QByteArray> pages_;
};

} // namespace

int main(int argc, char** argv)
{
    unCoeur();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int nbPages = (Boites + 156) / 157 + (Boites % 157 == 0 ? 1 : 0);
    const Pages pages;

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
    Wsock().connectTo(QStringLiteral("127.0.0.1"), serveur.port());
    while (!Wsock().isConnected())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    Session().Recv_Timeout = 30;
    std::vector<double> montre;
    const auto console = [&] {
        QElapsedTimer t;
        t.start();
        FrmListBV picker;
        picker.Load();
        const double ms = t.nsecsElapsed() / 1e6;
        if (picker.Liste[0]->count() != Boites) {
            std::fprintf(stderr, "loaded %d mailboxes, not %d\n", picker.Liste[0]->count(), Boites);
            std::exit(1);
        }
        t.restart();
        picker.show();
        QCoreApplication::processEvents();
        montre.push_back(t.nsecsElapsed() / 1e6);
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
    for (int essai = 0; essai < 9; ++essai) {
        if (essai % 2 == 0) {
            brutMs.push_back(brut());
            consoleMs.push_back(console());
        } else {
            consoleMs.push_back(console());
            brutMs.push_back(brut());
        }
        chargeur();
    }
    ::close(fd);
    Ferme_Connexion();

    const double b = Mediane(brutMs);
    const double c = Mediane(consoleMs);
    std::printf("showing the loaded picker: %.1f ms; the list loader alone, without the window: "
                "%.1f ms (%.2fx of the raw round trips)\n",
                Mediane(montre), Mediane(chargeurMs), Mediane(chargeurMs) / b);
    std::printf("10000 mailboxes, %d ready-made pages, medians of 9 runs taking turns (target "
                "within 1.5x): picker load %.1f ms, raw round trips %.1f ms, ratio %.2fx\n",
                nbPages, c, b, c / b);
    return 0;
}
