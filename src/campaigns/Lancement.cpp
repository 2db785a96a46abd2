/*
 * Turns the text fields of a launch into the packed numbers the server takes, extracts names and
 * indexes from a picked line, and sends the launch request. The helpers work on their arguments
 * alone; Demande_Lancement fills the session's exchange block, sends it and reduces the outcome to
 * 0, 1 or 2.
 */
#include "campaigns/Lancement.h"

#include <cstring>

#include "campaigns/Module1.h"
#include "platform/VbConv.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "session/Enregistrement.h"
#include "session/Session.h"

int32_t Date_Campagne(const QString& date)
{
    const auto jour = static_cast<int32_t>(plat::val(date.mid(0, 2)));
    const auto mois = static_cast<int32_t>(plat::val(date.mid(3, 2)));
    const auto aa = static_cast<int32_t>(plat::val(date.right(2)));
    const int32_t annee = aa >= 80 ? 1900 + aa : 2000 + aa;
    // "05/03/24" gives 2024 × 65536 + 3 × 256 + 5 = 132645637, so later dates compare greater.
    return annee * 65536 + mois * 256 + jour;
}

int32_t Heure_Campagne(const QString& heure)
{
    const auto heures = static_cast<int32_t>(plat::val(heure.mid(0, 2)));
    const auto minutes = static_cast<int32_t>(plat::val(heure.mid(3, 2)));
    // "10:30" gives 10 × 16777216 + 30 × 65536 = 169738240; the two low bytes stay 0.
    return heures * 16777216 + minutes * 65536;
}

bool Nom_Vide(const QString& nom)
{
    return nom.isEmpty() || nom.at(0) == u' ';
}

QString Nom_Choisi(const QString& ligne)
{
    QString nom = ligne.left(Largeur_Nom_Campagne);
    while (nom.endsWith(u' '))
        nom.chop(1);
    return nom;
}

std::optional<QString> Indice_Campagne_Choisie(const QString& ligne)
{
    // Cut first, so that a point in the label after the name is not taken for the index.
    const QString nom = ligne.left(Largeur_Nom_Campagne);
    const qsizetype point = nom.lastIndexOf(u'.');
    if (point < 0)
        return std::nullopt;
    return QString::number(static_cast<int32_t>(plat::val(nom.mid(point + 1, 3))));
}

int16_t Demande_Lancement(const QString& nom, int32_t index, int32_t reference, int32_t date,
                          int32_t heure, const Criteres_Reprise& criteres)
{
    // The criteria must be in the data area before the request, which is given their length.
    std::memcpy(Session().Bloc.Data, criteres.data(), criteres.size());
    const Issue issue = Requete_Code(Req_Lance_Campagne, Nb_Criteres_Reprise, Refus::Silencieux,
                                     [&](Bloc_Entete& e) {
                                         // The name blank-padded to its 13 bytes, as the campaign
                                         // names travel in their records.
                                         conv_string_byte(nom, Largeur_Nom_Campagne, e.Nom_Requete);
                                         e.Ident_Objet = index;
                                         e.Ref_Cible = reference;
                                         // General header fields serve other ends here:
                                         // Index_Debut carries the packed date and Nb_Max the
                                         // packed time.
                                         e.Index_Debut = date;
                                         e.Nb_Max = heure;
                                     });
    switch (issue) {
    case Issue::Acceptee:
        return 0;
    case Issue::Lien_Perdu:
        return 1;
    case Issue::Refusee:
        break;
    }
    // A link busy with another request asked nothing: no box to show.
    if (Session().Bloc.Entete.Statut == Statut_Ok)
        return 1;
    Affiche_Erreur_Campagne(Session().Bloc.Entete);
    return 2;
}
