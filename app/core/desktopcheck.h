// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zarnavia {

// What the command line and the environment ask of the toolkit's start, read as the toolkit reads them.
struct LaunchOptions
{
    std::string_view platform;   // the last -platform argument, else QT_QPA_PLATFORM; may be a ';' list
    std::string_view pluginPath; // the last -platformpluginpath argument, else QT_QPA_PLATFORM_PLUGIN_PATH
    std::string_view xDisplay;   // the last -display argument, else DISPLAY
};

// Reads argv as QGuiApplication and its X11 plugin do: "--name" counts as "-name", and each option that
// takes a value takes the next argument, whatever it looks like.
LaunchOptions readLaunchOptions(int argc, const char *const *argv, std::string_view platformVariable,
                                std::string_view pluginPathVariable, std::string_view displayVariable);

// How a display server answered, within kDisplayDeadlineMs.
enum class Reach {
    Unset,        // no display is named
    Answers,      // it speaks its protocol and would take the window
    Refused,      // nothing listens there, or it declined the connection
    Silent,       // it took the connection and said nothing before the deadline
    BadName,      // the name is not one the client library can read
    NoSuchScreen, // an X server without the screen the name asks for
};

struct DisplayReply
{
    std::string name; // as the messages show it; empty when unset
    Reach reach = Reach::Unset;
    int screen = 0;     // NoSuchScreen: the screen asked for
    int screens = 0;    // NoSuchScreen: how many the server has
    std::string detail; // Refused, BadName: why, in a few words, when known
};

enum class PluginState { Missing, Loads, Broken };

struct PluginReply
{
    PluginState state = PluginState::Missing;
    std::string detail; // Broken: the loader's reason
};

// The devices that platforms without a display server draw on.
enum class Device { Framebuffer, Drm };

// What the rules ask about the machine, each question asked only when the answer matters: a display that
// is not needed is never waited for.
class DesktopQuestions
{
public:
    virtual ~DesktopQuestions() = default;
    // The X display of LaunchOptions::xDisplay.
    virtual DisplayReply x11() = 0;
    // The compositor of WAYLAND_SOCKET or WAYLAND_DISPLAY; when `askedFor`, libwayland's default wayland-0
    // stands for an unset WAYLAND_DISPLAY.
    virtual DisplayReply wayland(bool askedFor) = 0;
    // The platform plugin with the key `platform` (any case): found, and loaded to see that it can be.
    virtual PluginReply plugin(std::string_view platform) = 0;
    // Every platform key that the installed plugins offer.
    virtual std::vector<std::string> platforms() = 0;
    // Whether the device opens; `options` are the platform's own, such as "fb=/dev/fb1".
    virtual bool deviceOpens(Device device, std::string_view options) = 0;
};

// Where the game opens its window. When usable is false, problem says in one line what is missing;
// environment lists the variables to set before the toolkit starts, such as QT_QPA_PLATFORM.
struct DesktopChoice
{
    bool usable = false;
    std::string problem;
    std::vector<std::pair<std::string, std::string>> environment;
};

// X11 first wherever an X display answers, since the window's placement and its missing task-bar button
// and min/max boxes need it; native Wayland where only a compositor answers; else the system's own
// platform, where the build has one. A platform the user names always wins, as long as one of the names
// in its list (separated by ';', options after ':') can work: its plugin loads and its display or device
// is there.
DesktopChoice chooseDesktop(const LaunchOptions &launch, DesktopQuestions &questions);

} // namespace zarnavia
