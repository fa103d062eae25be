// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/core/boardlayout.h"
#include "cards/core/buttontable.h"
#include "cards/core/cardtable.h"

#include <QtTest/QtTest>

#include <set>

using namespace zarnavia;

// Checks the constant card and button tables against each other without opening a window. The
// tests walk kCards and kCardButtons, and join them through cardForButton and buttonByControl,
// which match on the button's control name. The tests share no state and can run in any order.
// Within a test, a failed check returns at once, so later lines may rely on the earlier ones.
class TestCardTable : public QObject
{
    Q_OBJECT

private slots:
    void everyButtonButCloseHasOneCard();
    void eventCardsMatchTheirSquares();
    void finishCard();
    void helpCardText();
    void noTextHoldsALineBreak();
    void buttonGeometry();
};

void TestCardTable::everyButtonButCloseHasOneCard()
{
    std::set<std::string_view> buttons;
    // insert reports false for a name already in the set, so two cards for one button fail here;
    // the lookups below could not show that, since they return a single card.
    for (const EventCard &card : kCards)
        QVERIFY(buttons.insert(card.button).second);
    for (const CardButton &button : kCardButtons) {
        const EventCard *card = cardForButton(button.control);
        QCOMPARE(card == nullptr, button.action == ButtonAction::CloseGame);
        if (card)
            QCOMPARE(card->button, button.control);
    }
    QCOMPARE(cardForButton("Command20"), nullptr);
    QCOMPARE(cardForButton("Command22"), nullptr);
    QCOMPARE(cardForButton(""), nullptr);
}

void TestCardTable::eventCardsMatchTheirSquares()
{
    int eventCards = 0;
    for (const EventCard &card : kCards) {
        // The empty square is tested first because it must not be dereferenced. The help card has
        // none, and the finish card, on 100, has a word for its title instead of a number.
        if (!card.square || *card.square == 100)
            continue;
        ++eventCards;
        const SquareKind kind = squareKind(*card.square);
        QVERIFY(kind == SquareKind::Penalty || kind == SquareKind::Bonus);
        QCOMPARE(card.title, buttonByControl(card.button)->caption);
        // The title is the plain decimal number: square 7 needs exactly "7".
        QCOMPARE(QByteArray(card.title.data(), qsizetype(card.title.size())),
                 QByteArray::number(*card.square));
        QCOMPARE(card.icon, CardIcon::Exclamation);
    }
    // Keeps the loop from passing because it skipped cards it should have checked.
    QCOMPARE(eventCards, 18);
}

void TestCardTable::finishCard()
{
    const EventCard *finish = cardForButton("Command19");
    QVERIFY(finish);
    QCOMPARE(finish->square, std::optional<int>(100));
    QCOMPARE(finish->title, "Finish!");
    QVERIFY(QString::fromUtf8(finish->text.data(), qsizetype(finish->text.size())).startsWith("Финиш!"));
}

void TestCardTable::helpCardText()
{
    const EventCard *help = cardForButton("Command21");
    QVERIFY(help);
    QCOMPARE(help->square, std::nullopt);
    QCOMPARE(help->title, "Справка");
    QCOMPARE(help->icon, CardIcon::Question);
    const QString text = QString::fromUtf8(help->text.data(), qsizetype(help->text.size()));
    QVERIFY(text.startsWith(QStringLiteral("     Представьте себе")));
    QVERIFY(!text.startsWith(QStringLiteral("      ")));
    const QString description = QStringLiteral("достигнуть квадрата с номером 100.");
    const qsizetype end = text.indexOf(description) + description.size();
    // indexOf gives -1 when the sentence is missing, which makes end one less than its length and
    // fails here.
    QVERIFY(end > description.size());
    const QString blanks(105, QLatin1Char(' '));
    QCOMPARE(text.mid(end, 105), blanks);
    // With the comparison above, this fixes the run at exactly 105 blanks.
    QVERIFY(text.at(end + 105) != QLatin1Char(' '));
    QVERIFY(text.size() > end + 105 + 20);
}

void TestCardTable::noTextHoldsALineBreak()
{
    for (const EventCard &card : kCards) {
        QVERIFY(card.text.find('\n') == std::string_view::npos);
        QVERIFY(card.text.find('\r') == std::string_view::npos);
        // An empty text would pass both searches above.
        QVERIFY(!card.text.empty());
    }
}

void TestCardTable::buttonGeometry()
{
    std::set<int> tabs;
    for (const CardButton &button : kCardButtons) {
        QCOMPARE(button.rect.left, 11160.0);
        QCOMPARE(button.rect.width, 495.0);
        QCOMPARE(button.rect.height, 375.0);
        QVERIFY(tabs.insert(button.tabIndex).second);
        // The table holds two sizes: 11.25 points are 15 pixels at 96 dots per inch, and 14.25 points 19.
        QCOMPARE(button.fontPixels(), button.fontPoints == 11.25 ? 15 : button.fontPoints == 14.25 ? 19 : -1);
    }
    // The set is sorted, so its last element is the highest tab index.
    QCOMPARE(*tabs.rbegin(), 20);
    // The column ends one pixel past the client area, to the right and at the bottom.
    QCOMPARE(kCardButtons.back().rect.bottom(), 7695.0);
    QCOMPARE(kCardButtons.back().rect.right(), 11655.0);
}

QTEST_APPLESS_MAIN(TestCardTable)
#include "tst_cardtable.moc"
