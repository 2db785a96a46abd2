#pragma once

// The channel records (requests 101 read and 100 write) and the CSTA number
// table (requests 103 read and 102 write), laid in the data area exactly as
// declared here. Numbers are signed 16-bit; number fields are 20 bytes of
// text, all 0xFF when erased.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "protocol/Bloc.h"
#include "protocol/Champs.h"
#include "protocol/Enregistrement.h"
#include "protocol/Texte.h"

// ---- One channel of an analogue (or CSTA) server --------------------------

constexpr int Nb_Voies = 32;

struct Par_voie
{
    int16_t Ref_Appli; // server reference of the application, -1 none
    int16_t Tempo_Reponse;
    int16_t Sortie_Trace; // 0 none, 1 memory, 2 printer
    int16_t Cle[2];
    int16_t Reserve_1;   // written back as read
    int16_t Faisceau[4]; // trunk groups 1 to 4: 0 no, 1 yes
    int16_t Isole;
    int16_t Reserve_2;    // written back as read
    int16_t Numerotation; // 0 pulse, 1 DTMF
    int16_t Gain_Emission;
    int16_t Gain_Reception;
    int16_t Voie_Presente; // 0: no card fitted
    // Filled by the server; the console writes them back as read.
    char Nom_Appli[16];
    int16_t Num_Appli;
};
static_assert(sizeof(Par_voie) == 50);
static_assert(offsetof(Par_voie, Cle) == 6);
static_assert(offsetof(Par_voie, Reserve_1) == 10);
static_assert(offsetof(Par_voie, Faisceau) == 12);
static_assert(offsetof(Par_voie, Isole) == 20);
static_assert(offsetof(Par_voie, Numerotation) == 24);
static_assert(offsetof(Par_voie, Gain_Emission) == 26);
static_assert(offsetof(Par_voie, Voie_Presente) == 30);
static_assert(offsetof(Par_voie, Nom_Appli) == 32);
static_assert(offsetof(Par_voie, Num_Appli) == 48);

// The 32 channels travel together.
using Table_Par_voie = std::array<Par_voie, Nb_Voies>;
static_assert(sizeof(Table_Par_voie) == 1600);

inline void Rd_Par_voie(const Bloc_Echange& bloc, Table_Par_voie& voies)
{
    Rd_Enregistrement(bloc, voies);
}
// Returns the records' length in the data area.
inline int Wr_Par_voie(const Table_Par_voie& voies, Bloc_Echange& bloc)
{
    return Wr_Enregistrement(voies, bloc);
}

// ---- A T2 server: outgoing trunk groups and called-number routes ----------

constexpr int Largeur_Numero_Voie = 20;
constexpr int Nb_Acces_T2 = 16;

// The text a screen shows of a 20-byte number field: a field whose first
// byte is 0xFF holds no number, whatever follows, and shows as blanks.
inline QString Texte_Numero_Voie(const char* champ)
{
    if (static_cast<unsigned char>(champ[0]) == 0xFF)
        return QString(Largeur_Numero_Voie, u' ');
    return Texte_Affiche(champ, Largeur_Numero_Voie);
}
constexpr int Nb_Lignes_Arrivee = 16;

struct Acces_T2
{
    char Libelle[Largeur_Numero_Voie];
    int16_t Nb_Max_Voies; // -1 or above 254: no limit
    int16_t Trace;
    int16_t Acces[4]; // primary-rate accesses 1 to 4 used
};
static_assert(sizeof(Acces_T2) == 32);
static_assert(offsetof(Acces_T2, Acces) == 24);

struct Ligne_Arrivee
{
    char Num_Appele[Largeur_Numero_Voie];
    int16_t Appli; // server reference, -1 none
    int16_t Nb_Max_Voies;
    int16_t Trace;
    int16_t Cle_1;
    int16_t Cle_2;
};
static_assert(sizeof(Ligne_Arrivee) == 30);
static_assert(offsetof(Ligne_Arrivee, Cle_2) == 28);

struct Par_voie_T2
{
    Acces_T2 Acces[Nb_Acces_T2];
    Ligne_Arrivee Lignes[Nb_Lignes_Arrivee];
};
static_assert(sizeof(Par_voie_T2) == 992);
static_assert(offsetof(Par_voie_T2, Lignes) == 512);

inline void Rd_Par_voie_T2(const Bloc_Echange& bloc, Par_voie_T2& t2)
{
    Rd_Enregistrement(bloc, t2);
}
// Returns the record's length in the data area.
inline int Wr_Par_voie_T2(const Par_voie_T2& t2, Bloc_Echange& bloc)
{
    return Wr_Enregistrement(t2, bloc);
}

// ---- A CSTA server: the number table --------------------------------------

constexpr int Nb_Lignes_SDA = 1000;
// Entries 0 to 15 travel with the fixed part, the others in chunks.
constexpr int Nb_Lignes_SDA_Fixes = 16;
constexpr int Taille_Partie_Fixe_T2c = 512;

