// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include <sys/socket.h>

namespace zarnavia {

// A point in time on the steady clock that a wait must not pass.
class Deadline
{
public:
    explicit Deadline(int milliseconds)
        : m_end(std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds))
    {}
    // Milliseconds left, rounded up, 0 once passed.
    int remainingMs() const;

private:
    std::chrono::steady_clock::time_point m_end;
};

struct Exchange
{
    enum class Outcome {
        Answered, // `complete` held
        Refused,  // the connection failed, or the peer closed it before answering in full
        Silent,   // the deadline passed
    };
    Outcome outcome = Outcome::Refused;
    int error = 0;                   // Refused: errno of the failed call, 0 when the peer closed
    std::vector<std::uint8_t> bytes; // what came back
};

// Connects a stream socket to `address` without blocking, sends `request` and reads the answer until
// `complete(bytes read so far)` holds, the peer closes or the deadline passes. Never raises SIGPIPE.
Exchange exchangeBefore(const sockaddr *address, socklen_t length, std::span<const std::uint8_t> request,
                        const std::function<bool(std::span<const std::uint8_t>)> &complete,
                        const Deadline &deadline);

} // namespace zarnavia
