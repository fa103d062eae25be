// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/picturewidget.h"

#include <QtCore/QPointer>

namespace zarnavia {

class TokenFlag;

// The translucent copy of a dragged flag, standing where the flag will land if released there.
class DragCopy : public PictureWidget
{
    Q_OBJECT

public:
    explicit DragCopy(QWidget *parent);

    void showFor(TokenFlag *flag, const TwipRect &landing);

protected:
    void drawPicture(QPainter &painter, const QSizeF &size) override;

private:
    QPointer<TokenFlag> m_flag;
};

} // namespace zarnavia
