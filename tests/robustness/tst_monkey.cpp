// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/stacking.h"
#include "app/gamewindow.h"
#include "board/core/boardlayout.h"
#include "cards/cardcolumn.h"
#include "cards/core/buttontable.h"
#include "tests/testsupport.h"
#include "tokens/core/droprule.h"
#include "tokens/core/tokentable.h"
#include "tokens/dragcopy.h"
#include "tokens/tokendrag.h"
#include "tokens/tokenflag.h"

#include <QtCore/QRandomGenerator>
#include <QtGui/QPointingDevice>
#include <QtGui/QWindow>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <array>
#include <cmath>
#include <deque>
#include <random>
#include <vector>

using namespace zarnavia;
using namespace zarnavia::test;

namespace {

// The length of the random run when ZARNAVIA_MONKEY_EVENTS is unset or does not parse as an
// integer.
constexpr int kDefaultEvents = 20000;
constexpr int kGrabEvery = 500;  // events between two checks that the window still paints
constexpr int kRecentSteps = 12; // steps listed when an invariant fails
constexpr int kCloseRounds = 12; // games closed at a random moment, per way of closing
constexpr int kMaxEventsBeforeClose = 200;

const TwipRect kClient = kClientArea;

// Warnings that thousands of events repeat and that say nothing about the game.
QtMessageHandler g_previousHandler = nullptr;
// Drops two known warnings and passes the rest on to the handler that initTestCase() saved. Only
// QtWarningMsg is filtered, so the same text at another severity still gets through.
void quietNoise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("occurs outside target window")))
        return;
    // The offscreen platform says so for every card shown.
    if (type == QtWarningMsg && message.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// describe() indexes its table of names with these values, so a new kind must go at the same place
// in both lists. Click, DoubleClick and Key include their own release; KeyPress and KeyRelease are
// the two halves, sent apart.
enum class Kind {
    Press,
    Move,
    Release,
    Click,
    DoubleClick,
    Key,
    KeyPress,
    KeyRelease,
    TouchPress,
    TouchMove,
    TouchRelease
};
// pointAtOneOf() turns an index into a Target, so the shares in pressPoint() and movePoint()
// follow this order, and TargetShares needs as many entries as there are values here. Beside means
// outside the client area.
enum class Target { Flag, Button, Square, Panel, Board, Beside };
using TargetShares = std::array<int, 6>;

// One event sent to the window, kept to describe the steps that led to a failure.
struct Step
{
    // Filled in by send(); callers pass 0.
    int index = 0;
    Kind kind = Kind::Move;
    // Left null for keys. send() replaces a null position before it records the step.
    QPoint pos;          // logical pixels in the window
    // Which of the two it is follows from `kind`; the moves and touches leave it at 0.
    unsigned detail = 0; // the mouse button or the key
    Qt::KeyboardModifiers modifiers;

    // Whether it lets go of a button or a touch point, the only way a flag may move.
    bool releases() const
    {
        // Clicks and double clicks count because they end with a release. KeyRelease does not: no
        // key may move a flag.
        return kind == Kind::Release || kind == Kind::Click || kind == Kind::DoubleClick ||
               kind == Kind::TouchRelease;
    }
};

// Gives one line for the failure report: a left press, sent as event 17 at (400, 440), reads "#17
// press button 0x1 at (400, 440)".
QString describe(const Step &step)
{
    static const char *const names[] = {"press",        "move",       "release",      "click",
                                        "double-click", "key",        "key press",    "key release",
                                        "touch press",  "touch move", "touch release"};
    // The kind's value is the index into names, with no range check.
    QString text = QStringLiteral("#%1 %2").arg(step.index).arg(QLatin1String(names[int(step.kind)]));
    switch (step.kind) {
    case Kind::Key:
    case Kind::KeyPress:
    case Kind::KeyRelease:
        // Key and modifiers are combined into one sequence, so Tab with Shift reads "Shift+Tab".
        text += QLatin1Char(' ') + QKeySequence(int(step.detail) | int(step.modifiers)).toString();
        break;
    case Kind::Move:
    case Kind::TouchPress:
    case Kind::TouchMove:
    case Kind::TouchRelease:
        break;
    default:
        // The kinds that carry a mouse button end up here. The number is the Qt::MouseButton bit
        // in hexadecimal, so the middle button reads 0x4.
        text += QStringLiteral(" button 0x%1").arg(step.detail, 0, 16);
        if (step.modifiers)
            text += QStringLiteral(" modifiers 0x%1").arg(int(step.modifiers), 0, 16);
        break;
    }
    if (step.kind != Kind::Key && step.kind != Kind::KeyPress && step.kind != Kind::KeyRelease)
        text += QStringLiteral(" at (%1, %2)").arg(step.pos.x()).arg(step.pos.y());
    return text;
}

} // namespace

