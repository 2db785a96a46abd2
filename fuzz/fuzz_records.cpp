// The record readers on any answer: the general parameters, counters and
// clock screens load from what the server answers, the voicemail general
// record fills the day thresholds, the login answer fills the session, the
// cell editor shows a cell and the labels of its links, the announcement
// editor shows an announcement, the T2 and CSTA channel screens show their
// records and the labels of their applications, the CSTA table's chunks are
// read and written under any header, and every reader of the voice-application
// and channel records takes a data area; a mailbox's read answer (its
// record, its statistics) and a distribution list are read, the ACD
// record's two parts, each from its own answer, and the application page
// reads an application with the labels of its cells and writes it back.
// Input: one byte choosing the reader, then the answers (see Serveur.h).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <QComboBox>

#include "applications/FAppli.h"
#include "applications/FCellule.h"
#include "applications/FmAnnonce.h"
#include "fuzz/Serveur.h"
#include "lines/FParvt2.h"
#include "lines/FPv_csta.h"
#include "menu/FMiseHeure.h"
#include "menu/FParGeneral.h"
#include "menu/Fcompteur.h"
#include "platform/Form.h"
#include "protocol/Annonce.h"
#include "protocol/Bloc.h"
#include "protocol/Cellule.h"
#include "protocol/EtatBV.h"
#include "protocol/ListDiffusion.h"
#include "protocol/ParApplication.h"
#include "protocol/ParBV.h"
#include "protocol/ParGenDAA.h"
#include "protocol/ParVoie.h"
#include "protocol/Texte.h"
#include "session/Passerelle.h"
#include "session/Procedur.h"
#include "session/Session.h"

