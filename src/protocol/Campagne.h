#pragma once

// The campaign records and their converters, shared by the console and the
// server stand-in: the descriptor (the data area of requests 221 and 222 and
// the server's file "/DESCR/" & name), the call-list file and its record
// `Liste2`, the global results `Res_Glob` (data area of request 211), the
// results file of the destinations and its record `Desti` (fetched after
// request 214), and the text of the grid rows the campaign screens show.
//
// Texts are Windows-1252, one byte a character, padded with blanks; a reader
// stops at the first zero byte and drops trailing blanks. Numbers are
// little-endian. The files are checked before anything is taken from them:
// a file that is missing, foreign, cut or too long gives no record, and says
// why.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "protocol/Bloc.h"
#include "protocol/Champs.h"
#include "protocol/Enregistrement.h"

// ---------------------------------------------------------------------------
// Text fields

// Writes `texte` into the `largeur`-byte field: cut to the width, padded with
// blanks.
void conv_string_byte(const QString& texte, int largeur, void* champ);
// The text of a field: up to its first zero byte, trailing blanks dropped.
QString conv_byte_string(const void* champ, int largeur);

// ---------------------------------------------------------------------------
// Why a campaign file or record is refused

enum class Refus_Campagne
{
    Aucun,
    // The file does not exist or cannot be opened.
    Absent,
    // The file could not be read or written through.
    Lecture,
    // The file does not start with its format's mark.
    Magique,
    // The size does not match what the file or the answer announces.
    Taille,
    // A descriptor that announces more call lists than it holds.
    Nombre,
    // The reading parameters of the answer are not the file's.
    Parametres,
    // A destination that the results file does not hold.
    Index,
};

// What the operator is told of a refusal, naming the file or the record
// (`nom`); empty for Aucun.
QString Message_Refus_Campagne(Refus_Campagne refus, const QString& nom);

// ---------------------------------------------------------------------------
// The descriptor as the console holds it

constexpr int Nb_Listes_Descr = 401;
constexpr int Largeur_Nom_Campagne = 13;
constexpr int Largeur_Libelle_Descr = 26;
constexpr int Nb_Repetitions_Descr = 8;
constexpr int Nb_Impressions_Descr = 10;
// Unset parts of a time or a date, and an unset application.
constexpr int32_t Heure_Non_Renseignee = 255;
constexpr int32_t Annee_Non_Renseignee = 65535;
constexpr int32_t Appli_Non_Renseignee = 65535;

// One call list the campaign dials.
struct Entree_Descr
{
    char Nom_Liste[Largeur_Nom_Campagne];
    uint8_t Reserve;
    // 1 to 4 (`Types_Liste`).
    int16_t Type_Liste;
    // Replace the descriptor's application and information for this list;
    // -1 or 65535: none.
    int32_t Appli_Liste;
    int32_t Info_Liste;
};
static_assert(sizeof(Entree_Descr) == 24);
static_assert(offsetof(Entree_Descr, Type_Liste) == 14);
static_assert(offsetof(Entree_Descr, Appli_Liste) == 16);
static_assert(offsetof(Entree_Descr, Info_Liste) == 20);

