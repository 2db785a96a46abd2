#pragma once

// The exchange block: one 8704-byte buffer, a 512-byte header followed by the
// 8192-byte data area, exactly as it travels on the wire (little-endian).

#include <bit>
#include <cstddef>
#include <cstdint>

#include <QByteArray>

static_assert(std::endian::native == std::endian::little,
              "the exchange block is mapped directly onto little-endian memory");

constexpr int Taille_Entete = 512;
constexpr int Taille_Data = 8192;
constexpr int Taille_Bloc = Taille_Entete + Taille_Data;
constexpr uint32_t Valeur_Marqueur = 0xFECAFECA;

// Statut values of an answer.
constexpr int32_t Statut_Ok = 0;
constexpr int32_t Statut_Fatal = 2;

struct Bloc_Entete
{
    uint32_t Marqueur;           // 0x000
    int32_t Classe_Taille;       // 0x004
    int32_t Code_Requete;        // 0x008
    int32_t Type_Objet;          // 0x00C
    int32_t Ident_Objet;         // 0x010
    int32_t Langue_Objet;        // 0x014
    int32_t Ref_Cible;           // 0x018
    int32_t Langue_Cible;        // 0x01C
    int32_t Index_Debut;         // 0x020
    int32_t Nb_Max;              // 0x024
    uint8_t Nom_Requete[32];     // 0x028
    uint8_t Nom_Utilisateur[32]; // 0x048
    uint8_t Mot_Passe[32];       // 0x068
    uint8_t Reserve1[120];       // 0x088
    int32_t Statut;              // 0x100
    int32_t Lg_Data;             // 0x104
    int32_t Val_Retour;          // 0x108
    int32_t Val_Retour2;         // 0x10C
    int32_t code_err;            // 0x110
    int32_t Type_Interface;      // 0x114
    uint8_t Reserve2[232];       // 0x118
};

struct Bloc_Echange
{
    Bloc_Entete Entete;
    uint8_t Data[Taille_Data];

    uint8_t* octets() { return reinterpret_cast<uint8_t*>(this); }
    const uint8_t* octets() const { return reinterpret_cast<const uint8_t*>(this); }
};

static_assert(sizeof(Bloc_Entete) == Taille_Entete);
static_assert(sizeof(Bloc_Echange) == Taille_Bloc);
static_assert(offsetof(Bloc_Entete, Nom_Requete) == 0x028);
static_assert(offsetof(Bloc_Entete, Statut) == 0x100);
static_assert(offsetof(Bloc_Entete, Type_Interface) == 0x114);

// One entry of a list answer (requests 0 and 206).
struct Entree_Liste
{
    char Numero[6];
    char Nom[30];
    char Reference[6];
    char Date[10];
};
static_assert(sizeof(Entree_Liste) == 52);
constexpr int Nb_Entrees_Liste = 157;

// One entry of a campaign-object list answer (requests 220, 230, 240, 242).
struct Entree_Campagne
{
    char Nom[13];
    char Libelle[30];
    char Reserve[5];
};
static_assert(sizeof(Entree_Campagne) == 48);
constexpr int Nb_Entrees_Campagne = 170;

// Block helpers: clearing the header or the data area, copies.
void Clear_Bloc_Entete(Bloc_Echange& bloc);
void Clear_Bloc_Data(Bloc_Echange& bloc);

// Copies the first `length` bytes of the block into `buffer` (resized to at
// least `length`).
void copy_t7300_vb(const Bloc_Echange& bloc, int length, QByteArray& buffer);

// Copies `length` bytes of `buffer` to `address`; never reads past the end of
// the buffer (missing bytes are left as they were).
void copy_vb_t7300(const QByteArray& buffer, int length, void* address);

// Size class of a send of `length` bytes: 256, 512 or 8704.
int Classe_Taille_Pour(int length);

// A 32-bit little-endian integer of the block at `offset`.
int32_t Lit_Entier(const uint8_t* octets, int offset);
void Ecrit_Entier(uint8_t* octets, int offset, int32_t valeur);
