// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtCore/QObject>

#include <vector>

class QPushButton;
class QWidget;

namespace zarnavia {

struct EventCard;

// Shows a card as a modal message over `parent` and returns once the player has closed it.
void showCard(const EventCard &card, QWidget *parent);

// The column of card buttons at the window's right edge. The buttons are children of the window,
// created from the lowest in the stack to the highest, and the only controls that take the focus; the
// first in tab order has it as the window opens. Each paints itself; the window and the cards keep the
// platform's own look.
class CardColumn : public QObject
{
    Q_OBJECT

public:
    explicit CardColumn(QWidget *window);

    const std::vector<QPushButton *> &buttons() const { return m_buttons; }

signals:
    void closeRequested();

private:
    std::vector<QPushButton *> m_buttons; // in the order of kCardButtons
};

} // namespace zarnavia
