// One request round trip (Envoi_Bloc + Reception_Bloc) against a raw socket
// ping-pong of the same bytes on loopback, and the processor time of a
// 3-second answer wait. Prints ratios; targets: within 1.5x of the raw round
// trip, and under 2% of one core while waiting.

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "Bloc.h"
#include "Passerelle.h"
#include "Session.h"
#include "Wsock.h"

namespace {

bool readAll(int fd, char* p, size_t n)
{
    while (n > 0) {
        const ssize_t r = ::read(fd, p, n);
        if (r <= 0)
            return false;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

// A server thread that answers every 512-byte request with a 512-byte
// header, after `delayMs`.
class EchoServer
{
public:
    explicit EchoServer(int delayMs = 0) : delayMs_(delayMs)
    {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 4);
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~EchoServer()
    {
        ::shutdown(listen_, SHUT_RDWR);
        ::close(listen_);
        thread_.join();
    }
    quint16 port() const { return port_; }

private:
    void run()
    {
        const int fd = ::accept(listen_, nullptr, nullptr);
        if (fd < 0)
            return;
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        Bloc_Entete answer{};
        answer.Marqueur = Valeur_Marqueur;
        char request[512];
        while (readAll(fd, request, sizeof request)) {
            if (delayMs_ > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_));
            if (::write(fd, &answer, sizeof answer) != sizeof answer)
                break;
        }
        ::close(fd);
    }

    int delayMs_;
    int listen_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
};

int rawClient(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

void connectLink(quint16 port)
{
    Wsock().connectTo(QStringLiteral("127.0.0.1"), port);
    while (!Wsock().isConnected())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    Session().Recv_Timeout = 30;
}

void BM_RawRoundTrip(benchmark::State& state)
{
    EchoServer server;
    const int fd = rawClient(server.port());
    char block[512] = {};
    for (auto _ : state) {
        if (::write(fd, block, sizeof block) != sizeof block || !readAll(fd, block, sizeof block))
            state.SkipWithError("raw exchange failed");
    }
    ::close(fd);
}
BENCHMARK(BM_RawRoundTrip)->UseRealTime();

void BM_ConsoleRoundTrip(benchmark::State& state)
{
    EchoServer server;
    connectLink(server.port());
    Bloc_Echange& bloc = Session().Bloc;
    for (auto _ : state) {
        Clear_Bloc_Entete(bloc);
        bloc.Entete.Code_Requete = 309;
        if (Envoi_Bloc(bloc, 512) != 0 || Reception_Bloc(bloc, 8704) != 0)
            state.SkipWithError("console exchange failed");
    }
    Ferme_Connexion();
}
BENCHMARK(BM_ConsoleRoundTrip)->UseRealTime();

double cpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The processor time of one answer that comes after 3 seconds.
void waitCost()
{
    EchoServer server(3000);
    connectLink(server.port());
    Bloc_Echange& bloc = Session().Bloc;
    Clear_Bloc_Entete(bloc);
    QElapsedTimer wall;
    wall.start();
    const double before = cpuSeconds();
    Envoi_Bloc(bloc, 512);
    const int r = Reception_Bloc(bloc, 8704);
    const double cpu = cpuSeconds() - before;
    const double seconds = wall.elapsed() / 1000.0;
    std::printf("answer wait: %.2f s waited, %.3f s of processor (%.2f%% of one core; target under "
                "2%%), result %d\n",
                seconds, cpu, 100.0 * cpu / seconds, r);
    Ferme_Connexion();
}

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const double t = r.GetAdjustedRealTime();
            if (r.benchmark_name().find("Raw") != std::string::npos)
                raw_ = t;
            else
                console_ = t;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (raw_ > 0 && console_ > 0)
            std::printf("round trip: console %.1f us, raw %.1f us, ratio %.2fx (target within "
                        "1.5x)\n",
                        console_ / 1000.0, raw_ / 1000.0, console_ / raw_);
    }

private:
    double raw_ = 0;
    double console_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    waitCost();
    return 0;
}