struct Ligne_SDA
{
    char Prefixe_Appelant[Largeur_Numero_Voie];
    char Suffixe_Appele[Largeur_Numero_Voie];
    int16_t Appli_SDA; // server reference, -1 none
    int16_t Voies_Max_SDA;
    int16_t Trace_SDA;
    int16_t Cle_SDA[2];
};
static_assert(sizeof(Ligne_SDA) == 50);
static_assert(offsetof(Ligne_SDA, Suffixe_Appele) == 20);
static_assert(offsetof(Ligne_SDA, Appli_SDA) == 40);
static_assert(offsetof(Ligne_SDA, Cle_SDA) == 46);

// Sub-block 1 of the CSTA channel record.
struct Par_voie_T2c
{
    // Not interpreted by the console: written back as it was read.
    uint8_t Partie_Fixe_T2c[Taille_Partie_Fixe_T2c];
    Ligne_SDA Lignes[Nb_Lignes_SDA_Fixes];
};
static_assert(sizeof(Par_voie_T2c) == 1312);

inline void Rd_Par_voie_T2c(const Bloc_Echange& bloc, Par_voie_T2c& t2c)
{
    Rd_Enregistrement(bloc, t2c);
}
// Returns the record's length in the data area.
inline int Wr_Par_voie_T2c(const Par_voie_T2c& t2c, Bloc_Echange& bloc)
{
    return Wr_Enregistrement(t2c, bloc);
}

// A chunk of the number table: `entrees.size()` consecutive entries at the
// start of the data area (never more than the data area holds).
constexpr int Nb_Max_Lignes_SDA_Bloc = Taille_Data / static_cast<int>(sizeof(Ligne_SDA));

inline void Rd_Par_voie_T2cs(const Bloc_Echange& bloc, std::span<Ligne_SDA> entrees)
{
    const size_t n = std::min<size_t>(entrees.size(), Nb_Max_Lignes_SDA_Bloc);
    if (n > 0)
        std::memcpy(entrees.data(), bloc.Data, n * sizeof(Ligne_SDA));
}
// Returns the chunk's length in the data area: 50 bytes an entry.
inline int Wr_Par_voie_T2cs(std::span<const Ligne_SDA> entrees, Bloc_Echange& bloc)
{
    const size_t n = std::min<size_t>(entrees.size(), Nb_Max_Lignes_SDA_Bloc);
    if (n > 0)
        std::memcpy(bloc.Data, entrees.data(), n * sizeof(Ligne_SDA));
    return static_cast<int>(n * sizeof(Ligne_SDA));
}

// The whole CSTA record as a screen holds it: the fixed part, then the
// 1000 routes; its first 1312 bytes are sub-block 1 (Par_voie_T2c).
struct Table_Csta
{
    uint8_t Partie_Fixe_T2c[Taille_Partie_Fixe_T2c];
    Ligne_SDA Table_SDA[Nb_Lignes_SDA];
};
static_assert(offsetof(Table_Csta, Table_SDA) == offsetof(Par_voie_T2c, Lignes));

// The routes from `premiere` on, `nombre` of them, that lie in the table and
// fit one chunk: none when the first is outside the table or the count is not
// positive.
struct Routes_Bloc
{
    int Premiere = 0;
    int Nombre = 0;
};
inline Routes_Bloc Routes_Dans_Table(int premiere, int nombre)
{
    if (premiere < 0 || premiere >= Nb_Lignes_SDA || nombre <= 0)
        return {};
    return {premiere, std::min({nombre, Nb_Lignes_SDA - premiere, Nb_Max_Lignes_SDA_Bloc})};
}
// The routes a chunk's header names (Index_Debut, Nb_Max).
inline Routes_Bloc Routes_De(const Bloc_Entete& entete)
{
    return Routes_Dans_Table(entete.Index_Debut, entete.Nb_Max);
}

// Reads the chunk of an answer into the table: the routes `r` (those the
// console asked for, whatever the answer's header says: it may leave its
// fields zero), as many of them as its data length carries. Returns how
// many were read.
inline int Rd_Par_voie_T2cs(const Bloc_Echange& bloc, Table_Csta& table, Routes_Bloc r)
{
    r = Routes_Dans_Table(r.Premiere, r.Nombre);
    const int portees = std::max(bloc.Entete.Lg_Data, 0) / static_cast<int>(sizeof(Ligne_SDA));
    r.Nombre = std::min(r.Nombre, portees);
    Rd_Par_voie_T2cs(
        bloc, std::span<Ligne_SDA>(table.Table_SDA + r.Premiere, static_cast<size_t>(r.Nombre)));
    return r.Nombre;
}
// Lays the chunk that the header names (set before) in the data area;
// returns its length.
inline int Wr_Par_voie_T2cs(const Table_Csta& table, Bloc_Echange& bloc)
{
    const Routes_Bloc r = Routes_De(bloc.Entete);
    return Wr_Par_voie_T2cs(
        std::span<const Ligne_SDA>(table.Table_SDA + r.Premiere, static_cast<size_t>(r.Nombre)),
        bloc);
}

// ---- Field tables, for the seeds ------------------------------------------

