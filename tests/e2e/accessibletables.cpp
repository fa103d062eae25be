// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints, as one JSON object, what a screen reader should find in the game: the flags' and the buttons'
// accessible names and the cards they open, straight from the tables. The accessibility test reads it.

#include "cards/core/buttontable.h"
#include "cards/core/cardtable.h"
#include "tokens/core/tokentable.h"

#include <cstdio>
#include <string_view>

namespace {

void printString(std::string_view text)
{
    std::putchar('"');
    for (const char c : text) {
        if (c == '"' || c == '\\')
            std::printf("\\%c", c);
        else if (static_cast<unsigned char>(c) < 0x20)
            std::printf("\\u%04x", static_cast<unsigned>(c));
        else
            std::putchar(c);
    }
    std::putchar('"');
}

void printCard(const zarnavia::EventCard *card)
{
    if (card == nullptr) {
        std::printf("null");
        return;
    }
    std::printf("{\"square\": ");
    if (card->square)
        std::printf("%d", *card->square);
    else
        std::printf("null");
    std::printf(", \"title\": ");
    printString(card->title);
    std::printf(", \"text\": ");
    printString(card->text);
    std::putchar('}');
}

} // namespace

int main()
{
    using namespace zarnavia;
    std::printf("{\"flags\": [");
    for (std::size_t i = 0; i < kTokens.size(); ++i) {
        std::printf(i == 0 ? "\n  " : ",\n  ");
        printString(kTokens[i].accessibleName);
    }
    std::printf("],\n\"buttons\": [");
    for (std::size_t i = 0; i < kCardButtons.size(); ++i) {
        const CardButton &button = kCardButtons[i];
        std::printf(i == 0 ? "\n  {\"name\": " : ",\n  {\"name\": ");
        printString(button.accessibleName);
        std::printf(", \"description\": ");
        printString(button.accessibleDescription);
        std::printf(", \"tabIndex\": %d, \"closesGame\": %s, \"card\": ", button.tabIndex,
                    button.action == ButtonAction::CloseGame ? "true" : "false");
        printCard(cardForButton(button.control));
        std::putchar('}');
    }
    std::printf("]}\n");
    return 0;
}
