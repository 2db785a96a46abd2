#pragma once

// A server thread on loopback with plain blocking sockets, the fastest
// peer there is: it reads each request (its size from its size class) and
// writes what `answer` returns for it after `delayMs`.

#include <functional>
#include <thread>
#include <vector>

#include <QByteArray>

#include "protocol/Bloc.h"

class ServeurBrut
{
public:
    using Answer = std::function<QByteArray(const Bloc_Echange& request)>;

    explicit ServeurBrut(Answer answer, int delayMs = 0);
    ~ServeurBrut();
    ServeurBrut(const ServeurBrut&) = delete;
    ServeurBrut& operator=(const ServeurBrut&) = delete;

    quint16 port() const { return port_; }

private:
    void run();

    Answer answer_;
    int delayMs_;
    int listen_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
};

// Reads exactly n bytes from a blocking socket.
bool readAll(int fd, char* p, size_t n);
// A blocking client socket connected to the loopback port, without Nagle.
int rawClient(quint16 port);
// One raw round trip: writes the request's n bytes, then reads the answer's
// header and the data it announces. False when the exchange fails.
bool rawRoundTrip(int fd, const char* request, size_t n);
// The raw round trips of every request in turn; their time in ms. Ends the
// program when one fails.
double rawRoundTrips(int fd, const std::vector<QByteArray>& requests);

// An answer with the header given, accepted, carrying `length` bytes of
// `data`.
QByteArray rawAnswer(Bloc_Entete header, const void* data, int length);

// Keeps the whole process (the servers' threads included) on the core it
// runs on: on a virtual machine, waking a thread on another core costs more
// than a whole exchange and varies tenfold from one run to the next, which
// would hide the console's own cost. Both sides pay the same switches.
void unCoeur();
