// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/startuprules.h"

#include <algorithm>
#include <array>

namespace zarnavia {

namespace {

constexpr std::string_view kPrefix = "zarnavia: the desktop could not be opened: ";

// Fragments of the toolkit's messages that give no reason of their own: its advice to reinstall, and Qt 6.5's
// note about xcb-cursor, which it gives for every X11 start that fails (where that library is missing, the
// plugin loader names it itself).
constexpr std::array<std::string_view, 2> kNoReason{
    "no Qt platform plugin could be initialized",
    "xcb-cursor0 or libxcb-cursor0 is needed",
};

// The plugin loader's words for a platform that it found but that did not start: they repeat a reason given
// just before, and are the only reason where there is none, as for a plugin that cannot be loaded.
constexpr std::string_view kFoundButFailed = "even though it was found.";

// A line of the fatal message kept only along with a reason that holds `along`.
struct Aside
{
    std::string_view line;
    std::string_view along;
};

constexpr std::array kAsides{
    Aside{"Available platform plugins are:", "Could not find the Qt platform plugin"},
};

// The toolkit's warnings after which it ends the program itself.
constexpr std::array<std::string_view, 2> kLastWords{
    "The Wayland connection broke.",
    "The Wayland connection experienced a fatal error",
};

struct StartHint
{
    std::string_view reason;  // a fragment of the reason that the hint explains
    bool whereNoDisplayIsSet; // only where the start names no display at all
    std::string_view hint;
};

constexpr std::string_view kNoDisplay = "no display is set: start the game from a desktop session, or set "
                                        "DISPLAY (X11) or WAYLAND_DISPLAY (Wayland)";

constexpr std::array kStartHints{
    StartHint{"could not connect to display", true, kNoDisplay},
    StartHint{"Failed to create wl_display", true, kNoDisplay},
    StartHint{"Could not find the Qt platform plugin \"wayland", false,
              "Qt's Wayland platform plugin is in the package qt6-wayland"},
};

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view kSpace = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

bool contains(std::string_view text, std::string_view fragment)
{
    return text.find(fragment) != std::string_view::npos;
}

bool givesNoReason(std::string_view text)
{
    return std::any_of(kNoReason.begin(), kNoReason.end(),
                       [text](std::string_view fragment) { return contains(text, fragment); });
}

std::string lowered(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return result;
}

std::string joined(const std::vector<std::string> &parts, std::string_view separator)
{
    std::string result;
    for (const std::string &part : parts)
        result += (result.empty() ? "" : std::string(separator)) + part;
    return result;
}

std::string quoted(std::string_view text)
{
    return '"' + std::string(text) + '"';
}

} // namespace

StartRequest withArguments(StartRequest request, int argc, const char *const *argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view option = argv[i] ? argv[i] : "";
        if (option.starts_with("--"))
            option.remove_prefix(1);
        if (option == "-platform")
            request.platform = argv[++i];
        else if (option == "-display")
            request.xDisplay = argv[++i];
    }
    return request;
}

std::string failedStartLine(const std::vector<std::string> &messages, std::string_view fatal,
                            const StartRequest &request)
{
    std::vector<std::string> reasons;
    const auto add = [&reasons](std::string_view text) {
        if (!text.empty() && std::find(reasons.begin(), reasons.end(), text) == reasons.end())
            reasons.emplace_back(text);
    };
    const auto along = [&reasons](std::string_view fragment) {
        return std::any_of(reasons.begin(), reasons.end(),
                           [fragment](const std::string &reason) { return contains(reason, fragment); });
    };
    bool afterReason = false;
    for (const std::string_view message : messages) {
        const std::string_view text = trimmed(message.substr(0, message.find('\n')));
        if (text.empty() || givesNoReason(text))
            continue;
        const bool echo = contains(text, kFoundButFailed);
        if (!echo || !afterReason)
            add(text);
        afterReason = !echo;
    }
    for (std::string_view rest = fatal; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        const std::string_view text = trimmed(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const auto aside = std::find_if(kAsides.begin(), kAsides.end(),
                                        [text](const Aside &a) { return text.starts_with(a.line); });
        if (!givesNoReason(text) && (aside == kAsides.end() || along(aside->along)))
            add(text);
    }
    // The toolkit's own words, even where they give no reason, rather than none.
    if (reasons.empty())
        reasons.emplace_back(trimmed(fatal.substr(0, fatal.find('\n'))));
    const bool noDisplay =
        request.xDisplay.empty() && request.waylandDisplay.empty() && request.waylandSocket.empty();
    for (const StartHint &hint : kStartHints)
        if (along(hint.reason) && (noDisplay || !hint.whereNoDisplayIsSet)) {
            reasons.emplace_back(hint.hint);
            break;
        }
    return std::string(kPrefix) + joined(reasons, "; ");
}

bool endsTheProgram(std::string_view message)
{
    return std::any_of(kLastWords.begin(), kLastWords.end(),
                       [message](std::string_view words) { return message.starts_with(words); });
}

std::string silentStartLine(const StartRequest &request)
{
    std::vector<std::string> waited;
    const auto add = [&waited](std::string what) {
        if (std::find(waited.begin(), waited.end(), what) == waited.end())
            waited.push_back(std::move(what));
    };
    for (std::string_view rest = request.platform; !rest.empty();) {
        const std::size_t end = rest.find(';');
        const std::string_view entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const std::string key = lowered(entry.substr(0, entry.find(':')));
        if (key == "xcb") {
            // Without a display name the X11 plugin gives up at once.
            if (!request.xDisplay.empty())
                add("the X11 display " + quoted(request.xDisplay));
        } else if (key.starts_with("wayland")) {
            // libwayland's own default counts only where nothing before it is waited for.
            if (!request.waylandSocket.empty())
                add("the Wayland socket WAYLAND_SOCKET=" + std::string(request.waylandSocket));
            else if (!request.waylandDisplay.empty())
                add("the Wayland display " + quoted(request.waylandDisplay));
            else if (waited.empty())
                add("the Wayland display \"wayland-0\"");
        } else if (!key.empty()) {
            add("the platform " + quoted(key));
        }
    }
    const std::string within = " did not answer within " + std::to_string(kStartDeadlineSeconds) + " s";
    if (waited.empty())
        return "zarnavia: the desktop" + within;
    return std::string(kPrefix) + joined(waited, " or ") + within;
}

std::vector<std::string> runtimeFolderCandidates(unsigned user, std::string_view userName,
                                                 std::string_view temporaryFolder)
{
    std::vector<std::string> folders{"/run/user/" + std::to_string(user)};
    if (userName.empty())
        return folders;
    // As the toolkit names its temporary folder: without a trailing slash.
    std::string temporary(temporaryFolder.empty() ? "/tmp" : temporaryFolder);
    while (temporary.size() > 1 && temporary.back() == '/')
        temporary.pop_back();
    folders.push_back((temporary == "/" ? "" : temporary) + "/runtime-" + std::string(userName));
    return folders;
}

bool wantsUtf8CharacterType(std::string_view all, std::string_view codeset)
{
    return all.empty() && codeset != "UTF-8";
}

} // namespace zarnavia
