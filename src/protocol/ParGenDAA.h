#pragma once

// The ACD record (read by request 205, written by request 204): general
// parameters, 32 agents and their states, 8 groups and their forced states,
// 16 qualification codes. It is larger than a data area, so it travels in
// two parts, each at the start of its own block's data area: the first is
// bytes 0 to 5325 (up to and with group 4), the second the rest. Numbers are
// signed 16-bit; texts are fixed-width and blank-padded.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "protocol/Bloc.h"
#include "protocol/Champs.h"

constexpr int Nb_Agents_DAA = 32;
constexpr int Nb_Groupes_DAA = 8;
constexpr int Nb_Qualifs_DAA = 16;
constexpr int Nb_Plages_DAA = 7;
constexpr int Nb_Jours_Fermes_DAA = 24;
constexpr int Nb_Creneaux_DAA = 4;

// The texts of the record, and what the console keeps of each: an agent's
// station is the first 6 of its 8 bytes and its label the first 14 of 16
// (the bytes after them travel back as read); a transfer number is 6
// characters and the zero byte that ends them, in the first 7 bytes of its
// field; the other texts fill their fields.
constexpr int Largeur_Poste_Agent = 6;
constexpr int Largeur_Libelle_Agent = 14;
constexpr int Largeur_Libelle_Jour_DAA = 16;
constexpr int Largeur_Libelle_Groupe_DAA = 16;
constexpr int Largeur_Num_Report = 6;
constexpr int Chiffres_Transfert_DAA = 6;
constexpr int Octets_Transfert_DAA = Chiffres_Transfert_DAA + 1;
constexpr int Largeur_Num_BV_Groupe = 15;
constexpr int Largeur_Libelle_Qualif = 30;

// One agent.
struct Agent_DAA
{
    // Bit k set: member of group k + 1.
    int16_t Masque_Groupes;
    // Rank of priority in each of the 8 groups, 1 to 32.
    int16_t Rang[Nb_Groupes_DAA];
    char Poste[8];
    char Libelle[16];
};
static_assert(sizeof(Agent_DAA) == 42);
static_assert(offsetof(Agent_DAA, Poste) == 18);
static_assert(offsetof(Agent_DAA, Libelle) == 26);
static_assert(Largeur_Poste_Agent <= static_cast<int>(sizeof(Agent_DAA::Poste)));
static_assert(Largeur_Libelle_Agent <= static_cast<int>(sizeof(Agent_DAA::Libelle)));

// The opening slots of one day: start and end of range 1, then of range 2;
// 255 in a slot's hour leaves it unset.
struct Plage_DAA
{
    int16_t Heures[Nb_Creneaux_DAA];
    int16_t Minutes[Nb_Creneaux_DAA];
};
static_assert(sizeof(Plage_DAA) == 16);

// One exceptional closing day: Jour 255 an empty row, Annee 65535 every year.
struct Jour_Ferme_DAA
{
    int16_t Jour;
    int16_t Mois;
    int16_t Annee;
    char Libelle_Jour[Largeur_Libelle_Jour_DAA];
};
static_assert(sizeof(Jour_Ferme_DAA) == 22);

// One group.
struct Groupe_DAA
{
    Plage_DAA Plage_Ouverture[Nb_Plages_DAA]; // Monday first
    Jour_Ferme_DAA Jour_Ferme[Nb_Jours_Fermes_DAA];
    char Libelle_Groupe[Largeur_Libelle_Groupe_DAA];
    char Num_Report[Largeur_Num_Report];
    // Not interpreted by the console: written back as it was read.
    int16_t Reserve_G1;
    int16_t Num_Contact;
    // Not interpreted by the console: written back as it was read.
    int16_t Reserve_G2;
    int16_t Longueur_File;     // 255 or more: none
    int16_t Mode_Recherche;    // 0 to 2
    int16_t Rang_Priorite;     // 0 to 8
    int16_t Delai_Debordement; // seconds; 255 or more: none
    // Not interpreted by the console: written back as it was read.
    uint8_t Reserve_G3[4];
    int16_t Temps_Attente_Probable;
    int16_t Rang_File;
    int16_t Info_Avancement;
    int16_t Duree_Moyenne;      // seconds
    int16_t Groupe_Debordement; // 0 to 7, 255 none
    int16_t Mode_Dissuasion;
    char Num_Dissuasion[24];
    int16_t Mode_Fermeture;
    char Num_Fermeture[24];
    int16_t Mode_Echappement;
    char Num_BV_Groupe[Largeur_Num_BV_Groupe];
    char Num_Echappement[33];
};
static_assert(sizeof(Groupe_DAA) == 792);
static_assert(offsetof(Groupe_DAA, Jour_Ferme) == 112);
static_assert(offsetof(Groupe_DAA, Libelle_Groupe) == 640);
static_assert(offsetof(Groupe_DAA, Num_Report) == 656);
static_assert(offsetof(Groupe_DAA, Reserve_G1) == 662);
static_assert(offsetof(Groupe_DAA, Reserve_G3) == 676);
static_assert(offsetof(Groupe_DAA, Temps_Attente_Probable) == 680);
static_assert(offsetof(Groupe_DAA, Num_Dissuasion) == 692);
static_assert(offsetof(Groupe_DAA, Num_Fermeture) == 718);
static_assert(offsetof(Groupe_DAA, Mode_Echappement) == 742);
static_assert(offsetof(Groupe_DAA, Num_BV_Groupe) == 744);
static_assert(offsetof(Groupe_DAA, Num_Echappement) == 759);
static_assert(Octets_Transfert_DAA <= static_cast<int>(sizeof(Groupe_DAA::Num_Dissuasion)) &&
              Octets_Transfert_DAA <= static_cast<int>(sizeof(Groupe_DAA::Num_Fermeture)) &&
              Octets_Transfert_DAA <= static_cast<int>(sizeof(Groupe_DAA::Num_Echappement)));

