// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop.h"
#include "app/wayland/waylanddesktop.h"
#include "app/x11/x11desktop.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>

namespace zarnavia {

// The desktops of Unix systems; any other platform Qt runs on there (offscreen) gets Qt's own behaviour.
std::unique_ptr<Desktop> makeDesktop(QApplication &app)
{
    const QString platform = QGuiApplication::platformName();
    std::unique_ptr<Desktop> binding;
    if (platform == QLatin1String("xcb"))
        binding = std::make_unique<X11Desktop>();
    else if (platform.startsWith(QLatin1String("wayland")))
        binding = std::make_unique<WaylandDesktop>();
    else
        binding = std::make_unique<Desktop>();
    binding->watchApplication(app);
    return binding;
}

} // namespace zarnavia
