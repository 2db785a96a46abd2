// The campaign files and records on any bytes: a descriptor (request 221's
// answer or the server's file), a call-list file, a results file. A refused
// one gives no record; an accepted one holds at most what its format allows,
// reads the same whole or piece by piece from a file, writes back bytes that
// read back the same, and its grid rows can be made. And the server
// stand-in's check of a descriptor that request 222 brings: its answer is
// one of its codes, and a descriptor it takes, read and written back by the
// console, is taken again.
// Input: one byte choosing the reader, then the bytes; for request 222, its
// Index_Debut (2 bytes) and its name (13) before the data area; for the
// supervision answers (4), the data area.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "emulator/Descriptors.h"
#include "protocol/Campagne.h"

namespace {

void Verifie(bool condition)
{
    if (!condition)
        std::abort();
}

const std::array<QString, 4> Types = {QStringLiteral("Standard"), QStringLiteral("Tête"),
                                      QStringLiteral("Remplacement"), QStringLiteral("Radio")};
const std::array<QString, 8> Etats = {};
const std::array<QString, 17> Resultats = {};

// One scratch file for the whole run, removed at its end.
const QString& Fichier()
{
    static const QString chemin = QDir::temp().filePath(
        QStringLiteral("fuzz_campagne_%1").arg(QCoreApplication::applicationPid()));
    [[maybe_unused]] static const int nettoyage = std::atexit([] { QFile::remove(Fichier()); });
    return chemin;
}

void Ecrit(const QByteArray& octets)
{
    QFile f(Fichier());
    Verifie(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octets) == octets.size());
}

