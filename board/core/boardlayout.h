// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/core/rgbcolour.h"
#include "board/core/twiprect.h"

#include <array>
#include <optional>
#include <string_view>

namespace zarnavia {

// Describes a 100-square board as compile-time tables: where the squares and picture panels lie in
// twips, how they look, and which panel covers which. The functions are lookups into these
// constants, so nothing here changes at run time and calls may come in any order. A square is
// reached by its number, and its kind then picks its look; panels, their texts and the stacking
// refer to one another by control name, which two static assertions check during compilation. The
// order of these enumerators is also the row order of kSquareLooks, so the two must change
// together.
enum class SquareKind { Plain, Penalty, Bonus, Start, Finish };

struct BoardSquare
{
    int number; // 1 (START) to 100 (FINISH)
    // The digits here are not the square's number: square 2 is Image11 and square 14 is Image117.
    // Panels take their names from the same ImageN series, so a name alone does not tell a square
    // from a panel.
    std::string_view control;
    // In twips. Along a straight run such as squares 2 to 13 the left edges are 480 apart: 375 of
    // square and 105 of gap.
    TwipRect rect;
    SquareKind kind;
};

// How a square's picture is drawn; every length is a fraction of the picture's height.
struct SquareLook
{
    // Repeats the row's position in kSquareLooks; squareLook goes by that position and does not
    // compare this field.
    SquareKind kind;
    RgbColour fill;
    bool framed; // a green frame inset from the edges, for START and FINISH
};

struct SquareNumberLook
{
    const char *family;
    bool bold;
    RgbColour colour;
    double height;   // the font's pixel size as a fraction of the picture's height
    double baseline; // from the picture's top, as a fraction of its height
};

struct SquareFrameLook
{
    RgbColour colour;
    double inset;            // from each edge, as a fraction of the picture's height
    // Measured against the side that remains after the inset is taken off both edges, so a larger
    // inset also thins the frame.
    double widthOfInnerSide; // frame width as a fraction of the inset square's side
};

// One illustration, tied to its square by number, and to its texts and its place in the stacking
// by control name. Renaming a control therefore means changing kPanelTexts and the stacking names
// as well.
struct PicturePanel
{
    std::string_view control;
    TwipRect rect;
    int square;               // the Penalty or Bonus square it illustrates
    std::string_view picture; // resource path of its SVG, whose user units are the panel's twips
};

// A line of text drawn over a panel's picture: its label, such as the year of the invention, or letters
// that belong to the picture. The pictures themselves hold no text.
struct PanelText
{
    // Must equal the control of a row in kPanels, or textsOnPanels fails the build.
    std::string_view panel; // the panel's control
    // The view's length counts bytes, not letters: a Cyrillic letter takes two.
    std::string_view text;  // UTF-8
    // Relative to the panel, so moving the panel's rect carries its texts along. The text 18 on
    // Image1 lands on the board at 4800 + 245 = 5045 across and 5400 + 1170 = 6570 down.
    TwipPoint baseline;     // the middle of the text's baseline, from the panel's top-left corner
    double height;          // the font's pixel size, in twips
    RgbColour colour;
};

// Family and weight are shared by the panel texts; size and colour differ from text to text and so
// sit in PanelText.
struct PanelTextLook
{
    const char *family;
    bool bold;
};

// The colour of the board wherever no square or picture covers it.
inline constexpr RgbColour kBoardBackground = layoutColour("&H00ADB6C2&");

// On a 375-twip square the font is 0.61 * 375 = 228.75 twips high, and its baseline lies 0.74 *
// 375 = 277.5 twips below the top.
inline constexpr SquareNumberLook kSquareNumber{"Times New Roman", true, {0, 0, 128}, 0.61, 0.74};
inline constexpr SquareFrameLook kSquareFrame{{78, 190, 131}, 0.04, 1.0 / 12.0};

// Rows must follow the order of SquareKind, because squareLook uses the enumerator's value as the
// index: Bonus is 2, so it has to be the third row. Start and Finish share Plain's fill and differ
// from it by the frame.
inline constexpr std::array<SquareLook, 5> kSquareLooks{{
    {SquareKind::Plain, {255, 255, 205}, false},
    {SquareKind::Penalty, {255, 0, 0}, false},
    {SquareKind::Bonus, {78, 190, 131}, false},
    {SquareKind::Start, {255, 255, 205}, true},
    {SquareKind::Finish, {255, 255, 205}, true},
}};

// Width over height of the picture drawn into square 100's rectangle, which stretches it about twice as wide.
inline constexpr double kFinishPictureAspect = 1.2;

// Rows must run from 1 to 100 without gaps or swaps, since squareByNumber takes row number - 1 and
// does not compare the number field. With rows 7 and 8 swapped, asking for 7 would return a Plain
// square and 8 a Penalty. Squares measure 375 by 375 except 1 and 100.
inline constexpr std::array<BoardSquare, 100> kSquares{{
    {1, "Image18", {2400, 6720, 615, 615}, SquareKind::Start},
    {2, "Image11", {3120, 6960, 375, 375}, SquareKind::Plain},
    {3, "Image19", {3600, 6960, 375, 375}, SquareKind::Plain},
    {4, "Image20", {4080, 6960, 375, 375}, SquareKind::Plain},
    {5, "Image21", {4560, 6960, 375, 375}, SquareKind::Plain},
    {6, "Image22", {5040, 6960, 375, 375}, SquareKind::Plain},
    {7, "Image23", {5520, 6960, 375, 375}, SquareKind::Penalty},
    {8, "Image24", {6000, 6960, 375, 375}, SquareKind::Plain},
    {9, "Image25", {6480, 6960, 375, 375}, SquareKind::Plain},
    {10, "Image26", {6960, 6960, 375, 375}, SquareKind::Plain},
    {11, "Image27", {7440, 6960, 375, 375}, SquareKind::Plain},
    {12, "Image28", {7920, 6960, 375, 375}, SquareKind::Plain},
    {13, "Image29", {8400, 6960, 375, 375}, SquareKind::Plain},
    {14, "Image117", {8400, 6480, 375, 375}, SquareKind::Bonus},
    {15, "Image116", {8160, 6000, 375, 375}, SquareKind::Plain},
    {16, "Image115", {8640, 5760, 375, 375}, SquareKind::Plain},
    {17, "Image114", {9120, 5760, 375, 375}, SquareKind::Plain},
    {18, "Image113", {9600, 5760, 375, 375}, SquareKind::Plain},
    {19, "Image112", {10080, 5760, 375, 375}, SquareKind::Plain},
    {20, "Image111", {10560, 5760, 375, 375}, SquareKind::Plain},
    {21, "Image110", {10560, 5280, 375, 375}, SquareKind::Plain},
    {22, "Image109", {10560, 4800, 375, 375}, SquareKind::Plain},
    {23, "Image108", {10560, 4320, 375, 375}, SquareKind::Plain},
    {24, "Image107", {10080, 4320, 375, 375}, SquareKind::Plain},
    {25, "Image106", {9600, 4320, 375, 375}, SquareKind::Plain},
    {26, "Image105", {9120, 4320, 375, 375}, SquareKind::Bonus},
    {27, "Image42", {8640, 4320, 375, 375}, SquareKind::Plain},
    {28, "Image85", {8160, 4320, 375, 375}, SquareKind::Penalty},
    {29, "Image44", {7680, 4320, 375, 375}, SquareKind::Plain},
    {30, "Image45", {7200, 4320, 375, 375}, SquareKind::Plain},
    {31, "Image83", {6720, 4560, 375, 375}, SquareKind::Penalty},
    {32, "Image41", {6240, 4920, 375, 375}, SquareKind::Plain},
    {33, "Image40", {5760, 4920, 375, 375}, SquareKind::Plain},
    {34, "Image39", {5280, 4920, 375, 375}, SquareKind::Plain},
    {35, "Image38", {4800, 4920, 375, 375}, SquareKind::Plain},
    {36, "Image37", {4320, 4800, 375, 375}, SquareKind::Plain},
    {37, "Image84", {3840, 4800, 375, 375}, SquareKind::Bonus},
    {38, "Image36", {3360, 4920, 375, 375}, SquareKind::Plain},
    {39, "Image35", {2880, 4920, 375, 375}, SquareKind::Plain},
    {40, "Image34", {2400, 4920, 375, 375}, SquareKind::Plain},
    {41, "Image82", {2040, 5400, 375, 375}, SquareKind::Penalty},
    {42, "Image33", {1560, 5520, 375, 375}, SquareKind::Plain},
    {43, "Image43", {1080, 5520, 375, 375}, SquareKind::Plain},
    {44, "Image46", {600, 5520, 375, 375}, SquareKind::Plain},
    {45, "Image88", {120, 5400, 375, 375}, SquareKind::Penalty},
    {46, "Image47", {120, 4920, 375, 375}, SquareKind::Plain},
    {47, "Image48", {120, 4440, 375, 375}, SquareKind::Plain},
    {48, "Image49", {120, 3960, 375, 375}, SquareKind::Plain},
    {49, "Image50", {120, 3480, 375, 375}, SquareKind::Plain},
    {50, "Image81", {600, 3360, 375, 375}, SquareKind::Bonus},
    {51, "Image51", {1080, 3000, 375, 375}, SquareKind::Plain},
    {52, "Image52", {1560, 3000, 375, 375}, SquareKind::Plain},
    {53, "Image53", {2040, 3240, 375, 375}, SquareKind::Plain},
    {54, "Image54", {2520, 3360, 375, 375}, SquareKind::Plain},
    {55, "Image55", {3000, 3240, 375, 375}, SquareKind::Plain},
    {56, "Image62", {3480, 3240, 375, 375}, SquareKind::Penalty},
    {57, "Image56", {3960, 3120, 375, 375}, SquareKind::Plain},
    {58, "Image57", {4440, 3360, 375, 375}, SquareKind::Plain},
    {59, "Image86", {4920, 3360, 375, 375}, SquareKind::Bonus},
    {60, "Image58", {5400, 3000, 375, 375}, SquareKind::Plain},
    {61, "Image59", {5880, 2520, 375, 375}, SquareKind::Plain},
    {62, "Image60", {6360, 2400, 375, 375}, SquareKind::Plain},
    {63, "Image104", {6840, 2400, 375, 375}, SquareKind::Plain},
    {64, "Image103", {7320, 2400, 375, 375}, SquareKind::Plain},
    {65, "Image102", {7800, 2400, 375, 375}, SquareKind::Penalty},
    {66, "Image101", {8280, 2400, 375, 375}, SquareKind::Plain},
    {67, "Image100", {8760, 2880, 375, 375}, SquareKind::Plain},
    {68, "Image99", {9120, 2400, 375, 375}, SquareKind::Plain},
    {69, "Image98", {9120, 1920, 375, 375}, SquareKind::Plain},
    {70, "Image97", {9600, 1920, 375, 375}, SquareKind::Plain},
    {71, "Image96", {10080, 1800, 375, 375}, SquareKind::Plain},
    {72, "Image95", {10560, 1800, 375, 375}, SquareKind::Bonus},
    {73, "Image94", {10560, 1320, 375, 375}, SquareKind::Penalty},
    {74, "Image93", {10560, 840, 375, 375}, SquareKind::Plain},
    {75, "Image92", {10560, 360, 375, 375}, SquareKind::Plain},
    {76, "Image91", {10080, 240, 375, 375}, SquareKind::Plain},
    {77, "Image89", {9600, 240, 375, 375}, SquareKind::Plain},
    {78, "Image90", {9120, 240, 375, 375}, SquareKind::Plain},
    {79, "Image80", {8640, 240, 375, 375}, SquareKind::Plain},
    {80, "Image79", {8160, 240, 375, 375}, SquareKind::Bonus},
    {81, "Image78", {7680, 240, 375, 375}, SquareKind::Plain},
    {82, "Image77", {7200, 240, 375, 375}, SquareKind::Plain},
    {83, "Image76", {6720, 240, 375, 375}, SquareKind::Plain},
    {84, "Image75", {6240, 240, 375, 375}, SquareKind::Plain},
    {85, "Image74", {5760, 240, 375, 375}, SquareKind::Plain},
    {86, "Image73", {5280, 240, 375, 375}, SquareKind::Plain},
    {87, "Image72", {4800, 240, 375, 375}, SquareKind::Penalty},
    {88, "Image71", {4800, 720, 375, 375}, SquareKind::Plain},
    {89, "Image70", {4440, 1200, 375, 375}, SquareKind::Penalty},
    {90, "Image69", {3960, 1440, 375, 375}, SquareKind::Plain},
    {91, "Image68", {3480, 1440, 375, 375}, SquareKind::Plain},
    {92, "Image67", {3000, 1440, 375, 375}, SquareKind::Plain},
    {93, "Image66", {2520, 1440, 375, 375}, SquareKind::Plain},
    {94, "Image65", {2040, 1320, 375, 375}, SquareKind::Penalty},
    {95, "Image64", {1560, 1320, 375, 375}, SquareKind::Plain},
    {96, "Image63", {1080, 1200, 375, 375}, SquareKind::Plain},
    {97, "Image32", {600, 1080, 375, 375}, SquareKind::Plain},
    {98, "Image31", {120, 840, 375, 375}, SquareKind::Plain},
    {99, "Image30", {120, 360, 375, 375}, SquareKind::Plain},
    {100, "Image87", {600, 240, 1455, 615}, SquareKind::Finish},
}};

// Holds one panel for each Penalty or Bonus square, 11 and 7 of them, in rising order of square;
// changing a square's kind may call for a change here. Row order does not set the drawing order,
// which comes from the stacking names below. Resizing a rect breaks its match with the SVG's user
// units unless the picture is changed too.
inline constexpr std::array<PicturePanel, 18> kPanels{{
    {"Image1", {4800, 5400, 1095, 1335}, 7, ":/panels/image1.svg"},
    {"Image5", {9120, 6200, 2175, 1095}, 14, ":/panels/image5.svg"},
    {"Image6", {8880, 4800, 1455, 855}, 26, ":/panels/image6.svg"},
    {"Image4", {6240, 5040, 1815, 1695}, 28, ":/panels/image4.svg"},
    {"Image8", {5520, 3360, 975, 1455}, 31, ":/panels/image8.svg"},
    {"Image3", {2640, 5400, 1815, 1335}, 37, ":/panels/image3.svg"},
    {"Image2", {120, 6120, 1935, 1335}, 41, ":/panels/image2.svg"},
    {"Image10", {600, 3600, 2055, 1815}, 45, ":/panels/image10.svg"},
    {"Image12", {120, 1560, 1335, 1695}, 50, ":/panels/image12.svg"},
    {"Image61", {3120, 3630, 1455, 1335}, 56, ":/panels/image61.svg"},
    {"Image118", {4360, 1800, 1335, 1575}, 59, ":/panels/image118.svg"},
    {"Image7", {7080, 2880, 1575, 1335}, 65, ":/panels/image7.svg"},
    {"Image9", {9360, 2400, 1575, 1815}, 72, ":/panels/image9.svg"},
    {"Image16", {9050, 720, 1455, 975}, 73, ":/panels/image16.svg"},
    {"Image15", {7080, 960, 1935, 975}, 80, ":/panels/image15.svg"},
    {"Image14", {5280, 720, 1815, 1335}, 87, ":/panels/image14.svg"},
    {"Image17", {2400, 120, 1935, 1320}, 89, ":/panels/image17.svg"},
    {"Image13", {1920, 1880, 1935, 1335}, 94, ":/panels/image13.svg"},
}};

inline constexpr PanelTextLook kPanelTextLook{"Times New Roman", true};

// The same navy as the square numbers.
inline constexpr RgbColour kNavyText{0, 0, 128};
inline constexpr RgbColour kSlateText{51, 51, 153};

// A panel may have several rows or none: Image6 has its year and four letters set like compass
// points, while Image2, Image61 and Image118 have no text. The year on Image1 is split into two
// rows on one baseline, their middles 850 - 245 = 605 twips apart.
inline constexpr std::array<PanelText, 20> kPanelTexts{{
    {"Image1", "18", {245, 1170}, 230, kNavyText},
    {"Image1", "79", {850, 1170}, 230, kNavyText},
    {"Image5", "1877", {1110, 712}, 250, {255, 255, 153}},
    {"Image6", "1269", {1095, 490}, 220, kSlateText},
    {"Image6", "С", {420, 196}, 175, {0, 0, 0}},
    {"Image6", "З", {150, 488}, 175, {0, 0, 0}},
    {"Image6", "В", {692, 488}, 175, {0, 0, 0}},
    {"Image6", "Ю", {420, 780}, 175, {0, 0, 0}},
    {"Image4", "1895", {390, 1330}, 230, kSlateText},
    {"Image8", "1853", {487, 1375}, 230, kSlateText},
    {"Image3", "1907", {435, 1230}, 230, kNavyText},
    {"Image10", "1769", {1560, 205}, 205, kNavyText},
    {"Image12", "1783", {600, 1585}, 205, kNavyText},
    {"Image7", "1609", {400, 215}, 205, kNavyText},
    {"Image9", "1817", {785, 1720}, 205, kNavyText},
    {"Image16", "1896", {1082.5, 182}, 205, kNavyText},
    {"Image15", "1900", {1010, 425}, 205, kNavyText},
    {"Image14", "III век до н.э.", {907.5, 1247}, 160, kNavyText},
    {"Image17", "1907", {1565, 200}, 205, kNavyText},
    {"Image13", "1825", {375, 200}, 205, kNavyText},
}};

// How the panels stack with the squares: the one panel drawn over the squares, and the others under
// them from the top down.
inline constexpr std::string_view kPanelOverSquares = "Image118";
// Topmost first, so painting from back to front means walking it in reverse. The order matters
// where panels overlap: Image14 ends at 5280 + 1815 = 7095 and Image15 starts at 7080, so Image15,
// listed earlier, covers a strip 15 twips wide. Image118 stays out of this list; its rect covers
// the left 295 twips of square 60.
inline constexpr std::array<std::string_view, 17> kPanelsUnderSquares{
    "Image17", "Image16", "Image15", "Image14", "Image13", "Image12", "Image9",  "Image8", "Image7",
    "Image6",  "Image5",  "Image4",  "Image3",  "Image2",  "Image1",  "Image10", "Image61"};

// The square with that number, or nullptr outside 1 to 100.
constexpr const BoardSquare *squareByNumber(int number)
{
    // The range test comes first, so 0, negative numbers and 101 give nullptr without touching the
    // array, while 100 reads index 99. The cast keeps the comparison signed. The pointer refers to
    // the constant table and stays valid for the whole run.
    return number >= 1 && number <= int(kSquares.size()) ? &kSquares[number - 1] : nullptr;
}

// Plain for numbers outside 1 to 100, which name no square.
constexpr SquareKind squareKind(int number)
{
    // Shares the range check of squareByNumber. Both 2 and 101 end up as Plain, so a caller that
    // must tell a plain square from a bad number should call squareByNumber itself.
    const BoardSquare *square = squareByNumber(number);
    return square ? square->kind : SquareKind::Plain;
}

constexpr const SquareLook &squareLook(SquareKind kind)
{
    // There is no range check: kind must be one of the five enumerators. The result refers to the
    // table's own row, not a copy.
    return kSquareLooks[std::size_t(kind)];
}

constexpr const PicturePanel *panelByControl(std::string_view control)
{
    // Compares whole names, case included, and stops at the first match. A square's control such
    // as Image18 yields nullptr, because only panels are searched.
    for (const PicturePanel &panel : kPanels)
        if (panel.control == control)
            return &panel;
    return nullptr;
}

constexpr bool panelHasTexts(std::string_view control)
{
    // A false result covers both a panel without texts, such as Image2, and a name that is no
    // panel; panelByControl tells the two apart.
    for (const PanelText &text : kPanelTexts)
        if (text.panel == control)
            return true;
    return false;
}

namespace detail {
// Every text stands on a panel.
constexpr bool textsOnPanels()
{
    for (const PanelText &text : kPanelTexts) {
        bool found = false;
        // Only panels count as a match, so a text that names a square's control, such as Image19,
        // fails just like a misspelt name.
        for (const PicturePanel &panel : kPanels)
            found |= panel.control == text.panel;
        if (!found)
            return false;
    }
    return true;
}
static_assert(textsOnPanels());

// Every panel stands exactly once in the stacking.
constexpr bool panelsStackOnce()
{
    for (const PicturePanel &panel : kPanels) {
        // The comparison counts as 0 or 1. Image118 starts at 1 and must not appear in the list as
        // well; another panel starts at 0 and needs exactly one match there.
        int seen = panel.control == kPanelOverSquares;
        for (std::string_view under : kPanelsUnderSquares)
            seen += panel.control == under;
        if (seen != 1)
            return false;
    }
    // The loop looks from the panels to the stacking, so it would not notice a stacked name that
    // has no panel. With distinct panel names, equal totals, 17 + 1 = 18, rule that out.
    return kPanelsUnderSquares.size() + 1 == kPanels.size();
}
// A new panel needs its name in kPanelsUnderSquares as well as its row in kPanels, with both array
// sizes raised, or the build stops here.
static_assert(panelsStackOnce());
} // namespace detail

} // namespace zarnavia
