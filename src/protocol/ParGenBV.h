#pragma once

// The general voicemail parameters record (read by request 203, written by
// request 202), laid at the start of the data area exactly as declared here.

#include <cstddef>
#include <cstdint>

#include "protocol/Bloc.h"

// One mailbox-number format and its label; a row of blanks means no format.
struct Format_BV
{
    char Format[6];
    char Libelle[16];
};
static_assert(sizeof(Format_BV) == 22);

constexpr int Nb_Formats_BV = 20;
constexpr int Nb_Seuils_BV = 7;

struct Par_Gen_BV
{
    Format_BV Formats[Nb_Formats_BV];
    // Not interpreted by the console: written back as it was read.
    uint8_t Reserve[16];
    int16_t Duree_Min_Message; // seconds
    int16_t Duree_Min_Silence; // seconds, at least 1
    int16_t Codage;            // index 0 to 4 of the speech codings
    // Message storage thresholds in days; -1 when the threshold is not set.
    int16_t Seuils[Nb_Seuils_BV];
    // Name of the PABX interaction type the server runs; never changed by the
    // console.
    char Nom_Autocom[16];
    // Reference of the PABX interaction type to set; -1 keeps the current one.
    int32_t Type_Autocom;
};

constexpr int Taille_Par_Gen_BV = 496;
static_assert(sizeof(Par_Gen_BV) == Taille_Par_Gen_BV);
static_assert(offsetof(Par_Gen_BV, Reserve) == 440);
static_assert(offsetof(Par_Gen_BV, Seuils) == 462);
static_assert(offsetof(Par_Gen_BV, Nom_Autocom) == 476);
static_assert(offsetof(Par_Gen_BV, Type_Autocom) == 492);

// Reads the record from the data area of an answer.
void Rd_Par_Gen_BV(const Bloc_Echange& bloc, Par_Gen_BV& parametres);
// Writes the record into the data area; returns its length in bytes.
int Wr_Par_Gen_BV(const Par_Gen_BV& parametres, Bloc_Echange& bloc);
