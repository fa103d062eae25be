// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/scenery.h"

#include "board/core/boardlayout.h"
#include "board/core/deviceplacement.h"
#include "board/qtcolour.h"
#include "board/qtconvert.h"
#include "board/qtfont.h"

#include <QtCore/QThread>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtGui/QRegion>
#include <QtSvg/QSvgRenderer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace zarnavia {

namespace {

// The squares' numbers are set at this size, in pixels, in a square 100 units high, and scaled.
constexpr int kSquareNumberPixels = int(kSquareNumber.height * 100);

// The largest ratio the scenery is drawn at: the one at which the picture of the client area, four bytes a
// device pixel, is as large as the largest image the toolkit makes of a file it reads
// (QImageReader::allocationLimit, 256 MiB unless the user sets another); unbounded where there is no limit.
// The window shows a picture drawn at less than its own ratio scaled up.
double largestDrawingRatio()
{
    const int megabytes = QImageReader::allocationLimit();
    if (megabytes <= 0)
        return std::numeric_limits<double>::infinity();
    const QRect client = toLogicalRect(kClientArea);
    return std::sqrt(double(megabytes) * 1024 * 1024 / (4.0 * client.width() * client.height()));
}

// Draws one square into `size` (logical pixels) from (0, 0): its fill and its number in `numberFont` (at
// kSquareNumberPixels), or START and FINISH in their frames.
void drawSquare(QPainter &painter, const BoardSquare &square, const QSizeF &size, const QFont &numberFont)
{
    const SquareLook &look = squareLook(square.kind);
    painter.fillRect(QRectF(QPointF(0, 0), size), toQColor(look.fill));

    // Draw in the picture's own proportions, then stretch them to the rectangle as the layout does.
    const double height = size.height();
    const double width = square.kind == SquareKind::Finish ? height * kFinishPictureAspect : height;
    painter.scale(size.width() / width, 1.0);

    if (look.framed) {
        const double inset = height * kSquareFrame.inset;
        const double frame = (height - 2 * inset) * kSquareFrame.widthOfInnerSide;
        const QRectF outer(inset, inset, width - 2 * inset, height - 2 * inset);
        painter.fillRect(outer, toQColor(kSquareFrame.colour));
        painter.fillRect(outer.adjusted(frame, frame, -frame, -frame), toQColor(look.fill));
    }

    // Set the font at 100 pixels and scale it, so the number keeps its exact share of the height.
    const double unit = height / 100.0;
    painter.scale(unit, unit);
    painter.setFont(numberFont);
    painter.setPen(toQColor(kSquareNumber.colour));
    const QString number = QString::number(square.number);
    const QFontMetricsF metrics(painter.font());
    const double x = (width / unit - metrics.horizontalAdvance(number)) / 2;
    painter.drawText(QPointF(x, kSquareNumber.baseline * 100), number);
}

// The top-left corner of a placed picture, in logical pixels, on a whole device pixel.
QPointF originOf(const DevicePlacement &place, double ratio)
{
    return {place.deviceLeft / ratio, place.deviceTop / ratio};
}

// The size of a placed picture in logical pixels: a whole number of device pixels.
QSizeF sizeOf(const DevicePlacement &place, double ratio)
{
    return {place.deviceWidth / ratio, place.deviceHeight / ratio};
}

// Draws the panel's texts, each centred on its baseline point, over the panel's picture, which fills `size`.
void drawTexts(QPainter &painter, const PicturePanel &panel, const QSizeF &size)
{
    constexpr double kPointsPerInch = 72;
    const double toX = size.width() / panel.rect.width;
    const double toY = size.height() / panel.rect.height;
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PanelText &text : kPanelTexts) {
        if (text.panel != panel.control)
            continue;
        QFont font = serifFont(kPanelTextLook.family, kPanelTextLook.bold, kSquareNumberPixels);
        font.setPointSizeF(text.height * toY * kPointsPerInch / painter.device()->logicalDpiY());
        const QString line = toQString(text.text);
        const double advance = QFontMetricsF(font, painter.device()).horizontalAdvance(line);
        painter.setFont(font);
        painter.setPen(toQColor(text.colour));
        painter.drawText(QPointF(text.baseline.x * toX - advance / 2, text.baseline.y * toY), line);
    }
}

QRect deviceRect(const DevicePlacement &place)
{
    return {place.deviceLeft, place.deviceTop, place.deviceWidth, place.deviceHeight};
}

// At most this many workers, whatever the machine: there are only eighteen panels.
constexpr int kMaxWorkers = 3;

} // namespace

void drawPanel(QPainter &painter, QSvgRenderer &picture, const PicturePanel &panel, const QSizeF &size)
{
    picture.render(&painter, QRectF(QPointF(0, 0), size));
    drawTexts(painter, panel, size);
}

struct Scenery::Panel
{
    const PicturePanel *row = nullptr;
    QImage image; // the panel at m_ratio, until it is composed
};

