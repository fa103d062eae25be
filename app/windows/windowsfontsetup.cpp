// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fontsetup.h"

namespace zarnavia {

// Windows keeps its fonts' list in the system, which the toolkit reads when it starts.
std::jthread startFontSetup()
{
    return {};
}

} // namespace zarnavia
