// Opening the ACD agents form (2 x 205 for the record, 312 for the PABX
// directory, then its 32 rows filled and bound to their stations) against 3
// raw round trips of the same bytes on loopback. The form's widgets are
// built outside the clock. Target: within 1.5x; the last line is the ratio.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>

#include "acd/Acd.h"
#include "acd/FParAgDAA.h"
#include "bench/Console.h"
#include "bench/Mediane.h"
#include "bench/ServeurBrut.h"
#include "platform/Form.h"
#include "protocol/Bloc.h"
#include "protocol/ParGenDAA.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/FrmListPbx.h"
#include "session/Passerelle.h"
#include "session/Session.h"

namespace {

constexpr int Nb_Postes = 300;

// Every answer made before the clock runs: the server only copies them out.
class Reponses
{
public:
    Reponses()
    {
        Par_gen_DAA daa{};
        for (int i = 0; i < Nb_Agents_DAA; ++i) {
            Agent_DAA& a = daa.Agents[i];
            a.Masque_Groupes = static_cast<int16_t>((i * 37) % 256);
            for (int k = 0; k < Nb_Groupes_DAA; ++k)
                a.Rang[k] = static_cast<int16_t>((i + k) % 40);
            conv_string_t7300(QString::number(2100 + i * 7), 8, a.Poste);
            conv_string_t7300(QStringLiteral("Agent %1").arg(i + 1), 16, a.Libelle);
            daa.Etat_Agent[i] = static_cast<int16_t>(i % 6);
        }
        const auto* octets = reinterpret_cast<const uint8_t*>(&daa);
        Bloc_Entete e{};
        e.Code_Requete = Req_Lect_Par_Gen_DAA;
        e.Index_Debut = 1;
        partie_1_ = rawAnswer(e, octets, Taille_Par_gen_DAA_1);
        e.Index_Debut = 2;
        partie_2_ = rawAnswer(e, octets + Taille_Par_gen_DAA_1, Taille_Par_gen_DAA_2);
        // A directory of a few hundred stations: the agents' stations are
        // looked up in it.
        QByteArray texte;
        for (int i = 0; i < Nb_Postes; ++i)
            texte += QByteArray::number(2100 + i) + "\\Poste " + QByteArray::number(i) + ';';
        Bloc_Entete a{};
        a.Code_Requete = Req_Annuaire_Pbx;
        annuaire_ = rawAnswer(a, texte.constData(), static_cast<int>(texte.size()));
    }
    QByteArray operator()(const Bloc_Echange& req) const
    {
        if (req.Entete.Code_Requete == Req_Lect_Par_Gen_DAA)
            return req.Entete.Index_Debut == 1 ? partie_1_ : partie_2_;
        if (req.Entete.Code_Requete == Req_Annuaire_Pbx)
            return annuaire_;
        return rawAnswer(req.Entete, nullptr, 0);
    }
    // The requests the form sends, in its order, as the link sends them.
    static std::vector<QByteArray> Requetes()
    {
        std::vector<QByteArray> requetes;
        const auto ajoute = [&requetes](int32_t code, int partie) {
            Bloc_Echange b{};
            b.Entete.Marqueur = Valeur_Marqueur;
            b.Entete.Classe_Taille = Classe_Taille_Pour(Taille_Entete);
            b.Entete.Code_Requete = code;
            b.Entete.Index_Debut = partie;
            requetes.emplace_back(reinterpret_cast<const char*>(&b), b.Entete.Classe_Taille);
        };
        ajoute(Req_Lect_Par_Gen_DAA, 1);
        ajoute(Req_Lect_Par_Gen_DAA, 2);
        ajoute(Req_Annuaire_Pbx, 0);
        return requetes;
    }

private:
    QByteArray partie_1_;
    QByteArray partie_2_;
    QByteArray annuaire_;
};

} // namespace

int main(int argc, char** argv)
{
    unCoeur();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Reponses reponses;
    const std::vector<QByteArray> requetes = Reponses::Requetes();

    ServeurBrut serveurBrut(std::cref(reponses));
    const int fd = rawClient(serveurBrut.port());
    const auto brut = [&] { return rawRoundTrips(fd, requetes); };

    ServeurBrut serveur(std::cref(reponses));
    Relie_Console(serveur.port());
    const auto console = [&] {
        // A fresh form and picker each run, built before the clock.
        auto* forme = new FParAgDAA;
        auto* picker = &plat::formInstance<FrmListPbx>();
        picker->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QElapsedTimer t;
        t.start();
        forme->Load();
        const double ms = t.nsecsElapsed() / 1e6;
        if (forme->Tag != plat::tagYes || forme->Poste_Annuaire[1] != 8) {
            std::fprintf(stderr, "console exchange failed\n");
            std::exit(1);
        }
        forme->Unload();
        return ms;
    };

    const auto [b, c] = Medianes_Alternees(51, brut, console);
    ::close(fd);
    Ferme_Connexion();

    std::printf("ACD agents form opened, 2 reads of the record and the directory of %d "
                "stations, 32 rows, medians of 51 runs taking turns (target within 1.5x): "
                "form %.3f ms, raw round trips %.3f ms, ratio %.2fx\n",
                Nb_Postes, c, b, c / b);
    return 0;
}
