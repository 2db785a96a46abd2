#include "lines/Ecrans_Lines.h"

#include "lines/FParLine.h"
#include "session/Ecrans.h"

void Enregistre_Ecrans_Lines()
{
    Enregistre_Ecran<FParLine>(QStringLiteral("FParLine"));
}
