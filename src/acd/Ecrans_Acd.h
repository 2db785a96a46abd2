#pragma once

// Registers the ACD subsystem's screens.
void Enregistre_Ecrans_Acd();
