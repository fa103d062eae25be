// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/cardcolumn.h"

#include "app/stacking.h"
#include "board/qtcolour.h"
#include "board/qtconvert.h"
#include "board/qtfont.h"
#include "cards/buttontable.h"
#include "cards/cardtable.h"

#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <algorithm>

namespace zarnavia {

namespace {

QString cssColour(RgbColour colour)
{
    return toQColor(colour).name();
}

} // namespace

void showCard(const EventCard &card, QWidget *parent)
{
    const QMessageBox::Icon icon =
        card.icon == CardIcon::Question ? QMessageBox::Question : QMessageBox::Warning;
    QMessageBox box(icon, toQString(card.title), toQString(card.text), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("card"));
    box.exec();
}

QString CardColumn::styleSheet()
{
    QString sheet;
    std::vector<RgbColour> faces;
    for (const CardButton &button : kCardButtons)
        if (std::find(faces.begin(), faces.end(), button.face) == faces.end())
            faces.push_back(button.face);
    for (const RgbColour face : faces) {
        QStringList selectors;
        for (const CardButton &button : kCardButtons)
            if (button.face == face)
                selectors << QLatin1String("QPushButton#") + toQString(button.control);
        const auto rule = [&](const char *state, RgbColour colour) {
            sheet += selectors.join(QLatin1String(state) + QLatin1String(", ")) + QLatin1String(state) +
                     QLatin1String(" { background-color: ") + cssColour(colour) + QLatin1String("; }\n");
        };
        rule("", face);
        rule(":hover", mixed(face, kButtonLook.hover, kButtonLook.hoverAmount));
        rule(":pressed", mixed(face, kButtonLook.pressed, kButtonLook.pressedAmount));
    }
    sheet +=
        QStringLiteral("QPushButton { color: palette(button-text); padding: 0; border: %1px solid %2; }\n")
            .arg(kButtonLook.borderWidth)
            .arg(cssColour(kButtonLook.border));
    sheet += QStringLiteral("QPushButton:focus { border: %1px solid %2; }\n")
                 .arg(kButtonLook.focusWidth)
                 .arg(cssColour(kButtonLook.focus));
    return sheet;
}

CardColumn::CardColumn(QWidget *window) : QObject(window)
{
    window->setStyleSheet(styleSheet());
    m_buttons.resize(kCardButtons.size());
    // Create them from the bottom of the stack up, so that each is drawn over the ones below it.
    for (auto control = kStacking.rbegin(); control != kStacking.rend(); ++control) {
        if (control->role != ControlRole::CardButton)
            continue;
        const CardButton &row = *buttonByControl(control->control);
        auto *button = new QPushButton(toQString(row.caption), window);
        button->setObjectName(toQString(row.control));
        button->setGeometry(toLogicalRect(row.rect));
        button->setFont(serifFont(kButtonLook.family, kButtonLook.bold, row.fontPixels));
        button->setToolTip(toQString(row.toolTip));
        button->setAccessibleName(toQString(row.accessibleName));
        button->setAccessibleDescription(toQString(row.accessibleDescription));
        button->setAutoDefault(true);
        button->setFocusPolicy(Qt::StrongFocus);
        m_buttons[std::size_t(&row - kCardButtons.data())] = button;
        if (row.action == ButtonAction::CloseGame) {
            connect(button, &QPushButton::clicked, this, &CardColumn::closeRequested);
        } else {
            const EventCard *card = cardForButton(row.control);
            connect(button, &QPushButton::clicked, window, [card, window] { showCard(*card, window); });
        }
    }

    std::vector<const CardButton *> byTab;
    for (const CardButton &row : kCardButtons)
        byTab.push_back(&row);
    std::sort(byTab.begin(), byTab.end(),
              [](const CardButton *a, const CardButton *b) { return a->tabIndex < b->tabIndex; });
    for (std::size_t i = 1; i < byTab.size(); ++i)
        QWidget::setTabOrder(m_buttons[std::size_t(byTab[i - 1] - kCardButtons.data())],
                             m_buttons[std::size_t(byTab[i] - kCardButtons.data())]);
}

} // namespace zarnavia
