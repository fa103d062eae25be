#include "board/squarepicture.h"

#include "board/qtcolour.h"
#include "board/qtfont.h"

#include <QtGui/QPainter>

namespace zarnavia {

SquarePicture::SquarePicture(const BoardSquare &square, QWidget *parent)
    : PictureWidget(square.control, square.rect, parent), m_square(square)
{}

void SquarePicture::drawPicture(QPainter &painter, const QSizeF &size)
{
    const SquareLook &look = squareLook(m_square.kind);
    painter.fillRect(QRectF(QPointF(0, 0), size), toQColor(look.fill));

    // Draw in the picture's own proportions, then stretch them to the rectangle as the layout does.
    const double height = size.height();
    const double width = m_square.kind == SquareKind::Finish ? height * kFinishPictureAspect : height;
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
    const QString number = QString::number(m_square.number);
    const QFontMetricsF metrics(painter.font());
    const double x = (width / unit - metrics.horizontalAdvance(number)) / 2;
    painter.drawText(QPointF(x, kSquareNumber.baseline * 100), number);
}

} // namespace zarnavia
