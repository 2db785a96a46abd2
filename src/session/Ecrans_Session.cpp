#include "session/Ecrans_Session.h"

#include "session/Ecrans.h"
#include "session/FDepart.h"

void Enregistre_Ecrans_Session()
{
    // Shown again, the start form runs its animation again; it is never
    // loaded for that (its load asks for the access code).
    Enregistre_Ecran(
        QStringLiteral("FDepart"), [] { return &plat::formInstance<FDepart>()(); },
        [] {
            if (plat::formInstance<FDepart>().loaded())
                plat::formInstance<FDepart>()().Reprend();
        });
}
