#include "emulator/Admin.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>

#include <QJsonArray>

#include "emulator/Objects.h"
#include "emulator/Store.h"
#include "protocol/Bloc.h"
#include "protocol/Texte.h"

namespace emu {
namespace {

const QString Parameters_Kind = QStringLiteral("par_generaux");
const QString Languages_Kind = QStringLiteral("langues");
const QString Counters_Kind = QStringLiteral("compteurs");
const QString Only_Key = QStringLiteral("0");
const QString Clock_Setting = QStringLiteral("clock_offset_ms");

constexpr int Name_Width = 30;
constexpr int Label_Width = 16;
constexpr int Max_Call_Minutes = 540;
constexpr int No_Return = 255;
constexpr int Counters_Per_Group = 32;
constexpr int Nb_Counters = 2 * Counters_Per_Group;
constexpr int First_Year = 1970;
constexpr int Last_Year = 2099;

bool isFlag(int16_t value)
{
    return value == 0 || value == -1;
}

bool isLanguage(int16_t value)
{
    return value >= 0 && value < Nb_Languages;
}

// Packed by the shared writers, so that the stored bytes are the wire's.
QByteArray pack(const Par_generaux& parameters)
{
    auto bloc = std::make_unique<Bloc_Echange>();
    const int length = Wr_Par_generaux(parameters, *bloc);
    return QByteArray(reinterpret_cast<const char*>(bloc->Data), length);
}

QByteArray pack(const Compteur& counters)
{
    auto bloc = std::make_unique<Bloc_Echange>();
    const int length = Wr_Compteur(counters, *bloc);
    return QByteArray(reinterpret_cast<const char*>(bloc->Data), length);
}

// The host's wall clock read as if it were UTC: the server's clock is then
// plain arithmetic, untouched by time-zone rules.
QDateTime hostWallClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    return QDateTime(now.date(), now.time(), Qt::UTC);
}

// Seed values: absent gives the default; present, it must have the right type.
bool seedInt(const QJsonObject& o, const char* key, int fallback, int& value)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) {
        value = fallback;
        return true;
    }
    const double d = v.toDouble(std::nan(""));
    if (!v.isDouble() || d != std::floor(d) || d < INT_MIN || d > INT_MAX)
        return false;
    value = static_cast<int>(d);
    return true;
}

bool seedFlag(const QJsonObject& o, const char* key, int16_t& flag)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isUndefined() && !v.isNull() && !v.isBool())
        return false;
    flag = v.toBool(false) ? -1 : 0;
    return true;
}

} // namespace

bool Admin::isValid(const Par_generaux& p)
{
    const bool noReturn = p.Heure_Retour == No_Return && p.Minute_Retour == No_Return;
    const bool returnTime = p.Heure_Retour >= 0 && p.Heure_Retour <= 23 && p.Minute_Retour >= 0 &&
                            p.Minute_Retour <= 59;
    if ((p.Mode_Trace != 0 && p.Mode_Trace != 1) || p.Tps_Max_Com < 0 ||
        p.Tps_Max_Com > Max_Call_Minutes || !isFlag(p.Acces_Editeur) ||
        !isFlag(p.Sortie_Imprimante) || !isLanguage(p.Langue_Annonces) ||
        !isLanguage(p.Langue_Com) || !(noReturn || returnTime))
        return false;
    for (int16_t day : p.Jours_Retour) {
        if (!isFlag(day))
            return false;
    }
    return true;
}

std::optional<Par_generaux> Admin::parameters() const
{
    Par_generaux p{};
    if (const auto stored = store_.record(Parameters_Kind, Only_Key)) {
        if (stored->size() != Taille_Par_generaux)
            return std::nullopt;
        std::memcpy(&p, stored->constData(), sizeof p);
        return p;
    }
    // Blank name, no return to system scheduled.
    conv_string_t7300(QString(Name_Width, u' '), Name_Width, p.Nom_Installation);
    p.Heure_Retour = No_Return;
    p.Minute_Retour = No_Return;
    return p;
}

