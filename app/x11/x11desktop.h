// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/desktop.h"

namespace zarnavia {

// The X11 binding: the window is kept off the task bar through _NET_WM_STATE, and mapped once the window
// manager has said how large its frame will be, so that it opens where it belongs (X11Placement).
class X11Desktop : public Desktop
{
public:
    void keepOffTaskBar(QWidget &window) override;
    void placeAtStart(QWidget &window) override;
    void whenMayMap(QWidget &window, std::function<void()> map) override;
};

} // namespace zarnavia
