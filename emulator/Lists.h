#pragma once

// The distribution lists as the server keeps them: each list's own record
// is its List_Diffusion, read by request 4 and written by 3. The list's name
// in the object lists and its date follow the record's label and date. A
// list the store has no record of reads as an empty one.

#include <QDate>
#include <QJsonObject>

#include "emulator/Dispatcher.h"
#include "emulator/Objects.h"
#include "protocol/ListDiffusion.h"

namespace emu {

class Store;

// An empty list dated `date`, labelled with the list's name.
List_Diffusion newList(const ServerObject& list, const QDate& date);

// Why the server refuses the record of a list (0 when it takes it): a
// member that is no mailbox (Err_Destination_Introuvable), a date that
// names no day (Err_Parametrage); `why` says which.
int listRefusal(const List_Diffusion& record, const Objects& objects, QString& why);

// Requests 4 and 3 on a distribution list.
Answer readList(Context& ctx, Objects& objects, const ServerObject& list);
Answer writeList(Context& ctx, Objects& objects, const ServerObject& list);

// The seed's "listes_diffusion": each entry names a list of the objects
// ("numero") and its members by mailbox number (-1 an empty slot), with
// its label and date when given.
bool seedLists(Store& store, const QJsonObject& members, QString& error);

} // namespace emu
