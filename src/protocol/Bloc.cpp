/*
 * Clears exchange blocks, copies their bytes to and from buffers, and reads or writes their
 * integers.
 */
#include "protocol/Bloc.h"

#include <algorithm>
#include <cstring>

void Clear_Bloc_Entete(Bloc_Echange& bloc)
{
    std::memset(&bloc.Entete, 0, sizeof bloc.Entete);
}

void Clear_Bloc_Data(Bloc_Echange& bloc)
{
    std::memset(bloc.Data, 0, sizeof bloc.Data);
}

void copy_t7300_vb(const Bloc_Echange& bloc, int length, QByteArray& buffer)
{
    length = std::clamp(length, 0, Taille_Bloc);
    // The buffer only ever grows: a longer one keeps its size and its bytes past `length`.
    if (buffer.size() < length)
        buffer.resize(length);
    std::memcpy(buffer.data(), bloc.octets(), static_cast<size_t>(length));
}

void copy_vb_t7300(const QByteArray& buffer, int length, void* address)
{
    length = std::clamp(length, 0, static_cast<int>(buffer.size()));
    std::memcpy(address, buffer.constData(), static_cast<size_t>(length));
}

int Classe_Taille_Pour(int length)
{
    // A send takes the smallest class that holds it: 256 stays 256, 300 gives 512, 600 gives 8704.
    if (length <= 256)
        return 256;
    if (length <= Taille_Entete)
        return Taille_Entete;
    return Taille_Bloc;
}

int32_t Lit_Entier(const uint8_t* octets, int offset)
{
    int32_t valeur;
    // memcpy allows an `offset` that is not a multiple of four.
    std::memcpy(&valeur, octets + offset, sizeof valeur);
    return valeur;
}

void Ecrit_Entier(uint8_t* octets, int offset, int32_t valeur)
{
    std::memcpy(octets + offset, &valeur, sizeof valeur);
}
