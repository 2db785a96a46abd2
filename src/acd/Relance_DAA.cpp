#include "acd/Relance_DAA.h"

#include <optional>

#include "acd/Acd.h"
#include "acd/Commandes_DAA.h"
#include "platform/Attente.h"
#include "platform/Interaction.h"
#include "session/Ecrans.h"
#include "session/Passerelle.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

constexpr int Statut_Reussi = 0;
constexpr int Statut_Echec = 1;

int Refus(int32_t code)
{
    plat::errorOutput(Lit_Texte("FparMDaa", "RsetRefus", "Commande ACD refusée, code ") +
                      QString::number(code));
    return Statut_Echec;
}

// One command; nothing when it went through, else the run's status.
std::optional<int> Commande(int16_t commande)
{
    const int32_t r = Commande_DAA(commande);
    if (Lien_Perdu_Acd())
        return Statut_Echec;
    if (r == -1)
        return Refus(Session().Bloc.Entete.code_err);
    return std::nullopt;
}

// Asks the state at once, then after each pause, while it answers
// `tant_que`; nothing once it answers something else, else the run's status.
std::optional<int> Attend_Etat_Autre_Que(int32_t tant_que)
{
    const Rythme_Relance& rythme = Rythme_Relance_DAA();
    for (int n = 0; n < rythme.requetes_max; ++n) {
        if (n > 0)
            plat::waitUntil([] { return false; }, plat::deadlineIn(rythme.pause));
        const int32_t etat = Commande_DAA(Commande_Etat);
        if (Lien_Perdu_Acd())
            return Statut_Echec;
        if (etat == -1)
            return Refus(Session().Bloc.Entete.code_err);
        if (etat != tant_que)
            return std::nullopt;
    }
    plat::errorOutput(Lit_Texte("FparMDaa", "RsetDelai", "L'ACD n'a pas atteint l'état demandé."));
    return Statut_Echec;
}

} // namespace

Rythme_Relance& Rythme_Relance_DAA()
{
    static Rythme_Relance rythme;
    return rythme;
}

int Relance_DAA(bool rechargement)
{
    if (const auto fin = Commande(Commande_Arret))
        return *fin;
    // Stopped once the state is no longer "running".
    if (const auto fin = Attend_Etat_Autre_Que(Acd_En_Marche))
        return *fin;
    if (rechargement) {
        // The reload's answer says nothing the run relies on.
        Commande_DAA(Commande_Usine);
        if (Lien_Perdu_Acd())
            return Statut_Echec;
    }
    if (const auto fin = Commande(Commande_Demarrage))
        return *fin;
    if (const auto fin = Attend_Etat_Autre_Que(Acd_Arretee))
        return *fin;
    return Statut_Reussi;
}

void Enregistre_Relance_DAA()
{
    Enregistre_Traitement(QStringLiteral("Relance_DAA"), [](const QString& argument) {
        return Relance_DAA(argument == QStringLiteral("1"));
    });
}
