// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace zarnavia::bench {

// The median of `values`; 0 for none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// One row of the figures table, in Markdown: figure, game, floor, game / floor, goal, met.
// `goal` is the largest ratio allowed.
inline void printRatioRow(const char *figure, double game, double floor, int decimals, double goal)
{
    const double ratio = floor > 0 ? game / floor : 0;
    std::printf("| %s | %.*f | %.*f | %.2f | ≤ %.1f× | %s |\n", figure, decimals, game, decimals, floor,
                ratio, goal, floor > 0 && ratio <= goal ? "yes" : "NO");
    std::fflush(stdout);
}

} // namespace zarnavia::bench
