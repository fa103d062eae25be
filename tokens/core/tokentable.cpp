// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tokens/core/tokentable.h"

namespace zarnavia {

// With a 495 by 615 token, a drop at (3000, 4000) gives the top left corner (2752.5, 3846.25).
TwipPoint tokenDropPosition(TwipPoint drop, double width, double height)
{
    return {drop.x - width / 2, drop.y - height / 4};
}

TwipRect droppedRect(const TwipRect &token, TwipPoint drop)
{
    // Only the token's size counts here; its old position has no effect.
    const TwipPoint topLeft = tokenDropPosition(drop, token.width, token.height);
    return {topLeft.x, topLeft.y, token.width, token.height};
}

} // namespace zarnavia
