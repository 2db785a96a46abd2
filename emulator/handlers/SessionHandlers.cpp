// The session's requests: login (512) and session hold (309).

#include <cstring>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "emulator/Dispatcher.h"
#include "emulator/Store.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"

namespace emu {
namespace {

void putText(uint8_t* at, int width, const QString& text)
{
    conv_string_t7300(text, width, at);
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

    ctx.peer.loggedIn = true;
    ctx.peer.profil = access->profil;
    ctx.peer.typeLigne = access->typeLigne;

    Answer a = answerOk(ctx.request);
    a.bloc.Entete.Val_Retour = access->profil;
    a.bloc.Entete.Type_Interface = access->typeLigne;

    const QJsonObject server =
        QJsonDocument::fromJson(ctx.store.record(QStringLiteral("server"), QStringLiteral("info"))
                                    .value_or(QByteArray("{}")))
            .object();
    uint8_t* d = a.bloc.Data;
    putText(d + 0x000, 8, server.value(QStringLiteral("version")).toString());
    putText(d + 0x008, 8, server.value(QStringLiteral("traitements")).toString());
    const QJsonArray info = server.value(QStringLiteral("info")).toArray();
    for (int i = 0; i < 8; ++i)
        putText(d + 0x0D4 + 64 * i, 64, i < info.size() ? info.at(i).toString() : QString());
    const QJsonArray boards = server.value(QStringLiteral("boards")).toArray();
    for (int i = 0; i < 4 && i < boards.size(); ++i) {
        const QJsonObject b = boards.at(i).toObject();
        Ecrit_Entier(d, 0x400 + 4 * i, b.value(QStringLiteral("acces")).toInt());
        Ecrit_Entier(d, 0x410 + 4 * i, b.value(QStringLiteral("protocoles")).toInt());
        const QJsonArray cols = b.value(QStringLiteral("colonnes")).toArray();
        for (int c = 0; c < 7; ++c)
            putText(d + 0x420 + 32 * c + 8 * i, 8,
                    c < cols.size() ? cols.at(c).toString() : QString());
    }
    a.dataLength = 0x420 + 32 * 7;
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

} // namespace emu
