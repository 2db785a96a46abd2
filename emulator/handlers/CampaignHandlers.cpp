// The campaign requests: the lists of descriptors (220), call lists (230),
// campaigns (240) and the campaigns of one descriptor (242), 170 entries a
// page; the reading (221) and writing (222) of one descriptor; the label of an information to
// broadcast (233); where a call list lies (234); the deletion of a descriptor or a call list (244);
// the next free index of a descriptor's campaigns (245). And the seeding of the descriptors, call
// lists and campaigns.
//
// Descriptors and call lists are files of the FTP tree, where the console
// fetches and sends them: ftp/DESCR/NAME and ftp/LISTES/NAME, NAME being the
// object's name exactly as the console names it, extension included. The
// model descriptor "MODELE.fdc" is the file ftp/DESCR/MODELE.fdc, and a
// descriptor named "PROMO" the file ftp/DESCR/PROMO. Names match case for
// case. A store that serves no FTP tree has none of them. A name is at most
// 13 characters; one that holds "/", "\" or ".." names nothing, so that no
// request reaches outside its folder. A file of the folder whose name is no
// such name is not listed.
//
// Campaigns live in the store: kind "campagne", key the campaign's name
// (descriptor name, a point, its index 0 to 999), data the packed Res_Glob
// of its global results, whose label and state the lists and the deletion
// read.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <variant>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include "emulator/Admin.h"
#include "emulator/CampaignRun.h"
#include "emulator/Descriptors.h"
#include "emulator/Dispatcher.h"
#include "emulator/Links.h"
#include "emulator/Objects.h"
#include "emulator/Pages.h"
#include "emulator/Seeder.h"
#include "emulator/Store.h"
#include "emulator/Subsystems.h"
#include "emulator/VoiceRecords.h"
#include "protocol/Bloc.h"
#include "protocol/Campagne.h"
#include "protocol/ParApplication.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"

namespace emu {
namespace {

const QString Kind_Campaign = QStringLiteral("campagne");
// How a launched campaign runs (CampaignRun), by the campaign's name.
const QString Kind_Run = QStringLiteral("campagne_run");
const QString Pace_Setting = QStringLiteral("campaign_pace");
// The results file of a campaign given whole, when its seed gives one.
const QString Kind_Results = QStringLiteral("campagne_res");
const QString Descriptor_Folder = QStringLiteral("DESCR");
const QString List_Folder = QStringLiteral("LISTES");

const QString Member_Descriptors = QStringLiteral("descripteurs");
const QString Member_Lists = QStringLiteral("listes");
const QString Member_Campaigns = QStringLiteral("campagnes");

constexpr int Max_Campaign_Index = 999;
// Campaign states: a campaign none, deferred, running, stopped or
// suspended is not finished; one finished (4) or never started (0) no
// longer holds its descriptor.
constexpr int State_None = 0;
constexpr int State_Finished = 4;
constexpr int Max_State = 5;

// Request 244's kinds.
constexpr int Delete_Descriptor = 0;
constexpr int Delete_List = 1;

// Request 233's natures of the information.
constexpr int Nature_Voice = 0;
constexpr int Nature_Paging = 2;

// Texts of the answers.
constexpr int Filter_Width = Largeur_Nom_Campagne;
constexpr int Entry_Label_Width = sizeof(Entree_Campagne::Libelle);
constexpr int Label_Width = 30;
constexpr int Path_Width = 30;
constexpr int List_Path_Offset = 64;
constexpr int List_Folder_Offset = 128;

// The name a request carries in its field: up to its first zero byte,
// without blanks around it.
QString nameIn(const void* field, int width)
{
    return conv_byte_string(field, width).trimmed();
}

// A name that may name a file of a campaign folder, and that a request can
// carry: a request's name ends at its first zero byte and loses the blanks
// around it, so a name holding a zero or starting or ending with a blank
// could never be asked for.
bool isObjectName(const QString& name)
{
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') ||
        name.contains(QLatin1String("..")) || name.contains(QChar(0)) || name != name.trimmed())
        return false;
    const QByteArray bytes = Encode_Cp1252(name);
    return bytes.size() <= Largeur_Nom_Campagne && Decode_Cp1252(bytes) == name;
}

// The folder of the FTP tree; empty when the store serves none.
QString folderOf(const Store& store, const QString& folder)
{
    if (store.ftpRoot().isEmpty())
        return {};
    return QDir(store.ftpRoot()).filePath(folder);
}

// The file an object's name gives; empty when it names none.
QString fileOf(const Store& store, const QString& folder, const QString& name)
{
    const QString dir = folderOf(store, folder);
    if (dir.isEmpty() || !isObjectName(name))
        return {};
    return QDir(dir).filePath(name);
}

bool isFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The objects of a folder, by name.
std::vector<QString> namesIn(const Store& store, const QString& folder)
{
    const QString dir = folderOf(store, folder);
    if (dir.isEmpty())
        return {};
    std::vector<QString> names;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::NoDotAndDotDot)) {
        if (isObjectName(name))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A descriptor file's label; empty for a file that is no descriptor.
QString descriptorLabel(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != Taille_Donnees_Descr)
        return {};
    Descr descr;
    int lists = 0;
    if (Lit_Descr(file.readAll(), descr, lists) != Refus_Campagne::Aucun)
        return {};
    return conv_byte_string(descr.Libelle_Desc, Largeur_Libelle_Descr);
}

// A call-list file's label; empty for a file that is no call list.
QString listLabel(const QString& path)
{
    Entete_Liste2 header{};
    if (Lit_Entete_Liste2(path, header) != Refus_Campagne::Aucun)
        return {};
    return conv_byte_string(header.Libelle, Largeur_Libelle_Liste);
}

// ---- Campaigns -------------------------------------------------------------

struct Campaign
{
    QString descriptor;
    int index{0};
    Res_Glob results{};
    // A launched campaign runs by the clock; one given whole by a seed has
    // none and keeps its results as given.
    std::optional<CampaignRun> run{};
    RunState state{};

    QString name() const { return descriptor + u'.' + QString::number(index); }
    // When it started: a campaign given whole comes before every other.
    qint64 started() const
    {
        return run && !run->periods.empty() ? run->periods.front().from
                                            : std::numeric_limits<qint64>::min();
    }
};

// A campaign's name split into its descriptor and its index.
std::optional<std::pair<QString, int>> splitName(const QString& name)
{
    const qsizetype point = name.lastIndexOf(u'.');
    if (point <= 0)
        return std::nullopt;
    bool ok = false;
    const int index = name.mid(point + 1).toInt(&ok);
    if (!ok || index < 0 || index > Max_Campaign_Index ||
        name.mid(point + 1) != QString::number(index))
        return std::nullopt;
    return std::pair{name.left(point), index};
}