inline constexpr Champ Champs_Par_voie[] = {
    {"ref_appli", offsetof(Par_voie, Ref_Appli), 2, Type_Champ::Entier16},
    {"tempo_reponse", offsetof(Par_voie, Tempo_Reponse), 2, Type_Champ::Entier16},
    {"sortie_trace", offsetof(Par_voie, Sortie_Trace), 2, Type_Champ::Entier16},
    {"cle", offsetof(Par_voie, Cle), 2, Type_Champ::Entier16, 2},
    {"reserve_1", offsetof(Par_voie, Reserve_1), 2, Type_Champ::Entier16},
    {"faisceau", offsetof(Par_voie, Faisceau), 2, Type_Champ::Entier16, 4},
    {"isole", offsetof(Par_voie, Isole), 2, Type_Champ::Entier16},
    {"reserve_2", offsetof(Par_voie, Reserve_2), 2, Type_Champ::Entier16},
    {"numerotation", offsetof(Par_voie, Numerotation), 2, Type_Champ::Entier16},
    {"gain_emission", offsetof(Par_voie, Gain_Emission), 2, Type_Champ::Entier16},
    {"gain_reception", offsetof(Par_voie, Gain_Reception), 2, Type_Champ::Entier16},
    {"voie_presente", offsetof(Par_voie, Voie_Presente), 2, Type_Champ::Entier16},
    {"nom_appli", offsetof(Par_voie, Nom_Appli), 16, Type_Champ::Texte},
    {"num_appli", offsetof(Par_voie, Num_Appli), 2, Type_Champ::Entier16},
};
static_assert(Champs_Tiennent(Champs_Par_voie, sizeof(Par_voie)));
inline constexpr Champ Champs_Table_Par_voie[] = {
    {"voies", 0, sizeof(Par_voie), Type_Champ::Groupe, Nb_Voies, Champs_Par_voie},
};
static_assert(Champs_Tiennent(Champs_Table_Par_voie, sizeof(Table_Par_voie)));

inline constexpr Champ Champs_Acces_T2[] = {
    {"libelle", offsetof(Acces_T2, Libelle), Largeur_Numero_Voie, Type_Champ::Texte},
    {"nb_max_voies", offsetof(Acces_T2, Nb_Max_Voies), 2, Type_Champ::Entier16},
    {"trace", offsetof(Acces_T2, Trace), 2, Type_Champ::Entier16},
    {"acces", offsetof(Acces_T2, Acces), 2, Type_Champ::Entier16, 4},
};
inline constexpr Champ Champs_Ligne_Arrivee[] = {
    {"num_appele", offsetof(Ligne_Arrivee, Num_Appele), Largeur_Numero_Voie, Type_Champ::Texte},
    {"appli", offsetof(Ligne_Arrivee, Appli), 2, Type_Champ::Entier16},
    {"nb_max_voies", offsetof(Ligne_Arrivee, Nb_Max_Voies), 2, Type_Champ::Entier16},
    {"trace", offsetof(Ligne_Arrivee, Trace), 2, Type_Champ::Entier16},
    {"cle_1", offsetof(Ligne_Arrivee, Cle_1), 2, Type_Champ::Entier16},
    {"cle_2", offsetof(Ligne_Arrivee, Cle_2), 2, Type_Champ::Entier16},
};
inline constexpr Champ Champs_Par_voie_T2[] = {
    {"acces", offsetof(Par_voie_T2, Acces), sizeof(Acces_T2), Type_Champ::Groupe, Nb_Acces_T2,
     Champs_Acces_T2},
    {"lignes", offsetof(Par_voie_T2, Lignes), sizeof(Ligne_Arrivee), Type_Champ::Groupe,
     Nb_Lignes_Arrivee, Champs_Ligne_Arrivee},
};
static_assert(Champs_Tiennent(Champs_Par_voie_T2, sizeof(Par_voie_T2)));

inline constexpr Champ Champs_Ligne_SDA[] = {
    {"prefixe_appelant", offsetof(Ligne_SDA, Prefixe_Appelant), Largeur_Numero_Voie,
     Type_Champ::Texte},
    {"suffixe_appele", offsetof(Ligne_SDA, Suffixe_Appele), Largeur_Numero_Voie, Type_Champ::Texte},
    {"appli", offsetof(Ligne_SDA, Appli_SDA), 2, Type_Champ::Entier16},
    {"voies_max", offsetof(Ligne_SDA, Voies_Max_SDA), 2, Type_Champ::Entier16},
    {"trace", offsetof(Ligne_SDA, Trace_SDA), 2, Type_Champ::Entier16},
    {"cle", offsetof(Ligne_SDA, Cle_SDA), 2, Type_Champ::Entier16, 2},
};
inline constexpr Champ Champs_Par_voie_T2c[] = {
    {"partie_fixe", offsetof(Par_voie_T2c, Partie_Fixe_T2c), Taille_Partie_Fixe_T2c,
     Type_Champ::Octets},
    {"lignes", offsetof(Par_voie_T2c, Lignes), sizeof(Ligne_SDA), Type_Champ::Groupe,
     Nb_Lignes_SDA_Fixes, Champs_Ligne_SDA},
};
static_assert(Champs_Tiennent(Champs_Par_voie_T2c, sizeof(Par_voie_T2c)));
