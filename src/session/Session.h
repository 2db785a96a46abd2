#pragma once

// The module-level variables of the server session and shared services, as
// one struct reached through Session(). Tests start each case from a fresh
// instance with Reinitialise_Session().

#include <cstdint>

#include <QString>
#include <QStringList>

#include "protocol/Bloc.h"

// One board of a T2 server, as the login answer describes it.
struct Carte_Serveur
{
    int32_t Type_Acces = 0;
    int32_t Protocoles = 0;
    // Software version, then three pairs of resource code and information.
    QString Colonnes[7];
};

struct Etat_Session
{
    // The program's folder (config.ini, language files); empty means the
    // executable's folder.
    QString Dossier_Appli;

    // Start-up and settings.
    QString Fich_Config;
    int16_t Recv_Timeout = 0;
    int16_t Tempo_Load = 0;
    QString Path_Prx;
    QString Path_Logo;
    QString Path_Temp;
    qint64 Couleur_Menu = 65535;
    QString Server_Name;
    QString Server_Port;
    QString Server_User;
    QString Server_Pass;
    QString Server_Pftp;
    QString Cmd_User;
    QString Cmd_Pass;
    QString Cmd_Pftp;
    bool Mode_Plx = false;
    int16_t Mode_DAA = 0;
    int Langue = 0;
    QString Fich_Langue;

    // The trace viewer's command (program, then arguments before the file);
    // empty means this program's own viewer.
    QStringList Visionneuse;

    // Transport flags.
    bool Attente_Reponse = false;
    bool Reconnexion_En_Cours = false;

    // The object kind of the shared object window and of the creation
    // dialog (2 applications, 5 mailboxes, 20 ACD parameters).
    int16_t Type_Objet_Courant = 0;

    // The reference that a picker or the creation dialog leaves, and the
    // text the delete dialog shows.
    int32_t Ref_Objet = 0;
    QString Texte_Suppression;
    // A field's text when it got the focus, put back on a refused value.
    QString Texte_Avant_Saisie;

    // 1 when the brand-mark variant of the artwork is in force.
    int16_t Marque_Oem = 0;

    // Session data of the login.
    int32_t Profil_Acces = -1;
    int32_t Type_Ligne = 0;
    QString Code_Acces;
    QString Version_Serveur;
    QString Version_Traitements;
    QString Info_Serveur[8];
    Carte_Serveur Cartes_Serveur[4];
    int16_t Nb_Cartes = 0;

    // The exchange blocks.
    Bloc_Echange Bloc{};
    Bloc_Echange Bloc2{};
};

Etat_Session& Session();
void Reinitialise_Session();

// The program's folder: where config.ini and the language files live.
QString Chemin_Appli();
