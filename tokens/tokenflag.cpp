// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tokens/tokenflag.h"

#include "board/qtconvert.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace zarnavia {

// Paints a token's SVG and passes each press on as a signal, leaving the dragging to whoever is
// connected. It keeps a reference to the token, which must outlive the widget.
TokenFlag::TokenFlag(const Token &token, QWidget *parent)
    : PictureWidget(token.control, token.start, parent), m_token(token), m_renderer(toQString(token.picture))
{
    m_renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    // With this attribute set, presses would pass the widget by and never reach mousePressEvent.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setAccessibleName(toQString(token.accessibleName));
}

void TokenFlag::drawPicture(QPainter &painter, const QSizeF &size)
{
    m_renderer.render(&painter, QRectF(QPointF(0, 0), size));
}

void TokenFlag::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit pressed(event->scenePosition(), event->button());
}

} // namespace zarnavia
