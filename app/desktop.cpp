// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop.h"

#include "app/core/frameplacement.h"
#include "app/core/windowstartposition.h"
#include "board/core/twiprect.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

namespace zarnavia {

void Desktop::watchApplication(QApplication &) {}

Qt::WindowFlags Desktop::frameFlags() const
{
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

void Desktop::keepOffTaskBar(QWidget &) {}

void Desktop::placeAtStart(QWidget &window)
{
    // The primary screen, or where Qt puts the window if it names none.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize outer = window.frameGeometry().size();
    const auto twips = [](int pixels) { return float(pixels * kTwipsPerPixel); };
    const StartPosition start = windowStartPosition(twips(area.width()), twips(area.height()),
                                                    twips(outer.width()), twips(outer.height()));
    // By the formula, yet with the whole caption on the screen.
    const DevicePoint corner =
        keptOnMonitor({qRound(start.left / kTwipsPerPixel), qRound(start.top / kTwipsPerPixel)},
                      outer.width(), outer.height(), FrameExtents{}, area.width(), area.height());
    window.move(area.topLeft() + QPoint(corner.x, corner.y));
}

void Desktop::whenMayMap(QWidget &, std::function<void()> map)
{
    map();
}

void Desktop::keepLogicalSize(QWidget &) {}

void Desktop::whenTouchedWhileBlocked(QWidget &, std::function<void()>) {}

void Desktop::bringBack(QWidget &card)
{
    if (card.windowState() & Qt::WindowMinimized)
        card.setWindowState(card.windowState() & ~Qt::WindowMinimized);
    card.activateWindow();
}

} // namespace zarnavia
