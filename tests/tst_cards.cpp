// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gamewindow.h"
#include "app/translation.h"
#include "board/qtcolour.h"
#include "board/qtconvert.h"
#include "cards/cardcolumn.h"
#include "cards/core/buttontable.h"
#include "cards/core/cardtable.h"
#include "tests/testsupport.h"
#include "tokens/tokenflag.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QTimer>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <chrono>

using namespace zarnavia;
using namespace zarnavia::test;

namespace {

struct SeenCard
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString okText;
    QSize okSize;
    QString styleSheet; // the card's own, or the one it inherits from the window
    bool windowBlocked = false;
    int buttons = 0;
};

// How long a CardReader waits for a card at most.
constexpr std::chrono::seconds kCardDeadline{10};

// Reads the next card that opens into `seen` and closes it with OK. It polls from the event loop until a card
// has opened or kCardDeadline has passed, and never once it is destroyed: the poll's timer is its own.
class CardReader : public QObject
{
public:
    CardReader(SeenCard &seen, QWidget *window) : m_seen(seen), m_window(window)
    {
        connect(&m_poll, &QTimer::timeout, this, &CardReader::poll);
        readNext();
    }

    // Waits for the next card from now on, forgetting the one seen before.
    void readNext()
    {
        m_seen = {};
        m_deadline.setRemainingTime(kCardDeadline);
        m_poll.start(0);
    }

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            if (m_deadline.hasExpired())
                m_poll.stop();
            return;
        }
        m_poll.stop();
        m_seen.title = box->windowTitle();
        m_seen.text = box->text();
        m_seen.icon = box->icon();
        m_seen.buttons = int(box->buttons().size());
        m_seen.okText = box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->text() : QString();
        m_seen.okSize = box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->size() : QSize();
        for (QWidget *w = box; w; w = w->parentWidget())
            m_seen.styleSheet += w->styleSheet();
        m_seen.windowBlocked = box->isModal() && box->parentWidget() == m_window;
        box->button(QMessageBox::Ok)->click();
    }

    SeenCard &m_seen;
    QWidget *m_window;
    QTimer m_poll;
    QDeadlineTimer m_deadline;
};

// A point inside the first button's focus frame, half a pixel in from its left edge, halfway down.
QPointF onFirstFocusFrame()
{
    const QRect button = toLogicalRect(kCardButtons.front().rect);
    return {button.left() + kButtonLook.focusWidth - 0.5, qreal(button.center().y())};
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

class TestCards : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void eachButtonShowsItsCard_data();
    void eachButtonShowsItsCard();
    void keysRightAfterStartOpenSquare7_data();
    void keysRightAfterStartOpenSquare7();
    void tabOrder();
    void showingACardMovesNothing();
    void cardKeepsThePlatformsLook();
    void buttonFaces_data();
    void buttonFaces();
    void buttonStates_data();
    void buttonStates();
    void buttonLooks();
    void focusFrameIsVisible();
    void focusFrameFollowsActivation();
    void firstActivationRedrawsNothing();
    void closeButtonEndsTheGame();

private:
    QPushButton *button(const char *name) const { return m_form->findChild<QPushButton *>(name); }
    std::unique_ptr<GameWindow> m_form;
};

void TestCards::initTestCase()
{
    installToolkitTranslation(*QCoreApplication::instance());
}

void TestCards::init()
{
    m_form = openWindow(Opened::Active);
    QVERIFY(m_form);
}

void TestCards::cleanup()
{
    m_form.reset();
}

void TestCards::eachButtonShowsItsCard_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QMessageBox::Icon>("icon");
    const auto row = [](const char *button, const char *title, const char *opening,
                        QMessageBox::Icon icon = QMessageBox::Warning) {
        QTest::newRow(button) << button << QString::fromUtf8(title) << QString::fromUtf8(opening) << icon;
    };
    row("Command1", "7", "Остановись! Тебе повстречался");
    row("Command2", "14", "Ты попал в 1877 год.");
    row("Command3", "26", "1269 год. Француз Мальбрант");
    row("Command4", "28", "А что это такое? 1895 год.");
    row("Command5", "31", "Машина времени перенесла тебя в 1853 год.");
    row("Command6", "37", "1907 год. Братья Хольмер");
    row("Command7", "41", "Вот это невезенье!");
    row("Command8", "45", "Ты попал в 1769 год.");
    row("Command9", "50", "Машина времени переносит тебя в 1783 год.");
    row("Command10", "56", "Ты с интересом следишь за опытами Морвенга");
    row("Command11", "59", "1876 год. Как хорошо, что Ландор");
    row("Command12", "65", "1609 год. Великий Орбелан");
    row("Command13", "72", "Благодаря велосипеду Вельтрана");
    row("Command14", "73", "1896 год. Кармиш");
    row("Command15", "80", "1900 год. Тебе повезло.");
    row("Command16", "87", "Машина времени перенесла тебя в III век до н.э.");
    row("Command17", "89", "1907 год. Ты стоишь в растерянности");
    row("Command18", "94", "Машина переносит тебя в 1825 год.");
    row("Command19", "Finish!", "Финиш! Необыкновенное путешествие");
    row("Command21", "Справка", "     Представьте себе", QMessageBox::Question);
}

