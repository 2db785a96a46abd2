#pragma once

// The screens of the subsystems that the menus open, by the name of their
// form. A screen this version does not have is absent: the menu entries that
// would open it are disabled.

#include <functional>

#include <QString>

namespace plat {
class Form;
}
class QWidget;

bool Ecran_Disponible(const QString& nom);

// Loads the named screen (its load handler runs); nullptr when it is absent.
plat::Form* Charge_Ecran(const QString& nom);

// Opens a screen the standard way: load it, hide the menu, show the screen
// modeless, default pointer.
void Ouvre_Ecran(QWidget* menu, const QString& nom);
