/*
 * Asks what to do with a mailbox's link, and tells the user when a reference is too large to be
 * stored. The dialog's answer travels through its Tag, set before it is shown and read afterwards.
 */
#include "voicemail/Liens_Boite.h"

#include "platform/Form.h"
#include "platform/Interaction.h"
#include "session/FModifSup.h"
#include "session/Textes.h"

Choix_Lien Demande_Choix_Lien()
{
    FModifSup& choix = plat::formInstance<FModifSup>()();
    // Closed without an answer, the dialog keeps the link.
    choix.Tag = QStringLiteral("2");
    choix.Show(true);
    // A form unloaded meanwhile holds no answer to read, so the link is kept.
    if (!plat::formInstance<FModifSup>().loaded())
        return Choix_Lien::Quitter;
    if (choix.Tag == QLatin1String("0"))
        return Choix_Lien::Supprimer;
    if (choix.Tag == QLatin1String("1"))
        return Choix_Lien::Changer;
    return Choix_Lien::Quitter;
}

void Affiche_Reference_Trop_Grande(int32_t reference, int32_t maximum)
{
    plat::beep();
    // The first arg fills %1 and the second %2, so the reference must come before the maximum.
    plat::messageBox(Lit_Texte("Messagerie", "RefTropGrande",
                               "La référence de l'objet choisi (%1) dépasse %2 : la boîte vocale "
                               "ne peut pas l'enregistrer. Le lien reste tel qu'il était.")
                         .arg(reference)
                         .arg(maximum),
                     plat::Icon::Exclamation, plat::Buttons::Ok,
                     Lit_Texte("error", "ERROR02", "ERROR"));
}
