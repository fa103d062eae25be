// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tokens/core/droprule.h"

namespace zarnavia {

// Walks the stacking from the top down, and the first rectangle that holds the point settles the
// verdict, so controls further down are never asked.
DropVerdict dropVerdict(TwipPoint point, std::span<const StackedControl> stacking,
                        std::span<const TwipRect, kTokens.size()> tokens)
{
    if (!kClientArea.contains(point))
        return {false, nullptr};
    for (const StackedControl &control : stacking) {
        TwipRect rect = control.rect;
        // A token's rectangle in the stacking is only its start, so its current one replaces it
        // here.
        if (control.role == ControlRole::Token)
            if (const std::optional<std::size_t> token = tokenIndex(control.control))
                rect = tokens[*token];
        if (rect.contains(point)) {
            const bool refuses =
                control.role == ControlRole::CardButton || control.role == ControlRole::Token;
            return {!refuses, &control};
        }
    }
    return {true, nullptr};
}

} // namespace zarnavia
