// The record readers on any answer: the general parameters, counters and
// clock screens load from what the server answers, the voicemail general
// record fills the day thresholds, and the login answer fills the session.
// Input: one byte choosing the reader, then the answers (see Serveur.h).

#include <cstdint>
#include <cstring>
#include <memory>

#include <QComboBox>

#include "fuzz/Serveur.h"
#include "menu/FMiseHeure.h"
#include "menu/FParGeneral.h"
#include "menu/Fcompteur.h"
#include "platform/Form.h"
#include "protocol/Bloc.h"
#include "session/Passerelle.h"
#include "session/Procedur.h"
#include "session/Session.h"

namespace {

template <class T> void Charge()
{
    plat::formInstance<T>()();
    fuzz::Decharge_Formes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz::Serveur& serveur = fuzz::Serveur::instance();
    const std::vector<QByteArray> reponses = fuzz::Reponses(data + 1, size - 1);
    serveur.nettoie();
    serveur.prepare(reponses);
    serveur.connecte();
    switch (data[0] % 5) {
    case 0:
        Charge<FParGeneral>();
        break;
    case 1:
        Charge<Fcompteur>();
        break;
    case 2:
        Charge<FMiseHeure>();
        break;
    case 3: {
        QComboBox jours;
        Remplit_Jours(&jours);
        break;
    }
    default: {
        // The login answer as the link delivers it into the block.
        auto bloc = std::make_unique<Bloc_Echange>();
        const QByteArray octets =
            fuzz::Bloc_Reponse(reponses.empty() ? QByteArray() : reponses[0], 512);
        std::memcpy(bloc.get(), octets.constData(),
                    static_cast<size_t>(std::min<qsizetype>(octets.size(), sizeof *bloc)));
        Lit_Reponse_Login(*bloc);
        break;
    }
    }
    serveur.nettoie();
    return 0;
}