// One qualification code.
struct Qualif_DAA
{
    uint16_t Code; // 0 to 9999, 65535 none
    char Libelle[Largeur_Libelle_Qualif];
};
static_assert(sizeof(Qualif_DAA) == 32);

struct Par_gen_DAA
{
    int16_t Seuil_S1;
    int16_t Seuil_S2;
    int16_t Repos_Apres_Appel;
    int16_t Sonnerie_Max;
    // The reserves are not interpreted by the console: written back as read.
    uint8_t Reserve_1[4];
    int16_t Retrait_Auto;
    int16_t Attente_Avant_Debordement;
    int16_t Periode_Taux;
    int16_t Tempo_Surcharge;
    uint8_t Reserve_2[16];
    int16_t Trace_Imprimante;
    uint8_t Reserve_3[696];
    Agent_DAA Agents[Nb_Agents_DAA];
    int16_t Etat_Agent[Nb_Agents_DAA];
    int16_t Etat_Force_Groupe[Nb_Groupes_DAA];
    Groupe_DAA Groupes[Nb_Groupes_DAA];
    Qualif_DAA Qualifs[Nb_Qualifs_DAA];
    int16_t Duree_Retrait;
    int16_t Voies_Dissuasion;
};

constexpr int Taille_Par_gen_DAA = 9010;
// The first part ends after group 4.
constexpr int Taille_Par_gen_DAA_1 = 5326;
constexpr int Taille_Par_gen_DAA_2 = Taille_Par_gen_DAA - Taille_Par_gen_DAA_1;
static_assert(sizeof(Par_gen_DAA) == Taille_Par_gen_DAA);
static_assert(offsetof(Par_gen_DAA, Reserve_1) == 8);
static_assert(offsetof(Par_gen_DAA, Retrait_Auto) == 12);
static_assert(offsetof(Par_gen_DAA, Reserve_2) == 20);
static_assert(offsetof(Par_gen_DAA, Trace_Imprimante) == 36);
static_assert(offsetof(Par_gen_DAA, Reserve_3) == 38);
static_assert(offsetof(Par_gen_DAA, Agents) == 734);
static_assert(offsetof(Par_gen_DAA, Etat_Agent) == 2078);
static_assert(offsetof(Par_gen_DAA, Etat_Force_Groupe) == 2142);
static_assert(offsetof(Par_gen_DAA, Groupes) == 2158);
static_assert(offsetof(Par_gen_DAA, Groupes) + 4 * sizeof(Groupe_DAA) == Taille_Par_gen_DAA_1);
static_assert(offsetof(Par_gen_DAA, Qualifs) == 8494);
static_assert(offsetof(Par_gen_DAA, Duree_Retrait) == 9006);
static_assert(Taille_Par_gen_DAA_1 <= Taille_Data && Taille_Par_gen_DAA_2 <= Taille_Data);

namespace detail {
inline unsigned char* Octets_DAA(Par_gen_DAA& daa)
{
    return reinterpret_cast<unsigned char*>(&daa);
}
inline const unsigned char* Octets_DAA(const Par_gen_DAA& daa)
{
    return reinterpret_cast<const unsigned char*>(&daa);
}
} // namespace detail