bool Admin::setParameters(const Par_generaux& parameters)
{
    return store_.setRecord(Parameters_Kind, Only_Key, pack(parameters));
}

std::optional<QByteArray> Admin::languages() const
{
    if (const auto stored = store_.record(Languages_Kind, Only_Key))
        return stored->size() == Nb_Languages ? stored : std::nullopt;
    QByteArray french(Nb_Languages, '\0');
    french[0] = 1;
    return french;
}

std::optional<Compteur> Admin::counters() const
{
    Compteur c{};
    if (const auto stored = store_.record(Counters_Kind, Only_Key)) {
        if (stored->size() != Taille_Compteur)
            return std::nullopt;
        std::memcpy(&c, stored->constData(), sizeof c);
    }
    return c;
}

bool Admin::setCounters(const Compteur& counters)
{
    return store_.setRecord(Counters_Kind, Only_Key, pack(counters));
}

QDateTime Admin::clock() const
{
    const QDateTime host = hostWallClock();
    bool ok = false;
    const qint64 offset = store_.setting(Clock_Setting, QStringLiteral("0")).toLongLong(&ok);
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
    return store_.setSetting(Clock_Setting, QString::number(hostWallClock().msecsTo(wanted)));
}

// ---- Seeds -------------------------------------------------------------

bool Admin::seed(const QJsonObject& root, QString& error)
{
    return (!root.contains(QStringLiteral("par_generaux")) ||
            seedParameters(root.value(QStringLiteral("par_generaux")).toObject(), error)) &&
           (!root.contains(QStringLiteral("langues_installees")) ||
            seedLanguages(root.value(QStringLiteral("langues_installees")), error)) &&
           (!root.contains(QStringLiteral("compteurs")) ||
            seedCounters(root.value(QStringLiteral("compteurs")).toObject(), error));
}

bool Admin::seedParameters(const QJsonObject& o, QString& error)
{
    const auto fail = [&](const QString& why) {
        error = QStringLiteral("par_generaux: ") + why;
        return false;
    };
    Par_generaux p{};
    const QString name = o.value(QStringLiteral("nom_installation")).toString();
    if (name.size() > Name_Width)
        return fail(QStringLiteral("installation name \"%1\" longer than 30").arg(name));
    // Text fields are stored as the console writes them: padded with blanks.
    conv_string_t7300(name.leftJustified(Name_Width), Name_Width, p.Nom_Installation);

    int trace = 0, minutes = 0, messages = 0, calls = 0;
    if (!seedInt(o, "mode_trace", 0, trace) || !seedInt(o, "tps_max_com", 0, minutes) ||
        !seedInt(o, "langue_annonces", 0, messages) || !seedInt(o, "langue_com", 0, calls))
        return fail(QStringLiteral("mode_trace, tps_max_com, langue_annonces and langue_com are "
                                   "whole numbers"));
    if (!seedFlag(o, "acces_editeur", p.Acces_Editeur) ||
        !seedFlag(o, "sortie_imprimante", p.Sortie_Imprimante))
        return fail(QStringLiteral("acces_editeur and sortie_imprimante are true or false"));
    // Out of range values are caught below; these only keep them out of range.
    const auto narrow = [](int v) {
        return static_cast<int16_t>(std::clamp(v, -1, static_cast<int>(SHRT_MAX)));
    };
    p.Mode_Trace = narrow(trace);
    p.Tps_Max_Com = narrow(minutes);
    p.Langue_Annonces = narrow(messages);
    p.Langue_Com = narrow(calls);

    p.Heure_Retour = No_Return;
    p.Minute_Retour = No_Return;
    const QJsonValue at = o.value(QStringLiteral("retour_systeme"));
    if (!at.isUndefined() && !at.isNull()) {
        const QTime time = QTime::fromString(at.toString(), QStringLiteral("HH:mm"));
        if (!time.isValid())
            return fail(QStringLiteral("retour_systeme \"%1\" is not hh:mm").arg(at.toString()));
        p.Heure_Retour = static_cast<int16_t>(time.hour());
        p.Minute_Retour = static_cast<int16_t>(time.minute());
    }
    static const char* const days[] = {"lundi",    "mardi",  "mercredi", "jeudi",
                                       "vendredi", "samedi", "dimanche"};
    for (const QJsonValue v : o.value(QStringLiteral("jours_retour")).toArray()) {
        const auto day = std::find_if(std::begin(days), std::end(days), [&](const char* d) {
            return v.toString().compare(QLatin1String(d), Qt::CaseInsensitive) == 0;
        });
        if (day == std::end(days))
            return fail(QStringLiteral("jours_retour: \"%1\" is not a day, lundi to dimanche")
                            .arg(v.toString()));
        p.Jours_Retour[day - std::begin(days)] = -1;
    }
    if (!isValid(p))
        return fail(QStringLiteral("mode_trace 0 or 1, tps_max_com 0 to 540, languages 0 to 6"));
    return setParameters(p) || fail(QStringLiteral("cannot store"));
}

