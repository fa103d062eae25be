// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

namespace zarnavia {

// On native Wayland a maximised or full-screen window must take the size the compositor gives it, or the
// compositor ends the connection, and Qt holds a window to its limits even then. This lifts the limits of
// each fixed-size top-level window, so that it takes any size the compositor demands, from Qt's title bar
// or the compositor's own key alike, and keeps the fixed size itself while it is neither maximised nor full
// screen. The part beyond the fixed size is filled with the window colour. Call once, on Wayland only.
void followWaylandMaximise(QApplication &app);

} // namespace zarnavia
