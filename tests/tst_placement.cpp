// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/frameplacement.h"

#include <QtTest/QtTest>

#include <cmath>
#include <limits>

using namespace zarnavia;

// Checks the arithmetic that puts the window's client area on a screen: half of the free width
// lies to its left and a third of the free height above it, with the frame counted as part of the
// window. Exact corners come first, then a sweep over ratios, frames and screen sizes, then
// extreme frame extents, which pass through boundedFrameExtents before clientStartPosition uses
// them. The last test covers which monitor the window is centred on. The tests share no state and
// open no window. Both types are declared to Qt's meta-type system because they travel as columns
// of the test data.
Q_DECLARE_METATYPE(zarnavia::FrameExtents)
Q_DECLARE_METATYPE(std::vector<zarnavia::Monitor>)

class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void clientCorner_data();
    void clientCorner();
    void withinHalfADevicePixel_data();
    void withinHalfADevicePixel();
    void hostileExtents_data();
    void hostileExtents();
    void keptOnMonitor_data();
    void keptOnMonitor();
    void keptOnMonitorMovesAsLittleAsNeedBe();
    void monitor_data();
    void monitor();
};

void TestPlacement::clientCorner_data()
{
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<int>("screenHeight");
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<int>("clientHeight");
    QTest::addColumn<FrameExtents>("frame");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    // The frames are those the window managers report: left, right, top, bottom.
    QTest::newRow("no frame yet") << 1280 << 1024 << 776 << 512 << FrameExtents{} << 1.0 << 252 << 171;
    // The corner is that of the client area, inside the frame. Across: (1280 - 778) / 2 = 251,
    // plus the left frame of 1 gives 252. Down: (1024 - 533) / 3 = 163.67, rounded to 164, plus
    // the top frame of 20 gives 184.
    QTest::newRow("openbox") << 1280 << 1024 << 776 << 512 << FrameExtents{1, 1, 20, 1} << 1.0 << 252 << 184;
    QTest::newRow("xfwm4") << 1280 << 1024 << 776 << 512 << FrameExtents{5, 5, 29, 5} << 1.0 << 252 << 188;
    QTest::newRow("mutter, caption only")
        << 1280 << 1024 << 776 << 512 << FrameExtents{0, 0, 37, 0} << 1.0 << 252 << 195;
    // Sizes and extents are already device pixels, so the ratio does not scale them: (3000 - 1360)
    // / 2 + 1 = 821 and (2000 - 917) / 3 + 20 = 381.
    QTest::newRow("ratio 1.75") << 3000 << 2000 << 1358 << 896 << FrameExtents{1, 1, 20, 1} << 1.75 << 821
                                << 381;
    QTest::newRow("ratio 3") << 3000 << 2000 << 2328 << 1536 << FrameExtents{1, 1, 20, 1} << 3.0 << 336
                             << 168;
    QTest::newRow("ratio 1.5") << 3000 << 2000 << 1164 << 768 << FrameExtents{5, 5, 29, 5} << 1.5 << 918
                               << 428;
    // The free width is 505, and half of it, 252.5, becomes 253.
    QTest::newRow("half a pixel rounds away from zero")
        << 1281 << 1024 << 776 << 512 << FrameExtents{} << 1.0 << 253 << 171;
    // The free space is negative and still shared out: (640 - 778) / 2 + 1 = -68, and (480 - 533)
    // / 3 = -17.67, rounded to -18, plus 20 gives 2.
    QTest::newRow("screen smaller than the window, unclamped")
        << 640 << 480 << 776 << 512 << FrameExtents{1, 1, 20, 1} << 1.0 << -68 << 2;
}

void TestPlacement::clientCorner()
{
    QFETCH(int, screenWidth);
    QFETCH(int, screenHeight);
    QFETCH(int, clientWidth);
    QFETCH(int, clientHeight);
    QFETCH(FrameExtents, frame);
    QFETCH(double, ratio);
    QFETCH(int, x);
    QFETCH(int, y);
    const DevicePoint client =
        clientStartPosition(screenWidth, screenHeight, clientWidth, clientHeight, frame, ratio);
    QCOMPARE(client.x, x);
    QCOMPARE(client.y, y);
}

void TestPlacement::withinHalfADevicePixel_data()
{
    QTest::addColumn<double>("ratio");
    for (const double ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0})
        QTest::addRow("ratio %g", ratio) << ratio;
}