bool Admin::seedLanguages(const QJsonValue& languages, QString& error)
{
    QByteArray installed(Nb_Languages, '\0');
    const QJsonArray list = languages.toArray();
    for (const QJsonValue v : list) {
        const int language = v.toInt(-1);
        if (!v.isDouble() || language < 0 || language >= Nb_Languages || installed[language]) {
            error = QStringLiteral("langues_installees: language numbers 0 to 6, each once");
            return false;
        }
        installed[language] = 1;
    }
    if (list.isEmpty()) {
        error = QStringLiteral("langues_installees: a server holds one language at least");
        return false;
    }
    return store_.setRecord(Languages_Kind, Only_Key, installed);
}

bool Admin::seedCounters(const QJsonObject& o, QString& error)
{
    const auto fail = [&](const QString& why) {
        error = QStringLiteral("compteurs: ") + why;
        return false;
    };
    Compteur c{};
    const QString reset = o.value(QStringLiteral("initialisation")).toString();
    // Date and time apart: a naive time may fall in a gap of the local clock.
    const QDate day = QDate::fromString(reset.section(u' ', 0, 0), QStringLiteral("dd/MM/yyyy"));
    const QTime time = QTime::fromString(reset.section(u' ', 1), QStringLiteral("HH:mm"));
    if (!day.isValid() || !time.isValid())
        return fail(QStringLiteral("initialisation \"%1\" is not dd/mm/yyyy hh:mm").arg(reset));
    const QJsonArray list = o.value(QStringLiteral("liste")).toArray();
    if (list.size() > Nb_Counters)
        return fail(QStringLiteral("64 counters at most"));
    for (Groupe_Compteurs& g : c.Groupe) {
        g.Jour_Init = static_cast<int16_t>(day.day());
        g.Mois_Init = static_cast<int16_t>(day.month());
        g.Annee_Init = static_cast<int16_t>(day.year());
        g.Heure_Init = static_cast<int16_t>(time.hour());
        g.Minute_Init = static_cast<int16_t>(time.minute());
        for (auto& label : g.Libelle)
            conv_string_t7300(QString(Label_Width, u' '), Label_Width, label);
    }
    for (int i = 0; i < list.size(); ++i) {
        // Each counter is [label, total].
        const QJsonArray entry = list.at(i).toArray();
        const QString label = entry.at(0).toString();
        const double total = entry.at(1).toDouble(std::nan(""));
        if (entry.size() != 2 || !entry.at(0).isString() || label.size() > Label_Width ||
            total != std::floor(total) || total < INT32_MIN || total > INT32_MAX)
            return fail(QStringLiteral("entry %1: [label of 16 characters at most, whole total]")
                            .arg(i + 1));
        Groupe_Compteurs& g = c.Groupe[i / Counters_Per_Group];
        conv_string_t7300(label.leftJustified(Label_Width), Label_Width,
                          g.Libelle[i % Counters_Per_Group]);
        g.Total[i % Counters_Per_Group] = static_cast<int32_t>(total);
    }
    return setCounters(c) || fail(QStringLiteral("cannot store"));
}

} // namespace emu
