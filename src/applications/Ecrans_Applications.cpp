#include "applications/Ecrans_Applications.h"

#include "applications/FAppli.h"
#include "applications/FCellule.h"
#include "applications/FSave_prx.h"
#include "applications/F_PLX.h"
#include "applications/FmAnnonce.h"
#include "applications/Fplayer.h"
#include "session/Ecrans.h"

void Enregistre_Ecrans_Applications()
{
    Enregistre_Ecran<FCellule>(QStringLiteral("FCellule"));
    Enregistre_Ecran<FmAnnonce>(QStringLiteral("FmAnnonce"));
    Enregistre_Ecran<FSave_prx>(QStringLiteral("FSave_prx"));
    Enregistre_Ecran<Fplayer>(QStringLiteral("Fplayer"));
    // The application page of the object window, which loads it by name.
    Enregistre_Ecran<FAppli>(QStringLiteral("FAppli"));
    // The hand-over to the voice-script editor.
    Enregistre_Ecran<F_PLX>(QStringLiteral("F_PLX"));
}
