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
std::unique_ptr<Desktop> makeDesktop(QApplication &app)
{
    [[maybe_unused]] const QString platform = QGuiApplication::platformName();
    std::unique_ptr<Desktop> binding;
#ifdef ZARNAVIA_LINUX_DESKTOPS
    if (platform == QLatin1String("xcb"))
        binding = std::make_unique<X11Desktop>();
    else if (platform.startsWith(QLatin1String("wayland")))
        binding = std::make_unique<WaylandDesktop>();
#endif
#ifdef ZARNAVIA_WINDOWS_DESKTOP
    if (platform == QLatin1String("windows"))
        binding = std::make_unique<WindowsDesktop>();
#endif
    if (!binding)
        binding = std::make_unique<Desktop>();
    binding->watchApplication(app);
    return binding;
}

} // namespace zarnavia
