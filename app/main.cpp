// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop.h"
#include "app/gamewindow.h"
#include "app/startupguard.h"
#include "app/translation.h"

#include <QtCore/QThreadPool>
#include <QtWidgets/QApplication>

#include <memory>

int main(int argc, char *argv[])
{
    // Made first: a start that fails or hangs in the toolkit ends with one line and status 1.
    zarnavia::StartupGuard guard(argc, argv);
    QApplication app(argc, argv);
    // Qt's raster engine spreads each large fill over the global pool, which would start a thread per core
    // that then idles with its stack and heap. The board draws in a few threads of its own; two more are
    // plenty for the fills. Uncapped, peak memory came out 0.3 to 0.7 % higher on 15 cores
    // (docs/performance.md).
    QThreadPool::globalInstance()->setMaxThreadCount(2);
    QApplication::setApplicationName(QStringLiteral("zarnavia"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.zarnavia.Zarnavia"));
    const std::unique_ptr<zarnavia::Desktop> binding = zarnavia::makeDesktop(app);

    // The game speaks Russian, so the message boxes' own buttons should too.
    zarnavia::installToolkitTranslation(app);

    zarnavia::GameWindow window(*binding);
    window.show();
    window.activateWindow();
    QMetaObject::invokeMethod(&app, [&guard] { guard.release(); }, Qt::QueuedConnection);
    return QApplication::exec();
}
