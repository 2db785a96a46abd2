// The subsystems whose screens the console opens by name. A new subsystem
// adds its registration here.

#include "session/Ecrans.h"
#include "acd/Ecrans_Acd.h"
#include "applications/Ecrans_Applications.h"
#include "campaigns/Ecrans_Campaigns.h"
#include "lines/Ecrans_Lines.h"
#include "menu/Ecrans_Menu.h"
#include "session/Ecrans_Session.h"
#include "voicemail/Ecrans_Voicemail.h"

void Enregistre_Ecrans()
{
    Enregistre_Ecrans_Session();
    Enregistre_Ecrans_Menu();
    Enregistre_Ecrans_Applications();
    Enregistre_Ecrans_Lines();
    Enregistre_Ecrans_Voicemail();
    Enregistre_Ecrans_Acd();
    Enregistre_Ecrans_Campaigns();
}
