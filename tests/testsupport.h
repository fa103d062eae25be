// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/core/twiprect.h"
#include "tokens/core/tokentable.h"

#include <QtCore/QPoint>
#include <QtCore/QPointF>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <array>
#include <cmath>

namespace zarnavia::test {

// Points on the flags of the start stack that the flags above them leave uncovered, in client twips.
inline constexpr TwipPoint kBlueGrip{2047.5, 6150};
inline constexpr TwipPoint kGreenGrip{2047.5, 6400};
inline constexpr TwipPoint kYellowGrip{2047.5, 6630};
// The same, in the order of kTokens.
inline constexpr std::array<TwipPoint, kTokens.size()> kStartGrips{kBlueGrip, kGreenGrip, kYellowGrip};

// Client twips to logical pixels, fractions kept.
inline QPointF toPixels(TwipPoint p)
{
    return {p.x / kTwipsPerPixel, p.y / kTwipsPerPixel};
}

// A logical pixel's top-left corner in client twips.
inline TwipPoint toTwips(QPoint pixel)
{
    return {pixel.x() * kTwipsPerPixel, pixel.y() * kTwipsPerPixel};
}

// The whole logical pixel that holds `point`.
inline QPoint pixelHolding(TwipPoint point)
{
    return {int(std::floor(point.x / kTwipsPerPixel)), int(std::floor(point.y / kTwipsPerPixel))};
}

// `point` moved to the nearest whole logical pixel, where a pointer sent to toPixels(point) lands.
inline TwipPoint onWholePixel(TwipPoint point)
{
    return {std::round(point.x / kTwipsPerPixel) * kTwipsPerPixel,
            std::round(point.y / kTwipsPerPixel) * kTwipsPerPixel};
}

// The colour of a grabbed image at a point given in logical pixels.
inline QColor pixelAt(const QImage &image, QPointF logical)
{
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int(std::floor(logical.x() * ratio)), int(std::floor(logical.y() * ratio)));
}

} // namespace zarnavia::test
