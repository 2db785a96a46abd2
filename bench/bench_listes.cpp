// The mailbox picker with 10,000 mailboxes (64 pages of 157), and the
// campaign picker with 10,000 descriptors (59 pages of 170, the last one
// short), each built, loaded and shown until painted, against raw round
// trips of the same pages. Target: within 1.5x; the last line is the ratio
// of the slower of the two.

#include <algorithm>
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
#include "campaigns/FaaLstDs.h"
#include "platform/ListeControle.h"
#include "platform/ModeleListe.h"
#include "platform/Wsock.h"
#include "protocol/Bloc.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/FrmListe.h"
#include "session/Passerelle.h"
#include "session/Procedur.h"
#include "session/Session.h"

namespace {

// Two measurements follow the same plan, mailboxes first and descriptors second. The answer pages
// are prepared, one ServeurBrut serves them to a bare socket and another to the console session,
// and the two clients are timed in turns. Both servers answer from the same prepared pages, so the
// gap between the two sides is the console's own work. The session is closed after the mailbox
// part, before it is linked to the descriptor server. A failed raw exchange or a wrong row count
// ends the process with status 1.
constexpr int Boites = 10000;
constexpr int Descripteurs = 10000;

// The descriptor list page that starts at the request's first index.
QByteArray Page_Descripteurs(const Bloc_Echange& req, int n)
{
    Bloc_Echange a{};
    a.Entete = req.Entete;
    a.Entete.Marqueur = Valeur_Marqueur;
    const int debut = req.Entete.Index_Debut;
    const int fin = std::min(n, debut + Nb_Entrees_Campagne);
    for (int i = debut; i < fin; ++i) {
        auto* e = reinterpret_cast<Entree_Campagne*>(a.Data) + (i - debut);
        conv_string_byte(QStringLiteral("DESC%1").arg(i, 5, 10, QLatin1Char('0')), 13, e->Nom);
        conv_string_byte(QStringLiteral("Campagne de rappel n° %1").arg(i), 30, e->Libelle);
    }
    a.Entete.Statut = 0;
    a.Entete.Val_Retour = debut;
    // A start beyond the list must give an empty page: for 10030, fin is 10000, so the end index
    // stays at 10030 and Lg_Data comes out 0, not negative. The last real page starts at 9860 and
    // ends at 10000, which makes 140 entries.
    a.Entete.Val_Retour2 = std::max(debut, fin);
    a.Entete.Lg_Data =
        (a.Entete.Val_Retour2 - debut) * static_cast<int32_t>(sizeof(Entree_Campagne));
    return QByteArray(reinterpret_cast<const char*>(&a), Taille_Entete + a.Entete.Lg_Data);
}

// Every descriptor page made before the clock runs.
class Pages_Descripteurs
{
public:
    // Stores one page per start index: 0, 170 and so on up to 9860 for 10,000 entries. With n at 0
    // the loop still runs once, so the first request finds an empty page.
    explicit Pages_Descripteurs(int n) : n_(n)
    {
        Bloc_Echange req{};
        req.Entete.Code_Requete = Req_Liste_Desc;
        req.Entete.Nb_Max = Nb_Entrees_Campagne;
        // The last page is short: a full one would ask for one more.
        for (int debut = 0; debut < n || debut == 0; debut += Nb_Entrees_Campagne) {
            req.Entete.Index_Debut = debut;
            pages_.push_back(Page_Descripteurs(req, n));
        }
    }
    // The start index alone selects the page: 340 gives page 2. A start that is not a multiple of
    // 170, or that falls outside the table, is answered by a page built on the spot, and that work
    // then counts in the time measured. A prepared page carries the header fields of the
    // constructor's request, not those of req.
    QByteArray operator()(const Bloc_Echange& req) const
    {
        const int i = req.Entete.Index_Debut / Nb_Entrees_Campagne;
        if (req.Entete.Index_Debut % Nb_Entrees_Campagne != 0 || i < 0 || i >= count())
            return Page_Descripteurs(req, n_);
        return pages_[static_cast<size_t>(i)];
    }
    int count() const { return static_cast<int>(pages_.size()); }

private:
    int n_;
    std::vector<QByteArray> pages_;
};

} // namespace

