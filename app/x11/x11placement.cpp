// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/x11/x11placement.h"

#include "app/x11/x11util.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <QtWidgets/QWidget>

#include <xcb/randr.h>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace zarnavia {

namespace {

// How long the window waits unmapped at most for the window manager to announce its frame; normally its
// answer, or its answer to our move that follows the question, comes within a few milliseconds. A frame that
// becomes known later gets the window placed again then.
constexpr int kFrameAnnouncementMs = 200;
// Moves asked for at most, so that a window manager that keeps refusing one cannot start a loop.
constexpr int kMaxMoves = 8;

// Which of `wanted` the running window manager lists in _NET_SUPPORTED, in the same order.
template <std::size_t N>
std::array<bool, N> supported(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t list,
                              const std::array<xcb_atom_t, N> &wanted)
{
    std::array<bool, N> found{};
    const auto reply = xcbReply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, list, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return found;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i)
        for (std::size_t j = 0; j < N; ++j)
            found[j] = found[j] || (wanted[j] != XCB_ATOM_NONE && atoms[i] == wanted[j]);
    return found;
}

// _NET_FRAME_EXTENTS of a window from the reply to reading it, bounded by the screen's size, or false while
// the window manager has set none.
bool frameExtents(const xcb_get_property_reply_t *reply, int screenWidth, int screenHeight,
                  FrameExtents &extents)
{
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply) != 16)
        return false;
    std::array<std::uint32_t, 4> values{};
    std::memcpy(values.data(), xcb_get_property_value(reply), sizeof values);
    extents = boundedFrameExtents(values, screenWidth, screenHeight);
    return true;
}

// Whether an event carrying `eventSequence` was made after the server had handled the request numbered
// `request`: an event carries the low 16 bits of the last request the server had handled.
bool handledSince(std::uint16_t eventSequence, std::uint16_t request)
{
    return std::uint16_t(eventSequence - request) < 0x8000;
}

} // namespace

X11Placement *X11Placement::start(QWidget *widget)
{
    xcb_connection_t *connection = x11Connection();
    QWindow *window = widget ? widget->windowHandle() : nullptr;
    if (!window || !connection)
        return nullptr;
    // One round trip for all three names, and one for what the window manager supports.
    const std::array<xcb_atom_t, 3> names =
        internAtoms(connection, std::array<std::string_view, 3>{
                                    "_NET_FRAME_EXTENTS", "_NET_REQUEST_FRAME_EXTENTS", "_NET_SUPPORTED"});
    const Atoms atoms{names[0], names[1]};
    if (atoms.frameExtents == XCB_ATOM_NONE)
        return nullptr;
    const xcb_window_t root = rootOf(connection, xcb_window_t(window->winId()));
    const auto [reportsFrame, answersQuestion] =
        supported(connection, root, names[2], std::array{atoms.frameExtents, atoms.requestFrameExtents});
    auto *placement = new X11Placement(widget, root, atoms, reportsFrame);
    if (answersQuestion)
        placement->askAboutFrame();
    // Where the frame known so far puts the window, until the manager says more.
    const State state = placement->read();
    if (!state.valid) {
        delete placement;
        return nullptr;
    }
    placement->move(state, false);
    QCoreApplication::instance()->installNativeEventFilter(placement);
    return placement;
}

X11Placement::X11Placement(QWidget *widget, std::uint32_t root, Atoms atoms, bool managerReportsFrame)
    : QObject(widget->windowHandle()), m_widget(widget), m_window(widget->windowHandle()),
      m_native(std::uint32_t(m_window->winId())), m_root(root), m_atoms(atoms),
      m_managerReportsFrame(managerReportsFrame)
{
    // Shown, placed while framed, and then moved onto a screen of another ratio that does not hold the start
    // position, the window was put there by the player or the window manager, and its new size in device
    // pixels would move the start position on the monitor it left. Before that, Qt may still report the
    // screen it made the window on, as Qt 6.8 did once under load, and the window is placed still.
    whenRatioChanges(*m_window, this, [this] {
        const QScreen *screen = m_window->screen();
        if (!screen || !m_widget->isVisible() || m_question.pending || !m_moves.whileFramed ||
            !m_moves.answered)
            return;
        const qreal ratio = screen->devicePixelRatio();
        const QRect logical = screen->geometry();
        const QRect device(logical.topLeft(), QSize(int(std::lround(logical.width() * ratio)),
                                                    int(std::lround(logical.height() * ratio))));
        if (m_moves.count > 0 && !device.contains(m_moves.target.x, m_moves.target.y))
            finish();
    });
}

