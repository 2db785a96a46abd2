#pragma once

// Registers the outbound campaigns subsystem's screens.
void Enregistre_Ecrans_Campaigns();