int main(int argc, char** argv)
{
    unCoeur();
    // Qt chooses its platform plugin while QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Pages_Boites pages(Boites);
    const int nbPages = pages.count();

    // The server refers to the page table without copying it. The table is declared earlier and so
    // is destroyed after the server.
    ServeurBrut serveurBrut(std::cref(pages));
    const int fd = rawClient(serveurBrut.port());
    // Asks for the pages in order with one reused block, changing only its start index. The step
    // has to equal Nb_Max: the 64th request starts at 63 * 157 = 9891 and covers the last 109
    // mailboxes.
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
        Jusqu_Au_Repos();
        const double ms = t.nsecsElapsed() / 1e6;
        // What remains once loading is taken off is the showing and painting, kept apart for its
        // own median.
        montre.push_back(ms - charge);
        // A partial load would look fast, so a wrong count stops the run before its time can be
        // used.
        if (picker.Liste[0]->count() != Boites) {
            std::fprintf(stderr, "loaded %d mailboxes, not %d\n", picker.Liste[0]->count(), Boites);
            std::exit(1);
        }
        // The time was read before the picker is destroyed, so its destruction is not counted.
        return ms;
    };

    // The loader alone, into a model that no window shows.
    std::vector<double> chargeurMs;
    const auto chargeur = [&] {
        plat::ModeleListe modele;
        QElapsedTimer t;
        t.start();
        // The two controls address columns 0 and 1 of one model. Building that model stays outside
        // the clock.
        Charge_Liste_BV(plat::ListeControle(&modele, 0), plat::ListeControle(&modele, 1));
        chargeurMs.push_back(t.nsecsElapsed() / 1e6);
    };

    // The two sides take turns at going first.
    std::vector<double> brutMs;
    std::vector<double> consoleMs;
    // No result vector is passed for chargeur, which is why it appends to chargeurMs itself.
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

    // The campaign picker in its descriptor mode: it reads its list when it
    // is shown.
    const Pages_Descripteurs descripteurs(Descripteurs);
    const int nbPagesDesc = descripteurs.count();
    ServeurBrut brutDesc(std::cref(descripteurs));
    const int fdDesc = rawClient(brutDesc.port());
    const auto brutCampagne = [&] {
        QElapsedTimer t;
        t.start();
        Bloc_Echange req{};
        req.Entete.Marqueur = Valeur_Marqueur;
        req.Entete.Classe_Taille = 512;
        req.Entete.Code_Requete = Req_Liste_Desc;
        req.Entete.Nb_Max = Nb_Entrees_Campagne;
        for (int p = 0; p < nbPagesDesc; ++p) {
            req.Entete.Index_Debut = p * Nb_Entrees_Campagne;
            if (!rawRoundTrip(fdDesc, reinterpret_cast<const char*>(req.octets()), 512)) {
                std::fprintf(stderr, "raw exchange failed\n");
                std::exit(1);
            }
        }
        return t.nsecsElapsed() / 1e6;
    };
    ServeurBrut serveurDesc(std::cref(descripteurs));
    Relie_Console(serveurDesc.port());
    const auto campagne = [&] {
        QElapsedTimer t;
        t.start();
        {
            FaaLstDs picker;
            picker.Load();
            // The tag selects the descriptor mode and has to be set before show, which triggers
            // the reading.
            picker.Tag = QStringLiteral("DESC");
            picker.show();
            // Shown, activated, read and painted.
            while (picker.List_Ds[0]->count() == 0 && t.elapsed() < 30000)
                QCoreApplication::processEvents();
            Jusqu_Au_Repos();
            // The wait above gives up after 30 seconds, so a list that is still empty or only
            // partly read is caught here.
            if (picker.List_Ds[0]->count() != Descripteurs) {
                std::fprintf(stderr, "loaded %d descriptors, not %d\n", picker.List_Ds[0]->count(),
                             Descripteurs);
                std::exit(1);
            }
        }
        // The inner block has already destroyed the picker, so its destruction is included in this
        // time.
        return t.nsecsElapsed() / 1e6;
    };
    const auto [bd, cd] = Medianes_Alternees(9, brutCampagne, campagne);
    ::close(fdDesc);
    Ferme_Connexion();
    std::printf("10000 campaign descriptors, %d ready-made pages, medians of 9 runs taking turns "
                "(target within 1.5x): picker built, loaded and shown %.1f ms, raw round trips "
                "%.1f ms, ratio %.2fx\n",
                nbPagesDesc, cd, bd, cd / bd);
    // Ratios are compared, not milliseconds, because the two baselines differ: 64 round trips
    // against 59. With 1.20 and 1.35 it prints 1.35.
    std::printf("the slower of the two pickers against its raw round trips: ratio %.2fx\n",
                std::max(c / b, cd / bd));
    return 0;
}
