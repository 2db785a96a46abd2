#pragma once

// A distribution list (object kind 7: read by request 4, written by 3), laid
// at the start of the data area exactly as declared here.

#include <cstddef>
#include <cstdint>

#include "protocol/Bloc.h"
#include "protocol/Champs.h"
#include "protocol/Enregistrement.h"

constexpr int Nb_Membres_Liste = 38;
constexpr int Largeur_Libelle_List_Diffusion = 30;

// The 32-bit date lies on 2-byte boundaries of the wire.
#pragma pack(push, 2)
struct List_Diffusion
{
    // Date of the last change; the year on four digits.
    int32_t Jour;
    int32_t Mois;
    int32_t Annee;
    // Server reference of each member mailbox, -1 an empty slot.
    int16_t Membres[Nb_Membres_Liste];
    char Libelle[Largeur_Libelle_List_Diffusion];
};
#pragma pack(pop)

constexpr int Taille_List_Diffusion = 118;
static_assert(sizeof(List_Diffusion) == Taille_List_Diffusion);
static_assert(offsetof(List_Diffusion, Annee) == 8);
static_assert(offsetof(List_Diffusion, Membres) == 12);
static_assert(offsetof(List_Diffusion, Libelle) == 88);

inline void Rd_List_Diffusion(const Bloc_Echange& bloc, List_Diffusion& liste)
{
    Rd_Enregistrement(bloc, liste);
}
// Returns the record's length in the data area (118).
inline int Wr_List_Diffusion(const List_Diffusion& liste, Bloc_Echange& bloc)
{
    return Wr_Enregistrement(liste, bloc);
}

inline constexpr Champ Champs_List_Diffusion[] = {
    {"jour", offsetof(List_Diffusion, Jour), 4, Type_Champ::Entier32},
    {"mois", offsetof(List_Diffusion, Mois), 4, Type_Champ::Entier32},
    {"annee", offsetof(List_Diffusion, Annee), 4, Type_Champ::Entier32},
    {"membres", offsetof(List_Diffusion, Membres), 2, Type_Champ::Entier16, Nb_Membres_Liste},
    {"libelle", offsetof(List_Diffusion, Libelle), Largeur_Libelle_List_Diffusion,
     Type_Champ::Texte},
};
static_assert(Champs_Tiennent(Champs_List_Diffusion, sizeof(List_Diffusion)));
