// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/compoundtext.h"
#include "app/core/stacking.h"
#include "app/core/windowstartposition.h"
#include "board/core/boardlayout.h"
#include "board/core/deviceplacement.h"
#include "board/core/rgbcolour.h"
#include "cards/core/buttontable.h"
#include "tokens/core/droprule.h"
#include "tokens/core/tokentable.h"

#include <QtTest/QtTest>

#include <set>

using namespace zarnavia;

// Checks the geometry, colour, stacking and drop rules of the game board against fixed expected
// numbers, with no window or application object. Most tests come in pairs: a data function fills
// rows of inputs and results, and the function of the same name fetches one row, calls the core
// and compares. The others walk the core's constant tables directly. Lengths are in twips, 15 to a
// logical pixel, until the placement tests turn them into device pixels. Declaring TwipRect to the
// meta-type system lets it be a column type in those rows.
Q_DECLARE_METATYPE(zarnavia::TwipRect)

// The tables and rules of the Qt-free core, without a display.
class TestCore : public QObject
{
    Q_OBJECT

private slots:
    void startPosition_data();
    void startPosition();
    void layoutColour_data();
    void layoutColour();
    void squaresRunOneToHundredWithoutOverlap();
    void squareKinds();
    void tokenDrop_data();
    void tokenDrop();
    void tokenIndex_data();
    void tokenIndex();
    void stackingOrder();
    void dropTakers_data();
    void dropTakers();
    void dropRuleFollowsTheStackingItIsGiven();
    void buttonStates_data();
    void buttonStates();
    void devicePlacement_data();
    void devicePlacement();
    void placementSizeDoesNotDependOnPosition();
    void compoundCaptions_data();
    void compoundCaptions();
};

void TestCore::startPosition_data()
{
    QTest::addColumn<float>("screenWidth");
    QTest::addColumn<float>("screenHeight");
    QTest::addColumn<float>("outerWidth");
    QTest::addColumn<float>("outerHeight");
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    QTest::newRow("screen as large as the window") << 11730.f << 8010.f << 11730.f << 8010.f << 0.f << 0.f;
    // The spare width is halved but the spare height is cut in three: (12000 - 11730) / 2 = 135
    // and (8835 - 8010) / 3 = 275, so the window sits above the middle of the screen.
    QTest::newRow("270 wider, 825 higher") << 12000.f << 8835.f << 11730.f << 8010.f << 135.f << 275.f;
    // Nothing is clamped at zero: (9600 - 11730) / 2 = -1065 and (7200 - 8010) / 3 = -270 put the
    // window's corner outside the screen.
    QTest::newRow("smaller screen goes negative")
        << 9600.f << 7200.f << 11730.f << 8010.f << -1065.f << -270.f;
    QTest::newRow("fractions are kept") << 11731.f << 8011.f << 11730.f << 8010.f << 0.5f << 1.f / 3.f;
    // At 15 twips to the pixel the screen is 28800 by 16200 twips, and a third of 16200 - 8010 is
    // 2730.
    QTest::newRow("1920x1080 at 96 dpi") << 28800.f << 16200.f << 11670.f << 8010.f << 8565.f << 2730.f;
}

void TestCore::startPosition()
{
    QFETCH(float, screenWidth);
    QFETCH(float, screenHeight);
    QFETCH(float, outerWidth);
    QFETCH(float, outerHeight);
    QFETCH(float, left);
    QFETCH(float, top);
    const StartPosition start = windowStartPosition(screenWidth, screenHeight, outerWidth, outerHeight);
    // QCOMPARE gives floats a small relative tolerance, so thirds need not agree to the last bit.
    // Where 0 is expected that tolerance shrinks to nothing.
    QCOMPARE(start.left, left);
    QCOMPARE(start.top, top);
}

void TestCore::layoutColour_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    // After a leading zero byte the pairs run blue, green, red: AD is 173, B6 is 182 and C2 is
    // 194, so red comes from the last pair.
    QTest::newRow("window background") << "&H00ADB6C2&" << true << 194 << 182 << 173;
    QTest::newRow("event button face") << "&H00CDD1DC&" << true << 220 << 209 << 205;
    QTest::newRow("pure red") << "&H000000FF&" << true << 255 << 0 << 0;
    QTest::newRow("lower-case digits") << "&H00adb6c2&" << true << 194 << 182 << 173;
    QTest::newRow("system colour") << "&H80000012&" << false << 0 << 0 << 0;
    QTest::newRow("no closing ampersand") << "&H00ADB6C2" << false << 0 << 0 << 0;
    // Seven digits are refused, not padded to eight, because a missing digit would shift the
    // channel pairs.
    QTest::newRow("too short") << "&H0ADB6C2&" << false << 0 << 0 << 0;
    QTest::newRow("not hex") << "&H00ADB6CG&" << false << 0 << 0 << 0;
    QTest::newRow("empty") << "" << false << 0 << 0 << 0;
}

