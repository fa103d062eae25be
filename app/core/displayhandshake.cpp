// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/displayhandshake.h"

#include <bit>
#include <charconv>
#include <climits>
#include <cstring>

namespace zarnavia {

namespace {

// A whole non-negative decimal number that fits an int, with nothing around it.
std::optional<int> wholeNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

std::uint16_t littleEndian16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint16_t(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t hostOrder32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

} // namespace

std::optional<XDisplayAddress> parseXDisplay(std::string_view name)
{
    XDisplayAddress address;
    if (name.empty() || name.front() == '/')
        return std::nullopt;
    if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos) {
        address.protocol = name.substr(0, slash);
        name.remove_prefix(slash + 1);
    }
    const std::size_t colon = name.rfind(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    address.host = name.substr(0, colon);
    std::string_view number = name.substr(colon + 1);
    std::string_view screen;
    if (const std::size_t dot = number.find('.'); dot != std::string_view::npos) {
        screen = number.substr(dot + 1);
        number = number.substr(0, dot);
        const std::optional<int> screenNumber = wholeNumber(screen);
        if (!screenNumber)
            return std::nullopt;
        address.screen = *screenNumber;
    }
    const std::optional<int> display = wholeNumber(number);
    // The TCP port is 6000 plus the display number, and must fit 16 bits.
    if (!display || *display > 65535 - 6000)
        return std::nullopt;
    address.display = *display;
    return address;
}

XSetupAnswer readXSetupAnswer(std::span<const std::uint8_t> bytes)
{
    // The header: status, reason length, protocol major and minor, length of the rest in 4-byte units.
    constexpr std::size_t kHeader = 8;
    // Of an accepted set-up, the number of screens follows 20 bytes of ids, sizes and lengths.
    constexpr std::size_t kScreensAt = kHeader + 20;
    if (bytes.size() < kHeader)
        return {};
    switch (bytes[0]) {
    case 1:
        if (littleEndian16(bytes, 2) != 11)
            return {XSetupAnswer::Status::Garbled, 0, {}};
        if (bytes.size() <= kScreensAt)
            return {};
        return {XSetupAnswer::Status::Accepted, bytes[kScreensAt], {}};
    case 0: {
        const std::size_t length = bytes[1];
        if (bytes.size() < kHeader + length)
            return {};
        const auto *reason = reinterpret_cast<const char *>(bytes.data() + kHeader);
        std::string words(reason, length);
        while (!words.empty() && (words.back() == '\n' || words.back() == ' '))
            words.pop_back();
        return {XSetupAnswer::Status::Declined, 0, words};
    }
    case 2:
        return {XSetupAnswer::Status::Declined, 0, "the server asks for further authentication"};
    default:
        return {XSetupAnswer::Status::Garbled, 0, {}};
    }
}

std::array<std::uint8_t, 12> waylandSyncRequest()
{
    // Object id, then the message's size in bytes in the high half and the opcode in the low one, then the
    // new id.
    const std::array<std::uint32_t, 3> words{1, 12u << 16 | 0, 2};
    return std::bit_cast<std::array<std::uint8_t, 12>>(words);
}

WaylandAnswer readWaylandAnswer(std::span<const std::uint8_t> bytes)
{
    constexpr std::size_t kHeader = 8;
    if (bytes.size() < kHeader)
        return WaylandAnswer::Incomplete;
    const std::uint32_t object = hostOrder32(bytes, 0);
    const std::uint32_t size = hostOrder32(bytes, 4) >> 16;
    // The callback's done event, or an event of the display itself (an error or the id's release), each a
    // whole message of at least its header.
    if ((object == 1 || object == 2) && size >= kHeader && size % 4 == 0)
        return WaylandAnswer::Answered;
    return WaylandAnswer::Garbled;
}

std::optional<int> parseSocketNumber(std::string_view text)
{
    return wholeNumber(text);
}

} // namespace zarnavia
