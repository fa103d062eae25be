// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop.h"

#ifdef ZARNAVIA_LINUX_DESKTOPS
#include "app/wayland/waylanddesktop.h"
#include "app/x11/x11desktop.h"
#endif
#ifdef ZARNAVIA_WINDOWS_DESKTOP
#include "app/windows/windowsdesktop.h"
#endif

#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>

namespace zarnavia {

// The bindings the build has (CMakeLists.txt lists them for each system); any other platform Qt runs on,
// such as offscreen, and every platform of a system without bindings of its own get Qt's own behaviour.
std::unique_ptr<Desktop> makeDesktop([[maybe_unused]] QApplication &app)
{
    [[maybe_unused]] const QString platform = QGuiApplication::platformName();
#ifdef ZARNAVIA_LINUX_DESKTOPS
    if (platform == QLatin1String("xcb"))
        return std::make_unique<X11Desktop>(app);
    if (platform.startsWith(QLatin1String("wayland")))
        return std::make_unique<WaylandDesktop>(app);
#endif
#ifdef ZARNAVIA_WINDOWS_DESKTOP
    if (platform == QLatin1String("windows"))
        return std::make_unique<WindowsDesktop>();
#endif
    return std::make_unique<Desktop>();
}

} // namespace zarnavia
