// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/core/rgbcolour.h"

#include <QtGui/QColor>

namespace zarnavia {

inline QColor toQColor(RgbColour colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

} // namespace zarnavia
