// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace zarnavia {

// The window manager's frame around the client area, in device pixels, as _NET_FRAME_EXTENTS reports it.
struct FrameExtents
{
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    friend constexpr bool operator==(const FrameExtents &, const FrameExtents &) = default;
};

// A point in device pixels.
struct DevicePoint
{
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(const DevicePoint &, const DevicePoint &) = default;
};

// Where the client area's top-left corner goes, in device pixels relative to the screen's origin, so that the
// outer corner (client plus `frame`) lands on windowStartPosition's corner rounded to the nearest device
// pixel. Screen and client sizes are device pixels; `devicePixelRatio` (> 0) is device pixels per logical
// pixel.
DevicePoint clientStartPosition(int screenWidth, int screenHeight, int clientWidth, int clientHeight,
                                FrameExtents frame, double devicePixelRatio);

} // namespace zarnavia
