/*
 * Converts the server clock between plain ints and single bytes of the header, addressed by
 * offsets from its start.
 */
#include "protocol/Horloge.h"

namespace {

const uint8_t* octets(const Bloc_Entete& e)
{
    return reinterpret_cast<const uint8_t*>(&e);
}

uint8_t* octets(Bloc_Entete& e)
{
    return reinterpret_cast<uint8_t*>(&e);
}

} // namespace

Horloge_Serveur Lit_Horloge(const Bloc_Entete& entete)
{
    const uint8_t* o = octets(entete);
    Horloge_Serveur h;
    // Built byte by byte, so the host's byte order does not matter: 232 then 7 gives 232 + 256 * 7
    // = 2024.
    h.annee = o[Offset_Annee] + 256 * o[Offset_Annee + 1];
    h.mois = o[Offset_Mois];
    h.jour = o[Offset_Jour];
    h.heure = o[Offset_Heure];
    h.minute = o[Offset_Minute];
    h.seconde = o[Offset_Seconde];
    return h;
}

void Ecrit_Horloge(const Horloge_Serveur& horloge, Bloc_Entete& entete)
{
    uint8_t* o = octets(entete);
    // 2024 is stored as 232, then 7. Other bytes of the slots are left untouched, hence the header
    // cleared beforehand.
    o[Offset_Annee] = static_cast<uint8_t>(horloge.annee % 256);
    o[Offset_Annee + 1] = static_cast<uint8_t>(horloge.annee / 256);
    o[Offset_Mois] = static_cast<uint8_t>(horloge.mois);
    o[Offset_Jour] = static_cast<uint8_t>(horloge.jour);
    o[Offset_Heure] = static_cast<uint8_t>(horloge.heure);
    o[Offset_Minute] = static_cast<uint8_t>(horloge.minute);
    o[Offset_Seconde] = static_cast<uint8_t>(horloge.seconde);
}
