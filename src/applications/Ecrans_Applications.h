#pragma once

// Registers the screens of the voice applications.
void Enregistre_Ecrans_Applications();
