// The CSTA routes' CSV file: importing 1000 rows whose application changes
// at each row (1000 lookups, the table shown again) against 1000 raw round
// trips of the same lookups on loopback, and exporting the 1000 routes.
// Target for the import: within 1.20x; the last line is the ratio.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "bench/Console.h"
#include "bench/Mediane.h"
#include "bench/ServeurBrut.h"
#include "lines/FPv_csta.h"
#include "platform/Interaction.h"
#include "platform/Wsock.h"
#include "protocol/Bloc.h"
#include "protocol/ParVoie.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Passerelle.h"
#include "session/Session.h"

namespace {

// Sets the number of turns of import against raw trips and of the separate export runs. The
// printed lines take it from here too.
constexpr int Essais = 31;

// The server's answers, made before the clock runs: the reads of the
// screen's opening carry empty records, each application's lookup its
// reference and name.
class Reponses
{
public:
    Reponses()
    {
        // Only identifiers 1 and 2 get a prepared answer, because the file and the raw requests
        // both use 1 + i % 2. Val_Retour becomes 501 or 502, and the import's check relies on that
        // 502.
        for (int n : {1, 2}) {
            Bloc_Echange a{};
            a.Entete.Marqueur = Valeur_Marqueur;
            a.Entete.Code_Requete = Req_Existe;
            a.Entete.Type_Objet = 2;
            a.Entete.Ident_Objet = n;
            a.Entete.Val_Retour = 500 + n;
            conv_string_t7300(QStringLiteral("Application %1").arg(n).leftJustified(32), 32,
                              a.Entete.Nom_Requete);
            lookups_[n] = QByteArray(reinterpret_cast<const char*>(&a), Taille_Entete);
        }
    }
    QByteArray operator()(const Bloc_Echange& req) const
    {
        // A lookup of another identifier is not refused: it falls through to the general answer
        // below, its own header sent back with status 0.
        const auto it = lookups_.find(req.Entete.Ident_Objet);
        if (req.Entete.Code_Requete == Req_Existe && it != lookups_.end())
            return it->second;
        Bloc_Echange a{};
        a.Entete = req.Entete;
        a.Entete.Statut = 0;
        a.Entete.Lg_Data = 0;
        // The block is zeroed, so the records after the header are empty and only their length
        // matters. A table read gets 50 bytes for each record asked for: Nb_Max 20 gives 1000. The
        // length must fit the block's data area, since the answer is copied straight out of it.
        if (req.Entete.Code_Requete == Req_Lect_Par_Voie)
            a.Entete.Lg_Data =
                req.Entete.Index_Debut == 1 ? sizeof(Par_voie_T2c) : sizeof(Table_Par_voie);
        else if (req.Entete.Code_Requete == Req_Lect_Table_CSTA)
            a.Entete.Lg_Data = 50 * req.Entete.Nb_Max;
        return QByteArray(reinterpret_cast<const char*>(&a), Taille_Entete + a.Entete.Lg_Data);
    }
    // The lookups the import sends, as the link sends them.
    static std::vector<QByteArray> Requetes()
    {
        std::vector<QByteArray> requetes;
        for (int i = 0; i < Nb_Lignes_SDA; ++i) {
            Bloc_Echange b{};
            b.Entete.Marqueur = Valeur_Marqueur;
            b.Entete.Classe_Taille = Classe_Taille_Pour(Taille_Entete);
            b.Entete.Code_Requete = Req_Existe;
            b.Entete.Type_Objet = 2;
            b.Entete.Ident_Objet = 1 + i % 2;
            // As many bytes go out as the size class announces, so the header and the length sent
            // agree.
            requetes.emplace_back(reinterpret_cast<const char*>(&b), b.Entete.Classe_Taille);
        }
        return requetes;
    }

private:
    std::map<int32_t, QByteArray> lookups_;
};

void Echoue(const char* quoi)
{
    std::fprintf(stderr, "%s\n", quoi);
    std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    unCoeur();
    // Must come before QApplication, which picks its platform plugin when constructed; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Reponses reponses;
    const std::vector<QByteArray> requetes = Reponses::Requetes();

    // std::cref shares the prepared answers instead of copying them, so reponses must outlive both
    // servers. Declaring it first ensures that.
    ServeurBrut serveurBrut(std::cref(reponses));
    const int fd = rawClient(serveurBrut.port());
    const auto brut = [&] {
        QElapsedTimer t;
        t.start();
        for (const QByteArray& r : requetes) {
            if (!rawRoundTrip(fd, r.constData(), static_cast<size_t>(r.size())))
                Echoue("raw exchange failed");
        }
        return t.nsecsElapsed() / 1e6;
    };

    // 1000 routes, the application changing at each.
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("routes.csv"));
    {
        // The inner block closes the file, which flushes the rows to disk before the import opens
        // it.
        QFile f(fichier);
        if (!f.open(QIODevice::WriteOnly))
            Echoue("cannot write the file");
        // Row 7 reads "010007;7;2;8": the number padded to four digits, the plain index, then the
        // application, which alternates between 1 and 2.
        for (int i = 0; i < Nb_Lignes_SDA; ++i)
            f.write(QStringLiteral("01%1;%2;%3;8\r\n")
                        .arg(i, 4, 10, QLatin1Char('0'))
                        .arg(i)
                        .arg(1 + i % 2)
                        .toLatin1());
    }

