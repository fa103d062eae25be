// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

namespace zarnavia {

// On native Wayland a maximised window must take exactly the size the compositor gives it, or the
// compositor ends the connection. Qt holds a fixed-size window to its fixed size, so this lets each
// fixed-size top-level window take any size while it is maximised, larger or, on a small output, smaller,
// and gives it back its fixed size when it is restored; the part beyond the fixed size is filled with the
// window colour. Call once, on Wayland only.
void followWaylandMaximise(QApplication &app);

} // namespace zarnavia
