/*
 * Ties three screen classes to the names they are registered under; each name matches its class
 * exactly.
 */
#include "lines/Ecrans_Lines.h"

#include "lines/FParLine.h"
#include "lines/FParvt2.h"
#include "lines/FPv_csta.h"
#include "session/Ecrans.h"

void Enregistre_Ecrans_Lines()
{
    Enregistre_Ecran<FParLine>(QStringLiteral("FParLine"));
    Enregistre_Ecran<FParvt2>(QStringLiteral("FParvt2"));
    Enregistre_Ecran<FPv_csta>(QStringLiteral("FPv_csta"));
}
