// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into the widget tests of the Windows build. There Qt's offscreen platform reads the fonts of one
// folder (QT_QPA_FONTDIR) with no substitutes at all, so "Times New Roman", which every Windows has, would
// become the folder's first family, Liberation Mono. It becomes Liberation Serif, made to its metrics,
// as fontconfig's metric aliases make it on Linux.
#include <QtCore/QCoreApplication>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>

namespace {

void substituteWindowsFonts()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(substituteWindowsFonts)
