#pragma once

// The voice application record (object kind 2: read by request 4, written by
// request 3), laid at the start of the data area exactly as declared here.
// Cell links are 16-bit server references, 65535 for none.

#include <cstddef>
#include <cstdint>

#include "protocol/Bloc.h"
#include "protocol/Cellule.h"
#include "protocol/Champs.h"
#include "protocol/Enregistrement.h"

constexpr int Nb_Donnees_Application = 16;
constexpr int Largeur_Libelle_Appli = 16;

struct Par_Application
{
    int16_t Numero_Appli;
    // Date of the last change.
    int16_t Jour;
    int16_t Mois;
    int16_t Annee;
    char Libelle_Appli[Largeur_Libelle_Appli];
    uint16_t Cellule_Debut;
    int16_t Temps_Cnx; // minutes, 0 to 540
    uint16_t Cellule_Fin;
    int16_t Delai_Chiffre; // seconds, 0 to 99
    int16_t Classe_Appli;  // 0 to 9
    int16_t Trace_Appli;   // 0 none, 1 memory, 2 printer
    // Not interpreted by the console: written back as it was read.
    uint8_t Reserve[38];
    // The campaign screens read these pairs at offset 74 of a read answer.
    Donnee Donnees[Nb_Donnees_Application];
};

constexpr int Taille_Par_Application = 586;
constexpr int Offset_Donnees_Application = 74;
static_assert(sizeof(Par_Application) == Taille_Par_Application);
static_assert(offsetof(Par_Application, Libelle_Appli) == 8);
static_assert(offsetof(Par_Application, Cellule_Debut) == 24);
static_assert(offsetof(Par_Application, Trace_Appli) == 34);
static_assert(offsetof(Par_Application, Reserve) == 36);
static_assert(offsetof(Par_Application, Donnees) == Offset_Donnees_Application);

inline void Rd_Par_Application(const Bloc_Echange& bloc, Par_Application& application)
{
    Rd_Enregistrement(bloc, application);
}
// Returns the record's length in the data area.
inline int Wr_Par_Application(const Par_Application& application, Bloc_Echange& bloc)
{
    return Wr_Enregistrement(application, bloc);
}

inline constexpr Champ Champs_Par_Application[] = {
    {"numero", offsetof(Par_Application, Numero_Appli), 2, Type_Champ::Entier16},
    {"jour", offsetof(Par_Application, Jour), 2, Type_Champ::Entier16},
    {"mois", offsetof(Par_Application, Mois), 2, Type_Champ::Entier16},
    {"annee", offsetof(Par_Application, Annee), 2, Type_Champ::Entier16},
    {"libelle", offsetof(Par_Application, Libelle_Appli), Largeur_Libelle_Appli, Type_Champ::Texte},
    {"cellule_debut", offsetof(Par_Application, Cellule_Debut), 2, Type_Champ::Entier16},
    {"temps_cnx", offsetof(Par_Application, Temps_Cnx), 2, Type_Champ::Entier16},
    {"cellule_fin", offsetof(Par_Application, Cellule_Fin), 2, Type_Champ::Entier16},
    {"delai_chiffre", offsetof(Par_Application, Delai_Chiffre), 2, Type_Champ::Entier16},
    {"classe", offsetof(Par_Application, Classe_Appli), 2, Type_Champ::Entier16},
    {"trace", offsetof(Par_Application, Trace_Appli), 2, Type_Champ::Entier16},
    {"reserve", offsetof(Par_Application, Reserve), 38, Type_Champ::Octets},
    {"donnees", offsetof(Par_Application, Donnees), sizeof(Donnee), Type_Champ::Groupe,
     Nb_Donnees_Application, Champs_Donnee},
};
static_assert(Champs_Tiennent(Champs_Par_Application, sizeof(Par_Application)));
