// Relaunching campaign PROMO.2 from the relaunch screen: the descriptor's
// read (221), the next index (245), the reference's results by descriptor
// name and index (211) and the relaunch itself (241), through the screen's
// own procedures, against raw round trips of the same blocks on loopback.
// Target: within 1.5x; the last line is the ratio.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>

#include "bench/Console.h"
#include "bench/Mediane.h"
#include "bench/ServeurBrut.h"
#include "campaigns/Lancement.h"
#include "campaigns/Module1.h"
#include "campaigns/VERELanc.h"
#include "platform/Form.h"
#include "protocol/Bloc.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Passerelle.h"

namespace {

const QString Nom = QStringLiteral("PROMO");
constexpr int32_t Indice_Suivant = 4;
constexpr int32_t Reference = 2;
constexpr int32_t Etat_Arretee = 3;
// The descriptor's name travels in 16 bytes in request 211.
constexpr int Largeur_Nom_Resultats = 16;
// The outcomes called again: "Ecoute compléte de l'annonce" and
// "Destinataire non appelé".
constexpr int Critere_Premier = 0;
constexpr int Critere_Non_Appeles = 10;

// The answers by request code, made before the clock runs.
class Reponses
{
public:
    Reponses()
    {
        Descr d{};
        d.Ident_Information = 3;
        d.Nb_Max_Tentatives = 3;
        d.Faisceau = 1;
        conv_string_byte(QStringLiteral("Promotion de printemps"), Largeur_Libelle_Descr,
                         d.Libelle_Desc);
        descr_ = Ecrit_Descr(d, 0);
        res_.Faisceau = 1;
        res_.Nb_Destinataires = 250;
        res_.Etat = Etat_Arretee;
        res_.Jour = 12;
        res_.Mois = 3;
        res_.Annee = 2004;
        res_.Heure = 17;
        res_.Minute = 40;
        res_.Nb_Appels = 150;
        res_.Nb_Non_Appeles = 100;
        res_.Nb_Termines = 120;
        res_.Nb_Max_Tentatives = 30;
        res_.Nb_Ecoute_Complete = 61;
        res_.Nb_Ecoute_Incomplete = 9;
        res_.Nb_Code_DTMF = 4;
        res_.Nb_Occupe = 22;
        res_.Nb_Non_Reponse = 48;
        res_.Nb_Anomalie = 6;
    }
    QByteArray operator()(const Bloc_Echange& req) const
    {
        Bloc_Entete e = req.Entete;
        switch (req.Entete.Code_Requete) {
        case Req_Lect_Desc:
            return rawAnswer(e, descr_.constData(), static_cast<int>(descr_.size()));
        case Req_Indice_Campagne:
            e.Val_Retour = Indice_Suivant;
            return rawAnswer(e, nullptr, 0);
        case Req_Res_Glob:
            return rawAnswer(e, &res_, sizeof res_);
        default:
            return rawAnswer(e, nullptr, 0);
        }
    }
    // The blocks the screen sends, in its order, for a relaunch starting at
    // the packed `date` and `heure`.
    static std::vector<QByteArray> Requetes(int32_t date, int32_t heure)
    {
        std::vector<QByteArray> requetes;
        const auto ajoute = [&requetes](const Bloc_Echange& b, int longueur) {
            Bloc_Echange bloc = b;
            bloc.Entete.Marqueur = Valeur_Marqueur;
            bloc.Entete.Classe_Taille = Classe_Taille_Pour(Taille_Entete + longueur);
            requetes.emplace_back(reinterpret_cast<const char*>(&bloc), bloc.Entete.Classe_Taille);
        };
        Bloc_Echange b{};
        b.Entete.Code_Requete = Req_Lect_Desc;
        conv_string_t7300(Nom, Largeur_Nom_Campagne, b.Entete.Nom_Requete);
        ajoute(b, 0);

        b = Bloc_Echange{};
        b.Entete.Code_Requete = Req_Indice_Campagne;
        conv_string_byte(Nom, static_cast<int>(sizeof b.Entete.Nom_Requete), b.Entete.Nom_Requete);
        ajoute(b, 0);

        b = Bloc_Echange{};
        b.Entete.Code_Requete = Req_Res_Glob;
        conv_string_byte(Nom, Largeur_Nom_Resultats, b.Entete.Nom_Requete);
        b.Entete.Index_Debut = Reference;
        ajoute(b, 0);

        b = Bloc_Echange{};
        b.Entete.Code_Requete = Req_Lance_Campagne;
        conv_string_byte(Nom, Largeur_Nom_Campagne, b.Entete.Nom_Requete);
        b.Entete.Ident_Objet = Indice_Suivant;
        b.Entete.Ref_Cible = Reference;
        b.Entete.Index_Debut = date;
        b.Entete.Nb_Max = heure;
        b.Data[Critere_Premier] = 255;
        b.Data[Critere_Non_Appeles] = 255;
        ajoute(b, Nb_Criteres_Reprise);
        return requetes;
    }

private:
    QByteArray descr_;
    Res_Glob res_{};
};

[[noreturn]] void echec(const char* etape)
{
    std::fprintf(stderr, "console %s failed\n", etape);
    std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    unCoeur();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Reponses reponses;

    ServeurBrut serveur(std::cref(reponses));
    Relie_Console(serveur.port());
    // The screen is loaded and its criteria ticked outside the clock, as
    // the menu opens it and the operator ticks them.
    VERELanc& ecran = plat::formInstance<VERELanc>()();
    ecran.SSCheck1[Critere_Premier]->setChecked(true);
    ecran.SSCheck1[Critere_Non_Appeles]->setChecked(true);
    const int32_t date = Date_Campagne(ecran.MaskEdBox3->displayText());
    const int32_t heure = Heure_Campagne(ecran.MaskEdBox4->displayText());

    const std::vector<QByteArray> requetes = Reponses::Requetes(date, heure);
    ServeurBrut serveurBrut(std::cref(reponses));
    const int fd = rawClient(serveurBrut.port());
    const auto brut = [&] { return rawRoundTrips(fd, requetes); };

    const auto console = [&] {
        QElapsedTimer t;
        t.start();
        if (ecran.Lit_Descripteur_Relance(Nom) != 0)
            echec("descriptor read");
        const QString indice = Lit_Indice_Campagne(Nom).trimmed();
        if (indice.toInt() != Indice_Suivant)
            echec("index read");
        if (ecran.Lit_Res_Reference(Nom, Reference) != 0 || ecran.Compte(0)->text().isEmpty())
            echec("reference read");
        if (ecran.Envoie_Relance(Nom, indice.toInt(), Reference) != 0)
            echec("relaunch");
        return t.nsecsElapsed() / 1e6;
    };

    const auto [b, c] = Medianes_Alternees(101, brut, console);
    ::close(fd);
    plat::formInstance<VERELanc>().Unload();
    Ferme_Connexion();

    std::printf("Campaign relaunched from a reference (221, 245, 211, then 241), medians of 101 "
                "runs taking turns (target within 1.5x): screen %.3f ms, raw round trips %.3f "
                "ms\nratio %.2fx\n",
                c, b, c / b);
    return 0;
}