// Random input on the offscreen platform through the QPA delivery path, with the game's invariants
// checked after every event. ZARNAVIA_MONKEY_SEED repeats a run; ZARNAVIA_MONKEY_EVENTS sets its length.
class TestMonkey : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase() and cleanupTestCase() once for the whole run, and init() and
    // cleanup() around each test function, again for each data row.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void randomInputBreaksNothing();
    void dragEndsAfterACardClosedWhileAButtonWasHeld();
    void closingAtAnyMomentEndsWithStatusZero_data();
    void closingAtAnyMomentEndsWithStatusZero();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Events go to the native window rather than to a widget, so Qt itself picks the widget that
    // receives them, as it does for real input.
    QWindow *window() const { return m_form->windowHandle(); }
    TokenFlag *flag(std::size_t i) const { return m_form->flags()[i]; }
    // Both ends are included, and low must not exceed high. The random choices of a run come from
    // m_rng through here, so an added, removed or reordered draw changes what a given seed plays.
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }
    // The draw runs from 0 to 99, so 0 is never true and 100 always is.
    bool chance(int percent) { return uniform(0, 99) < percent; }

    void newGame();
    QPoint pointIn(const TwipRect &rect);
    QPoint pointAt(Target target);
    // A point where the button itself takes the press, clear of the buttons that overlap it.
    QPoint pointOn(const CardButton &button);
    // A point on a target drawn with these chances in percent, in the order of Target; they add up to 100.
    QPoint pointAtOneOf(const TargetShares &percent);
    QPoint pressPoint();
    QPoint movePoint();
    Qt::MouseButton randomButton();
    // One of the buttons held down; some must be held.
    Qt::MouseButton heldButton();
    Qt::KeyboardModifiers randomModifiers();

    // Sends one event and checks the invariants; false once the test has failed.
    bool send(Step step);
    bool randomAction();
    bool touchDrag();
    bool mouseDrag();
    bool randomKey();
    void releaseEverything();
    void closeOpenCard();
    void checkInvariants(const Step &step);
    QString failure(const QString &what) const;

    std::unique_ptr<GameWindow> m_form;
    QPointingDevice *m_touchScreen = nullptr;
    quint32 m_seed = 0;
    std::mt19937 m_rng;
    // Counts the events sent in this game and so is also the index of the next one.
    int m_done = 0;
    std::deque<Step> m_recent;
    // The window's children in order, taken as the game opens and compared after each event.
    QObjectList m_stacking;
    // Where each flag stood at the last check: the starting point from which the next drop is
    // worked out.
    std::array<TwipRect, 3> m_rects{};
    std::array<QPoint, 3> m_grips{}; // each flag's last drop point, or its start grip
    Qt::MouseButtons m_held;         // the mouse buttons pressed and not yet released
    bool m_touching = false;
    bool m_spaceHeld = false;
    int m_drops = 0;
    int m_cards = 0;
    int m_closeRequests = 0;
    int m_lateCards = 0;        // cards only the watchdog closed
    bool m_mayClose = false;    // whether a press of "X" may end the game
    bool m_closingCard = false; // closeOpenCard() is running
    QTimer m_cardWatchdog;
};

void TestMonkey::initTestCase()
{
    // Kept so that quietNoise() can forward to it and cleanupTestCase() can put it back.
    g_previousHandler = qInstallMessageHandler(quietNoise);
    m_touchScreen = QTest::createTouchDevice();
    bool fixed = false;
    // An unset or unreadable variable leaves `fixed` false, and a fresh seed is drawn below.
    const uint seed = qEnvironmentVariable("ZARNAVIA_MONKEY_SEED").toUInt(&fixed);
    m_seed = fixed ? seed : QRandomGenerator::global()->generate();
    m_rng.seed(m_seed);
    // Printed before the first event, so the seed is in the log even if the run crashes.
    qInfo("Monkey seed %u; repeat with ZARNAVIA_MONKEY_SEED=%u", m_seed, m_seed);
    // Each card is closed once its own event loop runs (eventFilter); the watchdog only guards against a
    // hang.
    qApp->installEventFilter(this);
    m_cardWatchdog.setInterval(250);
    connect(&m_cardWatchdog, &QTimer::timeout, this, [this] {
        // Finding a card here means that the shot queued by eventFilter() has not closed it. One
        // that closeOpenCard() is working on at this moment is not late.
        if (QApplication::activeModalWidget() && !m_closingCard)
            ++m_lateCards;
        closeOpenCard();
    });
    m_cardWatchdog.start();
}

