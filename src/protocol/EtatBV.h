#pragma once

// A mailbox's statistics: the read answer of a mailbox (request 4 on kind 5)
// carries them right after the mailbox record, at data offset 938. All
// fields are signed 16-bit.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "protocol/Bloc.h"
#include "protocol/Champs.h"
#include "protocol/ParBV.h"

struct Etat_BV
{
    // Not interpreted by the console.
    int16_t Reserve_1;
    // Date of the mailbox's last update.
    int16_t Jour_Maj;
    int16_t Mois_Maj;
    int16_t Annee_Maj;
    // Not interpreted by the console.
    uint8_t Reserve_2[16];
    int16_t Type_Boite;
    int16_t Classe_Boite;
    int16_t Duree_Max_Boite; // minutes
    int16_t Duree_Max_Msg;   // seconds
    int16_t Nb_Max_Msg;
    int16_t Nb_Max_Archives;
    int16_t Nb_Msg_Lus;
    int16_t Nb_Msg_Non_Lus;
    // Average message duration.
    int16_t Duree_Moy_H;
    int16_t Duree_Moy_M;
    int16_t Duree_Moy_S;
    // Last message deposit; day 0 when there was none.
    int16_t Jour_Depot;
    int16_t Mois_Depot;
    int16_t Annee_Depot;
    int16_t Heure_Depot;
    int16_t Minute_Depot;
    int16_t Taux_Occupation; // percent
    int16_t Nb_Rappels;
    int16_t Nb_Renvois;
    int16_t Nb_Annonces;
};

constexpr int Taille_Etat_BV = 64;
// Where the statistics lie in a mailbox's read answer, and its length.
constexpr int Offset_Etat_BV = Taille_Par_BV;
constexpr int Taille_Reponse_BV = Offset_Etat_BV + Taille_Etat_BV;
static_assert(sizeof(Etat_BV) == Taille_Etat_BV);
static_assert(offsetof(Etat_BV, Jour_Maj) == 2);
static_assert(offsetof(Etat_BV, Reserve_2) == 8);
static_assert(offsetof(Etat_BV, Type_Boite) == 24);
static_assert(offsetof(Etat_BV, Nb_Msg_Lus) == 36);
static_assert(offsetof(Etat_BV, Jour_Depot) == 46);
static_assert(offsetof(Etat_BV, Taux_Occupation) == 56);
static_assert(offsetof(Etat_BV, Nb_Annonces) == 62);
static_assert(Taille_Reponse_BV == 1002);

// Reads the statistics from a mailbox's read answer.
inline void Rd_Etat_BV(const Bloc_Echange& bloc, Etat_BV& etat)
{
    std::memcpy(&etat, bloc.Data + Offset_Etat_BV, sizeof etat);
}
// Lays the statistics after the mailbox record; returns their length (64).
inline int Wr_Etat_BV(const Etat_BV& etat, Bloc_Echange& bloc)
{
    std::memcpy(bloc.Data + Offset_Etat_BV, &etat, sizeof etat);
    return Taille_Etat_BV;
}

inline constexpr Champ Champs_Etat_BV[] = {
    {"reserve_1", offsetof(Etat_BV, Reserve_1), 2, Type_Champ::Entier16},
    {"jour_maj", offsetof(Etat_BV, Jour_Maj), 2, Type_Champ::Entier16},
    {"mois_maj", offsetof(Etat_BV, Mois_Maj), 2, Type_Champ::Entier16},
    {"annee_maj", offsetof(Etat_BV, Annee_Maj), 2, Type_Champ::Entier16},
    {"reserve_2", offsetof(Etat_BV, Reserve_2), 16, Type_Champ::Octets},
    {"type_boite", offsetof(Etat_BV, Type_Boite), 2, Type_Champ::Entier16},
    {"classe_boite", offsetof(Etat_BV, Classe_Boite), 2, Type_Champ::Entier16},
    {"duree_max_boite", offsetof(Etat_BV, Duree_Max_Boite), 2, Type_Champ::Entier16},
    {"duree_max_msg", offsetof(Etat_BV, Duree_Max_Msg), 2, Type_Champ::Entier16},
    {"nb_max_msg", offsetof(Etat_BV, Nb_Max_Msg), 2, Type_Champ::Entier16},
    {"nb_max_archives", offsetof(Etat_BV, Nb_Max_Archives), 2, Type_Champ::Entier16},
    {"nb_msg_lus", offsetof(Etat_BV, Nb_Msg_Lus), 2, Type_Champ::Entier16},
    {"nb_msg_non_lus", offsetof(Etat_BV, Nb_Msg_Non_Lus), 2, Type_Champ::Entier16},
    {"duree_moy_h", offsetof(Etat_BV, Duree_Moy_H), 2, Type_Champ::Entier16},
    {"duree_moy_m", offsetof(Etat_BV, Duree_Moy_M), 2, Type_Champ::Entier16},
    {"duree_moy_s", offsetof(Etat_BV, Duree_Moy_S), 2, Type_Champ::Entier16},
    {"jour_depot", offsetof(Etat_BV, Jour_Depot), 2, Type_Champ::Entier16},
    {"mois_depot", offsetof(Etat_BV, Mois_Depot), 2, Type_Champ::Entier16},
    {"annee_depot", offsetof(Etat_BV, Annee_Depot), 2, Type_Champ::Entier16},
    {"heure_depot", offsetof(Etat_BV, Heure_Depot), 2, Type_Champ::Entier16},
    {"minute_depot", offsetof(Etat_BV, Minute_Depot), 2, Type_Champ::Entier16},
    {"taux_occupation", offsetof(Etat_BV, Taux_Occupation), 2, Type_Champ::Entier16},
    {"nb_rappels", offsetof(Etat_BV, Nb_Rappels), 2, Type_Champ::Entier16},
    {"nb_renvois", offsetof(Etat_BV, Nb_Renvois), 2, Type_Champ::Entier16},
    {"nb_annonces", offsetof(Etat_BV, Nb_Annonces), 2, Type_Champ::Entier16},
};
static_assert(Champs_Tiennent(Champs_Etat_BV, sizeof(Etat_BV)));
