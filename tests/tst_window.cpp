// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/stacking.h"
#include "app/core/windowlayout.h"
#include "app/gamewindow.h"
#include "board/core/boardlayout.h"
#include "board/core/deviceplacement.h"
#include "board/qtcolour.h"
#include "tests/testsupport.h"
#include "tokens/tokenflag.h"

#include <QtTest/QtTest>
#include <QtWidgets/QApplication>

using namespace zarnavia;
using namespace zarnavia::test;

class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void properties();
    void windowIcon();
    void childrenStackAsTheLayoutSays();
    void squaresAndPanelsTakeNoInput();
    void squareCorners_data();
    void squareCorners();
    void bareBoardShowsTheBackground_data();
    void bareBoardShowsTheBackground();
    void finishDigitsAreStretched();
    void fullDetailAtRatioTwo();

private:
    std::unique_ptr<GameWindow> m_form;
    // Measured in device pixels and carrying its ratio, so code that reads it directly must scale
    // logical positions first.
    QImage m_shot;
};

void TestWindow::init()
{
    m_form = openWindow(Opened::Exposed);
    QVERIFY(m_form);
    // grab() renders the widget with its children into a pixmap, so the pixels do not depend on
    // what covers the window on the screen.
    m_shot = m_form->grab().toImage();
}

void TestWindow::cleanup()
{
    m_form.reset();
}

void TestWindow::properties()
{
    QCOMPARE(m_form->objectName(), QStringLiteral("Form1"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Зарнавия"));
    QCOMPARE(m_form->size(), QSize(776, 512));
    // Equal limits are what makes the window impossible to resize.
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    const Qt::WindowFlags flags = m_form->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(m_form->testAttribute(Qt::WA_QuitOnClose));
    // Device pixels of the grab follow the ratio: nothing is drawn at 1x and blown up.
    QCOMPARE(m_shot.size(), QSize(776, 512) * m_form->devicePixelRatioF());
}

void TestWindow::windowIcon()
{
    // Set as the window is made, before it is first shown.
    QVERIFY(!m_form->windowIcon().isNull());
    QVERIFY(!m_form->windowIcon().pixmap(32, 32).isNull());
}

void TestWindow::childrenStackAsTheLayoutSays()
{
    // The squares and panels are the window's own scenery; the flags and buttons stand over it.
    QStringList bottomToTop;
    // children() can also hold objects that are not widgets, which the cast drops. The drag copy
    // is left out because it is not part of the expected list.
    for (QObject *child : m_form->children())
        if (auto *widget = qobject_cast<QWidget *>(child); widget && widget->objectName() != "dragCopy")
            bottomToTop << widget->objectName();
    QStringList expected;
    // kStacking lists the topmost control first while children() runs from the bottom up, hence
    // the reverse walk.
    for (auto control = kStacking.rbegin(); control != kStacking.rend(); ++control)
        if (control->role == ControlRole::Token || control->role == ControlRole::CardButton)
            expected << QString::fromLatin1(control->control.data(), qsizetype(control->control.size()));
    QCOMPARE(bottomToTop, expected);
}

void TestWindow::squaresAndPanelsTakeNoInput()
{
    for (const BoardSquare &square : kSquares) {
        // The middle of the top edge, 20 twips down, which is a little over one pixel inside the
        // square.
        const QPointF centre = toPixels({square.rect.left + square.rect.width / 2, square.rect.top + 20});
        QWidget *hit = m_form->childAt(centre.toPoint());
        // Null means that the point belongs to the window itself. A name that begins with "Img" is
        // accepted too, because a flag may stand on the square.
        QVERIFY2(!hit || hit->objectName().startsWith("Img"), qPrintable(QString::number(square.number)));
    }
    for (const PicturePanel &panel : kPanels) {
        const QPointF centre =
            toPixels({panel.rect.left + panel.rect.width / 2, panel.rect.top + panel.rect.height / 2});
        // Unlike the squares, no child at all may cover the centre of a panel.
        QCOMPARE(m_form->childAt(centre.toPoint()), nullptr);
    }
}

void TestWindow::squareCorners_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<double>("dx"); // logical pixels from the top-left corner
    QTest::addColumn<double>("dy");
    QTest::addColumn<QColor>("colour");
    const QColor plain = toQColor(squareLook(SquareKind::Plain).fill);
    // Expected colours come from the same look tables as the drawing, so the rows check where a
    // colour appears and not its value.
    const QColor frame = toQColor(kSquareFrame.colour);
    QTest::newRow("plain 2") << 2 << 2.0 << 2.0 << plain;
    QTest::newRow("plain 99") << 99 << 2.0 << 2.0 << plain;
    QTest::newRow("penalty 7") << 7 << 2.0 << 2.0 << toQColor(squareLook(SquareKind::Penalty).fill);
    QTest::newRow("penalty 94") << 94 << 2.0 << 2.0 << toQColor(squareLook(SquareKind::Penalty).fill);
    QTest::newRow("bonus 14") << 14 << 2.0 << 2.0 << toQColor(squareLook(SquareKind::Bonus).fill);
    QTest::newRow("bonus 80") << 80 << 2.0 << 2.0 << toQColor(squareLook(SquareKind::Bonus).fill);
    QTest::newRow("START frame") << 1 << 3.2 << 3.2 << frame;
    // Square 100 is drawn stretched in width, so its frame is probed further in from the left, at
    // 6.0 pixels instead of 3.2, but at the same height.
    QTest::newRow("FINISH frame, stretched") << 100 << 6.0 << 3.2 << frame;
    QTest::newRow("START inside the frame") << 1 << 7.5 << 7.5 << plain;
}

void TestWindow::squareCorners()
{
    QFETCH(int, number);
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(QColor, colour);
    const TwipRect rect = squareByNumber(number)->rect;
    // The offset is added after the conversion because it is in logical pixels, not twips.
    const QPointF corner = toPixels({rect.left, rect.top}) + QPointF(dx, dy);
    QCOMPARE(pixelAt(m_shot, corner), colour);
}

void TestWindow::bareBoardShowsTheBackground_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::newRow("between path and camera") << 6000.0 << 6600.0;
    QTest::newRow("below the submarine") << 11000.0 << 7600.0;
    QTest::newRow("below the motor car") << 1500.0 << 7600.0;
    QTest::newRow("between squares 2 and 3") << 3540.0 << 7100.0;
}

