// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/twiprect.h"

#include <QtCore/QPointF>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <cmath>

namespace zarnavia::test {

inline QPointF toPixels(TwipPoint p)
{
    return {p.x / kTwipsPerPixel, p.y / kTwipsPerPixel};
}

// The colour of a grabbed image at a point given in logical pixels.
inline QColor pixelAt(const QImage &image, QPointF logical)
{
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int(std::floor(logical.x() * ratio)), int(std::floor(logical.y() * ratio)));
}

} // namespace zarnavia::test
