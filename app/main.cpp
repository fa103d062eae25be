// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktopcheck.h"
#include "app/form1.h"
#include "app/translation.h"

#include <QtWidgets/QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (!zarnavia::desktopAvailable(qgetenv("QT_QPA_PLATFORM").toStdString(),
                                    !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"),
                                    !qEnvironmentVariableIsEmpty("DISPLAY"))) {
        std::fprintf(stderr, "%s\n", zarnavia::kNoDesktopMessage);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zarnavia"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.zarnavia.Zarnavia"));

    // The game speaks Russian, so the message boxes' own buttons should too.
    zarnavia::installToolkitTranslation(app);

    zarnavia::Form1 form;
    form.show();
    form.activateWindow();
    return QApplication::exec();
}
