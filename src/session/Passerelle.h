#pragma once

// The link to the vocal core and the report of its failures.

#include <QString>

namespace plat {
class Wsock;
}

// Phases of Erreur_Dialogue.
constexpr int Phase_Ouverture = 0;
constexpr int Phase_Envoi = 1;
constexpr int Phase_Reception = 2;
constexpr int Phase_Notification = 4;

// The TCP control of the start form; it lives for the whole run.
plat::Wsock& Wsock();

// Closes the connection; always returns 0.
int Ferme_Connexion();

// The message Erreur_Dialogue shows for (phase, code).
QString Message_Erreur_Dialogue(int phase, int code);

// Beeps and shows the message of a link failure or of a fatal session code
// under the title "Configuration"; for phases 1, 2 and 4 then closes the
// connection and ends the program.
void Erreur_Dialogue(int phase, int code);

// The program's file description, the title of the link-failure boxes.
QString Titre_Appli();
