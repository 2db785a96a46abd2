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
#include <optional>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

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

// A name that may name a file of a campaign folder.
bool isObjectName(const QString& name)
{
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') ||
        name.contains(QLatin1String("..")))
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

    QString name() const { return descriptor + u'.' + QString::number(index); }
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

// Every campaign the store holds, by descriptor then index; a damaged one
// is left out.
std::vector<Campaign> campaigns(const Store& store)
{
    std::vector<Campaign> all;
    for (const auto& [key, bytes] : store.records(Kind_Campaign)) {
        const auto parts = splitName(key);
        const auto results = unpacked<Res_Glob>(bytes);
        if (parts && results)
            all.push_back({parts->first, parts->second, *results});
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
                                   "\"/\", \"\\\" or \"..\""),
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

// "campagnes": each entry a campaign's "descripteur" and "indice", and the
// fields of its global results.
bool seedCampaignRecords(Store& store, const QJsonObject& members, QString& error)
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
        const Campaign campaign{descriptor, index, {}};
        const QString name = campaign.name();
        const QString named = path + QStringLiteral(" (%1)").arg(name);
        if (Encode_Cp1252(name).size() > Largeur_Nom_Campagne)
            return fail(named, QStringLiteral("a campaign's name is at most 13 characters"), error);
        if (store.record(Kind_Campaign, name))
            return fail(named, QStringLiteral("given twice"), error);
        Res_Glob results = blankResults();
        if (!fillRecord(fields, Champs_Res_Glob, results, named, error))
            return false;
        if (results.Etat < State_None || results.Etat > Max_State)
            return fail(named + QStringLiteral(": etat"), QStringLiteral("a state from 0 to 5"),
                        error);
        if (!store.setRecord(Kind_Campaign, name, results))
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
        !seedCampaignRecords(store, members, error))
        return false;
    for (const SeedFile& f : files) {
        const QString path = fileOf(store, f.folder, f.name);
        if (!path.isEmpty() && !replaceFile(path, f.bytes))
            return fail(f.folder + u'/' + f.name, QStringLiteral("cannot write its file"), error);
    }
    return true;
}

} // namespace emu
