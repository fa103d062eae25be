// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/displayhandshake.h"
#include "app/displayservers.h"
#include "app/posix/boundedsocket.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include <netdb.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace zarnavia {

namespace {

// Asks the X server behind a display name whether it answers and how many screens it has.
// askX11Display turns the name into a socket path or a parsed address, sends a bare setup request
// there and judges the answer with readXSetupAnswer, which also tells the exchange when to stop
// reading: at any status but Incomplete. libxcb itself connects only after the server has declined
// that request. One Deadline is made per call and handed to every exchange, so the fallbacks from
// one socket to the next draw on the same time.
bool answerComplete(std::span<const std::uint8_t> bytes)
{
    return readXSetupAnswer(bytes).status != XSetupAnswer::Status::Incomplete;
}

Exchange askAt(const sockaddr *address, socklen_t length, const Deadline &deadline)
{
    return exchangeBefore(address, length, kXSetupRequest, answerComplete, deadline);
}

// The local socket at `path`; in Linux's abstract namespace first when `abstract`, as libxcb tries it.
Exchange askLocal(const std::string &path, bool abstract, const Deadline &deadline)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name begins with a zero byte, which the zeroed address already holds, so the
    // path goes in one byte later.
    const std::size_t offset = abstract ? 1 : 0;
    // With Linux's 108 bytes of sun_path this admits a file path of up to 107 bytes, leaving room
    // for its final zero, and an abstract name of up to 106.
    if (path.size() + offset >= sizeof address.sun_path)
        return {Exchange::Outcome::Refused, ENAMETOOLONG, {}};
    path.copy(address.sun_path + offset, path.size());
    // Every byte counted here belongs to an abstract name, so a closing zero is counted for a file
    // path only. The 17 bytes of /tmp/.X11-unix/X0 come to 18 either way.
    const auto length =
        socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    return askAt(reinterpret_cast<const sockaddr *>(&address), length, deadline);
}

// Each address of `host` in turn, on the X port of `display`.
Exchange askTcp(const std::string &host, int display, const Deadline &deadline)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG | AI_NUMERICSERV;
    addrinfo *found = nullptr;
    // Display 0 is port 6000, display 10 is port 6010.
    const std::string port = std::to_string(6000 + display);
    if (getaddrinfo(host.empty() ? "localhost" : host.c_str(), port.c_str(), &hints, &found) != 0)
        return {Exchange::Outcome::Refused, EHOSTUNREACH, {}};
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, &freeaddrinfo);
    Exchange last{Exchange::Outcome::Refused, ECONNREFUSED, {}};
    for (const addrinfo *at = found; at; at = at->ai_next) {
        last = askAt(at->ai_addr, at->ai_addrlen, deadline);
        // Only a refusal moves on to the next address; a silent server ends the search as an
        // answer does.
        if (last.outcome != Exchange::Outcome::Refused)
            break;
    }
    return last;
}

// Where libxcb would connect for `address`, asked as it asks.
Exchange askServer(const XDisplayAddress &address, const Deadline &deadline)
{
    // Protocol "unix" with any other host is not local, and the check below turns it down.
    const bool local = (address.protocol.empty() || address.protocol == "unix") &&
                       (address.host.empty() || address.host == "unix");
    if (!local) {
        if (!address.protocol.empty() && address.protocol != "tcp" && address.protocol != "inet" &&
            address.protocol != "inet6")
            return {Exchange::Outcome::Refused, EPROTONOSUPPORT, {}};
        return askTcp(address.host, address.display, deadline);
    }
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(address.display);
    Exchange asked = askLocal(path, true, deadline);
    // Only a missing socket or one without a listener leads on to the file socket; any other
    // refusal is the result.
    if (asked.outcome != Exchange::Outcome::Refused || (asked.error != ENOENT && asked.error != ECONNREFUSED))
        return asked;
    asked = askLocal(path, false, deadline);
    // TCP on localhost is the last resort for a bare name such as ":0"; "unix:0" stays local.
    if (asked.outcome == Exchange::Outcome::Refused && address.protocol.empty() && address.host.empty())
        asked = askTcp({}, address.display, deadline);
    return asked;
}

