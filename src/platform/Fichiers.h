#pragma once

// The file dialogs of the exports and imports.

#include <QString>

class QWidget;

namespace plat {

// A save dialog; the chosen path, or empty when cancelled. Under TestHooks
// the answer is the hooks' next file name.
QString saveFileDialog(QWidget* parent, const QString& title, const QString& filter,
                       const QString& proposedName, const QString& defaultSuffix);

// An open dialog for an existing file; the chosen path, or empty when
// cancelled. Under TestHooks the answer is the hooks' next file to open.
QString openFileDialog(QWidget* parent, const QString& title, const QString& filter,
                       const QString& proposedName);

} // namespace plat
