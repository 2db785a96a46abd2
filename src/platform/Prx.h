#pragma once

// Our voice file (PRX): a 516-byte header whose first two bytes are the
// coding word (little-endian), the rest of the header zero when written and
// ignored when read, then the samples in that coding. It converts to a
// 16-bit PCM mono WAV file in three calls: DebutConvPrxWav reads and checks
// the file, SuiteConv decodes the next part and returns the progress (101 or
// more once every sample is decoded, reached in a bounded number of calls),
// FinConvPrxWav writes the WAV file. One conversion at a time.

#include <cstdint>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>

namespace prx {

constexpr int Taille_Entete = 516;

// The five coding words, in the order of the coding list.
enum class Codage : uint16_t
{
    Normal_8k_4bits = 0x3400,
    Special_4k_4bits = 0x3600,
    Special_8k_8bits = 0x3000,
    Reduit_8k_2bits = 0x3800,
    Special_4k_2bits = 0x3A00,
};

// The coding of a header word; none for a word that is not one of the five.
std::optional<Codage> Codage_De(uint16_t mot);
int Frequence(Codage codage);

// 0 when the file is read and its coding known; otherwise not 0, and
// Erreur_Conversion() says why in a sentence that names the file.
int DebutConvPrxWav(const QString& prx);
// The same over the bytes of a PRX file; `nom` names it in the messages.
int DebutConvPrx(const QByteArray& octets, const QString& nom);
// The progress of the conversion; 101 or more when it is done (or failed).
int SuiteConv();
// Writes the WAV file; 0 on success. `options` is the one-blank text " ".
int FinConvPrxWav(const QString& wav, const QString& options);
QString Erreur_Conversion();

// Writes a PRX file of the given coding from 16-bit samples (tests, the
// benchmark and the server stand-in's voice files). False when it can't.
bool Ecrit_Prx(const QString& chemin, Codage codage, const std::vector<int16_t>& echantillons);

} // namespace prx
