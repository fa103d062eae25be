// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/desktop.h"

namespace zarnavia {

// The X11 binding: the window is kept off the task bar through _NET_WM_STATE, and mapped once the window
// manager has said how large its frame will be, so that it opens where it belongs (X11Placement). It keeps
// the window's logical size across screens of other scales, sees presses on a blocked window, and unshades
// a card. Every window of the program gets captions that window managers read in any locale.
class X11Desktop : public Desktop
{
public:
    // Writes every window's captions in the encodings that window managers read in any locale.
    void watchApplication(QApplication &app) override;
    void keepOffTaskBar(QWidget &window) override;
    void placeAtStart(QWidget &window) override;
    void whenMayMap(QWidget &window, std::function<void()> map) override;
    void keepLogicalSize(QWidget &window) override;
    void whenTouchedWhileBlocked(QWidget &window, std::function<void()> touched) override;
    void bringBack(QWidget &card) override;
};

} // namespace zarnavia
