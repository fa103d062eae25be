// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/x11/x11desktop.h"

#include "app/x11/legacycaption.h"
#include "app/x11/skiptaskbar.h"
#include "app/x11/x11placement.h"
#include "app/x11/x11util.h"

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QCoreApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <xcb/xinput.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace zarnavia {

namespace {

// The placement still at work on `window`, if any: it ends itself once the window is in place.
X11Placement *placementOf(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    return handle ? handle->findChild<X11Placement *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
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
            const xcb_query_extension_reply_t *input = xcb_get_extension_data(connection, &xcb_input_id);
            m_inputOpcode = input && input->present ? input->major_opcode : 0;
        }
    }
    ~BlockedTouchWatcher() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t" ||
            !pressedOnWindow(static_cast<const xcb_generic_event_t *>(message)))
            return false;
        const QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != &m_window)
            QMetaObject::invokeMethod(this, m_touched, Qt::QueuedConnection);
        return false;
    }

private:
    // A core key or button press, or an XInput 2 button, key or touch press, on the window.
    bool pressedOnWindow(const xcb_generic_event_t *event) const
    {
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS:
            return reinterpret_cast<const xcb_key_press_event_t *>(event)->event == m_native;
        case XCB_BUTTON_PRESS:
            return reinterpret_cast<const xcb_button_press_event_t *>(event)->event == m_native;
        case XCB_GE_GENERIC: {
            const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event);
            if (!m_inputOpcode || generic->extension != m_inputOpcode)
                return false;
            switch (generic->event_type) {
            case XCB_INPUT_KEY_PRESS:
                return reinterpret_cast<const xcb_input_key_press_event_t *>(event)->event == m_native;
            case XCB_INPUT_BUTTON_PRESS:
                return reinterpret_cast<const xcb_input_button_press_event_t *>(event)->event == m_native;
            case XCB_INPUT_TOUCH_BEGIN:
                return reinterpret_cast<const xcb_input_touch_begin_event_t *>(event)->event == m_native;
            default:
                return false;
            }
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

void X11Desktop::watchApplication(QApplication &app)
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
    // the moves still waiting in the window manager.
    whenRatioChanges(*window.windowHandle(), &window, [&window] {
        const QSize fixed = window.maximumSize();
        QWindow *handle = window.windowHandle();
        xcb_connection_t *connection = x11Connection();
        if (!handle || !connection || window.minimumSize() != fixed)
            return;
        // Qt sends the limits only when they change, so they change twice.
        handle->setMinimumSize(QSize(0, 0));
        handle->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        handle->setMinimumSize(fixed);
        handle->setMaximumSize(fixed);
        const qreal ratio = handle->devicePixelRatio();
        const std::uint32_t size[] = {std::uint32_t(std::lround(fixed.width() * ratio)),
                                      std::uint32_t(std::lround(fixed.height() * ratio))};
        xcb_configure_window(connection, xcb_window_t(handle->winId()),
                             XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        xcb_flush(connection);
    });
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
            xcb_send_event(connection, 0, rootOf(connection, message.window),
                           XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                           reinterpret_cast<const char *>(&message));
            xcb_flush(connection);
        }
    }
    Desktop::bringBack(card);
}

} // namespace zarnavia
