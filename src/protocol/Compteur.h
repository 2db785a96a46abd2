#pragma once

// The server counters record (read by request 209, written by request 208):
// two groups of 32 labelled counters, laid at the start of the data area
// exactly as declared here.

#include <cstddef>
#include <cstdint>

#include "protocol/Bloc.h"
#include "protocol/Champs.h"
#include "protocol/Enregistrement.h"

constexpr int Largeur_Libelle_Compteur = 16;

struct Groupe_Compteurs
{
    char Libelle[32][Largeur_Libelle_Compteur];
    int16_t Jour_Init;
    int16_t Mois_Init;
    int16_t Annee_Init;
    int16_t Heure_Init;
    int16_t Minute_Init;
    int16_t Reserve; // sent back as read
    int32_t Total[32];
};
static_assert(sizeof(Groupe_Compteurs) == 652);
static_assert(offsetof(Groupe_Compteurs, Total) == 524);

struct Compteur
{
    Groupe_Compteurs Groupe[2];
};

constexpr int Taille_Compteur = 1304;
static_assert(sizeof(Compteur) == Taille_Compteur);

inline void Rd_Compteur(const Bloc_Echange& bloc, Compteur& compteurs)
{
    Rd_Enregistrement(bloc, compteurs);
}
// Returns the record's length in the data area.
inline int Wr_Compteur(const Compteur& compteurs, Bloc_Echange& bloc)
{
    return Wr_Enregistrement(compteurs, bloc);
}

inline constexpr Champ Champs_Groupe_Compteurs[] = {
    {"libelles", offsetof(Groupe_Compteurs, Libelle), Largeur_Libelle_Compteur, Type_Champ::Texte,
     32},
    {"jour_init", offsetof(Groupe_Compteurs, Jour_Init), 2, Type_Champ::Entier16},
    {"mois_init", offsetof(Groupe_Compteurs, Mois_Init), 2, Type_Champ::Entier16},
    {"annee_init", offsetof(Groupe_Compteurs, Annee_Init), 2, Type_Champ::Entier16},
    {"heure_init", offsetof(Groupe_Compteurs, Heure_Init), 2, Type_Champ::Entier16},
    {"minute_init", offsetof(Groupe_Compteurs, Minute_Init), 2, Type_Champ::Entier16},
    {"reserve", offsetof(Groupe_Compteurs, Reserve), 2, Type_Champ::Entier16},
    {"totaux", offsetof(Groupe_Compteurs, Total), 4, Type_Champ::Entier32, 32},
};
inline constexpr Champ Champs_Compteur[] = {
    {"groupes", offsetof(Compteur, Groupe), sizeof(Groupe_Compteurs), Type_Champ::Groupe, 2,
     Champs_Groupe_Compteurs},
};
static_assert(Champs_Tiennent(Champs_Compteur, sizeof(Compteur)));
