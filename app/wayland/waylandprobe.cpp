// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/displayhandshake.h"
#include "app/displayservers.h"
#include "app/posix/boundedsocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace zarnavia {

namespace {

// Tests whether a Wayland compositor can be reached, by display name or through an open
// descriptor, and reports the result in a DisplayReply. By name, it works out the socket path,
// sends a sync request and reads until answerComplete is content or the deadline passes. By
// descriptor, it only inspects the socket. Both set Refused before the checks that may fail, so an
// early return there need only add a detail.
bool answerComplete(std::span<const std::uint8_t> bytes)
{
    return readWaylandAnswer(bytes) != WaylandAnswer::Incomplete;
}

} // namespace

DisplayReply askWaylandDisplay(std::string_view name, std::string_view runtimeFolder)
{
    DisplayReply reply;
    reply.name = name;
    if (name.empty())
        return reply;
    reply.reach = Reach::Refused;
    // As libwayland finds the socket: an absolute path, or a name in the runtime folder.
    std::string path(name);
    // "wayland-0" with the folder "/run/user/1000" becomes "/run/user/1000/wayland-0"; "/tmp/w"
    // stays as it is and needs no folder.
    if (!name.starts_with('/')) {
        if (runtimeFolder.empty()) {
            reply.detail = "XDG_RUNTIME_DIR is not set";
            return reply;
        }
        path = std::string(runtimeFolder) + '/' + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that exactly fills sun_path is refused too: copy() writes no terminator, so the last
    // byte must stay the zero that the initialiser put there.
    if (path.size() >= sizeof address.sun_path) {
        reply.detail = "the socket's path is too long";
        return reply;
    }
    path.copy(address.sun_path, path.size());
    const Exchange asked = exchangeBefore(reinterpret_cast<const sockaddr *>(&address), sizeof address,
                                          waylandSyncRequest(), answerComplete, Deadline(kDisplayDeadlineMs));
    switch (asked.outcome) {
    case Exchange::Outcome::Refused:
        return reply;
    case Exchange::Outcome::Silent:
        reply.reach = Reach::Silent;
        return reply;
    case Exchange::Outcome::Answered:
        break;
    }
    // Garbled bytes also end the reading, so Answered alone does not prove that a compositor
    // replied.
    if (readWaylandAnswer(asked.bytes) == WaylandAnswer::Garbled)
        reply.detail = "what listens there does not speak the Wayland protocol";
    else
        reply.reach = Reach::Answers;
    return reply;
}

// Sends and reads nothing, because libwayland later takes over this same connection and stray or
// missing bytes would break its protocol.
DisplayReply askWaylandSocket(std::string_view number)
{
    DisplayReply reply;
    reply.name = "WAYLAND_SOCKET=" + std::string(number);
    const std::optional<int> fd = parseSocketNumber(number);
    if (!fd) {
        reply.reach = Reach::BadName;
        reply.detail = "WAYLAND_SOCKET holds no file descriptor number";
        return reply;
    }
    reply.reach = Reach::Refused;
    struct stat info{};
    if (fcntl(*fd, F_GETFD) == -1 || fstat(*fd, &info) != 0) {
        reply.detail = "file descriptor " + std::to_string(*fd) + " is not open";
        return reply;
    }
    if (!S_ISSOCK(info.st_mode)) {
        reply.detail = "file descriptor " + std::to_string(*fd) + " is not a socket";
        return reply;
    }
    // The socket is only looked at: whether the compositor is still at its other end.
    pollfd entry{*fd, POLLIN, 0};
    sockaddr_un peer{};
    socklen_t peerLength = sizeof peer;
    // getpeername fails on a socket that was never connected. The zero timeout makes poll return
    // at once, and it reports hang-ups and errors though only POLLIN was asked for; waiting data
    // alone is no failure.
    if (getpeername(*fd, reinterpret_cast<sockaddr *>(&peer), &peerLength) != 0 ||
        (poll(&entry, 1, 0) > 0 && (entry.revents & (POLLHUP | POLLERR | POLLNVAL)))) {
        reply.detail = "socket " + std::to_string(*fd) + " is not connected to a compositor";
        return reply;
    }
    reply.reach = Reach::Answers;
    return reply;
}

} // namespace zarnavia
