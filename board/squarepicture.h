#pragma once

#include "board/boardlayout.h"
#include "board/picturewidget.h"

namespace zarnavia {

// One numbered square of the path: its fill and its number, or START and FINISH in their frames.
class SquarePicture : public PictureWidget
{
    Q_OBJECT

public:
    SquarePicture(const BoardSquare &square, QWidget *parent);

protected:
    void drawPicture(QPainter &painter, const QSizeF &size) override;

private:
    const BoardSquare &m_square;
};

} // namespace zarnavia
