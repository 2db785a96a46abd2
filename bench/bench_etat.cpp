// The mailbox statistics with 10,000 mailboxes: the screen loaded and shown
// until painted (the purge dialog's list, 64 pages of 157 each, then one
// read of each mailbox) against raw round trips of the same blocks. Target:
// within 1.15x; the last line is the ratio.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>

#include "bench/Boites.h"
#include "bench/Console.h"
#include "bench/Mediane.h"
#include "bench/ServeurBrut.h"
#include "platform/Form.h"
#include "platform/Wsock.h"
#include "protocol/Bloc.h"
#include "protocol/EtatBV.h"
#include "protocol/Requetes.h"
#include "session/Passerelle.h"
#include "session/Session.h"
#include "voicemail/FGetParBV.h"
#include "voicemail/FMVEtat.h"

namespace {

constexpr int Boites = 10000;
// 10,000 mailboxes at 157 a page make 64 pages: 63 full ones, then a last one that starts at index
// 9891 and holds 109.
constexpr int Par_Page = 157;

// Every answer made before the clock runs: the list's pages, and the read
// answer of a mailbox (its record, then statistics that every rule of the
// screen formats), whose header the server sets from the request.
class Reponses
{
public:
    Reponses() : pages_(Boites)
    {
        Bloc_Echange a{};
        Etat_BV e{};
        e.Jour_Maj = 12;
        e.Mois_Maj = 3;
        e.Annee_Maj = 2026;
        e.Duree_Max_Boite = 30;
        e.Duree_Max_Msg = 120;
        e.Nb_Max_Msg = 50;
        e.Nb_Msg_Lus = 41;
        e.Nb_Msg_Non_Lus = 6;
        // The average length of 1 min 48 s is the value the check in main looks for as "00:01:48"
        // in the last row.
        e.Duree_Moy_M = 1;
        e.Duree_Moy_S = 48;
        e.Jour_Depot = 9;
        e.Mois_Depot = 1;
        e.Annee_Depot = 2026;
        e.Heure_Depot = 18;
        e.Minute_Depot = 5;
        e.Taux_Occupation = 22;
        Wr_Etat_BV(e, a);
        a.Entete.Marqueur = Valeur_Marqueur;
        a.Entete.Lg_Data = Taille_Reponse_BV;
        lecture_ = QByteArray(reinterpret_cast<const char*>(&a), Taille_Entete + Taille_Reponse_BV);
    }
    QByteArray operator()(const Bloc_Echange& req) const
    {
        if (req.Entete.Code_Requete == Req_Lect_Objet) {
            QByteArray a = lecture_;
            Bloc_Entete entete = req.Entete;
            entete.Marqueur = Valeur_Marqueur;
            entete.Statut = 0;
            entete.Lg_Data = Taille_Reponse_BV;
            // Writing through data() detaches the copy from lecture_, so the prepared answer stays
            // intact for the next request. The header is replaced whole and the record behind it
            // is kept, so each mailbox gets the same statistics under its own identifier.
            std::memcpy(a.data(), &entete, sizeof entete);
            return a;
        }
        // Anything but a mailbox read goes to the page answers.
        return pages_(req);
    }

private:
    Pages_Boites pages_;
    QByteArray lecture_;
};

} // namespace

