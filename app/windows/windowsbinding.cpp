// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop.h"
#include "app/windows/windowsdesktop.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>

namespace zarnavia {

// Windows; any other platform Qt runs on there (offscreen, in the tests) gets Qt's own behaviour.
std::unique_ptr<Desktop> makeDesktop(QApplication &app)
{
    std::unique_ptr<Desktop> binding;
    if (QGuiApplication::platformName() == QLatin1String("windows"))
        binding = std::make_unique<WindowsDesktop>();
    else
        binding = std::make_unique<Desktop>();
    binding->watchApplication(app);
    return binding;
}

} // namespace zarnavia
