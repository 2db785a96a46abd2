#pragma once

// One request dispatcher; each subsystem's handler file adds its handlers.

#include <functional>
#include <map>

#include <QByteArray>

#include "protocol/Bloc.h"

namespace emu {

class Store;

// What the server knows of one console connection.
struct Peer
{
    bool loggedIn = false;
    int profil = -1;
    int typeLigne = 0;
    // The greeting as sent: the login must bring its other bytes back.
    QByteArray greeting;
};

struct Answer
{
    Bloc_Echange bloc{};
    int dataLength = 0;
    bool send = true;
};

struct Context
{
    Store& store;
    Peer& peer;
    const Bloc_Echange& request;
};

using Handler = std::function<Answer(Context&)>;

// An answer to the request with Statut 0 and no data.
Answer answerOk(const Bloc_Echange& request);
// A refusal: Statut 1 and a 16-bit code carried zero-extended.
Answer answerRefused(const Bloc_Echange& request, int code);
// A fatal session answer: Statut 2 and a negative code.
Answer answerFatal(const Bloc_Echange& request, int code);

class Dispatcher
{
public:
    explicit Dispatcher(Store& store);

    void add(int code, Handler handler);
    Answer dispatch(Peer& peer, const Bloc_Echange& request);

private:
    Store& store_;
    std::map<int, Handler> handlers_;
};

// The handler files.
void addSessionHandlers(Dispatcher& d);
void addObjectHandlers(Dispatcher& d);
void addAdminHandlers(Dispatcher& d);

} // namespace emu
