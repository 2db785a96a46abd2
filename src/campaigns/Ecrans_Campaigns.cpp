/*
 * Ties each campaign screen's class to the name by which the rest of the program loads or shows
 * it.
 */
#include "campaigns/Ecrans_Campaigns.h"

#include "campaigns/FAAPcred.h"
#include "campaigns/FAAPsupp.h"
#include "campaigns/FaaLstDs.h"
#include "campaigns/VEREAlst.h"
#include "campaigns/VEREDesc.h"
#include "campaigns/VERELanc.h"
#include "campaigns/VERELand.h"
#include "campaigns/VEREList.h"
#include "campaigns/VEREMenu.h"
#include "campaigns/VEREMlst.h"
#include "campaigns/VEREPlst.h"
#include "campaigns/VEREStat.h"
#include "session/Ecrans.h"

void Enregistre_Ecrans_Campaigns()
{
    // The strings are lookup keys: Ecran_Lancement asks for "VEREDesc" and "VEREMenu" by these
    // spellings, and the compiler cannot notice a mismatch. A renamed key must be changed at its
    // callers too.
    Enregistre_Ecran<FaaLstDs>(QStringLiteral("FaaLstDs"));
    Enregistre_Ecran<VEREMenu>(QStringLiteral("VEREMenu"));
    Enregistre_Ecran<VEREDesc>(QStringLiteral("VEREDesc"));
    Enregistre_Ecran<VEREList>(QStringLiteral("VEREList"));
    Enregistre_Ecran<VERELand>(QStringLiteral("VERELand"));
    Enregistre_Ecran<VERELanc>(QStringLiteral("VERELanc"));
    Enregistre_Ecran<VEREStat>(QStringLiteral("VEREStat"));
    // The dialogs of the descriptor and call-list screens.
    Enregistre_Ecran<FAAPcred>(QStringLiteral("FAAPcred"));
    // These are registered like the full screens; nothing here marks them as dialogs.
    Enregistre_Ecran<FAAPsupp>(QStringLiteral("FAAPsupp"));
    Enregistre_Ecran<VEREAlst>(QStringLiteral("VEREAlst"));
    Enregistre_Ecran<VEREMlst>(QStringLiteral("VEREMlst"));
    Enregistre_Ecran<VEREPlst>(QStringLiteral("VEREPlst"));
}
