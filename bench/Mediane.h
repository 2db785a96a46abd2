#pragma once

// The median of a benchmark's runs: one slow run on a shared machine moves
// it less than it moves a mean.

#include <algorithm>
#include <utility>
#include <vector>

// With an even count, the mean of the two middle runs.
inline double Mediane(std::vector<double> mesures)
{
    std::sort(mesures.begin(), mesures.end());
    const size_t n = mesures.size();
    return n % 2 == 1 ? mesures[n / 2] : (mesures[n / 2 - 1] + mesures[n / 2]) / 2;
}

// `essais` runs of two sides that take turns at going first, each run's
// time (ms) kept beside the others of its side; `apres` runs after each
// pair.
template <class Premier, class Second, class Apres>
void Tour_De_Role(int essais, std::vector<double>& premierMs, Premier premier,
                  std::vector<double>& secondMs, Second second, Apres apres)
{
    for (int essai = 0; essai < essais; ++essai) {
        if (essai % 2 == 0) {
            premierMs.push_back(premier());
            secondMs.push_back(second());
        } else {
            secondMs.push_back(second());
            premierMs.push_back(premier());
        }
        apres();
    }
}

// The medians of `essais` runs of two measures (each returns its time)
// that take turns at going first.
template <class A, class B>
std::pair<double, double> Medianes_Alternees(int essais, const A& premiere, const B& seconde)
{
    std::vector<double> a;
    std::vector<double> b;
    Tour_De_Role(essais, a, premiere, b, seconde, [] {});
    return {Mediane(a), Mediane(b)};
}
