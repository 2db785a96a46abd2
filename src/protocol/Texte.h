#pragma once

// Fixed-width text fields of the exchange block.
// Text on the wire is Windows-1252, one byte per character, padded with zero
// bytes.

#include <cstdint>

#include <QByteArray>
#include <QString>

// Windows-1252 to text and back. Every byte maps to one character (the five
// bytes the code page leaves undefined map to the C1 controls of the same
// value, as Windows does), so any byte string survives a round trip.
QString Decode_Cp1252(const char* octets, qsizetype longueur);
QString Decode_Cp1252(const QByteArray& octets);
// Appends the characters of `longueur` code-page bytes to `texte`.
void Ajoute_Cp1252(QString& texte, const char* octets, qsizetype longueur);
// Characters outside the code page become '?'.
QByteArray Encode_Cp1252(const QString& texte);
// The characters of `texte` that Windows-1252 cannot hold (each once, in
// their order): the server would store them as "?".
QString Hors_Cp1252(const QString& texte);
// The same bytes, written into the `largeur`-byte field at `champ` while it
// has room; how many were written.
int Ecrit_Cp1252(const QString& texte, int largeur, void* champ);

// Reads the `width`-byte field at `field` as a text of exactly `width`
// characters; zero bytes read as blanks.
QString conv_t7300_string(const void* field, int width);
// The same text, appended to `texte` (no intermediate text: list loaders
// build thousands of items).
void Ajoute_t7300(QString& texte, const void* field, int width);

// Writes `text` into the `width`-byte field at `field`: cut to `width`
// characters, the rest of the field filled with zero bytes.
void conv_string_t7300(const QString& text, int width, void* field);

// The text a screen shows of a field: as conv_t7300_string, with the 0xFF
// bytes of an erased field shown as blanks. The record keeps its bytes.
QString Texte_Affiche(const void* field, int width);

// A length in seconds as "hh:mm:ss": characters 1-2 the hours, 4-5 the
// minutes, 7-8 the seconds. A negative length reads as 0, and one of 100
// hours or more as 99:59:59.
void conv_hh_mm_ss(int32_t secondes, QString& texte);

// The text with its trailing blanks removed, in the same string when it is
// not shared.
QString Sans_Blancs_Finaux(QString texte);