void TestCore::layoutColour()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const QByteArray bytes = text.toLatin1();
    // The view has no terminator and borrows the characters, so the bytes are kept in a named
    // variable that outlives the call.
    const std::optional<RgbColour> colour =
        parseLayoutColour(std::string_view(bytes.constData(), bytes.size()));
    QCOMPARE(colour.has_value(), valid);
    if (valid) {
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        QCOMPARE(*colour, (RgbColour{std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue)}));
    }
}

void TestCore::squaresRunOneToHundredWithoutOverlap()
{
    std::set<int> numbers;
    std::set<std::string_view> controls;
    for (const BoardSquare &square : kSquares) {
        numbers.insert(square.number);
        controls.insert(square.control);
        // Comparing addresses shows that the lookup returns the table's own entry. If two squares
        // shared a number, one of them would fail here.
        QCOMPARE(squareByNumber(square.number), &square);
        // Square 1 measures 615 both ways, squares 2 to 99 measure 375 both ways, and square 100
        // is 1455 wide and 615 high.
        const double side = square.number == 1 ? 615 : 375;
        QCOMPARE(square.rect.height, square.number == 100 ? 615 : side);
        QCOMPARE(square.rect.width, square.number == 100 ? 1455 : side);
        QVERIFY(square.rect.left >= 0 && square.rect.right() <= kClientArea.right());
        QVERIFY(square.rect.top >= 0 && square.rect.bottom() <= kClientArea.bottom());
        // Each pair is met twice, once from either square. A square is told from the others by
        // address, since it would overlap itself.
        for (const BoardSquare &other : kSquares)
            if (&other != &square)
                QVERIFY2(
                    !square.rect.intersects(other.rect),
                    qPrintable(QStringLiteral("%1 and %2 overlap").arg(square.number).arg(other.number)));
    }
    // A set drops duplicates, so 100 different whole numbers with 1 as the least and 100 as the
    // greatest must be 1 to 100 without a gap.
    QCOMPARE(numbers.size(), std::size_t(100));
    QCOMPARE(*numbers.begin(), 1);
    QCOMPARE(*numbers.rbegin(), 100);
    QCOMPARE(controls.size(), std::size_t(100));
    QCOMPARE(squareByNumber(0), nullptr);
    QCOMPARE(squareByNumber(101), nullptr);
}

void TestCore::squareKinds()
{
    // The special squares are written out again here, so moving one on the board means changing
    // this list too.
    const std::set<int> penalty{7, 28, 31, 41, 45, 56, 65, 73, 87, 89, 94};
    const std::set<int> bonus{14, 26, 37, 50, 59, 72, 80};
    int penalties = 0;
    int bonuses = 0;
    for (int number = 1; number <= 100; ++number) {
        const SquareKind kind = squareKind(number);
        // A comparison adds 1 when true and 0 when false, which counts the kinds as the core
        // reports them.
        penalties += kind == SquareKind::Penalty;
        bonuses += kind == SquareKind::Bonus;
        const SquareKind expected = number == 1             ? SquareKind::Start
                                    : number == 100         ? SquareKind::Finish
                                    : penalty.count(number) ? SquareKind::Penalty
                                    : bonus.count(number)   ? SquareKind::Bonus
                                                            : SquareKind::Plain;
        QCOMPARE(kind, expected);
        // The look found for a kind must carry that same kind, which catches look entries that
        // have been swapped.
        QCOMPARE(squareLook(kind).kind, kind);
    }
    QCOMPARE(penalties, 11);
    QCOMPARE(bonuses, 7);
}

void TestCore::tokenDrop_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    // The pointer holds a token at half its width and a quarter of its height: 495 / 2 = 247.5 and
    // 615 / 4 = 153.75 are taken off, even when the result is negative.
    QTest::newRow("top-left corner") << 0.0 << 0.0 << -247.5 << -153.75;
    QTest::newRow("square 50") << 787.5 << 3547.5 << 540.0 << 3393.75;
    QTest::newRow("last twip of the client area") << 11639.0 << 7679.0 << 11391.5 << 7525.25;
    QTest::newRow("fractional pointer") << 100.25 << 200.5 << -147.25 << 46.75;
}

