// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/core/boardlayout.h"
#include "board/core/rgbcolour.h"
#include "board/core/twiprect.h"

#include <array>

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

// The sides of the window icon's pictures, in pixels: those that Qt offers X11 window managers for a
// scalable icon.
inline constexpr std::array<int, 4> kWindowIconSides{16, 32, 64, 128};

inline constexpr WindowLayout kGameWindow{"Form1", "Зарнавия", kBoardBackground, ":/icons/zarnavia.svg"};

} // namespace zarnavia
