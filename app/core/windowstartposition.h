// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace zarnavia {

// The outer top-left corner of the window in twips, relative to the screen's origin.
struct StartPosition
{
    float left = 0;
    float top = 0;

    friend constexpr bool operator==(const StartPosition &, const StartPosition &) = default;
};

// Centres the window across the screen and leaves a third of the free height above it. All values are
// twips; the outer size includes frame and caption. Nothing clamps the result: a screen smaller than
// the window gives negative values.
StartPosition windowStartPosition(float screenWidth, float screenHeight, float outerWidth, float outerHeight);

} // namespace zarnavia