void TestCore::tokenDrop()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, left);
    QFETCH(double, top);
    QCOMPARE(tokenDropPosition({x, y}, 495, 615), (TwipPoint{left, top}));
    // The old rectangle gives the token its size; where it stood before has no effect on the
    // result.
    const TwipRect moved = droppedRect(kTokens[0].start, {x, y});
    QCOMPARE(moved, (TwipRect{left, top, 495, 615}));
    // The drop point lies on the moved token, so it can be grasped there again; a second drop at the
    // same point lands in the same place.
    QVERIFY(moved.contains({x, y}));
    QCOMPARE(droppedRect(moved, {x, y}), moved);
}

void TestCore::tokenIndex_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("index"); // -1 for none
    QTest::newRow("the first") << "Img1" << 0;
    QTest::newRow("the last") << "Img3" << 2;
    QTest::newRow("a panel") << "Image1" << -1;
    QTest::newRow("a prefix") << "Img" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestCore::tokenIndex()
{
    QFETCH(QString, control);
    QFETCH(int, index);
    const std::string name = control.toStdString();
    // The namespace must be spelled out, because inside this class a plain tokenIndex finds the
    // test method, which hides the function.
    const std::optional<std::size_t> found = zarnavia::tokenIndex(name);
    QCOMPARE(found ? int(*found) : -1, index);
    if (found)
        QCOMPARE(kTokens[*found].control, name);
}

void TestCore::stackingOrder()
{
    std::vector<std::string_view> names;
    for (const StackedControl &control : kStacking)
        names.push_back(control.control);
    QCOMPARE(names.size(), std::size_t(21 + 3 + 1 + 100 + 17));
    // The stacking runs from the topmost control down, so the buttons count backwards: index 0 is
    // Command21 and index 20 is Command1.
    for (int i = 0; i < 21; ++i)
        QCOMPARE(QByteArray(names[std::size_t(i)].data(), qsizetype(names[std::size_t(i)].size())),
                 QByteArray("Command") + QByteArray::number(21 - i));
    QCOMPARE(names[21], "Img3");
    QCOMPARE(names[22], "Img2");
    QCOMPARE(names[23], "Img1");
    QCOMPARE(names[24], "Image118");
    // The squares fill indices 25 to 124. Their role is checked here, but not their order among
    // themselves.
    for (std::size_t i = 0; i < 100; ++i)
        QCOMPARE(kStacking[25 + i].role, ControlRole::Square);
    QCOMPARE(names[125], "Image17");
    QCOMPARE(names.back(), "Image61");
    std::set<std::string_view> unique(names.begin(), names.end());
    QCOMPARE(unique.size(), names.size());
}

void TestCore::dropTakers_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("under");
    // Img1 has moved to the middle of the board; Img2 and Img3 still stand on their start stack.
    QTest::newRow("square 50") << 787.5 << 3547.5 << true << "Image81";
    QTest::newRow("START") << 2700.0 << 7000.0 << true << "Image18";
    QTest::newRow("panel of the compass") << 9700.0 << 5500.0 << true << "Image6";
    QTest::newRow("telephone over square 60") << 5500.0 << 3200.0 << true << "Image118";
    // No control is named for the bare board or for a point outside the window; the accepted flag
    // tells the two apart.
    QTest::newRow("bare board") << 6000.0 << 6600.0 << true << "";
    QTest::newRow("event button") << 11400.0 << 100.0 << false << "Command1";
    QTest::newRow("red button") << 11400.0 << 7500.0 << false << "Command20";
    // Both buttons cover this point, and Command2 comes before Command1 in the stacking, so it is
    // the one named.
    QTest::newRow("overlap of two buttons") << 11400.0 << 365.0 << false << "Command2";
    QTest::newRow("another token") << 2000.0 << 6900.0 << false << "Img3";
    QTest::newRow("the moved token itself") << 6100.0 << 3000.0 << false << "Img1";
    QTest::newRow("left of the window") << -1.0 << 3000.0 << false << "";
    QTest::newRow("below the window") << 3000.0 << 7680.0 << false << "";
}

