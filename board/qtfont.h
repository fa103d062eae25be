// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGui/QFont>

namespace zarnavia {

// Bold or regular `family` at `pixelSize` device-independent pixels, falling back to a serif font that
// shows Cyrillic when the family (or what the system maps it to) lacks it.
QFont serifFont(const char *family, bool bold, int pixelSize);

} // namespace zarnavia
