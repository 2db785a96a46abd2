#include "voicemail/Ecrans_Voicemail.h"

#include "session/Ecrans.h"
#include "voicemail/FMVEtat.h"
#include "voicemail/FMVMenu.h"
#include "voicemail/FMVParent_BV.h"
#include "voicemail/Messagerie.h"

void Enregistre_Ecrans_Voicemail()
{
    Enregistre_Ecran<FMVParent_BV>(QStringLiteral("FMVParent_BV"));
    Enregistre_Ecran<FMVMenu>(QStringLiteral("FMVMenu"));
    Enregistre_Ecran<FMVEtat>(QStringLiteral("FMVEtat"));
    // Mailboxes and the ACD parameters come later.
    Enregistre_Modes(QStringLiteral("FMVParent_BV"), {Mode_Application});
}
