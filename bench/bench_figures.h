#pragma once

// What the endgame benchmarks share: the solved positions of the shared folder by number of
// empties, and the median and largest of a run's times.
#include "tests/support/endgame_positions.h"

#include <algorithm>
#include <string>
#include <vector>

namespace bench {

#ifdef VELMORA_SHARED_DIR
inline const std::vector<endgame_positions::TPosition>& SolvedPositions()
{
    static const std::vector<endgame_positions::TPosition> positions =
        endgame_positions::Load(std::string(VELMORA_SHARED_DIR) + "/endgame/positions.tsv");
    return positions;
}

inline std::vector<const endgame_positions::TPosition*> PositionsWith(int empties)
{
    std::vector<const endgame_positions::TPosition*> chosen;
    for (const auto& p : SolvedPositions())
        if (p.Empties == empties) chosen.push_back(&p);
    return chosen;
}
#endif

// The median of an even number of values is the mean of the middle two.
inline double Median(std::vector<double> values)
{
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double Largest(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

} // namespace bench
