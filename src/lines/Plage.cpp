/*
 * Turns a range dialog's answer into the grid rows it applies to, in two separate steps.
 * Lit_Choix_Plage peels the text from the left, prefix, value, then mode, and refuses it at the
 * first part that does not fit; Lignes_Touchees clips the accepted choice to the grid's size.
 */
#include "lines/Plage.h"

#include <algorithm>

#include <QStringList>

namespace {

// An empty, non-numeric or overflowing field gives nothing rather than 0, which would read as a
// mode.
std::optional<int> Entier(const QString& texte)
{
    bool ok = false;
    const int n = texte.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

std::optional<Choix_Plage> Lit_Choix_Plage(const QString& reponse,
                                           const std::optional<QString>& valeur)
{
    // An answer that accepts starts " 0," (OK) or "0," (Enter).
    QString reste;
    if (reponse.startsWith(QLatin1String(" 0,")))
        reste = reponse.mid(3);
    else if (reponse.startsWith(QLatin1String("0,")))
        reste = reponse.mid(2);
    else
        return std::nullopt;

    Choix_Plage choix;
    // The value goes before the split because its own commas would shift the fields: with value
    // "1,5", " 0,1,5,2,3,7" leaves "2,3,7", rows 3 to 7.
    if (valeur) {
        // The value as written, whatever it holds, then its separator.
        if (!reste.startsWith(*valeur) || reste.mid(valeur->size(), 1) != QLatin1String(","))
            return std::nullopt;
        choix.Valeur = *valeur;
        reste = reste.mid(valeur->size() + 1);
    }

    const QStringList champs = reste.split(u',');
    const auto mode = Entier(champs.value(0));
    if (!mode)
        return std::nullopt;
    switch (*mode) {
    case 0:
        choix.Mode_Lignes = Choix_Plage::Mode::Toutes;
        return champs.size() == 1 ? std::optional(choix) : std::nullopt;
    case 1:
        choix.Mode_Lignes = Choix_Plage::Mode::Courante;
        return champs.size() == 1 ? std::optional(choix) : std::nullopt;
    case 2: {
        if (champs.size() != 3)
            return std::nullopt;
        const auto premiere = Entier(champs[1]);
        const auto derniere = Entier(champs[2]);
        if (!premiere || !derniere)
            return std::nullopt;
        choix.Mode_Lignes = Choix_Plage::Mode::Plage;
        // Bounds may come in either order: "2,9,4" gives 4 to 9.
        choix.Premiere = std::min(*premiere, *derniere);
        choix.Derniere = std::max(*premiere, *derniere);
        return choix;
    }
    default:
        return std::nullopt;
    }
}

Lignes Lignes_Touchees(const Choix_Plage& choix, int ligne_courante, int nb_lignes)
{
    switch (choix.Mode_Lignes) {
    case Choix_Plage::Mode::Toutes:
        return {1, nb_lignes};
    case Choix_Plage::Mode::Courante:
        if (ligne_courante < 1 || ligne_courante > nb_lignes)
            return {1, 0};
        return {ligne_courante, ligne_courante};
    case Choix_Plage::Mode::Plage:
        break;
    }
    // With 20 rows, 0 to 50 becomes 1 to 20, while 25 to 30 becomes 25 to 20, which vide() reports
    // as empty.
    return {std::max(choix.Premiere, 1), std::min(choix.Derniere, nb_lignes)};
}