bool TestMonkey::eventFilter(QObject *watched, QEvent *event)
{
    // The closing is queued rather than done here, because the card is still in the middle of
    // being shown. The zero timer fires when events are next processed, which is in the card's own
    // loop.
    if (event->type() == QEvent::Show && qobject_cast<QMessageBox *>(watched))
        QTimer::singleShot(0, this, &TestMonkey::closeOpenCard);
    // False lets the event go on to its receiver; the filter only watches.
    return false;
}

void TestMonkey::cleanupTestCase()
{
    qApp->removeEventFilter(this);
    qInstallMessageHandler(g_previousHandler);
}

void TestMonkey::init()
{
    // The counters start afresh for each test, but m_rng does not: a later test draws on from
    // where the earlier ones stopped. Resetting m_cards also restarts the turn of keys in
    // closeOpenCard().
    m_done = m_drops = m_cards = m_closeRequests = m_lateCards = 0;
    m_mayClose = false;
    m_held = Qt::NoButton;
    newGame();
}

void TestMonkey::newGame()
{
    m_form = openWindow(Opened::Active);
    // On failure this returns with m_form null, a state that cleanup() allows for.
    QVERIFY(m_form);
    // Taken once the window is open, so whatever is created or restacked after this counts as a
    // change.
    m_stacking = m_form->children();
    for (std::size_t i = 0; i < kTokens.size(); ++i) {
        m_rects[i] = flag(i)->twipRect();
        // Until a flag is first dropped, its start grip stands in for the drop point in
        // checkInvariants().
        m_grips[i] = pixelHolding(kStartGrips[i]);
    }
    m_recent.clear();
}

