#pragma once

// The forms of the session that are shown by name: the start form, to which
// the main menu returns.
void Enregistre_Ecrans_Session();
