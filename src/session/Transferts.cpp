#include "session/Transferts.h"

#include <algorithm>
#include <memory>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include "platform/Compagnon.h"
#include "platform/Ftp.h"
#include "platform/Interaction.h"
#include "protocol/Texte.h"
#include "session/Demarrage.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

// A name with a control character is none we show, join to a folder or send
// back to the server.
bool A_Un_Controle(QStringView texte)
{
    return std::any_of(texte.begin(), texte.end(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

// A character no server file name holds: a folder separator, a blank, a
// wildcard, a control character, or one Windows-1252 cannot hold.
bool Hors_Nom_De_Fichier(const QString& caractere)
{
    return caractere == u'/' || caractere == u'\\' || caractere == u' ' || caractere == u'?' ||
           caractere == u'*' || A_Un_Controle(caractere) || !Hors_Cp1252(caractere).isEmpty();
}

} // namespace

plat::Ftp& Ftp()
{
    static std::unique_ptr<plat::Ftp> controle;
    if (!controle)
        controle = std::make_unique<plat::Ftp>();
    return *controle;
}

void Donne_Proprietes_Ftp()
{
    const Etat_Session& s = Session();
    plat::Ftp& ftp = Ftp();
    ftp.host = s.Server_Name;
    // A port number, 1 to 65535, read unsigned: a signed 16-bit number would
    // overflow above 32767.
    bool ok = false;
    const quint16 port = s.Server_Pftp.trimmed().toUShort(&ok);
    ftp.port = ok ? port : 0;
    ftp.user = s.Server_User;
    ftp.password = s.Server_Pass;
}

bool Ftp_Get(const QString& distant, const QString& local)
{
    // The file received replaces the local one in a single rename once
    // whole (a link there is replaced, not followed): a failed download
    // leaves the local file as it was.
    // A control busy with another command runs none: waiting would read
    // that command's result as this one's.
    if (!Ftp().execute(plat::Ftp::Command::Get, distant, local))
        return false;
    Ftp().waitDone();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool recu = Ftp().errorNumber() == 0;
    if (Ftp().errorNumber() == plat::Ftp::ErrorConnect)
        plat::messageBox(QStringLiteral("Erreur 35754\n") + Raison_Ftp(Ftp()),
                         plat::Icon::Exclamation, plat::Buttons::Ok, QStringLiteral("Erreur FTP"));
    return recu;
}

bool Ftp_Put(const QString& local, const QString& distant)
{
    if (!Ftp().execute(plat::Ftp::Command::Put, local, distant))
        return false;
    Ftp().waitDone();
    return Ftp().errorNumber() == 0;
}

int Ftp_Cd(const QString& dossier)
{
    if (!Ftp().execute(plat::Ftp::Command::Cd, dossier))
        return 1;
    Ftp().waitDone();
    if (!Ftp().execute(plat::Ftp::Command::Pwd))
        return 1;
    Ftp().waitDone();
    return Ftp().getChunk(256).trimmed() == dossier ? 0 : 1;
}

int16_t Ftp_Dir(const QString& dossier, const QString& extension, QStringList& liste)
{
    if (Ftp_Cd(dossier) == 1)
        return 0;
    int16_t nombre = 0;
    if (Ftp().execute(plat::Ftp::Command::Dir)) {
        Ftp().waitDone();
        nombre = Noms_Du_Dossier(Ftp().getChunk(8192), extension, liste);
    }
    Ftp_Cd(QStringLiteral("/"));
    return nombre;
}

int16_t Noms_Du_Dossier(const QString& reponse, const QString& extension, QStringList& liste)
{
    // One name per line, each ended by CR LF. A line that does not end with
    // the extension, is the bare extension, or holds a control character
    // names nothing: it never runs into the next name.
    int16_t nombre = 0;
    if (extension.isEmpty())
        return 0;
    for (const QStringView ligne : QStringView(reponse).split(QStringLiteral("\r\n"))) {
        if (ligne.size() <= extension.size() || !ligne.endsWith(extension, Qt::CaseInsensitive))
            continue;
        if (A_Un_Controle(ligne))
            continue;
        liste.append(ligne.toString());
        ++nombre;
    }
    return nombre;
}

bool Nom_Fichier_Sur(const QString& nom)
{
    if (nom.isEmpty() || nom == u'.' || nom.contains(QStringLiteral("..")))
        return false;
    const QList<uint> points = nom.toUcs4();
    return std::none_of(points.begin(), points.end(), [](char32_t point) {
        return Hors_Nom_De_Fichier(QString::fromUcs4(&point, 1));
    });
}

bool Nom_Copie_Sur(const QString& nom)
{
    return !nom.isEmpty() && nom != u'.' && !nom.contains(QStringLiteral("..")) &&
           !nom.contains(u'/') && !nom.contains(u'\\') && !A_Un_Controle(nom);
}

QString Nom_Fichier_Serveur(const QString& fichier)
{
    QString nom;
    nom.reserve(fichier.size());
    for (const char32_t point : fichier.toUcs4()) {
        const QString un = QString::fromUcs4(&point, 1);
        const bool refuse = Hors_Nom_De_Fichier(un) || (un == u'.' && nom.endsWith(u'.'));
        nom += refuse ? QStringLiteral("_") : un;
    }
    if (nom.isEmpty() || nom == u'.')
        nom = QStringLiteral("_");
    return nom;
}

bool Verifie_Nom_Fichier(const QString& nom, const QString& titre)
{
    if (Nom_Fichier_Sur(nom))
        return true;
    plat::messageBox(Lit_Texte("Transferts", "nom_refuse",
                               "Le nom « %1 » ne peut pas nommer un fichier du serveur : il ne "
                               "peut contenir ni blanc, ni /, \\, .., ?, *, ni caractère que "
                               "le serveur ne sait pas enregistrer.")
                         .arg(nom),
                     plat::Icon::Exclamation, plat::Buttons::Ok, titre);
    return false;
}

QStringList Commande_Visionneuse()
{
    if (!Session().Visionneuse.isEmpty())
        return Session().Visionneuse;
    return {QCoreApplication::applicationFilePath(), QStringLiteral("--view")};
}

void Affiche_Trace(QWidget* forme, const QString& nom)
{
    if (!Nom_Fichier_Sur(nom)) {
        qWarning("trace: file name refused: %s", qPrintable(nom));
        return;
    }
    if (!Dossier_Travail_Pret())
        return;
    const Etat_Session& s = Session();
    const QString local = s.Path_Temp + u'/' + nom;
    const QString distant = s.Mode_DAA != 0 ? nom : QStringLiteral("trace/") + nom;
    if (!Ftp_Get(distant, local)) {
        // A log that could not be fetched opens no viewer: the operator is
        // told which file and why (a refused connection was shown already).
        if (Ftp().failure() != plat::Ftp::Failure::Connect)
            plat::messageBox(Message_Trace_Absente(nom, Ftp()), plat::Icon::Exclamation,
                             plat::Buttons::Ok, QStringLiteral("Erreur FTP"));
        return;
    }

    QStringList commande = Commande_Visionneuse();
    const QString programme = commande.takeFirst();
    // Hidden only: minimising first raced with the window manager, which
    // could leave the form iconic once shown again.
    if (forme)
        forme->hide();
    if (!plat::Execute_Et_Attend(programme, commande << local))
        qWarning("trace: cannot start the viewer %s", qPrintable(programme));
    if (forme) {
        forme->setWindowState(forme->windowState() & ~Qt::WindowMinimized);
        forme->show();
        forme->raise();
        forme->activateWindow();
    }
}

QString Raison_Ftp(const plat::Ftp& ftp)
{
    using Reason = plat::Ftp::Reason;
    QString raison;
    switch (ftp.reason()) {
    case Reason::None:
        return {};
    case Reason::LoginRefused:
        raison =
            Lit_Texte("Ftp", "Compte", "Le serveur a refusé le compte FTP (nom ou mot de passe).");
        break;
    case Reason::ConnectionRefused:
        raison = Lit_Texte("Ftp", "Connexion", "Le serveur refuse la connexion FTP.");
        break;
    case Reason::UnknownHost:
        raison = Lit_Texte("Ftp", "Serveur", "Le nom du serveur est inconnu.");
        break;
    case Reason::TimedOut:
        raison = Lit_Texte("Ftp", "Delai", "Le serveur n'a pas répondu à temps.");
        break;
    case Reason::MissingFile:
        raison = Lit_Texte("Trace", "E1", "Le serveur n'a pas ce fichier.");
        break;
    case Reason::UploadRefused:
        raison = Lit_Texte("Ftp", "Envoi", "Le serveur a refusé d'enregistrer le fichier.");
        break;
    case Reason::Stalled:
        raison = Lit_Texte("Trace", "E2", "Le transfert s'est interrompu.");
        break;
    case Reason::LocalFile:
        raison = Lit_Texte("Ftp", "Local", "Le fichier local n'a pas pu être lu ou écrit.");
        break;
    case Reason::Busy:
        raison = Lit_Texte("Ftp", "Occupe",
                           "Un autre transfert était en cours : rien n'a été "
                           "transféré.");
        break;
    case Reason::Other:
        raison = Lit_Texte("Ftp", "Autre", "Le transfert a échoué.");
        break;
    }
    // The library's own words are in the trace; the operator gets the
    // server's code, which its administrator can look up.
    if (ftp.replyCode() != 0)
        raison += u' ' + Lit_Texte("Ftp", "Code", "(réponse du serveur : %1)").arg(ftp.replyCode());
    return raison;
}

QString Message_Trace_Absente(const QString& nom, const plat::Ftp& ftp)
{
    return Lit_Texte("Trace", "E0", "Le fichier %1 n'a pas pu être lu sur le serveur.").arg(nom) +
           u'\n' + Raison_Ftp(ftp);
}
