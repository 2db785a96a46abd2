/*
 * Turns refusals and unusable answers into message boxes, and sums up one exchange with the server
 * as an Issue. Requete sends the block through Echange_Bloc, reads Statut only when an answer
 * came, and passes a refusal's header on to Affiche_Erreur. That function gets its words from
 * Texte_Erreur, and the other notices here join it in Affiche_Anomalie, which beeps and shows the
 * box.
 */
#include "session/Erreurs.h"

#include <algorithm>

#include "platform/Interaction.h"
#include "protocol/Bloc.h"
#include "protocol/Requetes.h"
#include "session/Passerelle.h"
#include "session/Session.h"
#include "session/Textes.h"

QString Texte_Erreur(int32_t code_err)
{
    const bool francais = Session().Langue == 0;
    // Keeps the low 16 bits for the comparison below: 0x12345 leaves 0x2345, differs, and is shown
    // whole as 12345. A negative value differs as well; the unsigned cast shows -1 as FFFFFFFF.
    const int code = code_err & 0xFFFF;
    if (code_err != code) // not a 16-bit refusal code: shown as it is
        return QString::number(static_cast<uint32_t>(code_err), 16).toUpper();
    switch (code) {
    case Err_Requete_Non_Geree:
        return Lit_Texte("error", "err01", "requête non gérée");
    case Err_Introuvable:
        return Lit_Texte("error", "err02", "ressource introuvable");
    case Err_Parametrage:
        return Lit_Texte("error", "err0", "erreur de paramètrage");
    case Err_Acces_Disque:
        return Lit_Texte("error", "err0", "problème d'accès disque");
    case Err_Destination_Introuvable:
        return Lit_Texte("error", "err0", "ressource destinatrice introuvable");
    case Err_Existe_Deja:
        return Lit_Texte("error", "err0", "cette ressource existe déjà");
    case Err_Plus_De_Ressource:
        // This text and the ones below are chosen by `francais`: Langue 0 gives French, any other
        // value English, without going through Lit_Texte.
        return francais ? QStringLiteral(" Il n'est plus possible de créer de ressource")
                        : QStringLiteral("It is no longer possible to create resources");
    case Err_Numero_BV_Plan:
        return francais ? QStringLiteral(" Le numéro de la boîte vocale est non conforme au plan "
                                         "de numérotation")
                        : QStringLiteral(" ILLEGAL Mail box number");
    case Err_Format_BV_1:
    case Err_Format_BV_2:
        return francais
                   ? QStringLiteral(" Le numéro de la boîte vocale n'est pas conforme au format "
                                    "des boîtes vocales\n\n - La valeur d'un des PQ est non "
                                    "conforme, les \"x\" ne sont pas autorisés\n - le plan de "
                                    "numérotation ne doit pas comporter plus de 4 PQ différents")
                   : QStringLiteral(" Mail box number formats out of range\n\n - PQ values can't "
                                    "be \"x\"\n - Dialling plan can't contain more than 4 "
                                    "different PQ values");
    default:
        // A code without a text of its own still reaches the operator, as upper-case hexadecimal
        // digits: 0x00ab would read AB.
        return QString::number(code, 16).toUpper();
    }
}

namespace {

// A refusal or an answer that cannot be taken: beep, then the box under the
// refusals' title.
void Affiche_Anomalie(const QString& texte)
{
    plat::beep();
    plat::messageBox(texte, plat::Icon::Exclamation, plat::Buttons::Ok,
                     Lit_Texte("error", "ERROR02", "ERROR"));
}

} // namespace

void Affiche_Erreur(const Bloc_Entete& entete)
{
    Affiche_Anomalie(Texte_Erreur(entete.code_err));
}

void Affiche_Introuvable()
{
    // A header made up on the spot sends this case down the same path as a server refusal; only
    // code_err decides the text.
    Bloc_Entete refus{};
    refus.Statut = 1;
    refus.code_err = Err_Introuvable;
    Affiche_Erreur(refus);
}

void Affiche_Reponse_Incomplete(int32_t recus, int attendus)
{
    // The log keeps the raw count, while the box shows a negative one as 0.
    qWarning("link: an answer carries %d data bytes where %d are needed; it is not taken", recus,
             attendus);
    Affiche_Anomalie(Lit_Texte("Liaison", "Incomplet",
                               "La réponse du serveur est incomplète (%1 octets reçus sur %2) : "
                               "elle n'a pas été prise en compte.")
                         .arg(std::max(recus, 0))
                         .arg(attendus));
}

void Affiche_Liste_Limitee(int64_t n)
{
    qWarning("link: a list stopped at %lld objects while the server offered more",
             static_cast<long long>(n));
    // One arg() call replaces both %1 markers, so the limit appears twice in the sentence.
    Affiche_Anomalie(Lit_Texte("Liaison", "Limite",
                               "Le serveur propose plus de %1 objets : la liste s'arrête aux %1 "
                               "premiers.")
                         .arg(n));
}

Issue Requete(Bloc_Echange& bloc, int16_t longueur)
{
    // A lost link or a busy one returns before Statut is read, because the block then holds no
    // answer to this request.
    switch (Echange_Bloc(bloc, longueur)) {
    case Echange::Lien_Perdu:
        return Issue::Lien_Perdu;
    case Echange::Occupee:
        return Issue::Refusee;
    case Echange::Repondue:
        break;
    }
    if (bloc.Entete.Statut != Statut_Ok) {
        Affiche_Erreur(bloc.Entete);
        return Issue::Refusee;
    }
    return Issue::Acceptee;
}
