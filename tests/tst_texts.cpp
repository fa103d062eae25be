// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gamewindow.h"
#include "board/core/boardlayout.h"
#include "board/qtconvert.h"
#include "board/qtfont.h"
#include "cards/cardcolumn.h"
#include "cards/core/buttontable.h"
#include "cards/core/cardtable.h"
#include "tests/testsupport.h"
#include "tokens/tokenflag.h"

#include <QtGui/QAccessible>
#include <QtGui/QFontMetrics>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

using namespace zarnavia;
using namespace zarnavia::test;

namespace {

// Gives an empty string when Qt has no accessible interface for the object, so a missing one shows
// up as a failed comparison with the expected text.
QString accessibleText(QObject *object, QAccessible::Text kind)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(kind) : QString();
}

// Goes by the script property, so digits, spaces and punctuation do not count as Cyrillic. It is a
// plain function so that std::any_of can take it as its predicate.
bool isCyrillic(QChar c)
{
    return c.script() == QChar::Script_Cyrillic;
}

} // namespace

// Every text the game shows or reads out: accessible names and descriptions for a screen reader, and
// fonts that hold every character shown.
class TestTexts : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // a window that another one has used.
    void init();
    void cleanup();
    void accessibleNames();
    void everyShownCharacterIsInTheResolvedFont_data();
    void everyShownCharacterIsInTheResolvedFont();

private:
    std::unique_ptr<GameWindow> m_form;
};

void TestTexts::init()
{
    m_form = openWindow(Opened::Exposed);
    QVERIFY(m_form);
}

void TestTexts::cleanup()
{
    m_form.reset();
}

// Takes the card buttons from their table and a few more objects by name. A button's name must
// equal the table's text, while its description need only hold one Cyrillic letter.
void TestTexts::accessibleNames()
{
    QCOMPARE(accessibleText(m_form.get(), QAccessible::Name), QStringLiteral("Зарнавия"));
    for (const CardButton &row : kCardButtons) {
        auto *button = m_form->findChild<QPushButton *>(toQString(row.control));
        QVERIFY(button);
        const QString name = accessibleText(button, QAccessible::Name);
        const QString description = accessibleText(button, QAccessible::Description);
        QCOMPARE(name, toQString(row.accessibleName));
        // The comparison above would also pass if the table itself held Latin text; this check
        // would not.
        QVERIFY2(std::any_of(name.begin(), name.end(), isCyrillic), qPrintable(name));
        QVERIFY2(std::any_of(description.begin(), description.end(), isCyrillic), qPrintable(description));
    }
    // The expected wording is written out here, so changing the name that is read out fails the
    // test until this line changes too.
    QCOMPARE(accessibleText(m_form->findChild<QPushButton *>("Command7"), QAccessible::Name),
             QStringLiteral("Карточка клетки 41"));
    QCOMPARE(accessibleText(m_form->findChild<QPushButton *>("Command21"), QAccessible::Name),
             QStringLiteral("Справка"));
    QCOMPARE(accessibleText(m_form->findChild<QPushButton *>("Command20"), QAccessible::Name),
             QStringLiteral("Выход из игры"));
    QStringList flags;
    for (TokenFlag *flag : m_form->flags())
        flags << accessibleText(flag, QAccessible::Name);
    // The list is compared in order, which also fixes what an index into flags() means: 0 is blue,
    // 1 green, 2 yellow and red.
    QCOMPARE(flags, (QStringList{"Синий флажок", "Зелёный флажок", "Жёлто-красный флажок"}));
}

// Each row pairs a text with the font it is checked against.
void TestTexts::everyShownCharacterIsInTheResolvedFont_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QFont>("font");
    const QFont numbers = serifFont(kSquareNumber.family, kSquareNumber.bold, 20);
    // The first button's size stands in for the other buttons, since the check asks about
    // characters and not about sizes.
    const QFont buttons = serifFont(kButtonLook.family, kButtonLook.bold, kCardButtons[0].fontPixels());
    QString digits;
    // The numbers are simply joined, so squares 7 and 14 add "714"; repeated digits do no harm.
    for (const BoardSquare &square : kSquares)
        digits += QString::number(square.number);
    QTest::newRow("square numbers") << digits << numbers;
    for (const CardButton &row : kCardButtons)
        QTest::newRow(row.control.data()) << toQString(row.caption) << buttons;
    // The cards are shown in the message box's own font.
    for (const EventCard &card : kCards)
        QTest::newRow(card.button.data())
            << toQString(card.title) + toQString(card.text) << QApplication::font();
    QTest::newRow("caption") << QStringLiteral("Зарнавия") << QApplication::font();
    // A family that no machine has still shows the Cyrillic texts, in a serif fallback.
    QString all;
    for (const EventCard &card : kCards)
        all += toQString(card.text);
    QTest::newRow("missing family") << all << serifFont("Zarnavia No Such Family", true, 15);
}

void TestTexts::everyShownCharacterIsInTheResolvedFont()
{
    QFETCH(QString, shown);
    QFETCH(QFont, font);
    const QFontMetrics metrics(font);
    // Spaces and line breaks are skipped because they need no visible glyph. A failure names the
    // family that Qt resolved, which can differ from the one requested.
    for (const QChar c : shown)
        if (!c.isSpace())
            QVERIFY2(metrics.inFont(c),
                     qPrintable(QStringLiteral("%1 is missing from %2").arg(c, QFontInfo(font).family())));
}

QTEST_MAIN(TestTexts)
#include "tst_texts.moc"