void TestMonkey::cleanup()
{
    // The closing test destroys its last window itself, so there may be nothing left to release
    // into.
    if (m_form)
        releaseEverything();
    m_form.reset();
    // Checked after the window is gone, so a cursor left behind by its destruction shows up too.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// Draws a whole pixel, both ends included, from those that the rectangle covers.
QPoint TestMonkey::pointIn(const TwipRect &rect)
{
    const QPoint topLeft = pixelHolding({rect.left, rect.top});
    // Stepping back 0.01 twip keeps out the pixel that begins exactly at the far edge. For the
    // topmost button the right edge is 11160 + 495 = 11655, so the last point looked up is
    // 11654.99.
    const QPoint bottomRight = pixelHolding({rect.right() - 0.01, rect.bottom() - 0.01});
    return {uniform(topLeft.x(), bottomRight.x()), uniform(topLeft.y(), bottomRight.y())};
}

// Draws until the window itself names this button as the child under the point. Command1 reaches
// down to 375 twips but Command2 starts at 360 and lies above it, so a point in that strip is
// drawn again. The button must have some uncovered pixel, or the loop does not end.
QPoint TestMonkey::pointOn(const CardButton &button)
{
    const auto *widget = m_form->findChild<QWidget *>(
        QString::fromLatin1(button.control.data(), qsizetype(button.control.size())));
    for (;;) {
        const QPoint p = pointIn(button.rect);
        if (m_form->childAt(p) == widget)
            return p;
    }
}

QPoint TestMonkey::pointAt(Target target)
{
    switch (target) {
    case Target::Flag:
        // Uses the flag's present place, so flags stay easy to hit however far they have been
        // carried.
        return pointIn(flag(std::size_t(uniform(0, int(kTokens.size()) - 1)))->twipRect());
    case Target::Button:
        return pointIn(kCardButtons[std::size_t(uniform(0, int(kCardButtons.size()) - 1))].rect);
    case Target::Square:
        return pointIn(kSquares[std::size_t(uniform(0, int(kSquares.size()) - 1))].rect);
    case Target::Panel:
        return pointIn(kPanels[std::size_t(uniform(0, int(kPanels.size()) - 1))].rect);
    case Target::Board:
        return pointIn(kClient);
    case Target::Beside:
        // Leaves the switch for the loop below, which needs more than one rectangle to draw from.
        break;
    }
    const QPoint corner = pixelHolding({kClient.right(), kClient.bottom()});
    const QRect client(0, 0, corner.x(), corner.y());
    for (;;) {
        // Draws from the client area widened by 100 pixels on each side and rejects what falls
        // inside, which leaves the band around it.
        const QPoint p(uniform(-100, client.width() + 100), uniform(-100, client.height() + 100));
        if (!client.contains(p))
            return p;
    }
}

// Takes each share off the roll until what is left fits in the next one. With the shares of
// pressPoint(), a roll of 50 becomes 20 after the flags' 30 and 5 after the buttons' 15, and 5 is
// below the squares' 15, so a square it is.
QPoint TestMonkey::pointAtOneOf(const TargetShares &percent)
{
    int roll = uniform(0, 99);
    for (std::size_t i = 0; i + 1 < percent.size(); ++i) {
        if (roll < percent[i])
            return pointAt(Target(i));
        roll -= percent[i];
    }
    // The last share is not read: it gets whatever the others leave, which is why they must add up
    // to 100.
    return pointAt(Target(percent.size() - 1));
}

QPoint TestMonkey::pressPoint()
{
    // Flags get twice the share of the next most likely targets, since a drag can start only
    // there.
    return pointAtOneOf({30, 15, 15, 10, 15, 15});
}

QPoint TestMonkey::movePoint()
{
    // Weighted towards the open board, the squares and the space beside the window, where a
    // carried flag is likely to pass or land.
    return pointAtOneOf({10, 10, 20, 15, 25, 20});
}

Qt::MouseButton TestMonkey::randomButton()
{
    // The left button is listed three times, which gives it 3 chances in 8 against 1 for each of
    // the others.
    static constexpr Qt::MouseButton buttons[] = {Qt::LeftButton,    Qt::LeftButton,   Qt::LeftButton,
                                                  Qt::RightButton,   Qt::MiddleButton, Qt::BackButton,
                                                  Qt::ForwardButton, Qt::ExtraButton4};
    return buttons[uniform(0, int(std::size(buttons)) - 1)];
}

Qt::KeyboardModifiers TestMonkey::randomModifiers()
{
    // Nine calls in ten stop here. In the tenth each modifier has 40 percent, so several may come
    // together, and with 0.6 to the fourth power, about 13 percent, none does.
    if (!chance(10))
        return {};
    static constexpr Qt::KeyboardModifier modifiers[] = {Qt::ShiftModifier, Qt::ControlModifier,
                                                         Qt::AltModifier, Qt::MetaModifier};
    Qt::KeyboardModifiers chosen;
    for (Qt::KeyboardModifier modifier : modifiers)
        if (chance(40))
            chosen |= modifier;
    return chosen;
}

void TestMonkey::closeOpenCard()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    // Sending the key can run other events, among them the queued shot and the watchdog. The flag
    // makes such a nested call return, so that one card is not closed and counted twice.
    if (!box || m_closingCard)
        return;
    m_closingCard = true;
    // As a player would: Escape, Return or Space on the card, in turn so that a seed repeats its run;
    // a click on OK only if that did not close it.
    static constexpr Qt::Key keys[] = {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space};
    // The number of cards closed so far picks the key: Escape for the first, Return for the
    // second, Space for the third, then Escape again.
    if (box->windowHandle())
        QTest::keyClick(box->windowHandle(), keys[m_cards % int(std::size(keys))]);
    if (box->isVisible() && box->button(QMessageBox::Ok))
        box->button(QMessageBox::Ok)->click();
    // The last resort, so that a card that ignores both key and button cannot block the run.
    if (box->isVisible())
        box->done(0);
    ++m_cards;
    m_closingCard = false;
}

// Takes its own copy, since it fills in the index and the position. A step that opens a card comes
// back only after the card has been closed, so the check at the end sees the window without it.
bool TestMonkey::send(Step step)
{
    if (step.pos.isNull())
        step.pos = QPoint(1, 0); // QTest sends a null position to the middle of the window
    // Comes after the position is settled, so the failure report and the drop check both use the
    // point that was really sent.
    step.index = m_done++;
    m_recent.push_back(step);
    if (int(m_recent.size()) > kRecentSteps)
        m_recent.pop_front();

    // Both readings of `detail` are prepared; each case uses the one that fits its kind.
    const auto button = Qt::MouseButton(step.detail);
    const auto key = Qt::Key(step.detail);
    switch (step.kind) {
    case Kind::Press:
        QTest::mousePress(window(), button, step.modifiers, step.pos);
        // m_held mirrors what the window has been told. checkInvariants() relies on it to decide
        // whether a drag may still run, so it must be up to date before the check.
        m_held |= button;
        break;
    case Kind::Move:
        QTest::mouseMove(window(), step.pos);
        break;
    case Kind::Release:
        QTest::mouseRelease(window(), button, step.modifiers, step.pos);
        m_held &= ~button;
        break;
    case Kind::Click:
        QTest::mouseClick(window(), button, step.modifiers, step.pos);
        // A click ends with a release, so a button held since an earlier press is up again now.
        m_held &= ~button;
        break;
    case Kind::DoubleClick:
        QTest::mouseDClick(window(), button, step.modifiers, step.pos);
        m_held &= ~button;
        break;
    case Kind::Key:
        QTest::keyClick(window(), key, step.modifiers);
        break;
    case Kind::KeyPress:
        QTest::keyPress(window(), key, step.modifiers);
        break;
    case Kind::KeyRelease:
        QTest::keyRelease(window(), key, step.modifiers);
        break;
    case Kind::TouchPress:
        // The temporary sequence sends its touch event as it is destroyed at the end of this
        // statement, so the event has been delivered by the time m_touching changes.
        QTest::touchEvent(window(), m_touchScreen).press(0, step.pos);
        m_touching = true;
        break;
    case Kind::TouchMove:
        QTest::touchEvent(window(), m_touchScreen).move(0, step.pos);
        break;
    case Kind::TouchRelease:
        QTest::touchEvent(window(), m_touchScreen).release(0, step.pos);
        m_touching = false;
        break;
    }
    // A failure may already have been recorded while the event was handled; checking on would only
    // bury it under a second one.
    if (!QTest::currentTestFailed())
        checkInvariants(step);
    return !QTest::currentTestFailed();
}

