// The answer reader on any bytes in any split: blocks are read one at a time
// from a real loopback link, whatever their header announces, and each is
// then read as a login answer; what is left is dropped by the next send
// (the start of a header is kept for the next read, which drops it whole).

#include <cstdint>
#include <cstring>

#include "fuzz/Liaison.h"
#include "platform/Interaction.h"
#include "platform/Wsock.h"
#include "protocol/Bloc.h"
#include "protocol/Requetes.h"
#include "session/Passerelle.h"
#include "session/Session.h"

namespace {

QTcpSocket* gPeer = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    gPeer = connectePair(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    finDEntree();
    if (size < 2)
        return 0;
    const int piece = data[0] ? data[0] : 1;
    const int16_t taille = (data[1] & 1) ? Taille_Bloc : Taille_Entete;
    const QByteArray stream(reinterpret_cast<const char*>(data + 2),
                            static_cast<qsizetype>(size - 2));

    for (qsizetype at = 0; at < stream.size(); at += piece)
        gPeer->write(stream.mid(at, piece));
    gPeer->flush();
    while (Wsock().bytesReceived() < stream.size())
        pump();

    // Read every block that is complete; a partial one would only wait.
    qsizetype left = stream.size();
    qsizetype at = 0;
    while (left >= Taille_Entete) {
        Bloc_Entete h;
        std::memcpy(&h, stream.constData() + at, sizeof h);
        // A length beyond the data area ends the link at its header: a new
        // link for the next input.
        if (h.Lg_Data > Taille_Data) {
            if (Reception_Bloc(Session().Bloc, taille) != 2 || Wsock().isConnected())
                __builtin_trap();
            delete gPeer;
            gPeer = connectePair(nullptr, nullptr);
            return 0;
        }
        const qsizetype lg = std::max<int32_t>(h.Lg_Data, 0);
        if (left - Taille_Entete < lg)
            break;
        Reception_Bloc(Session().Bloc, taille);
        Lit_Reponse_Login(Session().Bloc);
        at += Taille_Entete + lg;
        left -= Taille_Entete + lg;
    }
    if (Wsock().bytesReceived() != left)
        __builtin_trap(); // the reader took more or less than one block each time

    // What is left is dropped by the next send, a session notice in it
    // reported (under hooks: no box, and the end unwinds to here). The send
    // is a login's, whose answer is taken as it comes: the next input's
    // blocks are read whatever code they carry.
    static plat::TestHooks hooks;
    hooks.shown.clear();
    try {
        Session().Bloc.Entete.Code_Requete = Req_Login;
        Envoi_Bloc(Session().Bloc, Taille_Entete);
    } catch (const plat::ProgramEnded&) {
    }
    // The send leaves at most the start of a header, which the next read
    // drops with the rest of its answer.
    if (Wsock().bytesReceived() >= Taille_Entete)
        __builtin_trap();
    // What is still owed of a dropped answer would eat the next input's
    // bytes: a new link for it.
    if (left > 0 || !Wsock().isConnected()) {
        delete gPeer;
        gPeer = connectePair(nullptr, nullptr);
        return 0;
    }
    while (gPeer->bytesAvailable() < Taille_Entete && Wsock().isConnected() && hooks.shown.empty())
        pump();
    gPeer->readAll();
    return 0;
}
