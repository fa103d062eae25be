// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/windowstartposition.h"

namespace zarnavia {

StartPosition windowStartPosition(float screenWidth, float screenHeight, float outerWidth, float outerHeight)
{
    return {(screenWidth - outerWidth) / 2.0f, (screenHeight - outerHeight) / 3.0f};
}

} // namespace zarnavia
