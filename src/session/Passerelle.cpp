#include "session/Passerelle.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include <QCoreApplication>
#include <QScopeGuard>

#include "platform/Attente.h"
#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "platform/Wsock.h"
#include "protocol/Acces.h"
#include "protocol/Bloc.h"
#include "protocol/ReponseLogin.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

const QString LB = QStringLiteral("\r\n");

using Horloge = plat::Clock;

// A deadline is the time of day plus the delay, rounded to the
// whole second; a monotonic clock keeps that rounding without the midnight
// wrap.
Horloge::time_point Echeance(int secondes)
{
    using Secondes = std::chrono::duration<double>;
    const double maintenant = Secondes(Horloge::now().time_since_epoch()).count();
    return Horloge::time_point(
        std::chrono::duration_cast<Horloge::duration>(Secondes(std::round(maintenant + secondes))));
}

// Runs the event loop (no user input: a click can't start a second
// request) until the link holds `n` bytes, the deadline passes or `abandon`
// holds. True when they are there. Bytes the connection already holds are
// taken without a turn of the loop.
template <class Abandon>
bool Attendre_Octets(qint64 n, Abandon abandon, Horloge::time_point echeance)
{
    plat::Wsock& ws = Wsock();
    return plat::waitUntil([&ws, n] { return ws.hasData(n); }, abandon, echeance);
}

void Laisse_Tourner()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

plat::Wsock& Wsock()
{
    static std::unique_ptr<plat::Wsock> controle;
    if (!controle) {
        controle = std::make_unique<plat::Wsock>();
        plat::atProgramEnd([] { Ferme_Connexion(); });
    }
    return *controle;
}

namespace {

bool arrivee_branchee = false;
bool arrivee_annoncee = false;

// The logic reads the socket, which it must not do from inside the
// socket's own notification: it runs once that is over, once for however
// many pieces arrive before it does. What arrives while a request waits is
// that request's to read, and announces nothing; what it leaves is
// announced when it ends.
void Annonce_Arrivee()
{
    if (!arrivee_branchee || arrivee_annoncee || Session().Attente_Reponse)
        return;
    arrivee_annoncee = true;
    QMetaObject::invokeMethod(
        &Wsock(),
        [] {
            arrivee_annoncee = false;
            Arrivee_Donnees();
        },
        Qt::QueuedConnection);
}

} // namespace

