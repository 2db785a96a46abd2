#include "session/Demarrage.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include "platform/DossierPrive.h"
#include "platform/Interaction.h"
#include "platform/Profile.h"
#include "platform/VbConv.h"
#include "protocol/Requetes.h"
#include "session/Ecrans.h"
#include "session/FDepart.h"
#include "session/Fenetres.h"
#include "session/Passerelle.h"
#include "session/Session.h"
#include "session/Textes.h"
#include "session/Transferts.h"
#include "session/frmconnexion.h"

namespace {

const QString NET = QStringLiteral("NET");
const QString CONFIG = QStringLiteral("CONFIG");

// The default folders, under the user's home and the system temp folder.
QString Defaut_Path_Prx()
{
    return QDir::homePath() + QStringLiteral("/prx");
}

// The working folder is the user's own, so that nobody else reads the files
// downloaded into it or plants links where they land.
QString Defaut_Path_Temp()
{
    return QDir::tempPath() + QStringLiteral("/vsconsole-") + QString::number(plat::userId());
}

// The answer time-out in whole seconds, at most 600, or nothing when the
// text is not a number or rounds to 0 or less: such a value would end the
// waits before the server could answer.
std::optional<int16_t> Delai_Reception(const QString& texte)
{
    bool ok = false;
    const double v = texte.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    const double secondes = std::nearbyint(v); // half to even, as plat::cint rounds
    if (secondes < 1)
        return std::nullopt;
    return static_cast<int16_t>(std::min(secondes, 600.0));
}

// An operator may write "~/..." in config.ini.
QString Chemin_Local(const QString& chemin)
{
    if (chemin == u'~')
        return QDir::homePath();
    if (chemin.startsWith(QStringLiteral("~/")))
        return QDir::homePath() + chemin.mid(1);
    return chemin;
}

QString Ligne_Avec_Blanc(const QString& ligne_commande)
{
    return ligne_commande + u' ';
}

} // namespace

std::optional<QString> Cherche_Switch(const QString& ligne, const QString& nom)
{
    const qsizetype pos = ligne.indexOf(nom, 0, Qt::CaseSensitive);
    if (pos < 0)
        return std::nullopt;
    const qsizetype debut = pos + nom.size();
    qsizetype fin = ligne.indexOf(u' ', debut);
    if (fin < 0)
        fin = ligne.size();
    return ligne.mid(debut, fin - debut);
}

