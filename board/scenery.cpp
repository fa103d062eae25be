// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/scenery.h"

#include "board/boardlayout.h"
#include "board/deviceplacement.h"
#include "board/qtcolour.h"
#include "board/qtconvert.h"
#include "board/qtfont.h"

#include <QtCore/QThread>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

#include <algorithm>
#include <numeric>

namespace zarnavia {

namespace {

// Draws one square into `size` (logical pixels) from (0, 0): its fill and its number, or START and
// FINISH in their frames.
void drawSquare(QPainter &painter, const BoardSquare &square, const QSizeF &size)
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
    painter.setFont(serifFont(kSquareNumber.family, kSquareNumber.bold, kSquareNumber.height * 100));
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

// At most this many workers, whatever the machine: there are only eighteen panels.
constexpr int kMaxWorkers = 3;

} // namespace

struct Scenery::Panel
{
    const PicturePanel *row = nullptr;
    std::once_flag parsed;
    std::unique_ptr<QSvgRenderer> renderer; // parsed once, on whichever thread needs it first
    QImage image;                           // the panel at m_ratio, until it is composed
};

Scenery::Scenery(double ratio) : m_home(QThread::currentThread()), m_panels(kPanels.size())
{
    auto panel = m_panels.begin();
    for (auto name = kPanelsUnderSquares.rbegin(); name != kPanelsUnderSquares.rend(); ++name)
        (panel++)->row = panelByControl(*name);
    panel->row = panelByControl(kPanelOverSquares);

    // Parsing needs no fonts, and neither do the pictures without a label, so those come first while the
    // window's own set-up may still be loading the fonts. Larger pictures go first, so the threads end
    // together.
    std::vector<std::size_t> byArea(m_panels.size());
    std::iota(byArea.begin(), byArea.end(), std::size_t(0));
    std::stable_sort(byArea.begin(), byArea.end(), [this](std::size_t a, std::size_t b) {
        return m_panels[a].row->rect.width * m_panels[a].row->rect.height >
               m_panels[b].row->rect.width * m_panels[b].row->rect.height;
    });
    for (std::size_t i : byArea)
        m_jobs.push_back({Job::Parse, i});
    for (std::size_t i : byArea)
        if (m_panels[i].row->label.empty())
            m_jobs.push_back({Job::Render, i});
    m_jobs.push_back({Job::DrawSquares, 0});
    for (std::size_t i : byArea)
        if (!m_panels[i].row->label.empty())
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
    const int workers = std::min(QThread::idealThreadCount() - 1, kMaxWorkers);
    for (int i = 0; i < workers; ++i)
        m_workers.emplace_back([this] { renderPending(); });
}

void Scenery::stopRendering()
{
    // Workers stop after the job in hand.
    m_next = m_jobs.size();
    m_workers.clear();
}

void Scenery::parse(Panel &panel)
{
    std::call_once(panel.parsed, [&] {
        panel.renderer = std::make_unique<QSvgRenderer>(toQString(panel.row->picture));
        panel.renderer->setAspectRatioMode(Qt::IgnoreAspectRatio);
        if (panel.renderer->thread() != m_home)
            panel.renderer->moveToThread(m_home);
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
    QImage image = transparentImage({place.deviceWidth, place.deviceHeight});
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    panel.renderer->render(&painter, QRectF(QPointF(0, 0), sizeOf(place, m_ratio)));
    painter.end();
    panel.image = std::move(image);
}

void Scenery::drawSquares()
{
    QImage layer = transparentImage(clientDeviceSize());
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const BoardSquare &square : kSquares) {
        const DevicePlacement place = placeOnDevice(square.rect, m_ratio);
        painter.save();
        painter.translate(originOf(place, m_ratio));
        drawSquare(painter, square, sizeOf(place, m_ratio));
        painter.restore();
    }
    painter.end();
    m_squares = std::move(layer);
}

QSize Scenery::clientDeviceSize() const
{
    const QRect client = toLogicalRect(kClientArea);
    return {qCeil(client.width() * m_ratio), qCeil(client.height() * m_ratio)};
}

void Scenery::compose()
{
    QImage picture(clientDeviceSize(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(m_ratio);
    picture.fill(toQColor(kBoardBackground));
    QPainter painter(&picture);
    const auto draw = [&](Panel &panel) {
        painter.drawImage(originOf(placeOnDevice(panel.row->rect, m_ratio), m_ratio), panel.image);
        panel.image = QImage();
    };
    // The panels under the squares, the squares, then the one panel over them.
    std::for_each(m_panels.begin(), m_panels.end() - 1, draw);
    painter.drawImage(QPointF(0, 0), m_squares);
    draw(m_panels.back());
    painter.end();
    m_squares = QImage();
    m_picture = std::move(picture);
}

} // namespace zarnavia