namespace {

// The header of the request whose answer the link awaits. Set by a send,
// taken by the receive that follows it; none: the next block is taken as it
// comes.
std::optional<Bloc_Entete> requete_en_cours;

// A session notice: an error answer to the login code, sent by the server
// on its own (session interrupted, server stopping...).
bool Est_Notice(const Bloc_Entete& e)
{
    return e.Code_Requete == Req_Login && e.Statut == Statut_Fatal;
}

int16_t Code_Fatal(const Bloc_Entete& e)
{
    return static_cast<int16_t>(e.code_err & 0xFFFF);
}

// Bytes of a dropped answer that had not come yet when it was dropped: they
// are skipped as they come, before the next header is read.
qint64 reste_a_jeter = 0;
// The beginning of a dropped answer's header, whose rest had not come yet:
// the next header read is that answer's, dropped with its data.
bool entete_a_jeter = false;

// True while an answer or the greeting is awaited: the link makes no other
// exchange meanwhile.
bool attente_en_cours = false;

// Marks the link busy until the returned guard goes.
auto Occupe_Liaison()
{
    attente_en_cours = true;
    return qScopeGuard([] { attente_en_cours = false; });
}

// A new connection owes nothing of the old one.
void Oublie_Restes()
{
    reste_a_jeter = 0;
    entete_a_jeter = false;
}

// Skips what is still owed of a dropped answer, as far as it has come;
// true once all of it is gone.
bool Jette_Reste(plat::Wsock& ws)
{
    if (reste_a_jeter > 0)
        reste_a_jeter -= ws.skipData(reste_a_jeter);
    return reste_a_jeter == 0;
}

// Before a send, what the link still holds belongs to no request: an answer
// sent twice, the rest of one that came after its wait. It is dropped, so
// that the answer read next is this send's own; a session notice in it keeps
// its meaning. An answer whose end has not come yet is dropped as it comes,
// and the start of a header not yet whole is kept for the next read, which
// drops that answer whole.
void Vide_Liaison(plat::Wsock& ws)
{
    const qint64 avant = ws.bytesReceived();
    while (Jette_Reste(ws) && ws.bytesReceived() >= Taille_Entete) {
        Bloc_Entete e;
        ws.getData(reinterpret_cast<char*>(&e), Taille_Entete);
        if (Est_Notice(e) && !Session().Reconnexion_En_Cours) {
            Erreur_Dialogue(Phase_Notification, Code_Fatal(e));
            return;
        }
        // A length beyond the data area is no answer of ours: the next read
        // finds the link closed.
        if (e.Lg_Data > Taille_Data) {
            qWarning("link: a stray answer announces %d data bytes, more than the %d a block "
                     "holds; the link is closed",
                     e.Lg_Data, Taille_Data);
            ws.close();
            return;
        }
        reste_a_jeter = std::max<int32_t>(e.Lg_Data, 0);
    }
    qint64 jetes = avant - ws.bytesReceived();
    if (reste_a_jeter == 0 && ws.bytesReceived() > 0) {
        entete_a_jeter = true;
        jetes += ws.bytesReceived();
    }
    if (jetes > 0)
        qInfo("link: %lld bytes left from an earlier exchange dropped before a send",
              static_cast<long long>(jetes));
}

// Reads one answer. With `attendu`, an answer that is not that request's
// own (Est_Reponse_De) is read and dropped, and the wait goes on until the
// deadline; a session notice is always taken.
int Recoit_Bloc(Bloc_Echange& bloc, int16_t taille, const std::optional<Bloc_Entete>& attendu)
{
    plat::Wsock& ws = Wsock();
    if (!ws.isConnected())
        return Non_Connecte;
    Etat_Session& s = Session();
    s.Attente_Reponse = true;
    // Whatever ends the wait, the link takes requests again (a header
    // time-out leaves Attente_Reponse set: data that comes later is no
    // answer to read).
    const auto occupee = Occupe_Liaison();
    const auto echeance = Echeance(s.Recv_Timeout);
    const auto lien_perdu = [&ws] { return !ws.isConnected(); };
    const auto attendre = [&](qint64 n) { return Attendre_Octets(n, lien_perdu, echeance); };
    // The answer's bytes go straight where they belong; the read of a
    // header also takes the data that follows it into the block.
    const auto recevoir = [&](void* destination, qint64 n, char* suite = nullptr, qint64 place = 0,
                              qint64* pris = nullptr) {
        return ws.receive(static_cast<char*>(destination), n, lien_perdu, echeance, suite, place,
                          pris);
    };
    // What is owed of a dropped answer, as it comes.
    const auto jeter = [&] {
        while (!Jette_Reste(ws)) {
            if (!attendre(1))
                return false;
        }
        return true;
    };

    for (;;) {
        // What is still owed of a dropped answer comes before any header.
        if (!jeter()) {
            s.Attente_Reponse = false;
            return Delai_Depasse;
        }
        Bloc_Entete entete;
        qint64 deja = 0;
        // A receive of the header alone leaves the data area as it was.
        char* suite = taille > Taille_Entete ? reinterpret_cast<char*>(bloc.Data) : nullptr;
        if (!recevoir(&entete, Taille_Entete, suite, suite ? Taille_Data : 0, &deja))
            return Delai_Depasse;
        // A length the data area cannot hold is no answer of ours: nothing
        // after it on the link can be trusted, and nothing is allocated for
        // it.
        if (entete.Lg_Data > Taille_Data) {
            qWarning("link: an answer announces %d data bytes, more than the %d a block holds; "
                     "the link is closed",
                     entete.Lg_Data, Taille_Data);
            ws.close();
            s.Attente_Reponse = false;
            return Delai_Depasse;
        }
        // A negative length counts as none.
        const qint64 lg = std::max<int32_t>(entete.Lg_Data, 0);
        // What came after this answer's data is the next block's.
        if (deja > lg) {
            ws.unread(reinterpret_cast<const char*>(bloc.Data) + lg, deja - lg);
            deja = lg;
        }
        // The rest of an answer dropped before the send: dropped too.
        if (std::exchange(entete_a_jeter, false) && !Est_Notice(entete)) {
            reste_a_jeter = lg - deja;
            continue;
        }
        if (attendu && !Est_Reponse_De(*attendu, entete) && !Est_Notice(entete)) {
            qWarning("link: an answer to request %d (object %d/%d, index %d, count %d, from %d) "
                     "dropped while request %d awaits its own (object %d/%d, index %d, count %d)",
                     entete.Code_Requete, entete.Type_Objet, entete.Ident_Objet, entete.Index_Debut,
                     entete.Nb_Max, entete.Val_Retour, attendu->Code_Requete, attendu->Type_Objet,
                     attendu->Ident_Objet, attendu->Index_Debut, attendu->Nb_Max);
            reste_a_jeter = lg - deja;
            continue;
        }
        // A truncated answer is a link failure, never a record.
        if (lg > 0 && taille > Taille_Entete) {
            if (!recevoir(bloc.Data + deja, lg - deja)) {
                s.Attente_Reponse = false;
                return Delai_Depasse;
            }
            std::memset(bloc.Data + lg, 0, static_cast<size_t>(Taille_Data - lg));
        } else {
            reste_a_jeter = lg - deja;
            if (!jeter()) {
                s.Attente_Reponse = false;
                return Delai_Depasse;
            }
        }
        bloc.Entete = entete;
        break;
    }

    s.Attente_Reponse = false;
    if (ws.bytesReceived() > 0)
        Annonce_Arrivee();
    if (Horloge::now() > echeance)
        return Delai_Depasse;
    if (bloc.Entete.Statut == Statut_Fatal)
        return Code_Fatal(bloc.Entete);
    return Reception_Ok;
}

} // namespace

