// Showing campaign descriptor PROMO in the descriptor editor (request 221,
// the information's label, the two applications' look-ups, each call
// list's label and its application's look-up) and saving it (222), against
// raw round trips of the same blocks on loopback. Target: within 1.5x; the
// last line is the ratio.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>

#include "bench/Console.h"
#include "bench/Mediane.h"
#include "bench/ServeurBrut.h"
#include "campaigns/VEREDesc.h"
#include "platform/Wsock.h"
#include "protocol/Bloc.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Passerelle.h"
#include "session/Session.h"

namespace {

const QString Nom = QStringLiteral("PROMO");
// These identifiers feed both the descriptor and the raw request list, which keeps the two sides
// asking for the same applications.
constexpr int32_t Appli_Jouee = 540;
constexpr int32_t Appli_Entrante = 541;
constexpr int32_t Appli_Liste = 545;
constexpr int Nb_Listes = 2;

Descr Promo()
{
    Descr d{};
    d.Ident_Information = 3;
    d.Nb_Max_Diffusions = 2;
    d.Duree_Silence = 5;
    d.Nb_Max_Tentatives = 3;
    d.Duree_Max_Sonnerie = 30;
    d.Delai_Entre_Tentatives = 10;
    d.Faisceau = 1;
    d.Appli_Appelee = Appli_Jouee;
    d.Appli_Entrante = Appli_Entrante;
    d.Jour_Limite = 5;
    d.Mois_Limite = 3;
    d.Annee_Limite = 2004;
    // The limit has a date but no time of day: hour and minute both take the "not given" value.
    d.Heure_Limite = Heure_Non_Renseignee;
    d.Minute_Limite = Heure_Non_Renseignee;
    d.Heure_Debut_Suspension = 12;
    d.Heure_Fin_Suspension = 14;
    conv_string_byte(QStringLiteral("Promotion de printemps"), Largeur_Libelle_Descr,
                     d.Libelle_Desc);
    const char* listes[Nb_Listes] = {"CLIENTS", "VIP"};
    for (int k = 0; k < Nb_Listes; ++k) {
        Entree_Descr& e = d.Listes[k];
        conv_string_byte(QString::fromLatin1(listes[k]), Largeur_Nom_Campagne, e.Nom_Liste);
        e.Type_Liste = 1;
        // Only the second list, VIP, names an application; CLIENTS gets -1. This is why Requetes
        // has a single application look-up after the two list labels.
        e.Appli_Liste = k == 1 ? Appli_Liste : -1;
        e.Info_Liste = -1;
    }
    return d;
}

// The answers by request code, made before the clock runs.
class Reponses
{
public:
    // The descriptor is serialised once. The same bytes serve as the answer to the read and as the
    // data of the raw write request.
    Reponses() : descr_(Ecrit_Descr(Promo(), Nb_Listes))
    {
        // Blanks fill the 36 bytes first, then 15 characters are copied without a terminator,
        // which leaves 21 trailing blanks.
        std::memset(libelle_, 0x20, sizeof libelle_);
        std::memcpy(libelle_, "000540Promotion", 15);
    }
    QByteArray operator()(const Bloc_Echange& req) const
    {
        // The answer starts from a copy of the request's header, so the code and identifier come
        // back as they were sent.
        Bloc_Entete e = req.Entete;
        switch (req.Entete.Code_Requete) {
        case Req_Lect_Desc:
            e.Val_Retour = Nb_Listes;
            return rawAnswer(e, descr_.constData(), static_cast<int>(descr_.size()));
        case Req_Existe:
            // The returned value is the identifier plus 1000: 540 gives 1540. The label request
            // that follows must carry 1540, hence the + 1000 in Requetes.
            e.Val_Retour = req.Entete.Ident_Objet + 1000;
            return rawAnswer(e, nullptr, 0);
        case Req_Libelle:
        case Req_Info_Diffusion:
        case Req_Lect_Liste:
            // One label answers all three kinds of request, whatever the identifier.
            return rawAnswer(e, libelle_, sizeof libelle_);
        default:
            // Saving ends here: the write is acknowledged with a header and no data.
            return rawAnswer(e, nullptr, 0);
        }
    }
    // The blocks the editor sends, in its order: showing, then saving.
    std::vector<QByteArray> Requetes() const
    {
        std::vector<QByteArray> requetes;
        const auto ajoute = [&requetes, this](int32_t code, int32_t ident) {
            Bloc_Echange b{};
            int longueur = 0;
            // Only the write carries data. It gives its number of lists in Index_Debut, while the
            // answer to a read gives it in Val_Retour.
            if (code == Req_Ecr_Desc) {
                b.Entete.Index_Debut = Nb_Listes;
                longueur = static_cast<int>(descr_.size());
                std::memcpy(b.Data, descr_.constData(), static_cast<size_t>(longueur));
            }
            b.Entete.Marqueur = Valeur_Marqueur;
            // The size class is worked out from header plus data, and the whole class is sent,
            // zero padding included.
            b.Entete.Classe_Taille = Classe_Taille_Pour(Taille_Entete + longueur);
            b.Entete.Code_Requete = code;
            b.Entete.Ident_Objet = ident;
            conv_string_t7300(Nom, Largeur_Nom_Campagne, b.Entete.Nom_Requete);
            requetes.emplace_back(reinterpret_cast<const char*>(&b), b.Entete.Classe_Taille);
        };
        // These eleven requests follow Promo by hand: information 3, applications 540 and 541,
        // then two lists with one application between them. A change to the descriptor needs the
        // same change here, or the ratio compares different work.
        ajoute(Req_Lect_Desc, 0);
        ajoute(Req_Info_Diffusion, 3);
        ajoute(Req_Existe, Appli_Jouee);
        ajoute(Req_Libelle, Appli_Jouee + 1000);
        ajoute(Req_Existe, Appli_Entrante);
        ajoute(Req_Libelle, Appli_Entrante + 1000);
        ajoute(Req_Lect_Liste, 0);
        ajoute(Req_Lect_Liste, 0);
        ajoute(Req_Existe, Appli_Liste);
        ajoute(Req_Libelle, Appli_Liste + 1000);
        ajoute(Req_Ecr_Desc, 0);
        return requetes;
    }

private:
    QByteArray descr_;
    char libelle_[36]{};
};

} // namespace

