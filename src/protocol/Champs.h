#pragma once

// Field tables: each record's fields by name, offset, width and type, kept
// beside its struct. The emulator fills records from its seed files through
// them; a record without a table cannot be seeded.

#include <cstdint>
#include <span>

enum class Type_Champ : uint8_t
{
    Entier16,
    Entier32,
    // Windows-1252 text of `Largeur` bytes, blank-padded as the console writes it.
    Texte,
    // A 16-bit tick: -1 ticked, 0 not.
    Drapeau,
    // Raw bytes, `Largeur` of them.
    Octets,
    // A struct of its own, described by `Champs`; `Largeur` is its size.
    Groupe,
};

struct Champ
{
    const char* Nom;
    int Offset;
    // Bytes of one element.
    int Largeur;
    Type_Champ Type;
    // An array of `Nombre` elements laid one after the other.
    int Nombre = 1;
    std::span<const Champ> Champs = {};
};

using Table_Champs = std::span<const Champ>;

// Every field lies inside a record of `taille` bytes, with the width its
// type has: checked at compile time beside each table.
constexpr bool Champs_Tiennent(Table_Champs champs, int taille)
{
    for (const Champ& c : champs) {
        const bool largeur =
            (c.Type == Type_Champ::Entier16 && c.Largeur == 2) ||
            (c.Type == Type_Champ::Drapeau && c.Largeur == 2) ||
            (c.Type == Type_Champ::Entier32 && c.Largeur == 4) ||
            ((c.Type == Type_Champ::Texte || c.Type == Type_Champ::Octets) && c.Largeur > 0) ||
            (c.Type == Type_Champ::Groupe && !c.Champs.empty() &&
             Champs_Tiennent(c.Champs, c.Largeur));
        if (!largeur || c.Nombre < 1 || c.Offset < 0 || c.Offset + c.Largeur * c.Nombre > taille)
            return false;
    }
    return true;
}