// Calls a second of the campaigns that run (the --pace option).
int paceOf(const Store& store)
{
    bool ok = false;
    const int pace = store.setting(Pace_Setting, QStringLiteral("1")).toInt(&ok);
    return ok && pace >= 0 ? pace : 1;
}

qint64 nowOf(Store& store)
{
    return Admin(store).clock().toMSecsSinceEpoch();
}

// When a request (a launch, a resume) asks for its trunk group: the server's
// clock, but after every period asked before, so that two requests of one
// millisecond keep their order.
qint64 askedNow(Store& store)
{
    qint64 asked = nowOf(store);
    for (const auto& [key, bytes] : store.records(Kind_Run)) {
        if (const auto run = unpackRun(bytes)) {
            for (const RunPeriod& p : run->periods) {
                if (p.asked)
                    asked = std::max(asked, *p.asked + 1);
            }
        }
    }
    return asked;
}

// Every campaign the store holds, by descriptor then index, as it stands
// on the server's clock; a damaged one is left out.
std::vector<Campaign> campaigns(Store& store)
{
    std::map<QString, CampaignRun> runs;
    for (const auto& [key, bytes] : store.records(Kind_Run)) {
        if (auto run = unpackRun(bytes))
            runs.emplace(key, std::move(*run));
    }
    const qint64 now = nowOf(store);
    const int pace = paceOf(store);
    // A campaign given whole that runs holds its trunk group for good.
    std::set<int> heldForGood;
    for (const auto& [key, bytes] : store.records(Kind_Campaign)) {
        const auto results = unpacked<Res_Glob>(bytes);
        if (results && !runs.contains(key) &&
            (results->Etat == Campaign_Running || results->Etat == Campaign_Suspended))
            heldForGood.insert(results->Faisceau);
    }
    const std::map<QString, Begins> begins = schedule(runs, heldForGood, now, pace);
    std::vector<Campaign> all;
    for (const auto& [key, bytes] : store.records(Kind_Campaign)) {
        const auto parts = splitName(key);
        auto results = unpacked<Res_Glob>(bytes);
        if (!parts || !results)
            continue;
        Campaign c{parts->first, parts->second, *results};
        if (const auto it = runs.find(key); it != runs.end()) {
            c.run = it->second;
            c.state = evaluate(key, *c.run, now, pace, begins.at(key));
            c.results = globalResults(*c.run, c.state);
        }
        all.push_back(std::move(c));
    }
    std::sort(all.begin(), all.end(), [](const Campaign& a, const Campaign& b) {
        return std::pair{a.descriptor, a.index} < std::pair{b.descriptor, b.index};
    });
    return all;
}

bool isUnfinished(const Campaign& c)
{
    return c.results.Etat != State_None && c.results.Etat != State_Finished;
}

// Running or suspended: it holds its trunk group.
bool holdsTrunkGroup(const Campaign& c)
{
    return c.results.Etat == Campaign_Running || c.results.Etat == Campaign_Suspended;
}

// The campaign that holds trunk group `group` now, if any.
const Campaign* holderOf(const std::vector<Campaign>& all, int group, const QString& except = {})
{
    const Campaign* holder = nullptr;
    for (const Campaign& c : all) {
        if (c.results.Faisceau == group && holdsTrunkGroup(c) && c.name() != except &&
            (!holder || c.started() > holder->started()))
            holder = &c;
    }
    return holder;
}

const Campaign* find(const std::vector<Campaign>& all, const QString& name)
{
    const auto it =
        std::find_if(all.begin(), all.end(), [&](const Campaign& c) { return c.name() == name; });
    return it == all.end() ? nullptr : &*it;
}

// ---- Lists -----------------------------------------------------------------

struct ListEntry
{
    QString name;
    QString label;
};

void putEntry(const ListEntry& e, uint8_t* at)
{
    auto* entry = reinterpret_cast<Entree_Campagne*>(at);
    conv_string_byte(e.name, sizeof entry->Nom, entry->Nom);
    conv_string_byte(e.label, Entry_Label_Width, entry->Libelle);
    std::memset(entry->Reserve, 0, sizeof entry->Reserve);
}

// The part of `all` from `first`, `size` entries at most.
template <typename T> std::vector<T> slice(const std::vector<T>& all, int first, int size)
{
    const auto from = all.begin() + std::min<qsizetype>(first, std::ssize(all));
    const auto to = from + std::min<qsizetype>(size, all.end() - from);
    return {from, to};
}

// A folder's files, labelled by `label` (only those of the page are read).
Answer listFiles(Context& ctx, const QString& folder, QString (*label)(const QString&))
{
    const QString dir = folderOf(ctx.store, folder);
    return page<Entree_Campagne>(
        ctx.request, Nb_Entrees_Campagne,
        [&](int first, int size) {
            std::vector<ListEntry> entries;
            for (const QString& name : slice(namesIn(ctx.store, folder), first, size))
                entries.push_back({name, label(QDir(dir).filePath(name))});
            return entries;
        },
        putEntry);
}

Answer listDescriptors(Context& ctx)
{
    return listFiles(ctx, Descriptor_Folder, descriptorLabel);
}

Answer listCallLists(Context& ctx)
{
    return listFiles(ctx, List_Folder, listLabel);
}

// The campaigns, all or those of the descriptor `only`.
Answer listCampaigns(Context& ctx, const std::optional<QString>& only)
{
    std::vector<ListEntry> entries;
    for (const Campaign& c : campaigns(ctx.store)) {
        if (!only || c.descriptor == *only)
            entries.push_back(
                {c.name(), conv_byte_string(c.results.Libelle, sizeof c.results.Libelle)});
    }
    return page<Entree_Campagne>(
        ctx.request, Nb_Entrees_Campagne,
        [&](int first, int size) { return slice(entries, first, size); }, putEntry);
}

// ---- One descriptor --------------------------------------------------------

// Request 221: the descriptor's file as the data area, its count of call
// lists in Val_Retour (at most the 401 a descriptor holds), its name echoed
// without blanks around it. A name that names no file is missing; a file
// that is not a descriptor's size cannot be read.
Answer readDescriptor(Context& ctx)
{
    const QString name = nameIn(ctx.request.Entete.Nom_Requete, Largeur_Nom_Campagne);
    const auto echo = [&](Answer a) {
        conv_string_byte(name, Largeur_Nom_Campagne, a.bloc.Entete.Nom_Requete);
        return a;
    };
    const QString path = fileOf(ctx.store, Descriptor_Folder, name);
    if (!isFile(path))
        return echo(answerRefused(ctx.request, Err_Introuvable));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return echo(answerRefused(ctx.request, Err_Acces_Disque));
    const QByteArray bytes = file.read(Taille_Donnees_Descr + 1);
    if (bytes.size() != Taille_Donnees_Descr)
        return echo(answerRefused(ctx.request, Err_Acces_Disque));
    Answer a = echo(answerOk(ctx.request));
    std::memcpy(a.bloc.Data, bytes.constData(), Taille_Donnees_Descr);
    a.dataLength = Taille_Donnees_Descr;
    uint16_t lists = 0;
    std::memcpy(&lists, bytes.constData() + offsetof(Descr_Donnees, Nb_Listes), sizeof lists);
    a.bloc.Entete.Val_Retour = std::min<int>(lists, Nb_Listes_Descr);
    return a;
}

