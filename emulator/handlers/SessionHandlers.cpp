// The session's requests: login (512), session hold (309) and the restart on
// a new voice-application tree (304).

#include <cstring>
#include <utility>

#include <QJsonArray>
#include <QJsonObject>

#include "emulator/Dispatcher.h"
#include "emulator/Store.h"
#include "emulator/Subsystems.h"
#include "protocol/Acces.h"
#include "protocol/ReponseLogin.h"
#include "protocol/Requetes.h"

namespace emu {
namespace {

// What the login answer tells of the server: versions, information lines,
// boards.
constexpr char Server_Kind[] = "reponse_login";

Reponse_Login blankServer()
{
    return Reponse_Login{};
}

// The greeting's bytes that the login does not set must come back unchanged.
bool echoesGreeting(const QByteArray& greeting, const Bloc_Entete& login)
{
    const auto* sent = reinterpret_cast<const uint8_t*>(greeting.constData());
    const auto* back = reinterpret_cast<const uint8_t*>(&login);
    const auto same = [&](size_t from, size_t to) {
        return std::memcmp(sent + from, back + from, to - from) == 0;
    };
    return same(offsetof(Bloc_Entete, Ident_Objet), offsetof(Bloc_Entete, Index_Debut)) &&
           same(offsetof(Bloc_Entete, Nb_Max), offsetof(Bloc_Entete, Nom_Requete)) &&
           same(offsetof(Bloc_Entete, Reserve1), Taille_Entete);
}

Answer login(Context& ctx)
{
    const Bloc_Entete& req = ctx.request.Entete;
    // The proof is checked over the fresh bytes of the greeting sent on this
    // connection, whatever the login brings back; a greeting serves one try.
    const QByteArray greeting = std::exchange(ctx.peer.greeting, QByteArray());
    if (greeting.size() != Taille_Entete)
        return answerFatal(ctx.request, Fatal_Mot_De_Passe);
    Bloc_Entete sent;
    std::memcpy(&sent, greeting.constData(), sizeof sent);
    const QByteArray proof(reinterpret_cast<const char*>(req.Nom_Requete), Taille_Code_Chiffre);
    const auto access = ctx.store.findAccess(Alea_Accueil(sent), proof);
    if (!access)
        return answerFatal(ctx.request, Fatal_Mot_De_Passe);
    if (!echoesGreeting(greeting, req))
        return answerFatal(ctx.request, Fatal_Application_Inconnue);

    const auto server =
        ctx.store.recordAs<Reponse_Login>(QLatin1String(Server_Kind), Record_Key, blankServer());
    if (!server)
        qWarning("vsemu: damaged record %s: the login answers a blank server", Server_Kind);
    ctx.peer.loggedIn = true;
    ctx.peer.profil = access->profil;
    ctx.peer.typeLigne = access->typeLigne;

    Answer a = answerOk(ctx.request);
    a.bloc.Entete.Val_Retour = access->profil;
    a.bloc.Entete.Type_Interface = access->typeLigne;
    a.dataLength = Wr_Reponse_Login(server.value_or(blankServer()), a.bloc);
    return a;
}

Answer holdSession(Context& ctx)
{
    return answerOk(ctx.request);
}

// The new tree is taken by restarting: no answer, the link goes down.
Answer newTree(Context&)
{
    Answer a;
    a.send = false;
    a.restart = true;
    return a;
}

} // namespace

void addSessionHandlers(Dispatcher& d)
{
    d.add(Req_Login, login);
    d.add(Req_Maintien_Session, holdSession);
    d.add(Req_Nouvelle_Arbo, newTree);
}

const std::vector<RecordRow>& sessionRecords()
{
    static const std::vector<RecordRow> rows = {
        recordRow<Reponse_Login>(Server_Kind, No_Request, No_Request, Champs_Reponse_Login,
                                 blankServer, anyRecord<Reponse_Login>),
    };
    return rows;
}

// The access codes: {"code", "profil", "type_ligne"} and a "role" for the
// reader of the seed. The store keeps each code's derived key, not the code.
bool seedSession(Store& store, const QJsonObject& members, QString& error)
{
    const QJsonArray codes = members.value(QStringLiteral("access")).toArray();
    for (int at = 0; at < codes.size(); ++at) {
        const QJsonObject a = codes.at(at).toObject();
        const QString code = a.value(QStringLiteral("code")).toString();
        const int profil = a.value(QStringLiteral("profil")).toInt(-1);
        const int line = a.value(QStringLiteral("type_ligne")).toInt(-1);
        if (code.trimmed().isEmpty() || profil < 0 || profil > 7 || line < 0 || line > 2 ||
            !store.addAccess(code, {profil, line})) {
            error = QStringLiteral("access entry %1: a code given once, profil 0 to 7, type_ligne "
                                   "0 to 2")
                        .arg(at);
            return false;
        }
    }
    return true;
}

} // namespace emu
