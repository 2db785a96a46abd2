#pragma once

// The announcement record (object kind 1: read by request 4, created by 2,
// written by 3, copied by 8), laid at the start of the data area exactly as
// declared here.

#include <cstddef>
#include <cstdint>

#include "protocol/Bloc.h"
#include "protocol/Champs.h"
#include "protocol/Enregistrement.h"
#include "protocol/Texte.h"

constexpr int Largeur_Libelle_Annonce = 30;

struct Annonce
{
    // Date of the last change.
    int16_t Jour;
    int16_t Mois;
    int16_t Annee;
    char Libelle_Annonce[Largeur_Libelle_Annonce];
    // Length of the recording in units of 16 ms (62.5 a second).
    int32_t Duree;
    // Voice coding word (0x3400, 0x3600, 0x3000, 0x3800, 0x3A00).
    int16_t Codage;
    // Gain correction word (0x4000, 0x4100, 0x4200, 0x4F00, 0x4E00).
    int16_t Gain;
};

constexpr int Taille_Annonce = 44;
static_assert(sizeof(Annonce) == Taille_Annonce);
static_assert(offsetof(Annonce, Libelle_Annonce) == 6);
static_assert(offsetof(Annonce, Duree) == 36);
static_assert(offsetof(Annonce, Codage) == 40);
static_assert(offsetof(Annonce, Gain) == 42);

// A read answer names the announcement's voice file on the server: 64
// characters at this offset of the data area.
constexpr int Offset_Chemin_Annonce = 512;
constexpr int Largeur_Chemin_Annonce = 64;

// The voice file that the read answer in `bloc` names, trailing blanks
// removed; empty when the answer was refused or is too short to name one
// (the announcement has no file).
inline QString Chemin_Annonce(const Bloc_Echange& bloc)
{
    if (bloc.Entete.Statut != Statut_Ok ||
        bloc.Entete.Lg_Data < Offset_Chemin_Annonce + Largeur_Chemin_Annonce)
        return {};
    return Sans_Blancs_Finaux(
        Texte_Affiche(bloc.Data + Offset_Chemin_Annonce, Largeur_Chemin_Annonce));
}

inline void Rd_Annonce(const Bloc_Echange& bloc, Annonce& annonce)
{
    Rd_Enregistrement(bloc, annonce);
}
// Returns the record's length in the data area.
inline int Wr_Annonce(const Annonce& annonce, Bloc_Echange& bloc)
{
    return Wr_Enregistrement(annonce, bloc);
}

inline constexpr Champ Champs_Annonce[] = {
    {"jour", offsetof(Annonce, Jour), 2, Type_Champ::Entier16},
    {"mois", offsetof(Annonce, Mois), 2, Type_Champ::Entier16},
    {"annee", offsetof(Annonce, Annee), 2, Type_Champ::Entier16},
    {"libelle", offsetof(Annonce, Libelle_Annonce), Largeur_Libelle_Annonce, Type_Champ::Texte},
    {"duree", offsetof(Annonce, Duree), 4, Type_Champ::Entier32},
    {"codage", offsetof(Annonce, Codage), 2, Type_Champ::Entier16},
    {"gain", offsetof(Annonce, Gain), 2, Type_Champ::Entier16},
};
static_assert(Champs_Tiennent(Champs_Annonce, sizeof(Annonce)));
