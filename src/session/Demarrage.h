#pragma once

// Start-up: settings file, command line, language file, FTP account and the
// choice of the way the console runs.

#include <optional>

#include <QString>
#include <QStringList>

// The value of a switch in the command line (which ends with one blank): the
// text after its first, case-sensitive occurrence up to the next blank, or
// nothing when the switch does not occur.
std::optional<QString> Cherche_Switch(const QString& ligne, const QString& nom);

struct Choix_Demarrage
{
    enum class Mode
    {
        Statistiques_DAA,
        Editeur_Scripts,
        Normal
    };
    Mode mode = Mode::Normal;
    // Normal and script-editor modes: show the connection dialog first, and
    // the initial value of its Connexion_Ok flag.
    bool connexion_requise = false;
    bool connexion_ok_initial = false;
    // ACD-statistics mode: the character after "/RSET:", when it occurs.
    std::optional<QChar> rset;
};

// The first steps of start-up: reads and completes config.ini, takes the
// switches, chooses the language file and the FTP account, and sets the
// session variables. Ends the program (FTP account refused) when the FTP port
// is not 21 and "/USER:" is absent, and then returns false.
bool Lit_Demarrage(const QString& ligne_commande);

// The working folder Path_Temp, made with mode 0700 when absent. False, after
// a message that names the folder, when it is not a folder of the user's own
// (a symbolic link, another user's folder) or cannot be made: nothing is
// then downloaded into it.
bool Dossier_Travail_Pret();

// The way the console runs, from the variables Lit_Demarrage set and the
// switches of the command line.
Choix_Demarrage Choix_Mode(const QString& ligne_commande);

// Lets the event loop run for the start delay, measured on a monotonic clock.
void Attente_Demarrage(int secondes);

// The program's entry point: the arguments without the program's name.
void Main(const QStringList& arguments);
