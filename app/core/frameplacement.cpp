// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/frameplacement.h"

#include "app/core/windowstartposition.h"
#include "board/core/twiprect.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zarnavia {

namespace {

// Far inside int, so that sums of a few such values cannot overflow, and past any screen.
constexpr double kCoordinateBound = 1 << 30;

} // namespace

FrameExtents boundedFrameExtents(const std::array<std::uint32_t, 4> &values, int screenWidth,
                                 int screenHeight)
{
    const auto bounded = [](std::uint32_t value, int screenSize) {
        // Values from 2^31 up are negative ones that wrapped.
        if (value > std::uint32_t(std::numeric_limits<std::int32_t>::max()) || screenSize <= 0)
            return 0;
        return int(std::min<std::uint32_t>(value, std::uint32_t(screenSize)));
    };
    return {bounded(values[0], screenWidth), bounded(values[1], screenWidth),
            bounded(values[2], screenHeight), bounded(values[3], screenHeight)};
}

DevicePoint clientStartPosition(int screenWidth, int screenHeight, int clientWidth, int clientHeight,
                                FrameExtents frame, double devicePixelRatio)
{
    // A twip is a fixed length, so the rule runs unchanged on sizes measured in device pixels. The sums are
    // taken in double, which holds any sum of ints exactly.
    const double twipsPerDevicePixel = kTwipsPerPixel / (devicePixelRatio > 0 ? devicePixelRatio : 1.0);
    const auto twips = [&](double pixels) { return float(pixels * twipsPerDevicePixel); };
    const StartPosition start = windowStartPosition(twips(screenWidth), twips(screenHeight),
                                                    twips(double(clientWidth) + frame.left + frame.right),
                                                    twips(double(clientHeight) + frame.top + frame.bottom));
    const auto pixels = [&](float value, int offset) {
        const double position = std::round(double(value) / twipsPerDevicePixel) + offset;
        return int(std::clamp(position, -kCoordinateBound, kCoordinateBound));
    };
    return {pixels(start.left, frame.left), pixels(start.top, frame.top)};
}

DevicePoint keptOnMonitor(DevicePoint client, int clientWidth, int clientHeight, FrameExtents frame,
                          int monitorWidth, int monitorHeight)
{
    // In double, which holds any sum of a few ints exactly.
    const auto kept = [](int corner, int size, int before, int after, int monitor) {
        const double box = double(size) + before + after;
        const double start = std::clamp(double(corner) - before, 0.0, std::max(0.0, monitor - box));
        return int(std::clamp(start + before, -kCoordinateBound, kCoordinateBound));
    };
    return {kept(client.x, clientWidth, frame.left, frame.right, monitorWidth),
            kept(client.y, clientHeight, frame.top, frame.bottom, monitorHeight)};
}

DevicePoint startOnMonitor(int monitorWidth, int monitorHeight, int clientWidth, int clientHeight,
                           FrameExtents frame, double devicePixelRatio)
{
    return keptOnMonitor(
        clientStartPosition(monitorWidth, monitorHeight, clientWidth, clientHeight, frame, devicePixelRatio),
        clientWidth, clientHeight, frame, monitorWidth, monitorHeight);
}

std::optional<std::size_t> centringMonitor(const std::vector<Monitor> &monitors, DevicePoint windowScreen)
{
    if (monitors.empty())
        return std::nullopt;
    for (std::size_t i = 0; i < monitors.size(); ++i)
        if (monitors[i].primary)
            return i;
    for (std::size_t i = 0; i < monitors.size(); ++i)
        if (DevicePoint{monitors[i].x, monitors[i].y} == windowScreen)
            return i;
    return 0;
}

} // namespace zarnavia