bool Memes(const Liste2& a, const Liste2& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void Descripteur(const QByteArray& octets)
{
    auto d = std::make_unique<Descr>();
    int nb = -1;
    const Refus_Campagne refus = Lit_Descr(octets, *d, nb);
    // The same through an answer whose length is the input's.
    auto bloc = std::make_unique<Bloc_Echange>();
    std::memcpy(bloc->Data, octets.constData(),
                static_cast<size_t>(std::min<qsizetype>(octets.size(), Taille_Data)));
    bloc->Entete.Lg_Data = static_cast<int32_t>(octets.size());
    auto par_bloc = std::make_unique<Descr>();
    int nb_bloc = -1;
    const Refus_Campagne refus_bloc = AAPrd_Descr(*bloc, *par_bloc, &nb_bloc);
    if (refus != Refus_Campagne::Aucun) {
        Verifie(nb == -1 && !Message_Refus_Campagne(refus, QStringLiteral("x")).isEmpty());
        return;
    }
    Verifie(refus_bloc == Refus_Campagne::Aucun && nb_bloc == nb);
    Verifie(nb >= 0 && nb <= Nb_Listes_Descr);
    const QByteArray ecrit = Ecrit_Descr(*d, nb);
    Verifie(ecrit.size() == Taille_Donnees_Descr && Ecrit_Descr(*par_bloc, nb) == ecrit);
    auto relu = std::make_unique<Descr>();
    int nb_relu = -1;
    Verifie(Lit_Descr(ecrit, *relu, nb_relu) == Refus_Campagne::Aucun && nb_relu == nb);
    Verifie(Ecrit_Descr(*relu, nb) == ecrit);
    for (int k = 0; k < nb; ++k) {
        const QString ligne =
            AAPconv_Desc_List(d->Listes[k], QStringLiteral("libellé"), QStringLiteral("540"),
                              QStringLiteral("nom"), Types);
        Verifie(ligne.count(u'\t') == 4);
    }
}

void Liste(const QByteArray& octets)
{
    Fichier_Liste2 lu;
    const Refus_Campagne refus = Lit_Fichier_Liste2(octets, lu);
    Ecrit(octets);
    // The file read by hundreds, as the list screen reads it.
    std::vector<Liste2> tab(100);
    std::vector<Liste2> par_centaines;
    Refus_Campagne refus_fichier = Refus_Campagne::Aucun;
    for (int n = 100; n == 100;) {
        n = AAPrd_Liste2(Fichier(), tab.data(), 100, static_cast<int>(par_centaines.size()),
                         &refus_fichier);
        Verifie(n >= 0 && n <= 100);
        par_centaines.insert(par_centaines.end(), tab.begin(), tab.begin() + n);
    }
    Verifie(refus_fichier == refus);
    // The header check that the list screen runs on a file to import or
    // just downloaded takes exactly the files the reader takes.
    Entete_Liste2 entete{};
    Verifie(Lit_Entete_Liste2(Fichier(), entete) == refus);
    if (refus != Refus_Campagne::Aucun) {
        Verifie(lu.Enregistrements.empty() && par_centaines.empty());
        return;
    }
    Verifie(octets.size() == 64 + 96 * static_cast<qsizetype>(lu.Enregistrements.size()));
    Verifie(par_centaines.size() == lu.Enregistrements.size());
    Verifie(entete.Nb_Enregistrements == lu.Enregistrements.size());
    for (size_t i = 0; i < par_centaines.size(); ++i) {
        Verifie(Memes(par_centaines[i], lu.Enregistrements[i]));
        const QString ligne = AAPconv_Liste_List2(lu.Enregistrements[i], QStringLiteral("540"),
                                                  QStringLiteral("nom"), Types);
        Verifie(ligne.count(u'\t') >= 7);
    }
    // Written back whole, it reads back the same.
    const QByteArray ecrit = Ecrit_Fichier_Liste2(lu.Libelle, lu.Enregistrements);
    Fichier_Liste2 relu;
    Verifie(Lit_Fichier_Liste2(ecrit, relu) == Refus_Campagne::Aucun);
    Verifie(Ecrit_Fichier_Liste2(relu.Libelle, relu.Enregistrements) == ecrit);
    // Written over itself from the middle: the records before stay, and it
    // ends with a record that is not empty.
    const int index = static_cast<int>(lu.Enregistrements.size() / 2);
    const int nb = static_cast<int>(lu.Enregistrements.size()) - index;
    Verifie(AAPwr_Liste2(Fichier(), lu.Enregistrements.data() + index, nb, index, lu.Libelle) ==
            Refus_Campagne::Aucun);
    QFile f(Fichier());
    Verifie(f.open(QIODevice::ReadOnly));
    Fichier_Liste2 reecrit;
    Verifie(Lit_Fichier_Liste2(f.readAll(), reecrit) == Refus_Campagne::Aucun);
    Verifie(reecrit.Enregistrements.size() <= lu.Enregistrements.size());
    Verifie(reecrit.Enregistrements.empty() || !Liste2_Vide(reecrit.Enregistrements.back()));
}

void Resultats_Fichier(const QByteArray& octets)
{
    std::vector<Desti> lus;
    const Refus_Campagne refus = Lit_Fichier_Resultats(octets, lus);
    Ecrit(octets);
    Desti d{};
    const Refus_Campagne premier =
        AAPlec_Desti(Fichier(), d, Version_Resultats, 0, Nb_Appels_Desti);
    if (refus != Refus_Campagne::Aucun) {
        Verifie(lus.empty() && premier == refus);
        const Desti zero{};
        Verifie(std::memcmp(&d, &zero, sizeof d) == 0);
        return;
    }
    Verifie(premier == (lus.empty() ? Refus_Campagne::Index : Refus_Campagne::Aucun));
    for (size_t i = 0; i < lus.size(); ++i) {
        const Desti& r = lus[i];
        Verifie(r.Nb_Appels <= Nb_Appels_Desti);
        if (i == 0 || i + 1 == lus.size()) {
            Verifie(AAPlec_Desti(Fichier(), d, Version_Resultats, static_cast<int>(i),
                                 Nb_Appels_Desti) == Refus_Campagne::Aucun);
            Verifie(std::memcmp(&d, &r, sizeof d) == 0);
        }
        const QString ligne = AAPconv_Desti_rg2(r, Ligne_Destinataire, Types, Etats, Resultats);
        Verifie(ligne.startsWith(r.Nb_Appels >= 2 ? u'+' : u'='));
        for (int j = r.Nb_Appels - 2; j >= 0; --j)
            Verifie(AAPconv_Desti_rg2(r, j, Types, Etats, Resultats).startsWith(u' '));
    }
}

void Ecriture_Serveur(const QByteArray& octets)
{
    constexpr int Avant_Donnees = 2 + Largeur_Nom_Campagne;
    if (octets.size() < Avant_Donnees)
        return;
    Bloc_Entete entete{};
    int16_t index = 0;
    std::memcpy(&index, octets.constData(), sizeof index);
    entete.Index_Debut = index;
    std::memcpy(entete.Nom_Requete, octets.constData() + 2, Largeur_Nom_Campagne);
    const QByteArrayView donnees =
        QByteArrayView(octets)
            .sliced(Avant_Donnees)
            .first(std::min<qsizetype>(octets.size() - Avant_Donnees, Taille_Donnees_Descr));
    const int code = emu::descriptorRefusal(entete, donnees);
    Verifie(code == 0 || code == emu::Err_Descr_Parametre || code == emu::Err_Descr_Date_Fin ||
            code == emu::Err_Descr_Heure_Fin || code == emu::Err_Descr_Suspension ||
            code == emu::Err_Descr_Reprise || code == emu::Err_Descr_Suspension_Reprise);
    if (code != 0)
        return;
    auto d = std::make_unique<Descr>();
    int nb = -1;
    Verifie(Lit_Descr(donnees, *d, nb) == Refus_Campagne::Aucun && nb == entete.Index_Debut);
    Verifie(emu::descriptorRefusal(entete, Ecrit_Descr(*d, nb)) == 0);
}

// The supervision answers on any data area: the trunk groups (210), the
// global results (211) and where the results file lies (214).
void Supervision(const QByteArray& octets)
{
    auto bloc = std::make_unique<Bloc_Echange>();
    std::memcpy(bloc->Data, octets.constData(),
                static_cast<size_t>(std::min<qsizetype>(octets.size(), Taille_Data)));
    bloc->Entete.Lg_Data = static_cast<int32_t>(octets.size());
    for (const Etat_Faisceau& f : Lit_Etat_Faisceaux(*bloc)) {
        Verifie(f.Campagne.size() <= Largeur_Libelle_Campagne && !f.Campagne.endsWith(u' '));
        Verifie(f.Etat >= 0 && f.Etat <= 255);
    }
    Res_Glob res;
    AAPrd_Res_Glob(*bloc, res);
    Verifie(std::memcmp(&res, bloc->Data, sizeof res) == 0);
    Reponse_Res_Desti reponse;
    Rd_Reponse_Res_Desti(*bloc, reponse);
    const QString chemin = Chemin_Res_Desti(reponse);
    Verifie(chemin.size() <= static_cast<qsizetype>(sizeof reponse.Chemin));
    Verifie(!chemin.endsWith(u' '));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray octets(reinterpret_cast<const char*>(data) + 1,
                            static_cast<qsizetype>(size - 1));
    switch (data[0] % 5) {
    case 0:
        Descripteur(octets);
        break;
    case 1:
        Liste(octets);
        break;
    case 2:
        Resultats_Fichier(octets);
        break;
    case 3:
        Ecriture_Serveur(octets);
        break;
    default:
        Supervision(octets);
        break;
    }
    return 0;
}
