// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/frameplacement.h"

#include <QtTest/QtTest>

#include <cmath>

using namespace zarnavia;

Q_DECLARE_METATYPE(zarnavia::FrameExtents)

class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void clientCorner_data();
    void clientCorner();
    void withinHalfADevicePixel_data();
    void withinHalfADevicePixel();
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
    QTest::newRow("openbox") << 1280 << 1024 << 776 << 512 << FrameExtents{1, 1, 20, 1} << 1.0 << 252 << 184;
    QTest::newRow("xfwm4") << 1280 << 1024 << 776 << 512 << FrameExtents{5, 5, 29, 5} << 1.0 << 252 << 188;
    QTest::newRow("mutter, caption only")
        << 1280 << 1024 << 776 << 512 << FrameExtents{0, 0, 37, 0} << 1.0 << 252 << 195;
    QTest::newRow("ratio 1.75") << 3000 << 2000 << 1358 << 896 << FrameExtents{1, 1, 20, 1} << 1.75 << 821
                                << 381;
    QTest::newRow("ratio 3") << 3000 << 2000 << 2328 << 1536 << FrameExtents{1, 1, 20, 1} << 3.0 << 336
                             << 168;
    QTest::newRow("ratio 1.5") << 3000 << 2000 << 1164 << 768 << FrameExtents{5, 5, 29, 5} << 1.5 << 918
                               << 428;
    QTest::newRow("half a pixel rounds away from zero")
        << 1281 << 1024 << 776 << 512 << FrameExtents{} << 1.0 << 253 << 171;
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
        for (int screenWidth = 1024; screenWidth <= 7680; screenWidth += 97) {
            const int screenHeight = screenWidth * 9 / 16;
            const DevicePoint client =
                clientStartPosition(screenWidth, screenHeight, clientWidth, clientHeight, frame, ratio);
            const double left = (screenWidth - (clientWidth + frame.left + frame.right)) / 2.0;
            const double top = (screenHeight - (clientHeight + frame.top + frame.bottom)) / 3.0;
            QVERIFY2(std::abs(client.x - frame.left - left) <= 0.5 + 1e-3,
                     qPrintable(QString::number(screenWidth)));
            QVERIFY2(std::abs(client.y - frame.top - top) <= 0.5 + 1e-3,
                     qPrintable(QString::number(screenWidth)));
        }
    }
}

QTEST_APPLESS_MAIN(TestPlacement)
#include "tst_placement.moc"
