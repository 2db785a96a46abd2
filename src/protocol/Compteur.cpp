/*
 * Copies the whole counters record, 1304 bytes, between its struct and the data area's start.
 */
#include "protocol/Compteur.h"

#include <cstring>

void Rd_Compteur(const Bloc_Echange& bloc, Compteur& compteurs)
{
    std::memcpy(&compteurs, bloc.Data, sizeof compteurs);
}

int Wr_Compteur(const Compteur& compteurs, Bloc_Echange& bloc)
{
    std::memcpy(bloc.Data, &compteurs, sizeof compteurs);
    return Taille_Compteur;
}