void TestCards::eachButtonShowsItsCard()
{
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QString, opening);
    QFETCH(QMessageBox::Icon, icon);
    SeenCard seen;
    CardReader reader(seen, m_form.get());
    QTest::mouseClick(this->button(button.toLatin1().constData()), Qt::LeftButton);
    QCOMPARE(seen.title, title);
    QVERIFY2(seen.text.startsWith(opening), qPrintable(seen.text));
    QCOMPARE(seen.text, toQString(cardForButton(button.toStdString())->text));
    QCOMPARE(seen.icon, icon);
    QCOMPARE(seen.buttons, 1);
    QVERIFY(seen.windowBlocked);
    // OK is labelled by Qt's Russian translation, where it is installed (Russian desktops keep "OK").
    QCOMPARE(seen.okText, QCoreApplication::translate("QPlatformTheme", "OK"));
    if (QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ru.qm"))
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // A card opens as often as asked.
    reader.readNext();
    QTest::mouseClick(this->button(button.toLatin1().constData()), Qt::LeftButton);
    QCOMPARE(seen.title, title);
}

void TestCards::keysRightAfterStartOpenSquare7_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void TestCards::keysRightAfterStartOpenSquare7()
{
    QFETCH(int, key);
    QCOMPARE(QApplication::focusWidget(), button("Command1"));
    SeenCard seen;
    CardReader reader(seen, m_form.get());
    QTest::keyClick(m_form->windowHandle(), Qt::Key(key));
    QTRY_COMPARE(seen.title, QStringLiteral("7"));
}

void TestCards::tabOrder()
{
    QStringList order;
    for (int i = 0; i < 22; ++i) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(m_form->windowHandle(), Qt::Key_Tab);
    }
    QStringList expected;
    for (int i = 1; i <= 19; ++i)
        expected << QStringLiteral("Command%1").arg(i);
    expected << "Command20"
             << "Command21"
             << "Command1";
    QCOMPARE(order, expected);
    QTest::keyClick(m_form->windowHandle(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command1"));
}

void TestCards::showingACardMovesNothing()
{
    const QObjectList before = m_form->children();
    std::vector<QRect> geometries;
    for (QObject *child : before)
        if (auto *widget = qobject_cast<QWidget *>(child))
            geometries.push_back(widget->geometry());
    SeenCard seen;
    CardReader reader(seen, m_form.get());
    button("Command9")->click();
    QCOMPARE(seen.title, QStringLiteral("50"));
    QCOMPARE(m_form->children(), before);
    std::size_t i = 0;
    for (QObject *child : before)
        if (auto *widget = qobject_cast<QWidget *>(child))
            QCOMPARE(widget->geometry(), geometries[i++]);
    for (std::size_t t = 0; t < kTokens.size(); ++t)
        QCOMPARE(m_form->flags()[t]->twipRect(), kTokens[t].start);
}

void TestCards::cardKeepsThePlatformsLook()
{
    SeenCard seen;
    CardReader reader(seen, m_form.get());
    button("Command1")->click();
    QCOMPARE(seen.title, QStringLiteral("7"));
    QCOMPARE(seen.styleSheet, QString());
    QCOMPARE(qApp->styleSheet(), QString());
    // The OK button keeps the size the platform gives a plain message box's.
    QMessageBox plain(QMessageBox::Warning, QStringLiteral("7"), toQString(kCards[0].text), QMessageBox::Ok);
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    QCOMPARE(seen.okSize, plain.button(QMessageBox::Ok)->size());
}

void TestCards::buttonFaces_data()
{
    QTest::addColumn<QString>("button");
    for (const CardButton &row : kCardButtons)
        QTest::newRow(row.control.data()) << toQString(row.control);
}

void TestCards::buttonFaces()
{
    QFETCH(QString, button);
    // Move the focus away, so that no focus frame stands where the face is sampled.
    QWidget *other = this->button(button == "Command2" ? "Command3" : "Command2");
    other->setFocus();
    const QImage shot = m_form->grab().toImage();
    const CardButton &row = *buttonByControl(button.toStdString());
    const QPointF topLeft = toPixels({row.rect.left, row.rect.top});
    // Left of the caption, clear of the border and of the neighbours' overlap.
    QCOMPARE(pixelAt(shot, topLeft + QPointF(4, 12)), toQColor(row.face));
    QCOMPARE(pixelAt(shot, topLeft + QPointF(28, 8)), toQColor(row.face));
}

void TestCards::buttonStates_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("hovered");
    for (const char *name : {"Command4", "Command20"}) {
        QTest::addRow("%s at rest", name) << name << false << false;
        QTest::addRow("%s under the pointer", name) << name << false << true;
        QTest::addRow("%s held down", name) << name << true << false;
        QTest::addRow("%s held down under the pointer", name) << name << true << true;
    }
}

