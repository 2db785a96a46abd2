#include "voicemail/Ecrans_Voicemail.h"

#include "session/Ecrans.h"
#include "voicemail/FMVParent_BV.h"
#include "voicemail/FMV_Renvoi.h"
#include "voicemail/FMV_Transfert.h"
#include "voicemail/Messagerie.h"

void Enregistre_Ecrans_Voicemail()
{
    Enregistre_Ecran<FMVParent_BV>(QStringLiteral("FMVParent_BV"));
    Enregistre_Ecran<FMV_Renvoi>(QStringLiteral("FMV_Renvoi"));
    // The call-back page of the instance Instance_Transfert names.
    Enregistre_Ecran(QStringLiteral("FMV_Transfert"),
                     [] { return Cree_Page_Rappel(Messagerie().Instance_Transfert); });
    // Mailboxes and the ACD parameters come later.
    Enregistre_Modes(QStringLiteral("FMVParent_BV"), {Mode_Application});
}