struct Descr
{
    // What is broadcast: a prompt (nature 0) or a radio-paging sequence (2).
    int32_t Ident_Information;
    int32_t Nb_Max_Diffusions;      // 1 to 199
    int32_t Duree_Silence;          // seconds, at most 240
    int32_t Nb_Max_Tentatives;      // 1 to 24
    int32_t Duree_Max_Sonnerie;     // seconds, 10 to 9999
    int32_t Delai_Entre_Tentatives; // minutes, at most 9999
    int32_t Faisceau;               // 1 to 4
    int32_t Appli_Appelee;          // 65535: none
    // One byte an outcome, 0 or 1.
    uint8_t Repetition[Nb_Repetitions_Descr];
    uint8_t Reserve_1[5];
    // 1: a FAX campaign, which the console does not run. Kept so that a
    // descriptor read and written back stays what it was.
    uint8_t Marque_Fax;
    uint8_t Reserve_2[2];
    uint8_t Impression[Nb_Impressions_Descr];
    uint8_t Reserve_3[10];
    int32_t Nature; // 0 voice, 2 radio paging
    int32_t Appli_Entrante;
    uint8_t Reserve_4[24];
    // Deadline: 255 in a day, month, hour or minute, 65535 in the year,
    // leave it unset.
    int32_t Jour_Limite;
    int32_t Mois_Limite;
    int32_t Annee_Limite;
    int32_t Heure_Limite;
    int32_t Minute_Limite;
    uint8_t Reserve_5[8];
    // Daily suspension: 255 leaves a part unset.
    int32_t Heure_Debut_Suspension;
    int32_t Minute_Debut_Suspension;
    uint8_t Reserve_6[4];
    int32_t Heure_Fin_Suspension;
    int32_t Minute_Fin_Suspension;
    uint8_t Reserve_7[4];
    char Libelle_Desc[Largeur_Libelle_Descr];
    uint8_t Reserve_8[6];
    Entree_Descr Listes[Nb_Listes_Descr];
};
static_assert(sizeof(Descr) == 9808);
static_assert(offsetof(Descr, Appli_Appelee) == 28);
static_assert(offsetof(Descr, Repetition) == 32);
static_assert(offsetof(Descr, Marque_Fax) == 45);
static_assert(offsetof(Descr, Impression) == 48);
static_assert(offsetof(Descr, Nature) == 68);
static_assert(offsetof(Descr, Appli_Entrante) == 72);
static_assert(offsetof(Descr, Jour_Limite) == 100);
static_assert(offsetof(Descr, Minute_Limite) == 116);
static_assert(offsetof(Descr, Heure_Debut_Suspension) == 128);
static_assert(offsetof(Descr, Heure_Fin_Suspension) == 140);
static_assert(offsetof(Descr, Minute_Fin_Suspension) == 144);
static_assert(offsetof(Descr, Libelle_Desc) == 152);
static_assert(offsetof(Descr, Listes) == 184);

// ---------------------------------------------------------------------------
// The descriptor as it travels and as the server keeps it

constexpr int Taille_Donnees_Descr = 8148;
// A 16-bit application or information of an entry: none.
constexpr uint16_t Aucun_16 = 0xFFFF;

struct Entree_Descr_Donnees
{
    char Nom_Liste[Largeur_Nom_Campagne];
    uint8_t Zero;
    int16_t Type_Liste;
    uint16_t Appli_Liste;
    uint16_t Info_Liste;
};
static_assert(sizeof(Entree_Descr_Donnees) == 20);

struct Descr_Donnees
{
    // The eight words of `Descr`, as they stand.
    int32_t Ident_Information;
    int32_t Nb_Max_Diffusions;
    int32_t Duree_Silence;
    int32_t Nb_Max_Tentatives;
    int32_t Duree_Max_Sonnerie;
    int32_t Delai_Entre_Tentatives;
    int32_t Faisceau;
    int32_t Appli_Appelee;
    uint8_t Repetition[Nb_Repetitions_Descr];
    uint8_t Reserve_1[5];
    uint8_t Marque_Fax;
    uint8_t Reserve_2[2];
    uint8_t Impression[Nb_Impressions_Descr];
    uint8_t Reserve_3[10];
    int32_t Nature;
    int32_t Appli_Entrante;
    uint8_t Jour_Limite;
    uint8_t Mois_Limite;
    uint16_t Annee_Limite;
    uint8_t Heure_Limite;
    uint8_t Minute_Limite;
    uint8_t Heure_Debut_Suspension;
    uint8_t Minute_Debut_Suspension;
    uint8_t Heure_Fin_Suspension;
    uint8_t Minute_Fin_Suspension;
    uint8_t Reserve_4[4];
    char Libelle_Desc[Largeur_Libelle_Descr];
    // Call lists in use: the first ones of `Listes`.
    uint16_t Nb_Listes;
    uint8_t Reserve_5[10];
    Entree_Descr_Donnees Listes[Nb_Listes_Descr];
};
static_assert(sizeof(Descr_Donnees) == Taille_Donnees_Descr);
static_assert(offsetof(Descr_Donnees, Repetition) == 32);
static_assert(offsetof(Descr_Donnees, Marque_Fax) == 45);
static_assert(offsetof(Descr_Donnees, Impression) == 48);
static_assert(offsetof(Descr_Donnees, Nature) == 68);
static_assert(offsetof(Descr_Donnees, Appli_Entrante) == 72);
static_assert(offsetof(Descr_Donnees, Jour_Limite) == 76);
static_assert(offsetof(Descr_Donnees, Annee_Limite) == 78);
static_assert(offsetof(Descr_Donnees, Heure_Limite) == 80);
static_assert(offsetof(Descr_Donnees, Heure_Debut_Suspension) == 82);
static_assert(offsetof(Descr_Donnees, Heure_Fin_Suspension) == 84);
static_assert(offsetof(Descr_Donnees, Libelle_Desc) == 90);
static_assert(offsetof(Descr_Donnees, Nb_Listes) == 116);
static_assert(offsetof(Descr_Donnees, Listes) == 128);
static_assert(offsetof(Descr_Donnees, Listes[400]) == 8128);

