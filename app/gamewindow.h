// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtWidgets/QWidget>

#include <array>
#include <memory>

namespace zarnavia {

class CardColumn;
class Desktop;
class Scenery;
class TokenDrag;
class TokenFlag;

// The game's one window: a fixed client area showing the path and the pictures as its scenery, with the
// flags and the card buttons over it as child widgets, stacked as the layout says and never restacked.
class GameWindow : public QWidget
{
    Q_OBJECT

public:
    // `desktop` places the window and keeps it off the task bar; it outlives the window.
    explicit GameWindow(Desktop &desktop, QWidget *parent = nullptr);
    ~GameWindow() override;

    // Closes the window and ends the program at once, asking nothing.
    void closeGame();

    // The window is mapped once the desktop says it may be, standing where it belongs.
    void setVisible(bool visible) override;

    const std::array<TokenFlag *, 3> &flags() const { return m_flags; }
    TokenDrag *drag() const { return m_drag; }
    CardColumn *cards() const { return m_cards; }
    Scenery &scenery() const { return *m_scenery; }

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Shows the window again after the window manager minimised it, with the open card over it.
    void restoreFromMinimised();
    // Gives the open card the keyboard, showing it again if the window manager minimised or shaded it.
    void bringBackCard();
    // Redraws every picture on whole device pixels after the device pixel ratio changed.
    void updatePlacements();

    std::unique_ptr<Scenery> m_scenery; // first, so that its pictures render while the rest is set up
    std::array<TokenFlag *, 3> m_flags{};
    TokenDrag *m_drag = nullptr;
    CardColumn *m_cards = nullptr;
    Desktop &m_desktop;
    bool m_shown = false; // the last call of setVisible asked to show the window
};

} // namespace zarnavia
