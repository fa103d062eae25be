// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/stacking.h"
#include "app/core/windowlayout.h"
#include "app/gamewindow.h"
#include "board/core/boardlayout.h"
#include "board/core/deviceplacement.h"
#include "board/qtcolour.h"
#include "board/qtconvert.h"
#include "board/qtfont.h"
#include "board/scenery.h"
#include "tests/testsupport.h"
#include "tokens/core/droprule.h"
#include "tokens/tokenflag.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QScopeGuard>
#include <QtCore/QThreadPool>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>

#ifdef Q_OS_WIN
#include <windows.h>

#include <tlhelp32.h>
#endif

using namespace zarnavia;
using namespace zarnavia::test;

namespace {

// A point of the panel where the panel itself is the topmost control, if there is one.
std::optional<TwipPoint> pointOnPanel(const PicturePanel &panel)
{
    const std::array<TwipRect, 3> tokens{kTokens[0].start, kTokens[1].start, kTokens[2].start};
    for (double fy = 0.5; fy > 0.05; fy -= 0.1)
        for (double fx = 0.5; fx > 0.05; fx -= 0.1) {
            const TwipPoint p{panel.rect.left + panel.rect.width * fx,
                              panel.rect.top + panel.rect.height * fy};
            const DropVerdict verdict = dropVerdict(p, kStacking, tokens);
            if (verdict.under && verdict.under->control == panel.control)
                return p;
        }
    return std::nullopt;
}

// One panel alone as the window renders it at `ratio`: on a transparent image of its own device size,
// to be placed at `offset` device pixels from the client area's top-left corner.
struct PanelAlone
{
    QImage image;
    QPoint offset;
};

// With `texts`, as the window draws it; without, its picture alone.
PanelAlone panelAlone(const PicturePanel &panel, qreal ratio, bool texts = true)
{
    const DevicePlacement place = placeOnDevice(panel.rect, ratio);
    QImage image(place.deviceWidth, place.deviceHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(ratio);
    QSvgRenderer renderer(toQString(panel.picture));
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF size = QSizeF(image.size()) / ratio;
    if (texts)
        drawPanel(painter, renderer, panel, size);
    else
        renderer.render(&painter, QRectF(QPointF(0, 0), size));
    painter.end();
    image.setDevicePixelRatio(1);
    return {image, QPoint(place.deviceLeft, place.deviceTop)};
}

// Pixels of the client area, in device pixels, where the panel is opaque together with its eight
// neighbours, away from antialiased edges.
std::vector<QPoint> solidPixels(const PanelAlone &panel)
{
    const QImage &image = panel.image;
    std::vector<QPoint> solid;
    for (int y = 1; y < image.height() - 1; ++y)
        for (int x = 1; x < image.width() - 1; ++x) {
            bool opaque = true;
            for (int dy = -1; dy <= 1 && opaque; ++dy)
                for (int dx = -1; dx <= 1 && opaque; ++dx)
                    opaque = qAlpha(image.pixel(x + dx, y + dy)) == 255;
            if (opaque)
                solid.emplace_back(panel.offset + QPoint(x, y));
        }
    return solid;
}

QRgb pixelOf(const PanelAlone &panel, QPoint p)
{
    return panel.image.pixel(p - panel.offset);
}

} // namespace

class TestPanels : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void table();
    void everyPictureParsesAndStaysInsideItsRectangle_data();
    void everyPictureParsesAndStaysInsideItsRectangle();
    void dropOverEveryPanelMovesTheFlag_data();
    void dropOverEveryPanelMovesTheFlag();
    void clickOnAPanelDoesNothing();
    void everyTextStandsOnItsBaseline_data();
    void everyTextStandsOnItsBaseline();
    void everyPanelShowsWhereNothingCoversIt_data();
    void everyPanelShowsWhereNothingCoversIt();
    void picturesAreRenderedOncePerRatio();
    void sceneryFollowsTheRatio();
    void sceneryAtAScaleTooLargeToDraw();
    void sceneryDroppedWhileRendering();

private:
    std::unique_ptr<GameWindow> m_form;
};

void TestPanels::init()
{
    m_form = openWindow(Opened::Active);
    QVERIFY(m_form);
}

void TestPanels::cleanup()
{
    m_form.reset();
}

