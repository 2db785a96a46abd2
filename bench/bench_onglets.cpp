// Showing a mailbox with every page of the object window loaded (the main
// page, forwarding, the three call-back pages, announcements, operation):
// its look-up, its read and the labels the pages ask (four forwarding
// targets, ten announcements, the application), against raw round trips of
// the same blocks on loopback. The general parameters are read when the
// operation page loads, outside the clock. Target: within 1.15x; the last
// line is the ratio.

#include <algorithm>
#include <array>
#include <atomic>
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
#include "protocol/ParGenBV.h"
#include "protocol/Requetes.h"
#include "session/Passerelle.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "voicemail/FMV_Annonce.h"
#include "voicemail/FMV_BV.h"
#include "voicemail/FMV_Exploit.h"
#include "voicemail/FMV_Renvoi.h"
#include "voicemail/FMV_Transfert.h"
#include "voicemail/Messagerie.h"

namespace {

constexpr int32_t Numero = 412001;
constexpr int32_t Reference = 812;
constexpr int16_t Type_BV = 5;
constexpr int16_t Type_Objet_Annonce = 6;
constexpr int16_t Application = 7;
constexpr int Annonces_Montrees = 10;

// The answers by request code, made before the clock runs.
class Reponses
{
public:
    Reponses()
    {
        boite_ = Boite_De_Banc(Numero, 1);
        boite_.Appli_Non_Standard = Application;
        boite_.Seuil_Nouveaux = 2;
        boite_.Seuil_Archives = 3;
        for (int16_t& o : boite_.Options)
            o = 0;
        for (int e = 0; e < Nb_Renvois_BV; ++e) {
            Renvoi_BV& r = boite_.Renvois[e];
            r.BV_Cible = static_cast<int16_t>(Reference + 1 + e);
            for (int16_t& h : r.Heures)
                h = Heure_Vide_BV;
            for (int16_t& j : r.Jours)
                j = -1;
            r.Actif = -1;
        }
        for (Rappel_BV& r : boite_.Rappels) {
            for (int16_t& h : r.Heures)
                h = Heure_Vide_BV;
            for (int16_t& j : r.Jours)
                j = 0;
            r.Nb_Appels = 3;
            r.Periode = 30;
            r.Duree_Sonnerie = 20;
            r.Actif = 0;
        }
        std::memcpy(boite_.Rappels[0].Numero, "0478123456", 10);
        for (int i = 0; i < Nb_Annonces_BV; ++i) {
            boite_.Annonces[i] = i >= Annonces_Montrees ? Annonce_BV{Annonce_BV_Vide, -1}
                                                        : Annonce_BV{i % 2 == 0 ? Annonce_BV_Message
                                                                                : Annonce_BV_Objet,
                                                                     static_cast<int16_t>(20 + i)};
        }
        // Another mailbox, whose every time, count and number differ: read
        // in turn with the first, each read changes every box of the pages.
        autre_ = boite_;
        const std::array<int16_t, Nb_Heures_BV> heures = {8, 0, 12, 0, 14, 0, 18, 30};
        for (Renvoi_BV& r : autre_.Renvois)
            std::copy(heures.begin(), heures.end(), r.Heures);
        for (Rappel_BV& r : autre_.Rappels) {
            std::copy(heures.begin(), heures.end(), r.Heures);
            std::memcpy(r.Numero, "0299887766", 10);
            r.Nb_Appels = 5;
            r.Periode = 15;
            r.Duree_Sonnerie = 25;
        }
        std::memset(libelle_, 0x20, sizeof libelle_);
        std::memcpy(libelle_, "000021Laissez votre message", 27);
        std::memset(&generaux_, 0x20, sizeof generaux_);
        const std::array<int16_t, 7> seuils = {7, 15, 30, 60, 90, -1, -1};
        std::memcpy(generaux_.Seuils, seuils.data(), sizeof generaux_.Seuils);
    }
    QByteArray operator()(const Bloc_Echange& req) const
    {
        ++requetes_;
        switch (req.Entete.Code_Requete) {
        case Req_Lect_Objet: {
            const bool autre = alterne_ && lectures_++ % 2 == 1;
            return Reponse_Boite(req.Entete, autre ? autre_ : boite_);
        }
        case Req_Libelle:
            return rawAnswer(req.Entete, libelle_, sizeof libelle_);
        case Req_Lect_Par_Gen_BV:
            return rawAnswer(req.Entete, &generaux_, sizeof generaux_);
        case Req_Existe: {
            Bloc_Entete e = req.Entete;
            e.Val_Retour = Reference;
            return rawAnswer(e, nullptr, 0);
        }
        default:
            // Nothing else is sent: a request not foreseen ends the run.
            std::fprintf(stderr, "unexpected request %d\n",
                         static_cast<int>(req.Entete.Code_Requete));
            std::exit(1);
        }
    }
    // The blocks the pages send, in their order.
    std::vector<QByteArray> Requetes() const
    {
        std::vector<QByteArray> requetes;
        const auto ajoute = [&requetes](int32_t code, int16_t type, int32_t ident) {
            Bloc_Echange b{};
            b.Entete.Marqueur = Valeur_Marqueur;
            b.Entete.Classe_Taille = Classe_Taille_Pour(Taille_Entete);
            b.Entete.Code_Requete = code;
            b.Entete.Type_Objet = type;
            b.Entete.Ident_Objet = ident;
            requetes.emplace_back(reinterpret_cast<const char*>(&b), b.Entete.Classe_Taille);
        };
        ajoute(Req_Existe, Type_BV, Numero);
        ajoute(Req_Lect_Objet, Type_BV, Reference);
        for (const Renvoi_BV& r : boite_.Renvois)
            ajoute(Req_Libelle, Type_BV, r.BV_Cible);
        for (int i = 0; i < Annonces_Montrees; ++i) {
            const Annonce_BV& a = boite_.Annonces[i];
            ajoute(Req_Libelle, a.Type == Annonce_BV_Message ? Type_Annonce : Type_Objet_Annonce,
                   a.Reference);
        }
        ajoute(Req_Libelle, Type_Application, Application);
        return requetes;
    }
    long requetes() const { return requetes_; }
    // The same mailbox at each read, or the two in turn.
    void Alterne(bool alterne) { alterne_ = alterne; }

private:
    Par_BV boite_{};
    Par_BV autre_{};
    mutable std::atomic<long> lectures_{0};
    std::atomic<bool> alterne_{false};
    Par_Gen_BV generaux_{};
    char libelle_[36]{};
    mutable std::atomic<long> requetes_{0};
};

} // namespace