bool Lit_Demarrage(const QString& ligne_commande)
{
    Etat_Session& s = Session();

    // 1. The settings file, created empty when absent.
    s.Fich_Config = Chemin_Appli() + QStringLiteral("/config.ini");
    if (!QFile::exists(s.Fich_Config)) {
        QFile f(s.Fich_Config);
        if (!f.open(QIODevice::WriteOnly))
            qWarning("cannot create %s", qPrintable(s.Fich_Config));
    }

    // 2. Time-out, start delay and local folders. A time-out that is not a
    // usable number takes the default, as an absent one does, and the default
    // is written back. A start delay that is not a number leaves it at 0.
    const QString recv_timeout = QStringLiteral("Recv_timeout");
    const QString defaut_timeout = QStringLiteral("30");
    if (const auto v = Delai_Reception(Lit_Config(NET, recv_timeout, defaut_timeout))) {
        s.Recv_Timeout = *v;
    } else {
        s.Recv_Timeout = static_cast<int16_t>(defaut_timeout.toInt());
        profile::writeString(s.Fich_Config, NET, recv_timeout, defaut_timeout);
    }
    if (const auto v =
            plat::cint(Lit_Config(CONFIG, QStringLiteral("Tempo_load"), QStringLiteral("0"))))
        s.Tempo_Load = *v;
    s.Path_Prx = Chemin_Local(Lit_Config(CONFIG, QStringLiteral("Path"), Defaut_Path_Prx()));
    s.Path_Logo =
        Chemin_Local(Lit_Config(CONFIG, QStringLiteral("Path_logo"), QStringLiteral(".")));
    s.Path_Temp = Chemin_Local(Lit_Config(CONFIG, QStringLiteral("Path_temp"), Defaut_Path_Temp()));

    // 3. Switches.
    const QString ligne = Ligne_Avec_Blanc(ligne_commande);
    if (const auto v = Cherche_Switch(ligne, QStringLiteral("/ADDR:")))
        s.Server_Name = *v;
    else
        s.Server_Name = Lit_Config(NET, QStringLiteral("Server_name"), QString());
    if (const auto v = Cherche_Switch(ligne, QStringLiteral("/PORT:")))
        s.Server_Port = *v;
    else
        s.Server_Port = Lit_Config(NET, QStringLiteral("Server_port"), QStringLiteral("32000"));
    s.Cmd_User = Cherche_Switch(ligne, QStringLiteral("/USER:")).value_or(QString());
    s.Cmd_Pass = Cherche_Switch(ligne, QStringLiteral("/PASS:")).value_or(QString());
    s.Cmd_Pftp = Cherche_Switch(ligne, QStringLiteral("/PFTP:")).value_or(QStringLiteral("21"));
    s.Mode_Plx = Cherche_Switch(ligne, QStringLiteral("/XPLX")).has_value();

    // 4. Language file, back to the default when the chosen one is missing.
    s.Langue = 0;
    s.Fich_Langue = Chemin_Appli() + QStringLiteral("/ihm_lg00.txt");
    if (const auto v = Cherche_Switch(ligne, QStringLiteral("/LANG:"))) {
        const int langue = static_cast<int>(plat::val(v->left(2)));
        const QString fichier =
            Chemin_Appli() + QStringLiteral("/ihm_lg%1.txt").arg(langue, 2, 10, QLatin1Char('0'));
        if (langue >= 0 && QFile::exists(fichier)) {
            s.Langue = langue;
            s.Fich_Langue = fichier;
        }
    }
    Traductions_Qt();

    // 5. FTP account and mode.
    s.Server_Pftp = Lit_Config(NET, QStringLiteral("Server_pftp"), QStringLiteral("30021"));
    if (plat::val(s.Server_Pftp) == 21) {
        s.Server_User = Lit_Config(NET, QStringLiteral("Server_user"), QStringLiteral("slegjs"), 1);
        s.Server_Pass = Lit_Config(NET, QStringLiteral("Server_pass"), QStringLiteral("402615"), 1);
        s.Mode_DAA = Cherche_Switch(ligne, QStringLiteral("/quorvel")) ? 1 : 0;
    } else {
        s.Server_User =
            Lit_Config(NET, QStringLiteral("Server_user"), QStringLiteral("cmb_nqf_ylvp"), 1);
        s.Server_Pass =
            Lit_Config(NET, QStringLiteral("Server_pass"), QStringLiteral("mobvkerz"), 1);
        s.Mode_DAA = 1;
        if (s.Cmd_User.isEmpty()) {
            Erreur_Dialogue(Phase_Notification, Fatal_Acces_FTP);
            return false;
        }
    }

    // The working folder, made when absent; one that is not the user's own is
    // refused now and at each use, in the language just chosen.
    Dossier_Travail_Pret();

    // 6. Colour of the ACD menu.
    if (s.Mode_DAA != 0)
        s.Couleur_Menu = static_cast<qint64>(
            plat::val(Lit_Config(CONFIG, QStringLiteral("ColorMenu"), QStringLiteral("65535"))));
    else
        s.Couleur_Menu = 65535;

    // 7. No session yet.
    s.Profil_Acces = -1;
    s.Code_Acces.clear();
    return true;
}

namespace {

// What the operator is told of a working folder that is refused: the folder,
// why, and what to do.
QString Message_Dossier_Travail(const QString& dossier, plat::FolderState etat,
                                const QString& fautif)
{
    QString raison;
    switch (etat) {
    case plat::FolderState::Ok:
        return QString();
    case plat::FolderState::Link:
        raison = Lit_Texte("Dossier", "E1", "c'est un lien symbolique.");
        break;
    case plat::FolderState::ForeignOwner:
        raison = Lit_Texte("Dossier", "E2", "il appartient à un autre utilisateur.");
        break;
    case plat::FolderState::NotAFolder:
        raison = Lit_Texte("Dossier", "E3", "ce n'est pas un dossier.");
        break;
    case plat::FolderState::CannotCreate:
        raison = Lit_Texte("Dossier", "E4", "il n'a pas pu être créé.");
        break;
    case plat::FolderState::OpenToOthers:
        raison = Lit_Texte("Dossier", "E6", "d'autres utilisateurs peuvent y écrire.");
        break;
    case plat::FolderState::UnsafeParent:
        raison = Lit_Texte("Dossier", "E7",
                           "%1, sur son chemin, peut être changé par un autre "
                           "utilisateur.")
                     .arg(fautif);
        break;
    }
    return Lit_Texte("Dossier", "E0", "La console n'utilise pas le dossier de travail %1 :")
               .arg(dossier) +
           u' ' + raison + u'\n' +
           Lit_Texte("Dossier", "E5",
                     "Les journaux et les annonces ne peuvent pas être téléchargés. Indiquez "
                     "dans config.ini (Path_temp) un dossier qui vous appartient.");
}

} // namespace

