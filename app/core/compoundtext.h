// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace zarnavia {

// `utf8` as X11 COMPOUND_TEXT, the encoding of WM_NAME and WM_ICON_NAME that window managers read in any
// locale: ASCII as it is; Latin-1 and Cyrillic in the right halves of ISO 8859-1 and ISO 8859-5, each
// designated when it starts; anything else in a UTF-8 segment. Control characters other than tab and
// newline, and bytes that are no UTF-8, are left out.
std::string compoundText(std::string_view utf8);

} // namespace zarnavia
