// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGui/QFont>

class QPaintDevice;

namespace zarnavia {

// Bold or regular `family` at `pixelSize` device-independent pixels, falling back to a serif font that
// shows Cyrillic when the family (or what the system maps it to) lacks it.
QFont serifFont(const char *family, bool bold, int pixelSize);

// The same at a fractional `pixelSize` in `device`'s logical pixels, given to the font as a point size at
// the device's resolution.
QFont serifFont(const char *family, bool bold, double pixelSize, const QPaintDevice &device);

} // namespace zarnavia
