#pragma once

// One request dispatcher: every subsystem of the table adds its handlers and
// records. A refusal that the faults ask for answers in place of the handler,
// which then does not run: a refused request changes nothing.

#include <functional>
#include <map>

#include <QByteArray>

#include "protocol/Bloc.h"

namespace emu {

class Faults;
class Store;

// What the server knows of one console connection.
struct Peer
{
    bool loggedIn = false;
    int profil = -1;
    int typeLigne = 0;
    // The greeting as sent: the login must bring its other bytes back, and
    // its proof must cover the greeting's fresh bytes. One try at a login
    // spends it.
    QByteArray greeting;
};

struct Answer
{
    Bloc_Echange bloc{};
    int dataLength = 0;
    bool send = true;
    // The vocal core restarts on a new tree: every link is dropped and no
    // login is taken for a while.
    bool restart = false;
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
    explicit Dispatcher(Store& store, Faults* faults = nullptr);

    void add(int code, Handler handler);
    Store& store() const { return store_; }
    Answer dispatch(Peer& peer, const Bloc_Echange& request);

private:
    Store& store_;
    Faults* faults_;
    std::map<int, Handler> handlers_;
};

} // namespace emu
