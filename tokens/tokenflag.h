#pragma once

#include "board/svgpicture.h"
#include "tokens/tokentable.h"

namespace zarnavia {

// A player's flag. A press with any mouse button on it asks for a drag at once.
class TokenFlag : public SvgPicture
{
    Q_OBJECT

public:
    TokenFlag(const Token &token, QWidget *parent);

    const Token &token() const { return m_token; }

signals:
    // `button` is the button that pressed it.
    void dragRequested(TokenFlag *flag, Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    const Token &m_token;
};

} // namespace zarnavia