int main(int argc, char** argv)
{
    unCoeur();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Reponses reponses;
    const std::vector<QByteArray> requetes = reponses.Requetes();

    ServeurBrut serveurBrut(std::cref(reponses));
    const int fd = rawClient(serveurBrut.port());
    const auto brut = [&] { return rawRoundTrips(fd, requetes); };

    ServeurBrut serveur(std::cref(reponses));
    Relie_Console(serveur.port());
    // Every page is loaded outside the clock, as the tabs clicked load
    // them (the operation page reads the general parameters then).
    Messagerie().Onglet_Charge[Onglet_BV] = 1;
    plat::formInstance<FMV_BV>()();
    plat::formInstance<FMV_Renvoi>()();
    for (int i = 0; i < Nb_Rappels_Onglets; ++i)
        Cree_Page_Rappel(i);
    plat::formInstance<FMV_Annonce>()();
    plat::formInstance<FMV_Exploit>()();
    // The operator looks at the main page, where a mailbox opens: it shows
    // each read at once, the hidden pages when they are shown.
    plat::formInstance<FMV_BV>()().show();
    for (int onglet = Onglet_BV; onglet <= Onglet_Exploit; ++onglet) {
        if (Messagerie().Onglet_Charge[static_cast<size_t>(onglet)] != 1) {
            std::fprintf(stderr, "page %d not loaded\n", onglet);
            return 1;
        }
    }
    const auto console = [&] {
        QElapsedTimer t;
        t.start();
        int32_t numero = Numero;
        int16_t type = Type_BV;
        const int32_t lue = Existe_Objet(numero, type);
        if (lue != Reference || !Lit_BV(lue)) {
            std::fprintf(stderr, "console read failed\n");
            std::exit(1);
        }
        return t.nsecsElapsed() / 1e6;
    };

    // One run checked: the blocks the raw side sends, and what the pages
    // show of them.
    const long avant = reponses.requetes();
    console();
    const long envoyes = reponses.requetes() - avant;
    FMV_Annonce& annonces = plat::formInstance<FMV_Annonce>()();
    if (envoyes != static_cast<long>(requetes.size()) ||
        plat::formInstance<FMV_Renvoi>()().NBV[3]->text() != QStringLiteral("000021") ||
        annonces.libel[Annonces_Montrees - 1]->text().trimmed().isEmpty() ||
        plat::formInstance<FMV_Exploit>()().Lib_app->text().isEmpty()) {
        std::fprintf(stderr, "the pages sent %ld blocks (%zu expected) or showed too little\n",
                     envoyes, requetes.size());
        return 1;
    }

    const auto [b, c] = Medianes_Alternees(201, brut, console);
    reponses.Alterne(true);
    const auto [b2, c2] = Medianes_Alternees(201, brut, console);
    ::close(fd);
    for (int onglet : {Onglet_Exploit, Onglet_Annonce, Onglet_Rappel + 2, Onglet_Rappel + 1,
                       Onglet_Rappel, Onglet_Renvoi, Onglet_BV}) {
        if (plat::Form* page = Messagerie().Pages[static_cast<size_t>(onglet)])
            page->Unload();
    }
    plat::formInstance<FMV_BV>().Unload();
    Ferme_Connexion();

    std::printf("The same mailbox shown again on every page, medians of 201 runs taking turns: "
                "pages %.3f ms, raw round trips %.3f ms, ratio %.2fx\n",
                c, b, c / b);
    std::printf("Mailbox shown on every page (1, 4, four forwarding, ten announcement and one "
                "application labels), the main page in view, another mailbox at each read, every "
                "box of the other pages changing, "
                "medians of 201 runs taking turns (target within 1.15x): pages %.3f ms, raw round "
                "trips %.3f ms, ratio %.2fx\n",
                c2, b2, c2 / b2);
    return 0;
}
