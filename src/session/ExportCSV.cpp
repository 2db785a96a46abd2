/*
 * Writes lists of lines to a CSV file the operator picks, and opens a picked file for a reader
 * callback. Both dialogs complete their filter through Filtre_CSV, and an empty path from them
 * ends the operation without a message. Failures travel as the file's own error text up to a
 * message box; Ecrit_Lignes_CSV itself shows nothing and hands the reason to its caller.
 */
#include "session/ExportCSV.h"

#include <QFile>

#include "platform/Fichiers.h"
#include "platform/Interaction.h"
#include "protocol/Texte.h"

bool Ecrit_Lignes_CSV(const QString& chemin, const QStringList& lignes, QString& raison)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        raison = fichier.errorString();
        return false;
    }
    for (const QString& ligne : lignes) {
        if (fichier.write(Encode_Cp1252(ligne) + "\r\n") < 0) {
            raison = fichier.errorString();
            return false;
        }
    }
    // Writes are buffered, so an error such as a full disk may show only here; without the flush
    // the export could pass for written.
    if (!fichier.flush()) {
        raison = fichier.errorString();
        return false;
    }
    return true;
}

namespace {

// The dialogs' filter: its text names the pattern.
QString Filtre_CSV(QString filtre)
{
    // A filter that already has a parenthesis is kept; "Listes" becomes "Listes (*.CSV)".
    if (!filtre.contains(u'('))
        filtre += QStringLiteral(" (*.CSV)");
    return filtre;
}

} // namespace

void Exporte_CSV(QWidget* parent, const QString& titre, QString filtre, const QString& fichier,
                 const std::function<QStringList()>& lignes)
{
    filtre = Filtre_CSV(filtre);
    const QString chemin =
        plat::saveFileDialog(parent, titre, filtre, fichier, QStringLiteral("CSV"));
    if (chemin.isEmpty())
        return;
    plat::setHourglass(true);
    QString raison;
    // The lines are built only once a path is chosen, and before the file is opened and emptied.
    const bool ecrit = Ecrit_Lignes_CSV(chemin, lignes(), raison);
    plat::setHourglass(false);
    // An export that fails says so: the operator must not believe the file
    // was written.
    if (!ecrit)
        plat::messageBox(
            QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(chemin, raison),
            plat::Icon::Exclamation, plat::Buttons::Ok, titre);
}

bool Importe_CSV(QWidget* parent, const QString& titre, const QString& filtre,
                 const QString& fichier, const std::function<void(QIODevice&)>& lit)
{
    const QString chemin = plat::openFileDialog(parent, titre, Filtre_CSV(filtre), fichier);
    if (chemin.isEmpty())
        return false;
    QFile f(chemin);
    bool lu = f.open(QIODevice::ReadOnly);
    if (lu) {
        plat::setHourglass(true);
        lit(f);
        plat::setHourglass(false);
        // `lit` returns nothing, so a read error is found in the file's state afterwards; false
        // can therefore come back after `lit` has run.
        lu = f.error() == QFileDevice::NoError;
    }
    // A file that cannot be read is said so: the operator must not believe
    // it was empty.
    if (!lu) {
        plat::messageBox(
            QStringLiteral("Impossible de lire le fichier %1 : %2").arg(chemin, f.errorString()),
            plat::Icon::Exclamation, plat::Buttons::Ok, titre);
        return false;
    }
    return true;
}
