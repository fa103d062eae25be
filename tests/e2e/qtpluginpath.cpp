// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the plugin folder of the Qt that the game links, as that Qt itself names it: the tests copy a
// platform plugin from there, whatever machine the game is built for.
#include <QtCore/QLibraryInfo>

#include <cstdio>

int main()
{
    std::printf("%s\n", qPrintable(QLibraryInfo::path(QLibraryInfo::PluginsPath)));
    return 0;
}
