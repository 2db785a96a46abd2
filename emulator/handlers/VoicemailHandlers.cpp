// The voicemail requests: the general voicemail record (203 read, 202
// write), the purge of a mailbox's messages (9); the seeding of the lists'
// and the mailboxes' records (requests 4 and 3 on a mailbox or a list go
// with the other object records, Mailboxes.h and Lists.h).

#include <algorithm>
#include <cstring>
#include <set>

#include <QJsonArray>

#include "emulator/Links.h"
#include "emulator/Lists.h"
#include "emulator/Mailboxes.h"
#include "emulator/Objects.h"
#include "emulator/Subsystems.h"
#include "emulator/VoiceRecords.h"
#include "protocol/ParGenBV.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"

namespace emu {
namespace {

constexpr int Nb_Codings = 5;
constexpr int Max_Threshold_Days = 999;

// A server never configured: no format, no threshold, the current PABX type
// kept.
Par_Gen_BV blankVoicemail()
{
    Par_Gen_BV p{};
    for (int16_t& s : p.Seuils)
        s = -1;
    p.Duree_Min_Silence = 1;
    p.Type_Autocom = -1;
    return p;
}

QString voicemailRefusal(const Par_Gen_BV& p)
{
    if (p.Codage < 0 || p.Codage >= Nb_Codings)
        return QStringLiteral("codage 0 to 4");
    if (p.Duree_Min_Message < 0 || p.Duree_Min_Silence < 1)
        return QStringLiteral("duree_min_message 0 or more, duree_min_silence 1 or more");
    for (int16_t days : p.Seuils) {
        if (days < -1 || days > Max_Threshold_Days)
            return QStringLiteral("seuils -1 or 0 to 999");
    }
    return {};
}

// Request 202 keeps the record as sent, reserve included, except the PABX
// interaction type: -1 keeps the current one, a type of the 206 table
// becomes the current one with its name, and any other is refused.
int mergeVoicemail(Store& store, const Par_Gen_BV& current, Par_Gen_BV& sent)
{
    if (sent.Type_Autocom == -1) {
        sent.Type_Autocom = current.Type_Autocom;
        std::memcpy(sent.Nom_Autocom, current.Nom_Autocom, sizeof sent.Nom_Autocom);
        return 0;
    }
    const auto types = Objects(store).pabxTypes();
    const auto type = std::find_if(types.begin(), types.end(), [&sent](const PabxType& t) {
        return t.code == sent.Type_Autocom;
    });
    if (type == types.end())
        return Err_Destination_Introuvable;
    conv_string_t7300(type->name, sizeof sent.Nom_Autocom, sent.Nom_Autocom);
    return 0;
}

// ---- Mailboxes --------------------------------------------------------------

constexpr LinkField Wide_Links[] = {
    {"appli_non_standard", Kind_Application, "application", "an application"},
};
constexpr LinkField Narrow_Links[] = {
    {"liste_diffusion", Kind_DistributionList, "distribution list", "a distribution list"},
    {"application", Kind_Application, "application", "an application"},
};
constexpr LinkField Forwarding_Links[] = {
    {"bv_cible", Kind_Mailbox, "mailbox", "a mailbox"},
};

// The forwarding rows name their target mailboxes by number.
bool resolveForwarding(const Objects& objects, QJsonObject& fields, const QString& path,
                       QString& error)
{
    const QJsonValue value = fields.value(QStringLiteral("renvois"));
    if (!value.isArray())
        return true; // the record's filling says what is wrong
    QJsonArray rows = value.toArray();
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows.at(i).isObject())
            continue;
        QJsonObject row = rows.at(i).toObject();
        if (!resolveLinks(objects, row, Forwarding_Links, true,
                          path + QStringLiteral(": renvois[%1]").arg(i), error))
            return false;
        rows.replace(i, row);
    }
    fields.insert(QStringLiteral("renvois"), rows);
    return true;
}

