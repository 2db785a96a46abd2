/*
 * Finds a screen's loader by the form's name, so the menus need not know the form classes.
 * Ecran_Disponible only looks the name up, while Charge_Ecran runs the loader and Ouvre_Ecran
 * relies on it.
 */
#include "menu/Ecrans.h"

#include <map>

#include <QWidget>

#include "menu/FMiseHeure.h"
#include "menu/FParGeneral.h"
#include "menu/Fcompteur.h"
#include "platform/Form.h"
#include "platform/Interaction.h"

namespace {

using Chargeur = std::function<plat::Form*()>;

// Each subsystem adds its screens here as they are built.
const std::map<QString, Chargeur>& Ecrans()
{
    // Storing functions rather than forms means that testing a name touches no form instance.
    static const std::map<QString, Chargeur> ecrans{
        {QStringLiteral("FParGeneral"), [] { return &plat::formInstance<FParGeneral>()(); }},
        {QStringLiteral("Fcompteur"), [] { return &plat::formInstance<Fcompteur>()(); }},
        {QStringLiteral("FMiseHeure"), [] { return &plat::formInstance<FMiseHeure>()(); }},
    };
    return ecrans;
}

} // namespace

bool Ecran_Disponible(const QString& nom)
{
    return Ecrans().count(nom) > 0;
}

plat::Form* Charge_Ecran(const QString& nom)
{
    const auto it = Ecrans().find(nom);
    return it == Ecrans().end() ? nullptr : it->second();
}

void Ouvre_Ecran(QWidget* menu, const QString& nom)
{
    plat::Form* ecran = Charge_Ecran(nom);
    // An unknown name stops here, before the menu is hidden.
    if (!ecran)
        return;
    menu->hide();
    ecran->Show(false);
    plat::setHourglass(false);
}
