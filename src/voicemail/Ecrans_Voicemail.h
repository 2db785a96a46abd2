#pragma once

// Registers the voicemail subsystem's screens.
void Enregistre_Ecrans_Voicemail();
