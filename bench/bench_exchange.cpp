// One request round trip (Envoi_Bloc + Reception_Bloc) against a raw socket
// ping-pong of the same bytes on loopback, and the processor time of a
// 3-second answer wait. Targets: within 1.15x of the raw round trip, and under
// 2% of one core while waiting. The last line is the round trip's ratio.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "bench/Console.h"
#include "bench/ServeurBrut.h"
#include "platform/Wsock.h"
#include "protocol/Bloc.h"
#include "session/Passerelle.h"
#include "session/Session.h"

namespace {

// The answer echoes its request's code, as every answer does.
QByteArray headerOnly(const Bloc_Echange& request)
{
    Bloc_Entete answer{};
    answer.Marqueur = Valeur_Marqueur;
    answer.Code_Requete = request.Entete.Code_Requete;
    return QByteArray(reinterpret_cast<const char*>(&answer), sizeof answer);
}

// The link as the program sets it up, data-arrival handling included.
void connectLink(quint16 port)
{
    Branche_Arrivee_Donnees();
    Relie_Console(port);
}

void BM_RawRoundTrip(benchmark::State& state)
{
    ServeurBrut server(headerOnly);
    const int fd = rawClient(server.port());
    // The bytes the console sends for the same request: a 512-byte header
    // that carries its marker and its size class.
    Bloc_Echange request{};
    request.Entete.Marqueur = Valeur_Marqueur;
    request.Entete.Classe_Taille = Taille_Entete;
    request.Entete.Code_Requete = 309;
    char answer[Taille_Entete];
    for (auto _ : state) {
        if (::write(fd, request.octets(), Taille_Entete) != Taille_Entete ||
            !readAll(fd, answer, sizeof answer)) {
            state.SkipWithError("raw exchange failed");
            break;
        }
    }
    ::close(fd);
}
BENCHMARK(BM_RawRoundTrip)
    ->UseRealTime()
    ->MinTime(0.2)
    ->Repetitions(15)
    ->DisplayAggregatesOnly(true);

void BM_ConsoleRoundTrip(benchmark::State& state)
{
    ServeurBrut server(headerOnly);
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
BENCHMARK(BM_ConsoleRoundTrip)
    ->UseRealTime()
    ->MinTime(0.2)
    ->Repetitions(15)
    ->DisplayAggregatesOnly(true);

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
    ServeurBrut server(headerOnly, 3000);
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
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median")
                continue;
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
            std::printf("round trip, each side the median of its 15 runs, the 30 runs interleaved "
                        "(target within 1.15x): console %.1f us, raw %.1f us, ratio %.2fx\n",
                        console_ / 1000.0, raw_ / 1000.0, console_ / raw_);
    }

private:
    double raw_ = 0;
    double console_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    unCoeur();
    QCoreApplication app(argc, argv);
    // The two sides take turns, so that a busy machine slows both alike.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    waitCost();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
