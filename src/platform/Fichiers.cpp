/*
 * Asks for one path, to write or to read, through a modal file dialog. When test hooks are
 * current, both functions record the request and return the prepared answer before a dialog is
 * built, so nothing blocks.
 */
#include "platform/Fichiers.h"

#include <QFileDialog>

#include "platform/Interaction.h"

namespace plat {

QString saveFileDialog(QWidget* parent, const QString& title, const QString& filter,
                       const QString& proposedName, const QString& defaultSuffix)
{
    if (TestHooks* hooks = TestHooks::current()) {
        hooks->fileDialogs.push_back({title, filter, proposedName});
        // Returned as it stands: defaultSuffix is not applied to it.
        return hooks->nextSaveFile;
    }
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt adds this to a name typed without an extension: "liste" with "csv" gives "liste.csv".
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(proposedName);
    // constFirst needs a non-empty list, hence the second test.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString openFileDialog(QWidget* parent, const QString& title, const QString& filter,
                       const QString& proposedName)
{
    if (TestHooks* hooks = TestHooks::current()) {
        hooks->fileDialogs.push_back({title, filter, proposedName});
        return hooks->nextOpenFile;
    }
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace plat
