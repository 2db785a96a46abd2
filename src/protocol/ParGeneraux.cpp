/*
 * Moves the general server parameters between struct and data area as raw bytes.
 */
#include "protocol/ParGeneraux.h"

#include <cstring>

void Rd_Par_generaux(const Bloc_Echange& bloc, Par_generaux& parametres)
{
    std::memcpy(&parametres, bloc.Data, sizeof parametres);
}

int Wr_Par_generaux(const Par_generaux& parametres, Bloc_Echange& bloc)
{
    // Overwrites bytes 0 to 59 only; later ones keep their content.
    std::memcpy(bloc.Data, &parametres, sizeof parametres);
    return Taille_Par_generaux;
}
