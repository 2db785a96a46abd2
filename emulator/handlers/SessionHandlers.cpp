// The session's requests: login (512) and session hold (309).

#include <cstring>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "emulator/Dispatcher.h"
#include "emulator/Store.h"
#include "emulator/Subsystems.h"
#include "protocol/ReponseLogin.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"

namespace emu {
namespace {

// What the login answer tells of the server: versions, information lines,
// boards.
const QString Access_Kind = QStringLiteral("access");
constexpr char Server_Kind[] = "reponse_login";

Reponse_Login blankServer()
{
    return Reponse_Login{};
}

// The greeting's bytes that the login does not set must come back unchanged.
bool echoesGreeting(const Peer& peer, const Bloc_Entete& login)
{
    if (peer.greeting.size() != Taille_Entete)
        return false;
    const auto* sent = reinterpret_cast<const uint8_t*>(peer.greeting.constData());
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
    if (!echoesGreeting(ctx.peer, req))
        return answerFatal(ctx.request, Fatal_Application_Inconnue);

    const QByteArray cipher(reinterpret_cast<const char*>(req.Nom_Requete), 32);
    const auto access = ctx.store.findAccess(cipher);
    if (!access)
        return answerFatal(ctx.request, Fatal_Mot_De_Passe);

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

} // namespace

void addSessionHandlers(Dispatcher& d)
{
    d.add(Req_Login, login);
    d.add(Req_Maintien_Session, holdSession);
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
// reader of the seed.
bool seedSession(Store& store, const QJsonObject& members, QString& error)
{
    const QJsonArray codes = members.value(QStringLiteral("access")).toArray();
    for (int at = 0; at < codes.size(); ++at) {
        const QJsonObject a = codes.at(at).toObject();
        const QString code = a.value(QStringLiteral("code")).toString();
        const int profil = a.value(QStringLiteral("profil")).toInt(-1);
        const int line = a.value(QStringLiteral("type_ligne")).toInt(-1);
        if (code.trimmed().isEmpty() || profil < 0 || profil > 7 || line < 0 || line > 2 ||
            store.record(Access_Kind, code)) {
            error = QStringLiteral("access entry %1: a code given once, profil 0 to 7, type_ligne "
                                   "0 to 2")
                        .arg(at);
            return false;
        }
        store.setRecord(Access_Kind, code, QJsonDocument(a).toJson(QJsonDocument::Compact));
    }
    return true;
}

} // namespace emu
