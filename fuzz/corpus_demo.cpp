// Writes the fuzz targets' first inputs from the answers of the server
// stand-in with its demo seed: vs_fuzz_corpus FUZZ_CORPUS_FOLDER. Each input
// is laid out as its target reads it (see Serveur.h).

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "emulator/Dispatcher.h"
#include "emulator/Seeder.h"
#include "emulator/Store.h"
#include "fuzz/Serveur.h"
#include "protocol/Acces.h"
#include "protocol/Bloc.h"
#include "protocol/ParApplication.h"
#include "protocol/ParGenDAA.h"
#include "protocol/Requetes.h"
#include "session/Procedur.h"

namespace {

struct Demo
{
    QTemporaryDir data;
    emu::Store store;
    std::unique_ptr<emu::Dispatcher> dispatcher;
    emu::Peer peer;

    bool open()
    {
        QString error;
        if (!store.open(data.filePath(QStringLiteral("store.sqlite")), error) ||
            !emu::applySeed(store, QStringLiteral("demo"), data.filePath(QStringLiteral("ftp")),
                            error)) {
            std::fprintf(stderr, "demo store: %s\n", qPrintable(error));
            return false;
        }
        dispatcher = std::make_unique<emu::Dispatcher>(store);
        const QByteArray greeting = greet();
        Bloc_Echange login{};
        std::memcpy(&login.Entete, greeting.constData(), sizeof login.Entete);
        kvt_cript(QStringLiteral("7777"), login.Entete, login.Entete.Nom_Requete);
        login.Entete.Code_Requete = Req_Login;
        return dispatcher->dispatch(peer, login).bloc.Entete.Statut == Statut_Ok;
    }

    // A greeting as the server sends it; the peer keeps it.
    QByteArray greet()
    {
        Bloc_Entete g{};
        g.Marqueur = Valeur_Marqueur;
        g.Classe_Taille = Taille_Entete;
        Ecrit_Accueil(g, store.accessSalt(), QByteArray(Taille_Alea_Accueil, '\x5A'));
        peer.greeting = QByteArray(reinterpret_cast<const char*>(&g), sizeof g);
        return peer.greeting;
    }

    // The answer to a request, as it travels.
    QByteArray answer(int code, const std::function<void(Bloc_Entete&)>& set = {})
    {
        auto request = std::make_unique<Bloc_Echange>();
        request->Entete.Code_Requete = code;
        if (set)
            set(request->Entete);
        const emu::Answer a = dispatcher->dispatch(peer, *request);
        Bloc_Entete h = a.bloc.Entete;
        h.Lg_Data = a.dataLength;
        return QByteArray(reinterpret_cast<const char*>(&h), sizeof h) +
               QByteArray(reinterpret_cast<const char*>(a.bloc.Data), a.dataLength);
    }

