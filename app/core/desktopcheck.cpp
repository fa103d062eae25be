// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/desktopcheck.h"

#include "app/core/displayhandshake.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zarnavia {

namespace {

// What a platform needs besides its plugin.
enum class Needs {
    XDisplay,
    Compositor,
    Nothing,
    Framebuffer, // a framebuffer device, as linuxfb and EGL on fbdev draw on
    DrmOrFramebuffer,
    System,     // the operating system's own window system: always there where its plugin is
    VulkanOnly, // shows Vulkan surfaces only, never a widget window
};

// One row of the table that needsOf searches from the top; the first match decides which questions
// tryNamed asks.
struct PlatformNeed
{
    std::string_view name; // a key, or the start of the keys of one family
    // When true, name matches as a prefix, so "wayland-egl" falls under "wayland"; when false the
    // whole key must match, so "minimalegl" is not taken for "minimal".
    bool family;
    Needs needs;
};

// The platforms Qt ships; any other key needs only its plugin.
constexpr std::array kPlatformNeeds{
    PlatformNeed{"xcb", false, Needs::XDisplay},
    PlatformNeed{"wayland", true, Needs::Compositor},
    PlatformNeed{"offscreen", false, Needs::Nothing},
    PlatformNeed{"minimal", false, Needs::Nothing},
    PlatformNeed{"vnc", false, Needs::Nothing},
    PlatformNeed{"linuxfb", false, Needs::Framebuffer},
    PlatformNeed{"minimalegl", false, Needs::Framebuffer},
    PlatformNeed{"eglfs", false, Needs::DrmOrFramebuffer},
    PlatformNeed{"vkkhrdisplay", false, Needs::VulkanOnly},
    PlatformNeed{"windows", false, Needs::System},
    PlatformNeed{"cocoa", false, Needs::System},
};

// Changes only A to Z, whatever the locale. needsOf compares exactly against the table's
// lower-case names, so a key such as "XCB" has to pass through here first.
std::string lowered(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return result;
}

// Expects a key already in lower case. A key without a row gives Nothing, so that only the plugin
// check decides about it.
Needs needsOf(std::string_view key)
{
    for (const PlatformNeed &need : kPlatformNeeds)
        if (need.family ? key.starts_with(need.name) : key == need.name)
            return need.needs;
    return Needs::Nothing;
}

std::string quoted(std::string_view text)
{
    return '"' + std::string(text) + '"';
}

// Whole seconds, the remainder dropped: 3000 gives "3 s", and 3500 would too.
std::string seconds(int milliseconds)
{
    return std::to_string(milliseconds / 1000) + " s";
}

// The reason as a clause without capital or full stop, since callers put it after "but " or hand
// it to joined. It is empty for Answers, so callers ask only after any other reach.
std::string x11WhyNot(const DisplayReply &x)
{
    const std::string display = "the X11 display " + quoted(x.name);
    switch (x.reach) {
    case Reach::Unset:
        return "DISPLAY is not set";
    case Reach::Answers:
        break;
    case Reach::Refused:
        return x.detail.empty() ? display + " does not answer"
                                : display + " refuses the connection: " + x.detail;
    case Reach::Silent:
        return display + " took the connection but did not answer within " + seconds(kDisplayDeadlineMs);
    case Reach::BadName:
        return display + " is not a display name of the form [host]:number[.screen]";
    case Reach::NoSuchScreen:
        return display + " has no screen " + std::to_string(x.screen) + "; it has " +
               std::to_string(x.screens);
    }
    return {};
}

std::string waylandWhyNot(const DisplayReply &wayland)
{
    switch (wayland.reach) {
    case Reach::Unset:
        return "WAYLAND_DISPLAY is not set";
    case Reach::Answers:
        break;
    case Reach::Refused:
        return "no Wayland compositor answers at " + quoted(wayland.name) +
               (wayland.detail.empty() ? "" : " (" + wayland.detail + ")");
    case Reach::Silent:
        return "the Wayland compositor at " + quoted(wayland.name) +
               " took the connection but did not answer within " + seconds(kDisplayDeadlineMs);
    // Screens belong to X displays only, so NoSuchScreen shares the wording of a bad name here and
    // the switch still covers every value.
    case Reach::BadName:
    case Reach::NoSuchScreen:
        return quoted(wayland.name) + " names no Wayland display: " + wayland.detail;
    }
    return {};
}

// Puts the clauses into one line: "a" and "b" end as "...window on: a; b."
std::string joined(const std::vector<std::string> &clauses)
{
    std::string line = "zarnavia: no graphical desktop to open the window on: ";
    for (std::size_t i = 0; i < clauses.size(); ++i)
        line += (i ? "; " : "") + clauses[i];
    return line + '.';
}

std::string offered(DesktopQuestions &questions)
{
    std::vector<std::string> keys = questions.platforms();
    if (keys.empty())
        return "Qt finds no platform plugin at all";
    // Sorted so that the message does not depend on the order in which the plugins were found.
    std::sort(keys.begin(), keys.end());
    std::string list = "Qt here offers ";
    for (std::size_t i = 0; i < keys.size(); ++i)
        list += (i ? ", " : "") + keys[i];
    return list;
}

// Whether the platform `key` can take the window; else why not, as a clause.
struct Verdict
{
    bool works = false;
    std::string whyNot;
};

// Asks for the display or device first and for the plugin last, so a missing display is what gets
// reported even when the plugin is missing too. The key must be in lower case; the options matter
// only to the device questions.
Verdict tryNamed(const std::string &key, std::string_view options, DesktopQuestions &questions)
{
    const std::string asked = "the platform " + quoted(key) + " was asked for, but ";
    switch (needsOf(key)) {
    case Needs::XDisplay:
        if (const DisplayReply x = questions.x11(); x.reach != Reach::Answers)
            return {false, asked + x11WhyNot(x)};
        break;
    case Needs::Compositor:
        // Passes true because the user named the platform: an unset WAYLAND_DISPLAY then stands
        // for the default socket instead of ending the attempt.
        if (const DisplayReply wayland = questions.wayland(true); wayland.reach != Reach::Answers)
            return {false, asked + waylandWhyNot(wayland)};
        break;
    case Needs::Framebuffer:
        if (!questions.deviceOpens(Device::Framebuffer, options))
            return {false, asked + "no framebuffer device opens (/dev/fb0, or the one its option fb= names)"};
        break;
    case Needs::DrmOrFramebuffer:
        // The framebuffer is tried only when no DRM device opens; either one is enough.
        if (!questions.deviceOpens(Device::Drm, options) &&
            !questions.deviceOpens(Device::Framebuffer, options))
            return {false, asked + "neither a DRM device (/dev/dri/card*) nor a framebuffer device opens"};
        break;
    case Needs::VulkanOnly:
        return {false, asked + "it shows only Vulkan surfaces, and the game's window is not one"};
    case Needs::Nothing:
    case Needs::System:
        break;
    }
    // Reached only once the platform's need is met, so no plugin is loaded for a display or device
    // that is not there.
    const PluginReply plugin = questions.plugin(key);
    switch (plugin.state) {
    case PluginState::Loads:
        return {true, {}};
    case PluginState::Missing:
        return {false, asked + "no platform plugin has that name; " + offered(questions)};
    case PluginState::Broken:
        return {false, asked + "its plugin cannot be loaded: " + plugin.detail};
    }
    return {};
}

// The clause for a display that answers while its plugin does not load.
std::string pluginWhyNot(const PluginReply &plugin, std::string_view which, std::string_view package)
{
    // Only for a plugin that is Missing or Broken, as Loads would read as a failure. The package
    // text is appended as it is, so it has to bring its own leading space.
    return plugin.state == PluginState::Missing
               ? std::string(which) + " is not installed" + std::string(package)
               : std::string(which) + " cannot be loaded: " + plugin.detail;
}

} // namespace

