// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/cardcolumn.h"

#include "board/qtconvert.h"
#include "cards/columnbutton.h"
#include "cards/core/buttontable.h"
#include "cards/core/cardtable.h"

#include <QtWidgets/QMessageBox>

#include <algorithm>

namespace zarnavia {

// Puts the card buttons on a window and answers their clicks, either with a modal message box or
// with the closeRequested signal. Buttons are created in stacking order but stored in table order,
// so a table row's position finds its button when the tab order is linked afterwards.
void showCard(const EventCard &card, QWidget *parent)
{
    const QMessageBox::Icon icon =
        card.icon == CardIcon::Question ? QMessageBox::Question : QMessageBox::Warning;
    QMessageBox box(icon, toQString(card.title), toQString(card.text), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("card"));
    box.exec();
}

CardColumn::CardColumn(QWidget *window) : QObject(window)
{
    m_buttons.resize(kCardButtons.size());
    // Create them from the bottom of the stack up, so that each is drawn over the ones below it.
    for (auto control = kButtonStacking.rbegin(); control != kButtonStacking.rend(); ++control) {
        const CardButton &row = *buttonByControl(*control);
        auto *button = new ColumnButton(row, window);
        // The row's offset in kCardButtons is the slot, which requires `row` to refer into that
        // table and not to a copy.
        m_buttons[std::size_t(&row - kCardButtons.data())] = button;
        if (row.action == ButtonAction::CloseGame) {
            connect(button, &QPushButton::clicked, this, &CardColumn::closeRequested);
        } else {
            const EventCard *card = cardForButton(row.control);
            // The lambda keeps only the card's pointer, so the card must outlive the connection,
            // which ends with the window.
            connect(button, &QPushButton::clicked, window, [card, window] { showCard(*card, window); });
        }
    }

    std::vector<const CardButton *> byTab;
    for (const CardButton &row : kCardButtons)
        byTab.push_back(&row);
    // Sorts pointers, not rows, so buttonOf can still work out each slot from the address.
    std::sort(byTab.begin(), byTab.end(),
              [](const CardButton *a, const CardButton *b) { return a->tabIndex < b->tabIndex; });
    const auto buttonOf = [this](const CardButton *row) {
        return static_cast<ColumnButton *>(m_buttons[std::size_t(row - kCardButtons.data())]);
    };
    // Each call links one pair, so going in order builds the chain: sorted rows A, B, C give A to
    // B, then B to C.
    for (std::size_t i = 1; i < byTab.size(); ++i)
        QWidget::setTabOrder(buttonOf(byTab[i - 1]), buttonOf(byTab[i]));
    // The window opens with the keyboard on the first button in tab order.
    if (!byTab.empty())
        buttonOf(byTab.front())->takeFirstFocus();
}

} // namespace zarnavia
