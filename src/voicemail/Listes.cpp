/*
 * Reads a distribution list from the server, then turns the record into text: its date and one
 * line per member. Lit_Liste fills the record that the other two functions only read, so it has to
 * be accepted first.
 */
#include "voicemail/Listes.h"

#include <QListWidget>
#include <QStringList>

#include "protocol/Requetes.h"
#include "session/Enregistrement.h"
#include "session/Procedur.h"

namespace {

constexpr int16_t Type_Boite_Vocale = 5;
constexpr int Largeur_Nom_Membre = 16;

} // namespace

Issue Lit_Liste(int32_t reference, List_Diffusion& liste)
{
    return Lit_Enregistrement(Req_Lect_Objet, liste, Rd_List_Diffusion, Refus::Affiche,
                              [reference](Bloc_Entete& e) {
                                  e.Type_Objet = Type_Liste_Diffusion;
                                  e.Ident_Objet = reference;
                              });
}

QString Date_Liste(const List_Diffusion& liste)
{
    return QStringLiteral("%1/%2/%3").arg(liste.Jour).arg(liste.Mois).arg(liste.Annee);
}

bool Ajoute_Membres(const List_Diffusion& liste, QListWidget* contenu)
{
    QStringList lignes;
    for (const int16_t membre : liste.Membres) {
        // -1 marks an empty slot; later slots can still be filled, so the scan goes on.
        if (membre == -1)
            continue;
        // The 16-bit reference goes out sign-extended.
        const Libelle_Lie lie = Cherche_Libelle(Type_Boite_Vocale, membre, Largeur_Nom_Membre);
        // A lost link gives up before addItems, so the widget gets no partial list; a label merely
        // refused skips that member alone.
        if (lie.issue == Libelle_Lie::Issue::Lien_Perdu)
            return false;
        if (lie.issue == Libelle_Lie::Issue::Trouvee)
            lignes << lie.numero + QStringLiteral("   ") + lie.libelle;
    }
    contenu->addItems(lignes);
    return true;
}
