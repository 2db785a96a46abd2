/*
 * Builds the emulator's answers and routes each request to the handler registered for its code.
 * The constructor fills the handler map from the subsystem table. After that, dispatch journals
 * the request, lets a fault refuse it, checks the login and looks up the handler, in that order.
 */
#include "emulator/Dispatcher.h"

#include <cstring>

#include "emulator/Faults.h"
#include "emulator/Store.h"
#include "emulator/Subsystems.h"
#include "protocol/Requetes.h"

namespace emu {

Answer answerOk(const Bloc_Echange& request)
{
    Answer a;
    std::memcpy(&a.bloc.Entete, &request.Entete, sizeof a.bloc.Entete);
    a.bloc.Entete.Statut = Statut_Ok;
    a.bloc.Entete.Lg_Data = 0;
    a.bloc.Entete.Val_Retour = 0;
    a.bloc.Entete.Val_Retour2 = 0;
    a.bloc.Entete.code_err = 0;
    a.bloc.Entete.Type_Interface = 0;
    return a;
}

Answer answerRefused(const Bloc_Echange& request, int code)
{
    Answer a = answerOk(request);
    a.bloc.Entete.Statut = 1;
    // Keeps the low 16 bits without sign extension: -17 goes out as 0xFFEF, that is 65519.
    a.bloc.Entete.code_err = code & 0xFFFF;
    return a;
}

Answer answerFatal(const Bloc_Echange& request, int code)
{
    Answer a = answerOk(request);
    a.bloc.Entete.Statut = Statut_Fatal;
    a.bloc.Entete.code_err = code;
    return a;
}

Dispatcher::Dispatcher(Store& store, Faults* faults) : store_(store), faults_(faults)
{
    for (const Subsystem& s : subsystems()) {
        if (s.addHandlers)
            s.addHandlers(*this);
        for (const RecordRow& r : s.records()) {
            if (r.readCode != No_Request)
                add(r.readCode, r.read);
            if (r.writeCode != No_Request)
                add(r.writeCode, r.write);
        }
    }
}

void Dispatcher::add(int code, Handler handler)
{
    // A second handler for the same code replaces the first, so a subsystem's record rows override
    // its own addHandlers.
    handlers_[code] = std::move(handler);
}

Answer Dispatcher::dispatch(Peer& peer, const Bloc_Echange& request)
{
    const int code = request.Entete.Code_Requete;
    store_.journal(request.Entete);
    // Runs before the login check, so a login can itself be refused and requests sent before it
    // count towards a rule's rank.
    if (faults_) {
        if (const auto refusal = faults_->refusal(code))
            return answerRefused(request, *refusal);
    }
    if (!peer.loggedIn && code != Req_Login)
        return answerFatal(request, Fatal_Application_Inconnue);
    const auto it = handlers_.find(code);
    if (it == handlers_.end())
        return answerRefused(request, Err_Requete_Non_Geree);
    Context ctx{store_, peer, request};
    return it->second(ctx);
}

} // namespace emu