int Envoi_Bloc(Bloc_Echange& bloc, int16_t longueur)
{
    plat::Wsock& ws = Wsock();
    if (!ws.isConnected())
        return Non_Connecte;
    // One request at a time: a timer tick or any event that reaches a screen
    // while an answer is awaited gets no second exchange, and the awaited
    // answer stays its request's own.
    if (Liaison_Occupee()) {
        qInfo("link: request %d not sent: request %d awaits its answer", bloc.Entete.Code_Requete,
              requete_en_cours ? requete_en_cours->Code_Requete : -1);
        return Liaison_Refusee;
    }
    // The read of the last answer took what had come behind it.
    if (ws.bytesReceived() > 0) {
        Vide_Liaison(ws);
        if (!ws.isConnected())
            return Non_Connecte;
    }
    const int n = std::clamp<int>(longueur, 0, Taille_Bloc);
    bloc.Entete.Marqueur = Valeur_Marqueur;
    bloc.Entete.Classe_Taille = Classe_Taille_Pour(n);
    // The bytes after `longueur` carry no meaning; they go as zeros.
    const int classe = bloc.Entete.Classe_Taille;
    const int utiles = std::min(n, classe);
    char tampon[Taille_Bloc];
    std::memcpy(tampon, bloc.octets(), static_cast<size_t>(utiles));
    std::memset(tampon + utiles, 0, static_cast<size_t>(classe - utiles));
    // The login's answer is the first block after the greeting, and it is
    // taken as it comes; every other answer must be its request's own.
    if (bloc.Entete.Code_Requete == Req_Login)
        requete_en_cours.reset();
    else
        requete_en_cours = bloc.Entete;
    ws.sendData(tampon, classe);
    return Reception_Ok;
}

int Reception_Bloc(Bloc_Echange& bloc, int16_t taille)
{
    return Recoit_Bloc(bloc, taille, std::exchange(requete_en_cours, std::nullopt));
}

Echange Echange_Bloc(Bloc_Echange& bloc, int16_t longueur, int16_t taille)
{
    const int envoi = Envoi_Bloc(bloc, longueur);
    if (envoi == Liaison_Refusee)
        return Echange::Occupee;
    if (envoi != Reception_Ok) {
        Erreur_Dialogue(Phase_Envoi, envoi);
        return Echange::Lien_Perdu;
    }
    const int reception = Reception_Bloc(bloc, taille);
    if (reception != Reception_Ok) {
        Erreur_Dialogue(Phase_Reception, reception);
        return Echange::Lien_Perdu;
    }
    return Echange::Repondue;
}

bool Est_Reponse_De(const Bloc_Entete& requete, const Bloc_Entete& reponse)
{
    if (reponse.Code_Requete != requete.Code_Requete)
        return false;
    // Each field names the object asked for or is left zero.
    const auto echo = [](int32_t recu, int32_t demande) { return recu == demande || recu == 0; };
    if (!echo(reponse.Type_Objet, requete.Type_Objet) ||
        !echo(reponse.Ident_Objet, requete.Ident_Objet) ||
        !echo(reponse.Index_Debut, requete.Index_Debut))
        return false;
    // A page of a list carries the page size the server chose; a page sent
    // twice carries the index it starts at, which tells it from the page
    // asked for (a refusal carries none).
    if (Est_Requete_Liste(requete.Code_Requete))
        return reponse.Statut != Statut_Ok || reponse.Val_Retour == requete.Index_Debut;
    return echo(reponse.Nb_Max, requete.Nb_Max);
}

int Ferme_Connexion()
{
    Wsock().close();
    Oublie_Restes();
    return 0;
}

