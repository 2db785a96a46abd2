#pragma once

// The mailboxes as the server keeps them: each mailbox's own record is its
// mailbox record followed by its statistics, 1002 bytes, the read answer as
// it travels. The statistics' date, type, class, durations and limits are
// always the record's; their counters belong to the mailbox. A mailbox the
// store has no record of reads as a new one.

#include <optional>

#include <QByteArray>
#include <QDate>
#include <QString>

#include "emulator/Dispatcher.h"
#include "emulator/Objects.h"
#include "protocol/EtatBV.h"
#include "protocol/ParBV.h"

namespace emu {

#pragma pack(push, 2)
struct StoredMailbox
{
    Par_BV record;
    Etat_BV statistics;
};
#pragma pack(pop)
static_assert(sizeof(StoredMailbox) == Taille_Reponse_BV);

// The key a new mailbox is given.
inline constexpr char Default_Key[] = "739";

// A new mailbox dated `date`: labelled with the mailbox's name, type, class
// and language 0, the key "739", no maximum durations (255 and 1275), every
// forwarding target, announcement slot, list and application -1, empty
// times, no storage threshold (255), blank texts, no counters.
StoredMailbox newMailbox(const ServerObject& mailbox, const QDate& date);
// The record of a mailbox created from `model` (its own record, if any):
// the model's settings with the new number, name and date, no counters; a
// new mailbox when there is no model or its record is damaged.
QByteArray newMailboxRecord(const ServerObject& mailbox, const QDate& date,
                            const std::optional<QByteArray>& model);
// The statistics' copies of the record's fields made equal to it.
void mirrorStatistics(StoredMailbox& mailbox);
// The name a record gives its mailbox: the label less its trailing blanks.
QString mailboxName(const Par_BV& record);

// Why the server refuses the record of mailbox `self` (0 when it takes it):
// a number outside 0 to 999999 (Err_Parametrage), the number of another
// mailbox (Err_Existe_Deja), a link to an object the server does not have
// (Err_Destination_Introuvable); `why` says which field.
int mailboxRefusal(const Par_BV& record, const Objects& objects, const ServerObject& self,
                   QString& why);

// Requests 4 and 3 on a mailbox.
Answer readMailbox(Context& ctx, Objects& objects, const ServerObject& mailbox);
Answer writeMailbox(Context& ctx, Objects& objects, const ServerObject& mailbox);
// Request 9 on the mailbox of reference Ident_Objet: its read and unread
// messages, average duration and occupancy go to 0.
Answer purgeMailbox(Context& ctx);

} // namespace emu