bool TestMonkey::mouseDrag()
{
    // Grasp a flag, carry it and let go, mostly over the board.
    const Qt::MouseButton button = chance(70) ? Qt::LeftButton : randomButton();
    if (!send({0, Kind::Press, pointAt(Target::Flag), button, {}}))
        return false;
    // The count is drawn once, as the loop starts: 0 to 5 moves, so a whole drag is 2 to 7 events.
    for (int i = uniform(0, 5); i > 0; --i)
        if (!send({0, Kind::Move, movePoint(), 0, {}}))
            return false;
    // Lets go of the same button that grasped the flag.
    return send({0, Kind::Release, chance(80) ? pointAt(Target::Board) : movePoint(), button, {}});
}

bool TestMonkey::touchDrag()
{
    // pressPoint() picks a flag 30 times in 100 itself, so 60 + 0.4 * 30 = 72 percent of the
    // touches are aimed at one.
    if (!send({0, Kind::TouchPress, chance(60) ? pointAt(Target::Flag) : pressPoint(), 0, {}}))
        return false;
    for (int i = uniform(0, 5); i > 0; --i)
        if (!send({0, Kind::TouchMove, movePoint(), 0, {}}))
            return false;
    return send({0, Kind::TouchRelease, chance(75) ? pointAt(Target::Board) : movePoint(), 0, {}});
}

bool TestMonkey::randomKey()
{
    // Each limit below is a running total, so a key's share is the difference from the limit
    // before it: Escape 15, Tab 20, Return 88 - 75 = 13, and the keypad's Enter the remaining 12.
    const int roll = uniform(0, 99);
    if (roll < 15)
        return send({0, Kind::Key, {}, Qt::Key_Escape, {}});
    if (roll < 35)
        return send({0, Kind::Key, {}, Qt::Key_Tab, {}});
    if (roll < 45)
        return send({0, Kind::Key, {}, Qt::Key_Tab, Qt::ShiftModifier});
    // Going backwards is sent in both forms that Qt may deliver: Tab with Shift, as above, and
    // Backtab.
    if (roll < 55)
        return send({0, Kind::Key, {}, Qt::Key_Backtab, Qt::ShiftModifier});
    if (roll < 65)
        return send({0, Kind::Key, {}, Qt::Key_Space, {}});
    if (roll < 75) {
        // Space held down across other events, as a child leaning on the bar would.
        m_spaceHeld = !m_spaceHeld;
        // The flag was flipped first, so it already tells the new state: true sends the press,
        // false the release that ends it.
        return send({0, m_spaceHeld ? Kind::KeyPress : Kind::KeyRelease, {}, Qt::Key_Space, {}});
    }
    if (roll < 88)
        return send({0, Kind::Key, {}, Qt::Key_Return, {}});
    return send({0, Kind::Key, {}, Qt::Key_Enter, Qt::KeypadModifier});
}

bool TestMonkey::randomAction()
{
    // Running totals again: 18 percent presses, 20 moves, 12 releases, 8 clicks, 2 double clicks,
    // 12 keys, 18 mouse drags and 10 touch drags. Presses and releases are drawn apart, so buttons
    // stay down across unrelated events.
    const int roll = uniform(0, 99);
    if (roll < 18)
        return send({0, Kind::Press, pressPoint(), randomButton(), randomModifiers()});
    if (roll < 38)
        return send({0, Kind::Move, movePoint(), 0, {}});
    if (roll < 50) {
        // Mostly a button that is held; now and then one that is not.
        const Qt::MouseButton button = m_held != Qt::NoButton && chance(85) ? heldButton() : randomButton();
        return send({0, Kind::Release, chance(70) ? movePoint() : pressPoint(), button, randomModifiers()});
    }
    if (roll < 58)
        return send({0, Kind::Click, chance(60) ? pointAt(Target::Button) : pressPoint(), randomButton(),
                     randomModifiers()});
    if (roll < 60)
        return send({0, Kind::DoubleClick, pressPoint(), randomButton(), {}});
    if (roll < 72)
        return randomKey();
    if (roll < 90)
        return mouseDrag();
    return touchDrag();
}

