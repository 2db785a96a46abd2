/*
 * Holds the program's one session state, built on first use, and finds the program folder from it.
 */
#include "session/Session.h"

#include <memory>

#include <QCoreApplication>

namespace {
std::unique_ptr<Etat_Session>& instance()
{
    static std::unique_ptr<Etat_Session> etat = std::make_unique<Etat_Session>();
    return etat;
}
} // namespace

Etat_Session& Session()
{
    return *instance();
}

// Destroys the old state, so references obtained earlier from Session() dangle.
void Reinitialise_Session()
{
    instance() = std::make_unique<Etat_Session>();
}

QString Chemin_Appli()
{
    if (!Session().Dossier_Appli.isEmpty())
        return Session().Dossier_Appli;
    return QCoreApplication::applicationDirPath();
}