    ServeurBrut serveur(std::cref(reponses));
    Relie_Console(serveur.port());
    Session().Type_Ligne = 2;
    plat::TestHooks hooks;
    FPv_csta& ecran = plat::formInstance<FPv_csta>()();
    // The screen goes on filling after it is created. Events are pumped until its timer stops and
    // no fill is under way, so that the opening reads are not charged to the first import.
    while (ecran.Timer1->isActive() || ecran.Remplissage_En_Cours != 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    hooks.nextOpenFile = fichier;
    hooks.nextSaveFile = dossier.filePath(QStringLiteral("export.csv"));

    const auto import = [&] {
        QElapsedTimer t;
        t.start();
        ecran.Bouton_Click(4);
        const double ms = t.nsecsElapsed() / 1e6;
        // Checked after the time is taken. Row 999 carries application 1 + 999 % 2 = 2, which the
        // server answers with 502, so the last route's lookup must have reached the table.
        if (!hooks.shown.empty() || ecran.table().Table_SDA[999].Appli_SDA != 502)
            Echoue("console import failed");
        return ms;
    };
    std::vector<double> brutMs;
    std::vector<double> importMs;
    // The two sides take turns at going first.
    Tour_De_Role(Essais, brutMs, brut, importMs, import, [] {});
    std::vector<double> exportMs;
    // Runs after the imports, so the table holds the 1000 routes to write. The export has no raw
    // counterpart and enters no ratio.
    for (int essai = 0; essai < Essais; ++essai) {
        QElapsedTimer t;
        t.start();
        ecran.Bouton_Click(5);
        exportMs.push_back(t.nsecsElapsed() / 1e6);
    }
    // A floor of 10 bytes a route catches an empty or cut export; a row such as "010007;7;2;8"
    // with its line end takes 14.
    if (QFile(hooks.nextSaveFile).size() < 1000 * 10 || !hooks.shown.empty())
        Echoue("console export failed");
    ::close(fd);
    Ferme_Connexion();

    std::printf("export of 1000 routes, median of %d runs: %.2f ms\n", Essais, Mediane(exportMs));
    const double b = Mediane(brutMs);
    const double c = Mediane(importMs);
    std::printf("import of 1000 routes, the application changing at each, medians of %d runs "
                "taking turns (target within 1.20x): screen %.2f ms, 1000 raw round trips %.2f "
                "ms, ratio %.2fx\n",
                Essais, c, b, c / b);
    return 0;
}
