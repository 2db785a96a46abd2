#include "lines/Csv_Csta.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <QBuffer>
#include <QIODevice>

#include "protocol/ParVoie.h"
#include "protocol/Texte.h"

namespace {

// Bytes read from the device at a time.
constexpr qint64 Taille_Morceau = 1 << 20;

// A line's first four fields; those missing are empty.
using Champs = std::array<QStringView, 4>;

Champs Decoupe(QStringView ligne)
{
    Champs champs;
    for (QStringView& champ : champs) {
        const qsizetype fin = ligne.indexOf(u';');
        if (fin < 0) {
            champ = ligne;
            break;
        }
        champ = ligne.first(fin);
        ligne = ligne.sliced(fin + 1);
    }
    return champs;
}

// The field without its blanks around, cut or padded with blanks to the
// width of a number.
QString Numero_Csv(QStringView champ)
{
    champ = champ.trimmed();
    if (champ.size() > Largeur_Numero_Voie)
        champ.truncate(Largeur_Numero_Voie);
    QString numero(Largeur_Numero_Voie, u' ');
    std::copy(champ.begin(), champ.end(), numero.begin());
    return numero;
}

// A field of the application or the limit: -1 when it is empty or missing,
// else a sign (or none) and digits, blanks around.
Refus_Csv Nombre_Csv(QStringView champ, int16_t& n)
{
    n = -1;
    champ = champ.trimmed();
    if (champ.isEmpty())
        return Refus_Csv::Aucun;
    const bool moins = champ.front() == u'-';
    if (moins || champ.front() == u'+')
        champ = champ.mid(1);
    if (champ.isEmpty())
        return Refus_Csv::Nombre_Attendu;
    int32_t valeur = 0;
    for (const QChar c : champ) {
        if (c < u'0' || c > u'9')
            return Refus_Csv::Nombre_Attendu;
        // Past the 16 bits the value stays above them, whatever the length.
        if (valeur <= 32768)
            valeur = valeur * 10 + (c.unicode() - u'0');
    }
    if (moins)
        valeur = -valeur;
    if (valeur < INT16_MIN || valeur > INT16_MAX)
        return Refus_Csv::Hors_Limites;
    n = static_cast<int16_t>(valeur);
    return Refus_Csv::Aucun;
}

// Whether any byte of the word is a line end or above 127.
bool Octet_Notable(uint64_t v)
{
    constexpr uint64_t uns = 0x0101010101010101ULL;
    constexpr uint64_t hauts = 0x8080808080808080ULL;
    const auto zero = [](uint64_t x) { return (x - uns) & ~x & hauts; };
    return ((v & hauts) | zero(v ^ (uns * '\n')) | zero(v ^ (uns * '\r'))) != 0;
}

// The file's lines in one pass: their ends, their length, whether the
// whole file is valid UTF-8, and the bytes of the lines it keeps.
class Lecteur
{
public:
    explicit Lecteur(Lecture_Csv_Csta& lu) : lu_(lu) {}

    // False when the file is refused: reading stops there.
    bool Morceau(const char* p, const char* fin)
    {
        if (cr_ && p < fin && *p == '\n')
            ++p;
        cr_ = false;
        const char* segment = p;
        while (p < fin) {
            if (reste_ == 0) {
                while (fin - p >= 8) {
                    uint64_t v;
                    std::memcpy(&v, p, sizeof v);
                    if (Octet_Notable(v))
                        break;
                    p += 8;
                }
                if (p == fin)
                    break;
            }
            const auto c = static_cast<unsigned char>(*p);
            if (c >= 0x80 || reste_ > 0)
                Utf8(c);
            if (c != '\n' && c != '\r') {
                ++p;
                continue;
            }
            if (!Segment(segment, p) || !Fin_Ligne())
                return false;
            ++p;
            if (c == '\r') {
                if (p < fin && *p == '\n')
                    ++p;
                else if (p == fin)
                    cr_ = true;
            }
            segment = p;
        }
        return Segment(segment, fin);
    }

    bool Fin()
    {
        if (reste_ > 0)
            utf8_valide_ = false;
        // A last line without its end counts.
        if (longueur_ > 0 && !Fin_Ligne())
            return false;
        lu_.Utf8 = bom_ || (non_ascii_ && utf8_valide_);
        return true;
    }

    void Avec_Bom() { bom_ = true; }

    // A kept line: where its bytes start in `Octets`, their count, and its
    // number in the file.
    struct Gardee
    {
        qsizetype debut;
        qsizetype longueur;
        qint64 numero;
    };
    // The kept lines, in order, their bytes back to back.
    std::vector<Gardee> Gardees;
    QByteArray Octets;

private:
    bool Segment(const char* debut, const char* fin)
    {
        if (fin == debut)
            return true;
        if (longueur_ == 0)
            premier_ = *debut;
        longueur_ += fin - debut;
        if (longueur_ > Longueur_Max_Ligne_Csv) {
            lu_.Refus = Refus_Csv::Ligne_Trop_Longue;
            lu_.Ligne_Refusee = lignes_ + 1;
            return false;
        }
        if (Gardees.size() < static_cast<size_t>(Nb_Lignes_SDA))
            Octets.append(debut, fin - debut);
        return true;
    }