// Starts at a random bit and goes up, wrapping after 31, to the first button held. With left (bit
// 0) and middle (bit 2) down, a start at 1 or 2 gives the middle button and any other the left.
// With nothing held it would not end.
Qt::MouseButton TestMonkey::heldButton()
{
    for (unsigned bit = unsigned(uniform(0, 31));; bit = (bit + 1) % 32)
        if (m_held.testFlag(Qt::MouseButton(1u << bit)))
            return Qt::MouseButton(1u << bit);
}

// Brings the input back to rest without send(), so these releases are neither counted nor listed,
// and no invariant is checked between them.
void TestMonkey::releaseEverything()
{
    // Outside the window, so that the releases hit none of its controls.
    const QPoint off(-20, -20);
    for (unsigned bit = 0; bit < 32; ++bit)
        if (m_held.testFlag(Qt::MouseButton(1u << bit)))
            QTest::mouseRelease(window(), Qt::MouseButton(1u << bit), {}, off);
    m_held = Qt::NoButton;
    if (m_touching)
        QTest::touchEvent(window(), m_touchScreen).release(0, off);
    m_touching = false;
    // Letting go of Space can press the button that has the focus, so this may open a card or
    // close the game.
    if (m_spaceHeld)
        QTest::keyRelease(window(), Qt::Key_Space);
    m_spaceHeld = false;
    closeOpenCard();
}

QString TestMonkey::failure(const QString &what) const
{
    // The seed fills both places marked %2 with one arg() call.
    QStringList lines{QStringLiteral("%1 (seed %2, after %3 events; repeat with ZARNAVIA_MONKEY_SEED=%2)")
                          .arg(what)
                          .arg(m_seed)
                          .arg(m_done)};
    lines << QStringLiteral("the last steps:");
    for (const Step &step : m_recent)
        lines << QStringLiteral("    ") + describe(step);
    return lines.join(QLatin1Char('\n'));
}

// Only evaluates the message when the check fails.
#define MONKEY_VERIFY(condition, what)                                                                       \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            QVERIFY2(condition, qPrintable(failure(what)));                                                  \
    } while (false)

