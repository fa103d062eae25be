// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/desktopcheck.h"

#include <vector>

namespace zarnavia {

namespace {

enum class Server { X11, Wayland, None };

Server serverOf(std::string_view platform)
{
    if (platform == "xcb")
        return Server::X11;
    if (platform.starts_with("wayland"))
        return Server::Wayland;
    return Server::None;
}

bool works(Server server, const DesktopFacts &facts)
{
    switch (server) {
    case Server::X11:
        return facts.xReachable && facts.xcbPlugin;
    case Server::Wayland:
        return facts.waylandReachable && facts.waylandPlugin;
    case Server::None:
        break;
    }
    return true;
}

std::string quoted(std::string_view text)
{
    return '"' + std::string(text) + '"';
}

// Why the server cannot take the window, as a clause of the one-line message.
std::string whyNot(Server server, const DesktopFacts &facts)
{
    if (server == Server::X11) {
        if (facts.xDisplay.empty())
            return "DISPLAY is not set";
        if (!facts.xReachable)
            return "the X11 display " + quoted(facts.xDisplay) + " does not answer";
        return "the X11 display " + quoted(facts.xDisplay) +
               " answers, but Qt's X11 platform plugin (xcb) is not installed";
    }
    if (facts.waylandDisplay.empty())
        return "WAYLAND_DISPLAY is not set";
    if (!facts.waylandReachable)
        return "no Wayland compositor answers at " + quoted(facts.waylandDisplay);
    return "a Wayland compositor answers at " + quoted(facts.waylandDisplay) +
           ", but Qt's Wayland platform plugin is not installed (package qt6-wayland)";
}

std::string joined(const std::vector<std::string> &clauses)
{
    std::string line = "zarnavia: no graphical desktop to open the window on: ";
    for (std::size_t i = 0; i < clauses.size(); ++i)
        line += (i ? "; " : "") + clauses[i];
    return line + '.';
}

} // namespace

DesktopChoice chooseDesktop(const DesktopFacts &facts)
{
    if (!facts.requested.empty()) {
        std::vector<std::string> clauses;
        for (std::string_view rest = facts.requested; !rest.empty();) {
            const std::size_t end = rest.find(';');
            const std::string_view entry = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
            const std::string_view name = entry.substr(0, entry.find(':'));
            if (name.empty())
                continue;
            const Server server = serverOf(name);
            if (works(server, facts))
                return {true, {}, {}};
            clauses.push_back("the platform " + quoted(name) + " was asked for, but " +
                              whyNot(server, facts));
        }
        if (!clauses.empty())
            return {false, {}, joined(clauses)};
    }
    if (works(Server::X11, facts))
        return {true, "xcb", {}};
    if (works(Server::Wayland, facts))
        return {true, "wayland", {}};
    if (facts.xDisplay.empty() && facts.waylandDisplay.empty())
        return {false, {}, joined({"neither DISPLAY (X11) nor WAYLAND_DISPLAY (Wayland) is set"})};
    std::vector<std::string> clauses;
    if (!facts.xDisplay.empty())
        clauses.push_back(whyNot(Server::X11, facts));
    if (!facts.waylandDisplay.empty())
        clauses.push_back(whyNot(Server::Wayland, facts));
    return {false, {}, joined(clauses)};
}

} // namespace zarnavia
