// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/frameplacement.h"

#include "app/core/windowstartposition.h"
#include "board/core/twiprect.h"

#include <cmath>

namespace zarnavia {

DevicePoint clientStartPosition(int screenWidth, int screenHeight, int clientWidth, int clientHeight,
                                FrameExtents frame, double devicePixelRatio)
{
    // A twip is a fixed length, so the rule runs unchanged on sizes measured in device pixels.
    const double twipsPerDevicePixel = kTwipsPerPixel / devicePixelRatio;
    const auto twips = [&](int pixels) { return float(pixels * twipsPerDevicePixel); };
    const StartPosition start = windowStartPosition(twips(screenWidth), twips(screenHeight),
                                                    twips(clientWidth + frame.left + frame.right),
                                                    twips(clientHeight + frame.top + frame.bottom));
    const auto pixels = [&](float value) { return int(std::lround(value / twipsPerDevicePixel)); };
    return {pixels(start.left) + frame.left, pixels(start.top) + frame.top};
}

} // namespace zarnavia