// Compares the window with the state remembered from the last check, then takes over the moves it
// accepts. The first broken rule returns at once, as QVERIFY2 does, and leaves the rest unchecked.
void TestMonkey::checkInvariants(const Step &step)
{
    for (std::size_t i = 0; i < kTokens.size(); ++i) {
        const TwipRect rect = flag(i)->twipRect();
        const QString name =
            QString::fromLatin1(kTokens[i].control.data(), qsizetype(kTokens[i].control.size()));
        MONKEY_VERIFY(rect.width == kTokens[i].start.width && rect.height == kTokens[i].start.height,
                      QStringLiteral("%1 changed its size to %2 x %3 twips")
                          .arg(name)
                          .arg(rect.width)
                          .arg(rect.height));
        if (rect != m_rects[i]) {
            MONKEY_VERIFY(step.releases(),
                          QStringLiteral("%1 moved on an event that let go of nothing").arg(name));
            // The expected place is worked out from where the flag stood before and where this
            // event let go, so the step must carry the position that was sent.
            MONKEY_VERIFY(rect == droppedRect(m_rects[i], toTwips(step.pos)),
                          QStringLiteral("%1 landed at (%2, %3), not where the drop rule puts it")
                              .arg(name)
                              .arg(rect.left)
                              .arg(rect.top));
            // An accepted drop becomes the starting point for the next one.
            m_rects[i] = rect;
            m_grips[i] = step.pos;
            ++m_drops;
        }
        // Wherever a flag is dropped, the player must be able to pick it up again at that same
        // point, inside the window.
        const TwipPoint grip = toTwips(m_grips[i]);
        MONKEY_VERIFY(rect.contains(grip) && kClient.contains(grip),
                      QStringLiteral("%1 cannot be grasped where it was last dropped, (%2, %3)")
                          .arg(name)
                          .arg(m_grips[i].x())
                          .arg(m_grips[i].y()));
    }

    TokenDrag *drag = m_form->drag();
    if (!drag->isActive()) {
        MONKEY_VERIFY(QGuiApplication::overrideCursor() == nullptr,
                      QStringLiteral("a drag cursor outlived the drag"));
        MONKEY_VERIFY(!drag->copy()->isVisible(), QStringLiteral("the drag copy outlived the drag"));
        // A press on the last drop point reaches a flag's widget, and the drag takes the flag itself, unless
        // a flag above it covers that point. (A widget may be a pixel larger than its flag's rectangle.)
        std::array<TwipRect, kTokens.size()> rects;
        for (std::size_t i = 0; i < kTokens.size(); ++i)
            rects[i] = flag(i)->twipRect();
        for (std::size_t i = 0; i < kTokens.size(); ++i) {
            bool covered = false;
            // A flag later in kTokens stands above the earlier ones. The last has none above it,
            // so it must be within reach every time.
            for (std::size_t above = i + 1; above < kTokens.size(); ++above)
                covered = covered || flag(above)->twipRect().contains(toTwips(m_grips[i]));
            const QWidget *taker = m_form->childAt(m_grips[i]);
            // childAt() tells which widget would get the press, and the verdict which flag the
            // drag would take. Any flag's widget will do for the first; the second must name this
            // very flag.
            const DropVerdict verdict = dropVerdict(toTwips(m_grips[i]), kStacking, rects);
            const bool grasped = qobject_cast<const TokenFlag *>(taker) && verdict.under &&
                                 verdict.under->control == kTokens[i].control;
            if (!covered)
                MONKEY_VERIFY(grasped, QStringLiteral("a press at (%1, %2) reaches %3, not %4")
                                           .arg(m_grips[i].x())
                                           .arg(m_grips[i].y())
                                           .arg(taker ? taker->objectName() : QStringLiteral("the window"))
                                           .arg(flag(i)->objectName()));
        }
    }
    // The reverse is allowed: a button may be held with no drag running, as after a press on the
    // bare board.
    MONKEY_VERIFY(m_held != Qt::NoButton || m_touching || !drag->isActive(),
                  QStringLiteral("a drag runs on with no button held and no finger down"));

    // Raising or lowering a child widget moves it within this list, and a child added or lost
    // changes it as well.
    MONKEY_VERIFY(m_form->children() == m_stacking, QStringLiteral("the window's children were restacked"));
    MONKEY_VERIFY(QApplication::activeModalWidget() == nullptr &&
                      m_form->findChildren<QMessageBox *>().isEmpty(),
                  QStringLiteral("a card was left open"));
    // Only the closing test sets m_mayClose; elsewhere a hidden window is a failure.
    MONKEY_VERIFY(m_form->isVisible() || m_mayClose, QStringLiteral("the window is gone"));
    // send() has already counted the event, so this comes round after the 500th, the 1000th and so
    // on.
    if (m_done % kGrabEvery == 0) {
        // The size is compared in device-independent pixels, so that the test also holds on a
        // scaled screen.
        const QPixmap shot = m_form->grab();
        MONKEY_VERIFY(!shot.isNull() && shot.deviceIndependentSize().toSize() == m_form->size(),
                      QStringLiteral("the window no longer paints"));
    }
}

void TestMonkey::randomInputBreaksNothing()
{
    // "X" would end the game; here it only counts, and closing is tested on its own below.
    QVERIFY(disconnect(m_form->cards(), &CardColumn::closeRequested, m_form.get(), &GameWindow::closeGame));
    connect(m_form->cards(), &CardColumn::closeRequested, this, [this] { ++m_closeRequests; });

    bool counted = false;
    const int events = qEnvironmentVariableIntValue("ZARNAVIA_MONKEY_EVENTS", &counted);
    const int total = counted ? events : kDefaultEvents;
    while (m_done < total)
        if (!randomAction())
            return;
    releaseEverything();
    checkInvariants({m_done, Kind::Move, {}, 0, {}});
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(!m_form->drag()->isActive(),
             qPrintable(failure(QStringLiteral("a drag outlived every release"))));
    qInfo("%d events: %d drops, %d cards (%d closed late), %d presses of X", m_done, m_drops, m_cards,
          m_lateCards, m_closeRequests);
    // A run this long that never moved a flag or opened a card sent its events nowhere.
    if (total >= 2000)
        QVERIFY2(m_drops > 0 && m_cards > 0,
                 qPrintable(failure(QStringLiteral("the events reached nothing"))));
}

