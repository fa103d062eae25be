// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zarnavia {

struct RgbColour
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend constexpr bool operator==(const RgbColour &, const RgbColour &) = default;
};

namespace detail {
constexpr int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

constexpr int hexByte(std::string_view two)
{
    const int high = hexDigit(two[0]);
    const int low = hexDigit(two[1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}
} // namespace detail

// Reads the layout's colour notation "&H00BBGGRR&": eight hex digits between &H and &, in the order
// 00, blue, green, red. Anything else, a system colour (high byte other than 00) included, gives nullopt.
constexpr std::optional<RgbColour> parseLayoutColour(std::string_view text)
{
    if (text.size() != 11 || text.substr(0, 2) != "&H" || text.back() != '&')
        return std::nullopt;
    const int bytes[4] = {detail::hexByte(text.substr(2, 2)), detail::hexByte(text.substr(4, 2)),
                          detail::hexByte(text.substr(6, 2)), detail::hexByte(text.substr(8, 2))};
    if (bytes[0] != 0 || bytes[1] < 0 || bytes[2] < 0 || bytes[3] < 0)
        return std::nullopt;
    return RgbColour{std::uint8_t(bytes[3]), std::uint8_t(bytes[2]), std::uint8_t(bytes[1])};
}

// The same for the tables: a malformed colour literal does not compile.
consteval RgbColour layoutColour(std::string_view text)
{
    const std::optional<RgbColour> colour = parseLayoutColour(text);
    if (!colour)
        throw "malformed layout colour";
    return *colour;
}

// Mixes a towards b; amount 0 gives a, 1 gives b.
constexpr RgbColour mixed(RgbColour a, RgbColour b, double amount)
{
    const auto channel = [amount](std::uint8_t from, std::uint8_t to) {
        return std::uint8_t(from + (to - from) * amount + 0.5);
    };
    return {channel(a.red, b.red), channel(a.green, b.green), channel(a.blue, b.blue)};
}

} // namespace zarnavia
