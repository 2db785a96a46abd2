#include "voicemail/Ecrans_Voicemail.h"

#include "session/Ecrans.h"
#include "voicemail/FMVListDiffusion.h"
#include "voicemail/FMVParent_BV.h"
#include "voicemail/FMV_BV20.h"
#include "voicemail/Messagerie.h"

void Enregistre_Ecrans_Voicemail()
{
    Enregistre_Ecran<FMVParent_BV>(QStringLiteral("FMVParent_BV"));
    Enregistre_Ecran<FMVListDiffusion>(QStringLiteral("FMVListDiffusion"));
    Enregistre_Ecran<FMV_BV20>(QStringLiteral("FMV_BV20"));
    // Mailboxes and the ACD parameters come later.
    Enregistre_Modes(QStringLiteral("FMVParent_BV"), {Mode_Application});
}
