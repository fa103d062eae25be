// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/core/twiprect.h"

#include <array>
#include <optional>
#include <string_view>

namespace zarnavia {

struct Token
{
    std::string_view control;
    TwipRect start;                  // where it stands when the game opens; the size never changes
    std::string_view picture;        // resource path of its SVG
    std::string_view accessibleName; // UTF-8
};

// In stacking order from the bottom: Img3 is drawn over Img2, and Img2 over Img1.
inline constexpr std::array<Token, 3> kTokens{{
    {"Img1", {1800, 6000, 495, 615}, ":/tokens/img1.svg", "Синий флажок"},
    {"Img2", {1800, 6240, 495, 615}, ":/tokens/img2.svg", "Зелёный флажок"},
    {"Img3", {1800, 6480, 495, 615}, ":/tokens/img3.svg", "Жёлто-красный флажок"},
}};

// Where the token named `control` stands in kTokens; nullopt for any other name.
constexpr std::optional<std::size_t> tokenIndex(std::string_view control)
{
    for (std::size_t i = 0; i < kTokens.size(); ++i)
        if (kTokens[i].control == control)
            return i;
    return std::nullopt;
}

// The copy of a flag that shows, during a drag, where it will land: 0 is invisible, 1 opaque.
inline constexpr double kDragCopyOpacity = 0.5;

// Where a token lands when dropped with the pointer at `drop`, in twips: the pointer ends at the middle of
// its width, a quarter of the way down. Fractions are kept and nothing clamps the result.
TwipPoint tokenDropPosition(TwipPoint drop, double width, double height);

// The token's rectangle after a drop at `drop`; its size is unchanged.
TwipRect droppedRect(const TwipRect &token, TwipPoint drop);

} // namespace zarnavia
