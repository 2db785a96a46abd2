#include "lines/Csv_Csta.h"

#include <cmath>
#include <optional>

#include <QStringList>

#include "platform/VbConv.h"
#include "protocol/ParVoie.h"
#include "protocol/Texte.h"

namespace {

QString Numero_Csv(const QStringList& champs, qsizetype i)
{
    const QString champ = i < champs.size() ? champs.at(i).trimmed() : QString();
    return champ.leftJustified(Largeur_Numero_Voie, u' ', true);
}

// The value of a field of at most nine digits and nothing else (the usual
// field), without the general reading of a number.
std::optional<int32_t> Chiffres(QStringView champ)
{
    if (champ.isEmpty() || champ.size() > 9)
        return std::nullopt;
    int32_t n = 0;
    for (const QChar c : champ) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

// -1 for an empty or missing field; nothing when the number does not fit.
std::optional<int16_t> Nombre_Csv(const QStringList& champs, qsizetype i)
{
    if (i >= champs.size())
        return int16_t{-1};
    const QStringView champ = QStringView(champs.at(i)).trimmed();
    if (champ.isEmpty())
        return int16_t{-1};
    const auto chiffres = Chiffres(champ);
    const double n = chiffres ? *chiffres : std::trunc(plat::val(champs.at(i)));
    if (!(n >= INT16_MIN && n <= INT16_MAX))
        return std::nullopt;
    return static_cast<int16_t>(n);
}

// The file's lines, whatever their ends; a last line without an end counts.
std::vector<QByteArray> Lignes(const QByteArray& octets)
{
    std::vector<QByteArray> lignes;
    qsizetype debut = 0;
    for (qsizetype i = 0; i < octets.size(); ++i) {
        const char c = octets.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lignes.push_back(octets.mid(debut, i - debut));
        if (c == '\r' && i + 1 < octets.size() && octets.at(i + 1) == '\n')
            ++i;
        debut = i + 1;
    }
    if (debut < octets.size())
        lignes.push_back(octets.mid(debut));
    return lignes;
}

} // namespace

Lecture_Csv_Csta Lit_Csv_Csta(const QByteArray& octets)
{
    Lecture_Csv_Csta lu;
    const std::vector<QByteArray> lignes = Lignes(octets);
    for (size_t n = 0; n < lignes.size(); ++n) {
        const QByteArray& ligne = lignes[n];
        if (ligne.isEmpty() || ligne.startsWith('/'))
            continue;
        if (lu.Routes.size() == static_cast<size_t>(Nb_Lignes_SDA)) {
            ++lu.Lignes_En_Trop;
            continue;
        }
        const QStringList champs = Decode_Cp1252(ligne).split(u';');
        const auto appli = Nombre_Csv(champs, 2);
        const auto limite = Nombre_Csv(champs, 3);
        if (!appli || !limite) {
            lu.Ligne_Hors_Limites = static_cast<int>(n) + 1;
            lu.Routes.clear();
            lu.Lignes_En_Trop = 0;
            return lu;
        }
        lu.Routes.push_back({Numero_Csv(champs, 0), Numero_Csv(champs, 1), *appli, *limite});
    }
    return lu;
}

QString Ligne_Csv_Csta(const QString& appelant, const QString& appele, const QString& appli,
                       const QString& limite)
{
    const QString max = limite.trimmed();
    return appelant.trimmed() + u';' + appele.trimmed() + u';' + appli.left(3).trimmed() + u';' +
           (max == QStringLiteral("...") ? QString() : max);
}
