#include "Passerelle.h"

#include <memory>

#include "Interaction.h"
#include "Requetes.h"
#include "Session.h"
#include "Textes.h"
#include "Wsock.h"

namespace {
const QString LB = QStringLiteral("\r\n");
}

plat::Wsock& Wsock()
{
    static std::unique_ptr<plat::Wsock> controle;
    if (!controle) {
        controle = std::make_unique<plat::Wsock>();
        plat::atProgramEnd([] { Ferme_Connexion(); });
    }
    return *controle;
}

int Ferme_Connexion()
{
    Wsock().close();
    return 0;
}

QString Titre_Appli()
{
    return QStringLiteral("Configuration");
}

QString Message_Erreur_Dialogue(int phase, int code)
{
    const auto M = [](const char* cle, const QString& defaut) {
        return Lit_Texte(QStringLiteral("Mess"), QString::fromLatin1(cle), defaut);
    };
    switch (code) {
    case Fatal_Acces_FTP: return M("M25", QStringLiteral("Accès refusé par le FTP"));
    case Fatal_Application_Inconnue: return M("M24", QStringLiteral("Application non identifié"));
    case Fatal_Mot_De_Passe: return M("M23", QStringLiteral("Mot de passe incorrecte"));
    case Fatal_Deja_Lance:
        return QStringLiteral("This application is already running (on another station).");
    case Fatal_Arret_Serveur: return M("M22", QStringLiteral("Arret du serveur"));
    case Fatal_Session_Interrompue:
        return M("M8", QStringLiteral("La session de dialogue a été interrompue.")) + LB + LB +
               M("M11", QStringLiteral("VOTRE TEMPS DE CONNEXION EST ECOULE")) + LB +
               M("M13", QStringLiteral("suite à une inactivité prolongée.")) + LB +
               M("M14", QStringLiteral("Vous devez relancer cette application.")) + LB + LB;
    case Fatal_Deja_Lance_Ailleurs:
        return QStringLiteral("This application is already running on another station.");
    case 1:
        return M("M16",
                 QStringLiteral("Impossible to open a dialogue interface with the vocal core.")) +
               LB + LB + QStringLiteral("---- ") +
               M("M17", QStringLiteral("Either the VOICE SERVER is off")) + LB +
               QStringLiteral("---- ") + M("M18", QStringLiteral("Or TCP/IP isn't installed"));
    case 2:
        if (phase == Phase_Ouverture) {
            const Etat_Session& s = Session();
            return M("M19",
                     QStringLiteral("Impossible d'établir une connexion avec le serveur")) +
                   QStringLiteral("  ") + s.Server_Name + QStringLiteral(" : ") + s.Server_Port +
                   LB + LB +
                   M("M20", QStringLiteral(
                                "---- soit LE NOM (ou le n° de port) DU SERVEUR EST INCORRECT ")) +
                   LB +
                   M("M21", QStringLiteral(" Vous pouvez le modifier dans le fichier 'CONFIG.INI'")) +
                   LB + M("M12", QStringLiteral("---- soit VOTRE SERVEUR VOCAL EST ARRETE ")) + LB +
                   M("M9", QStringLiteral(" Assurez-vous du bon fonctionnement du noyau vocal "
                                          "avant de relancer cette application.")) +
                   LB;
        }
        return M("M8", QStringLiteral("La session de dialogue a été interrompue.")) + LB + LB +
               QStringLiteral("---- ") +
               M("M11", QStringLiteral("soit VOTRE TEMPS DE CONNEXION EST ECOULE")) + LB +
               M("M13", QStringLiteral("suite à une inactivité prolongée.")) + LB +
               M("M14", QStringLiteral("Vous devez relancer cette application.")) + LB + LB +
               QStringLiteral("---- ") +
               M("M12", QStringLiteral("soit VOTRE SERVEUR VOCAL EST ARRETE ")) + LB +
               M("M9", QStringLiteral("Assurez-vous du bon fonctionnement du noyau vocal avant "
                                      "de relancer cette application.")) +
               LB;
    default: return QString();
    }
}

void Erreur_Dialogue(int phase, int code)
{
    const QString message = Message_Erreur_Dialogue(phase, code);
    plat::beep();
    plat::messageBox(message, plat::Icon::Exclamation, plat::Buttons::Ok, Titre_Appli());
    if (phase == Phase_Envoi || phase == Phase_Reception || phase == Phase_Notification) {
        Ferme_Connexion();
        plat::endProgram(1);
    }
}
