// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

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

// The frame from the four CARDINALs of _NET_FRAME_EXTENTS (left, right, top, bottom), each bounded to
// [0, the screen's size along it]: a value past the screen, or one that a manager meant as negative and
// that wrapped, gives no frame wider than the screen and no negative one.
FrameExtents boundedFrameExtents(const std::array<std::uint32_t, 4> &values, int screenWidth,
                                 int screenHeight);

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
// pixel. Any int values give a result without overflow, each coordinate within ±2^30.
DevicePoint clientStartPosition(int screenWidth, int screenHeight, int clientWidth, int clientHeight,
                                FrameExtents frame, double devicePixelRatio);

// Where the client area's top-left corner goes on a monitor of `monitorWidth` x `monitorHeight`, relative to
// its origin, given `client` (as clientStartPosition gives it): the window's box, the client plus `frame`,
// moved as little as need be to lie on the monitor, so that the whole caption along its top stays on it.
// Along a side where the box is longer than the monitor, the box starts at the monitor's edge: its top-left
// corner stays on the monitor. All values in pixels of one kind; any int values give a result within ±2^30.
DevicePoint keptOnMonitor(DevicePoint client, int clientWidth, int clientHeight, FrameExtents frame,
                          int monitorWidth, int monitorHeight);

// Where the client area's top-left corner goes at the start on a monitor of `monitorWidth` x `monitorHeight`,
// relative to its origin: by the formula (clientStartPosition), yet with the whole caption on the monitor
// (keptOnMonitor). Arguments as clientStartPosition takes them.
DevicePoint startOnMonitor(int monitorWidth, int monitorHeight, int clientWidth, int clientHeight,
                           FrameExtents frame, double devicePixelRatio);

// A monitor of an X screen as RandR describes it, in device pixels of the root window.
struct Monitor
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool primary = false;
};

// The monitor the window is centred on, as an index into `monitors`: the primary one, else the one whose
// top-left corner is `windowScreen`'s (where the toolkit puts the window), else the first; nothing when
// there are none.
std::optional<std::size_t> centringMonitor(const std::vector<Monitor> &monitors, DevicePoint windowScreen);

} // namespace zarnavia
