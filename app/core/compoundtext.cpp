// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/compoundtext.h"

#include <array>
#include <cstdint>
#include <optional>

namespace zarnavia {

namespace {

// The right halves that compound text designates: the initial one, Latin-1, then Cyrillic.
enum class RightHalf { Latin1, Cyrillic, Utf8 };

constexpr std::string_view kDesignateLatin1 = "\x1b-A";
constexpr std::string_view kDesignateCyrillic = "\x1b-L";
constexpr std::string_view kStartUtf8 = "\x1b%G";
constexpr std::string_view kEndUtf8 = "\x1b%@";

// ISO 8859-5's byte for a code point, where it has one.
std::optional<std::uint8_t> iso8859_5(char32_t c)
{
    if (c == 0xA0 || c == 0xAD)
        return std::uint8_t(c);
    if (c == 0xA7)
        return 0xFD;
    if (c == 0x2116)
        return 0xF0;
    if ((c >= 0x401 && c <= 0x40C) || (c >= 0x40E && c <= 0x44F) || (c >= 0x451 && c <= 0x45C) ||
        c == 0x45E || c == 0x45F)
        return std::uint8_t(c - 0x401 + 0xA1);
    return std::nullopt;
}

// The next code point of `text` from `at`, which moves past it; nothing for a byte that starts none.
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t &at)
{
    const auto byte = [&](std::size_t i) { return std::uint8_t(text[i]); };
    const std::uint8_t first = byte(at++);
    if (first < 0x80)
        return first;
    const int length = first >= 0xF0 && first < 0xF8 ? 4 : first >= 0xE0 ? 3 : first >= 0xC2 ? 2 : 0;
    if (length == 0 || first >= 0xF8 || at + std::size_t(length - 1) > text.size())
        return std::nullopt;
    char32_t c = first & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(at) & 0xC0) != 0x80)
            return std::nullopt;
        c = c << 6 | (byte(at++) & 0x3F);
    }
    constexpr std::array<char32_t, 5> kLeast{0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[std::size_t(length)] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    return c;
}

} // namespace

std::string compoundText(std::string_view utf8)
{
    std::string result;
    RightHalf half = RightHalf::Latin1;
    const auto use = [&](RightHalf wanted) {
        if (half == wanted)
            return;
        if (half == RightHalf::Utf8)
            result += kEndUtf8;
        result += wanted == RightHalf::Latin1     ? kDesignateLatin1
                  : wanted == RightHalf::Cyrillic ? kDesignateCyrillic
                                                  : kStartUtf8;
        half = wanted;
    };
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t start = at;
        const std::optional<char32_t> c = nextCodePoint(utf8, at);
        if (!c || (*c < 0x20 && *c != '\t' && *c != '\n') || (*c >= 0x7F && *c < 0xA0))
            continue;
        if (*c < 0x80) {
            // ASCII stays in the left half, which every designation here leaves alone; a UTF-8 segment
            // holds it too.
            if (half == RightHalf::Utf8)
                use(RightHalf::Latin1);
            result += char(*c);
        } else if (const std::optional<std::uint8_t> cyrillic = iso8859_5(*c); cyrillic && *c > 0xFF) {
            use(RightHalf::Cyrillic);
            result += char(*cyrillic);
        } else if (*c <= 0xFF) {
            use(RightHalf::Latin1);
            result += char(*c);
        } else {
            use(RightHalf::Utf8);
            result += utf8.substr(start, at - start);
        }
    }
    if (half == RightHalf::Utf8)
        result += kEndUtf8;
    return result;
}

} // namespace zarnavia
