/*
 * Decodes voice files, a short header followed by raw coded samples, into 16-bit WAV files, and
 * encodes samples the other way. A decoding runs in steps over one shared state: a DebutConv call
 * reads the header and opens the decoder, SuiteConv is repeated until it returns 101, and
 * FinConvPrxWav writes the result. libsndfile does the coding through callbacks, on a device when
 * reading and on a memory buffer when writing. Failures leave their message in the shared state
 * for Erreur_Conversion, except those of Ecrit_Prx, which only returns false.
 */
#include "platform/Prx.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <sndfile.h>

namespace prx {

namespace {

// Frames decoded by one SuiteConv call: a quarter of a second at 8 kHz keeps
// the progress moving on a short file and the calls few on a long one.
constexpr sf_count_t Trames_Par_Appel = 2048;

// Two codings can share a subtype and differ only in rate, so a caller must also set the rate from
// Frequence.
int Sous_Format(Codage codage)
{
    switch (codage) {
    case Codage::Normal_8k_4bits:
    case Codage::Special_4k_4bits:
        return SF_FORMAT_VOX_ADPCM;
    case Codage::Special_8k_8bits:
        return SF_FORMAT_ALAW;
    case Codage::Reduit_8k_2bits:
    case Codage::Special_4k_2bits:
        return SF_FORMAT_NMS_ADPCM_16;
    }
    return SF_FORMAT_VOX_ADPCM;
}

QString Hexa(uint16_t mot)
{
    // Padded to four digits: 0x1f gives 001F.
    return QStringLiteral("%1").arg(mot, 4, 16, QLatin1Char('0')).toUpper();
}

// libsndfile reads the samples through a device, from the byte after the
// header: the file is read in the decoder's own steps, never copied whole.
struct Lecteur
{
    QIODevice* appareil = nullptr;
    sf_count_t debut = 0;
    sf_count_t taille = 0;
};

sf_count_t Lecteur_Taille(void* donnees)
{
    return static_cast<Lecteur*>(donnees)->taille;
}

// Positions given to libsndfile count from the first sample, not from the start of the device.
// With debut 10 and taille 100, a seek of -20 from the end moves the device to 90 and returns 80.
sf_count_t Lecteur_Place(sf_count_t position, int depuis, void* donnees)
{
    auto* l = static_cast<Lecteur*>(donnees);
    sf_count_t cible = position;
    if (depuis == SEEK_CUR)
        cible += l->appareil->pos() - l->debut;
    else if (depuis == SEEK_END)
        cible += l->taille;
    cible = std::clamp<sf_count_t>(cible, 0, l->taille);
    l->appareil->seek(l->debut + cible);
    return l->appareil->pos() - l->debut;
}

sf_count_t Lecteur_Lit(void* tampon, sf_count_t nombre, void* donnees)
{
    auto* l = static_cast<Lecteur*>(donnees);
    const sf_count_t lus = l->appareil->read(static_cast<char*>(tampon), nombre);
    // A device reports an error as -1; libsndfile is given 0 instead, which it takes as the end of
    // the data.
    return std::max<sf_count_t>(lus, 0);
}

sf_count_t Lecteur_Ecrit(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t Lecteur_Position(void* donnees)
{
    auto* l = static_cast<Lecteur*>(donnees);
    return l->appareil->pos() - l->debut;
}

// libsndfile writes the coded samples into memory, which then follows the
// header in the file.
struct Memoire
{
    QByteArray octets;
    sf_count_t position = 0;
};

sf_count_t Memoire_Taille(void* donnees)
{
    return static_cast<Memoire*>(donnees)->octets.size();
}

sf_count_t Memoire_Place(sf_count_t position, int depuis, void* donnees)
{
    auto* m = static_cast<Memoire*>(donnees);
    if (depuis == SEEK_CUR)
        position += m->position;
    else if (depuis == SEEK_END)
        position += m->octets.size();
    // Keeping the position inside the bytes means that a later read or write never starts past
    // their end.
    m->position = std::clamp<sf_count_t>(position, 0, m->octets.size());
    return m->position;
}

sf_count_t Memoire_Lit(void* tampon, sf_count_t nombre, void* donnees)
{
    auto* m = static_cast<Memoire*>(donnees);
    const sf_count_t lus = std::clamp<sf_count_t>(m->octets.size() - m->position, 0, nombre);
    std::memcpy(tampon, m->octets.constData() + m->position, static_cast<size_t>(lus));
    m->position += lus;
    return lus;
}

sf_count_t Memoire_Ecrit(const void* tampon, sf_count_t nombre, void* donnees)
{
    auto* m = static_cast<Memoire*>(donnees);
    // A write inside the buffer replaces bytes and grows it only past the end: with 10 bytes and
    // position 8, writing 4 leaves 12. The encoder can thus go back and rewrite.
    const sf_count_t fin = m->position + nombre;
    if (fin > m->octets.size())
        m->octets.resize(fin);
    std::memcpy(m->octets.data() + m->position, tampon, static_cast<size_t>(nombre));
    m->position = fin;
    return nombre;
}

sf_count_t Memoire_Position(void* donnees)
{
    return static_cast<Memoire*>(donnees)->position;
}

// Closes the handle on every early return. Where the result of closing matters, the code releases
// the pointer and calls sf_close itself.
struct Fermeture
{
    void operator()(SNDFILE* f) const { sf_close(f); }
};
using Son = std::unique_ptr<SNDFILE, Fermeture>;

// The conversion under way. One at a time, as the calls carry no handle.
struct Conversion
{
    QString nom;
    std::unique_ptr<QIODevice> source;
    Lecteur lecteur;
    SF_VIRTUAL_IO io{};
    Son son;
    int frequence = 0;
    sf_count_t attendues = 0;
    std::vector<int16_t> pcm;
    // Set at the normal end and on refusal alike; SuiteConv then returns 101 without touching the
    // decoder.
    bool finie = false;
    // True until Debute accepts the header, so FinConvPrxWav writes nothing when no conversion was
    // started.
    bool echec = true;
    QString erreur;
};

Conversion& Courante()
{
    static Conversion conversion;
    return conversion;
}

// Ends the conversion as failed. The decoder goes before the device it reads through, and the 1
// returned is what the starting functions pass on as their failure code.
int Refuse(Conversion& c, const QString& erreur)
{
    c.son.reset();
    c.source.reset();
    c.pcm.clear();
    c.pcm.shrink_to_fit();
    c.finie = true;
    c.echec = true;
    c.erreur = erreur;
    return 1;
}

QString Illisible(const QString& nom, const QString& raison)
{
    return QStringLiteral("Le fichier %1 n'est pas un fichier vocal lisible : %2.")
        .arg(nom, raison);
}

// Reads the header from the device and opens the decoder over the samples.
int Debute(std::unique_ptr<QIODevice> source, const QString& nom)
{
    Conversion& c = Courante();
    // Drops the samples and the error of the previous conversion, finished or not.
    c = Conversion{};
    c.nom = nom;
    const qint64 taille = source->size();
    // This test also keeps the sample size computed below from being negative.
    if (taille < Taille_Entete)
        return Refuse(c, Illisible(nom, QStringLiteral("il est plus court que son en-tête "
                                                       "(%1 octets sur %2)")
                                            .arg(taille)
                                            .arg(Taille_Entete)));
    char mot[2] = {};
    if (source->read(mot, 2) != 2)
        return Refuse(c, QStringLiteral("Le fichier vocal %1 ne peut pas être lu.").arg(nom));
    // The low byte comes first: bytes 34 12 give 0x1234. The casts to uint8_t matter where char is
    // signed: a low byte of 0x92 would otherwise fill the high byte with ones.
    const auto valeur =
        static_cast<uint16_t>(static_cast<uint8_t>(mot[0]) | (static_cast<uint8_t>(mot[1]) << 8));
    const std::optional<Codage> codage = Codage_De(valeur);
    if (!codage)
        return Refuse(c, Illisible(nom, QStringLiteral("codage 0x%1 inconnu").arg(Hexa(valeur))));

    c.frequence = Frequence(*codage);
    c.echec = false;
    c.lecteur.taille = taille - Taille_Entete;
    if (c.lecteur.taille == 0) {
        // A header alone: a conversion of no sample.
        c.finie = true;
        return 0;
    }
    // The state takes the device over because the decoder reads through it in later calls; on the
    // refusals above, the device is freed on return.
    c.source = std::move(source);
    c.lecteur.appareil = c.source.get();
    c.lecteur.debut = Taille_Entete;
    c.source->seek(Taille_Entete);
    c.io =
        SF_VIRTUAL_IO{Lecteur_Taille, Lecteur_Place, Lecteur_Lit, Lecteur_Ecrit, Lecteur_Position};
    SF_INFO info{};
    // Raw samples describe nothing about themselves, so rate, channel count and format must be set
    // before opening.
    info.samplerate = c.frequence;
    info.channels = 1;
    info.format = SF_FORMAT_RAW | Sous_Format(*codage);
    c.son.reset(sf_open_virtual(&c.io, SFM_READ, &info, &c.lecteur));
    if (!c.son)
        return Refuse(c, Illisible(nom, QStringLiteral("ses échantillons ne se décodent pas")));
    // No coding holds more than four samples a byte, plus one block: the
    // count bounds the work whatever the decoder says of the bytes.
    c.attendues = std::clamp<sf_count_t>(info.frames, 0, 4 * c.lecteur.taille + 160);
    // Room for the whole result is taken once, so the steps need not move the samples. For 1000
    // coded bytes the bound above is 4160 frames.
    c.pcm.reserve(static_cast<size_t>(c.attendues));
    return 0;
}

} // namespace

// Only the codings listed here are accepted from a header; a new one must be added here and in
// both switches.
std::optional<Codage> Codage_De(uint16_t mot)
{
    for (const Codage c :
         {Codage::Normal_8k_4bits, Codage::Special_4k_4bits, Codage::Special_8k_8bits,
          Codage::Reduit_8k_2bits, Codage::Special_4k_2bits})
        if (static_cast<uint16_t>(c) == mot)
            return c;
    return std::nullopt;
}

int Frequence(Codage codage)
{
    switch (codage) {
    case Codage::Special_4k_4bits:
    case Codage::Special_4k_2bits:
        return 4000;
    case Codage::Normal_8k_4bits:
    case Codage::Special_8k_8bits:
    case Codage::Reduit_8k_2bits:
        return 8000;
    }
    return 8000;
}

int DebutConvPrxWav(const QString& prx)
{
    auto fichier = std::make_unique<QFile>(prx);
    if (!fichier->open(QIODevice::ReadOnly)) {
        // Debute is not reached on this path, so the old state is cleared here; otherwise its
        // samples would remain.
        Conversion& c = Courante();
        c = Conversion{};
        return Refuse(c, QStringLiteral("Le fichier vocal %1 ne peut pas être lu.").arg(prx));
    }
    return Debute(std::move(fichier), prx);
}

// The name serves only in error messages; no file is opened.
int DebutConvPrx(const QByteArray& octets, const QString& nom)
{
    auto tampon = std::make_unique<QBuffer>();
    tampon->setData(octets);
    tampon->open(QIODevice::ReadOnly);
    return Debute(std::move(tampon), nom);
}

// Returns the percentage decoded, and 101 once the conversion is over, failed or not. With 5000
// frames expected, the calls give 40, 81, then 101. FinConvPrxWav tells success from failure.
int SuiteConv()
{
    Conversion& c = Courante();
    if (c.finie)
        return 101;
    // Never past the frame count that the decoder gave at the start: every
    // call either decodes at least one frame or ends the conversion.
    const sf_count_t reste = c.attendues - static_cast<sf_count_t>(c.pcm.size());
    const sf_count_t voulues = std::min(reste, Trames_Par_Appel);
    sf_count_t lues = 0;
    if (voulues > 0) {
        const size_t avant = c.pcm.size();
        // The buffer is grown for a full step, then cut to the frames really read, so its size is
        // always the count decoded.
        c.pcm.resize(avant + static_cast<size_t>(voulues));
        lues = std::max<sf_count_t>(sf_readf_short(c.son.get(), c.pcm.data() + avant, voulues), 0);
        c.pcm.resize(avant + static_cast<size_t>(lues));
    }
    if (lues <= 0 || static_cast<sf_count_t>(c.pcm.size()) >= c.attendues) {
        // An early end without an error is accepted with the frames obtained. A refusal returns 1
        // from this call, and the next call returns 101, which ends the caller's loop.
        if (sf_error(c.son.get()) != SF_ERR_NO_ERROR)
            return Refuse(c,
                          Illisible(c.nom, QStringLiteral("ses échantillons ne se décodent pas")));
        c.son.reset();
        c.source.reset();
        c.finie = true;
        return 101;
    }
    // Frames are still missing here, so the expected count is above zero and the division is
    // valid.
    return static_cast<int>(
        std::min<sf_count_t>(100, 100 * static_cast<sf_count_t>(c.pcm.size()) / c.attendues));
}

int FinConvPrxWav(const QString& wav, const QString& options)
{
    Q_UNUSED(options);
    Conversion& c = Courante();
    // A caller that stops early still gets the whole file.
    while (SuiteConv() < 101) {
    }
    if (c.echec)
        return 1;

    // Written beside the destination and renamed over it: a failed write
    // leaves the previous file, never half of a new one.
    const QFileInfo destination(wav);
    // The temporary file is in the destination's own directory because a rename cannot cross file
    // systems.
    QTemporaryFile temporaire(destination.absolutePath() + QStringLiteral("/.") +
                              destination.fileName() + QStringLiteral(".XXXXXX"));
    const QString echec = QStringLiteral("Le fichier %1 ne peut pas être écrit.").arg(wav);
    if (!temporaire.open()) {
        c.erreur = echec;
        return 1;
    }
    SF_INFO info{};
    info.samplerate = c.frequence;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    bool ecrit = false;
    {
        // SF_FALSE leaves the descriptor open on closing, since the temporary file still owns it.
        Son son(sf_open_fd(temporaire.handle(), SFM_WRITE, &info, SF_FALSE));
        if (son) {
            const auto n = static_cast<sf_count_t>(c.pcm.size());
            ecrit = sf_writef_short(son.get(), c.pcm.data(), n) == n;
            // Closing completes the WAV header, so its result counts too. The release keeps the
            // deleter from closing the handle twice.
            ecrit = sf_close(son.release()) == 0 && ecrit;
        }
    }
    // std::rename replaces an existing file, which QFile::rename refuses to do. After a failure
    // here, the temporary file is removed on return.
    if (!ecrit || !temporaire.flush() ||
        std::rename(QFile::encodeName(temporaire.fileName()).constData(),
                    QFile::encodeName(destination.absoluteFilePath()).constData()) != 0) {
        c.erreur = echec;
        return 1;
    }
    temporaire.setAutoRemove(false);
    // QTemporaryFile creates its file for the owner alone; this lets the group and others read the
    // result.
    QFile::setPermissions(destination.absoluteFilePath(), QFile::ReadOwner | QFile::WriteOwner |
                                                              QFile::ReadGroup | QFile::ReadOther);
    // The samples are freed only after success: a failed write can be tried again with another
    // path, while another WAV needs a new start.
    c.pcm.clear();
    c.pcm.shrink_to_fit();
    return 0;
}

// The message stays until the next start clears it.
QString Erreur_Conversion()
{
    return Courante().erreur;
}

// The samples are coded in memory first, so the destination is not touched unless the encoder
// succeeds.
bool Ecrit_Prx(const QString& chemin, Codage codage, const std::vector<int16_t>& echantillons)
{
    Memoire memoire;
    SF_VIRTUAL_IO io{Memoire_Taille, Memoire_Place, Memoire_Lit, Memoire_Ecrit, Memoire_Position};
    SF_INFO info{};
    info.samplerate = Frequence(codage);
    info.channels = 1;
    info.format = SF_FORMAT_RAW | Sous_Format(codage);
    {
        Son son(sf_open_virtual(&io, SFM_WRITE, &info, &memoire));
        if (!son)
            return false;
        // A 4-bit byte holds two samples: an odd count ends on a silent one.
        const bool impair =
            Sous_Format(codage) == SF_FORMAT_VOX_ADPCM && echantillons.size() % 2 != 0;
        // Of 5 samples, 4 are written here, then the fifth with a zero after it.
        const auto n = static_cast<sf_count_t>(echantillons.size()) - (impair ? 1 : 0);
        if (sf_writef_short(son.get(), echantillons.data(), n) != n)
            return false;
        const std::array<int16_t, 2> fin = {impair ? echantillons.back() : int16_t{}, 0};
        if (impair && sf_writef_short(son.get(), fin.data(), 2) != 2)
            return false;
        // Closing hands the encoder's last bytes to the buffer, so it must come before the buffer
        // is written to the file.
        if (sf_close(son.release()) != 0)
            return false;
    }
    // The coding goes in the first two bytes, low byte first, as Debute reads it; the rest of the
    // header stays zero.
    QByteArray entete(Taille_Entete, '\0');
    const auto mot = static_cast<uint16_t>(codage);
    entete[0] = static_cast<char>(mot & 0xFF);
    entete[1] = static_cast<char>(mot >> 8);
    QSaveFile fichier(chemin);
    // QSaveFile replaces the destination only on commit, which is reached when both writes were
    // complete.
    return fichier.open(QIODevice::WriteOnly) && fichier.write(entete) == entete.size() &&
           fichier.write(memoire.octets) == memoire.octets.size() && fichier.commit();
}

} // namespace prx
