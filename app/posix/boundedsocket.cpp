// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/posix/boundedsocket.h"

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace zarnavia {

namespace {

// Owns a file descriptor.
class Socket
{
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Waits for `events` on `fd` until the deadline; false when it passed first.
bool waitFor(int fd, short events, const Deadline &deadline)
{
    for (;;) {
        // The remaining time is read anew on each turn, so signals that interrupt poll cannot
        // lengthen the wait.
        pollfd entry{fd, events, 0};
        const int ready = poll(&entry, 1, deadline.remainingMs());
        // Also true for an error or a hang-up; the caller's next call on the socket reports which.
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

int Deadline::remainingMs() const
{
    const auto left = m_end - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero())
        return 0;
    // Rounded up: 0.4 ms left gives 1, where truncation would give 0 and end the wait early.
    return int(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

// Connects, sends the whole request and gathers the reply, all under one deadline. If it passes
// during a wait, the outcome is Silent; a failed system call leaves its errno in `error`. Each
// return closes the socket through its owner.
Exchange exchangeBefore(const sockaddr *address, socklen_t length, std::span<const std::uint8_t> request,
                        const std::function<bool(std::span<const std::uint8_t>)> &complete,
                        const Deadline &deadline)
{
    Exchange result;
    // Non-blocking, so that waiting happens in poll, where the deadline applies. The `::` is
    // needed because the variable hides the function's name.
    const Socket socket(::socket(address->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.fd() < 0) {
        result.error = errno;
        return result;
    }
    if (connect(socket.fd(), address, length) != 0) {
        if (errno != EINPROGRESS && errno != EAGAIN) {
            result.error = errno;
            return result;
        }
        if (!waitFor(socket.fd(), POLLOUT, deadline)) {
            result.outcome = Exchange::Outcome::Silent;
            return result;
        }
        // Writable means just that the connection attempt has ended; SO_ERROR tells whether it
        // succeeded.
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
            result.error = error ? error : errno;
            return result;
        }
    }
    for (std::size_t sent = 0; sent < request.size();) {
        // A send may take part of the request, so the next starts at `sent`. MSG_NOSIGNAL turns a
        // closed peer into an error instead of a SIGPIPE.
        const ssize_t n = send(socket.fd(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += std::size_t(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!waitFor(socket.fd(), POLLOUT, deadline)) {
                result.outcome = Exchange::Outcome::Silent;
                return result;
            }
        } else {
            result.error = errno;
            return result;
        }
    }
    std::uint8_t buffer[512];
    // A stream may split a reply anywhere, so `complete` sees everything gathered so far, at first
    // nothing.
    while (!complete(result.bytes)) {
        const ssize_t n = recv(socket.fd(), buffer, sizeof buffer, 0);
        if (n > 0) {
            result.bytes.insert(result.bytes.end(), buffer, buffer + n);
        } else if (n == 0) {
            // The peer closed before the reply was complete: the outcome keeps its initial value,
            // and the bytes so far are returned.
            return result;
        } else if (errno == EAGAIN || errno == EINTR) {
            if (!waitFor(socket.fd(), POLLIN, deadline)) {
                result.outcome = Exchange::Outcome::Silent;
                return result;
            }
        } else {
            result.error = errno;
            return result;
        }
    }
    result.outcome = Exchange::Outcome::Answered;
    return result;
}

} // namespace zarnavia