void TestPanels::table()
{
    std::set<std::string_view> controls;
    std::set<int> squares;
    for (const PicturePanel &panel : kPanels) {
        QVERIFY(controls.insert(panel.control).second);
        QVERIFY(squares.insert(panel.square).second);
        const SquareKind kind = squareKind(panel.square);
        QVERIFY(kind == SquareKind::Penalty || kind == SquareKind::Bonus);
        // Panel and square controls never share a name.
        for (const BoardSquare &square : kSquares)
            QVERIFY(square.control != panel.control);
        QFile picture(toQString(panel.picture));
        QVERIFY(picture.open(QIODevice::ReadOnly));
        // Texts come from the table, in the board's font; one in the picture would be drawn twice.
        QVERIFY(!picture.readAll().contains("<text"));
        QVERIFY(panel.rect.width > 0 && panel.rect.height > 0);
    }
    QCOMPARE(controls.size(), std::size_t(18));
    // The bulb's year is split by its base.
    const auto textsOf = [](std::string_view control) {
        std::vector<std::string_view> texts;
        for (const PanelText &text : kPanelTexts)
            if (text.panel == control)
                texts.push_back(text.text);
        return texts;
    };
    QCOMPARE(textsOf("Image1"), (std::vector<std::string_view>{"18", "79"}));
    QCOMPARE(textsOf("Image14"), (std::vector<std::string_view>{"III век до н.э."}));
    QVERIFY(textsOf("Image118").empty());
    QCOMPARE(panelByControl("Image118")->rect, (TwipRect{4360, 1800, 1335, 1575}));
    // Only the right edge of the submarine reaches under the buttons.
    for (const PicturePanel &panel : kPanels)
        QVERIFY(panel.rect.right() <= 11160 || panel.control == "Image5");
    QCOMPARE(panelByControl("Image5")->rect.right() - 11160, 135.0);
}

void TestPanels::everyPictureParsesAndStaysInsideItsRectangle_data()
{
    QTest::addColumn<QString>("resource");
    QDirIterator pictures(QStringLiteral(":/"), {QStringLiteral("*.svg")}, QDir::Files,
                          QDirIterator::Subdirectories);
    int count = 0;
    while (pictures.hasNext()) {
        const QString path = pictures.next();
        QTest::newRow(qPrintable(path)) << path;
        ++count;
    }
    QVERIFY(count >= 18 + 3 + 1);
}

void TestPanels::everyPictureParsesAndStaysInsideItsRectangle()
{
    QFETCH(QString, resource);
    QSvgRenderer renderer(resource);
    QVERIFY(renderer.isValid());
    const QSize size = renderer.defaultSize();
    const int margin = 20;
    QImage image(size + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(margin, margin, size.width(), size.height()));
    }
    const QRect inside(margin, margin, size.width(), size.height());
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) {
                QVERIFY2(inside.contains(x, y), qPrintable(QStringLiteral("drawn at %1,%2").arg(x).arg(y)));
                ++drawn;
            }
    // Something is drawn, and the board shows through somewhere.
    QVERIFY(drawn > inside.width() * inside.height() / 10);
    if (!resource.contains(QLatin1String("icons")))
        QVERIFY(drawn < inside.width() * inside.height());
}

void TestPanels::dropOverEveryPanelMovesTheFlag_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    for (const PicturePanel &panel : kPanels)
        if (const std::optional<TwipPoint> p = pointOnPanel(panel))
            QTest::newRow(panel.control.data()) << onWholePixel(*p).x << onWholePixel(*p).y;
}

void TestPanels::dropOverEveryPanelMovesTheFlag()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QWindow *window = m_form->windowHandle();
    const QPoint grip = toPixels(kBlueGrip).toPoint();
    const QPoint target = toPixels({x, y}).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, grip);
    QTest::mouseMove(window, target);
    QTest::mouseRelease(window, Qt::LeftButton, {}, target);
    QCOMPARE(m_form->flags()[0]->twipRect(), droppedRect(kTokens[0].start, {x, y}));
}

void TestPanels::clickOnAPanelDoesNothing()
{
    const QObjectList children = m_form->children();
    QWidget *focus = QApplication::focusWidget();
    for (const PicturePanel &panel : kPanels) {
        const std::optional<TwipPoint> p = pointOnPanel(panel);
        QVERIFY(p);
        QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, {}, toPixels(*p).toPoint());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(QApplication::focusWidget(), focus);
    }
    QCOMPARE(m_form->children(), children);
    for (std::size_t i = 0; i < kTokens.size(); ++i)
        QCOMPARE(m_form->flags()[i]->twipRect(), kTokens[i].start);
}

void TestPanels::everyTextStandsOnItsBaseline_data()
{
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < kPanelTexts.size(); ++i)
        QTest::newRow(qPrintable(
            QStringLiteral("%1 %2").arg(toQString(kPanelTexts[i].panel), toQString(kPanelTexts[i].text))))
            << int(i);
}

