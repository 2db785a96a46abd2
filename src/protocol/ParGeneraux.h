#pragma once

// The general server parameters record (read by request 201, written by
// request 200), laid at the start of the data area exactly as declared here.

#include <cstddef>
#include <cstdint>

#include "protocol/Bloc.h"
#include "protocol/Champs.h"
#include "protocol/Enregistrement.h"

constexpr int Largeur_Nom_Installation = 30;

struct Par_generaux
{
    char Nom_Installation[Largeur_Nom_Installation];
    int16_t Mode_Trace;
    int16_t Tps_Max_Com;       // minutes, 0 to 540
    int16_t Acces_Editeur;     // -1 ticked, 0 not
    int16_t Sortie_Imprimante; // -1 ticked, 0 not
    int16_t Langue_Annonces;   // language number 0 to 6
    int16_t Langue_Com;        // language number 0 to 6
    int16_t Heure_Retour;      // 0 to 23, 255: no return to system
    int16_t Minute_Retour;     // 0 to 59, 255: no return to system
    int16_t Jours_Retour[7];   // Monday first: -1 ticked, 0 not
};

constexpr int Taille_Par_generaux = 60;
static_assert(sizeof(Par_generaux) == Taille_Par_generaux);
static_assert(offsetof(Par_generaux, Mode_Trace) == 30);
static_assert(offsetof(Par_generaux, Jours_Retour) == 46);

inline void Rd_Par_generaux(const Bloc_Echange& bloc, Par_generaux& parametres)
{
    Rd_Enregistrement(bloc, parametres);
}
// Returns the record's length in the data area.
inline int Wr_Par_generaux(const Par_generaux& parametres, Bloc_Echange& bloc)
{
    return Wr_Enregistrement(parametres, bloc);
}

inline constexpr Champ Champs_Par_generaux[] = {
    {"nom_installation", offsetof(Par_generaux, Nom_Installation), Largeur_Nom_Installation,
     Type_Champ::Texte},
    {"mode_trace", offsetof(Par_generaux, Mode_Trace), 2, Type_Champ::Entier16},
    {"tps_max_com", offsetof(Par_generaux, Tps_Max_Com), 2, Type_Champ::Entier16},
    {"acces_editeur", offsetof(Par_generaux, Acces_Editeur), 2, Type_Champ::Drapeau},
    {"sortie_imprimante", offsetof(Par_generaux, Sortie_Imprimante), 2, Type_Champ::Drapeau},
    {"langue_annonces", offsetof(Par_generaux, Langue_Annonces), 2, Type_Champ::Entier16},
    {"langue_com", offsetof(Par_generaux, Langue_Com), 2, Type_Champ::Entier16},
    {"heure_retour", offsetof(Par_generaux, Heure_Retour), 2, Type_Champ::Entier16},
    {"minute_retour", offsetof(Par_generaux, Minute_Retour), 2, Type_Champ::Entier16},
    // Monday first.
    {"jours_retour", offsetof(Par_generaux, Jours_Retour), 2, Type_Champ::Drapeau, 7},
};
static_assert(Champs_Tiennent(Champs_Par_generaux, sizeof(Par_generaux)));