// The descriptor's bytes for `nb_listes` call lists in use (cut to 0..401):
// the entries past them go as zeros, texts blank-padded, a time's part or a
// year that its byte cannot hold as unset.
QByteArray Ecrit_Descr(const Descr& descr, int nb_listes);
// Reads a descriptor's bytes: exactly Taille_Donnees_Descr of them, at most
// 401 call lists in use. A refused one leaves `descr` and `nb_listes` as
// they were.
Refus_Campagne Lit_Descr(QByteArrayView octets, Descr& descr, int& nb_listes);

// Request 221's answer into `descr`: its data area must carry the whole
// descriptor (Lg_Data). The count of call lists goes to `nb_listes` when
// given.
Refus_Campagne AAPrd_Descr(const Bloc_Echange& bloc, Descr& descr, int* nb_listes = nullptr);
// Request 222's data area: the call lists in use are the header's
// Index_Debut. Returns the data length.
int AAPwr_Descr(const Descr& descr, Bloc_Echange& bloc);

// ---------------------------------------------------------------------------
// The call list: one `Liste2` a destination

constexpr int Largeur_Numero_Liste2 = 20;
constexpr int Largeur_Libelle_Liste2 = 24;
constexpr int Largeur_Reference_Liste2 = 20;
constexpr int Largeur_Libelle_Liste = 32;
constexpr int Nb_Types_Liste = 4;

struct Liste2
{
    char Numero[Largeur_Numero_Liste2];
    char Libelle[Largeur_Libelle_Liste2];
    // 1 to 4 (`Types_Liste`); -1 not set.
    int32_t Type;
    // -1: none.
    int32_t Application;
    int32_t Information;
    // A first byte 0: empty.
    char Reference_1[Largeur_Reference_Liste2];
    char Reference_2[Largeur_Reference_Liste2];
};
static_assert(sizeof(Liste2) == 96);
static_assert(offsetof(Liste2, Libelle) == 20);
static_assert(offsetof(Liste2, Type) == 44);
static_assert(offsetof(Liste2, Application) == 48);
static_assert(offsetof(Liste2, Information) == 52);
static_assert(offsetof(Liste2, Reference_1) == 56);
static_assert(offsetof(Liste2, Reference_2) == 76);

// The list file: this header, then its records.
struct Entete_Liste2
{
    char Magique[4]; // "LST2"
    uint32_t Nb_Enregistrements;
    char Libelle[Largeur_Libelle_Liste];
    uint8_t Reserve[24];
};
static_assert(sizeof(Entete_Liste2) == 64);
static_assert(offsetof(Entete_Liste2, Libelle) == 8);

// The record the empty entry row of a list grid makes: nothing typed (texts
// empty, numbers -1). A list file never ends with one.
bool Liste2_Vide(const Liste2& enregistrement);

struct Fichier_Liste2
{
    QString Libelle;
    std::vector<Liste2> Enregistrements;
};

// A whole list file's bytes: the records as given, texts blank-padded and an
// empty reference as zeros.
QByteArray Ecrit_Fichier_Liste2(const QString& libelle, std::span<const Liste2> enregistrements);
// Reads a whole list file's bytes (its mark, its size: 64 + 96 a record). A
// refused one leaves `fichier` as it was.
Refus_Campagne Lit_Fichier_Liste2(QByteArrayView octets, Fichier_Liste2& fichier);
// The header of the list file `chemin`, checked against the file's size.
Refus_Campagne Lit_Entete_Liste2(const QString& chemin, Entete_Liste2& entete);

