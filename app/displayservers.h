// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/core/desktopcheck.h"

#include <string>
#include <string_view>

namespace zarnavia {

// The display servers and devices of the system, as plain functions: a build for a system without them
// leaves their files (app/x11/, app/wayland/, app/posix/) out. None waits longer than kDisplayDeadlineMs.

// The X server that the display name `name` leads to: it is asked for a connection without authorisation,
// and where it wants some, through libxcb with the user's.
DisplayReply askX11Display(std::string_view name);
// The compositor at the socket `name`, absolute or in `runtimeFolder`: a wl_display.sync must come back.
DisplayReply askWaylandDisplay(std::string_view name, std::string_view runtimeFolder);
// The socket that WAYLAND_SOCKET hands over: a number naming an open, connected socket. Nothing is sent
// on it, since it belongs to the connection the toolkit makes.
DisplayReply askWaylandSocket(std::string_view number);
// Whether the device opens for reading and writing.
bool deviceOpens(Device device, std::string_view options);
// A runtime folder (XDG_RUNTIME_DIR) for a start where it is unset: the one a login would have named, or
// the toolkit's own fallback, if either exists already as a folder of the user's alone; else empty.
std::string existingRuntimeFolder();
// A LC_CTYPE for a start whose locale's characters are not UTF-8 and that sets no LC_ALL: C.UTF-8, where the
// system has it, which Qt 6.8 switches to by itself, printing a warning of four lines; else empty.
std::string utf8CharacterType();

} // namespace zarnavia
