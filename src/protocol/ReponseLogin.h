#pragma once

// The data area of the login answer (request 512): the server's versions,
// its information lines and its boards. The profile and the line type come
// in the header (Val_Retour, Type_Interface).

#include <cstddef>
#include <cstdint>

#include "protocol/Bloc.h"
#include "protocol/Champs.h"
#include "protocol/Enregistrement.h"

constexpr int Nb_Lignes_Info = 8;
constexpr int Nb_Cartes_Max = 4;
constexpr int Nb_Colonnes_Carte = 7;

// One column of the boards' table: its value for each board.
struct Colonne_Cartes
{
    char Carte[Nb_Cartes_Max][8];
};

struct Reponse_Login
{
    char Version[8];
    char Traitements[8];
    uint8_t Reserve1[196];
    char Info[Nb_Lignes_Info][64];
    uint8_t Reserve2[300];
    int32_t Type_Acces[Nb_Cartes_Max]; // low 16 bits
    int32_t Protocoles[Nb_Cartes_Max]; // low 16 bits
    Colonne_Cartes Colonnes[Nb_Colonnes_Carte];
};

constexpr int Taille_Reponse_Login = 0x500;
static_assert(sizeof(Reponse_Login) == Taille_Reponse_Login);
static_assert(offsetof(Reponse_Login, Traitements) == 0x008);
static_assert(offsetof(Reponse_Login, Info) == 0x0D4);
static_assert(offsetof(Reponse_Login, Type_Acces) == 0x400);
static_assert(offsetof(Reponse_Login, Protocoles) == 0x410);
static_assert(offsetof(Reponse_Login, Colonnes) == 0x420);

inline void Rd_Reponse_Login(const Bloc_Echange& bloc, Reponse_Login& reponse)
{
    Rd_Enregistrement(bloc, reponse);
}
inline int Wr_Reponse_Login(const Reponse_Login& reponse, Bloc_Echange& bloc)
{
    return Wr_Enregistrement(reponse, bloc);
}

inline constexpr Champ Champs_Colonne_Cartes[] = {
    {"cartes", offsetof(Colonne_Cartes, Carte), 8, Type_Champ::Texte, Nb_Cartes_Max},
};
inline constexpr Champ Champs_Reponse_Login[] = {
    {"version", offsetof(Reponse_Login, Version), 8, Type_Champ::Texte},
    {"traitements", offsetof(Reponse_Login, Traitements), 8, Type_Champ::Texte},
    {"info", offsetof(Reponse_Login, Info), 64, Type_Champ::Texte, Nb_Lignes_Info},
    {"type_acces", offsetof(Reponse_Login, Type_Acces), 4, Type_Champ::Entier32, Nb_Cartes_Max},
    {"protocoles", offsetof(Reponse_Login, Protocoles), 4, Type_Champ::Entier32, Nb_Cartes_Max},
    {"colonnes", offsetof(Reponse_Login, Colonnes), sizeof(Colonne_Cartes), Type_Champ::Groupe,
     Nb_Colonnes_Carte, Champs_Colonne_Cartes},
};
static_assert(Champs_Tiennent(Champs_Reponse_Login, sizeof(Reponse_Login)));