// Request 222: the descriptor, once checked, becomes its file whole, as
// sent. The file is replaced at once or not at all: a refused or failed
// write leaves the one before.
Answer writeDescriptor(Context& ctx)
{
    const Bloc_Entete& h = ctx.request.Entete;
    // The console sends 512 + the descriptor, whose size class carries it;
    // a smaller one came without it.
    const qsizetype sent =
        std::clamp<qsizetype>(h.Classe_Taille - Taille_Entete, 0, Taille_Donnees_Descr);
    const QByteArrayView data(ctx.request.Data, sent);
    if (const int refusal = descriptorRefusal(h, data))
        return answerRefused(ctx.request, refusal);
    const QString path =
        fileOf(ctx.store, Descriptor_Folder, conv_byte_string(h.Nom_Requete, Largeur_Nom_Campagne));
    if (path.isEmpty() || !replaceFile(path, data.toByteArray()))
        return answerRefused(ctx.request, Err_Acces_Disque);
    return answerOk(ctx.request);
}

// ---- Look-ups --------------------------------------------------------------

// Request 233: the label of the information Ident_Objet of nature
// Val_Retour: an announcement by its reference (its number), or a
// radio-paging sequence 1 to 16 of application number Val_Retour2, its
// erased bytes read as blanks.
Answer informationLabel(Context& ctx)
{
    const Bloc_Entete& h = ctx.request.Entete;
    const Objects objects(ctx.store);
    QString label;
    if (h.Val_Retour == Nature_Voice) {
        const int language =
            h.Langue_Objet >= 0 && h.Langue_Objet < Nb_Languages ? h.Langue_Objet : -1;
        const auto announcement = objects.byNumber(Kind_Announcement, h.Ident_Objet, language);
        if (!announcement)
            return answerRefused(ctx.request, Err_Introuvable);
        label = announcement->name;
    } else if (h.Val_Retour == Nature_Paging) {
        if (h.Ident_Objet < 1 || h.Ident_Objet > Nb_Donnees_Application)
            return answerRefused(ctx.request, Err_Parametrage);
        const auto application = objects.byNumber(Kind_Application, h.Val_Retour2);
        if (!application)
            return answerRefused(ctx.request, Err_Introuvable);
        const auto bytes = objects.ownRecord(*application);
        const auto record =
            bytes ? unpacked<Par_Application>(*bytes) : blankApplication(*application);
        if (!record)
            return answerRefused(ctx.request, Err_Acces_Disque);
        const Donnee& pair = record->Donnees[h.Ident_Objet - 1];
        label = Texte_Affiche(pair.Libelle, sizeof pair.Libelle);
    } else {
        return answerRefused(ctx.request, Err_Parametrage);
    }
    Answer a = answerOk(ctx.request);
    conv_string_byte(label, Label_Width, a.bloc.Data);
    a.dataLength = Label_Width;
    return a;
}

// Request 234: where the call list of that name lies, and its label.
// Val_Retour 1 when there is no such file (the console then offers to
// create it at the path given). A name that names nothing gets no path.
Answer listLocation(Context& ctx)
{
    const QString name = nameIn(ctx.request.Entete.Nom_Requete, Largeur_Nom_Campagne);
    const QString path = fileOf(ctx.store, List_Folder, name);
    const bool found = isFile(path);
    const QString folder = u'/' + List_Folder + u'/';
    Answer a = answerOk(ctx.request);
    conv_string_byte(found ? listLabel(path) : QString(), Label_Width, a.bloc.Data);
    conv_string_byte(isObjectName(name) ? folder + name : QString(), Path_Width,
                     a.bloc.Data + List_Path_Offset);
    conv_string_byte(folder, Path_Width, a.bloc.Data + List_Folder_Offset);
    a.bloc.Entete.Val_Retour = found ? 0 : 1;
    a.dataLength = List_Folder_Offset + Path_Width;
    return a;
}

// Request 244: the descriptor (Type_Objet 0) or call list (1) of that name
// goes. A descriptor that a campaign not yet finished runs from stays.
Answer deleteObject(Context& ctx)
{
    const Bloc_Entete& h = ctx.request.Entete;
    if (h.Type_Objet != Delete_Descriptor && h.Type_Objet != Delete_List)
        return answerRefused(ctx.request, Err_Parametrage);
    const bool descriptor = h.Type_Objet == Delete_Descriptor;
    const QString name = nameIn(h.Nom_Requete, sizeof h.Nom_Requete);
    const QString path = fileOf(ctx.store, descriptor ? Descriptor_Folder : List_Folder, name);
    if (!isFile(path))
        return answerRefused(ctx.request, Err_Introuvable);
    if (descriptor) {
        const auto all = campaigns(ctx.store);
        if (std::any_of(all.begin(), all.end(),
                        [&](const Campaign& c) { return c.descriptor == name && isUnfinished(c); }))
            return answerRefused(ctx.request, Err_Parametrage);
    }
    if (!QFile::remove(path))
        return answerRefused(ctx.request, Err_Acces_Disque);
    return answerOk(ctx.request);
}

// Request 245: the index the descriptor's next campaign takes, one above
// its highest (1 for its first); none is left past 999.
Answer nextCampaignIndex(Context& ctx)
{
    const QString name =
        nameIn(ctx.request.Entete.Nom_Requete, sizeof ctx.request.Entete.Nom_Requete);
    if (!isObjectName(name))
        return answerRefused(ctx.request, Err_Parametrage);
    int highest = 0;
    for (const Campaign& c : campaigns(ctx.store)) {
        if (c.descriptor == name)
            highest = std::max(highest, c.index);
    }
    if (highest >= Max_Campaign_Index)
        return answerRefused(ctx.request, Err_Parametrage);
    Answer a = answerOk(ctx.request);
    a.bloc.Entete.Val_Retour = highest + 1;
    return a;
}

// ---- Launch and supervision -----------------------------------------------

// Refusals of the launch, the results and the commands.
constexpr int Err_Campaign_Parameter = 0xFFEF;
constexpr int Err_Campaign_Start = 0xFFEC;
constexpr int Err_Campaign_No_Criterion = 0xFFE8;
constexpr int Err_Campaign_Creation = 0xFFE7;
constexpr int Err_Campaign_Not_Over = 0xFFE6;
constexpr int Err_Campaign_Lists = 0xFFE5;
constexpr int Err_Campaign_Unknown = 0xFFE4;
constexpr int Err_Campaign_Exists = 0xFFE3;

