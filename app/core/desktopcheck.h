// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace zarnavia {

// What was found out about the desktop before the toolkit starts, by connecting to each display that the
// environment names. A display that is named but refuses the connection counts as not reachable.
struct DesktopFacts
{
    std::string_view
        requested;             // the platform the user asked for (QT_QPA_PLATFORM or -platform); may be empty
    std::string_view xDisplay; // DISPLAY, empty when unset
    bool xReachable = false;
    bool xcbPlugin = false;          // the toolkit's X11 platform plugin is installed
    std::string_view waylandDisplay; // WAYLAND_DISPLAY (or "wayland-0" when only WAYLAND_SOCKET is set)
    bool waylandReachable = false;
    bool waylandPlugin = false; // the toolkit's Wayland platform plugin is installed
};

// Where the game opens its window. platform is what QT_QPA_PLATFORM must be set to, or empty to leave the
// user's own choice alone; when usable is false, problem says in one line what is missing.
struct DesktopChoice
{
    bool usable = false;
    std::string platform;
    std::string problem;
};

// X11 first wherever an X display answers, since the window's placement and its missing task-bar button
// and min/max boxes need it; native Wayland where only a compositor answers. A platform the user names
// always wins, as long as one of the names in its list (separated by ';', options after ':') can work;
// platforms without a display server, such as offscreen, always can.
DesktopChoice chooseDesktop(const DesktopFacts &facts);

} // namespace zarnavia