int main(int argc, char** argv)
{
    unCoeur();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Reponses reponses;
    const std::vector<QByteArray> requetes = reponses.Requetes();

    ServeurBrut serveurBrut(std::cref(reponses));
    const int fd = rawClient(serveurBrut.port());
    const auto brut = [&] { return rawRoundTrips(fd, requetes); };

    ServeurBrut serveur(std::cref(reponses));
    // The link must be up before the editor is used, since its reads and writes go through it.
    Relie_Console(serveur.port());
    // The editor is loaded outside the clock, as the menu opens it.
    VEREDesc& editeur = plat::formInstance<VEREDesc>()();
    editeur.Text1->setText(Nom);
    const auto console = [&] {
        QElapsedTimer t;
        t.start();
        // The grid has one row more than there are lists, so 3 here. The row count is looked at
        // only once the read has returned 0.
        if (editeur.Lire_Descripteur(Nom) != 0 || editeur.FGdsc_lst->rowCount() != Nb_Listes + 1) {
            std::fprintf(stderr, "console read failed\n");
            std::exit(1);
        }
        // The save depends on the read just before it, which filled the editor with the
        // descriptor.
        if (editeur.Ecrire_Descripteur(Nom) != 0) {
            std::fprintf(stderr, "console write failed\n");
            std::exit(1);
        }
        return t.nsecsElapsed() / 1e6;
    };

    // Results come back in the order the two functions are passed: b is raw, c the editor. The 101
    // is repeated in the printed text, so change both together.
    const auto [b, c] = Medianes_Alternees(101, brut, console);
    ::close(fd);
    // The editor is unloaded while the link is still open and the QApplication still exists, as
    // widgets require.
    plat::formInstance<VEREDesc>().Unload();
    Ferme_Connexion();

    std::printf("Campaign descriptor shown (221, 233, two applications, two lists and one list "
                "application) and saved (222), medians of 101 runs taking turns (target within "
                "1.5x): editor %.3f ms, raw round trips %.3f ms\nratio %.2fx\n",
                c, b, c / b);
    return 0;
}
