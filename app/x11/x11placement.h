// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/core/frameplacement.h"

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QObject>

#include <cstdint>
#include <functional>

class QScreen;
class QWidget;
class QWindow;

namespace zarnavia {

// Puts a top-level window's outer corner at the start position on X11, in device pixels, with the frame the
// window manager reports in _NET_FRAME_EXTENTS, in two steps. Before the map it asks the manager about the
// frame and moves the unmapped window where that frame puts it. After the map it places the window again
// while the manager frames it, and stops once the window is framed and in place, or once the window manager
// or the player put it somewhere else.
class X11Placement : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // Starts placing the top-level `widget`, whose native window must exist and not yet be shown. Returns
    // nullptr outside X11. The result is a child of the widget's window.
    static X11Placement *start(QWidget *widget);
    ~X11Placement() override;

    // Calls `map` once the window may be mapped, standing where the announced frame puts it: at once, or from
    // the event loop once the manager has answered or the wait has run out.
    void whenMayMap(std::function<void()> map);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    struct Atoms
    {
        std::uint32_t frameExtents = 0;
        std::uint32_t requestFrameExtents = 0;
    };
    struct State
    {
        bool valid = false;
        bool framed = false; // reparented into the manager's frame and viewable
        bool extentsKnown = false;
        FrameExtents extents;
        DevicePoint position;            // client top-left in root coordinates
        DevicePoint target;              // where the client's top-left belongs
        const QScreen *screen = nullptr; // Qt's screen on the monitor the window is placed on
    };
    // The question about the frame, asked before the map.
    struct Question
    {
        bool pending = false;       // the window waits unmapped for the answer
        std::uint16_t sequence = 0; // low bits of the question's sequence number, as events carry them
        bool handled = false;       // the manager has passed the question, whether it answered or not
        std::function<void()> map;  // shows the window once the wait is over
    };
    // The moves asked for, in both steps.
    struct Moves
    {
        int count = 0;
        DevicePoint target;         // of the last move
        std::uint16_t sequence = 0; // low bits of the last move's sequence number
        bool answered = false;      // the manager has answered the last move
        bool whileFramed = false;   // the last move was asked for while the window was framed
    };

    X11Placement(QWidget *widget, std::uint32_t root, Atoms atoms, bool managerReportsFrame);
    State read() const;
    // Moves the window's client corner to `state`'s target.
    void move(const State &state, bool whileFramed);
    void schedule();
    void evaluate();

    // Step one, before the map, for every window manager that answers _NET_REQUEST_FRAME_EXTENTS (openbox,
    // xfwm4, mutter, kwin): asks about the frame; the window is mapped where that frame puts it.
    void askAboutFrame();
    // Moves the unmapped window where the announced frame puts it and ends the wait; false while the manager
    // has neither announced the frame nor passed the question.
    bool placeBeforeMap();
    // Shows the window if it was shown while the wait lasted.
    void mapNow();

    // Step two, after the map, for window managers that frame a window only after mapping it (fluxbox):
    // moves the window again until it is framed and in place.
    void correctAfterMap(const State &state);
    void finish();

    QWidget *m_widget;
    QWindow *m_window;
    std::uint32_t m_native;
    std::uint32_t m_root; // the root window of the window's own X screen
    Atoms m_atoms;
    bool m_managerReportsFrame; // the window manager lists _NET_FRAME_EXTENTS as supported
    bool m_scheduled = false;   // an evaluation is queued
    Question m_question;
    Moves m_moves;
};

} // namespace zarnavia
