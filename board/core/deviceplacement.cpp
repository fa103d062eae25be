// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/core/deviceplacement.h"

#include <cmath>

namespace zarnavia {

// Scales position and size to device pixels, rounds each separately, then derives the logical
// rectangle from the rounded values.
DevicePlacement placeOnDevice(const TwipRect &rect, double ratio)
{
    const double scale = ratio / kTwipsPerPixel;
    // Adding 0.5 before floor sends halves upward, even below zero: -2.5 becomes -2.
    const double left = std::floor(rect.left * scale + 0.5);
    const double top = std::floor(rect.top * scale + 0.5);
    const double width = std::floor(rect.width * scale + 0.5);
    const double height = std::floor(rect.height * scale + 0.5);
    const double logicalLeft = std::floor(left / ratio);
    const double logicalTop = std::floor(top / ratio);
    // At ratio 1.5, left 10 and width 5 give logicalLeft 6 and logicalWidth 10 - 6 = 4.
    return {int(left),
            int(top),
            int(width),
            int(height),
            int(logicalLeft),
            int(logicalTop),
            int(std::ceil((left + width) / ratio) - logicalLeft),
            int(std::ceil((top + height) / ratio) - logicalTop)};
}

} // namespace zarnavia
