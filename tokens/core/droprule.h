// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/core/twiprect.h"
#include "tokens/core/tokentable.h"

#include <span>
#include <string_view>

namespace zarnavia {

enum class ControlRole { CardButton, Token, PanelOverSquares, Square, PanelUnderSquares };

// One child of the window in its stacking.
struct StackedControl
{
    std::string_view control;
    ControlRole role;
    TwipRect rect; // for a token, where it starts
};

struct DropVerdict
{
    bool accepted;
    const StackedControl *under; // the topmost control under the point, an entry of the stacking;
                                 // nullptr over the bare board or outside
};

// Which control takes a drop at `point` (client twips). `stacking` lists the window's children from the
// top down; `tokens` holds the tokens' current rectangles in the order of kTokens. Buttons and tokens
// refuse the drop, and so does anything outside the client area; the window's surface takes it, squares
// and panels included, since they take no input.
DropVerdict dropVerdict(TwipPoint point, std::span<const StackedControl> stacking,
                        std::span<const TwipRect, kTokens.size()> tokens);

} // namespace zarnavia
