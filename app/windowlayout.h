// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/rgbcolour.h"
#include "board/twiprect.h"

namespace zarnavia {

struct WindowLayout
{
    const char *control;
    const char *caption; // UTF-8
    RgbColour background;
    double clientWidth;  // twips
    double clientHeight; // twips
    const char *icon;    // resource path of the window's icon

    constexpr TwipRect clientRect() const { return {0, 0, clientWidth, clientHeight}; }
};

inline constexpr WindowLayout kGameWindow{"Form1", "Зарнавия", layoutColour("&H00ADB6C2&"),
                                          11640,   7680,       ":/icons/zarnavia.svg"};

} // namespace zarnavia