// Request 241's reference index of a new launch.
constexpr int No_Reference = 9999;
// Request 211 and 214's Index_Debut when the name is the campaign's label.
constexpr int By_Label = 1000;
// Request 213's actions.
constexpr int Command_Stop = 1;
constexpr int Command_Resume = 2;
constexpr int Trunk_Groups = 4;
constexpr int Label_In_Request = 16;

// Request 210's entry of one trunk group.
constexpr int Trunk_Entry_Size = 64;
constexpr int Trunk_State_Offset = 36;

const QString Results_Folder = QStringLiteral("RESULTATS");
// Request 214 counts the destinations in 16 bits.
constexpr std::size_t Max_Destinations_Counted = 32767;

// A descriptor's file read whole, with its count of call lists in use.
std::optional<std::pair<Descr, int>> descriptorFile(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::pair<Descr, int> read{};
    if (Lit_Descr(file.read(Taille_Donnees_Descr + 1), read.first, read.second) !=
        Refus_Campagne::Aucun)
        return std::nullopt;
    return read;
}

// The destinations of a descriptor's call lists, in order; nothing when a
// list is missing or is no call list.
std::optional<std::vector<Liste2>> destinationsOf(const Store& store, const Descr& descr, int lists)
{
    std::vector<Liste2> all;
    for (int i = 0; i < lists; ++i) {
        const QString name =
            conv_byte_string(descr.Listes[i].Nom_Liste, Largeur_Nom_Campagne).trimmed();
        QFile file(fileOf(store, List_Folder, name));
        if (!isFile(file.fileName()) || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        Fichier_Liste2 list;
        if (Lit_Fichier_Liste2(file.readAll(), list) != Refus_Campagne::Aucun)
            return std::nullopt;
        all.insert(all.end(), list.Enregistrements.begin(), list.Enregistrements.end());
        // Past what a results file counts, the rest is not read.
        if (all.size() > Max_Destinations_Counted)
            break;
    }
    return all;
}

// Request 241's packed start: year x 65536 + month x 256 + day, hours x
// 16777216 + minutes x 65536. Nothing for a day or a time that is none.
std::optional<qint64> startOf(const Bloc_Entete& h)
{
    const auto date = static_cast<uint32_t>(h.Index_Debut);
    const auto time = static_cast<uint32_t>(h.Nb_Max);
    const QDate day(static_cast<int>(date >> 16), static_cast<int>((date >> 8) & 0xFF),
                    static_cast<int>(date & 0xFF));
    const int hours = static_cast<int>(time >> 24);
    const int minutes = static_cast<int>((time >> 16) & 0xFF);
    if (!Admin::isSettable(day, QTime(hours, minutes)) || hours > 23 || minutes > 59)
        return std::nullopt;
    return QDateTime(day, QTime(hours, minutes), Qt::UTC).toMSecsSinceEpoch();
}

bool storeRun(Store& store, const QString& name, const CampaignRun& run)
{
    Res_Glob record = globalResults(run, RunState{});
    return store.setRecord(Kind_Run, name, packRun(run)) &&
           store.setRecord(Kind_Campaign, name, record);
}

// The destinations of a relaunch: those of the descriptor's campaign of
// index Ref_Cible, stopped or finished, whose calls fall under a criterion
// ticked in the request's data bytes 0 to 10, with their records as they
// stand there. A campaign given whole is judged by its destinations' file.
std::variant<std::vector<Liste2>, int> relaunched(Context& ctx, const QString& descriptor,
                                                  const Descr& descr)
{
    const Bloc_Entete& h = ctx.request.Entete;
    if (h.Ref_Cible < 0 || h.Ref_Cible > Max_Campaign_Index)
        return Err_Campaign_Parameter;
    const auto all = campaigns(ctx.store);
    const Campaign* reference = find(all, Campaign{descriptor, h.Ref_Cible}.name());
    if (!reference)
        return Err_Campaign_Unknown;
    if (reference->results.Etat != Campaign_Stopped && reference->results.Etat != Campaign_Finished)
        return Err_Campaign_Not_Over;
    RelaunchCriteria ticked{};
    for (std::size_t i = 0; i < ticked.size(); ++i)
        ticked[i] = ctx.request.Data[i] != 0;
    std::vector<Desti> results;
    int maxAttempts = descr.Nb_Max_Tentatives;
    if (reference->run) {
        results = destinationResults(*reference->run, reference->state);
        maxAttempts = reference->run->maxAttempts;
    } else if (const auto file = ctx.store.record(Kind_Results, reference->name());
               file && Lit_Fichier_Resultats(*file, results) != Refus_Campagne::Aucun) {
        return Err_Campaign_Creation;
    }
    std::vector<Liste2> chosen;
    for (const Desti& d : results) {
        if (meetsCriteria(d, maxAttempts, ticked))
            chosen.push_back(d.Destinataire);
    }
    if (chosen.empty())
        return Err_Campaign_No_Criterion;
    return chosen;
}

// Request 241: a new campaign of the descriptor Nom_Requete, index
// Ident_Objet, starting at Index_Debut / Nb_Max, on the descriptor's trunk
// group. A launch (Ref_Cible 9999) calls the destinations of the
// descriptor's call lists, a relaunch those of a reference campaign its
// criteria pick. It waits, deferred, for its start and then for its turn on
// its trunk group: while another campaign runs there, or one that came
// before it, it makes no call. The descriptor's deadline is not checked here.
Answer launchCampaign(Context& ctx)
{
    const Bloc_Entete& h = ctx.request.Entete;
    const QString descriptor = nameIn(h.Nom_Requete, Largeur_Nom_Campagne);
    const auto read = descriptorFile(fileOf(ctx.store, Descriptor_Folder, descriptor));
    if (!read || read->first.Marque_Fax == 1 || h.Ident_Objet < 0 ||
        h.Ident_Objet > Max_Campaign_Index || read->first.Faisceau < 1 ||
        read->first.Faisceau > Trunk_Groups)
        return answerRefused(ctx.request, Err_Campaign_Parameter);
    std::vector<Liste2> destinations;
    if (h.Ref_Cible == No_Reference) {
        auto listed = destinationsOf(ctx.store, read->first, read->second);
        if (!listed)
            return answerRefused(ctx.request, Err_Campaign_Lists);
        destinations = std::move(*listed);
    } else {
        auto picked = relaunched(ctx, descriptor, read->first);
        if (const int* refusal = std::get_if<int>(&picked))
            return answerRefused(ctx.request, *refusal);
        destinations = std::move(std::get<std::vector<Liste2>>(picked));
    }
    if (destinations.size() > Max_Destinations_Counted)
        return answerRefused(ctx.request, Err_Campaign_Creation);
    const QString name = Campaign{descriptor, h.Ident_Objet}.name();
    if (Encode_Cp1252(name).size() > Largeur_Nom_Campagne)
        return answerRefused(ctx.request, Err_Campaign_Parameter);
    if (ctx.store.record(Kind_Campaign, name))
        return answerRefused(ctx.request, Err_Campaign_Exists);
    const auto start = startOf(h);
    if (!start)
        return answerRefused(ctx.request, Err_Campaign_Start);
    CampaignRun run = runFromDescriptor(read->first);
    run.destinations = std::move(destinations);
    run.periods.push_back({*start, std::nullopt, askedNow(ctx.store)});
    if (!storeRun(ctx.store, name, run))
        return answerRefused(ctx.request, Err_Acces_Disque);
    return answerOk(ctx.request);
}

// Request 210: each trunk group's campaign, the one running or suspended
// there, else the latest; an idle trunk group has a blank label and state 0.
Answer trunkGroupStates(Context& ctx)
{
    const auto all = campaigns(ctx.store);
    Answer a = answerOk(ctx.request);
    for (int group = 1; group <= Trunk_Groups; ++group) {
        const Campaign* shown = holderOf(all, group);
        for (const Campaign& c : all) {
            if (!shown && c.results.Faisceau == group) {
                const Campaign* latest = &c;
                for (const Campaign& o : all) {
                    if (o.results.Faisceau == group && o.started() > latest->started())
                        latest = &o;
                }
                shown = latest;
            }
        }
        uint8_t* entry = a.bloc.Data + (group - 1) * Trunk_Entry_Size;
        conv_string_byte(shown ? shown->name() : QString(), Label_In_Request, entry);
        entry[Trunk_State_Offset] = shown ? static_cast<uint8_t>(shown->results.Etat) : 0;
    }
    a.dataLength = Trunk_Groups * Trunk_Entry_Size;
    return a;
}

// The campaign a request names: its label with Index_Debut 1000, or the
// descriptor's name with the campaign's index.
QString campaignNamed(const Bloc_Entete& h)
{
    const QString name = nameIn(h.Nom_Requete, Label_In_Request);
    if (h.Index_Debut == By_Label)
        return name;
    if (h.Index_Debut < 0 || h.Index_Debut > Max_Campaign_Index)
        return {};
    return name + u'.' + QString::number(h.Index_Debut);
}

// Request 211: the campaign's global results as they stand.
Answer campaignResults(Context& ctx)
{
    const auto all = campaigns(ctx.store);
    const Campaign* c = find(all, campaignNamed(ctx.request.Entete));
    if (!c)
        return answerRefused(ctx.request, Err_Campaign_Unknown);
    Answer a = answerOk(ctx.request);
    a.dataLength = Wr_Res_Glob(c->results, a.bloc);
    return a;
}

// Request 213: stops (Index_Debut 1) a deferred, running or suspended
// campaign, which keeps the date it stopped, or resumes (2) a stopped one,
// which waits deferred for its turn on its trunk group. The campaign is
// named by its label and must run on the trunk group Ident_Objet.
Answer commandCampaign(Context& ctx)
{
    const Bloc_Entete& h = ctx.request.Entete;
    const auto all = campaigns(ctx.store);
    const Campaign* c = find(all, nameIn(h.Nom_Requete, Label_In_Request));
    if (!c)
        return answerRefused(ctx.request, Err_Campaign_Unknown);
    const int state = c->results.Etat;
    const bool stop =
        h.Index_Debut == Command_Stop && (state == Campaign_Deferred || holdsTrunkGroup(*c));
    const bool resume = h.Index_Debut == Command_Resume && state == Campaign_Stopped;
    if (h.Ident_Objet != c->results.Faisceau || (!stop && !resume))
        return answerRefused(ctx.request, Err_Campaign_Parameter);
    const qint64 now = nowOf(ctx.store);
    bool stored = false;
    if (c->run) {
        CampaignRun run = *c->run;
        if (stop && !run.periods.empty())
            run.periods.back().to = now;
        if (resume)
            run.periods.push_back({now, std::nullopt, askedNow(ctx.store)});
        stored = ctx.store.setRecord(Kind_Run, c->name(), packRun(run));
    } else {
        Res_Glob r = c->results;
        if (stop)
            stampStop(r, now);
        const Campaign* holder = resume ? holderOf(all, c->results.Faisceau, c->name()) : nullptr;
        r.Etat = stop ? Campaign_Stopped : holder ? Campaign_Deferred : Campaign_Running;
        stored = ctx.store.setRecord(Kind_Campaign, c->name(), r);
    }
    return stored ? answerOk(ctx.request) : answerRefused(ctx.request, Err_Acces_Disque);
}

// Request 214: the results of the campaign's destinations as they stand,
// written to ftp/RESULTATS/ under the campaign's name; the answer says
// where, how to read it and how many destinations it holds. A campaign
// given whole has the results its seed gave, or none.
Answer destinationsResults(Context& ctx)
{
    const auto all = campaigns(ctx.store);
    const Campaign* c = find(all, campaignNamed(ctx.request.Entete));
    if (!c)
        return answerRefused(ctx.request, Err_Campaign_Unknown);
    QByteArray file;
    if (c->run) {
        file = Ecrit_Fichier_Resultats(destinationResults(*c->run, c->state));
    } else {
        file = ctx.store.record(Kind_Results, c->name())
                   .value_or(Ecrit_Fichier_Resultats(std::span<const Desti>()));
    }
    std::vector<Desti> written;
    const QString folder = folderOf(ctx.store, Results_Folder);
    const QString path = fileOf(ctx.store, Results_Folder, c->name());
    if (path.isEmpty() || !QDir().mkpath(folder) || !replaceFile(path, file) ||
        Lit_Fichier_Resultats(file, written) != Refus_Campagne::Aucun)
        return answerRefused(ctx.request, Err_Acces_Disque);
    Reponse_Res_Desti reponse{};
    conv_string_byte(u'/' + Results_Folder + u'/' + c->name(), sizeof reponse.Chemin,
                     reponse.Chemin);
    reponse.Version = Version_Resultats;
    reponse.Appels_Par_Desti = Nb_Appels_Desti;
    reponse.Nb_Destinataires =
        static_cast<uint16_t>(std::min<std::size_t>(written.size(), Max_Destinations_Counted));
    Answer a = answerOk(ctx.request);
    a.dataLength = Wr_Reponse_Res_Desti(reponse, a.bloc);
    return a;
}

// ---- Seed ------------------------------------------------------------------

// Far beyond any demo: a list this long in a seed is a mistake.
constexpr int Max_Seed_Destinations = 10000;

bool fail(const QString& path, const QString& why, QString& error)
{
    error = path + QStringLiteral(": ") + why;
    return false;
}

// An entry's "nom" (or `member`), taken out of its fields: an object name.
bool takeName(QJsonObject& fields, const QString& member, const QString& path, QString& name,
              QString& error)
{
    const QJsonValue v = fields.take(member);
    name = v.toString();
    if (!v.isString() || !isObjectName(name))
        return fail(path + QStringLiteral(": ") + member,
                    QStringLiteral("a name of 1 to 13 characters of Windows-1252 without "
                                   "\"/\", \"\\\", \"..\", a zero or a blank at "
                                   "either end"),
                    error);
    return true;
}

// The entries of a member: a list of objects.
bool entriesOf(const QJsonObject& members, const QString& member, QJsonArray& entries,
               QString& error)
{
    const QJsonValue v = members.value(member);
    if (!v.isUndefined() && !v.isArray())
        return fail(member, QStringLiteral("a list"), error);
    entries = v.toArray();
    for (int at = 0; at < entries.size(); ++at) {
        if (!entries.at(at).isObject())
            return fail(member + QStringLiteral(" entry %1").arg(at), QStringLiteral("an object"),
                        error);
    }
    return true;
}

// A file to write once the whole seed is taken.
struct SeedFile
{
    QString folder;
    QString name;
    QByteArray bytes;
};

bool given(const std::vector<SeedFile>& files, const QString& folder, const QString& name)
{
    return std::any_of(files.begin(), files.end(),
                       [&](const SeedFile& f) { return f.folder == folder && f.name == name; });
}

// A descriptor as the editor empties it: times, dates and applications
// unset, its call lists standard ones with no application or information
// of their own.
Descr blankDescriptor()
{
    Descr d{};
    d.Appli_Appelee = Appli_Non_Renseignee;
    d.Appli_Entrante = Appli_Non_Renseignee;
    for (int32_t* part : {&d.Jour_Limite, &d.Mois_Limite, &d.Heure_Limite, &d.Minute_Limite,
                          &d.Heure_Debut_Suspension, &d.Minute_Debut_Suspension,
                          &d.Heure_Fin_Suspension, &d.Minute_Fin_Suspension})
        *part = Heure_Non_Renseignee;
    d.Annee_Limite = Annee_Non_Renseignee;
    std::memset(d.Libelle_Desc, ' ', sizeof d.Libelle_Desc);
    for (Entree_Descr& e : d.Listes) {
        std::memset(e.Nom_Liste, ' ', sizeof e.Nom_Liste);
        e.Type_Liste = 1;
        e.Appli_Liste = -1;
        e.Info_Liste = -1;
    }
    return d;
}

// "descripteurs": each entry a descriptor's "nom" and the fields of its
// record; its call lists in use are those its "listes" give.
bool seedDescriptors(const QJsonObject& members, std::vector<SeedFile>& files, QString& error)
{
    QJsonArray entries;
    if (!entriesOf(members, Member_Descriptors, entries, error))
        return false;
    for (int at = 0; at < entries.size(); ++at) {
        const QString path = Member_Descriptors + QStringLiteral(" entry %1").arg(at);
        QJsonObject fields = entries.at(at).toObject();
        QString name;
        if (!takeName(fields, QStringLiteral("nom"), path, name, error))
            return false;
        const QString named = path + QStringLiteral(" (%1)").arg(name);
        if (given(files, Descriptor_Folder, name))
            return fail(named, QStringLiteral("given twice"), error);
        Descr descr = blankDescriptor();
        // The descriptor as the console holds it is larger than a data area.
        if (!fillRecord(fields, Champs_Descr, &descr, static_cast<int>(sizeof descr), named, error))
            return false;
        const auto lists =
            static_cast<int>(fields.value(QStringLiteral("listes")).toArray().size());
        files.push_back({Descriptor_Folder, name, Ecrit_Descr(descr, lists)});
    }
    return true;
}

// A destination as the list editor starts one: a standard type, no
// application or information of its own, no references.
Liste2 blankDestination()
{
    Liste2 r{};
    std::memset(r.Numero, ' ', sizeof r.Numero);
    std::memset(r.Libelle, ' ', sizeof r.Libelle);
    r.Type = 1;
    r.Application = -1;
    r.Information = -1;
    return r;
}

// One entry of a list's "destinataires": one destination, or a run ("de"
// to "a") whose texts may hold %n (the number) and %i (the rank in the run,
// from 1).
bool seedDestinations(const QJsonObject& entry, const QString& path, std::vector<Liste2>& records,
                      QString& error)
{
    QJsonObject fields = entry;
    const bool run = fields.contains(QStringLiteral("de"));
    int from = 1;
    int to = 1;
    if (run) {
        const SeedRange range = takeRange(fields);
        from = range.from;
        to = range.to;
        if (from < 0 || to < from)
            return fail(path, QStringLiteral("\"de\" and \"a\", whole numbers in order"), error);
    }
    if (std::ssize(records) + (qint64{to} - from + 1) > Max_Seed_Destinations)
        return fail(path, QStringLiteral("more than %1 destinations").arg(Max_Seed_Destinations),
                    error);
    for (int n = from; n <= to; ++n) {
        QJsonObject one = fields;
        for (auto it = one.begin(); it != one.end(); ++it) {
            if (it.value().isString())
                it.value() = it.value()
                                 .toString()
                                 .replace(QStringLiteral("%n"), QString::number(n))
                                 .replace(QStringLiteral("%i"), QString::number(n - from + 1));
        }
        const QString where = run ? path + QStringLiteral(" (%1)").arg(n) : path;
        Liste2 record = blankDestination();
        if (!fillRecord(one, Champs_Liste2, record, where, error))
            return false;
        if (conv_byte_string(record.Numero, Largeur_Numero_Liste2).isEmpty())
            return fail(where, QStringLiteral("\"numero\", the number to call"), error);
        records.push_back(record);
    }
    return true;
}

// "listes": each entry a call list's "nom", "libelle" and "destinataires".
bool seedLists(const QJsonObject& members, std::vector<SeedFile>& files, QString& error)
{
    QJsonArray entries;
    if (!entriesOf(members, Member_Lists, entries, error))
        return false;
    for (int at = 0; at < entries.size(); ++at) {
        const QString path = Member_Lists + QStringLiteral(" entry %1").arg(at);
        QJsonObject fields = entries.at(at).toObject();
        QString name;
        if (!takeName(fields, QStringLiteral("nom"), path, name, error))
            return false;
        const QString named = path + QStringLiteral(" (%1)").arg(name);
        if (given(files, List_Folder, name))
            return fail(named, QStringLiteral("given twice"), error);
        const QJsonValue label = fields.take(QStringLiteral("libelle"));
        const QByteArray labelBytes = Encode_Cp1252(label.toString());
        if (!label.isUndefined() &&
            (!label.isString() || labelBytes.size() > Largeur_Libelle_Liste ||
             Decode_Cp1252(labelBytes) != label.toString()))
            return fail(named + QStringLiteral(": libelle"),
                        QStringLiteral("a text of at most 32 characters of Windows-1252"), error);
        const QJsonValue destinations = fields.take(QStringLiteral("destinataires"));
        if (!destinations.isUndefined() && !destinations.isArray())
            return fail(named + QStringLiteral(": destinataires"), QStringLiteral("a list"), error);
        if (!fields.isEmpty())
            return fail(named + QStringLiteral(": ") + fields.begin().key(),
                        QStringLiteral("no such member (a list has nom, libelle, destinataires)"),
                        error);
        std::vector<Liste2> records;
        const QJsonArray list = destinations.toArray();
        for (int d = 0; d < list.size(); ++d) {
            const QString where = named + QStringLiteral(": destinataires[%1]").arg(d);
            if (!list.at(d).isObject())
                return fail(where, QStringLiteral("an object"), error);
            if (!seedDestinations(list.at(d).toObject(), where, records, error))
                return false;
        }
        files.push_back({List_Folder, name, Ecrit_Fichier_Liste2(label.toString(), records)});
    }
    return true;
}

Res_Glob blankResults()
{
    Res_Glob r{};
    std::memset(r.Libelle, ' ', sizeof r.Libelle);
    r.Faisceau = 1;
    r.Jour = -1;
    return r;
}

// A file the seed gives, else the one the FTP tree holds; nothing when
// neither has it.
std::optional<QByteArray> seedOrTreeFile(const Store& store, const std::vector<SeedFile>& files,
                                         const QString& folder, const QString& name)
{
    for (const SeedFile& f : files) {
        if (f.folder == folder && f.name == name)
            return f.bytes;
    }
    QFile file(fileOf(store, folder, name));
    if (!isFile(file.fileName()) || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// "YYYY-MM-DD hh:mm" or "YYYY-MM-DD hh:mm:ss" on the server's clock.
std::optional<qint64> seedTime(const QJsonValue& v)
{
    for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm"}) {
        QDateTime t = QDateTime::fromString(v.toString(), QLatin1String(format));
        if (t.isValid() && Admin::isSettable(t.date(), t.time())) {
            t.setTimeSpec(Qt::UTC);
            return t.toMSecsSinceEpoch();
        }
    }
    return std::nullopt;
}

// A campaign that runs by the clock: from its descriptor and call lists
// (those of the seed, else those of the FTP tree), started at "debut" or
// "debut_minutes" before the server's clock, stopped at "arret" when
// given; "libelle" names it in place of the descriptor's label.
bool seedRun(Store& store, const std::vector<SeedFile>& files, const QString& descriptor,
             QJsonObject& fields, const QString& named, CampaignRun& run, QString& error)
{
    const auto bytes = seedOrTreeFile(store, files, Descriptor_Folder, descriptor);
    Descr descr;
    int lists = 0;
    if (!bytes || Lit_Descr(*bytes, descr, lists) != Refus_Campagne::Aucun ||
        descr.Marque_Fax == 1 || descr.Faisceau < 1 || descr.Faisceau > Trunk_Groups)
        return fail(named + QStringLiteral(": descripteur"),
                    QStringLiteral("a descriptor of the seed or of the tree, not FAX, on a "
                                   "trunk group 1 to 4"),
                    error);
    run = runFromDescriptor(descr);
    for (int i = 0; i < lists; ++i) {
        const QString list = conv_byte_string(descr.Listes[i].Nom_Liste, Largeur_Nom_Campagne);
        const auto listBytes = seedOrTreeFile(store, files, List_Folder, list);
        Fichier_Liste2 file;
        if (!listBytes || Lit_Fichier_Liste2(*listBytes, file) != Refus_Campagne::Aucun)
            return fail(named, QStringLiteral("its call list %1 is missing").arg(list), error);
        run.destinations.insert(run.destinations.end(), file.Enregistrements.begin(),
                                file.Enregistrements.end());
        if (run.destinations.size() > Max_Destinations_Counted)
            return fail(named, QStringLiteral("more than 32767 destinations"), error);
    }
    const QJsonValue start = fields.take(QStringLiteral("debut"));
    const QJsonValue before = fields.take(QStringLiteral("debut_minutes"));
    std::optional<qint64> from;
    if (!start.isUndefined())
        from = seedTime(start);
    else if (before.isDouble() && before.toDouble() >= 0 && before.toDouble() <= 1440)
        from = nowOf(store) - static_cast<qint64>(before.toDouble() * 60'000);
    if (!from || (!start.isUndefined() && !before.isUndefined()))
        return fail(named,
                    QStringLiteral("\"debut\" \"YYYY-MM-DD hh:mm\", or \"debut_minutes\" "
                                   "from 0 to 1440 before the clock"),
                    error);
    RunPeriod period{*from, std::nullopt, {}};
    const QJsonValue stop = fields.take(QStringLiteral("arret"));
    if (!stop.isUndefined()) {
        period.to = seedTime(stop);
        if (!period.to || *period.to < *from)
            return fail(named + QStringLiteral(": arret"),
                        QStringLiteral("\"YYYY-MM-DD hh:mm\" after its start"), error);
    }
    run.periods.push_back(period);
    const QJsonValue label = fields.take(QStringLiteral("libelle"));
    if (!label.isUndefined()) {
        const QByteArray labelBytes = Encode_Cp1252(label.toString());
        if (!label.isString() ||
            labelBytes.size() > static_cast<qsizetype>(sizeof(Res_Glob::Libelle)) ||
            Decode_Cp1252(labelBytes) != label.toString())
            return fail(named + QStringLiteral(": libelle"),
                        QStringLiteral("a text of at most 32 characters of Windows-1252"), error);
        run.label = label.toString();
    }
    if (!fields.isEmpty())
        return fail(named + QStringLiteral(": ") + fields.begin().key(),
                    QStringLiteral("a campaign that runs by the clock has its results from its "
                                   "run (descripteur, indice, libelle, debut or debut_minutes, "
                                   "arret)"),
                    error);
    return true;
}

// A campaign's results per destination given whole ("resultats"): each
// entry a destination's fields, its "etat" (1 to 8) and its "appels", each
// an outcome (1 to 17) or an object of "resultat" and "quand" ("YYYY-MM-DD
// hh:mm:ss"), the oldest first, at most 24.
bool seedDestinationResults(const QJsonValue& value, const QString& named, std::vector<Desti>& all,
                            QString& error)
{
    if (!value.isArray())
        return fail(named + QStringLiteral(": resultats"), QStringLiteral("a list"), error);
    const QJsonArray entries = value.toArray();
    if (entries.size() > Max_Seed_Destinations)
        return fail(named + QStringLiteral(": resultats"),
                    QStringLiteral("more than %1 destinations").arg(Max_Seed_Destinations), error);
    for (int at = 0; at < entries.size(); ++at) {
        const QString where = named + QStringLiteral(": resultats[%1]").arg(at);
        QJsonObject fields = entries.at(at).toObject();
        if (!entries.at(at).isObject())
            return fail(where, QStringLiteral("an object"), error);
        Desti desti{};
        const QJsonValue state = fields.take(QStringLiteral("etat"));
        desti.Etat = state.toInt(-1);
        if (!state.isDouble() || desti.Etat < 1 || desti.Etat > Nb_Etats_Destinataire)
            return fail(where + QStringLiteral(": etat"), QStringLiteral("a state from 1 to 8"),
                        error);
        const QJsonValue calls = fields.take(QStringLiteral("appels"));
        if (!calls.isUndefined() && (!calls.isArray() || calls.toArray().size() > Nb_Appels_Desti))
            return fail(where + QStringLiteral(": appels"),
                        QStringLiteral("a list of at most 24 calls"), error);
        for (const QJsonValue v : calls.toArray()) {
            Appel_Desti& call = desti.Appels[desti.Nb_Appels];
            const QJsonValue outcome = v.isObject() ? v.toObject().value("resultat") : v;
            const int code = outcome.toInt(-1);
            const QJsonValue when = v.toObject().value("quand");
            const auto t = seedTime(when);
            if (!outcome.isDouble() || code < 1 || code > Nb_Resultats_Appel ||
                (!when.isUndefined() && !t))
                return fail(where + QStringLiteral(": appels"),
                            QStringLiteral("outcomes from 1 to 17, each with its \"quand\""),
                            error);
            call.Rang = ++desti.Nb_Appels;
            call.Resultat = static_cast<uint8_t>(code);
            if (t)
                stampCall(call, *t);
        }
        desti.Destinataire = blankDestination();
        if (!fillRecord(fields, Champs_Liste2, desti.Destinataire, where, error))
            return false;
        all.push_back(desti);
    }
    return true;
}

// "campagnes": each entry a campaign's "descripteur" and "indice", and
// either its run (seedRun) or the fields of its global results given whole,
// with its destinations' results when "resultats" gives them.
bool seedCampaignRecords(Store& store, const QJsonObject& members,
                         const std::vector<SeedFile>& files, QString& error)
{
    QJsonArray entries;
    if (!entriesOf(members, Member_Campaigns, entries, error))
        return false;
    for (int at = 0; at < entries.size(); ++at) {
        const QString path = Member_Campaigns + QStringLiteral(" entry %1").arg(at);
        QJsonObject fields = entries.at(at).toObject();
        QString descriptor;
        if (!takeName(fields, QStringLiteral("descripteur"), path, descriptor, error))
            return false;
        const QJsonValue indexValue = fields.take(QStringLiteral("indice"));
        const int index = indexValue.toInt(-1);
        if (!indexValue.isDouble() || indexValue.toDouble() != index || index < 0 ||
            index > Max_Campaign_Index)
            return fail(path + QStringLiteral(": indice"),
                        QStringLiteral("a whole number from 0 to 999"), error);
        const Campaign campaign{descriptor, index};
        const QString name = campaign.name();
        const QString named = path + QStringLiteral(" (%1)").arg(name);
        if (Encode_Cp1252(name).size() > Largeur_Nom_Campagne)
            return fail(named, QStringLiteral("a campaign's name is at most 13 characters"), error);
        if (store.record(Kind_Campaign, name))
            return fail(named, QStringLiteral("given twice"), error);
        if (fields.contains(QStringLiteral("debut")) ||
            fields.contains(QStringLiteral("debut_minutes"))) {
            CampaignRun run;
            if (!seedRun(store, files, descriptor, fields, named, run, error))
                return false;
            if (!storeRun(store, name, run))
                return fail(named, QStringLiteral("cannot store"), error);
            continue;
        }
        std::optional<QByteArray> resultsFile;
        if (const QJsonValue given = fields.take(QStringLiteral("resultats"));
            !given.isUndefined()) {
            std::vector<Desti> destinations;
            if (!seedDestinationResults(given, named, destinations, error))
                return false;
            resultsFile = Ecrit_Fichier_Resultats(destinations);
        }
        Res_Glob results = blankResults();
        if (!fillRecord(fields, Champs_Res_Glob, results, named, error))
            return false;
        if (results.Etat < State_None || results.Etat > Max_State)
            return fail(named + QStringLiteral(": etat"), QStringLiteral("a state from 0 to 5"),
                        error);
        if (!store.setRecord(Kind_Campaign, name, results) ||
            (resultsFile && !store.setRecord(Kind_Results, name, *resultsFile)))
            return fail(named, QStringLiteral("cannot store"), error);
    }
    return true;
}

} // namespace

void addCampaignHandlers(Dispatcher& d)
{
    d.add(Req_Liste_Desc, listDescriptors);
    d.add(Req_Lect_Desc, readDescriptor);
    d.add(Req_Ecr_Desc, writeDescriptor);
    d.add(Req_Liste_Listes, listCallLists);
    d.add(Req_Liste_Camp, [](Context& ctx) { return listCampaigns(ctx, std::nullopt); });
    d.add(Req_Liste_Camp_R, [](Context& ctx) {
        return listCampaigns(ctx, nameIn(ctx.request.Entete.Nom_Requete, Filter_Width));
    });
    d.add(Req_Info_Diffusion, informationLabel);
    d.add(Req_Lect_Liste, listLocation);
    d.add(Req_Supprime, deleteObject);
    d.add(Req_Indice_Campagne, nextCampaignIndex);
    d.add(Req_Lance_Campagne, launchCampaign);
    d.add(Req_Etat_Faisceaux, trunkGroupStates);
    d.add(Req_Res_Glob, campaignResults);
    d.add(Req_Cde_Campagne, commandCampaign);
    d.add(Req_Res_Desti, destinationsResults);
}

QStringList campaignSeedMembers()
{
    return {Member_Descriptors, Member_Lists, Member_Campaigns};
}

// The whole seed is checked before its files are written: a refused seed
// leaves no file behind.
bool seedCampaigns(Store& store, const QJsonObject& members, QString& error)
{
    std::vector<SeedFile> files;
    if (!seedDescriptors(members, files, error) || !seedLists(members, files, error) ||
        !seedCampaignRecords(store, members, files, error))
        return false;
    for (const SeedFile& f : files) {
        const QString path = fileOf(store, f.folder, f.name);
        if (!path.isEmpty() && !replaceFile(path, f.bytes))
            return fail(f.folder + u'/' + f.name, QStringLiteral("cannot write its file"), error);
    }
    return true;
}

} // namespace emu
