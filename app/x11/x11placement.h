// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/core/frameplacement.h"

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QObject>

#include <cstdint>

class QWidget;
class QWindow;

namespace zarnavia {

// Keeps a top-level window's outer corner at the start position on X11, in device pixels, with the frame the
// window manager reports in _NET_FRAME_EXTENTS. It places the window before it is mapped with the frame the
// manager announces, then again whenever the frame becomes known or changes, and stops once the window is
// framed and in place, or once the window manager or the player put it somewhere else.
class X11Placement : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // Places the top-level `widget`, whose native window must exist and not yet be shown, and keeps it
    // placed. Returns nullptr outside X11. The result is a child of the widget's window.
    static X11Placement *start(QWidget *widget);
    ~X11Placement() override;

    // Whether the window may be mapped now, standing where the frame the window manager announced puts it;
    // otherwise frameSettled follows.
    bool readyToMap();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    // The window may be mapped now.
    void frameSettled();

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
        DevicePoint position; // client top-left in root coordinates
        DevicePoint target;   // where the client's top-left belongs
    };

    X11Placement(QWidget *widget, Atoms atoms);
    void askForFrameBeforeMapping();
    State read() const;
    void schedule();
    void evaluate();
    void request(DevicePoint target);
    void settle();
    void finish();

    QWidget *m_widget;
    QWindow *m_window;
    std::uint32_t m_native;
    Atoms m_atoms;
    bool m_managerReportsFrame = false; // the window manager lists _NET_FRAME_EXTENTS as supported
    bool m_awaitingFrame = false;
    bool m_announcementHandled = false;       // the manager has handled the question about its frame
    std::uint16_t m_announcementSequence = 0; // low bits of the question's sequence number
    bool m_scheduled = false;
    int m_requests = 0;
    bool m_requestedWhileFramed = false;
    bool m_answered = false;             // the manager answered the last request
    std::uint16_t m_requestSequence = 0; // low bits of the request's sequence number, as events carry it
    DevicePoint m_requestedTarget;
};

} // namespace zarnavia
