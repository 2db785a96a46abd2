/*
 * Keeps the mailbox pages' shared state in one heap object, built on first use and replaced whole
 * by a reset.
 */
#include "voicemail/Messagerie.h"

#include <memory>

namespace {

std::unique_ptr<Etat_Messagerie>& instance()
{
    static std::unique_ptr<Etat_Messagerie> etat = std::make_unique<Etat_Messagerie>();
    return etat;
}

} // namespace

Etat_Messagerie& Messagerie()
{
    return *instance();
}

void Reinitialise_Messagerie()
{
    // Destroys the old state: references taken earlier from Messagerie() dangle.
    instance() = std::make_unique<Etat_Messagerie>();
}

Fenetre_Objet* Fenetre_Objet_Chargee()
{
    return dynamic_cast<Fenetre_Objet*>(Messagerie().Fenetre.data());
}
