#pragma once

// The general voicemail parameters record (read by request 203, written by
// request 202), laid at the start of the data area exactly as declared here.

#include <cstddef>
#include <cstdint>

#include "protocol/Bloc.h"
#include "protocol/Champs.h"
#include "protocol/Enregistrement.h"

// One mailbox-number format and its label; a row of blanks means no format.
constexpr int Largeur_Format_BV = 6;
constexpr int Largeur_Libelle_Format_BV = 16;

struct Format_BV
{
    char Format[Largeur_Format_BV];
    char Libelle[Largeur_Libelle_Format_BV];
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
inline void Rd_Par_Gen_BV(const Bloc_Echange& bloc, Par_Gen_BV& parametres)
{
    Rd_Enregistrement(bloc, parametres);
}
// Writes the record into the data area; returns its length in bytes.
inline int Wr_Par_Gen_BV(const Par_Gen_BV& parametres, Bloc_Echange& bloc)
{
    return Wr_Enregistrement(parametres, bloc);
}

inline constexpr Champ Champs_Format_BV[] = {
    {"format", offsetof(Format_BV, Format), Largeur_Format_BV, Type_Champ::Texte},
    {"libelle", offsetof(Format_BV, Libelle), Largeur_Libelle_Format_BV, Type_Champ::Texte},
};
inline constexpr Champ Champs_Par_Gen_BV[] = {
    {"formats", offsetof(Par_Gen_BV, Formats), sizeof(Format_BV), Type_Champ::Groupe, Nb_Formats_BV,
     Champs_Format_BV},
    {"reserve", offsetof(Par_Gen_BV, Reserve), 16, Type_Champ::Octets},
    {"duree_min_message", offsetof(Par_Gen_BV, Duree_Min_Message), 2, Type_Champ::Entier16},
    {"duree_min_silence", offsetof(Par_Gen_BV, Duree_Min_Silence), 2, Type_Champ::Entier16},
    {"codage", offsetof(Par_Gen_BV, Codage), 2, Type_Champ::Entier16},
    {"seuils", offsetof(Par_Gen_BV, Seuils), 2, Type_Champ::Entier16, Nb_Seuils_BV},
    {"nom_autocom", offsetof(Par_Gen_BV, Nom_Autocom), 16, Type_Champ::Texte},
    {"type_autocom", offsetof(Par_Gen_BV, Type_Autocom), 4, Type_Champ::Entier32},
};
static_assert(Champs_Tiennent(Champs_Par_Gen_BV, sizeof(Par_Gen_BV)));
