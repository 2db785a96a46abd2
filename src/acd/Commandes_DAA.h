#pragma once

// The commands that request 311 carries in Type_Objet (Commande_DAA), and
// what their callers check after each one.

#include <cstdint>

#include "platform/Wsock.h"
#include "session/Passerelle.h"

// The state query answers 1 while the ACD runs, 0 once it is stopped.
constexpr int16_t Commande_Etat = 0;
constexpr int16_t Commande_Arret = 1;
constexpr int16_t Commande_Demarrage = 2;
constexpr int16_t Commande_Usine = 3;
constexpr int16_t Commande_Mot_Passe = 4;

constexpr int32_t Acd_Arretee = 0;
constexpr int32_t Acd_En_Marche = 1;

// A link failure during a command was reported and ends the program:
// nothing more is to be sent.
inline bool Lien_Perdu_Acd()
{
    return !Wsock().isConnected();
}
