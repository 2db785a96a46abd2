/*
 * Reads, writes and seeds distribution lists, each kept as a record attached to a server object.
 * Requests come in through readList and writeList, seed entries through seedLists. Both writing
 * paths pass listRefusal before storeList, so a seeded list and one written by the console meet
 * the same checks on date and members. A list without a record is read as an empty one made by
 * newList.
 */
#include "emulator/Lists.h"

#include <algorithm>
#include <set>

#include <QJsonArray>

#include "emulator/Links.h"
#include "emulator/Seeder.h"
#include "emulator/VoiceRecords.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"

namespace emu {
namespace {

constexpr int16_t None = -1;

constexpr LinkField Member_Links[] = {
    {"membres", Kind_Mailbox, "mailbox", "a mailbox"},
};

void stampList(List_Diffusion& record, const QDate& date)
{
    record.Jour = date.day();
    record.Mois = date.month();
    record.Annee = date.year();
}

QDate listDate(const List_Diffusion& record)
{
    // The record holds 32-bit parts and recordDate is given 16-bit ones. A plain cast would wrap
    // 65537 to 1, a plausible day; clamping gives 32767 instead.
    const auto field = [](int32_t v) {
        return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
    };
    return recordDate(field(record.Jour), field(record.Mois), field(record.Annee));
}

QString listName(const List_Diffusion& record)
{
    return Sans_Blancs_Finaux(Texte_Affiche(record.Libelle, Largeur_Libelle_List_Diffusion));
}

// The list as stored, an empty one when it has no record; nothing when the
// stored bytes are damaged.
std::optional<List_Diffusion> storedList(const Objects& objects, const ServerObject& list)
{
    const auto bytes = objects.ownRecord(list);
    if (!bytes)
        return newList(list, objectDate(list));
    return unpacked<List_Diffusion>(*bytes);
}

bool storeList(Objects& objects, const ServerObject& list, const List_Diffusion& record)
{
    // The copy carries the record's date, and the name passed with it comes from the record's
    // label, so both follow what is being stored rather than the list as it was.
    ServerObject named = list;
    named.date = headerDate(listDate(record));
    return objects.setOwnRecord(named, packed(record), listName(record));
}

bool seedList(Objects& objects, const QJsonValue& json, int at, std::set<int>& seeded,
              QString& error)
{
    const QString path = QStringLiteral("listes_diffusion entry %1").arg(at);
    if (!json.isObject()) {
        error = path + QStringLiteral(": an object");
        return false;
    }
    QJsonObject fields = json.toObject();
    // Taken out of the fields so that fillRecord gets only the record's own. A missing or
    // fractional number becomes -1 in the lookup.
    const QJsonValue numero = fields.take(QStringLiteral("numero"));
    const auto list = objects.byNumber(Kind_DistributionList, numero.toInt(-1));
    if (!numero.isDouble() || !list) {
        error = path + QStringLiteral(": \"numero\", the number of a list of the objects");
        return false;
    }
    const QString where = path + QStringLiteral(" (list %1)").arg(list->number);
    // The set is shared by all entries of one seedLists call, so a repeated list is an error
    // instead of a silent overwrite.
    if (!seeded.insert(list->number).second) {
        error = where + QStringLiteral(": given twice");
        return false;
    }
    const QJsonValue members = fields.value(QStringLiteral("membres"));
    if (members.isArray() && members.toArray().size() > Nb_Membres_Liste) {
        error = where + QStringLiteral(": membres, at most %1").arg(Nb_Membres_Liste);
        return false;
    }
    // Starts from an empty list, so a field the entry omits keeps its default: the object's date
    // and no members.
    List_Diffusion record = newList(*list, objectDate(*list));
    // Links are resolved first because fillRecord reads the same fields and needs references, not
    // mailbox numbers. The members are 16-bit, hence the true.
    if (!resolveLinks(objects, fields, Member_Links, true, where, error) ||
        !fillRecord(fields, Champs_List_Diffusion, record, where, error))
        return false;
    QString why;
    // Still needed after the links are resolved: a member given as {"reference": N} has not been
    // looked up until here.
    if (listRefusal(record, objects, why) != 0) {
        error = where + QStringLiteral(": ") + why;
        return false;
    }
    // A list seeded without a label keeps its name.
    if (!fields.contains(QStringLiteral("libelle")))
        putLabel(record.Libelle, list->name);
    if (!storeList(objects, *list, record)) {
        error = where + QStringLiteral(": cannot store");
        return false;
    }
    return true;
}

} // namespace

List_Diffusion newList(const ServerObject& list, const QDate& date)
{
    List_Diffusion record{};
    stampList(record, date);
    // Zero-initialised members would hold 0, which listRefusal would look up as a mailbox
    // reference.
    std::fill(std::begin(record.Membres), std::end(record.Membres), None);
    putLabel(record.Libelle, list.name);
    return record;
}

// Gives 0 when the record may be stored, otherwise the error code with why set. The date is
// checked first, so a record wrong in both ways is refused for its date.
int listRefusal(const List_Diffusion& record, const Objects& objects, QString& why)
{
    if (!listDate(record).isValid()) {
        why = QStringLiteral("jour, mois, annee: a date");
        return Err_Parametrage;
    }
    for (int i = 0; i < Nb_Membres_Liste; ++i) {
        const int16_t member = record.Membres[i];
        // None marks an empty slot and is not looked up; empty slots may stand between members.
        // Other values are turned back from their 16-bit form by referenceFrom before the search.
        if (member != None &&
            !objects.byReference(Kind_Mailbox, Objects::referenceFrom(member)).has_value()) {
            why = QStringLiteral("membres[%1]: no mailbox of reference %2")
                      .arg(i)
                      .arg(Objects::referenceFrom(member));
            return Err_Destination_Introuvable;
        }
    }
    return 0;
}

Answer readList(Context& ctx, Objects& objects, const ServerObject& list)
{
    const auto record = storedList(objects, list);
    // A list without a record still gets an answer, and the empty list made for it is not stored.
    if (!record)
        return answerRefused(ctx.request, Err_Acces_Disque);
    Answer a = answerOk(ctx.request);
    a.dataLength = Wr_List_Diffusion(*record, a.bloc);
    return a;
}

Answer writeList(Context& ctx, Objects& objects, const ServerObject& list)
{
    // The announced size counts the header too, and is checked before the record is read out of
    // the block, so a short request is refused.
    if (ctx.request.Entete.Classe_Taille < Taille_Entete + Taille_List_Diffusion)
        return answerRefused(ctx.request, Err_Parametrage);
    List_Diffusion record{};
    Rd_List_Diffusion(ctx.request, record);
    QString why;
    // Checked before storing, so a refused write leaves the stored list as it was.
    if (const int refusal = listRefusal(record, objects, why))
        return answerRefused(ctx.request, refusal);
    if (!storeList(objects, list, record))
        return answerRefused(ctx.request, Err_Acces_Disque);
    return answerOk(ctx.request);
}

bool seedLists(Store& store, const QJsonObject& members, QString& error)
{
    const QJsonValue entries = members.value(QStringLiteral("listes_diffusion"));
    // Seeds without this member are valid and leave the lists untouched.
    if (entries.isUndefined())
        return true;
    if (!entries.isArray()) {
        error = QStringLiteral("listes_diffusion: a list of distribution lists");
        return false;
    }
    Objects objects(store);
    std::set<int> seeded;
    const QJsonArray list = entries.toArray();
    for (int at = 0; at < list.size(); ++at) {
        // Stops at the first bad entry; the lists stored by earlier entries are not undone.
        if (!seedList(objects, list.at(at), at, seeded, error))
            return false;
    }
    return true;
}

} // namespace emu
