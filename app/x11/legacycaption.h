// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

namespace zarnavia {

// Writes every top-level window's title into WM_NAME and WM_ICON_NAME as COMPOUND_TEXT, and into
// _NET_WM_ICON_NAME, as each is about to be mapped and whenever its title changes. Qt writes WM_NAME
// through Xlib in the locale's encoding, which under the C locale is STRING holding raw UTF-8, and writes
// neither icon name. Call once, on X11 only.
void writeLegacyCaptions(QApplication &app);

} // namespace zarnavia
