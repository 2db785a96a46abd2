#include "lines/Textes_Voies.h"

#include "session/Textes.h"

std::array<QString, 4> Textes_Trace_Voies()
{
    return {QStringLiteral("......."), Lit_Texte("Commun", "Mémoire", "Mémoire"),
            Lit_Texte("Commun", "Imprimer", "Imprimante"), QString()};
}

std::array<QString, 3> Textes_Coche_Voies()
{
    return {QString(), QStringLiteral("x"), QString()};
}
