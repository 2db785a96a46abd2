/*
 * Binds the names under which the voicemail pages are opened to the code that creates each page,
 * so that another screen can bring one up by its name alone.
 */
#include "voicemail/Ecrans_Voicemail.h"

#include "session/Ecrans.h"
#include "voicemail/FMVEtat.h"
#include "voicemail/FMVListDiffusion.h"
#include "voicemail/FMVMenu.h"
#include "voicemail/FMVParGen.h"
#include "voicemail/FMVParent_BV.h"
#include "voicemail/FMV_Annonce.h"
#include "voicemail/FMV_BV.h"
#include "voicemail/FMV_BV20.h"
#include "voicemail/FMV_Exploit.h"
#include "voicemail/FMV_Renvoi.h"
#include "voicemail/FMV_Transfert.h"
#include "voicemail/Messagerie.h"

// FMVEtat and FMVListDiffusion ask for "FMVMenu" by this exact text, so a renamed key must change
// in its callers too. The call-back page takes a function because Instance_Transfert has to be
// read when the page is created, not when it is registered.
void Enregistre_Ecrans_Voicemail()
{
    Enregistre_Ecran<FMVParent_BV>(QStringLiteral("FMVParent_BV"));
    Enregistre_Ecran<FMV_BV>(QStringLiteral("FMV_BV"));
    Enregistre_Ecran<FMV_Annonce>(QStringLiteral("FMV_Annonce"));
    Enregistre_Ecran<FMV_Exploit>(QStringLiteral("FMV_Exploit"));
    Enregistre_Ecran<FMVParGen>(QStringLiteral("FMVParGen"));
    Enregistre_Ecran<FMV_Renvoi>(QStringLiteral("FMV_Renvoi"));
    // The call-back page of the instance Instance_Transfert names.
    Enregistre_Ecran(QStringLiteral("FMV_Transfert"),
                     [] { return Cree_Page_Rappel(Messagerie().Instance_Transfert); });
    Enregistre_Ecran<FMVListDiffusion>(QStringLiteral("FMVListDiffusion"));
    Enregistre_Ecran<FMV_BV20>(QStringLiteral("FMV_BV20"));
    Enregistre_Ecran<FMVMenu>(QStringLiteral("FMVMenu"));
    Enregistre_Ecran<FMVEtat>(QStringLiteral("FMVEtat"));
}
