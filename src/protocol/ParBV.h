#pragma once

// The mailbox record (object kind 5: read by request 4, created by 2,
// written by 3), laid at the start of the data area exactly as declared
// here. The read answer carries the mailbox's statistics after it
// (EtatBV.h); a write carries the record alone. Links hold the server
// reference of the linked object, -1 for none; texts are blank-padded.

#include <cstddef>
#include <cstdint>

#include "protocol/Bloc.h"
#include "protocol/Champs.h"
#include "protocol/Enregistrement.h"

constexpr int Nb_Heures_BV = 8;
constexpr int Nb_Jours_BV = 8;
constexpr int Nb_Renvois_BV = 4;
constexpr int Nb_Rappels_BV = 9;
constexpr int Nb_Annonces_BV = 16;
constexpr int Nb_Options_BV = 16;
constexpr int Largeur_Libelle_BV = 16;
constexpr int Largeur_Libelle_Abrege_BV = 6;
constexpr int Largeur_Code_Acces_BV = 6;
constexpr int Largeur_Numero_Rappel = 16;
constexpr int Largeur_Email_BV = 128;

// Empty time field: 255 in its hour and its minute.
constexpr int16_t Heure_Vide_BV = 255;
// Not-set maximum durations: shown as empty fields.
constexpr int16_t Duree_Max_BV_Vide = 255;
constexpr int16_t Duree_Max_Msg_Vide = 1275;
// No storage threshold.
constexpr int16_t Seuil_BV_Aucun = 255;

// Kinds of an announcement slot.
constexpr int16_t Annonce_BV_Vide = -1;
constexpr int16_t Annonce_BV_Message = 0; // a recorded prompt, object kind 1
constexpr int16_t Annonce_BV_Objet = 1;   // an object of kind 6

// One forwarding entry.
struct Renvoi_BV
{
    // Server reference of the mailbox forwarded to, -1 none.
    int16_t BV_Cible;
    // Hour and minute of the start and end of range 1, then of range 2.
    int16_t Heures[Nb_Heures_BV];
    // Monday to Sunday: 0 off, other on; the eighth is written back as read.
    int16_t Jours[Nb_Jours_BV];
    int16_t Actif;
};
static_assert(sizeof(Renvoi_BV) == 36);
static_assert(offsetof(Renvoi_BV, Jours) == 18);
static_assert(offsetof(Renvoi_BV, Actif) == 34);

// One call-back entry.
struct Rappel_BV
{
    char Numero[Largeur_Numero_Rappel];
    int16_t Heures[Nb_Heures_BV];
    int16_t Jours[Nb_Jours_BV];
    int16_t Nb_Appels;      // 1 to 9
    int16_t Periode;        // minutes between calls, 1 to 240
    int16_t Duree_Sonnerie; // seconds, 5 to 99
    int16_t Actif;
};
static_assert(sizeof(Rappel_BV) == 56);
static_assert(offsetof(Rappel_BV, Heures) == 16);
static_assert(offsetof(Rappel_BV, Jours) == 32);
static_assert(offsetof(Rappel_BV, Nb_Appels) == 48);
static_assert(offsetof(Rappel_BV, Actif) == 54);

// One announcement slot.
struct Annonce_BV
{
    int16_t Type;      // Annonce_BV_Vide, _Message or _Objet
    int16_t Reference; // server reference, -1 none
};
static_assert(sizeof(Annonce_BV) == 4);

