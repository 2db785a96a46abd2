// The seed reader on any bytes: a seed is refused with a reason, or taken
// whole; a store that took it answers every record it holds.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include <QJsonDocument>
#include <QJsonObject>

#include "emulator/Dispatcher.h"
#include "emulator/Seeder.h"
#include "emulator/Store.h"
#include "emulator/Subsystems.h"
#include "protocol/Requetes.h"

namespace {

emu::Store& store()
{
    static emu::Store s;
    static const bool opened = [] {
        QString error;
        return s.open(QStringLiteral(":memory:"), error);
    }();
    if (!opened)
        std::abort();
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(data), size));
    if (!doc.isObject())
        return 0;
    emu::Store& s = store();
    s.exec("BEGIN");
    QString error;
    const bool taken = emu::applySeed(s, doc.object(), error);
    if (!taken && error.isEmpty())
        std::abort();
    if (taken) {
        emu::Dispatcher dispatcher(s);
        emu::Peer peer;
        peer.loggedIn = true;
        for (const emu::Subsystem& sub : emu::subsystems()) {
            for (const emu::RecordRow& r : sub.records()) {
                if (r.readCode == emu::No_Request)
                    continue;
                auto request = std::make_unique<Bloc_Echange>();
                request->Entete.Code_Requete = r.readCode;
                request->Entete.Classe_Taille = Taille_Entete;
                if (dispatcher.dispatch(peer, *request).bloc.Entete.Statut != Statut_Ok)
                    std::abort();
            }
        }
        // The channel records, by line type: analogue, T2, CSTA.
        for (const int lineType : {0, 1, 2}) {
            auto request = std::make_unique<Bloc_Echange>();
            request->Entete.Code_Requete = Req_Lect_Par_Voie;
            request->Entete.Classe_Taille = Taille_Entete;
            peer.typeLigne = lineType;
            if (dispatcher.dispatch(peer, *request).bloc.Entete.Statut != Statut_Ok)
                std::abort();
        }
    }
    s.exec("ROLLBACK");
    return 0;
}
