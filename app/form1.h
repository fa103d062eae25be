#pragma once

#include <QtWidgets/QWidget>

#include <array>

namespace zarnavia {

class CardColumn;
class TokenDrag;
class TokenFlag;

// The game's one window: a fixed client area holding the path, the pictures, the flags and the card
// buttons, stacked as the layout says and never restacked.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);

    // Closes the window and ends the program at once, asking nothing.
    void closeGame();

    const std::array<TokenFlag *, 3> &flags() const { return m_flags; }
    TokenDrag *drag() const { return m_drag; }
    CardColumn *cards() const { return m_cards; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Puts the window's outer top-left corner where windowStartPosition says, on the primary screen.
    void placeOnScreen();
    // Redraws every picture on whole device pixels after the device pixel ratio changed.
    void updatePlacements();

    std::array<TokenFlag *, 3> m_flags{};
    TokenDrag *m_drag = nullptr;
    CardColumn *m_cards = nullptr;
    bool m_placedInFrame = false; // placed again once the window manager's frame is known
};

} // namespace zarnavia
