/*
 * Builds, checks and names the records of announcements and applications, and maintains the
 * announcements' voice files in the FTP tree. The blank builders fill a record from a
 * ServerObject, and the refusal functions return the first reason they find against a record, or
 * an empty string when it is accepted. Handlers and seeding run that check before they copy the
 * record's name and date back to the object. The voice file functions all go through one path
 * helper and do nothing when the store has no FTP root. Records are only built here; the callers
 * store them.
 */
#include "emulator/VoiceRecords.h"

#include <algorithm>
#include <iterator>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/Prx.h"
#include "protocol/Texte.h"

namespace emu {
namespace {

// Used both to read and to write header dates: a header in another format fails to parse and
// objectDate then gives today.
const QString Header_Date_Format = QStringLiteral("dd/MM/yyyy");

constexpr int16_t Codings[] = {0x3400, 0x3600, 0x3000, 0x3800, 0x3A00};
constexpr int16_t Gains[] = {0x4000, 0x4100, 0x4200, 0x4F00, 0x4E00};
// Must stay one of Gains, or a record from blankAnnouncement would be refused.
constexpr int16_t No_Gain = 0x4000;

constexpr int Max_Connection = 540;
constexpr int Max_Digit_Delay = 99;
constexpr int Max_Class = 9;
constexpr int Max_Trace = 2;

template <size_t N> QString labelOf(const char (&field)[N])
{
    // The length goes along because putLabel fills the field to its end and leaves no terminating
    // zero.
    return Sans_Blancs_Finaux(Texte_Affiche(field, N));
}

template <typename T> void stamp(T& record, const QDate& date)
{
    record.Jour = static_cast<int16_t>(date.day());
    record.Mois = static_cast<int16_t>(date.month());
    record.Annee = static_cast<int16_t>(date.year());
}

// Takes tables of exactly five words, so a longer table needs this signature changed, and the
// lists in the refusal texts with it.
bool isWord(const int16_t (&table)[5], int16_t word)
{
    return std::find(std::begin(table), std::end(table), word) != std::end(table);
}

void setApplicationIdentity(Par_Application& record, const ServerObject& application)
{
    record.Numero_Appli = static_cast<int16_t>(application.number);
    putLabel(record.Libelle_Appli, application.name);
}

// Blanks behind the text of a 16-byte field become 0xFF.
void erasePadding(char (&field)[Largeur_Donnee])
{
    // "AB" and 14 blanks bring end from 16 down to 2, and bytes 2 to 15 become 0xFF. Blanks inside
    // the text stay, and a field of blanks alone is erased whole. A second run changes nothing.
    int end = Largeur_Donnee;
    while (end > 0 && (field[end - 1] == ' ' || field[end - 1] == '\0'))
        --end;
    std::memset(field + end, 0xFF, static_cast<size_t>(Largeur_Donnee - end));
}

} // namespace

QDate recordDate(int16_t day, int16_t month, int16_t year)
{
    // QDate does not roll over: 31/2 gives an invalid date, which the refusal functions test for.
    return {year, month, day};
}

QDate objectDate(const ServerObject& object)
{
    const QDate date = QDate::fromString(object.date, Header_Date_Format);
    // The fallback is the host's date, not the Admin clock that stamps cleared and copied
    // announcements.
    return date.isValid() ? date : QDate::currentDate();
}

QString headerDate(const QDate& date)
{
    return date.toString(Header_Date_Format);
}

QString announcementPath(int number, int language)
{
    // Number 42 in language 1 gives "prx/1/00042.prx". Five digits is a minimum width; a longer
    // number is not cut.
    return QStringLiteral("prx/%1/%2.prx").arg(language).arg(number, 5, 10, QLatin1Char('0'));
}

namespace {

// The voice file's full path; empty when the store serves no FTP tree.
QString voiceFile(const Store& store, int number, int language)
{
    // Without this test an empty root would make QDir use the working directory.
    if (store.ftpRoot().isEmpty())
        return {};
    return QDir(store.ftpRoot()).filePath(announcementPath(number, language));
}

} // namespace

bool replaceFile(const QString& path, const QByteArray& content)
{
    // QSaveFile does not create folders, so they must exist before it opens.
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QSaveFile file(path);
    // A short write skips commit, and the file already at the path stays as it was.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() &&
           file.commit();
}

bool clearVoiceFile(const Store& store, int number, int language, int16_t coding)
{
    const QString path = voiceFile(store, number, language);
    // Having no tree counts as success, so the caller goes on to store the record.
    if (path.isEmpty())
        return true;
    QByteArray header(prx::Taille_Entete, '\0');
    // The coding is written low byte first: 0x3400 becomes 00 34. The rest of the header stays
    // zero.
    const auto word = static_cast<uint16_t>(coding);
    header[0] = static_cast<char>(word & 0xFF);
    header[1] = static_cast<char>(word >> 8);
    return replaceFile(path, header);
}

bool copyVoiceFile(const Store& store, int number, int language, int toNumber, int toLanguage)
{
    const QString from = voiceFile(store, number, language);
    if (from.isEmpty())
        return true;
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return !source.exists();
    return replaceFile(voiceFile(store, toNumber, toLanguage), source.readAll());
}

void removeVoiceFile(const Store& store, int number, int language)
{
    const QString path = voiceFile(store, number, language);
    if (!path.isEmpty())
        QFile::remove(path);
}

Annonce blankAnnouncement(const ServerObject& announcement)
{
    Annonce record{};
    stamp(record, objectDate(announcement));
    putLabel(record.Libelle_Annonce, announcement.name);
    record.Codage = Normal_Coding;
    record.Gain = No_Gain;
    return record;
}

void stampAnnouncement(Annonce& record, const QDate& date)
{
    stamp(record, date);
}

QString announcementName(const Annonce& record)
{
    return labelOf(record.Libelle_Annonce);
}

QString announcementRefusal(const Annonce& record)
{
    // The cast to unsigned makes a negative word print as four digits, -1 as 0xffff.
    if (!isWord(Codings, record.Codage))
        return QStringLiteral("codage: 0x%1 is none of the codings 0x3400, 0x3600, 0x3000, "
                              "0x3800, 0x3A00")
            .arg(static_cast<uint16_t>(record.Codage), 4, 16, QLatin1Char('0'));
    if (!isWord(Gains, record.Gain))
        return QStringLiteral("gain: 0x%1 is none of the gains 0x4000, 0x4100, 0x4200, 0x4F00, "
                              "0x4E00")
            .arg(static_cast<uint16_t>(record.Gain), 4, 16, QLatin1Char('0'));
    if (record.Duree < 0)
        return QStringLiteral("duree: a length of 0 or more");
    if (!recordDate(record.Jour, record.Mois, record.Annee).isValid())
        return QStringLiteral("jour, mois, annee: %1/%2/%3 is no date")
            .arg(record.Jour)
            .arg(record.Mois)
            .arg(record.Annee);
    return {};
}

Par_Application blankApplication(const ServerObject& application)
{
    Par_Application record{};
    setApplicationIdentity(record, application);
    stamp(record, objectDate(application));
    // Only No_Cell skips the cell lookup in applicationRefusal; a field left at zero would be
    // looked up as a reference.
    record.Cellule_Debut = No_Cell;
    record.Cellule_Fin = No_Cell;
    std::memset(record.Donnees, 0xFF, sizeof record.Donnees);
    return record;
}

QByteArray newApplicationRecord(const ServerObject& application,
                                const std::optional<QByteArray>& model)
{
    // A missing model and one of the wrong size both end as an empty optional, hence a blank
    // record.
    auto record = model ? unpacked<Par_Application>(*model) : std::nullopt;
    if (!record)
        return packed(blankApplication(application));
    // The number must be replaced, since applicationRefusal rejects a record that carries another
    // application's. Cells, limits and data stay the model's.
    setApplicationIdentity(*record, application);
    stamp(*record, objectDate(application));
    return packed(*record);
}

QString applicationName(const Par_Application& record)
{
    return labelOf(record.Libelle_Appli);
}

void eraseDataPadding(Par_Application& record)
{
    for (Donnee& d : record.Donnees) {
        erasePadding(d.Libelle);
        erasePadding(d.Valeur);
    }
}

QString applicationRefusal(const Par_Application& record, int number,
                           const std::function<bool(int)>& isCell)
{
    // A record never moves an application to another number.
    if (record.Numero_Appli != number)
        return QStringLiteral("numero: %1 is not the application's number %2")
            .arg(record.Numero_Appli)
            .arg(number);
    if (!recordDate(record.Jour, record.Mois, record.Annee).isValid())
        return QStringLiteral("jour, mois, annee: %1/%2/%3 is no date")
            .arg(record.Jour)
            .arg(record.Mois)
            .arg(record.Annee);
    // One table gives all four fields the same inclusive check: a temps_cnx of 540 passes, 541 is
    // refused with its name and range.
    const struct
    {
        const char* field;
        int value;
        int max;
    } ranges[] = {{"temps_cnx", record.Temps_Cnx, Max_Connection},
                  {"delai_chiffre", record.Delai_Chiffre, Max_Digit_Delay},
                  {"classe", record.Classe_Appli, Max_Class},
                  {"trace", record.Trace_Appli, Max_Trace}};
    for (const auto& r : ranges) {
        if (r.value < 0 || r.value > r.max)
            return QStringLiteral("%1: %2 is outside 0 to %3")
                .arg(QLatin1String(r.field))
                .arg(r.value)
                .arg(r.max);
    }
    for (const auto& [field, cell] : {std::pair{"cellule_debut", record.Cellule_Debut},
                                      std::pair{"cellule_fin", record.Cellule_Fin}}) {
        // Writing looks the reference up in the store, while seeding passes a test that accepts
        // any.
        if (cell != No_Cell && !isCell(cell))
            return QStringLiteral("%1: no cell has the reference %2")
                .arg(QLatin1String(field))
                .arg(cell);
    }
    return {};
}

} // namespace emu
