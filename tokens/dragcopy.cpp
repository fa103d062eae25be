// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tokens/dragcopy.h"

#include "tokens/tokenflag.h"

#include <QtGui/QPainter>

namespace zarnavia {

// Stays hidden until showFor gives it a flag and a landing place, then paints that flag's own
// picture at reduced opacity.
DragCopy::DragCopy(QWidget *parent) : PictureWidget("dragCopy", {}, parent)
{
    hide();
}

void DragCopy::showFor(TokenFlag *flag, const TwipRect &landing)
{
    // While the same flag is dragged, only the rectangle changes.
    if (flag != m_flag) {
        m_flag = flag;
        invalidatePicture();
    }
    setTwipRect(landing);
    show();
}

void DragCopy::drawPicture(QPainter &painter, const QSizeF &size)
{
    // The QPointer turns null if the flag is destroyed.
    if (!m_flag)
        return;
    painter.setOpacity(kDragCopyOpacity);
    painter.drawPixmap(QRectF(QPointF(0, 0), size), m_flag->picture(), QRectF(m_flag->picture().rect()));
}

} // namespace zarnavia