// Twips in single precision must not carry the corner off the device pixel the formula gives in device
// pixels.
void TestPlacement::withinHalfADevicePixel()
{
    QFETCH(double, ratio);
    const int clientWidth = int(std::ceil(776 * ratio));
    const int clientHeight = int(std::ceil(512 * ratio));
    const FrameExtents frames[] = {{}, {1, 1, 20, 1}, {5, 5, 29, 5}, {0, 0, 37, 0}, {3, 3, 41, 3}};
    for (const FrameExtents &frame : frames) {
        // The odd step makes the free width alternate between even and odd, so both whole and half
        // pixels come up. At the high ratios the narrow screens are smaller than the window, which
        // covers negative free space too.
        for (int screenWidth = 1024; screenWidth <= 7680; screenWidth += 97) {
            const int screenHeight = screenWidth * 9 / 16;
            const DevicePoint client =
                clientStartPosition(screenWidth, screenHeight, clientWidth, clientHeight, frame, ratio);
            // The outer frame's corner before rounding. The floating-point divisors keep the
            // fraction that the comparison below measures.
            const double left = (screenWidth - (clientWidth + frame.left + frame.right)) / 2.0;
            const double top = (screenHeight - (clientHeight + frame.top + frame.bottom)) / 3.0;
            // Taking the frame off the client's corner gives the outer corner again. Rounding
            // alone may move it by half a pixel; the extra thousandth leaves room for single
            // precision.
            QVERIFY2(std::abs(client.x - frame.left - left) <= 0.5 + 1e-3,
                     qPrintable(QString::number(screenWidth)));
            QVERIFY2(std::abs(client.y - frame.top - top) <= 0.5 + 1e-3,
                     qPrintable(QString::number(screenWidth)));
        }
    }
}

void TestPlacement::hostileExtents_data()
{
    QTest::addColumn<quint32>("left");
    QTest::addColumn<quint32>("right");
    QTest::addColumn<quint32>("top");
    QTest::addColumn<quint32>("bottom");
    QTest::addColumn<FrameExtents>("bounded");

    // What a window manager may write into _NET_FRAME_EXTENTS, on a 1280 x 1024 screen.
    QTest::newRow("openbox") << 1u << 1u << 20u << 1u << FrameExtents{1, 1, 20, 1};
    QTest::newRow("the screen's size")
        << 1280u << 1280u << 1024u << 1024u << FrameExtents{1280, 1280, 1024, 1024};
    QTest::newRow("past the screen") << 1281u << 5000u << 1025u << 70000u
                                     << FrameExtents{1280, 1280, 1024, 1024};
    // Still positive when read as signed, so it is cut to the screen's size, unlike the rows
    // below, whose top bit is set and which become 0.
    QTest::newRow("the largest int") << 0x7fffffffu << 0x7fffffffu << 0x7fffffffu << 0x7fffffffu
                                     << FrameExtents{1280, 1280, 1024, 1024};
    QTest::newRow("minus one, wrapped") << 0xffffffffu << 1u << 0xffffffffu << 1u << FrameExtents{0, 1, 0, 1};
    QTest::newRow("the smallest int, wrapped")
        << 0x80000000u << 0x80000000u << 0x80000000u << 0x80000000u << FrameExtents{0, 0, 0, 0};
}

// No extents the window manager writes make a frame wider than the screen or a negative one, and none
// make the corner's arithmetic overflow, which the sanitizers' build would report.
void TestPlacement::hostileExtents()
{
    QFETCH(quint32, left);
    QFETCH(quint32, right);
    QFETCH(quint32, top);
    QFETCH(quint32, bottom);
    QFETCH(FrameExtents, bounded);
    // Left and right are bounded by the screen's width, top and bottom by its height.
    const FrameExtents frame = boundedFrameExtents({left, right, top, bottom}, 1280, 1024);
    QCOMPARE(frame, bounded);
    for (const double ratio : {1.0, 1.75, 3.0}) {
        // With every extent at its bound and ratio 1, the corner is (1280 - 3336) / 2 + 1280 = 252
        // across and (1024 - 2560) / 3 + 1024 = 512 down.
        const DevicePoint client = clientStartPosition(1280, 1024, 776, 512, frame, ratio);
        QVERIFY(std::abs(client.x) <= 1 << 30 && std::abs(client.y) <= 1 << 30);
        // Left and top frames stay within the screen: the client's corner lands at most a screen away.
        QVERIFY2(client.x >= -1280 && client.x <= 2 * 1280, qPrintable(QString::number(client.x)));
        QVERIFY2(client.y >= -1024 && client.y <= 2 * 1024, qPrintable(QString::number(client.y)));
    }
    // Unbounded extents and sizes, as a caller might pass by mistake, give bounded corners as well.
    const int most = std::numeric_limits<int>::max();
    const int least = std::numeric_limits<int>::min();
    for (const FrameExtents raw :
         {FrameExtents{most, most, most, most}, FrameExtents{least, least, least, least}}) {
        const DevicePoint client = clientStartPosition(most, least, most, least, raw, 0.5);
        // Converted before taking the absolute value, since the smallest int has no positive
        // counterpart in int.
        QVERIFY(std::abs(double(client.x)) <= 1 << 30 && std::abs(double(client.y)) <= 1 << 30);
    }
}

