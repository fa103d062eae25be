// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Times, in one process on the X server, a full repaint of the game's window and of the floor window, and
// one step of a drag in each, alternating the two. A timing ends when the program has painted and sent the
// pixels to the server; the server's own work, the same for both, is waited for after the clock stops, so
// that every timing starts with an idle server. The device pixel ratio is the process's own: run it again
// with QT_SCALE_FACTOR=2 for ratio 2.

#include "app/desktop.h"
#include "app/gamewindow.h"
#include "bench/benchtable.h"
#include "bench/floorwindow.h"
#include "cards/cardcolumn.h"
#include "tokens/dragcopy.h"
#include "tokens/tokendrag.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the paint events that reach one widget.
class PaintCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Returns once the X server has handled every request sent so far, the last flush of pixels included.
void syncServer()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

double millisecondsSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Paints every widget of the window into the backing store and sends the whole window to the server.
double timeRepaint(QWidget *window)
{
    QElapsedTimer timer;
    timer.start();
    window->repaint();
    const double elapsed = millisecondsSince(timer);
    syncServer();
    return elapsed;
}

// The pointer moves to `to` with the button held; the step ends when the window has painted the change and
// sent it to the server. Negative if nothing was painted within a second.
double timeMove(QWidget *window, const PaintCounter &counter, QPoint to)
{
    const int before = counter.count;
    QElapsedTimer timer;
    timer.start();
    QTest::mouseMove(window->windowHandle(), to);
    while (counter.count == before && timer.elapsed() < 1000)
        QCoreApplication::processEvents();
    const double elapsed = millisecondsSince(timer);
    syncServer();
    return counter.count == before ? -1 : elapsed;
}

int fail(const char *why)
{
    std::fprintf(stderr, "paint bench: %s\n", why);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int repaints = argc > 1 ? std::stoi(argv[1]) : 300;
    const int dragRounds = argc > 2 ? std::stoi(argv[2]) : 40;
    constexpr int kStepsPerRound = 25;

    const std::unique_ptr<zarnavia::Desktop> desktop = zarnavia::makeDesktop(app);
    zarnavia::GameWindow game(*desktop);
    game.show();
    zarnavia::FloorWindow floor;
    floor.show();
    if (!QTest::qWaitForWindowExposed(&game) || !QTest::qWaitForWindowExposed(&floor))
        return fail("the windows were not shown");
    QTest::qWait(300);
    // The game places itself; the floor goes to the left edge, beside it, so neither hides the other.
    floor.move(game.screen()->availableGeometry().left(), game.frameGeometry().top());
    QTest::qWait(300);
    if (game.frameGeometry().intersects(floor.frameGeometry()))
        std::fprintf(stderr, "paint bench: the windows overlap; give the X server a wider screen\n");
    const qreal ratio = game.devicePixelRatioF();
    if (floor.devicePixelRatioF() != ratio)
        return fail("the windows have different device pixel ratios");
    // Only one window can be active, so neither keeps a focused button: both draw the same buttons.
    game.cards()->buttons().front()->clearFocus();
    floor.cards()->buttons().front()->clearFocus();
    QTest::qWait(100);

    std::vector<double> gameTimes, floorTimes;
    for (int i = 0; i < 20; ++i) {
        timeRepaint(&game);
        timeRepaint(&floor);
    }
    for (int i = 0; i < repaints; ++i) {
        if (i % 2) {
            gameTimes.push_back(timeRepaint(&game));
            floorTimes.push_back(timeRepaint(&floor));
        } else {
            floorTimes.push_back(timeRepaint(&floor));
            gameTimes.push_back(timeRepaint(&game));
        }
    }
    const std::string repaintFigure =
        "full repaint at ratio " + QString::number(ratio).toStdString() + ", ms";
    zarnavia::bench::printRatioRow(repaintFigure.c_str(), zarnavia::bench::median(gameTimes),
                                   zarnavia::bench::median(floorTimes), 3, 1.5);

    // A press on the blue flag's cloth, then the pointer goes back and forth by one pixel where the copy
    // overlaps squares 7 and 8 and the panels of the light bulb and the film camera.
    const QPoint grip(137, 410);
    const QPoint at(400, 440);
    const QPoint beside(401, 440);
    PaintCounter gameCounter, floorCounter;
    game.installEventFilter(&gameCounter);
    floor.installEventFilter(&floorCounter);
    gameTimes.clear();
    floorTimes.clear();
    const auto dragGame = [&] {
        QTest::mousePress(game.windowHandle(), Qt::LeftButton, {}, grip);
        if (!game.drag()->isActive())
            return false;
        timeMove(&game, gameCounter, at);
        if (!game.drag()->copy()->isVisible())
            return false;
        for (int step = 0; step < kStepsPerRound; ++step)
            gameTimes.push_back(timeMove(&game, gameCounter, step % 2 ? at : beside));
        game.drag()->cancel();
        QTest::mouseRelease(game.windowHandle(), Qt::LeftButton, {}, at);
        return true;
    };
    const auto dragFloor = [&] {
        QTest::mousePress(floor.windowHandle(), Qt::LeftButton, {}, grip);
        timeMove(&floor, floorCounter, at);
        if (floor.marker().isEmpty())
            return false;
        for (int step = 0; step < kStepsPerRound; ++step)
            floorTimes.push_back(timeMove(&floor, floorCounter, step % 2 ? at : beside));
        QTest::mouseRelease(floor.windowHandle(), Qt::LeftButton, {}, at);
        return true;
    };
    for (int round = 0; round < dragRounds; ++round) {
        const bool ok = round % 2 ? dragGame() && dragFloor() : dragFloor() && dragGame();
        if (!ok)
            return fail("a drag did not start");
    }
    if (std::find(gameTimes.begin(), gameTimes.end(), -1.0) != gameTimes.end() ||
        std::find(floorTimes.begin(), floorTimes.end(), -1.0) != floorTimes.end())
        return fail("a drag step painted nothing");
    const std::string dragFigure = "one drag step at ratio " + QString::number(ratio).toStdString() + ", ms";
    zarnavia::bench::printRatioRow(dragFigure.c_str(), zarnavia::bench::median(gameTimes),
                                   zarnavia::bench::median(floorTimes), 3, 1.5);
    return 0;
}
