#pragma once

// The companion programs (the prompt editor, the script editor, the log
// viewer) run as separate processes that the console waits for. Their folder
// comes from config.ini; on this system a program's name loses the ".exe" of
// the name it is known by.

#include <functional>

#include <QString>
#include <QStringList>

namespace plat {

// The program `nom` (for example "wavorn.exe") in `dossier`: "wavorn" there.
QString Chemin_Compagnon(const QString& dossier, const QString& nom);

// Starts the program with its standard channels inherited and waits for its
// end: the event loop keeps running (nothing spins), user input held back
// until the program has ended. False, without waiting, when it could not be
// started. The caller hides or minimises its window around the call;
// `au_depart`, when given, runs once the program has started, before the wait.
bool Execute_Et_Attend(const QString& programme, const QStringList& arguments,
                       const std::function<void()>& au_depart = {});

} // namespace plat
