// The seed reader on any bytes: a seed is refused with a reason, or taken
// whole; a store that took it answers every record it holds, and the record
// of the first cell, announcement, application, mailbox and distribution
// list under its own number (a mailbox's with its statistics, which repeat
// its record's), its campaigns in their list, with their global results,
// and the trunk groups that run them.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

#include <QJsonDocument>
#include <QJsonObject>

#include "emulator/Dispatcher.h"
#include "emulator/Objects.h"
#include "emulator/Seeder.h"
#include "emulator/Store.h"
#include "emulator/Subsystems.h"
#include "protocol/Cellule.h"
#include "protocol/EtatBV.h"
#include "protocol/ListDiffusion.h"
#include "protocol/ParApplication.h"
#include "protocol/ParBV.h"
#include "protocol/ParGenDAA.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"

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

// Request 4 on the first object of `kind`: the seeded record comes back
// whole, under the object's number.
void readFirstRecord(emu::Dispatcher& dispatcher, emu::Peer& peer, emu::Store& s, int kind)
{
    const auto objects = emu::Objects(s).all(kind);
    if (objects.empty())
        return;
    const emu::ServerObject& o = objects.front();
    auto request = std::make_unique<Bloc_Echange>();
    request->Entete.Code_Requete = Req_Lect_Objet;
    request->Entete.Classe_Taille = Taille_Entete;
    request->Entete.Type_Objet = kind;
    // Announcements go by number and language, the others by reference.
    request->Entete.Ident_Objet = kind == emu::Kind_Announcement ? o.number : o.reference;
    request->Entete.Langue_Objet = o.language < 0 ? 0 : o.language;
    const emu::Answer a = dispatcher.dispatch(peer, *request);
    if (a.bloc.Entete.Statut != Statut_Ok || a.dataLength <= 0 || a.dataLength > Taille_Data)
        std::abort();
    if (kind == emu::Kind_Cell) {
        Cellule c{};
        Rd_Cellule(a.bloc, c);
        if (c.Numero_Cellule != static_cast<uint16_t>(o.number))
            std::abort();
    } else if (kind == emu::Kind_Application) {
        Par_Application p{};
        Rd_Par_Application(a.bloc, p);
        if (p.Numero_Appli != o.number)
            std::abort();
    } else if (kind == emu::Kind_DistributionList) {
        if (a.dataLength != Taille_List_Diffusion)
            std::abort();
    } else if (kind == emu::Kind_Mailbox) {
        Par_BV b{};
        Etat_BV e{};
        Rd_Par_BV(a.bloc, b);
        Rd_Etat_BV(a.bloc, e);
        if (a.dataLength != Taille_Reponse_BV || b.Numero_BV != o.number ||
            e.Type_Boite != b.Type_BV || e.Duree_Max_Msg != b.Duree_Max_Msg ||
            e.Annee_Maj != b.Annee_Maj)
            std::abort();
    }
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
        for (int kind : {emu::Kind_Cell, emu::Kind_Announcement, emu::Kind_Application,
                         emu::Kind_Mailbox, emu::Kind_DistributionList})
            readFirstRecord(dispatcher, peer, s, kind);
        // The channel records, by line type: analogue, T2, CSTA.
        for (const int lineType : {0, 1, 2}) {
            auto request = std::make_unique<Bloc_Echange>();
            request->Entete.Code_Requete = Req_Lect_Par_Voie;
            request->Entete.Classe_Taille = Taille_Entete;
            peer.typeLigne = lineType;
            if (dispatcher.dispatch(peer, *request).bloc.Entete.Statut != Statut_Ok)
                std::abort();
        }
        // A CSTA server's sub-block and one chunk of its number table.
        const struct
        {
            int code;
            int first;
            int count;
            int length;
        } csta[] = {{Req_Lect_Par_Voie, 1, 0, 1312}, {Req_Lect_Table_CSTA, 976, 24, 1200}};
        peer.typeLigne = 2;
        for (const auto& [code, first, count, length] : csta) {
            auto request = std::make_unique<Bloc_Echange>();
            request->Entete.Code_Requete = code;
            request->Entete.Classe_Taille = Taille_Entete;
            request->Entete.Index_Debut = first;
            request->Entete.Nb_Max = count;
            const auto a = std::make_unique<emu::Answer>(dispatcher.dispatch(peer, *request));
            if (a->bloc.Entete.Statut != Statut_Ok || a->dataLength != length)
                std::abort();
        }
        // The ACD record, whole in its two parts.
        for (const auto& [part, length] :
             {std::pair{1, Taille_Par_gen_DAA_1}, std::pair{2, Taille_Par_gen_DAA_2}}) {
            auto request = std::make_unique<Bloc_Echange>();
            request->Entete.Code_Requete = Req_Lect_Par_Gen_DAA;
            request->Entete.Classe_Taille = Taille_Entete;
            request->Entete.Index_Debut = part;
            const auto a = std::make_unique<emu::Answer>(dispatcher.dispatch(peer, *request));
            if (a->bloc.Entete.Statut != Statut_Ok || a->dataLength != length)
                std::abort();
        }
        // Every campaign seeded is listed, as far as one page goes.
        {
            auto request = std::make_unique<Bloc_Echange>();
            request->Entete.Code_Requete = Req_Liste_Camp;
            request->Entete.Classe_Taille = Taille_Entete;
            request->Entete.Nb_Max = Nb_Entrees_Campagne;
            const auto a = std::make_unique<emu::Answer>(dispatcher.dispatch(peer, *request));
            const auto seeded =
                std::min<size_t>(s.records(QStringLiteral("campagne")).size(), Nb_Entrees_Campagne);
            if (a->bloc.Entete.Statut != Statut_Ok ||
                a->bloc.Entete.Val_Retour2 != static_cast<int>(seeded))
                std::abort();
        }
        // The trunk groups, and each seeded campaign's global results and
        // destinations: a campaign that runs by the clock or is given whole
        // always answers.
        {
            auto request = std::make_unique<Bloc_Echange>();
            request->Entete.Code_Requete = Req_Etat_Faisceaux;
            request->Entete.Classe_Taille = Taille_Entete;
            if (dispatcher.dispatch(peer, *request).bloc.Entete.Statut != Statut_Ok)
                std::abort();
        }
        for (const auto& [label, bytes] : s.records(QStringLiteral("campagne"))) {
            for (const int code : {Req_Res_Glob, Req_Res_Desti}) {
                auto request = std::make_unique<Bloc_Echange>();
                request->Entete.Code_Requete = code;
                request->Entete.Classe_Taille = Taille_Entete;
                request->Entete.Index_Debut = 1000;
                conv_string_t7300(label, 16, request->Entete.Nom_Requete);
                const auto a = std::make_unique<emu::Answer>(dispatcher.dispatch(peer, *request));
                // Without an FTP tree the results file has nowhere to go.
                if (code == Req_Res_Glob && a->bloc.Entete.Statut != Statut_Ok)
                    std::abort();
            }
        }
    }
    s.exec("ROLLBACK");
    return 0;
}
