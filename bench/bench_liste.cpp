// Call list CLIENTS.lst of 16,000 destinations, one in ten with one of five
// applications, opened in the call-list screen until its grid is painted
// (request 234, the applications' look-ups, the download, the rows), against
// raw round trips of the same blocks on loopback, the same FTP get from the
// same FTP service and the list file's reader, no grid; then saved from the
// screen (the rows encoded, the upload) against the list file's writer and
// the same FTP put. Target: within 1.5x for the opening; the last line is its
// ratio.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "bench/Console.h"
#include "bench/Mediane.h"
#include "bench/ServeurBrut.h"
#include "bench/ServiceFtp.h"
#include "campaigns/VEREList.h"
#include "platform/Ftp.h"
#include "platform/VueGrille.h"
#include "protocol/Bloc.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Session.h"
#include "session/Transferts.h"

namespace {

const QString Nom = QStringLiteral("CLIENTS.lst");
const QString Chemin = QStringLiteral("/LISTES/CLIENTS.lst");
const QString Libelle = QStringLiteral("Clients de la région nord");
constexpr int Destinataires = 16000;
constexpr int Applications[] = {540, 541, 542, 543, 544};
constexpr int Nb_Applications = 5;
// Where request 234's answer puts the list's path and its folder.
constexpr int Chemin_Liste = 64;
constexpr int Dossier_Listes = 128;
constexpr int Largeur_Chemin = 30;
// The reference request 1 answers for an application.
constexpr int32_t Decalage_Reference = 1000;

std::vector<Liste2> Destinations()
{
    std::vector<Liste2> liste(Destinataires);
    for (int i = 0; i < Destinataires; ++i) {
        Liste2& d = liste[static_cast<size_t>(i)];
        std::memset(&d, 0, sizeof d);
        conv_string_byte(QStringLiteral("01%1").arg(40000000 + i, 8, 10, QLatin1Char('0')),
                         Largeur_Numero_Liste2, d.Numero);
        conv_string_byte(QStringLiteral("Client n° %1").arg(i), Largeur_Libelle_Liste2, d.Libelle);
        d.Type = 1 + i % Nb_Types_Liste;
        d.Application = i % 10 == 0 ? Applications[(i / 10) % Nb_Applications] : -1;
        d.Information = i % 7 == 0 ? 3 : -1;
        conv_string_byte(QStringLiteral("REF%1").arg(i), Largeur_Reference_Liste2, d.Reference_1);
        if (i % 3 == 0)
            conv_string_byte(QStringLiteral("Dossier %1").arg(i % 97), Largeur_Reference_Liste2,
                             d.Reference_2);
    }
    return liste;
}

// The answers by request code, made before the clock runs.
class Reponses
{
public:
    Reponses()
    {
        std::memset(lecture_, 0x20, sizeof lecture_);
        conv_string_byte(Libelle, 30, lecture_);
        conv_string_byte(Chemin, Largeur_Chemin, lecture_ + Chemin_Liste);
        conv_string_byte(QStringLiteral("/LISTES/"), Largeur_Chemin, lecture_ + Dossier_Listes);
        for (int k = 0; k < Nb_Applications; ++k) {
            char* l = libelles_[k];
            std::memset(l, 0x20, sizeof libelles_[k]);
            const QByteArray debut = QStringLiteral("000%1Campagne %2")
                                         .arg(Applications[k])
                                         .arg(Applications[k])
                                         .toLatin1();
            std::memcpy(l, debut.constData(), static_cast<size_t>(debut.size()));
        }
    }
    QByteArray operator()(const Bloc_Echange& req) const
    {
        Bloc_Entete e = req.Entete;
        switch (req.Entete.Code_Requete) {
        case Req_Lect_Liste:
            e.Val_Retour = 0;
            return rawAnswer(e, lecture_, sizeof lecture_);
        case Req_Existe:
            e.Val_Retour = req.Entete.Ident_Objet + Decalage_Reference;
            return rawAnswer(e, nullptr, 0);
        case Req_Libelle: {
            const int k = req.Entete.Ident_Objet - Decalage_Reference - Applications[0];
            if (k >= 0 && k < Nb_Applications)
                return rawAnswer(e, libelles_[k], sizeof libelles_[k]);
            return rawAnswer(e, nullptr, 0);
        }
        default:
            return rawAnswer(e, nullptr, 0);
        }
    }
    // The blocks the screen sends to open the list: 234, then each
    // application's 1 and 5.
    static std::vector<QByteArray> Requetes()
    {
        std::vector<QByteArray> requetes;
        const auto ajoute = [&requetes](int32_t code, int32_t ident) {
            Bloc_Echange b{};
            b.Entete.Marqueur = Valeur_Marqueur;
            b.Entete.Classe_Taille = 512;
            b.Entete.Code_Requete = code;
            b.Entete.Type_Objet = code == Req_Lect_Liste ? 0 : 2;
            b.Entete.Ident_Objet = ident;
            if (code == Req_Lect_Liste)
                conv_string_byte(Nom, Largeur_Nom_Campagne, b.Entete.Nom_Requete);
            requetes.emplace_back(reinterpret_cast<const char*>(&b), b.Entete.Classe_Taille);
        };
        ajoute(Req_Lect_Liste, 0);
        for (const int a : Applications) {
            ajoute(Req_Existe, a);
            ajoute(Req_Libelle, a + Decalage_Reference);
        }
        return requetes;
    }

private:
    char lecture_[Dossier_Listes + Largeur_Chemin]{};
    char libelles_[Nb_Applications][36]{};
};

[[noreturn]] void Echec(const char* quoi)
{
    std::fprintf(stderr, "%s: %s\n", quoi, qPrintable(Ftp().errorText()));
    std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString racine = dir.filePath(QStringLiteral("ftp"));
    QDir().mkpath(racine + QStringLiteral("/LISTES"));
    const std::vector<Liste2> destinations = Destinations();
    const QByteArray fichier = Ecrit_Fichier_Liste2(Libelle, destinations);
    const QString serveur = racine + Chemin;
    {
        QFile f(serveur);
        if (!f.open(QIODevice::WriteOnly) || f.write(fichier) != fichier.size()) {
            std::fprintf(stderr, "cannot write the server's list file\n");
            return 1;
        }
    }
    const auto verifie = [&](const char* cote) {
        QFile f(serveur);
        if (!f.open(QIODevice::ReadOnly) || f.readAll() != fichier) {
            std::fprintf(stderr, "%s: the server's file is not the list saved\n", cote);
            std::exit(1);
        }
    };

    // The FTP service runs on the cores it likes; the console and its raw
    // servers share one (ServeurBrut.h says why).
    const Service_Ftp ftp(racine);
    unCoeur();
    Session().Path_Temp = dir.filePath(QStringLiteral("tmp"));
    QDir().mkpath(Session().Path_Temp);

    const Reponses reponses;
    const std::vector<QByteArray> requetes = Reponses::Requetes();
    ServeurBrut serveurBrut(std::cref(reponses));
    const int fd = rawClient(serveurBrut.port());
    const QString local = dir.filePath(QStringLiteral("brut.lst"));

    // The same blocks, the same download, the list file read: no screen.
    const auto brutOuvre = [&] {
        QElapsedTimer t;
        t.start();
        rawRoundTrips(fd, requetes);
        Ftp_Get(Chemin, local);
        QFile f(local);
        if (!f.open(QIODevice::ReadOnly))
            Echec("raw GET failed");
        Fichier_Liste2 lu;
        if (Lit_Fichier_Liste2(f.readAll(), lu) != Refus_Campagne::Aucun ||
            lu.Enregistrements.size() != destinations.size())
            Echec("raw read failed");
        return t.nsecsElapsed() / 1e6;
    };
    // The list encoded and sent.
    const auto brutSauve = [&] {
        QElapsedTimer t;
        t.start();
        {
            QFile f(local);
            const QByteArray octets = Ecrit_Fichier_Liste2(Libelle, destinations);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                f.write(octets) != octets.size())
                Echec("raw write failed");
        }
        Ftp_Put(local, Chemin);
        if (Ftp().failure() != plat::Ftp::Failure::None)
            Echec("raw PUT failed");
        const double ms = t.nsecsElapsed() / 1e6;
        verifie("raw PUT");
        return ms;
    };

