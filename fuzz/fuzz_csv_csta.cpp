// The CSTA routes' CSV reader on any file: at most 1000 routes, numbers of
// exactly their width, a refused file keeps nothing, and every route read
// comes back the same through the export's line (in the export's code
// page, when the route's texts hold only its characters).

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "lines/Csv_Csta.h"
#include "protocol/ParVoie.h"
#include "protocol/Texte.h"

namespace {

void Verifie(bool condition)
{
    if (!condition)
        std::abort();
}

// The line the export writes of a route read, when its row could show it.
std::optional<QString> Ligne_De(const Route_Csv& r)
{
    if (r.Numero_Appli < -1 || r.Numero_Appli > 999 ||
        r.Prefixe_Appelant.trimmed().startsWith(u'/'))
        return std::nullopt;
    const QString appli = r.Numero_Appli == -1
                              ? QString()
                              : QStringLiteral("%1").arg(r.Numero_Appli, 3, 10, QLatin1Char('0'));
    const QString limite =
        r.Voies_Max_SDA == -1 ? QStringLiteral("...") : QString::number(r.Voies_Max_SDA);
    return Ligne_Csv_Csta(r.Prefixe_Appelant, r.Suffixe_Appele, appli, limite);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray octets(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Lecture_Csv_Csta lu = Lit_Csv_Csta(octets);
    Verifie(lu.Routes.size() <= static_cast<size_t>(Nb_Lignes_SDA));
    Verifie(lu.Lignes_En_Trop >= 0 && lu.Ligne_Refusee >= 0);
    Verifie(lu.Refus != Refus_Csv::Lecture);
    Verifie((lu.Refus == Refus_Csv::Aucun) == (lu.Ligne_Refusee == 0));
    Verifie((lu.Refus == Refus_Csv::Aucun) == Message_Refus_Csv(lu).isEmpty());
    if (lu.Refus != Refus_Csv::Aucun)
        Verifie(lu.Routes.empty() && lu.Lignes_En_Trop == 0);
    if (lu.Lignes_En_Trop > 0)
        Verifie(lu.Routes.size() == static_cast<size_t>(Nb_Lignes_SDA));
    for (const Route_Csv& r : lu.Routes) {
        Verifie(r.Prefixe_Appelant.size() == Largeur_Numero_Voie);
        Verifie(r.Suffixe_Appele.size() == Largeur_Numero_Voie);
        const auto ligne = Ligne_De(r);
        if (!ligne || Decode_Cp1252(Encode_Cp1252(*ligne)) != *ligne)
            continue;
        const QByteArray octets_ligne = Encode_Cp1252(*ligne);
        // A line that starts with the bytes of a byte-order mark loses them.
        if (octets_ligne.startsWith("\xEF\xBB\xBF"))
            continue;
        const Lecture_Csv_Csta relu = Lit_Csv_Csta(octets_ligne + "\r\n");
        Verifie(relu.Routes.size() == 1);
        // The export's bytes can happen to be valid UTF-8, and are then
        // read as such.
        if (relu.Utf8)
            continue;
        const Route_Csv& s = relu.Routes.front();
        Verifie(s.Prefixe_Appelant.trimmed() == r.Prefixe_Appelant.trimmed());
        Verifie(s.Suffixe_Appele.trimmed() == r.Suffixe_Appele.trimmed());
        Verifie(s.Numero_Appli == r.Numero_Appli);
        Verifie(s.Voies_Max_SDA == r.Voies_Max_SDA);
    }
    return 0;
}