void TestPanels::everyTextStandsOnItsBaseline()
{
    QFETCH(int, row);
    const PanelText &text = kPanelTexts[std::size_t(row)];
    const PicturePanel &panel = *panelByControl(text.panel);
    const qreal ratio = m_form->devicePixelRatioF();
    const PanelAlone drawn = panelAlone(panel, ratio);
    const PanelAlone bare = panelAlone(panel, ratio, false);
    // In device pixels of the panel.
    const double scale = ratio / kTwipsPerPixel;
    const double height = text.height * scale;
    const QPointF baseline = QPointF(text.baseline.x, text.baseline.y) * scale;
    const QString line = toQString(text.text);
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    const double advance =
        QFontMetricsF(serifFont(kPanelTextLook.family, kPanelTextLook.bold, qRound(height)), &probe)
            .horizontalAdvance(line);
    // What the texts change around this one's place, clear of the panel's other texts.
    QRect changed;
    int pixels = 0;
    for (int y = 0; y < drawn.image.height(); ++y)
        for (int x = 0; x < drawn.image.width(); ++x)
            if (std::abs(x + 0.5 - baseline.x()) <= advance / 2 + height / 4 &&
                y + 0.5 > baseline.y() - 1.5 * height && y + 0.5 < baseline.y() + 0.6 * height &&
                drawn.image.pixel(x, y) != bare.image.pixel(x, y)) {
                changed |= QRect(x, y, 1, 1);
                ++pixels;
            }
    QVERIFY2(pixels >= 3 * line.size(), qPrintable(QString::number(pixels)));
    // Centred on its point, standing on its baseline, as wide as the text and as tall as its capitals and
    // digits, which are about two thirds of the font's size.
    QVERIFY2(std::abs(changed.center().x() + 0.5 - baseline.x()) <= 2 * ratio,
             qPrintable(QString::number(changed.center().x())));
    QVERIFY2(changed.top() >= baseline.y() - 0.8 * height && changed.top() <= baseline.y() - 0.5 * height,
             qPrintable(QString::number(changed.top())));
    QVERIFY(changed.bottom() <= baseline.y() + 0.3 * height);
    QVERIFY2(changed.width() >= 0.85 * advance,
             qPrintable(QStringLiteral("%1 wide, %2 expected").arg(changed.width()).arg(advance)));
}

void TestPanels::everyPanelShowsWhereNothingCoversIt_data()
{
    QTest::addColumn<QString>("control");
    for (const PicturePanel &panel : kPanels)
        QTest::newRow(panel.control.data()) << toQString(panel.control);
}

void TestPanels::everyPanelShowsWhereNothingCoversIt()
{
    QFETCH(QString, control);
    const PicturePanel &panel = *panelByControl(control.toStdString());
    const qreal ratio = m_form->devicePixelRatioF();
    // The scenery shows the panel's solid pixels unchanged wherever no square or panel stacked above it
    // covers them.
    std::vector<QRect> above;
    for (const StackedControl &stacked : kStacking) {
        if (stacked.control == panel.control)
            break;
        if (stacked.role == ControlRole::Square || stacked.role == ControlRole::PanelOverSquares ||
            stacked.role == ControlRole::PanelUnderSquares) {
            const DevicePlacement place = placeOnDevice(stacked.rect, ratio);
            above.emplace_back(place.deviceLeft, place.deviceTop, place.deviceWidth, place.deviceHeight);
        }
    }
    const QImage &scenery = m_form->scenery().picture(ratio);
    const PanelAlone alone = panelAlone(panel, ratio);
    int shown = 0;
    for (const QPoint p : solidPixels(alone)) {
        if (std::any_of(above.begin(), above.end(),
                        [&](const QRect &r) { return r.adjusted(-1, -1, 1, 1).contains(p); }))
            continue;
        QCOMPARE(scenery.pixel(p), pixelOf(alone, p));
        ++shown;
    }
    QVERIFY(shown > 100);
}

void TestPanels::picturesAreRenderedOncePerRatio()
{
    const qreal ratio = m_form->devicePixelRatioF();
    const QImage &scenery = m_form->scenery().picture(ratio);
    const qint64 sceneryKey = scenery.cacheKey();
    QCOMPARE(scenery.devicePixelRatio(), ratio);
    QCOMPARE(scenery.size(), QSize(qCeil(776 * ratio), qCeil(512 * ratio)));
    std::vector<qint64> flagKeys;
    for (TokenFlag *flag : m_form->flags())
        flagKeys.push_back(flag->picture().cacheKey());
    m_form->repaint();
    m_form->grab();
    QCOMPARE(m_form->scenery().picture(ratio).cacheKey(), sceneryKey);
    for (std::size_t i = 0; i < flagKeys.size(); ++i) {
        const QPixmap &picture = m_form->flags()[i]->picture();
        QCOMPARE(picture.cacheKey(), flagKeys[i]);
        QCOMPARE(picture.devicePixelRatio(), ratio);
        QCOMPARE(picture.width(), qRound(m_form->flags()[i]->twipRect().width / kTwipsPerPixel * ratio));
    }
}

