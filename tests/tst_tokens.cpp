// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gamewindow.h"
#include "board/core/boardlayout.h"
#include "board/core/deviceplacement.h"
#include "tests/testsupport.h"
#include "tokens/dragcopy.h"
#include "tokens/tokendrag.h"
#include "tokens/tokenflag.h"

#include <QtGui/QPointingDevice>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

using namespace zarnavia;
using namespace zarnavia::test;

// Lets the enum be a test data column: anyButtonDrags_data() stores it and QFETCH reads it back by
// type.
Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

// Collects the rectangles that the window itself repaints.
class PaintSpy : public QObject
{
public:
    // The union of the paint regions seen so far, in the watched widget's own coordinates.
    QRegion painted;

protected:
    // Sees the events of the object it is installed on, so the paint events of child widgets are
    // not counted. Returning false passes each event on, and the window still paints itself.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

} // namespace

class TestTokens : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dropTakers_data();
    void dropTakers();
    void anyButtonDrags_data();
    void anyButtonDrags();
    void copyShowsWhereTheFlagWillLand();
    void copyRepaintsOnlyItsOldAndNewPlace();
    void escapeCancels();
    void focusLossCancels();
    void touchDragMovesTheFlag();
    void flagDroppedHalfOffTheBoardCanBeGraspedAgain();
    void stackingSurvivesMoves();
    void graspedInAnotherFlagsFringe();

private:
    // A widget has a window handle only once its native window exists, so this relies on init()
    // having opened the form.
    QWindow *window() const { return m_form->windowHandle(); }
    // The index is not checked; the tests use 0 to 2.
    TokenFlag *flag(int index) const { return m_form->flags()[std::size_t(index)]; }
    // The point is rounded to a whole pixel. At 15 twips to a pixel, 787.5 and 3547.5 are 52.5 and
    // 236.5 pixels, so the press goes to 53 and 237, which is 795 and 3555 in twips.
    void press(TwipPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(window(), button, {}, toPixels(at).toPoint());
    }
    void moveTo(TwipPoint at) { QTest::mouseMove(window(), toPixels(at).toPoint()); }
    void release(TwipPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(window(), button, {}, toPixels(at).toPoint());
    }

    std::unique_ptr<GameWindow> m_form;
};

void TestTokens::init()
{
    m_form = openWindow(Opened::Active);
    QVERIFY(m_form);
}

void TestTokens::cleanup()
{
    m_form.reset();
    // Override cursors belong to the application and would outlive the window. Each test therefore
    // has to end with its drag finished or cancelled, or this comparison fails after it.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// Rows with `moves` false are places that refuse the flag, which then has to stay at its old
// rectangle.
void TestTokens::dropTakers_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("moves");
    QTest::newRow("square 50") << 787.5 << 3547.5 << true;
    QTest::newRow("START") << 2700.0 << 7000.0 << true;
    QTest::newRow("panel of the balloon") << 600.0 << 2200.0 << true;
    QTest::newRow("telephone") << 4900.0 << 2300.0 << true;
    QTest::newRow("bare board") << 6000.0 << 6600.0 << true;
    QTest::newRow("grey button") << 11400.0 << 2200.0 << false;
    QTest::newRow("red button") << 11400.0 << 7100.0 << false;
    QTest::newRow("another flag") << kYellowGrip.x << kYellowGrip.y << false;
    QTest::newRow("the flag itself") << 2100.0 << 6100.0 << false;
    // 12000 twips are 800 pixels, beyond the window's width of 776.
    QTest::newRow("outside the window") << 12000.0 << 3000.0 << false;
}

void TestTokens::dropTakers()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, moves);
    const TwipRect before = flag(0)->twipRect();
    const QSize pictureBefore = flag(0)->picture().size();
    press(kBlueGrip);
    // The drag is active from the press on, before the pointer has moved at all.
    QVERIFY(m_form->drag()->isActive());
    moveTo({x, y});
    release({x, y});
    QVERIFY(!m_form->drag()->isActive());
    // The pointer lands at whole pixels, so the drop point is the pixel it was sent to.
    const TwipRect expected = moves ? droppedRect(before, onWholePixel({x, y})) : before;
    QCOMPARE(flag(0)->twipRect(), expected);
    // Wherever it lands, the flag is drawn on as many device pixels as before.
    QCOMPARE(flag(0)->picture().size(), pictureBefore);
    // The other two flags must not move, whether or not the drop was taken.
    QCOMPARE(flag(1)->twipRect(), kTokens[1].start);
    QCOMPARE(flag(2)->twipRect(), kTokens[2].start);
}

