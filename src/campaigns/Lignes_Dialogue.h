#pragma once

// The fixed-column lines that the campaign entry dialogs exchange with their
// callers: texts written from a column, numbers as decimal text with a blank
// before a value of 0 or more ("-1" for none), answers padded with NULs.

#include <cstdint>
#include <optional>

#include <QString>

#include "platform/VbConv.h"

// The width of a number column.
inline constexpr int Largeur_Nombre_Ligne = 6;

// Writes `texte` into `ligne` from the 0-based `colonne`, at most `largeur`
// characters.
inline void Ecrit_Colonne(QString& ligne, int colonne, const QString& texte, int largeur)
{
    const QString t = texte.left(largeur);
    ligne.replace(colonne, t.size(), t);
}

// A number as the lines carry it: a blank before a value of 0 or more.
inline QString Nombre_Ligne(int32_t valeur)
{
    return valeur >= 0 ? u' ' + QString::number(valeur) : QString::number(valeur);
}

// A number as some lines carry it: its decimal text alone.
inline QString Nombre_Decimal(int32_t valeur)
{
    return QString::number(valeur);
}

// A number column: leading blanks skipped, read up to the first character
// that cannot continue the number; an empty column reads as 0.
inline int32_t Lit_Nombre_Ligne(const QString& ligne, int colonne)
{
    return static_cast<int32_t>(plat::val(ligne.mid(colonne, Largeur_Nombre_Ligne)));
}

// A number whose text is longer than its column (a 32-bit application or
// information of a call list) is written cut, and travels whole beside the
// line: the column reads as the number beside the line, `a_cote`, while it
// holds the cut text that `ecrit` gives of it; otherwise as its own number.
inline int32_t Lit_Nombre_Ligne(const QString& ligne, int colonne, std::optional<int32_t> a_cote,
                                QString (*ecrit)(int32_t))
{
    if (a_cote) {
        const QString texte = ecrit(*a_cote);
        if (texte.size() > Largeur_Nombre_Ligne &&
            ligne.mid(colonne, Largeur_Nombre_Ligne) == texte.left(Largeur_Nombre_Ligne))
            return *a_cote;
    }
    return Lit_Nombre_Ligne(ligne, colonne);
}

// A text field of an answer: it ends at its first NUL.
inline QString Lit_Texte_Ligne(const QString& ligne, int colonne, int largeur)
{
    const QString t = ligne.mid(colonne, largeur);
    const qsizetype nul = t.indexOf(QChar(u'\0'));
    return nul < 0 ? t : t.left(nul);
}
