#include "campaigns/Ecrans_Campaigns.h"

#include "session/Ecrans.h"

void Enregistre_Ecrans_Campaigns()
{
}
