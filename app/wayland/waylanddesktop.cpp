// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/wayland/waylanddesktop.h"

#include "app/wayland/waylandmaximise.h"

namespace zarnavia {

void WaylandDesktop::watchApplication(QApplication &app)
{
    followWaylandMaximise(app);
}

} // namespace zarnavia
