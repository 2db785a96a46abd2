// Reading and saving the whole ACD record (2 x 205, 2 x 204, each part in
// its own block) against 4 raw round trips of the same bytes on loopback.
// Target: within 1.5x; the last line is the ratio.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>

#include "acd/Acd.h"
#include "bench/Console.h"
#include "bench/Mediane.h"
#include "bench/ServeurBrut.h"
#include "protocol/Bloc.h"
#include "protocol/ParGenDAA.h"
#include "protocol/Requetes.h"
#include "session/Passerelle.h"
#include "session/Session.h"

namespace {

// Every answer made before the clock runs: the server only copies them out.
class Reponses
{
public:
    Reponses()
    {
        auto* octets = reinterpret_cast<uint8_t*>(&daa_);
        // Bytes run from 1 to 251, then start again: offset 250 holds 251 and offset 251 holds 1.
        // None is zero, so the record differs from a blank one.
        for (int i = 0; i < Taille_Par_gen_DAA; ++i)
            octets[i] = static_cast<uint8_t>(i % 251 + 1);
        Bloc_Entete e{};
        e.Code_Requete = Req_Lect_Par_Gen_DAA;
        e.Index_Debut = 1;
        partie_1_ = rawAnswer(e, octets, Taille_Par_gen_DAA_1);
        // Part 2 begins where part 1 stops, so the two answers together carry the record without
        // gap or overlap.
        e.Index_Debut = 2;
        partie_2_ = rawAnswer(e, octets + Taille_Par_gen_DAA_1, Taille_Par_gen_DAA_2);
    }
    QByteArray operator()(const Bloc_Echange& req) const
    {
        // Index 1 selects the first part; any other index gets the second.
        if (req.Entete.Code_Requete == Req_Lect_Par_Gen_DAA)
            return req.Entete.Index_Debut == 1 ? partie_1_ : partie_2_;
        // A write is answered by a bare header with status 0, and its data is not kept: later
        // reads return the same record.
        return rawAnswer(req.Entete, nullptr, 0);
    }
    // The requests the console sends, in its order, as the link sends them.
    static std::vector<QByteArray> Requetes()
    {
        std::vector<QByteArray> requetes;
        // The length serves only to pick the size class. The data of a raw write stays zero, as
        // the server looks at the header alone.
        const auto ajoute = [&requetes](int32_t code, int partie, int section, int longueur) {
            Bloc_Echange b{};
            b.Entete.Marqueur = Valeur_Marqueur;
            b.Entete.Classe_Taille = Classe_Taille_Pour(Taille_Entete + longueur);
            b.Entete.Code_Requete = code;
            b.Entete.Index_Debut = partie;
            b.Entete.Nb_Max = section;
            // The whole size class is sent, not just header and data, because the server reads as
            // many bytes as this field announces.
            requetes.emplace_back(reinterpret_cast<const char*>(&b), b.Entete.Classe_Taille);
        };
        ajoute(Req_Lect_Par_Gen_DAA, 1, 0, 0);
        ajoute(Req_Lect_Par_Gen_DAA, 2, 0, 0);
        ajoute(Req_Ecr_Par_Gen_DAA, 1, Section_Groupes, Taille_Par_gen_DAA_1);
        ajoute(Req_Ecr_Par_Gen_DAA, 2, Section_Groupes, Taille_Par_gen_DAA_2);
        return requetes;
    }

private:
    Par_gen_DAA daa_{};
    QByteArray partie_1_;
    QByteArray partie_2_;
};

} // namespace

int main(int argc, char** argv)
{
    // Comes before the servers and Qt create threads, so that those inherit the single core.
    unCoeur();
    // Qt picks its platform plugin when the application object is built, so the variable must be
    // set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Reponses reponses;
    const std::vector<QByteArray> requetes = Reponses::Requetes();

    // The server holds a reference, not a copy, so the answers are declared first and outlive both
    // servers.
    ServeurBrut serveurBrut(std::cref(reponses));
    const int fd = rawClient(serveurBrut.port());
    const auto brut = [&] { return rawRoundTrips(fd, requetes); };

    // A server accepts a single connection, so the console needs one of its own beside the raw
    // client's.
    ServeurBrut serveur(std::cref(reponses));
    Relie_Console(serveur.port());
    const auto console = [&] {
        QElapsedTimer t;
        t.start();
        Lit_Par_Gen_DAA();
        // A failed exchange would give a short, meaningless time, so it ends the program instead
        // of entering the median.
        if (!Acd().Lu || !Ecrit_Par_Gen_DAA(Section_Groupes)) {
            std::fprintf(stderr, "console exchange failed\n");
            std::exit(1);
        }
        return t.nsecsElapsed() / 1e6;
    };

    // With 51 runs the median is the 26th time in sorted order. The raw side goes first in runs 0,
    // 2, 4 and so on.
    const auto [b, c] = Medianes_Alternees(51, brut, console);
    ::close(fd);
    // Both links are closed before main returns, as each server's destructor waits for its thread,
    // which stays in its loop while a client is connected.
    Ferme_Connexion();

    std::printf("ACD record, 2 reads and 2 writes of its two parts, medians of 51 runs taking "
                "turns (target within 1.5x): console %.3f ms, raw round trips %.3f ms, ratio "
                "%.2fx\n",
                c, b, c / b);
    return 0;
}
