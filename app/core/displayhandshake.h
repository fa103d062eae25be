// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zarnavia {

// How long the start waits at most for each display server to answer, in milliseconds.
inline constexpr int kDisplayDeadlineMs = 3000;

// An X display name as libxcb reads it, [protocol/]host:display[.screen]; a name that starts with '/' is a
// socket path instead, which this does not read.
struct XDisplayAddress
{
    std::string protocol; // empty, "unix", "tcp", "inet" or "inet6"
    std::string host;     // empty or "unix" for the local socket
    int display = 0;
    int screen = 0;

    friend bool operator==(const XDisplayAddress &, const XDisplayAddress &) = default;
};

// The address that `name` names, or nothing when libxcb would refuse the name.
std::optional<XDisplayAddress> parseXDisplay(std::string_view name);

// The X11 connection set-up that asks for no authorisation, little-endian, protocol 11.0.
inline constexpr std::array<std::uint8_t, 12> kXSetupRequest{'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// What the first bytes of an X server's answer to kXSetupRequest say.
struct XSetupAnswer
{
    enum class Status { Incomplete, Accepted, Declined, Garbled };
    Status status = Status::Incomplete;
    int screens = 0;    // Accepted: how many screens the server has
    std::string reason; // Declined: the server's own words
};

// Reads the answer from its first bytes; Incomplete until enough of them have come to decide.
XSetupAnswer readXSetupAnswer(std::span<const std::uint8_t> bytes);

// wl_display.sync (object 1, opcode 0) asking for a callback with the new id 2, in the host's byte order,
// as the Wayland wire format is.
std::array<std::uint8_t, 12> waylandSyncRequest();

// What the first bytes of a compositor's answer to waylandSyncRequest say.
enum class WaylandAnswer { Incomplete, Answered, Garbled };
WaylandAnswer readWaylandAnswer(std::span<const std::uint8_t> bytes);

// The file descriptor that WAYLAND_SOCKET names, read as libwayland reads it (a whole decimal number), or
// nothing when it names none.
std::optional<int> parseSocketNumber(std::string_view text);

} // namespace zarnavia
