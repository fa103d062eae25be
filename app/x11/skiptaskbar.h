// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWindow;

namespace zarnavia {

// Asks the window manager to keep `window` off the task bar and the pager. Call after the native
// window exists and before it is first shown; does nothing outside X11.
void skipTaskbar(QWindow *window);

} // namespace zarnavia
