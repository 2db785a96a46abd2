/*
 * Ties five form classes, from the main menu to the About box, to strings spelled like the class
 * names; the template argument gives the type, the string its lookup name.
 */
#include "menu/Ecrans_Menu.h"

#include "menu/FMenuGeneral.h"
#include "menu/FMiseHeure.h"
#include "menu/FParGeneral.h"
#include "menu/Fcompteur.h"
#include "menu/frm_Apropos.h"
#include "session/Ecrans.h"

void Enregistre_Ecrans_Menu()
{
    Enregistre_Ecran<FMenuGeneral>(QStringLiteral("FMenuGeneral"));
    Enregistre_Ecran<FParGeneral>(QStringLiteral("FParGeneral"));
    Enregistre_Ecran<Fcompteur>(QStringLiteral("Fcompteur"));
    Enregistre_Ecran<FMiseHeure>(QStringLiteral("FMiseHeure"));
    // The program's own About box, which the ACD menu shows.
    Enregistre_Ecran<frm_Apropos>(QStringLiteral("frm_Apropos"));
}
