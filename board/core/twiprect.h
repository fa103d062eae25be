// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace zarnavia {

// Twips are 1/1440 inch; at 96 dots per inch a pixel is 15 twips.
inline constexpr double kTwipsPerPixel = 15.0;

// A point on the client area in twips, x to the right and y downwards from its top-left corner.
struct TwipPoint
{
    double x = 0;
    double y = 0;

    friend constexpr bool operator==(const TwipPoint &, const TwipPoint &) = default;
};

// A rectangle on the client area in twips; left and top may be fractional or negative.
struct TwipRect
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    constexpr double right() const { return left + width; }
    constexpr double bottom() const { return top + height; }

    // Half-open: the left and top edges belong to the rectangle, the right and bottom edges do not.
    constexpr bool contains(TwipPoint p) const
    {
        return p.x >= left && p.x < right() && p.y >= top && p.y < bottom();
    }

    constexpr bool intersects(const TwipRect &o) const
    {
        return left < o.right() && o.left < right() && top < o.bottom() && o.top < bottom();
    }

    friend constexpr bool operator==(const TwipRect &, const TwipRect &) = default;
};

// The window's client area, which everything is placed on: 776 x 512 pixels at 96 dots per inch.
inline constexpr TwipRect kClientArea{0, 0, 11640, 7680};

} // namespace zarnavia
