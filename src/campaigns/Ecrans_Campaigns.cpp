#include "campaigns/Ecrans_Campaigns.h"

#include "campaigns/FaaLstDs.h"
#include "session/Ecrans.h"

void Enregistre_Ecrans_Campaigns()
{
    Enregistre_Ecran<FaaLstDs>(QStringLiteral("FaaLstDs"));
}
