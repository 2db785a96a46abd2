#pragma once

// The exchanges of the cell editor with the server: reading a cell's record
// (request 4, kind 0), writing it back (request 3) and looking up the number
// and label of an object that a record links to (request 5).

#include <cstdint>

#include <QString>

#include "protocol/Cellule.h"
#include "session/Procedur.h"

// Results of the read and the write.
enum Resultat_Cellule : int16_t
{
    Cellule_Ecrite = 0,
    Cellule_Lue = 0,
    // The link failed (reported; the program ends).
    Cellule_Envoi_Impossible = 1,
    Cellule_Reception_Impossible = 2,
    // The server refused (the refusal has been shown).
    Cellule_Refusee = 3,
    // A system cell, which only the system profile changes: nothing sent.
    Cellule_Systeme = 4,
};

// Cells above this number belong to the system.
constexpr int Max_Cellule_Utilisateur = 9999;
// The profile that may change system cells.
constexpr int32_t Profil_Systeme = 6;

// True when the session may write, create or delete cell `numero`.
bool Cellule_Modifiable(int numero);

// Reads the record of the cell whose server reference is given; a refusal
// leaves the record as it was.
int16_t Lit_Cellule(int32_t reference, Cellule& cellule);

// Writes the record under the reference; a system cell outside the system
// profile is not sent (Cellule_Systeme, no message: the caller says why).
int16_t Ecrit_Cellule(int32_t reference, const Cellule& cellule);
