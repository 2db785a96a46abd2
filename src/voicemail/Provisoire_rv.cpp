// TEMPORARY, dropped at merge: the shared OK / Annuler / Appliquer routine
// of the mailbox pages is defined with the mailbox read and write. This
// definition only lets this branch link without it; it does nothing.

#include "voicemail/Messagerie.h"

void Clic_Bouton_Boite(int /*index*/) {}
