// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/core/desktopcheck.h"

namespace zarnavia {

// Decides where the window opens, before the toolkit starts: reads the platform asked for (a -platform
// argument, else QT_QPA_PLATFORM), looks for the installed platform plugins and connects once to each
// display the environment names. Takes well under a millisecond on a local machine.
DesktopChoice probeDesktop(int argc, char **argv);

} // namespace zarnavia
