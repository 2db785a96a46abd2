/*
 * Builds the text lists that Texte_Code indexes by record code, so inserting or reordering an
 * entry changes what existing codes display; Lit_Texte is asked again on every call, nothing being
 * cached here.
 */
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

std::array<QString, 3> Textes_Options_Tableau()
{
    return {Lit_Texte("FGetParLine", "Option1c(0)", "A toutes les lignes du tableau."),
            Lit_Texte("FGetParLine", "Option1c(1)", "A la ligne courante."),
            Lit_Texte("FGetParLine", "Option1c(2)", "Aux lignes:")};
}