X11Placement::~X11Placement()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

void X11Placement::whenMayMap(std::function<void()> map)
{
    if (m_question.pending && !placeBeforeMap()) {
        m_question.map = std::move(map);
        return;
    }
    map();
}

void X11Placement::askAboutFrame()
{
    xcb_connection_t *connection = x11Connection();
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = m_native;
    message.type = m_atoms.requestFrameExtents;
    const xcb_void_cookie_t cookie = xcb_send_event(
        connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    m_question.sequence = std::uint16_t(cookie.sequence);
    m_question.pending = true;
    // A manager that neither answers nor passes our moves on to the unmapped window must not keep it hidden.
    QTimer::singleShot(kFrameAnnouncementMs, this, [this] {
        if (m_question.pending) {
            m_question.pending = false;
            mapNow();
        }
    });
}

bool X11Placement::placeBeforeMap()
{
    const State state = read();
    if (!state.valid || (!state.extentsKnown && !m_question.handled))
        return false;
    if (state.position != state.target)
        move(state, false);
    m_question.pending = false;
    return true;
}

void X11Placement::mapNow()
{
    if (const std::function<void()> map = std::exchange(m_question.map, nullptr))
        map();
}

X11Placement::State X11Placement::read() const
{
    State state;
    xcb_connection_t *connection = x11Connection();
    const QScreen *screen = m_window->screen();
    if (!connection || !screen)
        return state;
    // All the questions go out before the first answer is awaited: one round trip, not six.
    const auto geometryCookie = xcb_get_geometry(connection, m_native);
    const auto rootGeometryCookie = xcb_get_geometry(connection, m_root);
    const auto translatedCookie = xcb_translate_coordinates(connection, m_native, m_root, 0, 0);
    const auto treeCookie = xcb_query_tree(connection, m_native);
    const auto attributesCookie = xcb_get_window_attributes(connection, m_native);
    const auto extentsCookie =
        xcb_get_property(connection, 0, m_native, m_atoms.frameExtents, XCB_ATOM_CARDINAL, 0, 4);
    const auto monitorsCookie = xcb_randr_get_monitors(connection, m_root, 1);
    const auto geometry = xcbReply(xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    const auto rootGeometry = xcbReply(xcb_get_geometry_reply(connection, rootGeometryCookie, nullptr));
    const auto translated = xcbReply(xcb_translate_coordinates_reply(connection, translatedCookie, nullptr));
    const auto tree = xcbReply(xcb_query_tree_reply(connection, treeCookie, nullptr));
    const auto attributes = xcbReply(xcb_get_window_attributes_reply(connection, attributesCookie, nullptr));
    const auto extentsReply = xcbReply(xcb_get_property_reply(connection, extentsCookie, nullptr));
    const auto monitorsReply = xcbReply(xcb_randr_get_monitors_reply(connection, monitorsCookie, nullptr));
    if (!geometry || !rootGeometry || !translated || !tree || !attributes)
        return state;
    state.valid = true;
    state.framed = tree->parent != m_root && attributes->map_state == XCB_MAP_STATE_VIEWABLE;

    // The monitor in device pixels, as RandR has it: Qt keeps a screen's origin in device pixels but scales
    // its size, which loses the exact device size at fractional ratios. A server without RandR monitors has
    // the root window as its one monitor.
    std::vector<Monitor> monitors;
    if (monitorsReply) {
        for (auto at = xcb_randr_get_monitors_monitors_iterator(monitorsReply.get()); at.rem;
             xcb_randr_monitor_info_next(&at))
            monitors.push_back(
                {at.data->x, at.data->y, at.data->width, at.data->height, bool(at.data->primary)});
    }
    const QPoint origin = screen->geometry().topLeft();
    const std::optional<std::size_t> chosen = centringMonitor(monitors, {origin.x(), origin.y()});
    const Monitor monitor =
        chosen ? monitors[*chosen] : Monitor{0, 0, rootGeometry->width, rootGeometry->height};
    const int width = monitor.width;
    const int height = monitor.height;

    // The window is placed at the ratio of the monitor it goes to, which is Qt's screen starting where the
    // monitor does, and takes its size there once it has moved (keepLogicalSize): until then it may have the
    // size of the screen Qt made it on.
    state.screen = screen;
    for (QScreen *sibling : screen->virtualSiblings())
        if (sibling->geometry().topLeft() == QPoint(monitor.x, monitor.y)) {
            state.screen = sibling;
            break;
        }
    const qreal ratio = state.screen->devicePixelRatio();
    const bool sameRatio = ratio == m_window->devicePixelRatio();
    const int clientWidth = sameRatio ? geometry->width : int(std::lround(m_widget->width() * ratio));
    const int clientHeight = sameRatio ? geometry->height : int(std::lround(m_widget->height() * ratio));

    state.extentsKnown = frameExtents(extentsReply.get(), width, height, state.extents);
    if (!state.extentsKnown && state.framed && !m_managerReportsFrame) {
        // A window manager that never reports its frame: Qt measures it from the windows around ours.
        const QMargins margins = m_window->frameMargins();
        const auto pixels = [ratio](int logical) {
            return std::uint32_t(std::max(0L, std::lround(logical * ratio)));
        };
        state.extents = boundedFrameExtents({pixels(margins.left()), pixels(margins.right()),
                                             pixels(margins.top()), pixels(margins.bottom())},
                                            width, height);
        state.extentsKnown = true;
    }
    state.position = {translated->dst_x, translated->dst_y};

    const DevicePoint corner = startOnMonitor(width, height, clientWidth, clientHeight, state.extents, ratio);
    state.target = {monitor.x + corner.x, monitor.y + corner.y};
    return state;
}

void X11Placement::move(const State &state, bool whileFramed)
{
    const DevicePoint target = state.target;
    if (!m_widget->isVisible()) {
        // The window manager maps the window where the size hints say, and Qt writes them from where it
        // thinks the window is, in logical pixels of the screen it goes to, whose origin Qt keeps in device
        // pixels; they also tell the manager that the program chose the position.
        const qreal ratio = state.screen->devicePixelRatio();
        const QPoint origin = state.screen->geometry().topLeft();
        const QPoint logical =
            origin + QPoint(qRound((target.x - origin.x()) / ratio), qRound((target.y - origin.y()) / ratio));
        m_widget->setGeometry(QRect(logical, m_widget->size()));
    }
    xcb_connection_t *connection = x11Connection();
    // Qt's size hints give the window static gravity, so the position is the client's own top-left corner.
    const std::uint32_t values[] = {std::uint32_t(target.x), std::uint32_t(target.y)};
    const xcb_void_cookie_t cookie =
        xcb_configure_window(connection, m_native, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(connection);
    m_moves = {m_moves.count + 1, target, std::uint16_t(cookie.sequence), false, whileFramed};
}

bool X11Placement::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY:
        if (reinterpret_cast<const xcb_configure_notify_event_t *>(event)->window != m_native)
            break;
        // From our last move on, a configure event is the window manager's answer to it.
        if (m_moves.count > 0 && handledSince(event->sequence, m_moves.sequence))
            m_moves.answered = true;
        // The manager handles its events in order: having passed on a move we asked for after the question
        // about the frame, it has answered the question or never will.
        if (m_question.pending && handledSince(event->sequence, m_question.sequence))
            m_question.handled = true;
        schedule();
        break;
    case XCB_PROPERTY_NOTIFY: {
        const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (property->window == m_native && property->atom == m_atoms.frameExtents)
            schedule();
        break;
    }
    // Being framed and mapped matter after the map only.
    case XCB_REPARENT_NOTIFY:
        if (reinterpret_cast<const xcb_reparent_notify_event_t *>(event)->window == m_native)
            schedule();
        break;
    case XCB_MAP_NOTIFY:
        if (reinterpret_cast<const xcb_map_notify_event_t *>(event)->window == m_native)
            schedule();
        break;
    default:
        break;
    }
    return false;
}

void X11Placement::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &X11Placement::evaluate, Qt::QueuedConnection);
}

void X11Placement::evaluate()
{
    m_scheduled = false;
    if (m_question.pending) {
        if (placeBeforeMap())
            mapNow();
        return;
    }
    const State state = read();
    if (state.valid)
        correctAfterMap(state);
}

void X11Placement::correctAfterMap(const State &state)
{
    if (state.position == state.target) {
        if (state.framed && state.extentsKnown)
            finish();
        return;
    }
    if (m_moves.count > 0 && state.target == m_moves.target) {
        // Until the manager answers, the move stands. When it has answered a move asked for while the window
        // was framed, and the window is still elsewhere, the manager or the player put it there. A manager
        // that maps the window takes the position from the size hints, which Qt writes in logical pixels.
        if (!m_moves.answered)
            return;
        if (m_moves.whileFramed || m_moves.count >= kMaxMoves) {
            finish();
            return;
        }
    }
    move(state, state.framed && state.extentsKnown);
}

void X11Placement::finish()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
    deleteLater();
}

} // namespace zarnavia