void TestCore::dropTakers()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, accepted);
    QFETCH(QString, under);
    // The tokens' present rectangles are handed over apart from the stacking, in the order of
    // kTokens, which is the reverse of their order in the stacking.
    const std::array<TwipRect, 3> tokens{TwipRect{6000, 2900, 495, 615}, kTokens[1].start, kTokens[2].start};
    const DropVerdict verdict = dropVerdict({x, y}, kStacking, tokens);
    QCOMPARE(verdict.accepted, accepted);
    const QString name = verdict.under ? QString::fromLatin1(verdict.under->control.data(),
                                                             qsizetype(verdict.under->control.size()))
                                       : QString();
    QCOMPARE(name, under);
}

void TestCore::dropRuleFollowsTheStackingItIsGiven()
{
    // A token standing on a panel: whichever comes first in the stacking is under the point.
    const TwipRect panel = kPanels[0].rect;
    const TwipPoint point{panel.left + 10, panel.top + 10};
    const std::array<TwipRect, 3> tokens{TwipRect{panel.left, panel.top, 495, 615}, kTokens[1].start,
                                         kTokens[2].start};
    // The token's entry holds its start rectangle while the array above puts it on the panel, so
    // the rule has to take a token's place from that array.
    const std::array<StackedControl, 2> tokenOnTop{
        {{kTokens[0].control, ControlRole::Token, kTokens[0].start},
         {kPanels[0].control, ControlRole::PanelUnderSquares, panel}}};
    const std::array<StackedControl, 2> panelOnTop{{tokenOnTop[1], tokenOnTop[0]}};
    DropVerdict verdict = dropVerdict(point, tokenOnTop, tokens);
    QVERIFY(!verdict.accepted);
    // The verdict points into the stacking that was passed in, so that array must live as long as
    // the verdict is used.
    QCOMPARE(verdict.under, &tokenOnTop[0]);
    verdict = dropVerdict(point, panelOnTop, tokens);
    QVERIFY(verdict.accepted);
    QCOMPARE(verdict.under, &panelOnTop[0]);
    // An empty stacking leaves the bare board, which takes the drop.
    verdict = dropVerdict(point, {}, tokens);
    QVERIFY(verdict.accepted);
    QCOMPARE(verdict.under, nullptr);
}

void TestCore::buttonStates_data()
{
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    // The event buttons' face, 220 209 205; lighter by 35 % towards white, darker by 20 % towards black.
    QTest::newRow("at rest") << false << false << 220 << 209 << 205;
    // Going 35 % of the way to 255 gives 220 + 0.35 * 35 = 232.25, rounded to 232, and 205 + 0.35
    // * 50 = 222.5, rounded up to 223.
    QTest::newRow("under the pointer") << false << true << 232 << 225 << 223;
    QTest::newRow("held down") << true << false << 176 << 167 << 164;
    // Being held down wins over the pointer: the face is the same as without hovering.
    QTest::newRow("held down under the pointer") << true << true << 176 << 167 << 164;
}

void TestCore::buttonStates()
{
    QFETCH(bool, down);
    QFETCH(bool, hovered);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QCOMPARE(buttonFace(kCardButtons[0], down, hovered),
             (RgbColour{std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue)}));
}

void TestCore::devicePlacement_data()
{
    QTest::addColumn<TwipRect>("rect");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QRect>("device");
    QTest::addColumn<QRect>("logical");
    QTest::newRow("square at 1") << TwipRect{2400, 6720, 615, 615} << 1.0 << QRect(160, 448, 41, 41)
                                 << QRect(160, 448, 41, 41);
    // A device length is twips / 15 * ratio, so 2400 becomes 320 and 615 becomes 82, while the
    // logical rectangle stays as it is at ratio 1.
    QTest::newRow("square at 2") << TwipRect{2400, 6720, 615, 615} << 2.0 << QRect(320, 896, 82, 82)
                                 << QRect(160, 448, 41, 41);
    // The width 375 / 15 * 1.25 = 31.25 rounds to 31. The right edge, 260 + 31 = 291, is 232.8
    // logical pixels and goes up to 233, which makes the logical width 233 - 208 = 25.
    QTest::newRow("square at 1.25") << TwipRect{3120, 6960, 375, 375} << 1.25 << QRect(260, 580, 31, 31)
                                    << QRect(208, 464, 25, 25);
    // The top, -153.75 / 15 * 2 = -20.5, rounds up to -20. The logical left edge goes down from
    // -16.5 to -17 and the right one up from 16.5 to 17, hence a width of 34.
    QTest::newRow("half-pixel token at 2")
        << TwipRect{-247.5, -153.75, 495, 615} << 2.0 << QRect(-33, -20, 66, 82) << QRect(-17, -10, 34, 41);
    QTest::newRow("half-pixel token at 1")
        << TwipRect{-247.5, -153.75, 495, 615} << 1.0 << QRect(-16, -10, 33, 41) << QRect(-16, -10, 33, 41);
    // The width 133.5 rounds to 134. The left edge 436 / 1.5 = 290.67 goes down to 290 and the
    // right edge 570 / 1.5 is exactly 380, so 90 logical pixels hold the picture.
    QTest::newRow("panel at a third of a pixel, 1.5")
        << TwipRect{4360, 1800, 1335, 1575} << 1.5 << QRect(436, 180, 134, 158) << QRect(290, 120, 90, 106);
}