// Reads up to `nb` records of the list file `chemin` from record `index`
// into `tab`. Returns the records read: fewer than `nb` at the end of the
// file, 0 for a refused file (with why in `refus`, when given).
int AAPrd_Liste2(const QString& chemin, Liste2* tab, int nb, int index,
                 Refus_Campagne* refus = nullptr);
// Writes `nb` records of `tab` at record `index` of the list file `chemin`
// under `libelle`: the records before `index` stay, missing ones come as
// empty records, and the file ends after the last record written that is
// not empty. A missing or refused file is written anew.
Refus_Campagne AAPwr_Liste2(const QString& chemin, const Liste2* tab, int nb, int index,
                            const QString& libelle);

// ---------------------------------------------------------------------------
// Global results of a campaign (request 211)

struct Res_Glob
{
    int32_t Faisceau; // 1 to 4
    int32_t Reserve_1[6];
    int32_t Nb_Destinataires;
    int32_t Reserve_2[6];
    char Libelle[32];
    int32_t Etat; // 0 to 5
    int32_t Reserve_3[2];
    // When the campaign stopped: Jour -1 for none.
    int32_t Jour;
    int32_t Mois;
    int32_t Annee;
    int32_t Heure;
    int32_t Minute;
    int32_t Reserve_4[2];
    int32_t Nb_Appels;
    int32_t Nb_Non_Appeles;
    int32_t Nb_Termines;
    int32_t Nb_Max_Tentatives;
    // Outcome of the last calls.
    int32_t Nb_Ecoute_Complete;
    int32_t Nb_Ecoute_Incomplete;
    int32_t Nb_Evenement_1;
    int32_t Nb_Evenement_2;
    int32_t Nb_Code_DTMF;
    int32_t Nb_Occupe;
    int32_t Nb_Non_Reponse;
    int32_t Nb_Modem_Fax;
    int32_t Nb_Anomalie;
};
static_assert(sizeof(Res_Glob) == 180);
static_assert(offsetof(Res_Glob, Nb_Destinataires) == 28);
static_assert(offsetof(Res_Glob, Libelle) == 56);
static_assert(offsetof(Res_Glob, Etat) == 88);
static_assert(offsetof(Res_Glob, Jour) == 100);
static_assert(offsetof(Res_Glob, Minute) == 116);
static_assert(offsetof(Res_Glob, Nb_Appels) == 128);
static_assert(offsetof(Res_Glob, Nb_Code_DTMF) == 160);
static_assert(offsetof(Res_Glob, Nb_Anomalie) == 176);

inline void AAPrd_Res_Glob(const Bloc_Echange& bloc, Res_Glob& res)
{
    Rd_Enregistrement(bloc, res);
}
// Returns the record's length in the data area.
inline int Wr_Res_Glob(const Res_Glob& res, Bloc_Echange& bloc)
{
    return Wr_Enregistrement(res, bloc);
}

// ---------------------------------------------------------------------------
// The trunk groups (request 210): one 64-byte entry a trunk group, the
// campaign's label in its first 16 bytes, its state at +36.

constexpr int Nb_Faisceaux_Campagne = 4;
constexpr int Taille_Etat_Faisceau = 64;
constexpr int Largeur_Libelle_Campagne = 16;

struct Etat_Faisceau
{
    // Empty for an idle trunk group.
    QString Campagne;
    // 0 to 5 (`Etats_Campagne`); what the server sent, unchecked.
    int Etat = 0;
};

// The entries of request 210's answer, trunk groups 1 to 4.
std::array<Etat_Faisceau, Nb_Faisceaux_Campagne> Lit_Etat_Faisceaux(const Bloc_Echange& bloc);

// ---------------------------------------------------------------------------
// Results per destination (request 214 and the results file)

constexpr int Nb_Appels_Desti = 24;
constexpr uint8_t Version_Resultats = 1;
constexpr int Nb_Etats_Destinataire = 8;
constexpr int Nb_Resultats_Appel = 17;

