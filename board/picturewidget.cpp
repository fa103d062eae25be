// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/picturewidget.h"

#include "board/qtconvert.h"

#include "board/core/deviceplacement.h"

#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

namespace zarnavia {

// Caches what a subclass draws in a pixmap and paints from that. Placement turns the twip
// rectangle into the widget's geometry, the pixmap's device size and the offset between the two,
// so it must run before the first paint; the constructor sees to that.
PictureWidget::PictureWidget(std::string_view control, const TwipRect &rect, QWidget *parent)
    : QWidget(parent), m_rect(rect)
{
    setObjectName(toQString(control));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    updatePlacement();
}

void PictureWidget::setTwipRect(const TwipRect &rect)
{
    m_rect = rect;
    updatePlacement();
}

void PictureWidget::updatePlacement()
{
    const qreal ratio = devicePixelRatioF();
    const DevicePlacement place = placeOnDevice(m_rect, ratio);
    m_deviceSize = QSize(place.deviceWidth, place.deviceHeight);
    // The geometry takes whole logical pixels, but a device pixel can fall between them: at ratio
    // 1.5, device left 100 is 66.67, so with logicalLeft 66 the offset is 0.67.
    m_origin =
        QPointF(place.deviceLeft / ratio - place.logicalLeft, place.deviceTop / ratio - place.logicalTop);
    setGeometry(place.logicalLeft, place.logicalTop, place.logicalWidth, place.logicalHeight);
    update();
}

const QPixmap &PictureWidget::picture()
{
    const qreal ratio = devicePixelRatioF();
    // A null pixmap has size 0 x 0, so the first call and the one after invalidatePicture() both
    // draw.
    if (m_picture.size() != m_deviceSize || m_picture.devicePixelRatio() != ratio) {
        m_picture = QPixmap(m_deviceSize);
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(Qt::transparent);
        QPainter painter(&m_picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        drawPicture(painter, QSizeF(m_deviceSize) / ratio);
    }
    return m_picture;
}

void PictureWidget::invalidatePicture()
{
    m_picture = QPixmap();
    update();
}

void PictureWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(m_origin, picture());
}

} // namespace zarnavia
