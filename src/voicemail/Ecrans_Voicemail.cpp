#include "voicemail/Ecrans_Voicemail.h"

#include "session/Ecrans.h"
#include "voicemail/FMVParGen.h"
#include "voicemail/FMVParent_BV.h"
#include "voicemail/FMV_Annonce.h"
#include "voicemail/FMV_BV.h"
#include "voicemail/FMV_Exploit.h"
#include "voicemail/Messagerie.h"

void Enregistre_Ecrans_Voicemail()
{
    Enregistre_Ecran<FMVParent_BV>(QStringLiteral("FMVParent_BV"));
    Enregistre_Ecran<FMV_BV>(QStringLiteral("FMV_BV"));
    Enregistre_Modes(QStringLiteral("FMVParent_BV"),
                     {Mode_Application, Mode_Boite_Vocale, Mode_Parametres_DAA});
    Enregistre_Ecran<FMV_Annonce>(QStringLiteral("FMV_Annonce"));
    Enregistre_Ecran<FMV_Exploit>(QStringLiteral("FMV_Exploit"));
    Enregistre_Ecran<FMVParGen>(QStringLiteral("FMVParGen"));
}
