#pragma once

// One page of a list request: the entries from Index_Debut, at most Nb_Max
// and never more than the list's page size (what one data area holds). The
// answer carries the page size it used in Nb_Max, its first index in
// Val_Retour and one past its last in Val_Retour2: the console asks for the
// next page while a page is full, and tells a page from another by its first
// index.

#include <algorithm>

#include "emulator/Dispatcher.h"
#include "protocol/Bloc.h"
#include "protocol/Requetes.h"

namespace emu {

// No list holds this many entries: a first index beyond it is not a page.
constexpr int Max_Page_Index = 1000000;

// `entries(first, size)` gives the page's entries (fewer at the list's end),
// `put(entry, at)` writes one at `at`, an `Entry` wide.
template <typename Entry, typename Entries, typename Put>
Answer page(const Bloc_Echange& request, int pageSize, Entries entries, Put put)
{
    const int first = request.Entete.Index_Debut;
    const int wanted = request.Entete.Nb_Max;
    if (first < 0 || first > Max_Page_Index || wanted <= 0)
        return answerRefused(request, Err_Parametrage);
    const int size = std::min(wanted, pageSize);
    const auto list = entries(first, size);
    const int n = std::min(size, static_cast<int>(list.size()));
    Answer a = answerOk(request);
    for (int i = 0; i < n; ++i)
        put(list[static_cast<size_t>(i)], a.bloc.Data + i * static_cast<int>(sizeof(Entry)));
    a.bloc.Entete.Nb_Max = size;
    a.bloc.Entete.Val_Retour = first;
    a.bloc.Entete.Val_Retour2 = first + n;
    a.dataLength = n * static_cast<int>(sizeof(Entry));
    return a;
}

} // namespace emu
