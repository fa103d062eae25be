// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktopprobe.h"
#include "app/form1.h"
#include "app/translation.h"
#include "app/waylandmaximise.h"

#include <QtWidgets/QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Decided before the toolkit starts, which would abort on a desktop that is not there.
    const zarnavia::DesktopChoice desktop = zarnavia::probeDesktop(argc, argv);
    if (!desktop.usable) {
        std::fprintf(stderr, "%s\n", desktop.problem.c_str());
        return 1;
    }
    if (!desktop.platform.empty())
        qputenv("QT_QPA_PLATFORM", desktop.platform.c_str());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zarnavia"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.zarnavia.Zarnavia"));
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        zarnavia::followWaylandMaximise(app);

    // The game speaks Russian, so the message boxes' own buttons should too.
    zarnavia::installToolkitTranslation(app);

    zarnavia::Form1 form;
    form.show();
    form.activateWindow();
    return QApplication::exec();
}