// Request 214's data area: where the results file lies, how to read it, how
// many destinations it holds.
struct Reponse_Res_Desti
{
    char Chemin[32];
    uint8_t Reserve_1[36];
    // Passed unchanged to the reader: the file's version and its calls a
    // destination.
    uint8_t Version;
    uint8_t Reserve_2[75];
    uint16_t Nb_Destinataires;
    uint8_t Reserve_3[34];
    uint8_t Appels_Par_Desti;
    uint8_t Reserve_4[3];
};
static_assert(sizeof(Reponse_Res_Desti) == 184);
static_assert(offsetof(Reponse_Res_Desti, Version) == 68);
static_assert(offsetof(Reponse_Res_Desti, Nb_Destinataires) == 144);
static_assert(offsetof(Reponse_Res_Desti, Appels_Par_Desti) == 180);

// The path of the results file in request 214's answer: the text without
// the blanks that fill the field after it. A blank inside is the path's
// own (a campaign whose name holds one).
QString Chemin_Res_Desti(const Reponse_Res_Desti& reponse);

inline void Rd_Reponse_Res_Desti(const Bloc_Echange& bloc, Reponse_Res_Desti& reponse)
{
    Rd_Enregistrement(bloc, reponse);
}
inline int Wr_Reponse_Res_Desti(const Reponse_Res_Desti& reponse, Bloc_Echange& bloc)
{
    return Wr_Enregistrement(reponse, bloc);
}

// One call to a destination.
struct Appel_Desti
{
    int32_t Rang;
    uint8_t Jour;
    uint8_t Mois;
    uint16_t Annee;
    uint8_t Heure;
    uint8_t Minute;
    uint8_t Seconde;
    uint8_t Resultat; // 1 to 17 (`Noms_Resultats_Appel`)
    uint8_t Reserve[8];
};
static_assert(sizeof(Appel_Desti) == 20);

struct Desti
{
    Liste2 Destinataire;
    int32_t Etat; // 1 to 8 (`Noms_Etats_Destinataire`)
    // The oldest first.
    Appel_Desti Appels[Nb_Appels_Desti];
    uint8_t Reserve_1[4];
    // Calls made, at most 24.
    uint8_t Nb_Appels;
    uint8_t Reserve_2[3];
};
static_assert(sizeof(Desti) == 588);
static_assert(offsetof(Desti, Etat) == 96);
static_assert(offsetof(Desti, Appels) == 100);
static_assert(offsetof(Desti, Nb_Appels) == 584);

// The results file: this header, then one `Desti` a destination.
struct Entete_Resultats
{
    char Magique[4]; // "RES1"
    uint32_t Nb_Destinataires;
    uint8_t Version;          // 1
    uint8_t Appels_Par_Desti; // 24
    uint8_t Reserve[6];
};
static_assert(sizeof(Entete_Resultats) == 16);

// A whole results file's bytes.
QByteArray Ecrit_Fichier_Resultats(std::span<const Desti> destinataires);
// Reads a whole results file's bytes (its mark, its version, its size: 16 +
// 588 a destination); calls made above 24 read as 24. A refused one leaves
// `destinataires` as it was.
Refus_Campagne Lit_Fichier_Resultats(QByteArrayView octets, std::vector<Desti>& destinataires);

// Reads destination `index` (from 0) of the results file `chemin` into
// `desti`; `version` and `appels` are the reading parameters of request
// 214's answer and must be the file's. A refused read leaves `desti` all
// zeros.
Refus_Campagne AAPlec_Desti(const QString& chemin, Desti& desti, uint8_t version, int index,
                            uint8_t appels);

// ---------------------------------------------------------------------------
// Grid rows: cells separated by tabs, each without its trailing blanks. The
// name tables are those the screens fill from the language texts; a type
// outside 1 to 4 is named as type 1.

// A descriptor's call-list entry: name | list label | type | application
// "number name" | information; application and information empty for none.
QString AAPconv_Desc_List(const Entree_Descr& entree, const QString& Lib_Liste,
                          const QString& Num_Objet, const QString& Nom_Objet,
                          std::span<const QString> Types_Liste);

