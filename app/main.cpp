// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop.h"
#include "app/desktopprobe.h"
#include "app/fontsetup.h"
#include "app/form1.h"
#include "app/translation.h"

#include <QtCore/QThreadPool>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <memory>
#include <thread>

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
    // The fonts' configuration is read while the toolkit connects to the display.
    std::jthread fontSetup = zarnavia::startFontSetup();
    QApplication app(argc, argv);
    // Qt's raster engine spreads each large fill over the global pool, which would start a thread per core
    // that then idles with its stack and heap. The board draws in a few threads of its own; two more are
    // plenty for the fills.
    QThreadPool::globalInstance()->setMaxThreadCount(2);
    QApplication::setApplicationName(QStringLiteral("zarnavia"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.zarnavia.Zarnavia"));
    const std::unique_ptr<zarnavia::Desktop> binding = zarnavia::makeDesktop(app);

    // The game speaks Russian, so the message boxes' own buttons should too.
    zarnavia::installToolkitTranslation(app);

    // The window's first widgets ask for fonts.
    if (fontSetup.joinable())
        fontSetup.join();
    zarnavia::Form1 form(*binding);
    form.show();
    form.activateWindow();
    return QApplication::exec();
}
