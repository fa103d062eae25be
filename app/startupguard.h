// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtCore/QtGlobal>

#include <memory>

class QThread;

namespace zarnavia {

// The game's start, from before the toolkit starts to its event loop. Made before the application, it asks
// Qt for X11 wherever an X display answers, else native Wayland, unless the user names a platform
// (QT_QPA_PLATFORM, or -platform, which Qt reads itself), and keeps the start quiet (app/posix/). While the
// toolkit starts, its messages are held back; a fatal one, which would abort the program, ends it instead
// with one line and status 1, and so does a start that has waited kStartDeadlineSeconds for the event loop
// with none of its threads at work, such as one waiting for a display that never answers. Once the start is
// over, the messages held back go out as the toolkit would have written them, and later ones go out at once.
class StartupGuard
{
public:
    // `argc` and `argv` as main() has them, read only to name the display in a line.
    StartupGuard(int argc, char **argv);
    ~StartupGuard();
    StartupGuard(const StartupGuard &) = delete;
    StartupGuard &operator=(const StartupGuard &) = delete;

    // The start is over: stops the watchdog, passes the held messages on and stops holding them. Also done
    // on destruction.
    void release();

private:
    // Where the toolkit would otherwise print or make something of its own as it starts: names a runtime
    // folder that exists already, and UTF-8 characters under a locale without them. Defined where the build
    // has the desktops that need it.
    static void keepQuiet();

    std::unique_ptr<QThread> m_watchdog; // ends the program at the deadline unless released first
};

} // namespace zarnavia
