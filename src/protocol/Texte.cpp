/*
 * Converts text between QString and the one-byte Windows-1252 fields of the exchange block.
 * Decoding goes byte by byte through kHaut for 0x80 to 0x9F and takes other bytes as their own
 * code point. Encoding runs through Encode_Caracteres, which hands each byte to a callback, so
 * that a growing QByteArray and a fixed-width field share the same rules. The field readers add
 * the handling of zero and 0xFF bytes on top. No state is kept between calls.
 */
#include "protocol/Texte.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <QList>

namespace {

// 0x80..0x9F of Windows-1252; the undefined bytes keep their own value.
constexpr std::array<char16_t, 32> kHaut = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char Encode_Caractere(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // The position in kHaut gives the byte: U+20AC is entry 0, so it becomes 0x80, and U+0178,
    // entry 31, becomes 0x9F.
    for (size_t i = 0; i < kHaut.size(); ++i) {
        if (kHaut[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

// Gives `sortie` the code page's byte of each character of `texte`, in
// order, while it asks for more (returns true).
template <class Sortie> void Encode_Caracteres(const QString& texte, Sortie sortie)
{
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte.at(i);
        // A character outside the basic plane is one '?' for both halves.
        if (c.isLowSurrogate() && i > 0 && texte.at(i - 1).isHighSurrogate())
            continue;
        // A false return means the byte just given was the last one wanted.
        if (!sortie(Encode_Caractere(c.unicode())))
            return;
    }
}

} // namespace

QString Decode_Cp1252(const char* octets, qsizetype longueur)
{
    QString texte(longueur, Qt::Uninitialized);
    QChar* sortie = texte.data();
    for (qsizetype i = 0; i < longueur; ++i) {
        const auto b = static_cast<unsigned char>(octets[i]);
        sortie[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHaut[b - 0x80]) : QChar(b);
    }
    return texte;
}

void Ajoute_Cp1252(QString& texte, const char* octets, qsizetype longueur)
{
    const qsizetype debut = texte.size();
    texte.resize(debut + longueur);
    // Taken after the resize, which may move the characters to another buffer.
    QChar* sortie = texte.data() + debut;
    for (qsizetype i = 0; i < longueur; ++i) {
        const auto b = static_cast<unsigned char>(octets[i]);
        sortie[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHaut[b - 0x80]) : QChar(b);
    }
}

QString Decode_Cp1252(const QByteArray& octets)
{
    return Decode_Cp1252(octets.constData(), octets.size());
}

QByteArray Encode_Cp1252(const QString& texte)
{
    QByteArray octets;
    octets.reserve(texte.size());
    Encode_Caracteres(texte, [&octets](char b) {
        octets.append(b);
        return true;
    });
    return octets;
}

QString Hors_Cp1252(const QString& texte)
{
    QString hors;
    // Goes by whole code points, so a surrogate pair is tested and reported as one character. A
    // real "?" survives the round trip and is not listed.
    for (const char32_t point : texte.toUcs4()) {
        const QString un = QString::fromUcs4(&point, 1);
        if (Decode_Cp1252(Encode_Cp1252(un)) != un && !hors.contains(un))
            hors += un;
    }
    return hors;
}

void Ajoute_t7300(QString& texte, const void* field, int width)
{
    if (width <= 0)
        return;
    // One pass: the code page, and zero bytes read as blanks.
    const auto* octets = static_cast<const unsigned char*>(field);
    const qsizetype debut = texte.size();
    texte.resize(debut + width);
    QChar* sortie = texte.data() + debut;
    for (int i = 0; i < width; ++i) {
        const unsigned char b = octets[i];
        sortie[i] = b == 0                    ? QChar(u' ')
                    : (b >= 0x80 && b < 0xA0) ? QChar(kHaut[b - 0x80])
                                              : QChar(b);
    }
}

QString conv_t7300_string(const void* field, int width)
{
    QString texte;
    texte.reserve(std::max(width, 0));
    Ajoute_t7300(texte, field, width);
    return texte;
}

int Ecrit_Cp1252(const QString& texte, int largeur, void* champ)
{
    // The callback below stores a byte before it tests the room, so a width of 0 must not reach
    // it.
    if (largeur <= 0)
        return 0;
    // Straight into the field: a request or a record fills many of them.
    auto* sortie = static_cast<char*>(champ);
    int n = 0;
    Encode_Caracteres(texte, [sortie, largeur, &n](char b) {
        sortie[n++] = b;
        // With a width of 3, "abcd" stops here once "c" is stored and n is 3.
        return n < largeur;
    });
    return n;
}

void conv_string_t7300(const QString& text, int width, void* field)
{
    if (width <= 0)
        return;
    const int n = Ecrit_Cp1252(text, width, field);
    // A text that fills the field leaves nothing to pad, so the field then has no terminating
    // zero.
    std::memset(static_cast<char*>(field) + n, 0, static_cast<size_t>(width - n));
}

QString Texte_Affiche(const void* field, int width)
{
    QString texte = conv_t7300_string(field, width);
    const auto* octets = static_cast<const unsigned char*>(field);
    for (int i = 0; i < width; ++i) {
        // Tests the raw byte, at the same index as its character; a genuine "ÿ" has the same value
        // and shows as a blank too.
        if (octets[i] == 0xFF)
            texte[i] = u' ';
    }
    return texte;
}

void conv_hh_mm_ss(int32_t secondes, QString& texte)
{
    // 359999 seconds, the longest length whose hours fit two digits. As an example, 3725 gives
    // 01:02:05.
    constexpr int32_t Plus_Long = 99 * 3600 + 59 * 60 + 59;
    const int32_t s = std::clamp(secondes, 0, Plus_Long);
    texte = QStringLiteral("%1:%2:%3")
                .arg(s / 3600, 2, 10, QLatin1Char('0'))
                .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString Sans_Blancs_Finaux(QString texte)
{
    qsizetype n = texte.size();
    // Stops at 0, so an all-blank text becomes empty; only the plain space counts, not tabs or
    // no-break spaces.
    while (n > 0 && texte.at(n - 1) == QChar(' '))
        --n;
    texte.truncate(n);
    return texte;
}
