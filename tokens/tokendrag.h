// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/core/twiprect.h"
#include "tokens/core/droprule.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <array>
#include <span>

class QWidget;

namespace zarnavia {

class DragCopy;
class TokenFlag;

// Drags a flag by hand: the flag stays put while a translucent copy shows where it would land, and the
// release moves it there if the window's surface takes the drop. Escape, or another window taking the
// mouse or the focus, cancels the drag. Not a QDrag: that runs the platform's modal drag-and-drop loop,
// open to every program's drops, with its picture under the pointer rather than where the flag will land.
class TokenDrag : public QObject
{
    Q_OBJECT

public:
    // `surface` is the window whose client area takes drops; it owns the flags, given in the order of
    // kTokens. `stacking` lists its children from the top down, as the drop rule takes it, and must
    // outlive the drag.
    TokenDrag(QWidget *surface, const std::array<TokenFlag *, 3> &flags,
              std::span<const StackedControl> stacking);
    ~TokenDrag() override;

    bool isActive() const { return m_button != Qt::NoButton; }
    void cancel();

    // The copy must lie under every control that refuses a drop except the flags.
    DragCopy *copy() const { return m_copy; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Points are in the window's logical pixels, as events give them (scenePosition): exact at any ratio,
    // where a point mapped from global coordinates drifts by up to half a device pixel at a fractional one.
    // Starts dragging the flag that the layout puts topmost at `windowPos`, if any.
    void start(const QPointF &windowPos, Qt::MouseButton button);
    void follow(const QPointF &windowPos);
    void drop(const QPointF &windowPos);
    void finish();
    // What lies topmost at `windowPos`, and the point in client twips.
    DropVerdict verdictAt(const QPointF &windowPos, TwipPoint &point) const;

    QWidget *m_surface;
    std::span<const StackedControl> m_stacking;
    std::array<TokenFlag *, 3> m_flags;
    DragCopy *m_copy;
    QPointer<TokenFlag> m_flag;
    Qt::MouseButton m_button = Qt::NoButton; // the button held down; NoButton while no drag runs
};

} // namespace zarnavia
