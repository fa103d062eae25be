// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/x11/x11desktop.h"

#include "app/x11/skiptaskbar.h"
#include "app/x11/x11placement.h"

#include <QtGui/QWindow>
#include <QtWidgets/QWidget>

namespace zarnavia {

namespace {

// The placement still at work on `window`, if any: it ends itself once the window is in place.
X11Placement *placementOf(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    return handle ? handle->findChild<X11Placement *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

void X11Desktop::keepOffTaskBar(QWidget &window)
{
    skipTaskbar(window.windowHandle());
}

void X11Desktop::placeAtStart(QWidget &window)
{
    // With no _NET_FRAME_EXTENTS on the display, Qt's own placement is all there is.
    if (!X11Placement::start(&window))
        Desktop::placeAtStart(window);
}

void X11Desktop::whenMayMap(QWidget &window, std::function<void()> map)
{
    if (X11Placement *placement = placementOf(window))
        placement->whenMayMap(std::move(map));
    else
        map();
}

} // namespace zarnavia
