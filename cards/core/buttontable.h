// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/core/rgbcolour.h"
#include "board/core/twiprect.h"

#include <array>
#include <string_view>

namespace zarnavia {

enum class ButtonAction { ShowCard, CloseGame };

struct CardButton
{
    std::string_view control;
    std::string_view caption;
    TwipRect rect;
    RgbColour face;
    double fontPoints;        // at 96 dots per inch
    std::string_view toolTip; // empty for none
    int tabIndex;
    ButtonAction action;
    std::string_view accessibleName;        // UTF-8
    std::string_view accessibleDescription; // UTF-8

    // The font size in device-independent pixels, the nearest to fontPoints at 96 dots per inch, so that
    // the layout ignores the screen's dpi.
    constexpr int fontPixels() const { return int(fontPoints * 96 / 72 + 0.5); }
};

struct ButtonLook
{
    const char *family;
    bool bold;
    RgbColour border;
    int borderWidth; // logical pixels
    RgbColour focus;
    int focusWidth; // logical pixels; the focus frame replaces the border
    RgbColour hover;
    double hoverAmount; // how far the face mixes towards `hover` under the pointer, 0 to 1
    RgbColour pressed;
    double pressedAmount; // how far the face mixes towards `pressed` while held down, 0 to 1
};

inline constexpr ButtonLook kButtonLook{"Times New Roman", true, {64, 64, 64}, 1,  {0, 0, 0}, 2,
                                        {255, 255, 255},   0.35, {0, 0, 0},    0.2};

// The face of `button` in a state: darker while held down, else lighter under the pointer.
constexpr RgbColour buttonFace(const CardButton &button, bool down, bool hovered)
{
    if (down)
        return mixed(button.face, kButtonLook.pressed, kButtonLook.pressedAmount);
    if (hovered)
        return mixed(button.face, kButtonLook.hover, kButtonLook.hoverAmount);
    return button.face;
}

// The frame drawn inside a button's edges: the focus frame while it has the focus, else the border.
struct ButtonFrame
{
    RgbColour colour;
    int width; // logical pixels
};

constexpr ButtonFrame buttonFrame(bool focused)
{
    return focused ? ButtonFrame{kButtonLook.focus, kButtonLook.focusWidth}
                   : ButtonFrame{kButtonLook.border, kButtonLook.borderWidth};
}

namespace detail {
inline constexpr double kButtonLeft = 11160;
inline constexpr double kButtonWidth = 495;
inline constexpr double kButtonHeight = 375;
inline constexpr RgbColour kEventFace = layoutColour("&H00CDD1DC&");
inline constexpr RgbColour kRedFace = layoutColour("&H000000FF&");

inline constexpr std::string_view kEventDescription = "Открывает карточку клетки с этим номером";

constexpr CardButton eventButton(std::string_view control, std::string_view caption, double top, int tabIndex,
                                 std::string_view accessibleName, RgbColour face = kEventFace,
                                 std::string_view accessibleDescription = kEventDescription)
{
    return {control,
            caption,
            {kButtonLeft, top, kButtonWidth, kButtonHeight},
            face,
            11.25,
            {},
            tabIndex,
            ButtonAction::ShowCard,
            accessibleName,
            accessibleDescription};
}
} // namespace detail

// Top to bottom down the right edge of the window; each overlaps the one above it by 15 twips.
inline constexpr std::array<CardButton, 21> kCardButtons{{
    detail::eventButton("Command1", "7", 0, 0, "Карточка клетки 7"),
    detail::eventButton("Command2", "14", 360, 1, "Карточка клетки 14"),
    detail::eventButton("Command3", "26", 720, 2, "Карточка клетки 26"),
    detail::eventButton("Command4", "28", 1080, 3, "Карточка клетки 28"),
    detail::eventButton("Command5", "31", 1440, 4, "Карточка клетки 31"),
    detail::eventButton("Command6", "37", 1800, 5, "Карточка клетки 37"),
    detail::eventButton("Command7", "41", 2160, 6, "Карточка клетки 41"),
    detail::eventButton("Command8", "45", 2520, 7, "Карточка клетки 45"),
    detail::eventButton("Command9", "50", 2880, 8, "Карточка клетки 50"),
    detail::eventButton("Command10", "56", 3240, 9, "Карточка клетки 56"),
    detail::eventButton("Command11", "59", 3600, 10, "Карточка клетки 59"),
    detail::eventButton("Command12", "65", 3960, 11, "Карточка клетки 65"),
    detail::eventButton("Command13", "72", 4320, 12, "Карточка клетки 72"),
    detail::eventButton("Command14", "73", 4680, 13, "Карточка клетки 73"),
    detail::eventButton("Command15", "80", 5040, 14, "Карточка клетки 80"),
    detail::eventButton("Command16", "87", 5400, 15, "Карточка клетки 87"),
    detail::eventButton("Command17", "89", 5760, 16, "Карточка клетки 89"),
    detail::eventButton("Command18", "94", 6120, 17, "Карточка клетки 94"),
    detail::eventButton("Command19", "100", 6600, 18, "Карточка финиша", detail::kRedFace,
                        "Открывает карточку финиша"),
    {"Command21",
     "?",
     {detail::kButtonLeft, 6960, detail::kButtonWidth, detail::kButtonHeight},
     detail::kRedFace,
     14.25,
     "About",
     20,
     ButtonAction::ShowCard,
     "Справка",
     "Показывает правила игры"},
    {"Command20",
     "X",
     {detail::kButtonLeft, 7320, detail::kButtonWidth, detail::kButtonHeight},
     detail::kRedFace,
     14.25,
     "Close",
     19,
     ButtonAction::CloseGame,
     "Выход из игры",
     "Закрывает игру, ничего не спрашивая"},
}};

// How the buttons stack, from the top down: where two overlap, the higher number stands over the lower.
inline constexpr std::array<std::string_view, kCardButtons.size()> kButtonStacking{
    "Command21", "Command20", "Command19", "Command18", "Command17", "Command16", "Command15",
    "Command14", "Command13", "Command12", "Command11", "Command10", "Command9",  "Command8",
    "Command7",  "Command6",  "Command5",  "Command4",  "Command3",  "Command2",  "Command1"};

constexpr const CardButton *buttonByControl(std::string_view control)
{
    for (const CardButton &button : kCardButtons)
        if (button.control == control)
            return &button;
    return nullptr;
}

namespace detail {
// Every button stands exactly once in the stacking.
constexpr bool buttonsStackOnce()
{
    for (const CardButton &button : kCardButtons) {
        int seen = 0;
        for (std::string_view stacked : kButtonStacking)
            seen += button.control == stacked;
        if (seen != 1)
            return false;
    }
    return true;
}
static_assert(buttonsStackOnce());
} // namespace detail

} // namespace zarnavia