// Each point lies between the squares, panels and controls, so any of them drawn too large or out
// of place would change its colour.
void TestWindow::bareBoardShowsTheBackground()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QCOMPARE(pixelAt(m_shot, toPixels({x, y})), toQColor(kGameWindow.background));
}

void TestWindow::finishDigitsAreStretched()
{
    // The ink of "100" on square 100 is about twice as wide, for its height, as the same digits drawn
    // in their natural proportions.
    const TwipRect rect = squareByNumber(100)->rect;
    const qreal ratio = m_shot.devicePixelRatio();
    // The scan reads the picture's raw pixels, so the square's rectangle is multiplied by the
    // ratio: twice as many pixels each way at ratio 2.
    const QRect area(
        QPointF(toPixels({rect.left, rect.top}) * ratio).toPoint(),
        QSizeF(rect.width / kTwipsPerPixel * ratio, rect.height / kTwipsPerPixel * ratio).toSize());
    const QColor navy = toQColor(kSquareNumber.colour);
    // The bounds start inside out, so the first navy pixel sets all four. If none is found they
    // stay inside out, and the check after the loop fails.
    int left = area.right(), right = area.left(), top = area.bottom(), bottom = area.top();
    // Only pixels of exactly the digit colour count; the blended pixels along smoothed edges are
    // left out of the measurement.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (m_shot.pixelColor(x, y) == navy) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    QVERIFY(right > left && bottom > top);
    // Both bounds are inclusive, hence the + 1: columns 10 to 89 are 80 wide, and with 18 rows the
    // aspect is 80 / 18, about 4.4.
    const double aspect = double(right - left + 1) / double(bottom - top + 1);
    QVERIFY2(aspect > 3.5 && aspect < 6.0, qPrintable(QString::number(aspect)));
}

void TestWindow::fullDetailAtRatioTwo()
{
    // At ratio 1 there are no 2x2 blocks to compare, so the test is skipped and not passed.
    if (m_shot.devicePixelRatio() != 2)
        QSKIP("needs QT_SCALE_FACTOR=2");
    // A 1x picture blown up to 2x shows only uniform 2x2 blocks; drawn afresh, edges fall inside blocks.
    // Count per picture, so that every square, panel and flag is checked on its own.
    std::vector<std::pair<std::string_view, TwipRect>> pictures;
    for (const BoardSquare &square : kSquares)
        pictures.emplace_back(square.control, square.rect);
    for (const PicturePanel &panel : kPanels)
        pictures.emplace_back(panel.control, panel.rect);
    for (const TokenFlag *flag : m_form->flags())
        pictures.emplace_back(flag->token().control, flag->twipRect());
    for (const auto &[control, rect] : pictures) {
        // The device rectangle at ratio 2, so that the blocks below are counted from the picture's
        // own corner, where those of a blown-up picture would begin.
        const DevicePlacement place = placeOnDevice(rect, 2);
        const QRect area(place.deviceLeft, place.deviceTop, place.deviceWidth, place.deviceHeight);
        int detailed = 0;
        // The + 1 keeps the block's second row inside the picture; with an odd height the last row
        // is left out. The columns work the same way.
        for (int y = area.top(); y + 1 <= area.bottom(); y += 2)
            for (int x = area.left(); x + 1 <= area.right(); x += 2) {
                const QRgb c = m_shot.pixel(x, y);
                // Adds 1 when any of the other three pixels differs from the block's top left one.
                detailed += m_shot.pixel(x + 1, y) != c || m_shot.pixel(x, y + 1) != c ||
                            m_shot.pixel(x + 1, y + 1) != c;
            }
        // Each picture needs at least 9 such blocks; the control's name tells which one failed.
        QVERIFY2(detailed > 8, control.data());
    }
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