// Starts from the environment's values and overwrites them as arguments turn up, which makes the
// last argument win. The result holds views into argv and the three variables, so these must
// outlive it.
LaunchOptions readLaunchOptions(int argc, const char *const *argv, std::string_view platformVariable,
                                std::string_view pluginPathVariable, std::string_view displayVariable)
{
    LaunchOptions launch{platformVariable, pluginPathVariable, displayVariable};
    // The options QGuiApplication takes with a value, then those its X11 plugin takes.
    constexpr std::array<std::string_view, 12> kWithValue{"-platformpluginpath",
                                                          "-platform",
                                                          "-platformtheme",
                                                          "-qwindowgeometry",
                                                          "-qwindowtitle",
                                                          "-qwindowicon",
                                                          "-display",
                                                          "-name",
                                                          "-visual",
                                                          "-geometry",
                                                          "-title",
                                                          "-icon"};
    for (int i = 1; i < argc; ++i) {
        if (!argv[i] || argv[i][0] != '-')
            continue;
        std::string_view option = argv[i];
        // Drops one dash only: "--platform" is read as "-platform", while "---platform" still
        // matches nothing.
        if (option.starts_with("--"))
            option.remove_prefix(1);
        // An option that ends the command line has no value and is ignored, leaving the earlier
        // value in place.
        if (std::find(kWithValue.begin(), kWithValue.end(), option) == kWithValue.end() || i + 1 >= argc)
            continue;
        // Stepping over the value keeps it from being read as an option: in "-title -platform xcb"
        // the title is "-platform", and "xcb" is then skipped for want of a dash. An empty value
        // still replaces the variable's.
        const std::string_view value = argv[++i] ? argv[i] : "";
        if (option == "-platform")
            launch.platform = value;
        else if (option == "-platformpluginpath")
            launch.pluginPath = value;
        else if (option == "-display")
            launch.xDisplay = value;
    }
    return launch;
}

