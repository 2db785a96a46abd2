// The object list loader on any answers: pages of any header and length,
// read from a real loopback link into the pickers' list model, then every
// row shown. Never reads past what an answer holds.

#include <cstdint>
#include <cstring>
#include <deque>

#include "fuzz/Liaison.h"
#include "platform/Interaction.h"
#include "platform/ListeControle.h"
#include "platform/ModeleListe.h"
#include "platform/Wsock.h"
#include "protocol/Bloc.h"
#include "protocol/Requetes.h"
#include "session/Passerelle.h"
#include "session/Procedur.h"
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
    // No answer at all would only wait for one.
    if (size == 0)
        return 0;
    // The input is cut into answers: a header, then up to a data area. Each
    // is accepted (a refusal would only show a message) and carries the
    // length it has; the last one ends the list.
    std::deque<QByteArray> reponses;
    size_t at = 0;
    while (at < size) {
        Bloc_Echange bloc{};
        const size_t n = std::min(size - at, sizeof bloc);
        std::memcpy(&bloc, data + at, n);
        at += n;
        bloc.Entete.Marqueur = Valeur_Marqueur;
        bloc.Entete.Code_Requete = Req_Liste_Objets;
        bloc.Entete.Statut = Statut_Ok;
        bloc.Entete.Lg_Data = static_cast<int32_t>(n > Taille_Entete ? n - Taille_Entete : 0);
        if (at >= size)
            bloc.Entete.Nb_Max = 0;
        reponses.emplace_back(reinterpret_cast<const char*>(&bloc),
                              Taille_Entete + bloc.Entete.Lg_Data);
    }
    // Each answer goes once its request has come: what waits before a send
    // is dropped.
    QObject serveur;
    QObject::connect(gPeer, &QTcpSocket::readyRead, &serveur, [&reponses] {
        while (gPeer->bytesAvailable() >= Taille_Entete && !reponses.empty()) {
            gPeer->read(Taille_Entete);
            gPeer->write(reponses.front());
            gPeer->flush();
            reponses.pop_front();
        }
    });
    // The messages of a page that falls short, or of a list at its bound.
    static plat::TestHooks hooks;
    hooks.shown.clear();

    plat::ModeleListe modele;
    Charge_Liste_BV(plat::ListeControle(&modele, 0), plat::ListeControle(&modele, 1));
    for (int i = 0; i < modele.lignes(); ++i) {
        if (modele.texte(i, 0).size() != 25 || modele.texte(i, 1).size() != 23)
            __builtin_trap(); // every row is laid out to its widths
    }

    // What the loader did not ask for, and what it sent.
    Wsock().getData(Wsock().bytesReceived());
    pump();
    gPeer->readAll();
    return 0;
}
