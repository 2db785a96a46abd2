/*
 * Copies the voicemail parameters to and from a block's data area, with no byte-order conversion.
 */
#include "protocol/ParGenBV.h"

#include <cstring>

void Rd_Par_Gen_BV(const Bloc_Echange& bloc, Par_Gen_BV& parametres)
{
    std::memcpy(&parametres, bloc.Data, sizeof parametres);
}

int Wr_Par_Gen_BV(const Par_Gen_BV& parametres, Bloc_Echange& bloc)
{
    std::memcpy(bloc.Data, &parametres, sizeof parametres);
    // Equals the sizeof copied above, 496, by static_assert.
    return Taille_Par_Gen_BV;
}
