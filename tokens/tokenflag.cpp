// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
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
    event->accept();
    emit pressed(event->globalPosition(), event->button());
}

} // namespace zarnavia
