// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/displayservers.h"

namespace zarnavia {

// A system without X11 or Wayland: each display counts as not named, each device as absent.

DisplayReply askX11Display(std::string_view)
{
    return {};
}

DisplayReply askWaylandDisplay(std::string_view, std::string_view)
{
    return {};
}

DisplayReply askWaylandSocket(std::string_view)
{
    return {};
}

bool deviceOpens(Device, std::string_view)
{
    return false;
}

std::string existingRuntimeFolder()
{
    return {};
}

std::string utf8CharacterType()
{
    return {};
}

} // namespace zarnavia