void TestMonkey::dragEndsAfterACardClosedWhileAButtonWasHeld()
{
    // A card drops Qt's mouse grab: with a button still held, the press on the flag grabs nothing after it.
    const QPoint board(400, 440);
    const QPoint blueGrip = pixelHolding(kBlueGrip);
    QVERIFY(send({0, Kind::Press, board, Qt::MiddleButton, {}}));
    // Return presses the button that has the focus and so opens a card while the middle button is
    // down. The call comes back once eventFilter() has had the card closed.
    QVERIFY(send({0, Kind::Key, {}, Qt::Key_Return, {}}));
    QCOMPARE(m_cards, 1);
    QVERIFY(send({0, Kind::Press, blueGrip, Qt::LeftButton, {}}));
    QVERIFY(m_form->drag()->isActive());
    // Without a mouse grab the move and the release might go to whatever lies under the pointer;
    // the drag has to follow them all the same.
    QVERIFY(send({0, Kind::Move, board, 0, {}}));
    QVERIFY(send({0, Kind::Release, board, Qt::LeftButton, {}}));
    QVERIFY(!m_form->drag()->isActive());
    // The flag has not moved before in this test, so its start rectangle is what the drop is
    // worked out from.
    QCOMPARE(flag(0)->twipRect(), droppedRect(kTokens[0].start, toTwips(board)));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // Comes last, so that the middle button stays down through the whole drag.
    QVERIFY(send({0, Kind::Release, board, Qt::MiddleButton, {}}));
}

void TestMonkey::closingAtAnyMomentEndsWithStatusZero_data()
{
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("close box, at any moment") << true;
    QTest::newRow("X, right after a card") << false;
}

void TestMonkey::closingAtAnyMomentEndsWithStatusZero()
{
    QFETCH(bool, byCloseBox);
    // init() has cleared this, so it is set anew for each data row.
    m_mayClose = true;
    for (int round = 0; round < kCloseRounds; ++round) {
        // The first round plays the window that init() opened; each later one needs its own, since
        // the round before destroyed it.
        if (round > 0)
            newGame();
        // Starts the count again, so that `before` measures this round alone.
        m_done = 0;
        const int before = uniform(0, kMaxEventsBeforeClose);
        // The game runs in the application's own event loop, as in main(), until it ends that loop.
        QTimer::singleShot(0, this, [&] {
            // Runs inside exec() below, while the round's locals that it captures by reference are
            // still alive. Status 2 means that a random event broke an invariant.
            while (m_done < before && m_form->isVisible())
                if (!randomAction())
                    return QCoreApplication::exit(2);
            if (!m_form->isVisible())
                return; // a random press of "X" ended the game already
            if (byCloseBox) {
                window()->close();
                return;
            }
            // Releasing a Space held on a focused "X" presses it, which ends the game as well.
            releaseEverything();
            if (!m_form->isVisible())
                return;
            std::vector<const CardButton *> cards;
            for (const CardButton &row : kCardButtons)
                if (row.action == ButtonAction::ShowCard)
                    cards.push_back(&row);
            // The click returns after the card has been closed, so the counter must have gone up
            // by exactly one by then. Anything else ends the loop with status 3.
            const int cardsBefore = m_cards;
            QTest::mouseClick(window(), Qt::LeftButton, {},
                              pointOn(*cards[std::size_t(uniform(0, int(cards.size()) - 1))]));
            if (m_cards != cardsBefore + 1)
                return QCoreApplication::exit(3);
            // Sent in the same callback, straight after the card, with no return to the main loop
            // in between.
            for (const CardButton &row : kCardButtons)
                if (row.action == ButtonAction::CloseGame)
                    QTest::mouseClick(window(), Qt::LeftButton, {}, pointOn(row));
        });
        QTimer hang;
        hang.setSingleShot(true);
        connect(&hang, &QTimer::timeout, this, [] { QCoreApplication::exit(4); });
        // Half a minute per round. The timer is local, so it cannot go off in a later one.
        hang.start(30000);
        // 0 is the game's own ending; 2, 3 and 4 come from the callbacks above and tell which step
        // went wrong.
        const int status = QApplication::exec();
        // Asked before the status, so that the invariant's own message stands and is not followed
        // by one about status 2.
        if (QTest::currentTestFailed())
            return;
        const QString where = QStringLiteral("round %1 after %2 events").arg(round).arg(m_done);
        QVERIFY2(status == 0,
                 qPrintable(failure(QStringLiteral("the loop ended with %1, %2").arg(status).arg(where))));
        QVERIFY2(!m_form->isVisible(), qPrintable(failure(QStringLiteral("the window stayed, ") + where)));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // Must come before the reset, since it sends its events through the window. It also clears
        // the held state, which would otherwise carry over into the next game.
        releaseEverything();
        m_form.reset();
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }
}

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