void TestPanels::sceneryFollowsTheRatio()
{
    // As when the window moves to a screen with another device pixel ratio.
    Scenery scenery(1);
    const QColor background = toQColor(kGameWindow.background);
    const QColor plain = toQColor(squareLook(SquareKind::Plain).fill);
    for (const qreal ratio : {1.0, 2.0, 1.25, 1.0}) {
        const QImage picture = scenery.picture(ratio);
        QCOMPARE(picture.devicePixelRatio(), ratio);
        QCOMPARE(picture.size(), QSize(qCeil(776 * ratio), qCeil(512 * ratio)));
        QCOMPARE(pixelAt(picture, toPixels({6000, 6600})), background);
        const TwipRect square2 = squareByNumber(2)->rect;
        QCOMPARE(pixelAt(picture, toPixels({square2.left, square2.top}) + QPointF(2, 2)), plain);
        // The telephone, over everything else, is drawn afresh at this ratio and in its place.
        const PicturePanel &telephone = *panelByControl(kPanelOverSquares);
        const PanelAlone alone = panelAlone(telephone, ratio);
        const std::vector<QPoint> solid = solidPixels(alone);
        QVERIFY(solid.size() > 100);
        for (const QPoint p : solid)
            QCOMPARE(picture.pixel(p), pixelOf(alone, p));
        QCOMPARE(scenery.picture(ratio).cacheKey(), picture.cacheKey());
    }
}

void TestPanels::sceneryAtAScaleTooLargeToDraw()
{
    // At a ratio whose picture would be larger than the toolkit makes any image it reads, the scenery is
    // drawn whole at the largest ratio within that, which the window shows scaled up. Here with a limit of
    // 16 MiB: ratio 3.25 at most for the 776 x 512 client area. ctest also runs this alone within a bound on
    // the address space, which a scenery drawn at the ratio asked for would fail instead of filling memory.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(16);
    const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
    Scenery scenery(1000);
    const QImage picture = scenery.picture(1000);
    const qreal ratio = picture.devicePixelRatio();
    QVERIFY2(ratio > 3.2 && ratio < 3.25, qPrintable(QString::number(ratio)));
    QCOMPARE(picture.size(), QSize(qCeil(776 * ratio), qCeil(512 * ratio)));
    QVERIFY(picture.sizeInBytes() <= 16 * 1024 * 1024);
    QCOMPARE(pixelAt(picture, toPixels({6000, 6600})), toQColor(kGameWindow.background));
    const TwipRect square2 = squareByNumber(2)->rect;
    QCOMPARE(pixelAt(picture, toPixels({square2.left, square2.top}) + QPointF(2, 2)),
             toQColor(squareLook(SquareKind::Plain).fill));
}

void TestPanels::sceneryDroppedWhileRendering()
{
    // When the window goes before its first frame, the scenery stops its workers after the job in hand and
    // waits for them: none is left, and nothing leaks or crashes. The raster engine's own helpers, which draw
    // large fills for any thread, are not the scenery's and are ended first.
    // The ids of this process's threads: from the system's thread list on Windows, from /proc elsewhere.
    // Under Wine, /proc would be that of the Linux process, with threads of Wine's own.
    const auto threads = [] {
        std::set<QString> ids;
#ifdef Q_OS_WIN
        const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
        if (snapshot == INVALID_HANDLE_VALUE)
            return ids;
        THREADENTRY32 entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
            if (entry.th32OwnerProcessID == GetCurrentProcessId())
                ids.insert(QString::number(entry.th32ThreadID));
        CloseHandle(snapshot);
#else
        const QStringList names =
            QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        ids.insert(names.begin(), names.end());
#endif
        return ids;
    };
    if (threads().empty())
        QSKIP("this system lists no threads of the process");
    // The threads that `now` has and `before` had not.
    const auto added = [](const std::set<QString> &now, const std::set<QString> &before) {
        QStringList ids;
        std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(ids));
        return ids;
    };
    QThreadPool::globalInstance()->waitForDone();
    const std::set<QString> before = threads();
    for (int i = 0; i < 5; ++i) {
        auto scenery = std::make_unique<Scenery>(1 + i % 2);
        QVERIFY(!added(threads(), before).isEmpty());
        // A bound against a hang, not a speed: a worker finishes the one picture in hand.
        QElapsedTimer clock;
        clock.start();
        scenery.reset();
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QThreadPool::globalInstance()->waitForDone();
        // A joined thread leaves the system's list a moment after the join returns.
        QTRY_COMPARE(added(threads(), before), QStringList());
    }
}

QTEST_MAIN(TestPanels)
#include "tst_panels.moc"
