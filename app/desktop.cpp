// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop.h"

#include "app/core/frameplacement.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

namespace zarnavia {

void Desktop::watchApplication(QApplication &) {}

// Supplies plain Qt behaviour for the window's start, or nothing where no extra step is taken. A
// caller places the window first and then asks to map it; placeAtStart converts pixels to twips
// for windowStartPosition and converts the answer back.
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
    // In logical pixels throughout, the frame counted in the outer size.
    const QSize outer = window.frameGeometry().size();
    const DevicePoint corner =
        startOnMonitor(area.width(), area.height(), outer.width(), outer.height(), FrameExtents{}, 1.0);
    window.move(area.topLeft() + QPoint(corner.x, corner.y));
}

void Desktop::whenMayMap(QWidget &, std::function<void()> map)
{
    // Run before returning, so no `map` is ever left waiting.
    map();
}

void Desktop::keepLogicalSize(QWidget &) {}

void Desktop::whenTouchedWhileBlocked(QWidget &, std::function<void()>) {}

void Desktop::bringBack(QWidget &card)
{
    // Clears this one bit, so a maximised card stays maximised.
    if (card.windowState() & Qt::WindowMinimized)
        card.setWindowState(card.windowState() & ~Qt::WindowMinimized);
    card.activateWindow();
}

} // namespace zarnavia