// The 32-bit fields lie on 2-byte boundaries of the wire.
#pragma pack(push, 2)
struct Par_BV
{
    // Not interpreted by the console: written back as it was read.
    int16_t Reserve;
    char Libelle[Largeur_Libelle_BV];
    char Libelle_Abrege[Largeur_Libelle_Abrege_BV];
    // 0 answering only, 1 answering and recording, 2 distribution list,
    // 3 voice application.
    int16_t Type_BV;
    int16_t Classe_BV; // 0 to 3
    // Server reference of an application, -1 none.
    int32_t Appli_Non_Standard;
    // Operation flags, 0 or 1.
    int16_t Options[Nb_Options_BV];
    char Code_Acces[Largeur_Code_Acces_BV];
    int16_t Duree_Max_BV;  // minutes, 0 to 240; Duree_Max_BV_Vide none
    int16_t Duree_Max_Msg; // seconds, 10 to 995; Duree_Max_Msg_Vide none
    int16_t Nb_Max_Msg;
    int16_t Nb_Max_Archives;
    Renvoi_BV Renvois[Nb_Renvois_BV];
    Rappel_BV Rappels[Nb_Rappels_BV];
    Annonce_BV Annonces[Nb_Annonces_BV];
    // Index 0 to 6 of the general thresholds, Seuil_BV_Aucun none.
    int16_t Seuil_Nouveaux;
    int16_t Seuil_Archives;
    // Low 16 bits of the server reference of the distribution list (type 2)
    // and of the application (type 3), -1 none.
    int16_t Liste_Diffusion;
    int16_t Application;
    int16_t Langue; // 0 to 6
    int32_t Numero_BV;
    // Date of the last write.
    int16_t Jour_Maj;
    int16_t Mois_Maj;
    int16_t Annee_Maj;
    char Email[Largeur_Email_BV];
};
#pragma pack(pop)

constexpr int Taille_Par_BV = 938;
static_assert(sizeof(Par_BV) == Taille_Par_BV);
static_assert(offsetof(Par_BV, Libelle) == 2);
static_assert(offsetof(Par_BV, Libelle_Abrege) == 18);
static_assert(offsetof(Par_BV, Type_BV) == 24);
static_assert(offsetof(Par_BV, Classe_BV) == 26);
static_assert(offsetof(Par_BV, Appli_Non_Standard) == 28);
static_assert(offsetof(Par_BV, Options) == 32);
static_assert(offsetof(Par_BV, Code_Acces) == 64);
static_assert(offsetof(Par_BV, Duree_Max_BV) == 70);
static_assert(offsetof(Par_BV, Nb_Max_Archives) == 76);
static_assert(offsetof(Par_BV, Renvois) == 78);
static_assert(offsetof(Par_BV, Rappels) == 222);
static_assert(offsetof(Par_BV, Annonces) == 726);
static_assert(offsetof(Par_BV, Seuil_Nouveaux) == 790);
static_assert(offsetof(Par_BV, Seuil_Archives) == 792);
static_assert(offsetof(Par_BV, Liste_Diffusion) == 794);
static_assert(offsetof(Par_BV, Application) == 796);
static_assert(offsetof(Par_BV, Langue) == 798);
static_assert(offsetof(Par_BV, Numero_BV) == 800);
static_assert(offsetof(Par_BV, Jour_Maj) == 804);
static_assert(offsetof(Par_BV, Email) == 810);

inline void Rd_Par_BV(const Bloc_Echange& bloc, Par_BV& boite)
{
    Rd_Enregistrement(bloc, boite);
}
// Packs the whole record; returns its length in the data area (938).
inline int Wr_Par_BV(const Par_BV& boite, Bloc_Echange& bloc)
{
    return Wr_Enregistrement(boite, bloc);
}

