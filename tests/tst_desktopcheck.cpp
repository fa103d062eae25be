// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/desktopcheck.h"

#include <QtTest/QtTest>

using namespace zarnavia;

namespace {

// What a probe found, written the short way: a display name, or "" when unset, and whether it answered.
struct Found
{
    const char *requested;
    const char *x;
    bool xAnswers;
    bool xcbPlugin;
    const char *wayland;
    bool waylandAnswers;
    bool waylandPlugin;
};

} // namespace

Q_DECLARE_METATYPE(Found)

class TestDesktopCheck : public QObject
{
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
};

void TestDesktopCheck::choice_data()
{
    QTest::addColumn<Found>("found");
    QTest::addColumn<QString>("platform"); // what QT_QPA_PLATFORM is set to; "-" for no desktop at all
    QTest::addColumn<QString>("problem");  // a part of the one-line message

    // Nothing asked for: X11 wherever it answers, else native Wayland.
    QTest::newRow("X11 only") << Found{"", ":0", true, true, "", false, false} << "xcb"
                              << "";
    QTest::newRow("Wayland only") << Found{"", "", false, false, "wayland-0", true, true} << "wayland"
                                  << "";
    QTest::newRow("XWayland beside Wayland") << Found{"", ":0", true, true, "wayland-0", true, true} << "xcb"
                                             << "";
    QTest::newRow("X11 set but gone, Wayland there")
        << Found{"", ":399", false, true, "wayland-0", true, true} << "wayland"
        << "";
    QTest::newRow("Wayland without its plugin, X11 there")
        << Found{"", ":0", true, true, "wayland-0", true, false} << "xcb"
        << "";

    // No desktop: one line naming what is missing.
    QTest::newRow("nothing set") << Found{"", "", false, false, "", false, false} << "-"
                                 << "neither DISPLAY (X11) nor WAYLAND_DISPLAY (Wayland) is set";
    QTest::newRow("X11 unreachable") << Found{"", ":399", false, true, "", false, false} << "-"
                                     << "the X11 display \":399\" does not answer.";
    QTest::newRow("X11 name garbled") << Found{"", "garbage", false, true, "", false, false} << "-"
                                      << "the X11 display \"garbage\" does not answer.";
    QTest::newRow("no compositor") << Found{"", "", false, true, "nowhere", false, true} << "-"
                                   << "no Wayland compositor answers at \"nowhere\".";
    QTest::newRow("both unreachable")
        << Found{"", ":399", false, true, "nowhere", false, true} << "-"
        << "the X11 display \":399\" does not answer; no Wayland compositor answers at \"nowhere\".";
    QTest::newRow("Wayland without its plugin or XWayland")
        << Found{"", "", false, true, "wayland-0", true, false} << "-"
        << "Wayland platform plugin is not installed (package qt6-wayland)";
    QTest::newRow("X11 without its plugin") << Found{"", ":0", true, false, "", false, false} << "-"
                                            << "X11 platform plugin (xcb) is not installed";

    // The user's own platform wins, whole lists and options included, as long as one entry can work.
    QTest::newRow("wayland asked, X11 there too")
        << Found{"wayland", ":0", true, true, "wayland-0", true, true} << ""
        << "";
    QTest::newRow("xcb asked, both there") << Found{"xcb", ":0", true, true, "wayland-0", true, true} << ""
                                           << "";
    QTest::newRow("xcb with options") << Found{"xcb:nodpi", ":0", true, true, "", false, false} << ""
                                      << "";
    QTest::newRow("wayland falling back to xcb")
        << Found{"wayland;xcb", ":0", true, true, "", false, false} << ""
        << "";
    QTest::newRow("offscreen needs no display")
        << Found{"offscreen", "", false, false, "", false, false} << ""
        << "";
    QTest::newRow("xcb asked without DISPLAY")
        << Found{"xcb", "", false, true, "wayland-0", true, true} << "-"
        << "the platform \"xcb\" was asked for, but DISPLAY is not set.";
    QTest::newRow("wayland-egl asked without a compositor")
        << Found{"wayland-egl", ":0", true, true, "wayland-0", false, true} << "-"
        << "the platform \"wayland-egl\" was asked for, but no Wayland compositor answers at \"wayland-0\".";
    QTest::newRow("both asked, neither works")
        << Found{"wayland;xcb", ":399", false, true, "", false, true} << "-"
        << "\"wayland\" was asked for, but WAYLAND_DISPLAY is not set; the platform \"xcb\" was asked for, "
           "but the X11 display \":399\" does not answer.";
    QTest::newRow("empty entries are no request") << Found{";", ":0", true, true, "", false, false} << "xcb"
                                                  << "";
}

void TestDesktopCheck::choice()
{
    QFETCH(Found, found);
    QFETCH(QString, platform);
    QFETCH(QString, problem);
    const DesktopChoice choice = chooseDesktop({found.requested, found.x, found.xAnswers, found.xcbPlugin,
                                                found.wayland, found.waylandAnswers, found.waylandPlugin});
    const QString line = QString::fromStdString(choice.problem);
    QCOMPARE(choice.usable, platform != QLatin1String("-"));
    if (choice.usable) {
        QCOMPARE(QString::fromStdString(choice.platform), platform);
        QVERIFY(line.isEmpty());
        return;
    }
    QVERIFY2(line.startsWith(QLatin1String("zarnavia: no graphical desktop to open the window on: ")),
             qPrintable(line));
    QVERIFY2(line.contains(problem), qPrintable(line));
    QVERIFY(!line.contains(QLatin1Char('\n')));
    QVERIFY(choice.platform.empty());
}

QTEST_APPLESS_MAIN(TestDesktopCheck)
#include "tst_desktopcheck.moc"