// A mailbox number as the objects give it: a whole number or its digits.
int entryNumber(const QJsonValue& v)
{
    if (v.isString()) {
        bool ok = false;
        const int n = v.toString().toInt(&ok);
        return ok && !v.toString().startsWith(u'-') ? n : -1;
    }
    return v.isDouble() && v.toDouble() == v.toInt(-1) ? v.toInt(-1) : -1;
}

// One entry: the mailbox "numero" of the objects, its record's fields (links
// by the numbers of the objects they name) and its counters
// ("statistiques"). A new mailbox's settings stand for the fields it leaves
// out; a label given names the mailbox.
bool seedMailbox(Objects& objects, const QJsonValue& json, int at, std::set<int>& seeded,
                 QString& error)
{
    const QString path = QStringLiteral("boites_vocales entry %1").arg(at);
    if (!json.isObject()) {
        error = path + QStringLiteral(": an object");
        return false;
    }
    QJsonObject fields = json.toObject();
    const int number = entryNumber(fields.take(QStringLiteral("numero")));
    const auto mailbox = objects.byNumber(Kind_Mailbox, number);
    if (!mailbox) {
        error = path + QStringLiteral(": \"numero\", the number of a mailbox of the objects");
        return false;
    }
    const QString where = path + QStringLiteral(" (mailbox %1)").arg(number);
    if (!seeded.insert(number).second) {
        error = where + QStringLiteral(": given twice");
        return false;
    }
    const QJsonValue statistics = fields.take(QStringLiteral("statistiques"));
    StoredMailbox m = newMailbox(*mailbox, objectDate(*mailbox));
    if (!resolveLinks(objects, fields, Wide_Links, false, where, error) ||
        !resolveLinks(objects, fields, Narrow_Links, true, where, error) ||
        !resolveForwarding(objects, fields, where, error) ||
        !fillRecord(fields, Champs_Par_BV, m.record, where, error) ||
        (!statistics.isUndefined() && !fillRecord(statistics, Champs_Etat_BV, m.statistics,
                                                  where + QStringLiteral(": statistiques"), error)))
        return false;
    QString why;
    if (mailboxRefusal(m.record, objects, *mailbox, why) != 0) {
        error = where + QStringLiteral(": ") + why;
        return false;
    }
    const QDate date = recordDate(m.record.Jour_Maj, m.record.Mois_Maj, m.record.Annee_Maj);
    if (!date.isValid()) {
        error = where + QStringLiteral(": jour, mois, annee: a date");
        return false;
    }
    mirrorStatistics(m);
    ServerObject named = *mailbox;
    named.date = headerDate(date);
    const QString name =
        fields.contains(QStringLiteral("libelle")) ? mailboxName(m.record) : mailbox->name;
    if (!objects.setOwnRecord(named, packed(m), name)) {
        error = where + QStringLiteral(": cannot store");
        return false;
    }
    return true;
}

} // namespace

bool seedVoicemail(Store& store, const QJsonObject& members, QString& error)
{
    if (!seedLists(store, members, error))
        return false;
    const QJsonValue entries = members.value(QStringLiteral("boites_vocales"));
    if (entries.isUndefined())
        return true;
    if (!entries.isArray()) {
        error = QStringLiteral("boites_vocales: a list of mailboxes");
        return false;
    }
    Objects objects(store);
    std::set<int> seeded;
    const QJsonArray list = entries.toArray();
    for (int at = 0; at < list.size(); ++at) {
        if (!seedMailbox(objects, list.at(at), at, seeded, error))
            return false;
    }
    return true;
}

void addVoicemailHandlers(Dispatcher& d)
{
    d.add(Req_Purge_BV, purgeMailbox);
}

const std::vector<RecordRow>& voicemailRecords()
{
    static const std::vector<RecordRow> rows = {
        recordRow<Par_Gen_BV>("par_gen_bv", Req_Lect_Par_Gen_BV, Req_Ecr_Par_Gen_BV,
                              Champs_Par_Gen_BV, blankVoicemail, voicemailRefusal, nullptr,
                              mergeVoicemail),
    };
    return rows;
}

} // namespace emu