bool Dossier_Travail_Pret()
{
    const QString& dossier = Session().Path_Temp;
    QString fautif;
    const plat::FolderState etat = plat::ensurePrivateFolder(dossier, &fautif);
    if (etat == plat::FolderState::Ok)
        return true;
    qWarning("working folder refused: %s (%s)", qPrintable(dossier), qPrintable(fautif));
    plat::messageBox(Message_Dossier_Travail(dossier, etat, fautif), plat::Icon::Exclamation,
                     plat::Buttons::Ok, Titre_Appli());
    return false;
}

Choix_Demarrage Choix_Mode(const QString& ligne_commande)
{
    const Etat_Session& s = Session();
    const QString ligne = Ligne_Avec_Blanc(ligne_commande);
    Choix_Demarrage choix;
    if (s.Mode_DAA != 0) {
        choix.mode = Choix_Demarrage::Mode::Statistiques_DAA;
        if (const auto v = Cherche_Switch(ligne, QStringLiteral("/RSET:")))
            choix.rset = v->isEmpty() ? QChar(u' ') : v->front();
        return choix;
    }
    choix.mode =
        s.Mode_Plx ? Choix_Demarrage::Mode::Editeur_Scripts : Choix_Demarrage::Mode::Normal;
    const QString what_addr =
        Lit_Config(CONFIG, QStringLiteral("What_Addr"), QStringLiteral("1"), 1);
    choix.connexion_requise = s.Server_Name.isEmpty() || plat::val(what_addr) > 0 || s.Mode_Plx;
    choix.connexion_ok_initial = what_addr == QStringLiteral("1");
    return choix;
}

void Attente_Demarrage(int secondes)
{
    if (secondes <= 0)
        return;
    QEventLoop boucle;
    QTimer::singleShot(secondes * 1000, Qt::PreciseTimer, &boucle, &QEventLoop::quit);
    boucle.exec();
}

void Main(const QStringList& arguments)
{
    const QString ligne_commande = arguments.join(u' ');
    // Every window of the program takes this icon unless it sets its own.
    QApplication::setWindowIcon(Icone_Ressource(QStringLiteral("configuration")));
    Branche_Arrivee_Donnees();
    if (!Lit_Demarrage(ligne_commande))
        return;
    const Choix_Demarrage choix = Choix_Mode(ligne_commande);
    Attente_Demarrage(Session().Tempo_Load);

    Etat_Session& s = Session();
    switch (choix.mode) {
    case Choix_Demarrage::Mode::Statistiques_DAA: {
        s.Code_Acces = QStringLiteral("381952");
        const int resultat = Ouvre_Session(s.Code_Acces, 1);
        if (resultat != Reception_Ok) {
            Erreur_Dialogue(Phase_Ouverture, resultat);
            Ferme_Connexion();
            plat::endProgram(1);
            return;
        }
        Donne_Proprietes_Ftp();
        // "/RSET:" restarts the ACD and is the whole run; the ACD subsystem
        // registers it, with its screens.
        if (choix.rset) {
            // The run is registered with the ACD screens; not found, it
            // ends as a failed run.
            const std::optional<int> statut =
                Lance_Traitement(QStringLiteral("Relance_DAA"), QString(*choix.rset));
            Ferme_Connexion();
            plat::endProgram(statut.value_or(1));
            return;
        }
        // The ACD menu is the program's main window in this mode: a program
        // left without a window would run on unseen.
        if (!Ouvre_Ecran(nullptr, QStringLiteral("FMenuDAA"))) {
            Ferme_Connexion();
            plat::endProgram(1);
            return;
        }
        break;
    }
    case Choix_Demarrage::Mode::Editeur_Scripts:
    case Choix_Demarrage::Mode::Normal:
        if (choix.connexion_requise) {
            frmconnexion::Connexion_Ok = choix.connexion_ok_initial;
            plat::formInstance<frmconnexion>()().Show(true);
            plat::formInstance<frmconnexion>().Unload();
            if (!frmconnexion::Connexion_Ok) {
                Ferme_Connexion();
                plat::endProgram(0);
                return;
            }
        }
        if (choix.mode == Choix_Demarrage::Mode::Editeur_Scripts) {
            Donne_Proprietes_Ftp();
            // The hand-over is the whole run in this mode.
            const bool ouvert = Ouvre_Ecran(nullptr, QStringLiteral("F_PLX"), Affichage::Modal);
            Ferme_Connexion();
            plat::endProgram(ouvert ? 0 : 1);
            return;
        }
        plat::formInstance<FDepart>()().Show(false);
        break;
    }
    plat::setHourglass(false);
}
