// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/floorwindow.h"

#include "app/core/windowlayout.h"
#include "board/qtcolour.h"
#include "board/qtconvert.h"
#include "cards/cardcolumn.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

namespace zarnavia {

namespace {

// Paints a plain background and a translucent rectangle that follows the pointer while a button is
// held. The mouse handlers only move m_marker, through moveMarker, which requests repaints;
// paintEvent then copies the exposed parts from two cached pictures.
constexpr QSize kMarkerSize{33, 41}; // logical pixels, the size of a flag

QPixmap pictureAt(QSize logical, qreal ratio, const QColor &colour)
{
    // The pixmap is sized in device pixels: 33 x 41 at ratio 2 makes 66 x 82, still drawn as 33 x
    // 41.
    QPixmap picture(logical * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(colour);
    return picture;
}

} // namespace

FloorWindow::FloorWindow(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("floor"));
    // Qt no longer clears the window first, so paintEvent must cover every exposed pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(toLogicalRect(kGameWindow.clientRect()).size());
    m_cards = new CardColumn(this);
}

const QPixmap &FloorWindow::background()
{
    const qreal ratio = devicePixelRatioF();
    // Only the ratio can outdate the picture, as the window's size is fixed.
    if (m_background.isNull() || m_background.devicePixelRatio() != ratio)
        m_background = pictureAt(size(), ratio, toQColor(kGameWindow.background));
    return m_background;
}

const QPixmap &FloorWindow::markerPicture()
{
    const qreal ratio = devicePixelRatioF();
    if (m_markerPicture.isNull() || m_markerPicture.devicePixelRatio() != ratio)
        m_markerPicture = pictureAt(kMarkerSize, ratio, QColor(0, 0, 255, 128));
    return m_markerPicture;
}

void FloorWindow::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QPixmap &picture = background();
    const qreal ratio = picture.devicePixelRatio();
    // The target is in logical pixels, the source in the picture's own: x 10 at ratio 2 reads from
    // 20.
    for (const QRect &rect : event->region())
        painter.drawPixmap(
            rect, picture,
            QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio));
    if (!m_marker.isEmpty() && event->region().intersects(m_marker))
        painter.drawPixmap(m_marker.topLeft(), markerPicture());
}

void FloorWindow::moveMarker(const QRect &to)
{
    if (to == m_marker)
        return;
    // Without this the old place would keep its rectangle; an empty one requests nothing.
    update(m_marker);
    m_marker = to;
    update(m_marker);
}

void FloorWindow::mousePressEvent(QMouseEvent *)
{
    m_dragging = true;
}

void FloorWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    // The pointer holds the rectangle at the middle of its width, a quarter of the way down.
    const QPoint at = event->position().toPoint();
    // A pointer at (400, 440) puts the top left corner at (384, 430).
    moveMarker(
        QRect(QPoint(at.x() - kMarkerSize.width() / 2, at.y() - kMarkerSize.height() / 4), kMarkerSize));
}

void FloorWindow::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
    moveMarker({});
}

} // namespace zarnavia
