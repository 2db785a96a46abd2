// The greeting and the data that arrives unasked, on any bytes. Input: one
// byte choosing, then the answers (see Serveur.h). Even: the first answer's
// header is the greeting of a login and the next ones answer the login. Odd:
// a session is open and each answer arrives unasked, read by the start
// form's data-arrival logic (a session notice ends the program, which the
// hooks record).

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "fuzz/Serveur.h"
#include "platform/Wsock.h"
#include "protocol/Bloc.h"
#include "session/Passerelle.h"
#include "session/Session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz::Serveur& serveur = fuzz::Serveur::instance();
    std::vector<QByteArray> reponses = fuzz::Reponses(data + 1, size - 1);
    serveur.nettoie();
    if (data[0] % 2 == 0) {
        QByteArray accueil = reponses.empty() ? QByteArray() : reponses.front().left(Taille_Entete);
        accueil.append(QByteArray(Taille_Entete - accueil.size(), '\0'));
        if (!reponses.empty())
            reponses.erase(reponses.begin());
        serveur.prepare(reponses, accueil);
        const int resultat = Ouvre_Session(QStringLiteral("7777"), 1);
        if (resultat == 0 && Session().Nb_Cartes != 2 && Session().Nb_Cartes != 3 &&
            Session().Nb_Cartes != 4)
            __builtin_trap(); // the boards shown are 2, 3 or 4
    } else {
        serveur.prepare({});
        serveur.connecte();
        for (const QByteArray& r : reponses) {
            if (!Wsock().isConnected())
                break;
            Bloc_Entete h{};
            std::memcpy(&h, r.constData(),
                        static_cast<size_t>(std::min<qsizetype>(r.size(), sizeof h)));
            const int32_t code = h.Code_Requete;
            serveur.envoie(fuzz::Bloc_Reponse(r, code));
            Arrivee_Donnees();
            if (Wsock().isConnected() && Wsock().bytesReceived() != 0)
                __builtin_trap(); // a whole block was read, and only it
        }
    }
    serveur.nettoie();
    return 0;
}
