#include "acd/Ecrans_Acd.h"

#include "acd/FMenuDAA.h"
#include "acd/FParAgDAA.h"
#include "acd/FParGrDAA.h"
#include "acd/FparGenDAA.h"
#include "acd/FparMdaa.h"
#include "acd/FparQDAA.h"
#include "acd/Relance_DAA.h"
#include "session/Ecrans.h"

void Enregistre_Ecrans_Acd()
{
    // The pages of the object window's ACD mode, each under its name.
    Enregistre_Ecran<FparGenDAA>(QStringLiteral("FparGenDAA"));
    // One groups page for the tabs of groups 1 to 4 and 5 to 8.
    Enregistre_Ecran<FParGrDAA>(QStringLiteral("FParGrDAA"));
    Enregistre_Ecran<FparQDAA>(QStringLiteral("FparQDAA"));
    Enregistre_Ecran<FparMdaa>(QStringLiteral("FparMdaa"));
    // The agents form, a window of its own opened by the menus.
    Enregistre_Ecran<FParAgDAA>(QStringLiteral("FParAgDAA"));
    // The ACD menu, the main window of the ACD-statistics mode.
    Enregistre_Ecran<FMenuDAA>(QStringLiteral("FMenuDAA"));
    // The restart run of start-up ("/RSET:").
    Enregistre_Relance_DAA();
}