    // Every page of an object list, as the loaders ask for them.
    QByteArray pages(int type)
    {
        QByteArray input;
        int32_t debut = 0;
        for (;;) {
            const QByteArray a = answer(Req_Liste_Objets, [&](Bloc_Entete& e) {
                e.Type_Objet = type;
                e.Index_Debut = debut;
                e.Nb_Max = Taille_Page_Liste;
            });
            input += fuzz::Entree(a);
            Bloc_Entete h;
            std::memcpy(&h, a.constData(), sizeof h);
            const int n = h.Val_Retour2 - h.Val_Retour;
            if (h.Statut != Statut_Ok || n <= 0 || n < h.Nb_Max)
                return input;
            debut = h.Val_Retour2;
        }
    }
};

bool write(const QString& folder, const char* name, char selector, const QByteArray& input)
{
    QDir().mkpath(folder);
    QFile f(folder + u'/' + QLatin1String(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(QByteArray(1, selector) + input);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Q_INIT_RESOURCE(seeds);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vs_fuzz_corpus FUZZ_CORPUS_FOLDER\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    Demo demo;
    if (!demo.open())
        return 1;
    using fuzz::Entree;

    const QString records = root + QStringLiteral("/records");
    const QString listes = root + QStringLiteral("/listes");
    const QString accueil = root + QStringLiteral("/accueil");
    const QString ftp = root + QStringLiteral("/ftp");
    bool ok = write(records, "parametres", 0,
                    Entree(demo.answer(Req_Langues_Dispo)) +
                        Entree(demo.answer(Req_Lect_Par_Generaux))) &&
              write(records, "compteurs", 1, Entree(demo.answer(Req_Lect_Compteur))) &&
              write(records, "horloge", 2, Entree(demo.answer(Req_Heure))) &&
              write(records, "bv", 3, Entree(demo.answer(Req_Lect_Par_Gen_BV)));

    // Cell 12 of the demo and the labels of its first links.
    const QByteArray cellule = Entree(demo.answer(Req_Lect_Objet, [](Bloc_Entete& e) {
        e.Type_Objet = 0;
        e.Ident_Objet = 12;
    }));
    QByteArray libelles;
    for (const std::pair<int, int>& lien : {std::pair{2, 9}, {1, 7}, {1, 3}, {0, 4000}})
        libelles += Entree(demo.answer(Req_Libelle, [lien](Bloc_Entete& e) {
            e.Type_Objet = lien.first;
            e.Ident_Objet = lien.second;
        }));
    ok = ok && write(records, "cellule", 5, cellule + libelles) &&
         write(records, "lecteurs", 6, cellule);

    // The announcement editor: the general parameters, then announcement 12
    // read for a modification in French and as a duplication source in
    // English.
    const auto annonce = [&](int langue) {
        return Entree(demo.answer(Req_Lect_Objet, [langue](Bloc_Entete& e) {
            e.Type_Objet = 1;
            e.Ident_Objet = 12;
            e.Langue_Objet = langue;
        }));
    };
    ok = ok && write(records, "annonce", 7,
                     Entree(demo.answer(Req_Lect_Par_Generaux)) + annonce(0) + annonce(2));

    // Mailbox 413001 of the demo (a distribution list) read whole, its
    // statistics after it; the ACD record's two parts from a record whose
    // texts are blank.
    const QByteArray boite = Entree(demo.answer(Req_Lect_Objet, [](Bloc_Entete& e) {
        e.Type_Objet = 5;
        e.Ident_Objet = 22;
    }));
    auto daa = std::make_unique<Par_gen_DAA>();
    std::memset(daa.get(), ' ', sizeof *daa);
    auto parties = std::make_unique<Bloc_Echange>();
    const auto partie = [&](int (*ecrit)(const Par_gen_DAA&, Bloc_Echange&)) {
        Bloc_Entete h{};
        h.Code_Requete = Req_Lect_Par_Gen_DAA;
        h.Lg_Data = ecrit(*daa, *parties);
        return Entree(QByteArray(reinterpret_cast<const char*>(&h), sizeof h) +
                      QByteArray(reinterpret_cast<const char*>(parties->Data), h.Lg_Data));
    };
    ok = ok && write(records, "boite", 10, boite) &&
         write(records, "daa", 11, partie(Wr_Par_gen_DAA_b) + partie(Wr_Par_gen_DAA2_b));

    // Application 8 of the demo read with the labels of its two cells, then
    // its cells and its number looked up for the write.
    const auto existe = [&](int type, int numero) {
        return demo.answer(Req_Existe, [type, numero](Bloc_Entete& e) {
            e.Type_Objet = type;
            e.Ident_Objet = numero;
        });
    };
    const auto reference = [](const QByteArray& a) {
        Bloc_Entete h{};
        std::memcpy(&h, a.constData(), sizeof h);
        return h.Val_Retour;
    };
    const QByteArray appli = demo.answer(Req_Lect_Objet, [&](Bloc_Entete& e) {
        e.Type_Objet = 2;
        e.Ident_Objet = reference(existe(2, 8));
    });
    auto lue = std::make_unique<Bloc_Echange>();
    std::memcpy(lue.get(), appli.constData(),
                static_cast<size_t>(std::min<qsizetype>(appli.size(), sizeof *lue)));
    Par_Application application{};
    Rd_Par_Application(*lue, application);
    QByteArray page_appli = Entree(appli);
    for (const uint16_t cellule : {application.Cellule_Debut, application.Cellule_Fin})
        page_appli += Entree(demo.answer(Req_Libelle, [cellule](Bloc_Entete& e) {
            e.Type_Objet = 0;
            e.Ident_Objet = static_cast<int16_t>(cellule);
        }));
    page_appli += Entree(existe(0, 40)) + Entree(existe(0, 41)) + Entree(existe(2, 8));
    ok = ok && write(records, "application", 12, page_appli);

    // The voicemail screens: the object window's mailbox list, then
    // mailbox 413001 (a distribution list) or 412001 (every page filled) as
    // reference 1; the statistics screen's three lists and its first
    // mailboxes; the lists editor's lists and list 1; the general
    // voicemail parameters.
    const QString messagerie = root + QStringLiteral("/messagerie");
    const auto lit_boite = [&demo](int32_t numero) {
        const QByteArray existe = demo.answer(Req_Existe, [numero](Bloc_Entete& e) {
            e.Type_Objet = 5;
            e.Ident_Objet = numero;
        });
        Bloc_Entete h;
        std::memcpy(&h, existe.constData(), sizeof h);
        return Entree(demo.answer(Req_Lect_Objet, [&h](Bloc_Entete& e) {
            e.Type_Objet = 5;
            e.Ident_Objet = h.Val_Retour;
        }));
    };
    const QByteArray boites = demo.pages(5);
    const QByteArray liste_1 = Entree(demo.answer(Req_Lect_Objet, [](Bloc_Entete& e) {
        e.Type_Objet = 7;
        e.Ident_Objet = 1;
    }));
    ok = ok && write(messagerie, "boite_liste", 0, boites + lit_boite(413001) + liste_1) &&
         write(messagerie, "boite_complete", 0, boites + lit_boite(412001)) &&
         write(messagerie, "etat", 1,
               boites + boites + boites + lit_boite(412001) + lit_boite(412002) +
                   lit_boite(413001)) &&
         write(messagerie, "listes", 2, demo.pages(7) + boites + liste_1) &&
         write(messagerie, "parametres", 3, Entree(demo.answer(Req_Lect_Par_Gen_BV)));

    // The ACD window on the demo's record: its two parts, then, in the
    // ACD-statistics mode, the ACD's state for the maintenance tab.
    const QString acd = root + QStringLiteral("/acd");
    const auto partie_acd = [&demo](int32_t partie) {
        return Entree(demo.answer(Req_Lect_Par_Gen_DAA,
                                  [partie](Bloc_Entete& e) { e.Index_Debut = partie; }));
    };
    const QByteArray parties_acd = partie_acd(1) + partie_acd(2);
    ok = ok && write(acd, "general", 0, parties_acd) &&
         write(acd, "statistiques", 1,
               parties_acd +
                   Entree(demo.answer(Req_Commande_DAA, [](Bloc_Entete& e) { e.Type_Objet = 0; })));

    // The login answer, on a new greeting.
    emu::Peer logged = demo.peer;
    const QByteArray greeting = demo.greet();
    const QByteArray login = demo.answer(Req_Login, [&](Bloc_Entete& e) {
        std::memcpy(&e, greeting.constData(), sizeof e);
        kvt_cript(QStringLiteral("7777"), e, e.Nom_Requete);
        e.Code_Requete = Req_Login;
    });
    demo.peer = logged;
    ok = ok && write(records, "login", 4, Entree(login));

    const struct
    {
        const char* name;
        char selector;
        int type;
    } lists[] = {{"applications", 0, 2}, {"annonces", 1, 1}, {"cellules", 2, 0},
                 {"traitements", 3, 4},  {"boites", 4, 5},   {"diffusion", 5, 7},
                 {"combo_boites", 6, 5}};
    for (const auto& l : lists)
        ok = ok && write(listes, l.name, l.selector, demo.pages(l.type));
    ok = ok &&
         write(listes, "autocom", 7,
               Entree(demo.answer(Req_Liste_Autocom,
                                  [](Bloc_Entete& e) { e.Nb_Max = Taille_Page_Liste; }))) &&
         write(listes, "existe", 8,
               Entree(demo.answer(Req_Existe,
                                  [](Bloc_Entete& e) {
                                      e.Type_Objet = 0;
                                      e.Ident_Objet = 12;
                                  }))) &&
         write(listes, "annuaire", 9, Entree(demo.answer(Req_Annuaire_Pbx)));

    // A login over the server's greeting; data that comes unasked: an
    // answer, then a notice of the end of the session.
    Bloc_Echange notice{};
    notice.Entete.Code_Requete = Req_Login;
    emu::Answer fin = emu::answerFatal(notice, -2);
    const QByteArray avis(reinterpret_cast<const char*>(&fin.bloc.Entete), Taille_Entete);
    ok = ok && write(accueil, "login", 0, Entree(greeting) + Entree(login)) &&
         write(accueil, "inattendu", 1, Entree(demo.answer(Req_Maintien_Session)) + Entree(avis));

    // The FTP service's replies: a change of folder, and a listing.
    ok = ok &&
         write(ftp, "pwd", 0,
               "220 vsemu FTP\r\n331 Username ok, send password.\r\n230 Login successful.\r\n"
               "250 \"/trace\" is the current directory.\r\n"
               "257 \"/trace\" is the current directory.\r\n") &&
         write(ftp, "dir", 1,
               ".log" +
                   QDir(QStringLiteral(VS_SOURCE_DIR "/emulator/seeds/demo_ftp/trace"))
                       .entryList(QDir::Files)
                       .join(QStringLiteral("\r\n"))
                       .toUtf8() +
                   "\r\n");
    if (!ok) {
        std::fprintf(stderr, "cannot write the inputs under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
