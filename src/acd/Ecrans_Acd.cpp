#include "acd/Ecrans_Acd.h"

#include "acd/FparGenDAA.h"
#include "acd/FparQDAA.h"

#include "acd/FParGrDAA.h"
#include "session/Ecrans.h"

// The maintenance tab and the restart.
#include "acd/FparMdaa.h"
#include "acd/Relance_DAA.h"

void Enregistre_Ecrans_Acd()
{
    // The pages of the object window's ACD mode register here, each under
    // its name, as they are built.

    // The general and qualification tabs.
    Enregistre_Ecran<FparGenDAA>(QStringLiteral("FparGenDAA"));
    Enregistre_Ecran<FparQDAA>(QStringLiteral("FparQDAA"));
    // The maintenance tab and the restart.
    Enregistre_Ecran<FparMdaa>(QStringLiteral("FparMdaa"));
    Enregistre_Relance_DAA();
    // The groups page, shared by the tabs of groups 1 to 4 and 5 to 8.
    Enregistre_Ecran<FParGrDAA>(QStringLiteral("FParGrDAA"));
}
