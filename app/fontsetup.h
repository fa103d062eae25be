// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

namespace zarnavia {

// Starts reading the system's font configuration on a thread of its own, since it takes several
// milliseconds and needs no display; join it before the first font is asked for. Not joinable where the
// system has nothing to read ahead.
std::jthread startFontSetup();

} // namespace zarnavia
