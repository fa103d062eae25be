// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/boardlayout.h"
#include "board/twiprect.h"
#include "cards/buttontable.h"
#include "tokens/tokentable.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zarnavia {

enum class ControlRole { CardButton, Token, PanelOverSquares, Square, PanelUnderSquares };

struct StackedControl
{
    std::string_view control;
    ControlRole role;
    TwipRect rect; // for a token, where it starts
};

// The one panel drawn over the squares, and the others under them from the top down.
inline constexpr std::string_view kPanelOverSquares = "Image118";
inline constexpr std::array<std::string_view, 17> kPanelsUnderSquares{
    "Image17", "Image16", "Image15", "Image14", "Image13", "Image12", "Image9",  "Image8", "Image7",
    "Image6",  "Image5",  "Image4",  "Image3",  "Image2",  "Image1",  "Image10", "Image61"};

namespace detail {
// The number at the end of a control name: 21 for "Command21".
constexpr int controlNumber(std::string_view control)
{
    int number = 0;
    for (char c : control)
        if (c >= '0' && c <= '9')
            number = number * 10 + (c - '0');
    return number;
}

inline constexpr std::size_t kStackSize =
    kCardButtons.size() + kTokens.size() + 1 + kSquares.size() + kPanelsUnderSquares.size();

constexpr std::array<StackedControl, kStackSize> makeStacking()
{
    std::array<StackedControl, kStackSize> stack{};
    std::size_t at = 0;
    std::array<CardButton, kCardButtons.size()> buttons = kCardButtons;
    std::sort(buttons.begin(), buttons.end(), [](const CardButton &a, const CardButton &b) {
        return controlNumber(a.control) > controlNumber(b.control);
    });
    for (const CardButton &button : buttons)
        stack[at++] = {button.control, ControlRole::CardButton, button.rect};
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

// Every child of the window, from the top of the stack down. The stacking never changes while running.
inline constexpr std::array<StackedControl, detail::kStackSize> kStacking = detail::makeStacking();

} // namespace zarnavia
