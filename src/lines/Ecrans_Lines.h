#pragma once

// Registers the screens of the lines and channels.
void Enregistre_Ecrans_Lines();
