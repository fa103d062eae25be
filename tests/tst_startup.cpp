// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/startuprules.h"

#include <QtTest/QtTest>

using namespace zarnavia;

namespace {

std::vector<std::string> strings(const QStringList &list)
{
    std::vector<std::string> result;
    for (const QString &text : list)
        result.push_back(text.toStdString());
    return result;
}

// What Qt 6.4 and 6.8 print as they fail to start, as the guard holds it.
const QString kGenericFatal =
    QStringLiteral("This application failed to start because no Qt platform plugin could be initialized. "
                   "Reinstalling the application may fix this problem.\n\n"
                   "Available platform plugins are: wayland-egl, minimal, offscreen, xcb, wayland.\n");
const QString kXcbFound =
    QStringLiteral("Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.");
const QString kWaylandFound =
    QStringLiteral("Could not load the Qt platform plugin \"wayland\" in \"\" even though it was found.");
const QString kXcbCursor =
    QStringLiteral("From 6.5.0, xcb-cursor0 or libxcb-cursor0 is needed to load the Qt xcb platform plugin.");
const QString kNoWlDisplay = QStringLiteral("Failed to create wl_display (No such file or directory)");
const QString kPrefix = QStringLiteral("zarnavia: the desktop could not be opened: ");
const QString kNoDisplayHint =
    QStringLiteral("no display is set: start the game from a desktop session, or set "
                   "DISPLAY (X11) or WAYLAND_DISPLAY (Wayland)");

} // namespace

// The start-up guard's rules: its lines for a start that fails or hangs, and the quiet start.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void failedStart_data();
    void failedStart();
    void silentStart_data();
    void silentStart();
    void runtimeFolders_data();
    void runtimeFolders();
    void characterType();
};

