#pragma once

// The texts that show the codes of the channel records, shared by the
// channel screens: each screen shows a code by its index in a list.

#include <array>
#include <cstddef>

#include <QString>

// The text of a code in a list of texts: empty for a code beyond the list.
template <std::size_t N> QString Texte_Code(const std::array<QString, N>& textes, int code)
{
    return code >= 0 && code < static_cast<int>(N) ? textes[static_cast<std::size_t>(code)]
                                                   : QString();
}

// 0 no trace, 1 memory, 2 printer, 3 shown empty.
std::array<QString, 4> Textes_Trace_Voies();
// 0 not ticked, 1 "x", 2 shown empty.
std::array<QString, 3> Textes_Coche_Voies();

// The range options of the range dialogs on the T2 and CSTA screens: every
// row of the table, the current row, the rows from ... to.
std::array<QString, 3> Textes_Options_Tableau();