Scenery::Scenery(double ratio) : m_largestRatio(largestDrawingRatio()), m_panels(kPanels.size())
{
    auto panel = m_panels.begin();
    for (auto name = kPanelsUnderSquares.rbegin(); name != kPanelsUnderSquares.rend(); ++name)
        (panel++)->row = panelByControl(*name);
    panel->row = panelByControl(kPanelOverSquares);

    // The squares come first: they load the fonts, which the window's own set-up needs too, while the
    // other threads draw the panels without texts, which need no fonts. Larger pictures go first, so the
    // threads end together.
    m_jobs.push_back({Job::DrawSquares, 0});
    std::vector<std::size_t> byArea(m_panels.size());
    std::iota(byArea.begin(), byArea.end(), std::size_t(0));
    std::stable_sort(byArea.begin(), byArea.end(), [this](std::size_t a, std::size_t b) {
        return m_panels[a].row->rect.width * m_panels[a].row->rect.height >
               m_panels[b].row->rect.width * m_panels[b].row->rect.height;
    });
    for (std::size_t i : byArea)
        if (!panelHasTexts(m_panels[i].row->control))
            m_jobs.push_back({Job::Render, i});
    for (std::size_t i : byArea)
        if (panelHasTexts(m_panels[i].row->control))
            m_jobs.push_back({Job::Render, i});
    startRendering(std::min(ratio, m_largestRatio));
}

Scenery::~Scenery()
{
    stopRendering();
}

const QImage &Scenery::picture(double ratio)
{
    if (const double drawn = std::min(ratio, m_largestRatio); drawn != m_ratio)
        startRendering(drawn);
    if (!m_workers.empty() || !m_composed) {
        renderPending();
        m_composed.wait(false);
        m_workers.clear();
#ifdef __GLIBC__
        // What the workers freed in their own heaps, their scratch memory and, as they ended, their font
        // caches, goes back to the system before the window makes its buffers: without it, peak memory came
        // out 1.5 to 2.6 % (0.5 to 0.9 MiB) higher (docs/performance.md).
        malloc_trim(0);
#endif
    }
    return m_picture;
}

void Scenery::startRendering(double ratio)
{
    stopRendering();
    m_ratio = ratio;
    m_drawn = 0;
    m_composed = false;
    m_next = 0;
    // One per core: the window's own set-up spends much of its time waiting for the X server, the window
    // manager and the session bus, and the thread that asks for the picture helps once it has asked. With
    // none, start-up came out 29 to 37 % later on 15 cores and 7 to 12 % on two (docs/performance.md).
    const int workers = std::min(QThread::idealThreadCount(), kMaxWorkers);
    for (int i = 0; i < workers; ++i)
        m_workers.emplace_back([this] { renderPending(); });
}

void Scenery::stopRendering()
{
    // Workers stop after the job in hand.
    m_next = m_jobs.size();
    m_workers.clear();
}

void Scenery::renderPending()
{
    for (std::size_t at; (at = m_next++) < m_jobs.size();) {
        const Job &job = m_jobs[at];
        switch (job.kind) {
        case Job::Render:
            render(m_panels[job.panel]);
            break;
        case Job::DrawSquares:
            drawSquares();
            break;
        }
        if (++m_drawn == m_panels.size() + 1) {
            compose();
            m_composed = true;
            m_composed.notify_all();
        }
    }
}

QImage Scenery::transparentImage(const QSize &deviceSize) const
{
    QImage image(deviceSize, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(m_ratio);
    image.fill(Qt::transparent);
    return image;
}

void Scenery::render(Panel &panel)
{
    // Parsed here and dropped at the end, so that only the panels in hand hold their parsed pictures.
    QSvgRenderer renderer(toQString(panel.row->picture));
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    const DevicePlacement place = placeOnDevice(panel.row->rect, m_ratio);
    const QSizeF size = sizeOf(place, m_ratio);
    QImage image = transparentImage({place.deviceWidth, place.deviceHeight});
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    drawTexts(painter, *panel.row, size);
    painter.end();
    panel.image = std::move(image);
}

void Scenery::drawSquares()
{
    // First of all: the first font loads the font database, which the window's own set-up waits for.
    const QFont numberFont = serifFont(kSquareNumber.family, kSquareNumber.bold, kSquareNumberPixels);
    QImage picture(clientDeviceSize(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(m_ratio);
    picture.fill(toQColor(kBoardBackground));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const BoardSquare &square : kSquares) {
        const DevicePlacement place = placeOnDevice(square.rect, m_ratio);
        painter.save();
        painter.translate(originOf(place, m_ratio));
        drawSquare(painter, square, sizeOf(place, m_ratio), numberFont);
        painter.restore();
    }
    painter.end();
    m_picture = std::move(picture);
}

QSize Scenery::clientDeviceSize() const
{
    const QRect client = toLogicalRect(kClientArea);
    return {qCeil(client.width() * m_ratio), qCeil(client.height() * m_ratio)};
}

void Scenery::compose()
{
    // In device pixels, so that the parts left out follow the squares' device rectangles exactly.
    std::vector<QRect> squares;
    squares.reserve(kSquares.size());
    for (const BoardSquare &square : kSquares)
        squares.push_back(deviceRect(placeOnDevice(square.rect, m_ratio)));
    m_picture.setDevicePixelRatio(1);
    QPainter painter(&m_picture);
    // The panels under the squares bottom up, then the one over them. The squares are opaque and fill
    // their rectangles, so what lies under them never shows: only the rest of a panel under them is drawn,
    // a few plain rectangles of its picture.
    for (Panel &panel : m_panels) {
        const QRect rect = deviceRect(placeOnDevice(panel.row->rect, m_ratio));
        QRegion shown(rect);
        if (&panel != &m_panels.back())
            for (const QRect &square : squares)
                if (square.intersects(rect))
                    shown -= square;
        panel.image.setDevicePixelRatio(1);
        for (const QRect &part : shown)
            painter.drawImage(part.topLeft(), panel.image, part.translated(-rect.topLeft()));
        panel.image = QImage();
    }
    painter.end();
    m_picture.convertTo(QImage::Format_RGB888);
    m_picture.setDevicePixelRatio(m_ratio);
}

} // namespace zarnavia
