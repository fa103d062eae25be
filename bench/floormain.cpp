// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/floorwindow.h"

#include <QtWidgets/QApplication>

// Shows one FloorWindow and runs Qt's event loop, whose exit code becomes the program's own.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    zarnavia::FloorWindow floor;
    floor.show();
    floor.activateWindow();
    return QApplication::exec();
}
