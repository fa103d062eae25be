// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/x11/x11desktop.h"

#include "app/x11/legacycaption.h"
#include "app/x11/skiptaskbar.h"
#include "app/x11/x11placement.h"

#include "app/x11/x11util.h"

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace zarnavia {

namespace {

// The placement still at work on `window`, if any: it ends itself once the window is in place.
X11Placement *placementOf(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    return handle ? handle->findChild<X11Placement *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

xcb_connection_t *x11Connection()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Sees the presses on one window that Qt drops while a modal window blocks it.
class BlockedTouchWatcher : public QObject, public QAbstractNativeEventFilter
{
public:
    BlockedTouchWatcher(QWidget &window, std::function<void()> touched)
        : QObject(&window), m_window(window), m_native(std::uint32_t(window.winId())),
          m_touched(std::move(touched))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
        // The pointer's presses come as XInput 2 events, whose extension is known by its opcode.
        if (xcb_connection_t *connection = x11Connection()) {
            const char name[] = "XInputExtension";
            const auto reply = xcbReply(xcb_query_extension_reply(
                connection, xcb_query_extension(connection, sizeof name - 1, name), nullptr));
            m_inputOpcode = reply && reply->present ? reply->major_opcode : 0;
        }
    }
    ~BlockedTouchWatcher() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t" ||
            !pressedOnWindow(static_cast<const std::uint8_t *>(message)))
            return false;
        const QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != &m_window)
            QMetaObject::invokeMethod(this, m_touched, Qt::QueuedConnection);
        return false;
    }

private:
    // A core key or button press, or an XInput 2 button, key or touch press, on the window.
    bool pressedOnWindow(const std::uint8_t *event) const
    {
        const auto word = [event](std::size_t at) {
            std::uint32_t value = 0;
            std::memcpy(&value, event + at, sizeof value);
            return value;
        };
        switch (event[0] & 0x7f) {
        case XCB_KEY_PRESS:
        case XCB_BUTTON_PRESS:
            // The event window follows the type, the detail, the sequence number, the time and the root.
            return word(12) == m_native;
        case XCB_GE_GENERIC: {
            // XI_KeyPress, XI_ButtonPress and XI_TouchBegin; the event window follows the generic header, the
            // device, the time, the detail and the root.
            std::uint16_t type = 0;
            std::memcpy(&type, event + 8, sizeof type);
            return m_inputOpcode && event[1] == m_inputOpcode && (type == 2 || type == 4 || type == 18) &&
                   word(24) == m_native;
        }
        default:
            return false;
        }
    }

    QWidget &m_window;
    std::uint32_t m_native;
    std::function<void()> m_touched;
    std::uint8_t m_inputOpcode = 0;
};

} // namespace

X11Desktop::X11Desktop(QApplication &app)
{
    writeLegacyCaptions(app);
}

void X11Desktop::keepOffTaskBar(QWidget &window)
{
    skipTaskbar(window.windowHandle());
}

void X11Desktop::placeAtStart(QWidget &window)
{
    // With no _NET_FRAME_EXTENTS on the display, Qt's own placement is all there is.
    if (!X11Placement::start(&window))
        Desktop::placeAtStart(window);
}

void X11Desktop::whenMayMap(QWidget &window, std::function<void()> map)
{
    if (X11Placement *placement = placementOf(window))
        placement->whenMayMap(std::move(map));
    else
        map();
}

void X11Desktop::keepLogicalSize(QWidget &window)
{
    // When the window moves to a screen of another ratio, its native window keeps its size in device
    // pixels, Qt takes the logical size from it, and the window manager holds the limits in device pixels of
    // the old ratio. Both are set again once Qt has handled the move. The new size goes out without a
    // position: Qt's idea of the position may be older than the X server's, and the server's older than
    // the moves still waiting in the window manager. A change of screen at the same ratio, which Qt also
    // reports while the window is being placed, changes nothing.
    QObject::connect(
        window.windowHandle(), &QWindow::screenChanged, &window,
        [&window, ratio = window.windowHandle()->devicePixelRatio()]() mutable {
            const QSize fixed = window.maximumSize();
            QWindow *handle = window.windowHandle();
            xcb_connection_t *connection = x11Connection();
            if (!handle || !connection || window.minimumSize() != fixed ||
                handle->devicePixelRatio() == std::exchange(ratio, handle->devicePixelRatio()))
                return;
            // Qt sends the limits only when they change, so they change twice.
            handle->setMinimumSize(QSize(0, 0));
            handle->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
            handle->setMinimumSize(fixed);
            handle->setMaximumSize(fixed);
            const std::uint32_t size[] = {std::uint32_t(std::lround(fixed.width() * ratio)),
                                          std::uint32_t(std::lround(fixed.height() * ratio))};
            xcb_configure_window(connection, xcb_window_t(handle->winId()),
                                 XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
            xcb_flush(connection);
        },
        Qt::QueuedConnection);
}

void X11Desktop::whenTouchedWhileBlocked(QWidget &window, std::function<void()> touched)
{
    new BlockedTouchWatcher(window, std::move(touched));
}

void X11Desktop::bringBack(QWidget &card)
{
    // Qt's window state knows no shading: the window manager is asked, as a pager asks it.
    xcb_connection_t *connection = x11Connection();
    if (connection && card.windowHandle()) {
        const std::array<xcb_atom_t, 2> atoms =
            internAtoms(connection, std::array<std::string_view, 2>{"_NET_WM_STATE", "_NET_WM_STATE_SHADED"});
        if (atoms[0] != XCB_ATOM_NONE && atoms[1] != XCB_ATOM_NONE) {
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = xcb_window_t(card.winId());
            message.type = atoms[0];
            // Remove the state, asked by an application.
            message.data.data32[0] = 0;
            message.data.data32[1] = atoms[1];
            message.data.data32[3] = 1;
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
            xcb_send_event(connection, 0, root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                           reinterpret_cast<const char *>(&message));
            xcb_flush(connection);
        }
    }
    Desktop::bringBack(card);
}

} // namespace zarnavia
