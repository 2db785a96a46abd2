/*
 * Carries a record screen's requests to the server and decides what its buttons do with the
 * outcome. Requete_Code prepares the header in the session's one shared block and hands it to
 * Requete_Bloc, whose answer comes back in that same block; Donnees_Completes then checks the
 * answer's length there. The button handlers get the write as a callback and act on its result.
 */
#include "session/Enregistrement.h"

#include "platform/Form.h"
#include "platform/Interaction.h"
#include "session/Passerelle.h"
#include "session/Textes.h"

Issue Requete_Code(int32_t code, int longueur_donnees, Refus refus,
                   const Parametres_Entete& parametres)
{
    Bloc_Echange& bloc = Session().Bloc;
    Clear_Bloc_Entete(bloc);
    bloc.Entete.Code_Requete = code;
    if (parametres)
        parametres(bloc.Entete);
    plat::HourglassWhile sablier;
    // Callers must keep header plus data within 32767 bytes, the most an int16_t holds; a request
    // with 100 data bytes sends 612.
    const auto longueur = static_cast<int16_t>(Taille_Entete + longueur_donnees);
    const Issue issue = Requete_Bloc(bloc, longueur, refus);
    // A lost link ends the program: the pointer is left as it is.
    if (issue == Issue::Lien_Perdu)
        sablier.leave();
    return issue;
}

Issue Requete_Bloc(Bloc_Echange& bloc, int16_t longueur, Refus refus)
{
    if (refus == Refus::Affiche)
        return Requete(bloc, longueur);
    const Echange echange = Echange_Bloc(bloc, longueur);
    if (echange == Echange::Lien_Perdu)
        return Issue::Lien_Perdu;
    // Statut counts only once an answer has come; a link busy with another request gives Refusee
    // too, without a message from here.
    return echange == Echange::Repondue && bloc.Entete.Statut == Statut_Ok ? Issue::Acceptee
                                                                           : Issue::Refusee;
}

bool Donnees_Completes(int octets)
{
    const int32_t recus = Session().Bloc.Entete.Lg_Data;
    // A negative Lg_Data also falls below the size needed and so counts as incomplete.
    if (recus >= octets)
        return true;
    Affiche_Reponse_Incomplete(recus, octets);
    return false;
}

void Clic_Bouton_Fiche(plat::Form& ecran, Bouton_Fiche bouton, const std::function<bool()>& ecrit)
{
    switch (bouton) {
    case Bouton_Fiche::OK:
        if (ecrit())
            ecran.close();
        break;
    case Bouton_Fiche::Appliquer:
        ecrit();
        break;
    case Bouton_Fiche::Annuler:
        ecran.close();
        break;
    }
}

void Clic_Bouton_Fiche(plat::Form& ecran, Bouton_Fiche bouton, bool enregistrement_present,
                       const std::function<bool()>& ecrit)
{
    // Annuler passes even without a record, so the operator can still leave the screen.
    if (bouton == Bouton_Fiche::Annuler || enregistrement_present) {
        Clic_Bouton_Fiche(ecran, bouton, ecrit);
        return;
    }
    // Nothing the screen did not read goes back to the server: the
    // operator is told, and the screen stays.
    plat::beep();
    plat::messageBox(Lit_Texte("Mess", "Non_Lu",
                               "L'enregistrement n'a pas été lu en entier sur le serveur : "
                               "rien n'est écrit."),
                     plat::Icon::Exclamation, plat::Buttons::Ok, ecran.windowTitle());
}

std::optional<Bouton_Fiche> Bouton_Fiche_De(int index)
{
    static constexpr Bouton_Fiche boutons[3] = {Bouton_Fiche::OK, Bouton_Fiche::Annuler,
                                                Bouton_Fiche::Appliquer};
    // Checked before indexing, since a value outside 0 to 2 would read beyond the array.
    if (index < 0 || index > 2)
        return std::nullopt;
    return boutons[index];
}
