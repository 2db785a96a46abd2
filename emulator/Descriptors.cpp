#include "emulator/Descriptors.h"

#include <cstring>

#include <QDate>
#include <QString>

#include "protocol/Campagne.h"

namespace emu {
namespace {

// The name field: a name of 1 to 13 characters that the console can read
// back (no blank before or inside it, no "?" or "*") and that stays in the
// descriptors' folder.
bool validName(const Bloc_Entete& header)
{
    const QString name = conv_byte_string(header.Nom_Requete, Largeur_Nom_Campagne);
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (c == u' ' || c == u'?' || c == u'*' || c == u'/' || c == u'\\')
            return false;
    }
    return name != u'.' && !name.contains(QLatin1String(".."));
}

bool within(int32_t value, int32_t low, int32_t high)
{
    return value >= low && value <= high;
}

// The parameters the editor's fields check, each in its range.
bool validParameters(const Descr_Donnees& d)
{
    return (d.Nature == 0 || d.Nature == 2) && within(d.Faisceau, 1, 4) &&
           within(d.Nb_Max_Diffusions, 1, 199) && within(d.Duree_Silence, 0, 240) &&
           within(d.Nb_Max_Tentatives, 1, 24) && within(d.Duree_Max_Sonnerie, 10, 9999) &&
           within(d.Delai_Entre_Tentatives, 0, 9999) && d.Marque_Fax == 0;
}

constexpr uint8_t Unset = Heure_Non_Renseignee;

bool unsetTime(uint8_t hour, uint8_t minute)
{
    return hour == Unset && minute == Unset;
}

// A time of the day, or unset in both parts.
bool validTime(uint8_t hour, uint8_t minute)
{
    return unsetTime(hour, minute) || (hour <= 23 && minute <= 59);
}

// A day of the calendar, or unset in all three parts.
bool validDate(uint8_t day, uint8_t month, uint16_t year)
{
    if (day == Unset && month == Unset && year == Annee_Non_Renseignee)
        return true;
    return QDate(fullYear(year), month, day).isValid();
}

} // namespace

int fullYear(int year)
{
    if (year >= 100)
        return year;
    return year >= 80 ? 1900 + year : 2000 + year;
}

int descriptorRefusal(const Bloc_Entete& header, QByteArrayView data)
{
    if (!validName(header) || data.size() < Taille_Donnees_Descr)
        return Err_Descr_Parametre;
    Descr_Donnees d;
    std::memcpy(&d, data.data(), sizeof d);
    if (!within(header.Index_Debut, 0, Nb_Listes_Descr) || header.Index_Debut != d.Nb_Listes ||
        !validParameters(d))
        return Err_Descr_Parametre;
    if (!validDate(d.Jour_Limite, d.Mois_Limite, d.Annee_Limite))
        return Err_Descr_Date_Fin;
    if (!validTime(d.Heure_Limite, d.Minute_Limite))
        return Err_Descr_Heure_Fin;
    if (!validTime(d.Heure_Debut_Suspension, d.Minute_Debut_Suspension))
        return Err_Descr_Suspension;
    if (!validTime(d.Heure_Fin_Suspension, d.Minute_Fin_Suspension))
        return Err_Descr_Reprise;
    const bool from = !unsetTime(d.Heure_Debut_Suspension, d.Minute_Debut_Suspension);
    const bool until = !unsetTime(d.Heure_Fin_Suspension, d.Minute_Fin_Suspension);
    if (from != until || (from && d.Heure_Debut_Suspension == d.Heure_Fin_Suspension &&
                          d.Minute_Debut_Suspension == d.Minute_Fin_Suspension))
        return Err_Descr_Suspension_Reprise;
    return 0;
}

} // namespace emu
