// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtCore/QRect>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

namespace zarnavia {

class CardColumn;

// The least that a window of the game's size can do: one pre-drawn background picture under the game's
// own card buttons, and one 33 x 41 translucent rectangle that a press and move drags about, repainting
// only its old and new places.
class FloorWindow : public QWidget
{
    Q_OBJECT

public:
    explicit FloorWindow(QWidget *parent = nullptr);

    CardColumn *cards() const { return m_cards; }
    // Where the rectangle stands, in logical pixels; empty while nothing is dragged.
    QRect marker() const { return m_marker; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void moveMarker(const QRect &to);
    // Both pictures at the current device pixel ratio, drawn on first use after it changed.
    const QPixmap &background();
    const QPixmap &markerPicture();

    CardColumn *m_cards;
    QPixmap m_background; // the whole client area
    QPixmap m_markerPicture;
    QRect m_marker;
    bool m_dragging = false;
};

} // namespace zarnavia
