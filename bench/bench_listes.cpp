// Loading 10,000 mailboxes into the mailbox picker (64 pages of 157) against
// 64 raw round trips of the same bytes, and the time to show the picker with
// them. Prints the ratio; target: within 1.5x.

#include <cstdio>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>

#include "bench/ServeurBrut.h"
#include "platform/Wsock.h"
#include "protocol/Bloc.h"
#include "protocol/Texte.h"
#include "session/FrmListe.h"
#include "session/Passerelle.h"
#include "session/Session.h"

namespace {

constexpr int Boites = 10000;

// One page of mailboxes from the request's first index.
QByteArray page(const Bloc_Echange& req)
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

double medianMs(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int pages = (Boites + 156) / 157 + (Boites % 157 == 0 ? 1 : 0);

    std::vector<double> brut;
    {
        ServeurBrut serveur(page);
        const int fd = rawClient(serveur.port());
        for (int essai = 0; essai < 5; ++essai) {
            QElapsedTimer t;
            t.start();
            Bloc_Echange req{};
            req.Entete.Marqueur = Valeur_Marqueur;
            req.Entete.Classe_Taille = 512;
            req.Entete.Nb_Max = 157;
            for (int p = 0; p < pages; ++p) {
                req.Entete.Index_Debut = p * 157;
                ::write(fd, req.octets(), 512);
                Bloc_Entete h;
                readAll(fd, reinterpret_cast<char*>(&h), sizeof h);
                std::vector<char> donnees(static_cast<size_t>(h.Lg_Data));
                readAll(fd, donnees.data(), donnees.size());
            }
            brut.push_back(t.nsecsElapsed() / 1e6);
        }
        ::close(fd);
    }

    std::vector<double> console;
    std::vector<double> montre;
    ServeurBrut serveur(page);
    Wsock().connectTo(QStringLiteral("127.0.0.1"), serveur.port());
    while (!Wsock().isConnected())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    Session().Recv_Timeout = 30;
    for (int essai = 0; essai < 5; ++essai) {
        QElapsedTimer t;
        t.start();
        FrmListBV picker;
        picker.Load();
        console.push_back(t.nsecsElapsed() / 1e6);
        if (picker.Liste[0]->count() != Boites) {
            std::fprintf(stderr, "loaded %d mailboxes, not %d\n", picker.Liste[0]->count(), Boites);
            return 1;
        }
        t.restart();
        picker.show();
        QCoreApplication::processEvents();
        montre.push_back(t.nsecsElapsed() / 1e6);
    }
    Ferme_Connexion();

    const double b = medianMs(brut);
    const double c = medianMs(console);
    std::printf("10000 mailboxes, %d pages: picker load %.1f ms, raw round trips %.1f ms, ratio "
                "%.2fx (target within 1.5x); showing the picker %.1f ms\n",
                pages, c, b, c / b, medianMs(montre));
    return 0;
}
