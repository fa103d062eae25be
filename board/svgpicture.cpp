// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/svgpicture.h"

#include "board/qtconvert.h"

#include <QtGui/QPainter>

namespace zarnavia {

// Hands the SVG to a renderer once, at construction; each redraw that the base class asks for
// reuses it at the new size.
SvgPicture::SvgPicture(std::string_view control, const TwipRect &rect, std::string_view resource,
                       QWidget *parent)
    : PictureWidget(control, rect, parent), m_renderer(toQString(resource))
{}

void SvgPicture::drawPicture(QPainter &painter, const QSizeF &size)
{
    // The picture must fill the whole rectangle, even where its own proportions differ.
    m_renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    m_renderer.render(&painter, QRectF(QPointF(0, 0), size));
}

} // namespace zarnavia