void Arrivee_Donnees()
{
    Etat_Session& s = Session();
    // The waiting request reads the data itself; and a notification queued
    // during a wait may find the data already read.
    if (s.Attente_Reponse || Wsock().bytesReceived() == 0)
        return;
    const int resultat = Recoit_Bloc(s.Bloc, Taille_Bloc, std::nullopt);
    if (!Session().Reconnexion_En_Cours && resultat != Reception_Ok &&
        Session().Bloc.Entete.Code_Requete == Req_Login)
        Erreur_Dialogue(Phase_Notification, resultat);
}

void Branche_Arrivee_Donnees()
{
    if (arrivee_branchee)
        return;
    arrivee_branchee = true;
    QObject::connect(&Wsock(), &plat::Wsock::dataArrival, &Wsock(), [] { Annonce_Arrivee(); });
}

bool Liaison_Occupee()
{
    return attente_en_cours;
}

int Ouvre_Session(const QString& code, int16_t mode)
{
    Etat_Session& s = Session();
    plat::Wsock& ws = Wsock();

    ws.close();
    Oublie_Restes();
    s.Attente_Reponse = true;
    s.Reconnexion_En_Cours = false;

    bool port_ok = false;
    const quint16 port = s.Server_Port.trimmed().toUShort(&port_ok);
    ws.connectTo(s.Server_Name, port_ok ? port : 0);
    Laisse_Tourner();
    Laisse_Tourner();

    // The greeting. A connection that is refused or fails is reported at
    // once rather than after the whole wait.
    const auto echoue = [&ws] {
        const int etat = ws.state();
        return etat != plat::Wsock::StateConnecting && etat != plat::Wsock::StateConnected;
    };
    {
        const auto occupee = Occupe_Liaison();
        if (!Attendre_Octets(Taille_Entete, echoue, Echeance(15)))
            return Delai_Depasse;
    }
    Laisse_Tourner();
    const QByteArray accueil = ws.getData(Taille_Entete);
    s.Attente_Reponse = false;
    copy_vb_t7300(accueil, Taille_Entete, &s.Bloc.Entete);

    // The login is built over the greeting: the code's proof over the
    // greeting's fresh bytes, and every other byte back as it came.
    Bloc_Entete& e = s.Bloc.Entete;
    kvt_cript(code, e, e.Nom_Requete);
    e.Code_Requete = Req_Login;
    e.Type_Objet = mode;
    conv_string_t7300(s.Cmd_User, sizeof e.Nom_Utilisateur, e.Nom_Utilisateur);
    conv_string_t7300(s.Cmd_Pass, sizeof e.Mot_Passe, e.Mot_Passe);
    e.Index_Debut = static_cast<int32_t>(plat::val(s.Cmd_Pftp));
    Envoi_Bloc(s.Bloc, Taille_Entete);

    const int resultat = Reception_Bloc(s.Bloc, Taille_Bloc);
    if (resultat != Reception_Ok)
        return resultat;
    Lit_Reponse_Login(s.Bloc);
    return Reception_Ok;
}

void Lit_Reponse_Login(const Bloc_Echange& bloc)
{
    Etat_Session& s = Session();
    Reponse_Login r{};
    Rd_Reponse_Login(bloc, r);
    s.Profil_Acces = bloc.Entete.Val_Retour;
    s.Nb_Cartes = 2;
    s.Type_Ligne = bloc.Entete.Type_Interface;
    s.Version_Serveur = conv_t7300_string(r.Version, sizeof r.Version);
    s.Version_Traitements = conv_t7300_string(r.Traitements, sizeof r.Traitements);
    for (int i = 0; i < Nb_Lignes_Info; ++i)
        s.Info_Serveur[i] = conv_t7300_string(r.Info[i], sizeof r.Info[i]);
    if (s.Type_Ligne == 0 || s.Type_Ligne == 2)
        return;
    for (int i = 0; i < Nb_Cartes_Max; ++i) {
        Carte_Serveur& c = s.Cartes_Serveur[i];
        c.Type_Acces = r.Type_Acces[i] & 0xFFFF;
        c.Protocoles = r.Protocoles[i] & 0xFFFF;
        for (int col = 0; col < Nb_Colonnes_Carte; ++col)
            c.Colonnes[col] = conv_t7300_string(r.Colonnes[col].Carte[i], 8);
    }
    const auto nommee = [&s](int i) {
        return !s.Cartes_Serveur[i].Colonnes[0].trimmed().isEmpty();
    };
    if (nommee(2)) {
        ++s.Nb_Cartes;
        if (nommee(3))
            ++s.Nb_Cartes;
    }
}