namespace {

template <class T> void Charge()
{
    plat::formInstance<T>()();
    fuzz::Decharge_Formes();
}

// Every reader of the voice-application and channel records over one data
// area, with what the screens make of their texts and lengths.
void Lit_Tout(const QByteArray& reponse)
{
    auto bloc = std::make_unique<Bloc_Echange>();
    std::memcpy(bloc.get(), reponse.constData(),
                static_cast<size_t>(std::min<qsizetype>(reponse.size(), sizeof *bloc)));
    Cellule cellule{};
    Rd_Cellule(*bloc, cellule);
    for (const auto& code : cellule.Codes_Numerotation)
        Texte_Affiche(code, Largeur_Code);
    Annonce annonce{};
    Rd_Annonce(*bloc, annonce);
    QString duree;
    conv_hh_mm_ss(annonce.Duree, duree);
    Texte_Affiche(bloc->Data + Offset_Chemin_Annonce, Largeur_Chemin_Annonce);
    Par_Application application{};
    Rd_Par_Application(*bloc, application);
    Table_Par_voie voies{};
    Rd_Par_voie(*bloc, voies);
    Par_voie_T2 t2{};
    Rd_Par_voie_T2(*bloc, t2);
    Par_voie_T2c t2c{};
    Rd_Par_voie_T2c(*bloc, t2c);
    std::vector<Ligne_SDA> table(static_cast<size_t>(std::clamp(bloc->Entete.Nb_Max, 0, 1000)));
    Rd_Par_voie_T2cs(*bloc, table);
    for (const Ligne_SDA& l : table)
        Texte_Affiche(l.Suffixe_Appele, Largeur_Numero_Voie);
}

std::unique_ptr<Bloc_Echange> Bloc_De(const QByteArray& reponse)
{
    auto bloc = std::make_unique<Bloc_Echange>();
    std::memcpy(bloc.get(), reponse.constData(),
                static_cast<size_t>(std::min<qsizetype>(reponse.size(), sizeof *bloc)));
    return bloc;
}

// A mailbox's read answer and a distribution list, with their texts as the
// screens show them.
void Lit_Boite(const QByteArray& reponse)
{
    const auto bloc = Bloc_De(reponse);
    Par_BV boite{};
    Rd_Par_BV(*bloc, boite);
    Etat_BV etat{};
    Rd_Etat_BV(*bloc, etat);
    Texte_Affiche(boite.Libelle, Largeur_Libelle_BV);
    Texte_Affiche(boite.Code_Acces, Largeur_Code_Acces_BV);
    Texte_Affiche(boite.Email, Largeur_Email_BV);
    for (const Rappel_BV& r : boite.Rappels)
        Texte_Affiche(r.Numero, Largeur_Numero_Rappel);
    List_Diffusion liste{};
    Rd_List_Diffusion(*bloc, liste);
    Texte_Affiche(liste.Libelle, Largeur_Libelle_List_Diffusion);
}

// The ACD record's two parts, each from its own answer.
void Lit_DAA(const std::vector<QByteArray>& reponses)
{
    auto daa = std::make_unique<Par_gen_DAA>();
    Rd_Par_gen_DAA_b(*Bloc_De(reponses.empty() ? QByteArray() : reponses[0]), *daa);
    Rd_Par_gen_DAA2_b(*Bloc_De(reponses.size() < 2 ? QByteArray() : reponses[1]), *daa);
    for (const Groupe_DAA& g : daa->Groupes)
        Texte_Affiche(g.Num_Echappement, sizeof g.Num_Echappement);
    auto bloc = std::make_unique<Bloc_Echange>();
    if (Wr_Par_gen_DAA_b(*daa, *bloc) + Wr_Par_gen_DAA2_b(*daa, *bloc) != Taille_Par_gen_DAA)
        __builtin_trap();
}

// The CSTA table's chunk reader and writer under any first route, count
// and data length that a header holds.
void Lit_Table_Csta(const QByteArray& reponse)
{
    auto bloc = std::make_unique<Bloc_Echange>();
    std::memcpy(bloc.get(), reponse.constData(),
                static_cast<size_t>(std::min<qsizetype>(reponse.size(), sizeof *bloc)));
    auto table = std::make_unique<Table_Csta>();
    const int lues = Rd_Par_voie_T2cs(*bloc, *table, Routes_De(bloc->Entete));
    const int longueur = Wr_Par_voie_T2cs(*table, *bloc);
    if (lues < 0 || longueur < 0 || longueur > Taille_Data)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz::Serveur& serveur = fuzz::Serveur::instance();
    const std::vector<QByteArray> reponses = fuzz::Reponses(data + 1, size - 1);
    serveur.nettoie();
    serveur.prepare(reponses);
    serveur.connecte();
    switch (data[0] % 13) {
    case 0:
        Charge<FParGeneral>();
        break;
    case 1:
        Charge<Fcompteur>();
        break;
    case 2:
        Charge<FMiseHeure>();
        break;
    case 3: {
        QComboBox jours;
        Remplit_Jours(&jours);
        break;
    }
    case 5: {
        // A cell read and the labels of its links.
        FCellule& cellule = plat::formInstance<FCellule>()();
        cellule.Ref_Cellule = 1;
        cellule.Lire_Cellule();
        fuzz::Decharge_Formes();
        break;
    }
    case 6:
        Lit_Tout(reponses.empty() ? QByteArray() : reponses[0]);
        break;
    case 7: {
        // The announcement editor: its general parameters, then an
        // announcement read for a modification and as a duplication source.
        FmAnnonce& annonce = plat::formInstance<FmAnnonce>()();
        annonce.StatusBar1_PanelClick(3);
        annonce.Nu_Msg->setText(QStringLiteral("1"));
        annonce.Prepare_Mode_Annonce();
        annonce.StatusBar1_PanelClick(6);
        annonce.Nu_copy[0]->setText(QStringLiteral("1"));
        annonce.Lire_Annonce_Copie(0);
        fuzz::Decharge_Formes();
        break;
    }
    case 8:
        Session().Type_Ligne = 1;
        Charge<FParvt2>();
        Session().Type_Ligne = 0;
        break;
    case 9:
        Lit_Table_Csta(reponses.empty() ? QByteArray() : reponses[0]);
        Session().Type_Ligne = 2;
        Charge<FPv_csta>();
        Session().Type_Ligne = 0;
        break;
    case 10:
        Lit_Boite(reponses.empty() ? QByteArray() : reponses[0]);
        break;
    case 11:
        Lit_DAA(reponses);
        break;
    case 12: {
        // The application page: the record and the labels of its cells,
        // then the write, its cells and its number looked up. Only an
        // application read can be edited.
        FAppli& page = plat::formInstance<FAppli>()();
        const bool lue = page.Lit_Par_Appli(1);
        if (lue != page.application_lue() || page.SSPanel1->isEnabled() != lue)
            __builtin_trap();
        page.Numero_Affiche();
        page.Libelle_Affiche();
        page.Cellule_Debut_Affichee();
        page.Ecrire_Application();
        fuzz::Decharge_Formes();
        break;
    }
    default: {
        // The login answer as the link delivers it into the block.
        auto bloc = std::make_unique<Bloc_Echange>();
        const QByteArray octets =
            fuzz::Bloc_Reponse(reponses.empty() ? QByteArray() : reponses[0], 512);
        std::memcpy(bloc.get(), octets.constData(),
                    static_cast<size_t>(std::min<qsizetype>(octets.size(), sizeof *bloc)));
        Lit_Reponse_Login(*bloc);
        break;
    }
    }
    serveur.nettoie();
    return 0;
}
