// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tokens/tokendrag.h"

#include "tokens/core/droprule.h"
#include "tokens/dragcopy.h"
#include "tokens/tokenflag.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace zarnavia {

TokenDrag::TokenDrag(QWidget *surface, const std::array<TokenFlag *, 3> &flags,
                     std::span<const StackedControl> stacking)
    : QObject(surface), m_surface(surface), m_stacking(stacking), m_flags(flags),
      m_copy(new DragCopy(surface))
{
    for (TokenFlag *flag : m_flags)
        connect(flag, &TokenFlag::pressed, this, &TokenDrag::start);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *window) {
        if (isActive() && window != m_surface->window()->windowHandle())
            cancel();
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            cancel();
    });
}

TokenDrag::~TokenDrag()
{
    if (isActive())
        QGuiApplication::restoreOverrideCursor();
}

void TokenDrag::start(const QPointF &windowPos, Qt::MouseButton button)
{
    if (isActive())
        return;
    TwipPoint point;
    const DropVerdict verdict = verdictAt(windowPos, point);
    if (!verdict.under || verdict.under->role != ControlRole::Token)
        return;
    const std::optional<std::size_t> token = tokenIndex(verdict.under->control);
    if (!token)
        return;
    m_flag = m_flags[*token];
    m_button = button;
    QGuiApplication::setOverrideCursor(Qt::ForbiddenCursor);
    // The press grabs the mouse for the flag until release; the filter keeps the keys from the buttons.
    qApp->installEventFilter(this);
}

void TokenDrag::cancel()
{
    if (isActive())
        finish();
}

void TokenDrag::finish()
{
    qApp->removeEventFilter(this);
    m_flag = nullptr;
    m_button = Qt::NoButton;
    m_copy->hide();
    QGuiApplication::restoreOverrideCursor();
}

DropVerdict TokenDrag::verdictAt(const QPointF &windowPos, TwipPoint &point) const
{
    point = {windowPos.x() * kTwipsPerPixel, windowPos.y() * kTwipsPerPixel};
    std::array<TwipRect, 3> rects;
    for (std::size_t i = 0; i < m_flags.size(); ++i)
        rects[i] = m_flags[i]->twipRect();
    return dropVerdict(point, m_stacking, rects);
}

void TokenDrag::follow(const QPointF &windowPos)
{
    if (!m_flag) {
        cancel();
        return;
    }
    TwipPoint point;
    const bool accepted = verdictAt(windowPos, point).accepted;
    if (accepted)
        m_copy->showFor(m_flag, droppedRect(m_flag->twipRect(), point));
    else
        m_copy->hide();
    const Qt::CursorShape shape = accepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor;
    if (QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() != shape)
        QGuiApplication::changeOverrideCursor(shape);
}

void TokenDrag::drop(const QPointF &windowPos)
{
    TokenFlag *flag = m_flag;
    TwipPoint point;
    const bool accepted = flag && verdictAt(windowPos, point).accepted;
    finish();
    if (accepted)
        flag->setTwipRect(droppedRect(flag->twipRect(), point));
}

bool TokenDrag::eventFilter(QObject *watched, QEvent *event)
{
    // The pressed widget holds Qt's grab, and it may be another flag's than the one dragged: a press in the
    // fringe of an upper flag's widget drags the flag whose rectangle is topmost there.
    const bool onFlag = std::find(m_flags.begin(), m_flags.end(), watched) != m_flags.end();
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            cancel();
        return true;
    case QEvent::KeyRelease:
        return true;
    case QEvent::MouseMove:
        if (onFlag)
            follow(static_cast<QMouseEvent *>(event)->scenePosition());
        return onFlag;
    case QEvent::MouseButtonRelease:
        // The window sees the release even where Qt hands it to no widget: after a card has closed while
        // another button was held, a press reaches the flag without making it the grabber.
        if ((onFlag || watched == m_surface->window()->windowHandle()) &&
            static_cast<QMouseEvent *>(event)->button() == m_button)
            drop(static_cast<QMouseEvent *>(event)->scenePosition());
        return onFlag;
    default:
        return false;
    }
}

} // namespace zarnavia
