#include "app/form1.h"
#include "app/stacking.h"
#include "board/boardlayout.h"
#include "board/qtconvert.h"
#include "board/svgpicture.h"
#include "testsupport.h"
#include "tokens/droprule.h"
#include "tokens/tokenflag.h"

#include <QtCore/QDirIterator>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>

#include <set>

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
            const DropVerdict verdict = dropVerdict(p, tokens);
            if (verdict.under && verdict.under->control == panel.control)
                return p;
        }
    return std::nullopt;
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
    void panelsStackAsTheLayoutSays();
    void picturesAreRenderedOncePerRatio();

private:
    std::unique_ptr<Form1> m_form;
};

void TestPanels::init()
{
    m_form = std::make_unique<Form1>();
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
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
        QVERIFY(QFile::exists(toQString(panel.picture)));
        QVERIFY(panel.rect.width > 0 && panel.rect.height > 0);
    }
    QCOMPARE(controls.size(), std::size_t(18));
    QCOMPARE(panelByControl("Image1")->label, "18    79");
    QCOMPARE(panelByControl("Image14")->label, "III век до н.э.");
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
            QTest::newRow(panel.control.data()) << std::round(p->x / 15) * 15 << std::round(p->y / 15) * 15;
}

void TestPanels::dropOverEveryPanelMovesTheFlag()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QWindow *window = m_form->windowHandle();
    const QPoint grip = toPixels({2047.5, 6150}).toPoint();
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

void TestPanels::panelsStackAsTheLayoutSays()
{
    const QObjectList children = m_form->children();
    const auto index = [&](const char *name) {
        return children.indexOf(m_form->findChild<QWidget *>(QString::fromLatin1(name)));
    };
    for (const char *square : {"Image57", "Image86", "Image58"})
        QVERIFY(index("Image118") > index(square));
    QVERIFY(index("Image15") > index("Image14"));
    QVERIFY(index("Image3") > index("Image10"));
    for (const PicturePanel &panel : kPanels)
        if (panel.control != kPanelOverSquares)
            QVERIFY(index(panel.control.data()) < index("Image18"));
}

void TestPanels::picturesAreRenderedOncePerRatio()
{
    std::vector<std::pair<PictureWidget *, qint64>> keys;
    for (PictureWidget *picture : m_form->findChildren<PictureWidget *>())
        if (picture->isVisible())
            keys.emplace_back(picture, picture->picture().cacheKey());
    m_form->repaint();
    m_form->grab();
    for (const auto &[picture, key] : keys) {
        QCOMPARE(picture->picture().cacheKey(), key);
        const qreal ratio = m_form->devicePixelRatioF();
        QCOMPARE(picture->picture().devicePixelRatio(), ratio);
        QCOMPARE(picture->picture().width(), qRound(picture->twipRect().width / kTwipsPerPixel * ratio));
    }
}

QTEST_MAIN(TestPanels)
#include "tst_panels.moc"
