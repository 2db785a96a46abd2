#pragma once

// The main menu and the server administration screens, by name.
void Enregistre_Ecrans_Menu();
