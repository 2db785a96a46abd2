#include "emulator/Subsystems.h"

namespace emu {

const std::vector<RecordRow>& noRecords()
{
    static const std::vector<RecordRow> none;
    return none;
}

const std::vector<Subsystem>& subsystems()
{
    static const std::vector<Subsystem> table = {
        {"session", sessionRecords, addSessionHandlers, {QStringLiteral("access")}, seedSession},
        {"objects",
         noRecords,
         addObjectHandlers,
         {QStringLiteral("objets"), QStringLiteral("types_autocom"),
          QStringLiteral("annuaire_pbx")},
         seedObjects},
        {"admin",
         adminRecords,
         addAdminHandlers,
         {QStringLiteral("langues_installees")},
         seedAdmin},
        // After the objects: the mailboxes' records name them.
        {"voicemail",
         voicemailRecords,
         addVoicemailHandlers,
         {QStringLiteral("boites_vocales"), QStringLiteral("listes_diffusion")},
         seedVoicemail},
        // After the objects: the records name them.
        {"applications",
         noRecords,
         addApplicationHandlers,
         {QStringLiteral("cellules"), QStringLiteral("annonces"), QStringLiteral("applications")},
         seedApplications},
        // After the applications: the channels name them.
        {"lines", noRecords, addLineHandlers, lineSeedMembers(), seedLines},
        {"acd", noRecords, addAcdHandlers, acdSeedMembers(), seedAcd},
        // After the applications: request 233 reads their records.
        {"campaigns", noRecords, addCampaignHandlers, campaignSeedMembers(), seedCampaigns},
    };
    return table;
}

} // namespace emu
