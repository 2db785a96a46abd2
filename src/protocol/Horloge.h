#pragma once

// The server clock of request 313: one value at the start of each 4-byte
// slot of the header's name field (the year on two bytes, low byte first).

#include <cstdint>

#include "protocol/Bloc.h"

struct Horloge_Serveur
{
    int annee = 0;
    int mois = 0;
    int jour = 0;
    int heure = 0;
    int minute = 0;
    int seconde = 0;
};

constexpr int Offset_Annee = 0x028;
constexpr int Offset_Mois = 0x02C;
constexpr int Offset_Jour = 0x030;
constexpr int Offset_Heure = 0x038;
constexpr int Offset_Minute = 0x03C;
constexpr int Offset_Seconde = 0x040;

Horloge_Serveur Lit_Horloge(const Bloc_Entete& entete);
// Writes the clock into a header that the caller has cleared.
void Ecrit_Horloge(const Horloge_Serveur& horloge, Bloc_Entete& entete);