void TestCore::devicePlacement()
{
    QFETCH(TwipRect, rect);
    QFETCH(double, ratio);
    QFETCH(QRect, device);
    QFETCH(QRect, logical);
    const DevicePlacement place = placeOnDevice(rect, ratio);
    QCOMPARE(QRect(place.deviceLeft, place.deviceTop, place.deviceWidth, place.deviceHeight), device);
    QCOMPARE(QRect(place.logicalLeft, place.logicalTop, place.logicalWidth, place.logicalHeight), logical);
}

void TestCore::placementSizeDoesNotDependOnPosition()
{
    for (const double ratio : {1.0, 1.25, 1.5, 2.0}) {
        const DevicePlacement first = placeOnDevice({0, 0, 495, 615}, ratio);
        // Steps of 3.75 twips are a quarter of a logical pixel, so many fractions are met.
        // Rounding the two edges separately would let the size flicker by a pixel as a token
        // moves; rounding the size by itself does not.
        for (double left = -300; left < 300; left += 3.75) {
            const DevicePlacement place = placeOnDevice({left, left / 2, 495, 615}, ratio);
            QCOMPARE(place.deviceWidth, first.deviceWidth);
            QCOMPARE(place.deviceHeight, first.deviceHeight);
            // The holding rectangle really holds the picture.
            QVERIFY(place.logicalLeft * ratio <= place.deviceLeft + 1e-9);
            QVERIFY((place.logicalLeft + place.logicalWidth) * ratio >=
                    place.deviceLeft + place.deviceWidth - 1e-9);
        }
    }
}

void TestCore::compoundCaptions_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QByteArray>("compound");

    // Cyrillic in ISO 8859-5's right half, as Xlib writes it in a UTF-8 locale.
    QTest::newRow("the game's caption")
        << QStringLiteral("Зарнавия") << QByteArray("\x1b-L\xb7\xd0\xe0\xdd\xd0\xd2\xd8\xef");
    QTest::newRow("a card's") << QStringLiteral("Справка")
                              << QByteArray("\x1b-L\xc1\xdf\xe0\xd0\xd2\xda\xd0");
    QTest::newRow("ASCII as it is") << QStringLiteral("Finish!") << QByteArray("Finish!");
    QTest::newRow("Ё and ё, № at the ends of the table")
        << QStringLiteral("Ё ё №") << QByteArray("\x1b-L\xa1 \xf1 \xf0");
    QTest::newRow("Latin-1 needs no designation") << QStringLiteral("café") << QByteArray("caf\xe9");
    QTest::newRow("back to Latin-1 after Cyrillic")
        << QStringLiteral("Я é") << QByteArray("\x1b-L\xcf \x1b-A\xe9");
    QTest::newRow("other scripts in a UTF-8 segment")
        << QStringLiteral("a€b") << QByteArray("a\x1b%G\xe2\x82\xac\x1b%@\x1b-Ab");
    QTest::newRow("a UTF-8 segment at the end is closed")
        << QStringLiteral("€") << QByteArray("\x1b%G\xe2\x82\xac\x1b%@");
    QTest::newRow("control characters left out") << QStringLiteral("a\x01"
                                                                   "b\tc")
                                                 << QByteArray("ab\tc");
}

void TestCore::compoundCaptions()
{
    QFETCH(QString, title);
    QFETCH(QByteArray, compound);
    const QByteArray utf8 = title.toUtf8();
    const std::string encoded = compoundText(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    QCOMPARE(QByteArray(encoded.data(), qsizetype(encoded.size())), compound);
    // Bytes that are no UTF-8 are left out, never copied.
    QCOMPARE(compoundText("a\xff\xc3"
                          "b"),
             std::string("ab"));
}

// No application object is created, so these tests must not come to need an event loop or a
// window. The moc file is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_APPLESS_MAIN(TestCore)
#include "tst_core.moc"
