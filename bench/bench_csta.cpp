// The CSTA channel screen's 13 reads and 13 writes of the 1000 routes and
// the 32 channels against 26 raw round trips of the same bytes on loopback.
// Target: within 1.10x; the last line is the ratio.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>

#include "bench/Console.h"
#include "bench/Mediane.h"
#include "bench/ServeurBrut.h"
#include "lines/FPv_csta.h"
#include "platform/Wsock.h"
#include "protocol/Bloc.h"
#include "protocol/ParVoie.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Passerelle.h"
#include "session/Session.h"

namespace {

// At 50 bytes a route, a full block carries 4800 bytes of data.
constexpr int Routes_Par_Bloc = 96;

// Every answer made before the clock runs: the server only copies them out.
class Reponses
{
public:
    Reponses() : table_(std::make_unique<Table_Csta>())
    {
        // Blanks the table before the fields are set, so texts not filled below hold spaces.
        std::memset(table_.get(), 0x20, sizeof(Table_Csta));
        for (int i = 0; i < Nb_Lignes_SDA; ++i) {
            Ligne_SDA& l = table_->Table_SDA[i];
            // The number is padded to four digits: route 7 gets 010007 and route 999 gets 010999,
            // so no two routes share one.
            conv_string_t7300(QStringLiteral("01%1").arg(i, 4, 10, QLatin1Char('0')),
                              Largeur_Numero_Voie, l.Prefixe_Appelant);
            // No application: the bench measures the table's exchanges,
            // not label look-ups.
            l.Appli_SDA = -1;
            // Values cycle from 0 to 254: route 254 has 254 and route 255 starts again at 0.
            l.Voies_Max_SDA = static_cast<int16_t>(i % 255);
            l.Trace_SDA = 0;
            l.Cle_SDA[0] = l.Cle_SDA[1] = 0;
        }
        Table_Par_voie voies{};
        Bloc_Entete e{};
        e.Code_Requete = Req_Lect_Par_Voie;
        e.Index_Debut = 1;
        // Index 1 is answered with the first bytes of the table, as many as a Par_voie_T2c takes;
        // index 0 gets the zeroed channels.
        lectures_[{Req_Lect_Par_Voie, 1}] = rawAnswer(e, table_.get(), sizeof(Par_voie_T2c));
        e.Index_Debut = 0;
        lectures_[{Req_Lect_Par_Voie, 0}] = rawAnswer(e, &voies, sizeof voies);
        e.Code_Requete = Req_Lect_Table_CSTA;
        // The fixed routes are skipped here, since the blocks of this request start after them.
        // The step must equal the one in Requetes, or the starts would not be found in the map.
        for (int debut = Nb_Lignes_SDA_Fixes; debut < Nb_Lignes_SDA; debut += Routes_Par_Bloc) {
            e.Index_Debut = debut;
            // The last block holds only the routes left, so neither the count nor the copy runs
            // past the table's end.
            e.Nb_Max = std::min(Routes_Par_Bloc, Nb_Lignes_SDA - debut);
            lectures_[{Req_Lect_Table_CSTA, debut}] =
                rawAnswer(e, &table_->Table_SDA[debut], e.Nb_Max * 50);
        }
    }
    QByteArray operator()(const Bloc_Echange& req) const
    {
        // The key is the code with the start index. Writes are not in the map, so they fall
        // through to a bare accepted header, and a start that is not a block boundary would do the
        // same.
        const auto it = lectures_.find({req.Entete.Code_Requete, req.Entete.Index_Debut});
        if (it != lectures_.end())
            return it->second;
        return rawAnswer(req.Entete, nullptr, 0);
    }
    // The requests the screen sends, in its order, as the link sends them.
    std::vector<QByteArray> Requetes() const
    {
        std::vector<QByteArray> requetes;
        const auto ajoute = [&requetes](int32_t code, int debut, int nombre, int longueur) {
            Bloc_Echange b{};
            b.Entete.Marqueur = Valeur_Marqueur;
            b.Entete.Classe_Taille = Classe_Taille_Pour(Taille_Entete + longueur);
            b.Entete.Code_Requete = code;
            b.Entete.Index_Debut = debut;
            b.Entete.Nb_Max = nombre;
            requetes.emplace_back(reinterpret_cast<const char*>(&b), b.Entete.Classe_Taille);
        };
        // The reads all come first, then the writes in the same order. A read sends no data, so
        // its length is 0, while a write's size class has to cover what it carries.
        for (const bool ecriture : {false, true}) {
            const int32_t par_voie = ecriture ? Req_Ecr_Par_Voie : Req_Lect_Par_Voie;
            const int32_t table = ecriture ? Req_Ecr_Table_CSTA : Req_Lect_Table_CSTA;
            // Index 1 opens the pass and index 0 closes it, with eleven route blocks between them:
            // 13 requests a pass, 26 in all.
            ajoute(par_voie, 1, 0, ecriture ? sizeof(Par_voie_T2c) : 0);
            for (int debut = Nb_Lignes_SDA_Fixes; debut < Nb_Lignes_SDA; debut += Routes_Par_Bloc) {
                const int n = std::min(Routes_Par_Bloc, Nb_Lignes_SDA - debut);
                // The raw writes have the size of real ones but zeros as data, which costs the
                // same on the link.
                ajoute(table, debut, n, ecriture ? 50 * n : 0);
            }
            ajoute(par_voie, 0, 0, ecriture ? sizeof(Table_Par_voie) : 0);
        }
        return requetes;
    }

private:
    // The owning pointer makes the class impossible to copy, while std::function needs a copyable
    // target: this is why the servers get it through std::cref.
    std::unique_ptr<Table_Csta> table_;
    std::map<std::pair<int, int>, QByteArray> lectures_;
};

} // namespace

int main(int argc, char** argv)
{
    unCoeur();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Reponses reponses;
    const std::vector<QByteArray> requetes = reponses.Requetes();

    // Declared after the answers, so it is destroyed before them and its thread never outlives
    // what it refers to.
    ServeurBrut serveurBrut(std::cref(reponses));
    const int fd = rawClient(serveurBrut.port());
    const auto brut = [&] { return rawRoundTrips(fd, requetes); };

    ServeurBrut serveur(std::cref(reponses));
    Relie_Console(serveur.port());
    // Set before the screen is built and before any exchange, so all runs see the same line type.
    Session().Type_Ligne = 2;
    // The screen's exchanges alone: its grids are built outside the clock.
    FPv_csta ecran;
    const auto console = [&] {
        QElapsedTimer t;
        t.start();
        // The write is tried only after a successful read. Both count in the same time, as the raw
        // side also times its 26 requests together.
        if (!ecran.Lit_Par_Voie_Csta() || !ecran.Ecrit_Par_Voie_Csta()) {
            std::fprintf(stderr, "console exchange failed\n");
            std::exit(1);
        }
        return t.nsecsElapsed() / 1e6;
    };

    // Over 31 runs the raw side goes first 16 times and the screen 15; the median is the 16th
    // sorted time.
    const auto [b, c] = Medianes_Alternees(31, brut, console);
    ::close(fd);
    // Ends the console's connection while its server still exists, so that the server's thread can
    // leave its loop and be joined.
    Ferme_Connexion();

    std::printf("1000 routes and 32 channels, 13 reads and 13 writes, medians of 31 runs taking "
                "turns (target within 1.10x): screen %.2f ms, raw round trips %.2f ms, ratio "
                "%.2fx\n",
                c, b, c / b);
    return 0;
}
