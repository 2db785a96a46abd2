/*
 * Checks, defaults and stores the settings that belong to the server as a whole. The free
 * functions only build or check records, while the Admin methods keep no copy of their own and go
 * to the store on each call. The seed writes the language record that is read back later, and
 * setting the clock writes an offset that reading it adds to the host's time.
 */
#include "emulator/Admin.h"

#include <QJsonArray>

#include "emulator/Objects.h"
#include "emulator/Store.h"
#include "protocol/Texte.h"

namespace emu {
namespace {

const QString Languages_Kind = QStringLiteral("langues");
const QString Only_Key = QStringLiteral("0");
const QString Clock_Setting = QStringLiteral("clock_offset_ms");

constexpr int Name_Width = 30;
constexpr int Max_Call_Minutes = 540;
constexpr int No_Return = 255;
constexpr int First_Year = 1970;
constexpr int Last_Year = 2099;

// True is -1 here, so 1 is refused, unlike Mode_Trace, which takes 0 or 1.
bool isFlag(int16_t value)
{
    return value == 0 || value == -1;
}

bool isLanguage(int16_t value)
{
    return value >= 0 && value < Nb_Languages;
}

// The host's wall clock read as if it were UTC: the server's clock is then
// plain arithmetic, untouched by time-zone rules.
QDateTime hostWallClock()
{
    // Date and time come from one reading: two readings around midnight could pair the old day
    // with the new time.
    const QDateTime now = QDateTime::currentDateTime();
    return QDateTime(now.date(), now.time(), Qt::UTC);
}

} // namespace

Par_generaux blankParameters()
{
    Par_generaux p{};
    conv_string_t7300(QString(Name_Width, u' '), Name_Width, p.Nom_Installation);
    // Zero would mean a return at midnight, so both fields need 255 to say that none is scheduled.
    p.Heure_Retour = No_Return;
    p.Minute_Retour = No_Return;
    return p;
}

QString parametersRefusal(const Par_generaux& p)
{
    // 255 counts only in both fields: 255 with minute 30 fails both tests and is refused.
    const bool noReturn = p.Heure_Retour == No_Return && p.Minute_Retour == No_Return;
    const bool returnTime = p.Heure_Retour >= 0 && p.Heure_Retour <= 23 && p.Minute_Retour >= 0 &&
                            p.Minute_Retour <= 59;
    if (p.Mode_Trace != 0 && p.Mode_Trace != 1)
        return QStringLiteral("mode_trace 0 or 1");
    if (p.Tps_Max_Com < 0 || p.Tps_Max_Com > Max_Call_Minutes)
        return QStringLiteral("tps_max_com 0 to 540");
    if (!isFlag(p.Acces_Editeur) || !isFlag(p.Sortie_Imprimante))
        return QStringLiteral("acces_editeur and sortie_imprimante -1 or 0");
    if (!isLanguage(p.Langue_Annonces) || !isLanguage(p.Langue_Com))
        return QStringLiteral("langue_annonces and langue_com 0 to 6");
    if (!(noReturn || returnTime))
        return QStringLiteral("heure_retour 0 to 23 and minute_retour 0 to 59, or both 255");
    for (int16_t day : p.Jours_Retour) {
        if (!isFlag(day))
            return QStringLiteral("jours_retour -1 or 0");
    }
    return {};
}

Compteur blankCounters()
{
    return Compteur{};
}

std::optional<QByteArray> Admin::languages() const
{
    // A record of the wrong size gives nullopt, not the default, so damage doesn't pass for French
    // alone.
    if (const auto stored = store_.record(Languages_Kind, Only_Key))
        return stored->size() == Nb_Languages ? stored : std::nullopt;
    QByteArray french(Nb_Languages, '\0');
    french[0] = 1;
    return french;
}

QDateTime Admin::clock() const
{
    const QDateTime host = hostWallClock();
    bool ok = false;
    const qint64 offset = store_.setting(Clock_Setting, QStringLiteral("0")).toLongLong(&ok);
    // The year may pass Last_Year, since a clock set late in 2099 must run on into 2100.
    const QDateTime server = host.addMSecs(ok ? offset : 0);
    // A damaged offset leaves the host's clock.
    if (!server.isValid() || server.date().year() < First_Year || server.date().year() > 9999)
        return host;
    return server;
}

bool Admin::isSettable(const QDate& date, const QTime& time)
{
    return date.isValid() && time.isValid() && date.year() >= First_Year &&
           date.year() <= Last_Year;
}

bool Admin::setClock(const QDate& date, const QTime& time)
{
    if (!isSettable(date, time))
        return false;
    const QDateTime wanted(date, time, Qt::UTC);
    // With the host at 10:00 and 09:30 wanted, the offset is -1800000; at 10:10 the clock then
    // reads 09:40.
    return store_.setSetting(Clock_Setting, QString::number(hostWallClock().msecsTo(wanted)));
}

bool Admin::seed(const QJsonObject& members, QString& error)
{
    if (!members.contains(QStringLiteral("langues_installees")))
        return true;
    QByteArray installed(Nb_Languages, '\0');
    const QJsonArray list = members.value(QStringLiteral("langues_installees")).toArray();
    for (const QJsonValue v : list) {
        const int language = v.toInt(-1);
        // The range is tested before the byte is indexed. In [0, 2, 0] the last entry is refused
        // because byte 0 is already 1.
        if (!v.isDouble() || language < 0 || language >= Nb_Languages || installed[language]) {
            error = QStringLiteral("langues_installees: language numbers 0 to 6, each once");
            return false;
        }
        installed[language] = 1;
    }
    // A value that isn't an array also arrives here as an empty list.
    if (list.isEmpty()) {
        error = QStringLiteral("langues_installees: a server holds one language at least");
        return false;
    }
    // Written only once the whole list has passed, so a refusal leaves the stored languages as
    // they were.
    return store_.setRecord(Languages_Kind, Only_Key, installed);
}

} // namespace emu
