// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/columnbutton.h"

#include "board/qtcolour.h"
#include "board/qtconvert.h"
#include "board/qtfont.h"
#include "cards/core/buttontable.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyle>

namespace zarnavia {

ColumnButton::ColumnButton(const CardButton &row, QWidget *parent)
    : QPushButton(toQString(row.caption), parent), m_row(row)
{
    setObjectName(toQString(row.control));
    setGeometry(toLogicalRect(row.rect));
    setFont(serifFont(kButtonLook.family, kButtonLook.bold, row.fontPixels()));
    setToolTip(toQString(row.toolTip));
    setAccessibleName(toQString(row.accessibleName));
    setAccessibleDescription(toQString(row.accessibleDescription));
    setAutoDefault(true);
    setFocusPolicy(Qt::StrongFocus);
    // Repainted as the pointer comes and goes, whatever the style asks for.
    setAttribute(Qt::WA_Hover);
}

void ColumnButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(buttonFace(m_row, isDown(), underMouse())));
    const ButtonFrame frame = buttonFrame(showsFocus());
    const QColor frameColour = toQColor(frame.colour);
    const int w = frame.width;
    painter.fillRect(0, 0, width(), w, frameColour);
    painter.fillRect(0, height() - w, width(), w, frameColour);
    painter.fillRect(0, w, w, height() - 2 * w, frameColour);
    painter.fillRect(width() - w, w, w, height() - 2 * w, frameColour);
    style()->drawItemText(&painter, rect().adjusted(w, w, -w, -w), Qt::AlignCenter | Qt::TextShowMnemonic,
                          palette(), isEnabled(), text(), QPalette::ButtonText);
}

void ColumnButton::takeFirstFocus()
{
    setFocus();
    setDefault(true);
}

void ColumnButton::focusInEvent(QFocusEvent *event)
{
    // The window's first activation brings the keyboard to the button that its first frame already drew
    // with the focus frame, and that takeFirstFocus made the default: nothing changes on screen, so the
    // repaint that taking the focus asks for is left out.
    if (m_beforeFirstActivation && isDefault())
        return;
    QPushButton::focusInEvent(event);
}

void ColumnButton::focusOutEvent(QFocusEvent *event)
{
    m_beforeFirstActivation = false;
    QPushButton::focusOutEvent(event);
}

bool ColumnButton::showsFocus() const
{
    if (hasFocus())
        return true;
    // The window asks to be activated as it opens; its first frame already shows where the keys will go.
    return m_beforeFirstActivation && !window()->isActiveWindow() && window()->focusWidget() == this;
}

} // namespace zarnavia