// A name that is a socket's path, with an optional ".screen" after it, as libxcb reads it.
std::optional<std::pair<std::string, int>> socketPath(std::string_view name)
{
    std::string path(name);
    struct stat info{};
    int screen = 0;
    // The whole name is tried first, so a socket really called /tmp/s.1 wins over screen 1 of
    // /tmp/s.
    if (stat(path.c_str(), &info) != 0) {
        const std::size_t dot = path.rfind('.');
        const std::optional<int> number = dot == std::string::npos
                                              ? std::nullopt
                                              : parseSocketNumber(std::string_view(path).substr(dot + 1));
        // The number is tested first because without a dot there is no position to index. A
        // leading zero is refused, so neither ".0" nor ".01" counts as a screen.
        if (!number || path[dot + 1] == '0')
            return std::nullopt;
        path.resize(dot);
        if (stat(path.c_str(), &info) != 0)
            return std::nullopt;
        screen = *number;
    }
    if (!S_ISSOCK(info.st_mode))
        return std::nullopt;
    return std::pair{path, screen};
}

// The server's screens through libxcb, which authorises with the user's credentials; how it failed else.
DisplayReply askWithCredentials(DisplayReply reply, const std::string &declined)
{
    xcb_connection_t *connection = xcb_connect(reply.name.c_str(), nullptr);
    if (xcb_connection_has_error(connection)) {
        reply.reach = Reach::Refused;
        // The reason the server gave to the bare request is preferred to the general text.
        reply.detail = declined.empty() ? "it declined the credentials" : declined;
    } else {
        reply.screens = xcb_setup_roots_length(xcb_get_setup(connection));
    }
    // xcb_connect returns an object even when it fails, so both paths must release it.
    xcb_disconnect(connection);
    return reply;
}

} // namespace

// An empty name returns the default reply and contacts nothing.
DisplayReply askX11Display(std::string_view name)
{
    DisplayReply reply;
    reply.name = name;
    if (name.empty())
        return reply;
    const Deadline deadline(kDisplayDeadlineMs);
    Exchange asked;
    if (name.starts_with('/')) {
        const auto path = socketPath(name);
        if (!path) {
            reply.reach = Reach::BadName;
            return reply;
        }
        reply.screen = path->second;
        // A name given as a path means that one socket: no abstract name and no TCP are tried.
        asked = askLocal(path->first, false, deadline);
    } else {
        const std::optional<XDisplayAddress> address = parseXDisplay(name);
        if (!address) {
            reply.reach = Reach::BadName;
            return reply;
        }
        reply.screen = address->screen;
        asked = askServer(*address, deadline);
    }
    switch (asked.outcome) {
    case Exchange::Outcome::Refused:
        reply.reach = Reach::Refused;
        return reply;
    case Exchange::Outcome::Silent:
        reply.reach = Reach::Silent;
        return reply;
    case Exchange::Outcome::Answered:
        break;
    }
    const XSetupAnswer answer = readXSetupAnswer(asked.bytes);
    reply.reach = Reach::Answers;
    if (answer.status == XSetupAnswer::Status::Garbled) {
        reply.reach = Reach::Refused;
        reply.detail = "it does not speak the X11 protocol";
        return reply;
    }
    // A server that wants credentials has just answered, so libxcb's own connection will not wait long.
    reply.screens = answer.screens;
    // The reach is already Answers here, and askWithCredentials changes it only if libxcb fails
    // too.
    if (answer.status == XSetupAnswer::Status::Declined)
        reply = askWithCredentials(reply, answer.reason);
    // Screens count from 0: with one screen, 0 passes and 1 does not. Testing the reach first
    // keeps an earlier refusal from being overwritten.
    if (reply.reach == Reach::Answers && reply.screen >= reply.screens)
        reply.reach = Reach::NoSuchScreen;
    return reply;
}

} // namespace zarnavia
