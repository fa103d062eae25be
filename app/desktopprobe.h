// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/core/desktopcheck.h"

namespace zarnavia {

// Decides where the window opens, before the toolkit starts: reads the platform, the plugin folder and the
// X display asked for as the toolkit reads them, asks each display server that matters with a deadline, and
// loads the chosen platform plugin. Where the start would make the toolkit invent a runtime folder, the
// choice names one that exists; where the locale's characters are not UTF-8 and LC_ALL is unset, it names
// C.UTF-8 for them, as Qt 6.8 would with a warning. Where the display answers on this machine, it takes well
// under a millisecond besides loading the plugin, which the toolkit then finds loaded.
DesktopChoice probeDesktop(int argc, char **argv);

} // namespace zarnavia
