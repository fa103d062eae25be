// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktopprobe.h"

namespace zarnavia {

// Windows always has its desktop, and the platform plugin ships beside the program: the toolkit chooses.
DesktopChoice probeDesktop(int, char **)
{
    return {true, {}, {}};
}

} // namespace zarnavia
