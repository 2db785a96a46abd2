#pragma once

// FTP transfers through the start form's transfer control, and the trace
// viewer.

#include <QString>
#include <QStringList>

class QWidget;

namespace plat {
class Ftp;
}

// The start form's FTP transfer control; it lives for the whole run.
plat::Ftp& Ftp();

// Gives the control the server, FTP port and account of the session.
void Donne_Proprietes_Ftp();

// Fetches a file: true when it came whole. The file received replaces the
// local one at once; a failed transfer leaves the local path as it was.
bool Ftp_Get(const QString& distant, const QString& local);

// Sends a file: true when the server took it whole. The control's error
// says why not.
bool Ftp_Put(const QString& local, const QString& distant);

// 0 when the server's current folder is then `dossier`, else 1.
int Ftp_Cd(const QString& dossier);

// Adds to `liste` the names of `dossier` that end with `extension` (4
// characters) and returns how many; the current folder is "/" afterwards.
int16_t Ftp_Dir(const QString& dossier, const QString& extension, QStringList& liste);
// The names of a DIR reply that end with `extension`, added to `liste`; how
// many.
int16_t Noms_Du_Dossier(const QString& reponse, const QString& extension, QStringList& liste);

// Fetches the server log `nom` into the local working folder and shows it in
// the viewer while `forme` is hidden; `forme` comes back normal, raised and
// active. A log that cannot be fetched opens no viewer: a message says which
// file and why.
void Affiche_Trace(QWidget* forme, const QString& nom);

// Why the last transfer failed, in the operator's words, with the server's
// reply code; empty when it did not fail.
QString Raison_Ftp(const plat::Ftp& ftp);

// The message of a server log that could not be fetched: the file, then why.
QString Message_Trace_Absente(const QString& nom, const plat::Ftp& ftp);

// True when a name the console gives a server file (typed or picked by the
// operator, or made from a local file's) is a plain name that stays in the
// folder it is joined to and that the server can store as it is: no "/",
// "\", "..", blank, "?", "*", control character, nor a character
// Windows-1252 cannot hold.
bool Nom_Fichier_Sur(const QString& nom);
// True when a name the server gives can name a local copy in the folder it
// is joined to: not empty, not ".", no "/", "\", ".." nor control
// character. Blanks and any other character are the server's own: such a
// file is fetched under its name.
bool Nom_Copie_Sur(const QString& nom);
// The name a local file takes on the server: its own, each character such a
// name cannot hold (and the second of two dots) made "_". It passes
// Nom_Fichier_Sur.
QString Nom_Fichier_Serveur(const QString& fichier);
// The same check for a name the operator gave a server file: a name
// refused is told, naming it, under `titre`.
bool Verifie_Nom_Fichier(const QString& nom, const QString& titre);

// The viewer's command: the program and the arguments before the file.
QStringList Commande_Visionneuse();
