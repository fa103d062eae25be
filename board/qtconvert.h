// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/core/deviceplacement.h"

#include <QtCore/QRect>
#include <QtCore/QString>

#include <string_view>

namespace zarnavia {

inline QString toQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// The rectangle in logical pixels, its edges on the nearest whole pixel.
inline QRect toLogicalRect(const TwipRect &rect)
{
    const DevicePlacement place = placeOnDevice(rect, 1.0);
    return QRect(place.logicalLeft, place.logicalTop, place.logicalWidth, place.logicalHeight);
}

} // namespace zarnavia
