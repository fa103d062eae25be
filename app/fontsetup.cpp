// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fontsetup.h"

#include <fontconfig/fontconfig.h>

namespace zarnavia {

// Fontconfig reads its configuration and its caches before the first font can be found.
std::jthread startFontSetup()
{
    return std::jthread([] { FcInit(); });
}

} // namespace zarnavia