// A destination of a call list: number | label | type | application
// "number name" | information | reference 1 | reference 2 | type code; type
// (both cells), application and information empty for -1.
QString AAPconv_Liste_List2(const Liste2& enregistrement, const QString& Num_Objet,
                            const QString& Nom_Objet, std::span<const QString> Types_Liste);

// The row of a destination's results (`appel` 99) or of one of its calls
// (`appel` 0 to its calls made - 2): mark | number | label | type | state |
// rank | "hh:mm:ss" | outcome | reference 1 | reference 2. The destination's
// row shows its last call ("__:__:__" before any) and the mark "+" when it
// has calls to unfold (2 calls or more), else "="; a call's row has the
// mark " " and only its rank, time and outcome.
constexpr int Ligne_Destinataire = 99;
QString AAPconv_Desti_rg2(const Desti& desti, int appel, std::span<const QString> Noms_Types,
                          std::span<const QString> Noms_Etats_Destinataire,
                          std::span<const QString> Noms_Resultats_Appel);

// ---------------------------------------------------------------------------
// Field tables, for the server stand-in's seeds

inline constexpr Champ Champs_Entree_Descr[] = {
    {"nom", offsetof(Entree_Descr, Nom_Liste), Largeur_Nom_Campagne, Type_Champ::Texte},
    {"type", offsetof(Entree_Descr, Type_Liste), 2, Type_Champ::Entier16},
    {"application", offsetof(Entree_Descr, Appli_Liste), 4, Type_Champ::Entier32},
    {"information", offsetof(Entree_Descr, Info_Liste), 4, Type_Champ::Entier32},
};
static_assert(Champs_Tiennent(Champs_Entree_Descr, sizeof(Entree_Descr)));

inline constexpr Champ Champs_Descr[] = {
    {"information", offsetof(Descr, Ident_Information), 4, Type_Champ::Entier32},
    {"nb_max_diffusions", offsetof(Descr, Nb_Max_Diffusions), 4, Type_Champ::Entier32},
    {"duree_silence", offsetof(Descr, Duree_Silence), 4, Type_Champ::Entier32},
    {"nb_max_tentatives", offsetof(Descr, Nb_Max_Tentatives), 4, Type_Champ::Entier32},
    {"duree_max_sonnerie", offsetof(Descr, Duree_Max_Sonnerie), 4, Type_Champ::Entier32},
    {"delai_entre_tentatives", offsetof(Descr, Delai_Entre_Tentatives), 4, Type_Champ::Entier32},
    {"faisceau", offsetof(Descr, Faisceau), 4, Type_Champ::Entier32},
    {"appli_appelee", offsetof(Descr, Appli_Appelee), 4, Type_Champ::Entier32},
    {"repetition", offsetof(Descr, Repetition), Nb_Repetitions_Descr, Type_Champ::Octets},
    {"fax", offsetof(Descr, Marque_Fax), 1, Type_Champ::Octets},
    {"impression", offsetof(Descr, Impression), Nb_Impressions_Descr, Type_Champ::Octets},
    {"nature", offsetof(Descr, Nature), 4, Type_Champ::Entier32},
    {"appli_entrante", offsetof(Descr, Appli_Entrante), 4, Type_Champ::Entier32},
    {"jour_limite", offsetof(Descr, Jour_Limite), 4, Type_Champ::Entier32},
    {"mois_limite", offsetof(Descr, Mois_Limite), 4, Type_Champ::Entier32},
    {"annee_limite", offsetof(Descr, Annee_Limite), 4, Type_Champ::Entier32},
    {"heure_limite", offsetof(Descr, Heure_Limite), 4, Type_Champ::Entier32},
    {"minute_limite", offsetof(Descr, Minute_Limite), 4, Type_Champ::Entier32},
    {"heure_debut_suspension", offsetof(Descr, Heure_Debut_Suspension), 4, Type_Champ::Entier32},
    {"minute_debut_suspension", offsetof(Descr, Minute_Debut_Suspension), 4, Type_Champ::Entier32},
    {"heure_fin_suspension", offsetof(Descr, Heure_Fin_Suspension), 4, Type_Champ::Entier32},
    {"minute_fin_suspension", offsetof(Descr, Minute_Fin_Suspension), 4, Type_Champ::Entier32},
    {"libelle", offsetof(Descr, Libelle_Desc), Largeur_Libelle_Descr, Type_Champ::Texte},
    {"listes", offsetof(Descr, Listes), sizeof(Entree_Descr), Type_Champ::Groupe, Nb_Listes_Descr,
     Champs_Entree_Descr},
};
static_assert(Champs_Tiennent(Champs_Descr, sizeof(Descr)));

