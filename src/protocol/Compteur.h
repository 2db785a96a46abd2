#pragma once

// The server counters record (read by request 209, written by request 208):
// two groups of 32 labelled counters, laid at the start of the data area
// exactly as declared here.

#include <cstddef>
#include <cstdint>

#include "protocol/Bloc.h"

struct Groupe_Compteurs
{
    char Libelle[32][16];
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

void Rd_Compteur(const Bloc_Echange& bloc, Compteur& compteurs);
// Returns the record's length in the data area.
int Wr_Compteur(const Compteur& compteurs, Bloc_Echange& bloc);
