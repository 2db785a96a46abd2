#pragma once

// What the mailbox pages share for the links they pick: the question asked
// of a link already set, and the refusal of an object whose reference the
// record's 16-bit field cannot hold.

#include <cstdint>

// The operator's answer about a link already set.
enum class Choix_Lien
{
    Supprimer,
    Changer,
    Quitter
};

// Asks whether to delete, change or keep the link (FModifSup, modal).
Choix_Lien Demande_Choix_Lien();

// The largest reference a 16-bit link holds as it is.
constexpr int32_t Reference_16_Bits_Max = 32767;

// Tells the operator that the object chosen (`reference`) cannot be stored
// in a link that holds references up to `maximum`; the link stays as it was.
void Affiche_Reference_Trop_Grande(int32_t reference, int32_t maximum = Reference_16_Bits_Max);
