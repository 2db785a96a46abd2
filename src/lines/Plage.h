#pragma once

// The answer of the range dialogs (FGet_T2, FGetParLine), as they leave it
// in their Tag: " 0," or "0," (OK, or Enter in the T2 dialog), the value
// field when the parameter has one, then the mode: "0" every row, "1" the
// current row, "2,first,last" a range. " 1" or "1" is a cancel. A value is
// written unchanged, commas included, so the dialog also says which value
// it wrote and the answer is read around it.

#include <optional>

#include <QString>

struct Choix_Plage
{
    enum class Mode
    {
        Toutes,
        Courante,
        Plage
    };
    // The value field as the dialog wrote it; empty when the parameter has
    // none.
    std::optional<QString> Valeur;
    Mode Mode_Lignes = Mode::Courante;
    // The rows of a range, first not after last.
    int Premiere = 1;
    int Derniere = 1;
};

// Reads an answer. `valeur` is the value field that the dialog wrote into it
// (nothing for a parameter without one). Nothing for a cancel, or for an
// answer that does not read as the dialogs write them.
std::optional<Choix_Plage> Lit_Choix_Plage(const QString& reponse,
                                           const std::optional<QString>& valeur);

// The data rows an answer applies to in a grid whose data rows are 1 to
// `nb_lignes` (row 0 is the header): every row, the current one, or the
// part of the range inside the grid. An empty result (first > last) when
// nothing is left.
struct Lignes
{
    int Premiere;
    int Derniere;
    bool vide() const { return Premiere > Derniere; }
};
Lignes Lignes_Touchees(const Choix_Plage& choix, int ligne_courante, int nb_lignes);