void TestTokens::anyButtonDrags_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestTokens::anyButtonDrags()
{
    QFETCH(Qt::MouseButton, button);
    // Lies on a whole pixel (400, 440), so the expected rectangle needs no onWholePixel().
    const TwipPoint target{6000, 6600};
    press(kBlueGrip, button);
    moveTo(target);
    // The flag stays where it was until the button is released.
    QCOMPARE(flag(0)->twipRect(), kTokens[0].start);
    release(target, button);
    QCOMPARE(flag(0)->twipRect(), droppedRect(kTokens[0].start, target));
}

void TestTokens::copyShowsWhereTheFlagWillLand()
{
    // Fetched once and used through two drags, so the test relies on the drag keeping the same
    // copy object.
    DragCopy *copy = m_form->drag()->copy();
    press(kBlueGrip);
    QVERIFY(!copy->isVisible());
    // Right after the press the pointer is still over the flag itself, which refuses a drop, hence
    // the forbidding cursor.
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);

    // The whole pixel nearest to the "square 50" row of dropTakers_data().
    const TwipPoint square50{795, 3555};
    moveTo(square50);
    QVERIFY(copy->isVisible());
    // Remembered now, because the copy is hidden again before the flag is dropped here in the
    // second drag.
    const QRect copyGeometry = copy->geometry();
    const QPointF copyOrigin = copy->pictureOrigin();
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::DragMoveCursor);

    // Over a button, over a flag or outside the window there is no copy, and the cursor refuses.
    for (const TwipPoint refused : {TwipPoint{11400, 2200}, kYellowGrip, TwipPoint{12500, 100}}) {
        moveTo(refused);
        QVERIFY(!copy->isVisible());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    }
    // Ends the first drag on a refused place, so the second one starts with the flag where it was.
    release({12500, 100});
    QVERIFY(!copy->isVisible());
    QCOMPARE(flag(0)->twipRect(), kTokens[0].start);

    // Released where the copy stood, the flag lands on exactly the copy's device pixels.
    press(kBlueGrip);
    moveTo(square50);
    release(square50);
    QCOMPARE(flag(0)->geometry(), copyGeometry);
    // geometry() holds whole logical pixels, so the fractional origin of the picture is compared
    // as well.
    QCOMPARE(flag(0)->pictureOrigin(), copyOrigin);
}

// The second point is 20 pixels right of the first and 13 above it. The flag is 33 by 41 pixels,
// so the old and new places overlap.
void TestTokens::copyRepaintsOnlyItsOldAndNewPlace()
{
    const TwipPoint first{6000, 6600};
    const TwipPoint second{6300, 6400};
    press(kBlueGrip);
    moveTo(first);
    // Lets the repaint for the first place happen now; otherwise the spy would count it as part of
    // the second move.
    QApplication::processEvents();
    const QRect oldRect = m_form->drag()->copy()->geometry();

    PaintSpy spy;
    m_form->installEventFilter(&spy);
    moveTo(second);
    const QRect newRect = m_form->drag()->copy()->geometry();
    // Painting is asynchronous: the move only schedules it, so the event loop has to run until the
    // spy has seen something.
    QTRY_VERIFY(!spy.painted.isEmpty());
    // Removed before the release, since dropping the flag causes repaints that this test does not
    // measure.
    m_form->removeEventFilter(&spy);
    release(second);

    // One pixel of slack on each side of both places. The subtraction below leaves whatever was
    // painted outside them, and that must be nothing.
    const QRegion allowed = QRegion(oldRect.adjusted(-1, -1, 1, 1)) + newRect.adjusted(-1, -1, 1, 1);
    QVERIFY2((spy.painted - allowed).isEmpty(),
             "the window repainted more than the copy's old and new places");
}

