#include "tokens/tokenflag.h"

#include "board/qtconvert.h"

#include <QtGui/QMouseEvent>

namespace zarnavia {

TokenFlag::TokenFlag(const Token &token, QWidget *parent)
    : SvgPicture(token.control, token.start, token.picture, parent), m_token(token)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setAccessibleName(toQString(token.accessibleName));
}

void TokenFlag::mousePressEvent(QMouseEvent *event)
{
    // The widget holds its rectangle on whole pixels; only the token's own rectangle grasps it.
    const QPointF inParent = mapToParent(event->position());
    const TwipPoint point{inParent.x() * kTwipsPerPixel, inParent.y() * kTwipsPerPixel};
    if (!twipRect().contains(point)) {
        event->ignore();
        return;
    }
    event->accept();
    emit dragRequested(this, event->button());
}

} // namespace zarnavia
