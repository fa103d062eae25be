// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/core/twiprect.h"

namespace zarnavia {

// Where a picture of a twip rectangle lands on a device with `ratio` device pixels per logical pixel:
// its top-left corner at the nearest device pixel, its size the nearest whole number of device pixels
// (the same wherever it stands), inside the smallest whole-logical-pixel rectangle that holds it.
struct DevicePlacement
{
    int deviceLeft; // device pixels from the client area's top-left corner
    int deviceTop;
    int deviceWidth;
    int deviceHeight;
    int logicalLeft; // the holding rectangle, in logical pixels
    int logicalTop;
    int logicalWidth;
    int logicalHeight;

    friend constexpr bool operator==(const DevicePlacement &, const DevicePlacement &) = default;
};

// `ratio` must be positive.
DevicePlacement placeOnDevice(const TwipRect &rect, double ratio);

} // namespace zarnavia
