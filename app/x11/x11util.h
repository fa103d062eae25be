// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtCore/QObject>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>

namespace zarnavia {

// The connection of Qt's X11 platform; nullptr on any other platform.
inline xcb_connection_t *x11Connection()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// An xcb reply, freed with free() as xcb wants; empty when the request failed.
template <typename Reply> using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> XcbReply<Reply> xcbReply(Reply *reply)
{
    return XcbReply<Reply>(reply, &std::free);
}

// The atoms named `names`, created if need be, asked for together; XCB_ATOM_NONE where the server does not
// answer.
template <std::size_t N>
std::array<xcb_atom_t, N> internAtoms(xcb_connection_t *connection,
                                      const std::array<std::string_view, N> &names)
{
    std::array<xcb_intern_atom_cookie_t, N> cookies;
    for (std::size_t i = 0; i < N; ++i)
        cookies[i] = xcb_intern_atom(connection, 0, uint16_t(names[i].size()), names[i].data());
    std::array<xcb_atom_t, N> atoms;
    for (std::size_t i = 0; i < N; ++i) {
        const auto reply = xcbReply(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    return atoms;
}

// The root window of the X screen that `window` is on, which need not be the set-up's first: Qt opens its
// windows on the screen the display name gives (":0.1"). One round trip; the first screen's root where the
// server does not answer.
inline xcb_window_t rootOf(xcb_connection_t *connection, xcb_window_t window)
{
    const auto geometry =
        xcbReply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    return geometry ? geometry->root : xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// Calls `changed` from the event loop, once Qt has handled the move, whenever `window` has moved to a screen
// of another device pixel ratio. A move between screens of one ratio, which Qt also reports while the window
// is being placed, calls nothing. The calls end with `context`.
template <typename Changed> void whenRatioChanges(QWindow &window, QObject *context, Changed changed)
{
    QObject::connect(
        &window, &QWindow::screenChanged, context,
        [&window, changed = std::move(changed), ratio = window.devicePixelRatio()]() mutable {
            if (window.devicePixelRatio() != std::exchange(ratio, window.devicePixelRatio()))
                changed();
        },
        Qt::QueuedConnection);
}

} // namespace zarnavia
