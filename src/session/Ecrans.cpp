/*
 * Keeps two tables looked up by name, one of screens and one of runs, and opens, shows again or
 * runs the entries found there. The first use of the screen table fills it through
 * Enregistre_Ecrans, so callers need no set-up call. Opening a screen goes through its loader,
 * then the check of its Tag, and only then touches the calling window. An unknown name is logged
 * when it is to be opened, shown or run.
 */
#include "session/Ecrans.h"

#include <vector>

#include <QWidget>

#include "platform/Interaction.h"

namespace {

struct Ecran
{
    QString nom;
    Chargeur_Ecran charge;
    std::function<void()> montre;
};

std::vector<std::pair<QString, Traitement>>& Traitements()
{
    static std::vector<std::pair<QString, Traitement>> traitements;
    return traitements;
}

std::vector<Ecran>& Registre()
{
    static std::vector<Ecran> ecrans;
    static bool rempli = false;
    if (!rempli) {
        // Set before the call, because each registration comes back through Registre(): with the
        // flag still false, the filling would start again without end.
        rempli = true;
        Enregistre_Ecrans();
    }
    return ecrans;
}

// The pointer aims into the vector, so it holds only until a later registration makes the vector
// grow.
Ecran* Cherche(const QString& nom)
{
    for (Ecran& e : Registre()) {
        if (e.nom == nom)
            return &e;
    }
    return nullptr;
}

// A screen that is opened or shown: its name is registered unless the
// program is at fault.
const Ecran* Trouve(const QString& nom)
{
    const Ecran* e = Cherche(nom);
    if (!e)
        qWarning("no screen is registered as \"%s\"", qUtf8Printable(nom));
    return e;
}

} // namespace

void Enregistre_Ecran(const QString& nom, Chargeur_Ecran charge, std::function<void()> montre)
{
    std::vector<Ecran>& ecrans = Registre();
    for (Ecran& e : ecrans) {
        if (e.nom == nom) {
            // Registering a name again replaces its entry in place, so a name has one entry and
            // the order stays.
            e = {nom, std::move(charge), std::move(montre)};
            return;
        }
    }
    ecrans.push_back({nom, std::move(charge), std::move(montre)});
}

QStringList Ecrans_Enregistres()
{
    QStringList noms;
    for (const Ecran& e : Registre())
        noms << e.nom;
    return noms;
}

bool Ecran_Disponible(const QString& nom)
{
    return Cherche(nom) != nullptr;
}

plat::Form* Charge_Ecran(const QString& nom)
{
    const Ecran* e = Trouve(nom);
    return e ? e->charge() : nullptr;
}

bool Ouvre_Ecran(QWidget* appelant, const QString& nom, Affichage affichage)
{
    // The screen may unload itself while it is shown (its close box), and
    // be gone by the time its modal display returns.
    const QPointer<plat::Form> ecran = Charge_Ecran(nom);
    if (!ecran)
        return false;
    // Tested before the caller is hidden, so a refused opening read leaves the caller on the
    // screen.
    if (ecran->Tag == plat::tagNo) {
        ecran->Unload();
        plat::setHourglass(false);
        return false;
    }
    if (appelant)
        appelant->hide();
    plat::setHourglass(false);
    if (affichage == Affichage::Modal) {
        ecran->Show(true);
        if (ecran)
            ecran->Unload();
        if (auto* forme = qobject_cast<plat::Form*>(appelant))
            forme->Show(false);
        else if (appelant)
            appelant->show();
    } else {
        ecran->Show(false);
    }
    return true;
}

void Montre_Ecran(const QString& nom)
{
    const Ecran* e = Trouve(nom);
    if (!e)
        return;
    // The registered way replaces the loader entirely: an entry with `montre` is not loaded from
    // here.
    if (e->montre) {
        e->montre();
        return;
    }
    if (plat::Form* menu = e->charge())
        menu->Show(false);
}

void Enregistre_Traitement(const QString& nom, Traitement traitement)
{
    Registre(); // the subsystems register their runs with their screens
    for (auto& [n, t] : Traitements()) {
        if (n == nom) {
            t = std::move(traitement);
            return;
        }
    }
    Traitements().emplace_back(nom, std::move(traitement));
}

std::optional<int> Lance_Traitement(const QString& nom, const QString& argument)
{
    // Fills the tables first: a run launched before any screen was looked up would not be found
    // otherwise.
    Registre();
    for (const auto& [n, t] : Traitements()) {
        if (n == nom)
            return t(argument);
    }
    qWarning("no run is registered as \"%s\"", qUtf8Printable(nom));
    return std::nullopt;
}
