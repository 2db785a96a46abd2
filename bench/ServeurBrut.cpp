/*
 * Runs both ends of a blocking loopback exchange: a server thread that answers one connection, and
 * a client that times its round trips. The constructor binds and listens before it starts the
 * thread, so a client can connect as soon as it has the port. The thread then reads a block, calls
 * the answer function and writes the reply, until the connection ends or a block has a bad size.
 * The destructor joins that thread, so the client must have disconnected first.
 */
#include "bench/ServeurBrut.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <QElapsedTimer>

bool readAll(int fd, char* p, size_t n)
{
    // A stream socket may return fewer bytes than asked, so the rest is read in further turns;
    // zero bytes asked succeeds at once.
    while (n > 0) {
        const ssize_t r = ::read(fd, p, n);
        if (r <= 0)
            return false;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

bool rawRoundTrip(int fd, const char* request, size_t n)
{
    Bloc_Entete h;
    if (::write(fd, request, n) != static_cast<ssize_t>(n) ||
        !readAll(fd, reinterpret_cast<char*>(&h), sizeof h))
        return false;
    // A negative length counts as no data, since converting it to size_t would ask for a huge
    // buffer.
    std::vector<char> donnees(static_cast<size_t>(std::max(h.Lg_Data, 0)));
    return readAll(fd, donnees.data(), donnees.size());
}

namespace {

// A raw socket that cannot be set up leaves nothing to measure.
void orDie(int result, const char* what)
{
    if (result != 0) {
        std::perror(what);
        std::exit(1);
    }
}

} // namespace

int rawClient(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    orDie(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), "raw client: connect");
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

ServeurBrut::ServeurBrut(Answer answer, int delayMs) : answer_(std::move(answer)), delayMs_(delayMs)
{
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero here, so the system picks a free one; getsockname then tells which.
    orDie(::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a), "raw server: bind");
    orDie(::listen(listen_, 4), "raw server: listen");
    socklen_t len = sizeof a;
    orDie(::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len), "raw server: getsockname");
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
}

ServeurBrut::~ServeurBrut()
{
    ::shutdown(listen_, SHUT_RDWR);
    ::close(listen_);
    thread_.join();
}

void ServeurBrut::run()
{
    const int fd = ::accept(listen_, nullptr, nullptr);
    if (fd < 0)
        return;
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // One block serves all requests: bytes beyond the current request's size may remain from an
    // earlier one.
    Bloc_Echange request{};
    for (;;) {
        char head[8];
        if (!readAll(fd, head, sizeof head))
            break;
        // The block's size is in bytes 4 to 7, so eight bytes are enough to know how much is left
        // to read.
        int32_t size = 0;
        std::memcpy(&size, head + 4, sizeof size);
        // These bounds keep size - 8 from going negative and the read inside the block.
        if (size < 8 || size > Taille_Bloc)
            break;
        std::memcpy(request.octets(), head, sizeof head);
        if (!readAll(fd, reinterpret_cast<char*>(request.octets()) + 8,
                     static_cast<size_t>(size - 8)))
            break;
        if (delayMs_ > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_));
        const QByteArray reply = answer_(request);
        if (::write(fd, reply.constData(), static_cast<size_t>(reply.size())) != reply.size())
            break;
    }
    ::close(fd);
}

void unCoeur()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // sched_getcpu gives -1 on failure, which becomes core 0.
    CPU_SET(std::max(sched_getcpu(), 0), &set);
    // Zero means the calling thread, and threads created later inherit its mask, so this has to
    // run before the servers start.
    if (sched_setaffinity(0, sizeof set, &set) != 0)
        std::perror("sched_setaffinity");
}

double rawRoundTrips(int fd, const std::vector<QByteArray>& requests)
{
    QElapsedTimer t;
    t.start();
    for (const QByteArray& r : requests) {
        if (!rawRoundTrip(fd, r.constData(), static_cast<size_t>(r.size()))) {
            std::fprintf(stderr, "raw exchange failed\n");
            std::exit(1);
        }
    }
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// The header comes by value and is echoed with three fields replaced, so the request's code and
// indexes return with the answer. The data must fit in the block.
QByteArray rawAnswer(Bloc_Entete header, const void* data, int length)
{
    Bloc_Echange a{};
    a.Entete = header;
    a.Entete.Marqueur = Valeur_Marqueur;
    a.Entete.Statut = 0;
    a.Entete.Lg_Data = length;
    if (length > 0)
        std::memcpy(a.Data, data, static_cast<size_t>(length));
    return QByteArray(reinterpret_cast<const char*>(&a), Taille_Entete + length);
}
