// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zarnavia {

// The start-up guard's rules: its lines for a start that fails or hangs, and what keeps a start quiet.

// How long the start, on its way from the program's start to its event loop, may wait for a display with no
// thread of the program at work: one that answers within 10 s, however slowly, starts, and one that stays
// silent ends the start within 20 s. A start that is slow because it gets little of the processor goes on.
inline constexpr int kStartDeadlineSeconds = 15;

// What the start asks of the toolkit, as its lines name it. The toolkit reads the command line itself;
// these are read only to name what it waits for.
struct StartRequest
{
    std::string_view platform;       // the last -platform argument, else QT_QPA_PLATFORM; may be a ';' list
    std::string_view xDisplay;       // the last -display argument, else DISPLAY
    std::string_view waylandDisplay; // WAYLAND_DISPLAY
    std::string_view waylandSocket;  // WAYLAND_SOCKET
};

// `request` with -platform and -display taken from argv, where given: "--name" counts as "-name", and the
// option's value is the next argument.
StartRequest withArguments(StartRequest request, int argc, const char *const *argv);

// The one line for a start that the toolkit ended with the message `fatal`: the reasons in the messages it
// gave before (`messages`: its warnings, critical messages and notes, in order) and in the fatal one's own
// lines, without the words that give no reason, then a hint where a reason is a known one.
std::string failedStartLine(const std::vector<std::string> &messages, std::string_view fatal,
                            const StartRequest &request);

// Whether the toolkit's `message` is its last: it ends the program itself after it, with no fatal message,
// as Qt's Wayland plugin does where the connection breaks.
bool endsTheProgram(std::string_view message);

// The one line for a start that has waited kStartDeadlineSeconds for its event loop: the displays
// that the toolkit is waiting for.
std::string silentStartLine(const StartRequest &request);

// Where a start with no XDG_RUNTIME_DIR looks for a runtime folder that exists already, in order: the one a
// login names, then the toolkit's own fallback in the temporary folder (`temporaryFolder` empty for /tmp).
std::vector<std::string> runtimeFolderCandidates(unsigned user, std::string_view userName,
                                                 std::string_view temporaryFolder);

// Whether a start whose LC_ALL is `all` and whose character type's code set is `codeset` should name
// C.UTF-8 as its character type: Qt 6.8 switches to it by itself where characters are not UTF-8, with a
// warning of four lines.
bool wantsUtf8CharacterType(std::string_view all, std::string_view codeset);

} // namespace zarnavia
