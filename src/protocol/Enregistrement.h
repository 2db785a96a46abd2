#pragma once

// Reading and writing a record at the start of the data area: every record
// is a plain struct laid out exactly as it travels, so a read or a write is
// one copy of its bytes. The named readers and writers (Rd_Par_generaux,
// Wr_Compteur...) are one line over these.

#include <cstring>
#include <type_traits>

#include "protocol/Bloc.h"

template <typename T> constexpr void Verifie_Enregistrement()
{
    static_assert(std::is_trivially_copyable_v<T>, "a record is copied as its bytes");
    static_assert(sizeof(T) <= Taille_Data, "a record fits the data area");
}

template <typename T> void Rd_Enregistrement(const Bloc_Echange& bloc, T& enregistrement)
{
    Verifie_Enregistrement<T>();
    std::memcpy(&enregistrement, bloc.Data, sizeof(T));
}

// Returns the record's length in the data area.
template <typename T> int Wr_Enregistrement(const T& enregistrement, Bloc_Echange& bloc)
{
    Verifie_Enregistrement<T>();
    std::memcpy(bloc.Data, &enregistrement, sizeof(T));
    return static_cast<int>(sizeof(T));
}
