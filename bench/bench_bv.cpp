// Showing a distribution-list mailbox (its look-up, its read and the labels
// of its list and two greetings) and saving it (look-up, read again,
// write) through the mailbox page's exchange, against raw round trips of
// the same blocks on loopback. Target: within 1.15x; the last line is the
// ratio.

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
#include "platform/Wsock.h"
#include "protocol/Bloc.h"
#include "protocol/EtatBV.h"
#include "protocol/ParBV.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Passerelle.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "voicemail/FMV_BV.h"
#include "voicemail/Messagerie.h"

namespace {

constexpr int32_t Numero = 413001;
constexpr int32_t Reference = 812;
// The type put in the requests; the record served is built with type 2.
constexpr int16_t Type_BV = 5;

// The answers by request code, made before the clock runs.
class Reponses
{
public:
    Reponses()
    {
        boite_ = Boite_De_Banc(Numero, 2);
        // The list and the two greetings below are what the three label requests ask for: 3, 21
        // and 1.
        boite_.Liste_Diffusion = 3;
        boite_.Annonces[0] = {Annonce_BV_Message, 21};
        boite_.Annonces[1] = {Annonce_BV_Objet, 1};
        std::memset(libelle_, 0x20, sizeof libelle_);
        // Six digits and eleven letters make the 17 bytes copied; the other 19 of the 36 stay
        // blank, with no terminating zero.
        std::memcpy(libelle_, "000003Commerciaux", 17);
    }
    QByteArray operator()(const Bloc_Echange& req) const
    {
        // Only the request code counts: the object's type and identifier are not looked at, so the
        // three label requests get the same text.
        switch (req.Entete.Code_Requete) {
        case Req_Lect_Objet:
            return Reponse_Boite(req.Entete, boite_);
        case Req_Libelle:
            return rawAnswer(req.Entete, libelle_, sizeof libelle_);
        case Req_Existe: {
            // The request is const, so its header is copied before the reference is put in. The
            // look-up's result travels in Val_Retour, with no data behind it.
            Bloc_Entete e = req.Entete;
            e.Val_Retour = Reference;
            return rawAnswer(e, nullptr, 0);
        }
        // The write ends here: it is accepted with a bare header and leaves the stored mailbox as
        // it was.
        default:
            return rawAnswer(req.Entete, nullptr, 0);
        }
    }
    // The blocks the page sends, in its order: showing, then saving.
    std::vector<QByteArray> Requetes() const
    {
        std::vector<QByteArray> requetes;
        const auto ajoute = [&requetes, this](int32_t code, int16_t type, int32_t ident) {
            Bloc_Echange b{};
            // Only the write carries data. Wr_Par_BV puts the record in the block and its result
            // sets the size class, while the other requests go out as a header's class.
            const int longueur = code == Req_Ecrit ? Wr_Par_BV(boite_, b) : 0;
            b.Entete.Marqueur = Valeur_Marqueur;
            b.Entete.Classe_Taille = Classe_Taille_Pour(Taille_Entete + longueur);
            b.Entete.Code_Requete = code;
            b.Entete.Type_Objet = type;
            b.Entete.Ident_Objet = ident;
            requetes.emplace_back(reinterpret_cast<const char*>(&b), b.Entete.Classe_Taille);
        };
        // Look-ups go by mailbox number, 413001; reads and the write go by the reference that the
        // look-up returns, 812.
        ajoute(Req_Existe, Type_BV, Numero);
        ajoute(Req_Lect_Objet, Type_BV, Reference);
        ajoute(Req_Libelle, 7, 3);
        ajoute(Req_Libelle, 1, 21);
        ajoute(Req_Libelle, 6, 1);
        // Saving starts here with its own look-up and a second read before the write, which brings
        // the count to eight round trips.
        ajoute(Req_Existe, Type_BV, Numero);
        ajoute(Req_Lect_Objet, Type_BV, Reference);
        ajoute(Req_Ecrit, Type_BV, Reference);
        return requetes;
    }

private:
    Par_BV boite_{};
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

    // Raw and console sides get a server each, as a server takes one connection only. Both share
    // the same answers by reference, so they face identical replies.
    ServeurBrut serveurBrut(std::cref(reponses));
    const int fd = rawClient(serveurBrut.port());
    const auto brut = [&] { return rawRoundTrips(fd, requetes); };

    ServeurBrut serveur(std::cref(reponses));
    Relie_Console(serveur.port());
    // The main page is loaded outside the clock, as the window shows it.
    Messagerie().Onglet_Charge[Onglet_BV] = 1;
    // Has to follow the connection and come before the first timed run, so that no run pays for
    // preparing the page.
    plat::formInstance<FMV_BV>()();
    const auto console = [&] {
        QElapsedTimer t;
        t.start();
        int32_t numero = Numero;
        int16_t type = Type_BV;
        const int32_t lue = Existe_Objet(numero, type);
        // The reference is compared first, so a failed look-up never leads to a read under a wrong
        // identifier.
        if (lue != Reference || !Lit_BV(lue)) {
            std::fprintf(stderr, "console read failed\n");
            std::exit(1);
        }
        // The look-up is repeated rather than reusing lue, to match the sixth raw request.
        const int32_t ecrite = Existe_Objet(numero, type);
        if (ecrite != Reference || !Ecrit_BV(ecrite)) {
            std::fprintf(stderr, "console write failed\n");
            std::exit(1);
        }
        return t.nsecsElapsed() / 1e6;
    };

    // Of 101 sorted times the 51st is kept, so a few slow runs on either side do not shift the
    // ratio.
    const auto [b, c] = Medianes_Alternees(101, brut, console);
    ::close(fd);
    plat::formInstance<FMV_BV>().Unload();
    Ferme_Connexion();

    std::printf("Distribution-list mailbox shown (1, 4, three labels) and saved (1, 4, 3), "
                "medians of 101 runs taking turns (target within 1.15x): page %.3f ms, raw round "
                "trips %.3f ms, ratio %.2fx\n",
                c, b, c / b);
    return 0;
}