inline constexpr Champ Champs_Renvoi_BV[] = {
    {"bv_cible", offsetof(Renvoi_BV, BV_Cible), 2, Type_Champ::Entier16},
    {"heures", offsetof(Renvoi_BV, Heures), 2, Type_Champ::Entier16, Nb_Heures_BV},
    {"jours", offsetof(Renvoi_BV, Jours), 2, Type_Champ::Entier16, Nb_Jours_BV},
    {"actif", offsetof(Renvoi_BV, Actif), 2, Type_Champ::Entier16},
};
inline constexpr Champ Champs_Rappel_BV[] = {
    {"numero", offsetof(Rappel_BV, Numero), Largeur_Numero_Rappel, Type_Champ::Texte},
    {"heures", offsetof(Rappel_BV, Heures), 2, Type_Champ::Entier16, Nb_Heures_BV},
    {"jours", offsetof(Rappel_BV, Jours), 2, Type_Champ::Entier16, Nb_Jours_BV},
    {"nb_appels", offsetof(Rappel_BV, Nb_Appels), 2, Type_Champ::Entier16},
    {"periode", offsetof(Rappel_BV, Periode), 2, Type_Champ::Entier16},
    {"duree_sonnerie", offsetof(Rappel_BV, Duree_Sonnerie), 2, Type_Champ::Entier16},
    {"actif", offsetof(Rappel_BV, Actif), 2, Type_Champ::Entier16},
};
inline constexpr Champ Champs_Annonce_BV[] = {
    {"type", offsetof(Annonce_BV, Type), 2, Type_Champ::Entier16},
    {"reference", offsetof(Annonce_BV, Reference), 2, Type_Champ::Entier16},
};
inline constexpr Champ Champs_Par_BV[] = {
    {"reserve", offsetof(Par_BV, Reserve), 2, Type_Champ::Entier16},
    {"libelle", offsetof(Par_BV, Libelle), Largeur_Libelle_BV, Type_Champ::Texte},
    {"libelle_abrege", offsetof(Par_BV, Libelle_Abrege), Largeur_Libelle_Abrege_BV,
     Type_Champ::Texte},
    {"type", offsetof(Par_BV, Type_BV), 2, Type_Champ::Entier16},
    {"classe", offsetof(Par_BV, Classe_BV), 2, Type_Champ::Entier16},
    {"appli_non_standard", offsetof(Par_BV, Appli_Non_Standard), 4, Type_Champ::Entier32},
    {"options", offsetof(Par_BV, Options), 2, Type_Champ::Entier16, Nb_Options_BV},
    {"code_acces", offsetof(Par_BV, Code_Acces), Largeur_Code_Acces_BV, Type_Champ::Texte},
    {"duree_max_bv", offsetof(Par_BV, Duree_Max_BV), 2, Type_Champ::Entier16},
    {"duree_max_msg", offsetof(Par_BV, Duree_Max_Msg), 2, Type_Champ::Entier16},
    {"nb_max_msg", offsetof(Par_BV, Nb_Max_Msg), 2, Type_Champ::Entier16},
    {"nb_max_archives", offsetof(Par_BV, Nb_Max_Archives), 2, Type_Champ::Entier16},
    {"renvois", offsetof(Par_BV, Renvois), sizeof(Renvoi_BV), Type_Champ::Groupe, Nb_Renvois_BV,
     Champs_Renvoi_BV},
    {"rappels", offsetof(Par_BV, Rappels), sizeof(Rappel_BV), Type_Champ::Groupe, Nb_Rappels_BV,
     Champs_Rappel_BV},
    {"annonces", offsetof(Par_BV, Annonces), sizeof(Annonce_BV), Type_Champ::Groupe, Nb_Annonces_BV,
     Champs_Annonce_BV},
    {"seuil_nouveaux", offsetof(Par_BV, Seuil_Nouveaux), 2, Type_Champ::Entier16},
    {"seuil_archives", offsetof(Par_BV, Seuil_Archives), 2, Type_Champ::Entier16},
    {"liste_diffusion", offsetof(Par_BV, Liste_Diffusion), 2, Type_Champ::Entier16},
    {"application", offsetof(Par_BV, Application), 2, Type_Champ::Entier16},
    {"langue", offsetof(Par_BV, Langue), 2, Type_Champ::Entier16},
    {"numero", offsetof(Par_BV, Numero_BV), 4, Type_Champ::Entier32},
    {"jour", offsetof(Par_BV, Jour_Maj), 2, Type_Champ::Entier16},
    {"mois", offsetof(Par_BV, Mois_Maj), 2, Type_Champ::Entier16},
    {"annee", offsetof(Par_BV, Annee_Maj), 2, Type_Champ::Entier16},
    {"email", offsetof(Par_BV, Email), Largeur_Email_BV, Type_Champ::Texte},
};
static_assert(Champs_Tiennent(Champs_Par_BV, sizeof(Par_BV)));
