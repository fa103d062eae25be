// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tokens/droprule.h"

namespace zarnavia {

// Tests the point against kStacking in its order and stops at the first hit, whose role alone
// decides whether the drop is refused.
DropVerdict dropVerdict(TwipPoint point, std::span<const TwipRect, kTokens.size()> tokens)
{
    const TwipRect client = kGameWindow.clientRect();
    // Checked before the walk, so a control reaching past the client edge is never reported there.
    if (!client.contains(point))
        return {false, nullptr};
    for (const StackedControl &control : kStacking) {
        TwipRect rect = control.rect;
        // Tokens move, so their current rectangles stand in for the listed ones.
        if (control.role == ControlRole::Token)
            for (std::size_t i = 0; i < kTokens.size(); ++i)
                if (kTokens[i].control == control.control)
                    rect = tokens[i];
        if (rect.contains(point)) {
            const bool refuses =
                control.role == ControlRole::CardButton || control.role == ControlRole::Token;
            return {!refuses, &control};
        }
    }
    return {true, nullptr};
}

} // namespace zarnavia