void TestStartup::failedStart_data()
{
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("fatal");
    QTest::addColumn<QString>("display");        // DISPLAY
    QTest::addColumn<QString>("waylandDisplay"); // WAYLAND_DISPLAY
    QTest::addColumn<QString>("line");

    QTest::newRow("nothing set") << QStringList{QStringLiteral("could not connect to display "), kXcbFound,
                                                kNoWlDisplay, kWaylandFound}
                                 << kGenericFatal << QString() << QString()
                                 << kPrefix + QStringLiteral("could not connect to display; ") +
                                        kNoWlDisplay + QStringLiteral("; ") + kNoDisplayHint;
    QTest::newRow("a display that is gone, Qt 6.8")
        << QStringList{QStringLiteral("could not connect to display :399"), kXcbCursor, kXcbFound,
                       kNoWlDisplay, kWaylandFound}
        << kGenericFatal << QStringLiteral(":399") << QString()
        << kPrefix + QStringLiteral("could not connect to display :399; ") + kNoWlDisplay;
    QTest::newRow("a compositor named that is gone: no hint")
        << QStringList{QStringLiteral("could not connect to display "), kXcbFound, kNoWlDisplay,
                       kWaylandFound}
        << kGenericFatal << QString() << QStringLiteral("nowhere")
        << kPrefix + QStringLiteral("could not connect to display; ") + kNoWlDisplay;
    QTest::newRow("a platform with no plugin: the ones there are")
        << QStringList{QStringLiteral("Could not find the Qt platform plugin \"garbage\" in \"\"")}
        << kGenericFatal << QStringLiteral(":1") << QString()
        << kPrefix +
               QStringLiteral("Could not find the Qt platform plugin \"garbage\" in \"\"; Available platform "
                              "plugins are: wayland-egl, minimal, offscreen, xcb, wayland.");
    QTest::newRow("Wayland asked for, its plugin not installed")
        << QStringList{QStringLiteral("Could not find the Qt platform plugin \"wayland\" in \"\"")}
        << QStringLiteral(
               "This application failed to start because no Qt platform plugin could be initialized. "
               "Reinstalling the application may fix this problem.\n\n"
               "Available platform plugins are: minimal, offscreen, xcb.")
        << QString() << QStringLiteral("wayland-0")
        << kPrefix +
               QStringLiteral("Could not find the Qt platform plugin \"wayland\" in \"\"; Available platform "
                              "plugins are: minimal, offscreen, xcb.; Qt's Wayland platform plugin is in "
                              "the package qt6-wayland");
    QTest::newRow("an X11 plugin that cannot be loaded: the loader's words are the only reason")
        << QStringList{kXcbFound, QStringLiteral("Could not find the Qt platform plugin \"wayland\" in \"\"")}
        << QStringLiteral(
               "This application failed to start because no Qt platform plugin could be initialized. "
               "Reinstalling the application may fix this problem.\n\nAvailable platform plugins are: "
               "xcb.")
        << QStringLiteral(":1") << QString()
        << kPrefix + kXcbFound +
               QStringLiteral(
                   "; Could not find the Qt platform plugin \"wayland\" in \"\"; Available platform "
                   "plugins are: xcb.; Qt's Wayland platform plugin is in the package qt6-wayland");
    QTest::newRow("eglfs without a device: the fatal message is the reason")
        << QStringList{} << QStringLiteral("Could not find DRM device!") << QStringLiteral(":1") << QString()
        << kPrefix + QStringLiteral("Could not find DRM device!");
    QTest::newRow("linuxfb without a device: each warning once, then the fatal one")
        << QStringList{QStringLiteral("Unable to figure out framebuffer device. Specify it manually."),
                       QStringLiteral("linuxfb: Failed to initialize screen"),
                       QStringLiteral("linuxfb: Failed to initialize screen")}
        << QStringLiteral("Cannot create window: no screens available") << QString() << QString()
        << kPrefix +
               QStringLiteral("Unable to figure out framebuffer device. Specify it manually.; linuxfb: "
                              "Failed to initialize screen; Cannot create window: no screens available");
    QTest::newRow("only the generic words: those")
        << QStringList{} << kGenericFatal << QStringLiteral(":1") << QString()
        << kPrefix + kGenericFatal.section(QLatin1Char('\n'), 0, 0);
    QTest::newRow("a warning of several lines: its first")
        << QStringList{QStringLiteral("first line\nsecond line")} << QStringLiteral("the end")
        << QStringLiteral(":1") << QString() << kPrefix + QStringLiteral("first line; the end");
}

void TestStartup::failedStart()
{
    QFETCH(QStringList, messages);
    QFETCH(QString, fatal);
    QFETCH(QString, display);
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, line);
    const std::string x = display.toStdString();
    const std::string wayland = waylandDisplay.toStdString();
    const StartRequest request{"xcb;wayland", x, wayland, {}};
    QCOMPARE(QString::fromStdString(failedStartLine(strings(messages), fatal.toStdString(), request)), line);
}

