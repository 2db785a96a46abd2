// The administration requests: general parameters (201 read, 200 write),
// installed languages (243), counters (209 read, 208 write) and the server
// clock (313).

#include <cstring>

#include "emulator/Admin.h"
#include "emulator/Dispatcher.h"
#include "emulator/Store.h"
#include "emulator/Subsystems.h"
#include "protocol/Horloge.h"
#include "protocol/Requetes.h"

namespace emu {
namespace {

constexpr int Clock_Read = 0;
constexpr int Clock_Set = 1;

// Seven bytes at the start of the name field, the rest of it cleared.
Answer languages(Context& ctx)
{
    const auto installed = Admin(ctx.store).languages();
    if (!installed)
        return answerRefused(ctx.request, Err_Acces_Disque);
    Answer a = answerOk(ctx.request);
    std::memset(a.bloc.Entete.Nom_Requete, 0, sizeof a.bloc.Entete.Nom_Requete);
    std::memcpy(a.bloc.Entete.Nom_Requete, installed->constData(),
                static_cast<size_t>(installed->size()));
    return a;
}

// The counters are written back whole from the first: the console sends
// back what it read.
bool fromFirstCounter(const Bloc_Entete& header)
{
    return header.Index_Debut == 1;
}

// Reads the clock into the answer's header, or sets it from the request's;
// either way the answer carries the clock as it now stands.
Answer clock(Context& ctx)
{
    const Bloc_Entete& h = ctx.request.Entete;
    Admin admin(ctx.store);
    if (h.Val_Retour == Clock_Set) {
        const Horloge_Serveur sent = Lit_Horloge(h);
        const QDate date(sent.annee, sent.mois, sent.jour);
        const QTime time(sent.heure, sent.minute, sent.seconde);
        if (!Admin::isSettable(date, time))
            return answerRefused(ctx.request, Err_Parametrage);
        if (!admin.setClock(date, time))
            return answerRefused(ctx.request, Err_Acces_Disque);
    } else if (h.Val_Retour != Clock_Read) {
        return answerRefused(ctx.request, Err_Parametrage);
    }
    const QDateTime now = admin.clock();
    Answer a = answerOk(ctx.request);
    std::memset(a.bloc.Entete.Nom_Requete, 0, sizeof a.bloc.Entete.Nom_Requete);
    Horloge_Serveur out;
    out.annee = now.date().year();
    out.mois = now.date().month();
    out.jour = now.date().day();
    out.heure = now.time().hour();
    out.minute = now.time().minute();
    out.seconde = now.time().second();
    Ecrit_Horloge(out, a.bloc.Entete);
    return a;
}

} // namespace

void addAdminHandlers(Dispatcher& d)
{
    d.add(Req_Langues_Dispo, languages);
    d.add(Req_Heure, clock);
}

const std::vector<RecordRow>& adminRecords()
{
    static const std::vector<RecordRow> rows = {
        recordRow<Par_generaux>("par_generaux", Req_Lect_Par_Generaux, Req_Ecr_Par_Generaux,
                                Champs_Par_generaux, blankParameters, parametersRefusal),
        recordRow<Compteur>("compteurs", Req_Lect_Compteur, Req_Ecr_Compteur, Champs_Compteur,
                            blankCounters, anyRecord<Compteur>, fromFirstCounter),
    };
    return rows;
}

bool seedAdmin(Store& store, const QJsonObject& members, QString& error)
{
    return Admin(store).seed(members, error);
}

} // namespace emu
