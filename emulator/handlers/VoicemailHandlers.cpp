// The voicemail requests: the general voicemail record (203 read).

#include "emulator/Subsystems.h"
#include "protocol/ParGenBV.h"
#include "protocol/Requetes.h"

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

} // namespace

const std::vector<RecordRow>& voicemailRecords()
{
    static const std::vector<RecordRow> rows = {
        recordRow<Par_Gen_BV>("par_gen_bv", Req_Lect_Par_Gen_BV, No_Request, Champs_Par_Gen_BV,
                              blankVoicemail, voicemailRefusal),
    };
    return rows;
}

} // namespace emu
