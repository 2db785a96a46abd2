#pragma once

// The median of a benchmark's runs: one slow run on a shared machine moves
// it less than it moves a mean.

#include <algorithm>
#include <vector>

inline double Mediane(std::vector<double> mesures)
{
    std::sort(mesures.begin(), mesures.end());
    return mesures[mesures.size() / 2];
}
