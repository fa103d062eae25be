// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/desktop.h"

namespace zarnavia {

// The Wayland binding: the compositor places the window and has no task bar to stay off, so only the
// maximise guard differs, set up for every window of the program.
class WaylandDesktop : public Desktop
{
public:
    // Lets every fixed-size window of `app` survive being maximised (followWaylandMaximise).
    void watchApplication(QApplication &app) override;
};

} // namespace zarnavia