void TestStartup::silentStart_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM
    QTest::addColumn<QString>("display");  // DISPLAY
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("waylandSocket");
    QTest::addColumn<QString>("line");

    const QString prefix = kPrefix;
    const QString within = QStringLiteral(" did not answer within 15 s");
    QTest::newRow("X11 first; libwayland's default is not what it waits for")
        << QStringList{} << QStringLiteral("xcb;wayland") << QStringLiteral(":7") << QString() << QString()
        << prefix + QStringLiteral("the X11 display \":7\"") + within;
    QTest::newRow("both named") << QStringList{} << QStringLiteral("xcb;wayland") << QStringLiteral("host:7")
                                << QStringLiteral("wayland-1") << QString()
                                << prefix +
                                       QStringLiteral("the X11 display \"host:7\" or the Wayland display "
                                                      "\"wayland-1\"") +
                                       within;
    QTest::newRow("no X display: libwayland's default")
        << QStringList{} << QStringLiteral("xcb;wayland") << QString() << QString() << QString()
        << prefix + QStringLiteral("the Wayland display \"wayland-0\"") + within;
    QTest::newRow("a socket handed over")
        << QStringList{} << QStringLiteral("wayland") << QStringLiteral(":7") << QStringLiteral("wayland-1")
        << QStringLiteral("5") << prefix + QStringLiteral("the Wayland socket WAYLAND_SOCKET=5") + within;
    QTest::newRow("-display wins over DISPLAY, --platform over QT_QPA_PLATFORM")
        << QStringList{QStringLiteral("-display"), QStringLiteral(":9"), QStringLiteral("--platform"),
                       QStringLiteral("XCB:nograb")}
        << QStringLiteral("wayland") << QStringLiteral(":7") << QStringLiteral("wayland-1") << QString()
        << prefix + QStringLiteral("the X11 display \":9\"") + within;
    QTest::newRow("an option at the end has no value")
        << QStringList{QStringLiteral("-display")} << QStringLiteral("xcb") << QStringLiteral(":7")
        << QString() << QString() << prefix + QStringLiteral("the X11 display \":7\"") + within;
    QTest::newRow("another platform, each key once")
        << QStringList{} << QStringLiteral("eglfs;wayland-egl;wayland") << QString() << QStringLiteral("w")
        << QString()
        << prefix + QStringLiteral("the platform \"eglfs\" or the Wayland display \"w\"") + within;
    QTest::newRow("Qt's own choice") << QStringList{} << QString() << QString() << QString() << QString()
                                     << QStringLiteral("zarnavia: the desktop did not answer within 15 s");
}

void TestStartup::silentStart()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, waylandSocket);
    QFETCH(QString, line);
    std::vector<std::string> texts{"zarnavia"};
    for (const QString &argument : arguments)
        texts.push_back(argument.toStdString());
    std::vector<const char *> argv;
    for (const std::string &text : texts)
        argv.push_back(text.c_str());
    const std::string p = platform.toStdString(), x = display.toStdString(), w = waylandDisplay.toStdString(),
                      s = waylandSocket.toStdString();
    const StartRequest request = withArguments({p, x, w, s}, int(argv.size()), argv.data());
    QCOMPARE(QString::fromStdString(silentStartLine(request)), line);
}

void TestStartup::runtimeFolders_data()
{
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("temporary"); // TMPDIR
    QTest::addColumn<QStringList>("folders");

    QTest::newRow("the login's, then the toolkit's in /tmp")
        << QStringLiteral("pupil") << QString()
        << QStringList{QStringLiteral("/run/user/1000"), QStringLiteral("/tmp/runtime-pupil")};
    QTest::newRow("the toolkit's in TMPDIR, as it names it")
        << QStringLiteral("pupil") << QStringLiteral("/var/tmp//")
        << QStringList{QStringLiteral("/run/user/1000"), QStringLiteral("/var/tmp/runtime-pupil")};
    QTest::newRow("TMPDIR at the root")
        << QStringLiteral("pupil") << QStringLiteral("/")
        << QStringList{QStringLiteral("/run/user/1000"), QStringLiteral("/runtime-pupil")};
    QTest::newRow("a user without a name: the login's only")
        << QString() << QString() << QStringList{QStringLiteral("/run/user/1000")};
}

void TestStartup::runtimeFolders()
{
    QFETCH(QString, userName);
    QFETCH(QString, temporary);
    QFETCH(QStringList, folders);
    QStringList found;
    for (const std::string &folder :
         runtimeFolderCandidates(1000, userName.toStdString(), temporary.toStdString()))
        found << QString::fromStdString(folder);
    QCOMPARE(found, folders);
}

void TestStartup::characterType()
{
    // C.UTF-8 where the characters are not UTF-8, unless LC_ALL decides everything.
    QVERIFY(wantsUtf8CharacterType("", "ANSI_X3.4-1968"));
    QVERIFY(wantsUtf8CharacterType("", ""));
    QVERIFY(!wantsUtf8CharacterType("", "UTF-8"));
    QVERIFY(!wantsUtf8CharacterType("C", "ANSI_X3.4-1968"));
}

QTEST_APPLESS_MAIN(TestStartup)
#include "tst_startup.moc"
