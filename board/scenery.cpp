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
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRegion>
#include <QtSvg/QSvgRenderer>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <numeric>
#include <string_view>

namespace zarnavia {

namespace {

// The squares' numbers are set at this size, in pixels, and scaled; the panels' texts are outlined at it.
constexpr int kTextOutlinePixels = int(kSquareNumber.height * 100);

// Draws one square into `size` (logical pixels) from (0, 0): its fill and its number in `numberFont` (at
// kTextOutlinePixels, in a square 100 units high), or START and FINISH in their frames.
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

// The panels' texts share the squares' number font, so the thread that outlines them loads no other font.
static_assert(std::string_view(kPanelTextLook.family) == kSquareNumber.family &&
              kPanelTextLook.bold == kSquareNumber.bold);

// The font the panels' texts are outlined in: the squares' number font. Whichever thread needs the outlines
// first, most often the squares' thread right after it has loaded that font, outlines every text once, and
// the threads that draw the panels fill the outlines with no font at all. Drawn as text, each size would load
// a font engine in each thread, one thread at a time.
QFont textFont()
{
    return serifFont(kPanelTextLook.family, kPanelTextLook.bold, kTextOutlinePixels);
}

// The outlines of kPanelTexts, row by row, each in textFont() and centred on the middle of its baseline at
// the origin.
std::vector<QPainterPath> outlineTexts()
{
    const QFont font = textFont();
    const QFontMetricsF metrics(font);
    std::vector<QPainterPath> outlines(kPanelTexts.size());
    for (std::size_t i = 0; i < kPanelTexts.size(); ++i) {
        const QString line = toQString(kPanelTexts[i].text);
        outlines[i].addText(QPointF(-metrics.horizontalAdvance(line) / 2, 0), font, line);
    }
    return outlines;
}

// Fills the panel's texts from `outlines`, made by outlineTexts(), each scaled to its size on the panel's
// picture, which fills `size`.
void fillTexts(QPainter &painter, const PicturePanel &panel, const QSizeF &size,
               const std::vector<QPainterPath> &outlines)
{
    const double toX = size.width() / panel.rect.width;
    const double toY = size.height() / panel.rect.height;
    for (std::size_t i = 0; i < kPanelTexts.size(); ++i) {
        const PanelText &text = kPanelTexts[i];
        if (text.panel != panel.control)
            continue;
        const double scale = text.height * toY / kTextOutlinePixels;
        painter.save();
        painter.translate(text.baseline.x * toX, text.baseline.y * toY);
        painter.scale(scale, scale);
        painter.fillPath(outlines[i], toQColor(text.colour));
        painter.restore();
    }
}

QRect deviceRect(const DevicePlacement &place)
{
    return {place.deviceLeft, place.deviceTop, place.deviceWidth, place.deviceHeight};
}

// At most this many workers, whatever the machine: there are only eighteen panels.
constexpr int kMaxWorkers = 3;
#ifdef __linux__
// The workers' niceness: below the window's own thread, which waits on the X server and the window manager.
constexpr int kWorkerNice = 10;
#endif

} // namespace

void drawPanel(QPainter &painter, QSvgRenderer &picture, const PicturePanel &panel, const QSizeF &size)
{
    picture.render(&painter, QRectF(QPointF(0, 0), size));
    fillTexts(painter, panel, size, outlineTexts());
}

struct Scenery::Panel
{
    const PicturePanel *row = nullptr;
    std::unique_ptr<std::once_flag> parsed; // a fresh one for each ratio
    // Parsed once per ratio on whichever thread needs it first, and dropped once the panel is drawn.
    std::unique_ptr<QSvgRenderer> renderer;
    QImage image; // the panel at m_ratio, until it is composed
};

Scenery::Scenery(double ratio) : m_panels(kPanels.size())
{
    auto panel = m_panels.begin();
    for (auto name = kPanelsUnderSquares.rbegin(); name != kPanelsUnderSquares.rend(); ++name)
        (panel++)->row = panelByControl(*name);
    panel->row = panelByControl(kPanelOverSquares);

    // The squares come first: they load the fonts, which the window's own set-up needs too, while the
    // other threads parse. Parsing needs no fonts, and neither do the panels without texts, so those
    // follow. Larger pictures go first, so the threads end together.
    m_jobs.push_back({Job::DrawSquares, 0});
    std::vector<std::size_t> byArea(m_panels.size());
    std::iota(byArea.begin(), byArea.end(), std::size_t(0));
    std::stable_sort(byArea.begin(), byArea.end(), [this](std::size_t a, std::size_t b) {
        return m_panels[a].row->rect.width * m_panels[a].row->rect.height >
               m_panels[b].row->rect.width * m_panels[b].row->rect.height;
    });
    for (std::size_t i : byArea)
        m_jobs.push_back({Job::Parse, i});
    for (std::size_t i : byArea)
        if (!panelHasTexts(m_panels[i].row->control))
            m_jobs.push_back({Job::Render, i});
    for (std::size_t i : byArea)
        if (panelHasTexts(m_panels[i].row->control))
            m_jobs.push_back({Job::Render, i});
    startRendering(ratio);
}

Scenery::~Scenery()
{
    stopRendering();
}

const QImage &Scenery::picture(double ratio)
{
    if (ratio != m_ratio)
        startRendering(ratio);
    if (!m_workers.empty() || !m_composed) {
        renderPending();
        m_composed.wait(false);
        m_workers.clear();
        // The texts' outlines live in the heap of the thread that made them; another ratio makes them anew.
        m_outlines = {};
#ifdef __GLIBC__
        // What the workers freed in their own heaps, their scratch memory and, as they ended, their font
        // caches and the outlines, goes back to the system before the window makes its buffers.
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
    m_outlined = std::make_unique<std::once_flag>();
    m_outlines = {};
    for (Panel &panel : m_panels) {
        panel.parsed = std::make_unique<std::once_flag>();
        panel.renderer.reset();
    }
    // One per core: the window's own set-up spends much of its time waiting for the X server, the window
    // manager and the session bus, and the thread that asks for the picture helps once it has asked. The
    // workers yield to that set-up: each of its waits ends in a wakeup that should not queue behind them.
    const int workers = std::min(QThread::idealThreadCount(), kMaxWorkers);
    for (int i = 0; i < workers; ++i)
        m_workers.emplace_back([this] {
#ifdef __linux__
            setpriority(PRIO_PROCESS, id_t(gettid()), kWorkerNice);
#endif
            renderPending();
        });
}

void Scenery::stopRendering()
{
    // Workers stop after the job in hand.
    m_next = m_jobs.size();
    m_workers.clear();
}

void Scenery::parse(Panel &panel)
{
    std::call_once(*panel.parsed, [&] {
        panel.renderer = std::make_unique<QSvgRenderer>(toQString(panel.row->picture));
        panel.renderer->setAspectRatioMode(Qt::IgnoreAspectRatio);
        // It only draws: it takes no events, so whichever thread draws it may delete it.
        panel.renderer->moveToThread(nullptr);
    });
}

void Scenery::renderPending()
{
    for (std::size_t at; (at = m_next++) < m_jobs.size();) {
        const Job &job = m_jobs[at];
        switch (job.kind) {
        case Job::Parse:
            parse(m_panels[job.panel]);
            continue;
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
    parse(panel);
    const DevicePlacement place = placeOnDevice(panel.row->rect, m_ratio);
    const QSizeF size = sizeOf(place, m_ratio);
    QImage image = transparentImage({place.deviceWidth, place.deviceHeight});
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    panel.renderer->render(&painter, QRectF(QPointF(0, 0), size));
    if (panelHasTexts(panel.row->control))
        fillTexts(painter, *panel.row, size, textOutlines());
    painter.end();
    panel.image = std::move(image);
    panel.renderer.reset();
}

const std::vector<QPainterPath> &Scenery::textOutlines()
{
    std::call_once(*m_outlined, [this] { m_outlines = outlineTexts(); });
    return m_outlines;
}

void Scenery::drawSquares()
{
    // First of all: the first font loads the font database, which the window's own set-up waits for. The
    // panels' texts are outlined next, in that same font, unless a thread drawing a panel has needed them
    // sooner.
    const QFont numberFont = serifFont(kSquareNumber.family, kSquareNumber.bold, kTextOutlinePixels);
    textOutlines();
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