// The first part from the data area of its answer.
inline void Rd_Par_gen_DAA_b(const Bloc_Echange& bloc, Par_gen_DAA& daa)
{
    std::memcpy(detail::Octets_DAA(daa), bloc.Data, Taille_Par_gen_DAA_1);
}
// The second part from the data area of its answer.
inline void Rd_Par_gen_DAA2_b(const Bloc_Echange& bloc, Par_gen_DAA& daa)
{
    std::memcpy(detail::Octets_DAA(daa) + Taille_Par_gen_DAA_1, bloc.Data, Taille_Par_gen_DAA_2);
}
// Packs the first part; returns its length (5326).
inline int Wr_Par_gen_DAA_b(const Par_gen_DAA& daa, Bloc_Echange& bloc)
{
    std::memcpy(bloc.Data, detail::Octets_DAA(daa), Taille_Par_gen_DAA_1);
    return Taille_Par_gen_DAA_1;
}
// Packs the second part; returns its length (3684).
inline int Wr_Par_gen_DAA2_b(const Par_gen_DAA& daa, Bloc_Echange& bloc)
{
    std::memcpy(bloc.Data, detail::Octets_DAA(daa) + Taille_Par_gen_DAA_1, Taille_Par_gen_DAA_2);
    return Taille_Par_gen_DAA_2;
}

