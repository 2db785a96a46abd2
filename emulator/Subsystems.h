#pragma once

// The emulator's subsystems, one row each: the dispatcher takes their
// handlers and records, the seeder their seed members. A new subsystem adds
// its handler file and one row in Subsystems.cpp.

#include <vector>

#include <QJsonObject>
#include <QStringList>

#include "emulator/Records.h"

namespace emu {

class Dispatcher;
class Store;

struct Subsystem
{
    // Its seed file in a seed folder: NAME.json.
    const char* name;
    // Its whole records, each read and written by a pair of request codes.
    const std::vector<RecordRow>& (*records)();
    // Its other requests; may be null.
    void (*addHandlers)(Dispatcher&);
    // The seed members its own seeding reads, besides its records'.
    QStringList seedMembers;
    // Seeds those members from `members` (which may hold others); may be null.
    bool (*seed)(Store&, const QJsonObject& members, QString& error);
};

const std::vector<Subsystem>& subsystems();

// What each handler file gives its row.
const std::vector<RecordRow>& noRecords();
void addSessionHandlers(Dispatcher& d);
const std::vector<RecordRow>& sessionRecords();
bool seedSession(Store& store, const QJsonObject& members, QString& error);
void addObjectHandlers(Dispatcher& d);
bool seedObjects(Store& store, const QJsonObject& members, QString& error);
void addAdminHandlers(Dispatcher& d);
const std::vector<RecordRow>& adminRecords();
bool seedAdmin(Store& store, const QJsonObject& members, QString& error);
const std::vector<RecordRow>& voicemailRecords();
void addVoicemailHandlers(Dispatcher& d);
bool seedVoicemail(Store& store, const QJsonObject& members, QString& error);
void addApplicationHandlers(Dispatcher& d);
bool seedApplications(Store& store, const QJsonObject& members, QString& error);
void addLineHandlers(Dispatcher& d);
QStringList lineSeedMembers();
bool seedLines(Store& store, const QJsonObject& members, QString& error);
void addAcdHandlers(Dispatcher& d);
QStringList acdSeedMembers();
bool seedAcd(Store& store, const QJsonObject& members, QString& error);
void addCampaignHandlers(Dispatcher& d);
QStringList campaignSeedMembers();
bool seedCampaigns(Store& store, const QJsonObject& members, QString& error);

} // namespace emu
