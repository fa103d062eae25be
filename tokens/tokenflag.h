// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/picturewidget.h"
#include "tokens/core/tokentable.h"

#include <QtSvg/QSvgRenderer>

namespace zarnavia {

// A player's flag: its SVG picture, parsed once and stretched to the token's rectangle. A press with any
// mouse button on it asks for a drag at once.
class TokenFlag : public PictureWidget
{
    Q_OBJECT

public:
    TokenFlag(const Token &token, QWidget *parent);

    const Token &token() const { return m_token; }

signals:
    // A press on the widget, at `windowPos` (the window's logical pixels) with `button`. The widget holds
    // its rectangle on whole logical pixels, so the press may lie in its fringe, outside the token's own
    // rectangle.
    void pressed(const QPointF &windowPos, Qt::MouseButton button);

protected:
    void drawPicture(QPainter &painter, const QSizeF &size) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    const Token &m_token;
    QSvgRenderer m_renderer;
};

} // namespace zarnavia