inline constexpr Champ Champs_Agent_DAA[] = {
    {"masque_groupes", offsetof(Agent_DAA, Masque_Groupes), 2, Type_Champ::Entier16},
    {"rang", offsetof(Agent_DAA, Rang), 2, Type_Champ::Entier16, Nb_Groupes_DAA},
    {"poste", offsetof(Agent_DAA, Poste), 8, Type_Champ::Texte},
    {"libelle", offsetof(Agent_DAA, Libelle), 16, Type_Champ::Texte},
};
inline constexpr Champ Champs_Plage_DAA[] = {
    {"heures", offsetof(Plage_DAA, Heures), 2, Type_Champ::Entier16, Nb_Creneaux_DAA},
    {"minutes", offsetof(Plage_DAA, Minutes), 2, Type_Champ::Entier16, Nb_Creneaux_DAA},
};
inline constexpr Champ Champs_Jour_Ferme_DAA[] = {
    {"jour", offsetof(Jour_Ferme_DAA, Jour), 2, Type_Champ::Entier16},
    {"mois", offsetof(Jour_Ferme_DAA, Mois), 2, Type_Champ::Entier16},
    {"annee", offsetof(Jour_Ferme_DAA, Annee), 2, Type_Champ::Entier16},
    {"libelle", offsetof(Jour_Ferme_DAA, Libelle_Jour), Largeur_Libelle_Jour_DAA,
     Type_Champ::Texte},
};
inline constexpr Champ Champs_Groupe_DAA[] = {
    {"plage_ouverture", offsetof(Groupe_DAA, Plage_Ouverture), sizeof(Plage_DAA),
     Type_Champ::Groupe, Nb_Plages_DAA, Champs_Plage_DAA},
    {"jour_ferme", offsetof(Groupe_DAA, Jour_Ferme), sizeof(Jour_Ferme_DAA), Type_Champ::Groupe,
     Nb_Jours_Fermes_DAA, Champs_Jour_Ferme_DAA},
    {"libelle", offsetof(Groupe_DAA, Libelle_Groupe), Largeur_Libelle_Groupe_DAA,
     Type_Champ::Texte},
    {"num_report", offsetof(Groupe_DAA, Num_Report), Largeur_Num_Report, Type_Champ::Texte},
    {"reserve_g1", offsetof(Groupe_DAA, Reserve_G1), 2, Type_Champ::Entier16},
    {"num_contact", offsetof(Groupe_DAA, Num_Contact), 2, Type_Champ::Entier16},
    {"reserve_g2", offsetof(Groupe_DAA, Reserve_G2), 2, Type_Champ::Entier16},
    {"longueur_file", offsetof(Groupe_DAA, Longueur_File), 2, Type_Champ::Entier16},
    {"mode_recherche", offsetof(Groupe_DAA, Mode_Recherche), 2, Type_Champ::Entier16},
    {"rang_priorite", offsetof(Groupe_DAA, Rang_Priorite), 2, Type_Champ::Entier16},
    {"delai_debordement", offsetof(Groupe_DAA, Delai_Debordement), 2, Type_Champ::Entier16},
    {"reserve_g3", offsetof(Groupe_DAA, Reserve_G3), 4, Type_Champ::Octets},
    {"temps_attente_probable", offsetof(Groupe_DAA, Temps_Attente_Probable), 2,
     Type_Champ::Entier16},
    {"rang_file", offsetof(Groupe_DAA, Rang_File), 2, Type_Champ::Entier16},
    {"info_avancement", offsetof(Groupe_DAA, Info_Avancement), 2, Type_Champ::Entier16},
    {"duree_moyenne", offsetof(Groupe_DAA, Duree_Moyenne), 2, Type_Champ::Entier16},
    {"groupe_debordement", offsetof(Groupe_DAA, Groupe_Debordement), 2, Type_Champ::Entier16},
    {"mode_dissuasion", offsetof(Groupe_DAA, Mode_Dissuasion), 2, Type_Champ::Entier16},
    {"num_dissuasion", offsetof(Groupe_DAA, Num_Dissuasion), 24, Type_Champ::Texte},
    {"mode_fermeture", offsetof(Groupe_DAA, Mode_Fermeture), 2, Type_Champ::Entier16},
    {"num_fermeture", offsetof(Groupe_DAA, Num_Fermeture), 24, Type_Champ::Texte},
    {"mode_echappement", offsetof(Groupe_DAA, Mode_Echappement), 2, Type_Champ::Entier16},
    {"num_bv_groupe", offsetof(Groupe_DAA, Num_BV_Groupe), Largeur_Num_BV_Groupe,
     Type_Champ::Texte},
    {"num_echappement", offsetof(Groupe_DAA, Num_Echappement), 33, Type_Champ::Texte},
};
inline constexpr Champ Champs_Qualif_DAA[] = {
    {"code", offsetof(Qualif_DAA, Code), 2, Type_Champ::Entier16},
    {"libelle", offsetof(Qualif_DAA, Libelle), Largeur_Libelle_Qualif, Type_Champ::Texte},
};
inline constexpr Champ Champs_Par_gen_DAA[] = {
    {"seuil_s1", offsetof(Par_gen_DAA, Seuil_S1), 2, Type_Champ::Entier16},
    {"seuil_s2", offsetof(Par_gen_DAA, Seuil_S2), 2, Type_Champ::Entier16},
    {"repos_apres_appel", offsetof(Par_gen_DAA, Repos_Apres_Appel), 2, Type_Champ::Entier16},
    {"sonnerie_max", offsetof(Par_gen_DAA, Sonnerie_Max), 2, Type_Champ::Entier16},
    {"reserve_1", offsetof(Par_gen_DAA, Reserve_1), 4, Type_Champ::Octets},
    {"retrait_auto", offsetof(Par_gen_DAA, Retrait_Auto), 2, Type_Champ::Entier16},
    {"attente_avant_debordement", offsetof(Par_gen_DAA, Attente_Avant_Debordement), 2,
     Type_Champ::Entier16},
    {"periode_taux", offsetof(Par_gen_DAA, Periode_Taux), 2, Type_Champ::Entier16},
    {"tempo_surcharge", offsetof(Par_gen_DAA, Tempo_Surcharge), 2, Type_Champ::Entier16},
    {"reserve_2", offsetof(Par_gen_DAA, Reserve_2), 16, Type_Champ::Octets},
    {"trace_imprimante", offsetof(Par_gen_DAA, Trace_Imprimante), 2, Type_Champ::Entier16},
    {"reserve_3", offsetof(Par_gen_DAA, Reserve_3), 696, Type_Champ::Octets},
    {"agents", offsetof(Par_gen_DAA, Agents), sizeof(Agent_DAA), Type_Champ::Groupe, Nb_Agents_DAA,
     Champs_Agent_DAA},
    {"etat_agent", offsetof(Par_gen_DAA, Etat_Agent), 2, Type_Champ::Entier16, Nb_Agents_DAA},
    {"etat_force_groupe", offsetof(Par_gen_DAA, Etat_Force_Groupe), 2, Type_Champ::Entier16,
     Nb_Groupes_DAA},
    {"groupes", offsetof(Par_gen_DAA, Groupes), sizeof(Groupe_DAA), Type_Champ::Groupe,
     Nb_Groupes_DAA, Champs_Groupe_DAA},
    {"qualifs", offsetof(Par_gen_DAA, Qualifs), sizeof(Qualif_DAA), Type_Champ::Groupe,
     Nb_Qualifs_DAA, Champs_Qualif_DAA},
    {"duree_retrait", offsetof(Par_gen_DAA, Duree_Retrait), 2, Type_Champ::Entier16},
    {"voies_dissuasion", offsetof(Par_gen_DAA, Voies_Dissuasion), 2, Type_Champ::Entier16},
};
static_assert(Champs_Tiennent(Champs_Par_gen_DAA, sizeof(Par_gen_DAA)));
