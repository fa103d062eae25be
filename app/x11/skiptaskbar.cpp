// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/x11/skiptaskbar.h"

#include "app/x11/x11util.h"

#include <QtGui/QWindow>

#include <array>

namespace zarnavia {

void skipTaskbar(QWindow *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!window || !connection)
        return;
    const std::array<xcb_atom_t, 3> atoms =
        internAtoms(connection, std::array<std::string_view, 3>{"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR",
                                                                "_NET_WM_STATE_SKIP_PAGER"});
    const xcb_atom_t state = atoms[0];
    const std::array<xcb_atom_t, 2> wanted{atoms[1], atoms[2]};
    if (state == XCB_ATOM_NONE || wanted[0] == XCB_ATOM_NONE || wanted[1] == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, xcb_window_t(window->winId()), state, XCB_ATOM_ATOM,
                        32, uint32_t(wanted.size()), wanted.data());
    xcb_flush(connection);
}

} // namespace zarnavia