    ServeurBrut serveurConsole(std::cref(reponses));
    Relie_Console(serveurConsole.port());
    // The screen is loaded and shown outside the clock, as the menu opens
    // it; each opening starts from an empty screen, as the first one does.
    VEREList& ecran = plat::formInstance<VEREList>()();
    ecran.show();
    QCoreApplication::processEvents();
    const auto consoleOuvre = [&] {
        ecran.Vide_Liste();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        QString nom = Nom;
        if (ecran.Ouvre_Liste(nom) != 0)
            Echec("console open failed");
        // Shown: the grid painted.
        Jusqu_Au_Repos();
        const double ms = t.nsecsElapsed() / 1e6;
        if (ecran.FGliste->Rows() != Destinataires + 2) {
            std::fprintf(stderr, "the grid has %d rows, not %d\n", ecran.FGliste->Rows(),
                         Destinataires + 2);
            std::exit(1);
        }
        return ms;
    };
    const auto consoleSauve = [&] {
        QElapsedTimer t;
        t.start();
        if (ecran.Sauve_Liste(Nom) != 0 || Ftp().failure() != plat::Ftp::Failure::None)
            Echec("console save failed");
        const double ms = t.nsecsElapsed() / 1e6;
        verifie("console save");
        return ms;
    };

    constexpr int Essais = 15;
    const auto [bo, co] = Medianes_Alternees(Essais, brutOuvre, consoleOuvre);
    // The screen holds the list it opened last: each save writes it back.
    const auto [bs, cs] = Medianes_Alternees(Essais, brutSauve, consoleSauve);
    ::close(fd);
    plat::formInstance<VEREList>().Unload();
    Ferme_Connexion();

    std::printf("16000 destinations (%lld bytes), one in ten with one of 5 applications, medians "
                "of %d runs taking turns:\n",
                static_cast<long long>(fichier.size()), Essais);
    std::printf("saved: screen %.1f ms, the list file's writer and the same FTP put %.1f ms "
                "(%.2fx)\n",
                cs, bs, cs / bs);
    std::printf("opened until shown (target within 1.5x): screen %.1f ms, raw round trips, the "
                "same FTP get and the list file's reader %.1f ms\nratio %.2fx\n",
                co, bo, co / bo);
    return 0;
}
