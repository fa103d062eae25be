// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace zarnavia {

// Whether Qt will find a desktop to open the window on, from QT_QPA_PLATFORM (a list separated by
// ';', each name optionally followed by ':' and options) and whether WAYLAND_DISPLAY and DISPLAY are set.
// Platforms that need no display server, such as offscreen, always have one.
bool desktopAvailable(std::string_view platforms, bool waylandDisplay, bool xDisplay);

inline constexpr const char *kNoDesktopMessage =
    "zarnavia: this game needs a graphical desktop, but no X11 or Wayland display was found.";

} // namespace zarnavia
