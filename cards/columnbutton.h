// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtWidgets/QPushButton>

namespace zarnavia {

struct CardButton;

// One button of the card column, set up from its row and painted flat in its own face colour: lighter
// under the pointer, darker while held down, with a focus frame in place of the border. Everything it
// draws comes from the row and kButtonLook; it leaves the platform's style alone for every other widget.
class ColumnButton : public QPushButton
{
    Q_OBJECT

public:
    // `row` must outlive the button; a row of kCardButtons does.
    ColumnButton(const CardButton &row, QWidget *parent);

    // Gives the button the keyboard before its window is first shown, and with it the default state that
    // the keyboard gives an auto-default button. The window is hidden, so neither asks for a repaint.
    void takeFirstFocus();

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Whether the focus frame shows: on the button with the keyboard, and, until the window has been
    // active once, on the button that will have it, so that the window opens as it then stays.
    bool showsFocus() const;

    const CardButton &m_row;
    bool m_beforeFirstActivation = true; // until the button first loses the keyboard
};

} // namespace zarnavia