void TestCards::buttonStates()
{
    QFETCH(QString, button);
    QFETCH(bool, down);
    QFETCH(bool, hovered);
    const CardButton &row = *buttonByControl(button.toStdString());
    QPushButton *widget = this->button(button.toLatin1().constData());
    this->button("Command1")->setFocus();
    const QPointF sample = toPixels({row.rect.left, row.rect.top}) + QPointF(4, 12);
    QWindow *window = m_form->windowHandle();
    // Through the window, so that the button sees the pointer come and go. The pointer comes in over the
    // board by two moves: Qt drops a move to where the pointer already is, and the first move into a
    // window reaches no child.
    const QPoint board(300, 300);
    QTest::mouseMove(window, board - QPoint(1, 1));
    QTest::mouseMove(window, board);
    QApplication::processEvents();
    PaintCounter counter;
    widget->installEventFilter(&counter);
    if (hovered)
        QTest::mouseMove(window, sample.toPoint());
    widget->setDown(down);
    // The window repaints the button for the new state on its own.
    if (hovered || down)
        QTRY_VERIFY(counter.paints > 0);
    QCOMPARE(pixelAt(m_form->grab().toImage(), sample), toQColor(buttonFace(row, down, hovered)));
    widget->setDown(false);
    // Leaving it shows the face at rest again.
    counter.paints = 0;
    QTest::mouseMove(window, board);
    if (hovered || down)
        QTRY_VERIFY(counter.paints > 0);
    QCOMPARE(pixelAt(m_form->grab().toImage(), sample), toQColor(row.face));
    widget->removeEventFilter(&counter);
}

void TestCards::buttonLooks()
{
    for (const CardButton &row : kCardButtons) {
        QPushButton *widget = button(row.control.data());
        QVERIFY(widget);
        QCOMPARE(widget->text(), toQString(row.caption));
        QCOMPARE(widget->toolTip(), toQString(row.toolTip));
        QCOMPARE(widget->geometry(), QRect(744, int(row.rect.top / 15), 33, 25));
        QCOMPARE(widget->font().pixelSize(), row.fontPixels());
        QVERIFY(widget->font().bold());
        QVERIFY(widget->autoDefault());
    }
    // Higher numbers stand over lower ones where they overlap.
    QCOMPARE(m_form->childAt(750, 24), button("Command2"));
    QCOMPARE(m_form->childAt(750, 464), button("Command21"));
    QCOMPARE(m_form->childAt(750, 488), button("Command21"));
    QCOMPARE(m_form->childAt(750, 489), button("Command20"));
}

void TestCards::focusFrameIsVisible()
{
    const QPointF inner = onFirstFocusFrame();
    QCOMPARE(QApplication::focusWidget(), button("Command1"));
    QCOMPARE(pixelAt(m_form->grab().toImage(), inner), toQColor(kButtonLook.focus));
    button("Command2")->setFocus();
    QCOMPARE(pixelAt(m_form->grab().toImage(), inner), toQColor(kCardButtons[0].face));
}

void TestCards::focusFrameFollowsActivation()
{
    const QPointF inner = onFirstFocusFrame();
    const QColor frame = toQColor(kButtonLook.focus);
    const QColor face = toQColor(kCardButtons[0].face);
    // A window that has not been active yet already shows where the keys will go once it is.
    GameWindow opening(testDesktop());
    QVERIFY(!opening.isActiveWindow());
    QCOMPARE(pixelAt(opening.grab().toImage(), inner), frame);

    // Once the game has lost the keyboard to another window, the frame goes, and it comes back with it.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(pixelAt(m_form->grab().toImage(), inner), face);
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QCOMPARE(pixelAt(m_form->grab().toImage(), inner), frame);
}

void TestCards::firstActivationRedrawsNothing()
{
    // The window opens with the keyboard on the first button, drawn with the focus frame and the default
    // state that the keyboard brings. The window manager's activation then hands over the keyboard, and
    // nothing on screen changes. (The offscreen platform activates a window as it is shown, so the focus
    // comes here as the window manager's would.)
    QPushButton *first = button("Command1");
    QCOMPARE(QApplication::focusWidget(), first);
    QVERIFY(first->isDefault());
    PaintCounter counter;
    first->installEventFilter(&counter);
    QFocusEvent activation(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(first, &activation);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(counter.paints, 0);

    // Once it has lost the keyboard, taking it back redraws the frame.
    button("Command2")->setFocus();
    first->setFocus();
    QTRY_VERIFY(counter.paints > 0);
    QCOMPARE(pixelAt(m_form->grab().toImage(), onFirstFocusFrame()), toQColor(kButtonLook.focus));
}

void TestCards::closeButtonEndsTheGame()
{
    // Without asking anything; the exit status of the real program is checked end to end.
    QTest::mouseClick(button("Command20"), Qt::LeftButton);
    QVERIFY(!m_form->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

QTEST_MAIN(TestCards)
#include "tst_cards.moc"