void TestTokens::escapeCancels()
{
    const TwipPoint target{6000, 6600};
    press(kBlueGrip);
    moveTo(target);
    QVERIFY(m_form->drag()->copy()->isVisible());
    QTest::keyClick(window(), Qt::Key_Escape);
    QVERIFY(!m_form->drag()->isActive());
    QVERIFY(!m_form->drag()->copy()->isVisible());
    // The button is still down after Escape. Its late release must not drop the flag at the
    // target.
    release(target);
    QCOMPARE(flag(0)->twipRect(), kTokens[0].start);
    // The keyboard is back with the buttons: no card opened for the Escape.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestTokens::focusLossCancels()
{
    const TwipPoint target{6000, 6600};
    press(kBlueGrip);
    moveTo(target);
    // A second top-level window; activating it takes the focus away from the form in the middle of
    // the drag.
    QWidget other;
    other.show();
    other.activateWindow();
    // Activation arrives through the event loop, so the drag's state means nothing before this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!m_form->drag()->isActive());
    release(target);
    QCOMPARE(flag(0)->twipRect(), kTokens[0].start);
}

void TestTokens::touchDragMovesTheFlag()
{
    QPointingDevice *screen = QTest::createTouchDevice();
    const TwipPoint target{6000, 6600};
    const QPoint from = toPixels(kBlueGrip).toPoint();
    const QPoint to = toPixels(target).toPoint();
    // Each temporary sequence sends its event when it is destroyed at the end of the statement, so
    // these four lines are four separate events. The shared point id 0 makes them one finger.
    QTest::touchEvent(window(), screen).press(0, from);
    QTest::touchEvent(window(), screen).move(0, (from + to) / 2);
    QTest::touchEvent(window(), screen).move(0, to);
    QTest::touchEvent(window(), screen).release(0, to);
    // Polls instead of comparing at once, which leaves the event loop time to deliver the drop.
    QTRY_COMPARE(flag(0)->twipRect(), droppedRect(kTokens[0].start, target));
}

void TestTokens::flagDroppedHalfOffTheBoardCanBeGraspedAgain()
{
    const TwipPoint corner{15, 15};
    press(kBlueGrip);
    moveTo(corner);
    release(corner);
    // The drop point lies at half the flag's width and a quarter of its height: 15 - 495 / 2 =
    // -232.5 and 15 - 615 / 4 = -138.75. The rectangle is not pushed back inside the board.
    QCOMPARE(flag(0)->twipRect(), (TwipRect{-232.5, -138.75, 495, 615}));
    QCOMPARE(m_form->childAt(toPixels(corner).toPoint()), flag(0));
    const TwipPoint onward{3000, 3000};
    press(corner);
    moveTo(onward);
    release(onward);
    QCOMPARE(flag(0)->twipRect(), droppedRect(kTokens[0].start, onward));
}

void TestTokens::stackingSurvivesMoves()
{
    // Qt keeps child widgets in stacking order, bottom first, and raise() moves a widget to the
    // end of this list. Comparing the list later shows whether a drag left any flag raised.
    const QObjectList before = m_form->children();
    // Green first, then yellow beside it, then blue below both, each dropped beside the others (a drop on
    // a flag is refused) so that the three rectangles overlap around `shared`. Targets lie on whole pixels.
    const TwipPoint spot{6000, 6000};
    // For blue the drop at (6150, 6510) gives a rectangle from 5902.5 to 6397.5 across and from
    // 6356.25 down, so it holds `shared` at (6150, 6400).
    const std::pair<TwipPoint, TwipPoint> moves[] = {
        {kGreenGrip, spot}, {kYellowGrip, {spot.x + 300, spot.y}}, {kBlueGrip, {spot.x + 150, spot.y + 510}}};
    for (const auto &[grip, target] : moves) {
        press(grip);
        moveTo(target);
        release(target);
    }
    QCOMPARE(flag(1)->twipRect(), droppedRect(kTokens[1].start, spot));
    QCOMPARE(flag(0)->twipRect(), droppedRect(kTokens[0].start, {spot.x + 150, spot.y + 510}));
    QCOMPARE(m_form->children(), before);
    const TwipPoint shared{spot.x + 150, spot.y + 400};
    // childAt() returns the topmost child at the point. Yellow must win although blue was dropped
    // last.
    QCOMPARE(m_form->childAt(toPixels(shared).toPoint()), flag(2));
}

void TestTokens::graspedInAnotherFlagsFringe()
{
    // At ratios other than 1 a flag's widget is up to a pixel larger than its rectangle; a press there
    // belongs to the flag that the rectangles put topmost, here the blue one just left of the yellow one.
    const TwipPoint blue{3000, 4500};
    // 255 twips are 17 pixels. A flag 495 twips wide dropped here begins at 3255 - 247.5 = 3007.5,
    // half a pixel to the right of the press at 3000.
    const TwipPoint yellow{blue.x + 255, blue.y};
    for (const auto &[grip, target] : {std::pair{kBlueGrip, blue}, std::pair{kYellowGrip, yellow}}) {
        press(grip);
        moveTo(target);
        release(target);
    }
    QCOMPARE(flag(2)->twipRect(), droppedRect(kTokens[2].start, yellow));
    const TwipPoint onward{3000, 3000};
    press(blue);
    QVERIFY(m_form->drag()->isActive());
    moveTo(onward);
    release(onward);
    // Blue has moved and yellow has not, so the press in the fringe reached the flag underneath.
    QCOMPARE(flag(0)->twipRect(), droppedRect(kTokens[0].start, onward));
    QCOMPARE(flag(2)->twipRect(), droppedRect(kTokens[2].start, yellow));
}

QTEST_MAIN(TestTokens)
#include "tst_tokens.moc"