int main(int argc, char** argv)
{
    unCoeur();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Reponses reponses;
    // The raw side takes its page count from the same class that serves the pages, so the two
    // cannot drift apart.
    const int nbPages = Pages_Boites(Boites).count();

    ServeurBrut serveurBrut(std::cref(reponses));
    const int fd = rawClient(serveurBrut.port());
    const auto echange = [fd](Bloc_Echange& req) {
        // Both kinds of request are a bare header, which is why a fixed Taille_Entete is sent and
        // the size class is set to match.
        if (!rawRoundTrip(fd, reinterpret_cast<const char*>(req.octets()), Taille_Entete)) {
            std::fprintf(stderr, "raw exchange failed\n");
            std::exit(1);
        }
    };
    const auto brut = [&] {
        QElapsedTimer t;
        t.start();
        Bloc_Echange req{};
        req.Entete.Marqueur = Valeur_Marqueur;
        req.Entete.Classe_Taille = Taille_Entete;
        req.Entete.Code_Requete = Req_Liste_Objets;
        req.Entete.Type_Objet = 5;
        req.Entete.Nb_Max = Par_Page;
        for (int p = 0; p < nbPages; ++p) {
            // Pages are addressed by the index of their first mailbox, from 0: page 2 starts at
            // 314.
            req.Entete.Index_Debut = p * Par_Page;
            echange(req);
        }
        req.Entete.Code_Requete = Req_Lect_Objet;
        // The block is reused, so the paging fields are cleared before the single reads; the
        // object type stays. Identifiers then run from 1 to 10000.
        req.Entete.Index_Debut = 0;
        req.Entete.Nb_Max = 0;
        for (int i = 0; i < Boites; ++i) {
            req.Entete.Ident_Objet = i + 1;
            echange(req);
        }
        return t.nsecsElapsed() / 1e6;
    };

    ServeurBrut serveur(std::cref(reponses));
    Relie_Console(serveur.port());
    std::vector<double> montre;
    const auto console = [&] {
        QElapsedTimer t;
        t.start();
        // Getting the form loads it, list and mailbox reads included. The time up to here is kept
        // apart, so that the cost of showing and painting can be reported alone.
        FMVEtat& ecran = plat::formInstance<FMVEtat>()();
        const double charge = t.nsecsElapsed() / 1e6;
        ecran.show();
        Jusqu_Au_Repos();
        const double ms = t.nsecsElapsed() / 1e6;
        montre.push_back(ms - charge);
        // Checked once the time is taken: a heading row plus 10,000 mailboxes, as many entries in
        // the purge dialog, and the formatted average in the last row.
        if (ecran.Grid_MVEtat->Rows() != Boites + 1 ||
            plat::formInstance<FGetParBV>()().List->count() != Boites ||
            ecran.Grid_MVEtat->text(Boites, 4) != QLatin1String("00:01:48")) {
            std::fprintf(stderr, "loaded %d rows, not %d\n", ecran.Grid_MVEtat->Rows() - 1, Boites);
            std::exit(1);
        }
        plat::formInstance<FMVEtat>().Unload();
        // Deferred deletions wait for an event loop, which main never enters. Sending them here
        // destroys the old form now, outside the clock, instead of during the next run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ms;
    };

    // The purge dialog alone: its list, against its raw pages.
    std::vector<double> listesMs;
    std::vector<double> pagesMs;
    const auto listes = [&] {
        QElapsedTimer t;
        t.start();
        // Needs the dialog unloaded beforehand, or this would time an instance that already has
        // its list.
        plat::formInstance<FGetParBV>()();
        listesMs.push_back(t.nsecsElapsed() / 1e6);
        plat::formInstance<FGetParBV>().Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Restarted after the unloading and deletions, so that the raw pages do not pay for the
        // dialog's teardown.
        t.restart();
        Bloc_Echange req{};
        req.Entete.Marqueur = Valeur_Marqueur;
        req.Entete.Classe_Taille = Taille_Entete;
        req.Entete.Code_Requete = Req_Liste_Objets;
        req.Entete.Type_Objet = 5;
        req.Entete.Nb_Max = Par_Page;
        for (int p = 0; p < nbPages; ++p) {
            req.Entete.Index_Debut = p * Par_Page;
            echange(req);
        }
        pagesMs.push_back(t.nsecsElapsed() / 1e6);
    };

    // The two sides take turns at going first.
    std::vector<double> brutMs;
    std::vector<double> consoleMs;
    // listes goes in as the extra step, and its times go to its own two vectors, outside the main
    // ratio. The 7 is repeated in the printed text.
    Tour_De_Role(7, brutMs, brut, consoleMs, console, listes);
    ::close(fd);
    Ferme_Connexion();

    const double b = Mediane(brutMs);
    const double c = Mediane(consoleMs);
    // The showing time is already part of the console total below; it is printed separately to
    // tell painting from loading.
    std::printf("showing the loaded statistics: %.1f ms; the purge dialog's list alone: "
                "%.1f ms against %.1f ms of raw pages (%.2fx)\n",
                Mediane(montre), Mediane(listesMs), Mediane(pagesMs),
                Mediane(listesMs) / Mediane(pagesMs));
    std::printf("10000 mailboxes, %d pages and 10000 reads, medians of 7 runs taking turns "
                "(target within 1.15x): statistics loaded and shown %.1f ms, raw round trips %.1f "
                "ms, ratio "
                "%.2fx\n",
                nbPages, c, b, c / b);
    // The target is only printed: a ratio above 1.15 still ends with status 0, and only a failed
    // exchange or check gives 1.
    return 0;
}
