#include "acd/Ecrans_Acd.h"

#include "acd/FParGrDAA.h"
#include "session/Ecrans.h"

void Enregistre_Ecrans_Acd()
{
    // The pages of the object window's ACD mode register here, each under
    // its name, as they are built.

    // The groups page, shared by the tabs of groups 1 to 4 and 5 to 8.
    Enregistre_Ecran<FParGrDAA>(QStringLiteral("FParGrDAA"));
}
