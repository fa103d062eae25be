// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows/windowsdesktop.h"

#include "app/core/frameplacement.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QWidget>

#include <windows.h>

namespace zarnavia {

namespace {

// Ends the program when `window` is hidden. A window with an owner no longer counts as the program's last
// window, so closing the owned game's window would leave the program running; here it ends it, as closing
// the one window does everywhere else.
void endProgramWhenHidden(QWindow &window)
{
    QObject::connect(&window, &QWindow::visibleChanged, qApp, [](bool visible) {
        if (!visible)
            QCoreApplication::exit(0);
    });
}

// The names data/windows/zarnavia.nsi opens: one per session, one for the machine. Neither is owned: that a
// handle is open is the whole message, and every start of the game may hold one. Where another user's game
// made the machine's one, Windows may refuse this start a handle to it: that one still tells.
constexpr wchar_t kOpenInSession[] = L"Local\\io.github.zarnavia.Zarnavia";
constexpr wchar_t kOpenOnMachine[] = L"Global\\io.github.zarnavia.Zarnavia";

} // namespace

void WindowsDesktop::HandleCloser::operator()(void *handle) const
{
    CloseHandle(handle);
}

WindowsDesktop::WindowsDesktop()
    : m_openInSession(CreateMutexW(nullptr, FALSE, kOpenInSession)),
      m_openOnMachine(CreateMutexW(nullptr, FALSE, kOpenOnMachine))
{}

WindowsDesktop::~WindowsDesktop() = default;

Qt::WindowFlags WindowsDesktop::frameFlags() const
{
    return Desktop::frameFlags() | Qt::MSWindowsFixedSizeDialogHint;
}

void WindowsDesktop::keepOffTaskBar(QWidget &window)
{
    // Windows gives a task-bar button to every visible top-level window that has no owner, unless it is a
    // tool window, whose caption is the thin one. An owned window has none and keeps its normal caption.
    QWindow *handle = window.windowHandle();
    if (!handle)
        return;
    if (!m_owner) {
        m_owner = std::make_unique<QWindow>();
        m_owner->create();
    }
    handle->setTransientParent(m_owner.get());
    endProgramWhenHidden(*handle);
}

void WindowsDesktop::placeAtStart(QWidget &window)
{
    // The native window exists, hidden, with the frame and caption Windows gives it at this monitor's
    // scale: its window rectangle is the real outer size, in device pixels like the monitor's.
    const auto hwnd = reinterpret_cast<HWND>(window.winId());
    RECT outer{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetWindowRect(hwnd, &outer) ||
        !GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        Desktop::placeAtStart(window);
        return;
    }
    // In the monitor's device pixels, the frame counted in the outer size.
    const RECT &screen = monitor.rcMonitor;
    const DevicePoint corner =
        startOnMonitor(int(screen.right - screen.left), int(screen.bottom - screen.top),
                       int(outer.right - outer.left), int(outer.bottom - outer.top), FrameExtents{}, 1.0);
    SetWindowPos(hwnd, nullptr, screen.left + corner.x, screen.top + corner.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace zarnavia
