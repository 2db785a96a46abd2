#include "acd/Acd.h"

#include <memory>

#include "platform/Form.h"
#include "platform/Interaction.h"
#include "protocol/Requetes.h"
#include "session/Enregistrement.h"
#include "session/Erreurs.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

std::unique_ptr<Etat_Acd>& etat()
{
    static std::unique_ptr<Etat_Acd> e = std::make_unique<Etat_Acd>();
    return e;
}

// The part of the record a request carries, and for a write the section.
Parametres_Entete Partie(int32_t partie, int16_t section)
{
    return [partie, section](Bloc_Entete& e) {
        e.Index_Debut = partie;
        e.Nb_Max = section;
    };
}

// Part 2 travels in the second block, which the session's helpers leave
// alone: the header cleared, the code, the part and the section, then the
// exchange in that block (a refusal shown from it).
Issue Requete_Partie_2(int32_t code, int longueur_donnees, int16_t section)
{
    Bloc_Echange& bloc2 = Session().Bloc2;
    Clear_Bloc_Entete(bloc2);
    bloc2.Entete.Code_Requete = code;
    Partie(2, section)(bloc2.Entete);
    return Requete(bloc2, static_cast<int16_t>(Taille_Entete + longueur_donnees));
}

} // namespace

Etat_Acd& Acd()
{
    return *etat();
}

void Reinitialise_Acd()
{
    etat() = std::make_unique<Etat_Acd>();
}

void Lit_Par_Gen_DAA()
{
    Etat_Acd& acd = Acd();
    // A read that does not bring both parts leaves the record unwritable:
    // a refused part 2 would mix two reads.
    acd.Lu = false;
    if (Requete_Code(Req_Lect_Par_Gen_DAA, 0, Refus::Affiche, Partie(1, 0)) != Issue::Acceptee ||
        !Donnees_Completes(Taille_Par_gen_DAA_1))
        return;
    Rd_Par_gen_DAA_b(Session().Bloc, acd.Par_gen_DAA);

    if (Requete_Partie_2(Req_Lect_Par_Gen_DAA, 0, 0) != Issue::Acceptee)
        return;
    const Bloc_Echange& bloc2 = Session().Bloc2;
    if (bloc2.Entete.Lg_Data < Taille_Par_gen_DAA_2) {
        Affiche_Reponse_Incomplete(bloc2.Entete.Lg_Data, Taille_Par_gen_DAA_2);
        return;
    }
    Rd_Par_gen_DAA2_b(bloc2, acd.Par_gen_DAA);
    acd.Lu = true;
}

bool Ecrit_Par_Gen_DAA(int16_t section)
{
    // The pointer is put back as it was, unless the link was lost (the
    // program ends and leaves it alone).
    plat::HourglassWhile sablier;
    const Par_gen_DAA& daa = Acd().Par_gen_DAA;
    // The data area is packed first; the header is cleared after, by the
    // request.
    const int longueur_1 = Wr_Par_gen_DAA_b(daa, Session().Bloc);
    const Issue partie_1 =
        Requete_Code(Req_Ecr_Par_Gen_DAA, longueur_1, Refus::Affiche, Partie(1, section));
    if (partie_1 == Issue::Lien_Perdu) {
        sablier.leave();
        return false;
    }
    // A refused part 1 has been shown; part 2 goes all the same.
    const int longueur_2 = Wr_Par_gen_DAA2_b(daa, Session().Bloc2);
    const Issue partie_2 = Requete_Partie_2(Req_Ecr_Par_Gen_DAA, longueur_2, section);
    if (partie_2 == Issue::Lien_Perdu) {
        sablier.leave();
        return false;
    }
    return partie_1 == Issue::Acceptee && partie_2 == Issue::Acceptee;
}

void Clic_Bouton_Acd(plat::Form& page, int index, int16_t section)
{
    const auto bouton = Bouton_Fiche_De(index);
    if (!bouton)
        return;
    // An embedded page closes its host window, the object window; a page
    // shown on its own closes itself.
    auto* fenetre = qobject_cast<plat::Form*>(page.window());
    if (!fenetre)
        fenetre = &page;
    if (*bouton != Bouton_Fiche::Annuler && !Acd().Lu) {
        // Nothing that was not read whole goes back to the server.
        plat::beep();
        plat::messageBox(
            Lit_Texte("FParGenDAA_1", "NonLu", "Paramètres ACD non lus : rien n'est écrit."),
            plat::Icon::Exclamation, plat::Buttons::Ok, fenetre->windowTitle());
        return;
    }
    Clic_Bouton_Fiche(*fenetre, *bouton, [section] { return Ecrit_Par_Gen_DAA(section); });
}

int32_t Commande_DAA(int16_t commande)
{
    const Issue issue =
        Requete_Code(Req_Commande_DAA, 0, Refus::Silencieux,
                     [commande](Bloc_Entete& e) { e.Type_Objet = static_cast<int32_t>(commande); });
    switch (issue) {
    case Issue::Lien_Perdu:
        return 0;
    case Issue::Refusee:
        return -1;
    case Issue::Acceptee:
        break;
    }
    return static_cast<int16_t>(Session().Bloc.Entete.Val_Retour);
}
