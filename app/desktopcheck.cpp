// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktopcheck.h"

namespace zarnavia {

// Walks the list from the left and stops at the first platform whose display is set, so one usable
// entry is enough.
bool desktopAvailable(std::string_view platforms, bool waylandDisplay, bool xDisplay)
{
    if (platforms.empty())
        return waylandDisplay || xDisplay;
    while (!platforms.empty()) {
        const std::size_t end = platforms.find(';');
        std::string_view name = platforms.substr(0, end);
        name = name.substr(0, name.find(':'));
        // In "xcb:opt;;offscreen" without DISPLAY, xcb fails, the empty name is skipped and
        // offscreen succeeds.
        if (name == "xcb" ? xDisplay : name.starts_with("wayland") ? waylandDisplay : !name.empty())
            return true;
        platforms = end == std::string_view::npos ? std::string_view{} : platforms.substr(end + 1);
    }
    return false;
}

} // namespace zarnavia