void TestPlacement::keptOnMonitor_data()
{
    QTest::addColumn<int>("monitorWidth");
    QTest::addColumn<int>("monitorHeight");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    // The 776 x 512 client in openbox's frame (1, 1, 20, 1), placed by the formula, then kept on the monitor.
    QTest::newRow("the window fits: the formula's corner") << 1280 << 1024 << 1.0 << 252 << 184;
    QTest::newRow("as large as the window: at the origin") << 778 << 533 << 1.0 << 1 << 20;
    QTest::newRow("smaller both ways: the top-left corner on the monitor") << 640 << 400 << 1.0 << 1 << 20;
    QTest::newRow("wider, yet lower: centred across, the caption at the top")
        << 1024 << 500 << 1.0 << 124 << 20;
    QTest::newRow("narrower, yet higher: at the left edge") << 700 << 1024 << 1.0 << 1 << 184;
    QTest::newRow("at ratio 2 on a monitor that holds it at 1 only") << 1280 << 1024 << 2.0 << 1 << 20;
    QTest::newRow("a monitor of no size") << 0 << 0 << 1.0 << 1 << 20;
}

// Where the window would stick out of the monitor, its caption stays on it, or at least its top-left corner.
void TestPlacement::keptOnMonitor()
{
    QFETCH(int, monitorWidth);
    QFETCH(int, monitorHeight);
    QFETCH(double, ratio);
    QFETCH(int, x);
    QFETCH(int, y);
    const FrameExtents frame{1, 1, 20, 1};
    const int clientWidth = int(776 * ratio);
    const int clientHeight = int(512 * ratio);
    const DevicePoint start =
        clientStartPosition(monitorWidth, monitorHeight, clientWidth, clientHeight, frame, ratio);
    const DevicePoint kept =
        zarnavia::keptOnMonitor(start, clientWidth, clientHeight, frame, monitorWidth, monitorHeight);
    QCOMPARE(kept.x, x);
    QCOMPARE(kept.y, y);
}

// A window whole on the monitor stays where it is, wherever that is; one sticking out moves just back on.
void TestPlacement::keptOnMonitorMovesAsLittleAsNeedBe()
{
    const FrameExtents frame{1, 1, 20, 1};
    QCOMPARE(zarnavia::keptOnMonitor({5, 30}, 100, 50, frame, 640, 400), (DevicePoint{5, 30}));
    QCOMPARE(zarnavia::keptOnMonitor({539, 349}, 100, 50, frame, 640, 400), (DevicePoint{539, 349}));
    QCOMPARE(zarnavia::keptOnMonitor({600, 380}, 100, 50, frame, 640, 400), (DevicePoint{539, 349}));
    QCOMPARE(zarnavia::keptOnMonitor({-40, -10}, 100, 50, frame, 640, 400), (DevicePoint{1, 20}));
    // Unbounded values, as a caller might pass by mistake, give bounded corners.
    const int most = std::numeric_limits<int>::max();
    const DevicePoint far =
        zarnavia::keptOnMonitor({most, -most}, most, most, {most, most, most, most}, most, most);
    QVERIFY(std::abs(double(far.x)) <= 1 << 30 && std::abs(double(far.y)) <= 1 << 30);
}

void TestPlacement::monitor_data()
{
    QTest::addColumn<std::vector<Monitor>>("monitors");
    QTest::addColumn<int>("screenX"); // where the toolkit's screen for the window starts
    QTest::addColumn<int>("chosen");  // -1 for none

    const Monitor left{0, 0, 1280, 1024, false};
    const Monitor right{1280, 0, 1920, 1200, false};
    const Monitor primaryRight{1280, 0, 1920, 1200, true};
    QTest::newRow("none") << std::vector<Monitor>{} << 0 << -1;
    QTest::newRow("one smaller than the screen")
        << std::vector<Monitor>{{1280, 0, 1280, 1024, false}} << 1280 << 0;
    // The window's screen starts at 0, where the left monitor does, yet the primary one wins.
    QTest::newRow("the primary on the right") << std::vector<Monitor>{left, primaryRight} << 0 << 1;
    QTest::newRow("no primary: the window's") << std::vector<Monitor>{left, right} << 1280 << 1;
    // No monitor starts at 640, so the choice falls back to index 0.
    QTest::newRow("no primary, the window's unknown: the first")
        << std::vector<Monitor>{left, right} << 640 << 0;
}

void TestPlacement::monitor()
{
    QFETCH(std::vector<Monitor>, monitors);
    QFETCH(int, screenX);
    QFETCH(int, chosen);
    const std::optional<std::size_t> found = centringMonitor(monitors, {screenX, 0});
    // An empty result becomes -1, which no index can equal, so one int column covers both
    // outcomes.
    QCOMPARE(found ? int(*found) : -1, chosen);
}

// No application object is created, as the functions under test work on plain values.
QTEST_APPLESS_MAIN(TestPlacement)
#include "tst_placement.moc"
