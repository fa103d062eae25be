// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/core/twiprect.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

namespace zarnavia {

// A picture stretched to a twip rectangle of the window's client area, drawn afresh at the device's
// pixel ratio and kept until that ratio or the picture's device size changes. Pictures take no input
// unless a subclass says otherwise.
class PictureWidget : public QWidget
{
    Q_OBJECT

public:
    PictureWidget(std::string_view control, const TwipRect &rect, QWidget *parent);

    TwipRect twipRect() const { return m_rect; }
    void setTwipRect(const TwipRect &rect);

    // Places the widget on whole device pixels for the current ratio; call after the ratio changes.
    void updatePlacement();

    // The picture at the current ratio, rendered on first use.
    const QPixmap &picture();
    // Where picture() goes in this widget's coordinates, on a whole device pixel.
    QPointF pictureOrigin() const { return m_origin; }

protected:
    // Draws the picture into `size` (logical pixels) from (0, 0) on a transparent pixmap.
    virtual void drawPicture(QPainter &painter, const QSizeF &size) = 0;
    // Drops the rendered picture, so the next paint draws it again.
    void invalidatePicture();

    void paintEvent(QPaintEvent *event) override;

private:
    TwipRect m_rect;
    QSize m_deviceSize;
    QPointF m_origin;
    QPixmap m_picture;
};

} // namespace zarnavia
