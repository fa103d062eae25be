// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/desktop.h"
#include "app/gamewindow.h"
#include "board/core/twiprect.h"
#include "tokens/core/tokentable.h"

#include <QtCore/QPoint>
#include <QtCore/QPointF>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <array>
#include <cmath>
#include <memory>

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

// The desktop binding the program would choose on this platform, made once for the test program.
inline Desktop &testDesktop()
{
    static const std::unique_ptr<Desktop> desktop = makeDesktop(*qApp);
    return *desktop;
}

// How far openWindow waits: until the window is on the screen, or until it also has the keyboard.
enum class Opened { Exposed, Active };

// A new game window, shown as the program shows it and waited for; nullptr if it did not get that far in
// time.
inline std::unique_ptr<GameWindow> openWindow(Opened opened)
{
    auto form = std::make_unique<GameWindow>(testDesktop());
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    if (opened == Opened::Active) {
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            return nullptr;
    }
    return form;
}

// The colour of a grabbed image at a point given in logical pixels.
inline QColor pixelAt(const QImage &image, QPointF logical)
{
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int(std::floor(logical.x() * ratio)), int(std::floor(logical.y() * ratio)));
}

} // namespace zarnavia::test
