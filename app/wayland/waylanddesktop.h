// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/desktop.h"

namespace zarnavia {

// The Wayland binding: the compositor places the window and has no task bar to stay off, so only the
// maximise guard differs, set up for every window of the program as the binding is made.
class WaylandDesktop : public Desktop
{
public:
    explicit WaylandDesktop(QApplication &app);
};

} // namespace zarnavia
