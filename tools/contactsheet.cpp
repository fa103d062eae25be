// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Renders SVG pictures through Qt Svg, at their panel size and at 1x and 2x, onto one PNG sheet.
// Usage: contactsheet OUT.png FILE.svg[:WIDTHxHEIGHT] ...   (size in logical pixels; default: the SVG's own
// size)
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Draws each SVG named on the command line twice into a grid cell, at single and at double
// resolution, and saves the grid as one image. The arguments are first parsed into entries, since
// their number fixes the sheet's height.
struct Entry
{
    QString path;
    // Stays invalid when the argument gives no size, and main then uses the SVG's default size.
    QSize size;
};

QImage renderAt(QSvgRenderer &renderer, QSize size, qreal ratio)
{
    QImage image(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::transparent);
    // Set before the painter opens, so that drawing uses logical units: at ratio 2, a 40 by 50
    // size fills 80 by 100 pixels.
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    // Drawing text on an image needs the application object.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: contactsheet OUT.png FILE.svg[:WxH] ...\n");
        return 2;
    }
    std::vector<Entry> entries;
    for (qsizetype i = 2; i < args.size(); ++i) {
        QString path = args[i];
        QSize size;
        const qsizetype colon = path.lastIndexOf(QLatin1Char(':'));
        // A colon at the very start belongs to the path, as in a Qt resource path, and does not
        // introduce a size.
        if (colon > 0) {
            const QStringList wh = path.mid(colon + 1).split(QLatin1Char('x'));
            if (wh.size() == 2)
                size = QSize(wh[0].toInt(), wh[1].toInt());
            path = path.left(colon);
        }
        entries.push_back({path, size});
    }
    const QColor board(194, 182, 173);
    const int cell = 300;
    const int columns = 3;
    // Rounds up: 3 entries take one row, 4 take two.
    const int rows = int((entries.size() + columns - 1) / columns);
    QImage sheet(columns * cell * 2, rows * cell, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(board);
    QPainter sheetPainter(&sheet);
    int failures = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        QSvgRenderer renderer(entries[i].path);
        // Each cell is 600 wide and 300 high, so entry 4 starts at (600, 300).
        const int x = int(i % columns) * cell * 2;
        const int y = int(i / columns) * cell;
        sheetPainter.setPen(Qt::black);
        sheetPainter.drawText(x + 4, y + 14, entries[i].path.section(QLatin1Char('/'), -1));
        if (!renderer.isValid()) {
            sheetPainter.drawText(x + 4, y + 40, QStringLiteral("INVALID"));
            // An unreadable picture keeps its labelled cell and the rest are still drawn, but the
            // exit code becomes 1.
            ++failures;
            continue;
        }
        const QSize size = entries[i].size.isValid() ? entries[i].size : renderer.defaultSize();
        const QImage one = renderAt(renderer, size, 1);
        const QImage two = renderAt(renderer, size, 2);
        QImage twoRaw = two;
        // At ratio 1 each image pixel covers one sheet pixel, so the double rendering appears
        // twice as large instead of being scaled back down.
        twoRaw.setDevicePixelRatio(1);
        sheetPainter.drawImage(x + 8, y + 24, one);
        sheetPainter.drawImage(x + 16 + size.width(), y + 24, twoRaw);
    }
    sheetPainter.end();
    if (!sheet.save(args[1]))
        return 1;
    return failures == 0 ? 0 : 1;
}
