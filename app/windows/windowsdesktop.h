// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/desktop.h"

#include <memory>

class QWindow;

namespace zarnavia {

// The Windows binding: a fixed dialog frame with only the close box; no task-bar button, yet a normal
// caption, because the window is owned by a hidden one; and the outer corner placed by the formula with
// the frame Windows gives the window before it is shown. While it lives, the program holds the named mutexes
// by which the installer and the uninstaller see that the game is open.
class WindowsDesktop : public Desktop
{
public:
    WindowsDesktop();
    ~WindowsDesktop() override;

    Qt::WindowFlags frameFlags() const override;
    // Gives `window` a hidden owner, and so, since an owned window is not the program's last one, also
    // ends the program when `window` is hidden.
    void keepOffTaskBar(QWidget &window) override;
    void placeAtStart(QWidget &window) override;

private:
    struct HandleCloser
    {
        void operator()(void *handle) const;
    };
    using Handle = std::unique_ptr<void, HandleCloser>;

    std::unique_ptr<QWindow> m_owner; // never shown; owns the game's window
    Handle m_openInSession;           // seen by an installer in the player's session
    Handle m_openOnMachine;           // seen by one in another session, as a deployment tool's
};

} // namespace zarnavia