// Works in two stages. Named platforms are tried in order, and if all of them fail the answer is
// no, without falling back on the search. The search runs only when no name was given.
DesktopChoice chooseDesktop(const LaunchOptions &launch, DesktopQuestions &questions)
{
    std::vector<std::string> clauses;
    for (std::string_view rest = launch.platform; !rest.empty();) {
        const std::size_t end = rest.find(';');
        const std::string_view entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const std::size_t colon = entry.find(':');
        const std::string key = lowered(entry.substr(0, colon));
        // Empty entries, as in ";;xcb", are passed over; a list of nothing else leaves clauses
        // empty and so leads to the search.
        if (key.empty())
            continue;
        // For "linuxfb:fb=/dev/fb1" the key is "linuxfb" and the options are "fb=/dev/fb1".
        Verdict verdict =
            tryNamed(key, colon == std::string_view::npos ? "" : entry.substr(colon + 1), questions);
        // No variable to set, as the platform is already named on the command line or in the
        // environment.
        if (verdict.works)
            return {true, {}, {}};
        clauses.push_back(std::move(verdict.whyNot));
    }
    if (!clauses.empty())
        return {false, joined(clauses), {}};

    const DisplayReply x = questions.x11();
    PluginReply xcb;
    if (x.reach == Reach::Answers) {
        xcb = questions.plugin("xcb");
        if (xcb.state == PluginState::Loads)
            return {true, {}, {{"QT_QPA_PLATFORM", "xcb"}}};
    }
    // Asked only when X11 cannot be used, and with false, so that an unset variable counts as
    // Unset below.
    const DisplayReply wayland = questions.wayland(false);
    PluginReply waylandPlugin;
    if (wayland.reach == Reach::Answers) {
        waylandPlugin = questions.plugin("wayland");
        if (waylandPlugin.state == PluginState::Loads)
            return {true, {}, {{"QT_QPA_PLATFORM", "wayland"}}};
    }
    // The system's own platform is considered only when neither display is named; a display that
    // is named but fails is reported instead.
    if (x.reach == Reach::Unset && wayland.reach == Reach::Unset) {
        for (const PlatformNeed &need : kPlatformNeeds)
            if (need.needs == Needs::System && questions.plugin(need.name).state == PluginState::Loads)
                return {true, {}, {}};
        return {false, joined({"neither DISPLAY (X11) nor WAYLAND_DISPLAY (Wayland) is set"}), {}};
    }
    // At least one of the two is set here, so the message has a clause. xcb and waylandPlugin are
    // read only where their display answered, which is also when they were filled in.
    if (x.reach != Reach::Unset)
        clauses.push_back(x.reach == Reach::Answers
                              ? "the X11 display " + quoted(x.name) + " answers, but " +
                                    pluginWhyNot(xcb, "Qt's X11 platform plugin (xcb)", "")
                              : x11WhyNot(x));
    if (wayland.reach != Reach::Unset)
        clauses.push_back(
            wayland.reach == Reach::Answers
                ? "a Wayland compositor answers at " + quoted(wayland.name) + ", but " +
                      pluginWhyNot(waylandPlugin, "Qt's Wayland platform plugin", " (package qt6-wayland)")
                : waylandWhyNot(wayland));
    return {false, joined(clauses), {}};
}

} // namespace zarnavia