inline constexpr Champ Champs_Liste2[] = {
    {"numero", offsetof(Liste2, Numero), Largeur_Numero_Liste2, Type_Champ::Texte},
    {"libelle", offsetof(Liste2, Libelle), Largeur_Libelle_Liste2, Type_Champ::Texte},
    {"type", offsetof(Liste2, Type), 4, Type_Champ::Entier32},
    {"application", offsetof(Liste2, Application), 4, Type_Champ::Entier32},
    {"information", offsetof(Liste2, Information), 4, Type_Champ::Entier32},
    {"reference_1", offsetof(Liste2, Reference_1), Largeur_Reference_Liste2, Type_Champ::Texte},
    {"reference_2", offsetof(Liste2, Reference_2), Largeur_Reference_Liste2, Type_Champ::Texte},
};
static_assert(Champs_Tiennent(Champs_Liste2, sizeof(Liste2)));

inline constexpr Champ Champs_Res_Glob[] = {
    {"faisceau", offsetof(Res_Glob, Faisceau), 4, Type_Champ::Entier32},
    {"nb_destinataires", offsetof(Res_Glob, Nb_Destinataires), 4, Type_Champ::Entier32},
    {"libelle", offsetof(Res_Glob, Libelle), 32, Type_Champ::Texte},
    {"etat", offsetof(Res_Glob, Etat), 4, Type_Champ::Entier32},
    {"jour", offsetof(Res_Glob, Jour), 4, Type_Champ::Entier32},
    {"mois", offsetof(Res_Glob, Mois), 4, Type_Champ::Entier32},
    {"annee", offsetof(Res_Glob, Annee), 4, Type_Champ::Entier32},
    {"heure", offsetof(Res_Glob, Heure), 4, Type_Champ::Entier32},
    {"minute", offsetof(Res_Glob, Minute), 4, Type_Champ::Entier32},
    {"nb_appels", offsetof(Res_Glob, Nb_Appels), 4, Type_Champ::Entier32},
    {"nb_non_appeles", offsetof(Res_Glob, Nb_Non_Appeles), 4, Type_Champ::Entier32},
    {"nb_termines", offsetof(Res_Glob, Nb_Termines), 4, Type_Champ::Entier32},
    {"nb_max_tentatives", offsetof(Res_Glob, Nb_Max_Tentatives), 4, Type_Champ::Entier32},
    {"nb_ecoute_complete", offsetof(Res_Glob, Nb_Ecoute_Complete), 4, Type_Champ::Entier32},
    {"nb_ecoute_incomplete", offsetof(Res_Glob, Nb_Ecoute_Incomplete), 4, Type_Champ::Entier32},
    {"nb_evenement_1", offsetof(Res_Glob, Nb_Evenement_1), 4, Type_Champ::Entier32},
    {"nb_evenement_2", offsetof(Res_Glob, Nb_Evenement_2), 4, Type_Champ::Entier32},
    {"nb_code_dtmf", offsetof(Res_Glob, Nb_Code_DTMF), 4, Type_Champ::Entier32},
    {"nb_occupe", offsetof(Res_Glob, Nb_Occupe), 4, Type_Champ::Entier32},
    {"nb_non_reponse", offsetof(Res_Glob, Nb_Non_Reponse), 4, Type_Champ::Entier32},
    {"nb_modem_fax", offsetof(Res_Glob, Nb_Modem_Fax), 4, Type_Champ::Entier32},
    {"nb_anomalie", offsetof(Res_Glob, Nb_Anomalie), 4, Type_Champ::Entier32},
};
static_assert(Champs_Tiennent(Champs_Res_Glob, sizeof(Res_Glob)));
