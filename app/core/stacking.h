// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/core/boardlayout.h"
#include "cards/core/buttontable.h"
#include "tokens/core/droprule.h"
#include "tokens/core/tokentable.h"

#include <array>

namespace zarnavia {

namespace detail {
inline constexpr std::size_t kStackSize =
    kButtonStacking.size() + kTokens.size() + 1 + kSquares.size() + kPanelsUnderSquares.size();

// The card column over the flags, the flags over the panel that stands over the squares, and that over
// the squares and the other panels: each subsystem's own order kept within its layer.
constexpr std::array<StackedControl, kStackSize> makeStacking()
{
    std::array<StackedControl, kStackSize> stack{};
    std::size_t at = 0;
    for (std::string_view button : kButtonStacking)
        stack[at++] = {button, ControlRole::CardButton, buttonByControl(button)->rect};
    for (auto token = kTokens.rbegin(); token != kTokens.rend(); ++token)
        stack[at++] = {token->control, ControlRole::Token, token->start};
    stack[at++] = {kPanelOverSquares, ControlRole::PanelOverSquares, panelByControl(kPanelOverSquares)->rect};
    for (const BoardSquare &square : kSquares)
        stack[at++] = {square.control, ControlRole::Square, square.rect};
    for (std::string_view name : kPanelsUnderSquares)
        stack[at++] = {name, ControlRole::PanelUnderSquares, panelByControl(name)->rect};
    return stack;
}
} // namespace detail

// Every child of the window, from the top of the stack down, for the drop rule. The stacking never changes
// while running.
inline constexpr std::array<StackedControl, detail::kStackSize> kStacking = detail::makeStacking();

} // namespace zarnavia