    bool Fin_Ligne()
    {
        ++lignes_;
        const bool donnees = longueur_ > 0 && premier_ != '/';
        longueur_ = 0;
        const qsizetype debut = debut_;
        if (Gardees.size() < static_cast<size_t>(Nb_Lignes_SDA)) {
            if (donnees)
                Gardees.push_back({debut, Octets.size() - debut, lignes_});
            else
                Octets.truncate(debut);
            debut_ = Octets.size();
        } else if (donnees) {
            ++lu_.Lignes_En_Trop;
        }
        return true;
    }

    // One step of UTF-8 validation: the bytes after a lead byte, the first
    // with its own bounds (no overlong form, no surrogate, nothing past
    // U+10FFFF).
    void Utf8(unsigned char c)
    {
        if (c >= 0x80)
            non_ascii_ = true;
        if (!utf8_valide_)
            return;
        if (reste_ > 0) {
            if (c < bas_ || c > haut_) {
                utf8_valide_ = false;
                reste_ = 0;
                return;
            }
            --reste_;
            bas_ = 0x80;
            haut_ = 0xBF;
            return;
        }
        bas_ = 0x80;
        haut_ = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            reste_ = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            reste_ = 2;
            if (c == 0xE0)
                bas_ = 0xA0;
            else if (c == 0xED)
                haut_ = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            reste_ = 3;
            if (c == 0xF0)
                bas_ = 0x90;
            else if (c == 0xF4)
                haut_ = 0x8F;
        } else {
            utf8_valide_ = false;
        }
    }

    Lecture_Csv_Csta& lu_;
    // Where the line being read starts in `Octets`.
    qsizetype debut_ = 0;
    qint64 longueur_ = 0;
    qint64 lignes_ = 0;
    char premier_ = 0;
    bool cr_ = false;
    bool bom_ = false;
    bool non_ascii_ = false;
    bool utf8_valide_ = true;
    int reste_ = 0;
    unsigned char bas_ = 0x80;
    unsigned char haut_ = 0xBF;
};

} // namespace

Lecture_Csv_Csta Lit_Csv_Csta(QIODevice& fichier)
{
    Lecture_Csv_Csta lu;
    Lecteur lecteur(lu);
    // A small file takes a buffer of its own size.
    const qint64 reste = fichier.isSequential() ? Taille_Morceau : fichier.size() - fichier.pos();
    const qint64 morceau = std::clamp<qint64>(reste, 1, Taille_Morceau);
    QByteArray tampon(morceau, Qt::Uninitialized);
    bool premier = true;
    for (;;) {
        const qint64 n = fichier.read(tampon.data(), morceau);
        if (n < 0) {
            lu.Refus = Refus_Csv::Lecture;
            return lu;
        }
        if (n == 0)
            break;
        const char* p = tampon.constData();
        if (premier && n >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) {
            lecteur.Avec_Bom();
            p += 3;
        }
        premier = false;
        if (!lecteur.Morceau(p, tampon.constData() + n))
            return lu;
    }
    if (!lecteur.Fin())
        return lu;

    lu.Routes.reserve(lecteur.Gardees.size());
    for (const Lecteur::Gardee& g : lecteur.Gardees) {
        const char* octets = lecteur.Octets.constData() + g.debut;
        const QString ligne =
            lu.Utf8 ? QString::fromUtf8(octets, g.longueur) : Decode_Cp1252(octets, g.longueur);
        const Champs champs = Decoupe(ligne);
        Route_Csv r{Numero_Csv(champs[0]), Numero_Csv(champs[1])};
        Refus_Csv refus = Nombre_Csv(champs[2], r.Numero_Appli);
        if (refus == Refus_Csv::Aucun)
            refus = Nombre_Csv(champs[3], r.Voies_Max_SDA);
        if (refus != Refus_Csv::Aucun) {
            lu.Refus = refus;
            lu.Ligne_Refusee = g.numero;
            lu.Routes.clear();
            lu.Lignes_En_Trop = 0;
            return lu;
        }
        lu.Routes.push_back(std::move(r));
    }
    return lu;
}

Lecture_Csv_Csta Lit_Csv_Csta(const QByteArray& octets)
{
    QBuffer tampon;
    tampon.setData(octets);
    tampon.open(QIODevice::ReadOnly);
    return Lit_Csv_Csta(tampon);
}

QString Message_Refus_Csv(const Lecture_Csv_Csta& lu)
{
    switch (lu.Refus) {
    case Refus_Csv::Nombre_Attendu:
        return QStringLiteral("Ligne %1 : nombre attendu.").arg(lu.Ligne_Refusee);
    case Refus_Csv::Hors_Limites:
        return QStringLiteral("Ligne %1 : nombre hors limites.").arg(lu.Ligne_Refusee);
    case Refus_Csv::Ligne_Trop_Longue:
        return QStringLiteral("Ligne %1 : ligne trop longue (plus de %2 caractères).")
            .arg(lu.Ligne_Refusee)
            .arg(Longueur_Max_Ligne_Csv);
    case Refus_Csv::Aucun:
    case Refus_Csv::Lecture:
        break;
    }
    return {};
}

QString Ligne_Csv_Csta(const QString& appelant, const QString& appele, const QString& appli,
                       const QString& limite)
{
    const QString max = limite.trimmed();
    return appelant.trimmed() + u';' + appele.trimmed() + u';' + appli.left(3).trimmed() + u';' +
           (max == QStringLiteral("...") ? QString() : max);
}
