// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtCore/Qt>

#include <functional>
#include <memory>

class QApplication;
class QWidget;

namespace zarnavia {

// What differs between desktops for the game's window, from its native window's creation to its first map.
// The program makes one binding for the platform Qt runs on (makeDesktop); the window asks it and names no
// desktop. These methods are Qt's own behaviour, which a platform with no binding of its own (offscreen)
// gets.
class Desktop
{
public:
    virtual ~Desktop() = default;

    // Sets up what every window of `app` needs, cards included, through an event filter on the whole
    // application; call once, right after the binding is made. Here nothing.
    virtual void watchApplication(QApplication &app);

    // The window's flags: a frame with a caption and a close button, and no minimise or maximise button.
    virtual Qt::WindowFlags frameFlags() const;
    // Keeps `window` off the task bar and the pager; its native window exists and is not yet shown.
    virtual void keepOffTaskBar(QWidget &window);
    // Puts `window`'s outer top-left corner where windowStartPosition says, on the primary monitor, or on the
    // one Qt puts the window on where there is no primary, moved onto the monitor where the window would
    // stick out of it (keptOnMonitor); its native window exists and is not yet shown. Here with the frame
    // as Qt knows it before the window is shown.
    virtual void placeAtStart(QWidget &window);
    // Calls `map` once `window` may be mapped where placeAtStart put it: at once, or later from the event
    // loop. A later call replaces a `map` still waiting. `map` never runs after `window` is destroyed.
    virtual void whenMayMap(QWidget &window, std::function<void()> map);
    // Keeps the fixed-size `window` at its size in logical pixels when it moves to a screen of another
    // scale; its native window exists. Here nothing: Qt does so itself.
    virtual void keepLogicalSize(QWidget &window);
    // Calls `touched` whenever the player presses a mouse button or a key on `window` while a modal card
    // blocks it, presses that Qt does not deliver. Here never.
    virtual void whenTouchedWhileBlocked(QWidget &window, std::function<void()> touched);
    // Shows `card` again if the window manager minimised or shaded it, and gives it the keyboard. Here by
    // its window state, which knows no shading.
    virtual void bringBack(QWidget &card);
};

// The binding for QGuiApplication::platformName(), already watching `app` (watchApplication).
std::unique_ptr<Desktop> makeDesktop(QApplication &app);

} // namespace zarnavia
