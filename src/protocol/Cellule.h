#pragma once

// The cell record (read by request 4, written by request 3, object kind 0),
// laid at the start of the data area exactly as declared here. Links hold
// the server reference of the linked object, -1 for none.

#include <cstddef>
#include <cstdint>

#include "protocol/Bloc.h"
#include "protocol/Champs.h"
#include "protocol/Enregistrement.h"

constexpr int Nb_Annonces_Cellule = 4;
constexpr int Nb_Traitements_Cellule = 9;
constexpr int Nb_Cellules_Cellule = 18;
constexpr int Nb_Codes_Cellule = 11;
constexpr int Largeur_Libelle_Cellule = 30;
constexpr int Largeur_Code = 6;
constexpr int Nb_Donnees_Cellule = 4;
constexpr int Largeur_Donnee = 16;

// One label/value pair given to the treatments.
struct Donnee
{
    char Libelle[Largeur_Donnee];
    char Valeur[Largeur_Donnee];
};
static_assert(sizeof(Donnee) == 32);

// The 32-bit links lie on 2-byte boundaries of the wire.
#pragma pack(push, 2)
struct Cellule
{
    // Unsigned: 10000 and above are system cells, up to 65535.
    uint16_t Numero_Cellule;
    // Not interpreted by the console: written back as it was read.
    uint8_t Reserve_1[2];
    char Libelle_Cellule[Largeur_Libelle_Cellule];
    int16_t Classe_Exploitation;
    int16_t Classe_Observation;
    uint8_t Reserve_2[2];
    int16_t Nb_Diffusions;
    int16_t Duree_Silence;
    int16_t Saisie_Diffusion;
    int16_t Temps_Attente;
    int32_t Appli_Changement;
    int32_t Annonces[Nb_Annonces_Cellule];
    int32_t Traitements[Nb_Traitements_Cellule];
    int32_t Cellules[Nb_Cellules_Cellule];
    // Plain characters, blank-padded.
    char Codes_Numerotation[Nb_Codes_Cellule][Largeur_Code];
    Donnee Donnees[Nb_Donnees_Cellule];
};
#pragma pack(pop)

constexpr int Taille_Cellule = 370;
static_assert(sizeof(Cellule) == Taille_Cellule);
static_assert(offsetof(Cellule, Libelle_Cellule) == 4);
static_assert(offsetof(Cellule, Classe_Exploitation) == 34);
static_assert(offsetof(Cellule, Reserve_2) == 38);
static_assert(offsetof(Cellule, Nb_Diffusions) == 40);
static_assert(offsetof(Cellule, Temps_Attente) == 46);
static_assert(offsetof(Cellule, Appli_Changement) == 48);
static_assert(offsetof(Cellule, Annonces) == 52);
static_assert(offsetof(Cellule, Traitements) == 68);
static_assert(offsetof(Cellule, Cellules) == 104);
static_assert(offsetof(Cellule, Codes_Numerotation) == 176);
static_assert(offsetof(Cellule, Donnees) == 242);

inline void Rd_Cellule(const Bloc_Echange& bloc, Cellule& cellule)
{
    Rd_Enregistrement(bloc, cellule);
}
// Returns the record's length in the data area.
inline int Wr_Cellule(const Cellule& cellule, Bloc_Echange& bloc)
{
    return Wr_Enregistrement(cellule, bloc);
}

inline constexpr Champ Champs_Donnee[] = {
    {"libelle", offsetof(Donnee, Libelle), Largeur_Donnee, Type_Champ::Texte},
    {"valeur", offsetof(Donnee, Valeur), Largeur_Donnee, Type_Champ::Texte},
};
inline constexpr Champ Champs_Cellule[] = {
    {"numero", offsetof(Cellule, Numero_Cellule), 2, Type_Champ::Entier16},
    {"reserve_1", offsetof(Cellule, Reserve_1), 2, Type_Champ::Octets},
    {"libelle", offsetof(Cellule, Libelle_Cellule), Largeur_Libelle_Cellule, Type_Champ::Texte},
    {"classe_exploitation", offsetof(Cellule, Classe_Exploitation), 2, Type_Champ::Entier16},
    {"classe_observation", offsetof(Cellule, Classe_Observation), 2, Type_Champ::Entier16},
    {"reserve_2", offsetof(Cellule, Reserve_2), 2, Type_Champ::Octets},
    {"nb_diffusions", offsetof(Cellule, Nb_Diffusions), 2, Type_Champ::Entier16},
    {"duree_silence", offsetof(Cellule, Duree_Silence), 2, Type_Champ::Entier16},
    {"saisie_diffusion", offsetof(Cellule, Saisie_Diffusion), 2, Type_Champ::Entier16},
    {"temps_attente", offsetof(Cellule, Temps_Attente), 2, Type_Champ::Entier16},
    {"appli_changement", offsetof(Cellule, Appli_Changement), 4, Type_Champ::Entier32},
    {"annonces", offsetof(Cellule, Annonces), 4, Type_Champ::Entier32, Nb_Annonces_Cellule},
    {"traitements", offsetof(Cellule, Traitements), 4, Type_Champ::Entier32,
     Nb_Traitements_Cellule},
    {"cellules", offsetof(Cellule, Cellules), 4, Type_Champ::Entier32, Nb_Cellules_Cellule},
    {"codes", offsetof(Cellule, Codes_Numerotation), Largeur_Code, Type_Champ::Texte,
     Nb_Codes_Cellule},
    {"donnees", offsetof(Cellule, Donnees), sizeof(Donnee), Type_Champ::Groupe, Nb_Donnees_Cellule,
     Champs_Donnee},
};
static_assert(Champs_Tiennent(Champs_Cellule, sizeof(Cellule)));