void Maintien_Session(int32_t relance, int32_t nouvelle_arbo)
{
    Etat_Session& s = Session();
    Clear_Bloc_Entete(s.Bloc);
    s.Bloc.Entete.Code_Requete = Req_Maintien_Session;
    s.Bloc.Entete.Index_Debut = relance;
    s.Bloc.Entete.Nb_Max = nouvelle_arbo;
    const int envoi = Envoi_Bloc(s.Bloc, Taille_Entete);
    if (envoi == Liaison_Refusee)
        return;
    if (envoi != Reception_Ok) {
        if (relance == 1 && envoi == Non_Connecte) {
            // The server dropped the link while the editor ran: log in again
            // silently with the code of the session.
            if (Ouvre_Session(s.Code_Acces, 1) == Reception_Ok)
                return;
            Erreur_Dialogue(Phase_Envoi, Fatal_Session_Interrompue);
            return;
        }
        Erreur_Dialogue(Phase_Envoi, envoi);
        return;
    }
    const int reception = Reception_Bloc(s.Bloc, Taille_Bloc);
    if (reception != Reception_Ok)
        Erreur_Dialogue(Phase_Reception, reception);
}

QString Titre_Appli()
{
    return QStringLiteral("Configuration");
}

QString Message_Erreur_Dialogue(int phase, int code)
{
    switch (code) {
    case Fatal_Acces_FTP:
        return Lit_Texte("Mess", "M25", "Accès refusé par le FTP");
    case Fatal_Application_Inconnue:
        return Lit_Texte("Mess", "M24", "Application non identifié");
    case Fatal_Mot_De_Passe:
        return Lit_Texte("Mess", "M23", "Mot de passe incorrecte");
    case Fatal_Deja_Lance:
        return QStringLiteral("This application is already running (on another station).");
    case Fatal_Arret_Serveur:
        return Lit_Texte("Mess", "M22", "Arret du serveur");
    case Fatal_Session_Interrompue:
        return Lit_Texte("Mess", "M8", "La session de dialogue a été interrompue.") + LB + LB +
               Lit_Texte("Mess", "M11", "VOTRE TEMPS DE CONNEXION EST ECOULE") + LB +
               Lit_Texte("Mess", "M13", "suite à une inactivité prolongée.") + LB +
               Lit_Texte("Mess", "M14", "Vous devez relancer cette application.") + LB + LB;
    case Fatal_Deja_Lance_Ailleurs:
        return QStringLiteral("This application is already running on another station.");
    case 1:
        return Lit_Texte("Mess", "M16",
                         "Impossible to open a dialogue interface with the vocal core.") +
               LB + LB + QStringLiteral("---- ") +
               Lit_Texte("Mess", "M17", "Either the VOICE SERVER is off") + LB +
               QStringLiteral("---- ") + Lit_Texte("Mess", "M18", "Or TCP/IP isn't installed");
    case 2:
        if (phase == Phase_Ouverture) {
            const Etat_Session& s = Session();
            return Lit_Texte("Mess", "M19", "Impossible d'établir une connexion avec le serveur") +
                   QStringLiteral("  ") + s.Server_Name + QStringLiteral(" : ") + s.Server_Port +
                   LB + LB +
                   Lit_Texte("Mess", "M20",
                             "---- soit LE NOM (ou le n° de port) DU SERVEUR EST INCORRECT ") +
                   LB +
                   Lit_Texte("Mess", "M21",
                             " Vous pouvez le modifier dans le fichier 'CONFIG.INI'") +
                   LB + Lit_Texte("Mess", "M12", "---- soit VOTRE SERVEUR VOCAL EST ARRETE ") + LB +
                   Lit_Texte("Mess", "M9",
                             " Assurez-vous du bon fonctionnement du noyau vocal "
                             "avant de relancer cette application.") +
                   LB;
        }
        return Lit_Texte("Mess", "M8", "La session de dialogue a été interrompue.") + LB + LB +
               QStringLiteral("---- ") +
               Lit_Texte("Mess", "M11", "soit VOTRE TEMPS DE CONNEXION EST ECOULE") + LB +
               Lit_Texte("Mess", "M13", "suite à une inactivité prolongée.") + LB +
               Lit_Texte("Mess", "M14", "Vous devez relancer cette application.") + LB + LB +
               QStringLiteral("---- ") +
               Lit_Texte("Mess", "M12", "soit VOTRE SERVEUR VOCAL EST ARRETE ") + LB +
               Lit_Texte("Mess", "M9",
                         "Assurez-vous du bon fonctionnement du noyau vocal avant "
                         "de relancer cette application.") +
               LB;
    default:
        return QString();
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
