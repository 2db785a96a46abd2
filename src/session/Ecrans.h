#pragma once

// The screens by the name of their form. Each subsystem registers its own
// forms in its Enregistre_Ecrans_<subsystem>(), which Enregistre_Ecrans calls
// at the first use of the registry. A menu opens a screen and a screen shows
// its menu again by name, so no subsystem includes another one's forms.
// Every name a menu or start-up opens is registered (a test holds it): a
// name not found is a programming fault, logged, and opens nothing.

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

#include "platform/Form.h"

class QWidget;

// Loads the form (its load handler runs once) and returns it.
using Chargeur_Ecran = std::function<plat::Form*()>;

// Adds a screen. `montre`, when given, is how Montre_Ecran shows it again
// (the start form resumes its animation, and only when it is loaded).
void Enregistre_Ecran(const QString& nom, Chargeur_Ecran charge, std::function<void()> montre = {});

// A screen that is the implicit instance of its form class.
template <class T> void Enregistre_Ecran(const QString& nom)
{
    Enregistre_Ecran(nom, [] { return &plat::formInstance<T>()(); });
}

// Calls the registration of every subsystem (defined next to the program's
// list of subsystems).
void Enregistre_Ecrans();

// The registered names, in the order of their registration.
QStringList Ecrans_Enregistres();

// The name is registered.
bool Ecran_Disponible(const QString& nom);

// Loads the named screen (its load handler runs); nullptr when it is absent.
plat::Form* Charge_Ecran(const QString& nom);

enum class Affichage
{
    Non_Modal,
    Modal
};

// Opens a screen the standard way: load it; when its Tag says that its
// opening read was refused, unload it and leave the caller as it is;
// otherwise hide the caller (when there is one), show the screen, default
// pointer. Shown modally, the screen is unloaded when it returns and the
// caller shown again. False when the screen is absent or was refused.
bool Ouvre_Ecran(QWidget* appelant, const QString& nom, Affichage affichage = Affichage::Non_Modal);

// Shows a menu form again, not modally (loading it when it is not loaded).
void Montre_Ecran(const QString& nom);

// A run that start-up hands the whole program to in place of a screen (the
// ACD restart of "/RSET:"), registered by the subsystem that owns it, as
// its screens are. It takes the switch's value and gives the program's exit
// status.
using Traitement = std::function<int(const QString& argument)>;
void Enregistre_Traitement(const QString& nom, Traitement traitement);

// The status of the named run, or nothing when no subsystem registered it
// (logged, as for a screen).
std::optional<int> Lance_Traitement(const QString& nom, const QString& argument);
