// The administration requests: general parameters (201 read, 200 write),
// installed languages (243), counters (209 read, 208 write) and the server
// clock (313).

#include <cstring>

#include "emulator/Admin.h"
#include "emulator/Dispatcher.h"
#include "emulator/Store.h"
#include "protocol/Horloge.h"
#include "protocol/Requetes.h"

namespace emu {
namespace {

constexpr int Clock_Read = 0;
constexpr int Clock_Set = 1;

// The console sends a record as 512 + its length, which always takes the
// full block; a smaller size class came without a data area.
bool carriesData(const Bloc_Echange& request)
{
    return request.Entete.Classe_Taille == Taille_Bloc;
}

Answer readParameters(Context& ctx)
{
    const auto p = Admin(ctx.store).parameters();
    if (!p)
        return answerRefused(ctx.request, Err_Acces_Disque);
    Answer a = answerOk(ctx.request);
    a.dataLength = Wr_Par_generaux(*p, a.bloc);
    return a;
}

Answer writeParameters(Context& ctx)
{
    if (!carriesData(ctx.request))
        return answerRefused(ctx.request, Err_Parametrage);
    Par_generaux p{};
    Rd_Par_generaux(ctx.request, p);
    if (!Admin::isValid(p))
        return answerRefused(ctx.request, Err_Parametrage);
    if (!Admin(ctx.store).setParameters(p))
        return answerRefused(ctx.request, Err_Acces_Disque);
    return answerOk(ctx.request);
}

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

Answer readCounters(Context& ctx)
{
    const auto c = Admin(ctx.store).counters();
    if (!c)
        return answerRefused(ctx.request, Err_Acces_Disque);
    Answer a = answerOk(ctx.request);
    a.dataLength = Wr_Compteur(*c, a.bloc);
    return a;
}

// The whole record, stored as sent: the console sends back what it read.
Answer writeCounters(Context& ctx)
{
    if (ctx.request.Entete.Index_Debut != 1 || !carriesData(ctx.request))
        return answerRefused(ctx.request, Err_Parametrage);
    Compteur c{};
    Rd_Compteur(ctx.request, c);
    if (!Admin(ctx.store).setCounters(c))
        return answerRefused(ctx.request, Err_Acces_Disque);
    return answerOk(ctx.request);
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
    d.add(Req_Lect_Par_Generaux, readParameters);
    d.add(Req_Ecr_Par_Generaux, writeParameters);
    d.add(Req_Langues_Dispo, languages);
    d.add(Req_Lect_Compteur, readCounters);
    d.add(Req_Ecr_Compteur, writeCounters);
    d.add(Req_Heure, clock);
}

} // namespace emu
