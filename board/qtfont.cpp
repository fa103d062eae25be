// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/qtfont.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>

namespace zarnavia {

namespace {

bool showsCyrillic(const QString &family)
{
    return QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic);
}

// The family that draws `wanted`: the wanted one where it (or the font the system maps it to) has Cyrillic,
// else the system's serif font, else any font with Cyrillic.
QString resolveFamily(const QString &wanted)
{
    QFont asked(wanted);
    asked.setStyleHint(QFont::Serif);
    if (showsCyrillic(QFontInfo(asked).family()))
        return wanted;
    QFont serif(QStringLiteral("serif"));
    serif.setStyleHint(QFont::Serif);
    const QString serifFamily = QFontInfo(serif).family();
    if (showsCyrillic(serifFamily))
        return serifFamily;
    const QStringList cyrillic = QFontDatabase::families(QFontDatabase::Cyrillic);
    return cyrillic.isEmpty() ? wanted : cyrillic.front();
}

} // namespace

QFont serifFont(const char *family, bool bold, int pixelSize)
{
    // Resolved once per family: the font database does not change while the game runs. Any thread may ask.
    static QMutex mutex;
    static QHash<QString, QString> resolved;
    const QString wanted = QString::fromUtf8(family);
    QMutexLocker lock(&mutex);
    auto found = resolved.constFind(wanted);
    if (found == resolved.constEnd())
        found = resolved.insert(wanted, resolveFamily(wanted));
    QFont font(*found);
    lock.unlock();
    font.setStyleHint(QFont::Serif);
    font.setBold(bold);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace zarnavia
