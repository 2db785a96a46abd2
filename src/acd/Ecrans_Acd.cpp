#include "acd/Ecrans_Acd.h"

#include "session/Ecrans.h"

void Enregistre_Ecrans_Acd()
{
    // The pages of the object window's ACD mode register here, each under
    // its name, as they are built.
}
