// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/boardlayout.h"
#include "board/rgbcolour.h"
#include "board/twiprect.h"

namespace zarnavia {

struct WindowLayout
{
    const char *control;
    const char *caption; // UTF-8
    RgbColour background;
    const char *icon; // resource path of the window's icon

    // The board fills the client area.
    constexpr TwipRect clientRect() const { return kClientArea; }
};

inline constexpr WindowLayout kGameWindow{"Form1", "Зарнавия", kBoardBackground, ":/icons/zarnavia.svg"};

} // namespace zarnavia
