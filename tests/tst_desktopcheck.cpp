// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/compoundtext.h"
#include "app/core/desktopcheck.h"
#include "app/core/displayhandshake.h"

#include <QtTest/QtTest>

#include <algorithm>
#include <cstring>
#include <sstream>

using namespace zarnavia;

namespace {

// Checks the choice of a desktop platform, and the parsers behind it, without asking a real
// display. In the choice tests a row describes a machine, FakeQuestions answers for it, and
// chooseDesktop turns the answers into a platform setting or a one-line problem. The questions are
// also logged, so a second test can tell which waits were avoided. The remaining tests feed
// command lines, display names, descriptor numbers and hand-built X11 and Wayland bytes to the
// parsers, and window titles to the compound text encoder.
DisplayReply unset()
{
    return {};
}

// The screen fields keep their defaults here; withoutScreen fills them in for the one outcome that
// reports them.
DisplayReply reply(const char *name, Reach reach, std::string detail = {})
{
    DisplayReply result;
    result.name = name;
    result.reach = reach;
    result.detail = std::move(detail);
    return result;
}

DisplayReply answers(const char *name)
{
    return reply(name, Reach::Answers);
}

// The screen is the number asked for and screens is how many the display has. Numbers start at 0,
// so a display with 1 screen has no screen 7 and no screen 1 either.
DisplayReply withoutScreen(const char *name, int screen, int screens)
{
    DisplayReply result = reply(name, Reach::NoSuchScreen);
    result.screen = screen;
    result.screens = screens;
    return result;
}

// A machine as the rules see it: what each display answers, which plugins load (a key with '!' before it
// is installed but does not load) and which devices open.
struct Machine
{
    const char *platform; // LaunchOptions::platform
    DisplayReply x;
    DisplayReply wayland; // for an unset WAYLAND_DISPLAY, libwayland's wayland-0 answers nothing
    const char *plugins;
    // Both devices default to closed, so rows about X11 and Wayland can leave them out. In a row
    // that gives them, the framebuffer comes first and DRM second.
    bool framebuffer = false;
    bool drm = false;
};

// Answers from a Machine, noting what was asked.
class FakeQuestions : public DesktopQuestions
{
public:
    // The plugin words are split at white space once, and a leading '!' stays on the word until a
    // question is answered.
    explicit FakeQuestions(const Machine &machine) : m_machine(machine)
    {
        std::istringstream words(machine.plugins);
        for (std::string word; words >> word;)
            m_plugins.push_back(word);
    }

    DisplayReply x11() override
    {
        note("x11");
        return m_machine.x;
    }
    // An unset display stays unset while the rules are looking for a desktop by themselves. Once
    // Wayland was asked for by name, the same machine answers as a refused wayland-0, so the
    // message can name the place that was tried.
    DisplayReply wayland(bool askedFor) override
    {
        note("wayland");
        if (m_machine.wayland.reach == Reach::Unset && askedFor)
            return reply("wayland-0", Reach::Refused);
        return m_machine.wayland;
    }
    // A listed word loads, a word listed with '!' is broken and carries a loader message, and any
    // other name gets the default reply. The comparison is exact, so the rules must bring a name
    // such as XCB to lower case before asking.
    PluginReply plugin(std::string_view platform) override
    {
        note("plugin " + std::string(platform));
        for (const std::string &word : m_plugins) {
            if (word == platform)
                return {PluginState::Loads, {}};
            if (word == '!' + std::string(platform))
                return {PluginState::Broken, "libQt6XcbQpa.so.6: cannot open shared object file"};
        }
        return {};
    }
    // The '!' is taken off, so a plugin that does not load still counts among those installed. The
    // order is that of the row; sorting is left to the rules.
    std::vector<std::string> platforms() override
    {
        std::vector<std::string> keys;
        for (const std::string &word : m_plugins)
            keys.push_back(word.starts_with('!') ? word.substr(1) : word);
        return keys;
    }
    // The path is ignored: whichever device file is tried, the answer depends on the kind of
    // device alone.
    bool deviceOpens(Device device, std::string_view) override
    {
        note(device == Device::Drm ? "drm" : "framebuffer");
        return device == Device::Drm ? m_machine.drm : m_machine.framebuffer;
    }

    QString asked() const { return QString::fromStdString(m_asked); }

private:
    // A question already in the log is not added again, so the expected text does not depend on
    // how often the rules repeat one.
    void note(const std::string &question)
    {
        if (m_asked.find(question) == std::string::npos)
            m_asked += (m_asked.empty() ? "" : ", ") + question;
    }

    Machine m_machine;
    std::vector<std::string> m_plugins;
    std::string m_asked;
};

} // namespace

// This makes Machine usable as a column type and has to stand outside any namespace. Rows are
// copied, which is harmless for the character pointers because the rows fill them from string
// literals.
Q_DECLARE_METATYPE(Machine)

class TestDesktopCheck : public QObject
{
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
    void neverWaitsForWhatIsNotNeeded_data();
    void neverWaitsForWhatIsNotNeeded();
    void launchOptions_data();
    void launchOptions();
    void xDisplayNames_data();
    void xDisplayNames();
    void xSetupAnswers_data();
    void xSetupAnswers();
    void waylandAnswers_data();
    void waylandAnswers();
    void socketNumbers_data();
    void socketNumbers();
    void compoundCaptions_data();
    void compoundCaptions();
};

void TestDesktopCheck::choice_data()
{
    QTest::addColumn<Machine>("machine");
    QTest::addColumn<QString>(
        "platform"); // what QT_QPA_PLATFORM is set to; "" to leave it, "-" for no desktop
    QTest::addColumn<QString>("problem"); // a part of the one-line message

    // Most rows use this list, so that their outcome depends on the displays and not on a missing
    // plugin.
    const char *both = "xcb wayland offscreen";
    // Nothing asked for: X11 wherever it answers, else native Wayland, else the system's own platform.
    QTest::newRow("X11 only") << Machine{"", answers(":0"), unset(), both} << "xcb"
                              << "";
    QTest::newRow("Wayland only") << Machine{"", unset(), answers("wayland-0"), both} << "wayland"
                                  << "";
    // Both displays answer and both plugins load, so this row fixes the preference: X11 comes
    // first.
    QTest::newRow("XWayland beside Wayland")
        << Machine{"", answers(":0"), answers("wayland-0"), both} << "xcb"
        << "";
    QTest::newRow("X11 set but gone, Wayland there")
        << Machine{"", reply(":399", Reach::Refused), answers("wayland-0"), both} << "wayland"
        << "";
    QTest::newRow("X11 silent, Wayland there")
        << Machine{"", reply(":77", Reach::Silent), answers("wayland-0"), both} << "wayland"
        << "";
    QTest::newRow("Wayland without its plugin, X11 there")
        << Machine{"", answers(":0"), answers("wayland-0"), "xcb"} << "xcb"
        << "";
    // An answering X display is not enough. Its plugin fails to load, so the choice moves on to
    // Wayland instead of giving up.
    QTest::newRow("X11 plugin that does not load, Wayland there")
        << Machine{"", answers(":0"), answers("wayland-0"), "!xcb wayland"} << "wayland"
        << "";
    // With neither an xcb nor a wayland plugin installed the choice is usable and sets nothing,
    // which leaves Qt its own default. The next row has the same unset displays but both plugins,
    // and there the lack of a display is an error.
    QTest::newRow("the system's own platform") << Machine{"", unset(), unset(), "windows offscreen"} << ""
                                               << "";

    // No desktop: one line naming what is missing.
    QTest::newRow("nothing set") << Machine{"", unset(), unset(), both} << "-"
                                 << "neither DISPLAY (X11) nor WAYLAND_DISPLAY (Wayland) is set";
    // A refusal without a detail is worded as no answer; with a detail, as in the row about
    // credentials, the reason is quoted after a colon.
    QTest::newRow("X11 unreachable") << Machine{"", reply(":399", Reach::Refused), unset(), both} << "-"
                                     << "the X11 display \":399\" does not answer.";
    QTest::newRow("X11 silent")
        << Machine{"", reply(":77", Reach::Silent), unset(), both} << "-"
        << "the X11 display \":77\" took the connection but did not answer within 3 s.";
    QTest::newRow("X11 without the screen") << Machine{"", withoutScreen(":31.7", 7, 1), unset(), both} << "-"
                                            << "the X11 display \":31.7\" has no screen 7; it has 1.";
    QTest::newRow("X11 declines the credentials")
        << Machine{"", reply(":5", Reach::Refused, "Authorization required"), unset(), both} << "-"
        << "the X11 display \":5\" refuses the connection: Authorization required.";
    QTest::newRow("X11 name garbled") << Machine{"", reply("garbage", Reach::BadName), unset(), both} << "-"
                                      << "the X11 display \"garbage\" is not a display name";
    QTest::newRow("no compositor") << Machine{"", unset(), reply("nowhere", Reach::Refused), both} << "-"
                                   << "no Wayland compositor answers at \"nowhere\".";
    QTest::newRow("silent compositor")
        << Machine{"", unset(), reply("wayland-1", Reach::Silent), both} << "-"
        << "the Wayland compositor at \"wayland-1\" took the connection but did not answer within 3 s.";
    // For a compositor the detail goes in brackets after the name. The name shows the variable
    // with its value, since the descriptor stands in for a socket name.
    QTest::newRow("WAYLAND_SOCKET closed")
        << Machine{"", unset(), reply("WAYLAND_SOCKET=99", Reach::Refused, "file descriptor 99 is not open"),
                   both}
        << "-"
        << "no Wayland compositor answers at \"WAYLAND_SOCKET=99\" (file descriptor 99 is not open).";
    QTest::newRow("WAYLAND_SOCKET not a number")
        << Machine{"", unset(),
                   reply("WAYLAND_SOCKET=abc", Reach::BadName,
                         "WAYLAND_SOCKET holds no file descriptor number"),
                   both}
        << "-"
        << "\"WAYLAND_SOCKET=abc\" names no Wayland display: WAYLAND_SOCKET holds no file descriptor number.";
    QTest::newRow("both unreachable")
        << Machine{"", reply(":399", Reach::Refused), reply("nowhere", Reach::Refused), both} << "-"
        << "the X11 display \":399\" does not answer; no Wayland compositor answers at \"nowhere\".";
    // The compositor answers, so the missing plugin is the thing to report, and the message names
    // the package that brings it.
    QTest::newRow("Wayland without its plugin or XWayland")
        << Machine{"", unset(), answers("wayland-0"), "xcb"} << "-"
        << "Wayland platform plugin is not installed (package qt6-wayland)";
    QTest::newRow("X11 without its plugin") << Machine{"", answers(":0"), unset(), "wayland"} << "-"
                                            << "X11 platform plugin (xcb) is not installed";
    // The loader's own words, as given by FakeQuestions, are passed on into the message.
    QTest::newRow("X11 plugin that does not load")
        << Machine{"", answers(":0"), unset(), "!xcb"} << "-"
        << "X11 platform plugin (xcb) cannot be loaded: libQt6XcbQpa.so.6: cannot open shared object file.";

    // The user's own platform wins, whole lists and options included, as long as one entry can work.
    QTest::newRow("wayland asked, X11 there too")
        << Machine{"wayland", answers(":0"), answers("wayland-0"), both} << ""
        << "";
    // An expected "" means that the user's request can work and is left as it stands, so there is
    // nothing to set.
    QTest::newRow("xcb asked, both there") << Machine{"xcb", answers(":0"), answers("wayland-0"), both} << ""
                                           << "";
    QTest::newRow("any case") << Machine{"XCB", answers(":0"), unset(), both} << ""
                              << "";
    QTest::newRow("xcb with options") << Machine{"xcb:nodpi", answers(":0"), unset(), both} << ""
                                      << "";
    // WAYLAND_DISPLAY is unset, so the first entry fails at wayland-0. The second entry works, and
    // that is enough to leave the whole list alone.
    QTest::newRow("wayland falling back to xcb") << Machine{"wayland;xcb", answers(":0"), unset(), both} << ""
                                                 << "";
    QTest::newRow("offscreen needs no display") << Machine{"offscreen", unset(), unset(), both} << ""
                                                << "";
    // The last two values close the framebuffer and open DRM; the next row swaps them. Either
    // device alone is enough for eglfs.
    QTest::newRow("eglfs on a DRM device")
        << Machine{"eglfs", answers(":0"), unset(), "eglfs", false, true} << ""
        << "";
    QTest::newRow("eglfs on a framebuffer")
        << Machine{"eglfs", answers(":0"), unset(), "eglfs", true, false} << ""
        << "";
    QTest::newRow("linuxfb on a framebuffer") << Machine{"linuxfb", unset(), unset(), "linuxfb", true} << ""
                                              << "";
    // A compositor answers, yet it is not used: an explicit request that cannot work is reported
    // and not replaced by another platform.
    QTest::newRow("xcb asked without DISPLAY")
        << Machine{"xcb", unset(), answers("wayland-0"), both} << "-"
        << "the platform \"xcb\" was asked for, but DISPLAY is not set.";
    QTest::newRow("xcb asked, its display silent")
        << Machine{"xcb", reply("localhost:78", Reach::Silent), unset(), both} << "-"
        << "the platform \"xcb\" was asked for, but the X11 display \"localhost:78\" took the connection but "
           "did "
           "not answer within 3 s.";
    QTest::newRow("xcb asked, its plugin does not load")
        << Machine{"xcb", answers(":0"), unset(), "!xcb"} << "-"
        << "the platform \"xcb\" was asked for, but its plugin cannot be loaded: libQt6XcbQpa.so.6";
    // A name with a suffix is judged like plain wayland, by whether a compositor answers, while
    // the message keeps the name as it was typed.
    QTest::newRow("wayland-egl asked without a compositor")
        << Machine{"wayland-egl", answers(":0"), reply("wayland-0", Reach::Refused), both} << "-"
        << "the platform \"wayland-egl\" was asked for, but no Wayland compositor answers at \"wayland-0\".";
    // The display is unset in this row, and wayland-0 appears in the message because the request
    // makes the fake answer for that name.
    QTest::newRow("wayland asked, nothing set")
        << Machine{"wayland", unset(), unset(), both} << "-"
        << "the platform \"wayland\" was asked for, but no Wayland compositor answers at \"wayland-0\".";
    // When every entry of a list fails, the reasons are joined by a semicolon in the order of the
    // list.
    QTest::newRow("both asked, neither works")
        << Machine{"wayland;xcb", reply(":399", Reach::Refused), unset(), both} << "-"
        << "\"wayland\" was asked for, but no Wayland compositor answers at \"wayland-0\"; the platform "
           "\"xcb\" "
           "was asked for, but the X11 display \":399\" does not answer.";
    // The machine lists xcb, wayland, offscreen, while the message has them in alphabetical order,
    // so the rules sort the names before showing them.
    QTest::newRow("an unknown name")
        << Machine{"garbage", answers(":0"), unset(), both} << "-"
        << "the platform \"garbage\" was asked for, but no platform plugin has that name; Qt here offers "
           "offscreen, wayland, xcb.";
    QTest::newRow("eglfs without a device") << Machine{"eglfs", answers(":0"), unset(), "eglfs xcb"} << "-"
                                            << "the platform \"eglfs\" was asked for, but neither a DRM "
                                               "device (/dev/dri/card*) nor a framebuffer "
                                               "device opens.";
    // An answering X display does not help, because this platform draws on the framebuffer
    // directly.
    QTest::newRow("linuxfb without a framebuffer")
        << Machine{"linuxfb", answers(":0"), unset(), "linuxfb xcb"} << "-"
        << "the platform \"linuxfb\" was asked for, but no framebuffer device opens";
    QTest::newRow("minimalegl without a framebuffer")
        << Machine{"minimalegl", answers(":0"), unset(), "minimalegl xcb"} << "-"
        << "the platform \"minimalegl\" was asked for, but no framebuffer device opens";
    // The plugin is installed and an X display answers, but the request is still refused, because
    // widgets could not be shown there.
    QTest::newRow("vkkhrdisplay")
        << Machine{"vkkhrdisplay", answers(":0"), unset(), "vkkhrdisplay xcb"} << "-"
        << "the platform \"vkkhrdisplay\" was asked for, but it shows only Vulkan surfaces";
    // Splitting at the semicolon leaves two empty names. They are skipped, and the choice goes on
    // as if nothing had been asked for.
    QTest::newRow("empty entries are no request") << Machine{";", answers(":0"), unset(), both} << "xcb"
                                                  << "";
}

void TestDesktopCheck::choice()
{
    QFETCH(Machine, machine);
    QFETCH(QString, platform);
    QFETCH(QString, problem);
    FakeQuestions questions(machine);
    // The plugin path is left empty, and the X display's name comes from the machine's own reply,
    // so the options and the answers speak of the same display.
    const DesktopChoice choice = chooseDesktop({machine.platform, "", machine.x.name}, questions);
    const QString line = QString::fromStdString(choice.problem);
    QCOMPARE(choice.usable, platform != QLatin1String("-"));
    if (choice.usable) {
        QVERIFY(line.isEmpty());
        // This stays a null string when the platform is not set, and a null string compares equal
        // to the "" of the rows.
        QString set;
        for (const auto &[name, value] : choice.environment)
            if (name == "QT_QPA_PLATFORM")
                set = QString::fromStdString(value);
        QCOMPARE(set, platform);
        return;
    }
    // The fixed opening is checked apart from the reason, so the rows can hold just the part that
    // differs.
    QVERIFY2(line.startsWith(QLatin1String("zarnavia: no graphical desktop to open the window on: ")),
             qPrintable(line));
    QVERIFY2(line.contains(problem), qPrintable(line));
    QVERIFY(!line.contains(QLatin1Char('\n')));
    // A failed choice must not carry settings that a caller might apply all the same.
    QVERIFY(choice.environment.empty());
}

void TestDesktopCheck::neverWaitsForWhatIsNotNeeded_data()
{
    QTest::addColumn<Machine>("machine");
    QTest::addColumn<QString>("asked"); // the questions, in the order first asked

    // A silent display costs the deadline: it is asked about only when nothing before it would do.
    QTest::newRow("X11 answers: no compositor asked")
        << Machine{"", answers(":0"), reply("wayland-1", Reach::Silent), "xcb wayland"} << "x11, plugin xcb";
    QTest::newRow("xcb asked: no compositor asked")
        << Machine{"xcb", answers(":0"), reply("wayland-1", Reach::Silent), "xcb wayland"}
        << "x11, plugin xcb";
    QTest::newRow("wayland asked: no X display asked")
        << Machine{"wayland", reply(":77", Reach::Silent), answers("wayland-0"), "xcb wayland"}
        << "wayland, plugin wayland";
    // Both displays are silent here, so asking either would cost a wait. The offscreen platform
    // needs neither, and its plugin is the one thing looked at.
    QTest::newRow("offscreen: no display asked")
        << Machine{"offscreen", reply(":77", Reach::Silent), reply("wayland-1", Reach::Silent), "offscreen"}
        << "plugin offscreen";
    // X11 is refused first, so its plugin does not appear in the list: a plugin is tried after its
    // display has answered.
    QTest::newRow("a gone display: no plugin loaded for it")
        << Machine{"", reply(":399", Reach::Refused), answers("wayland-0"), "xcb wayland"}
        << "x11, wayland, plugin wayland";
}

void TestDesktopCheck::neverWaitsForWhatIsNotNeeded()
{
    QFETCH(Machine, machine);
    QFETCH(QString, asked);
    FakeQuestions questions(machine);
    // The choice has to succeed as well, since giving up early would also keep the list of
    // questions short.
    QVERIFY(chooseDesktop({machine.platform, "", machine.x.name}, questions).usable);
    QCOMPARE(questions.asked(), asked);
}

void TestDesktopCheck::launchOptions_data()
{
    QTest::addColumn<QStringList>("arguments"); // after the program's name
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("pluginPath");
    QTest::addColumn<QString>("display");

    // The environment holds QT_QPA_PLATFORM=xcb, QT_QPA_PLATFORM_PLUGIN_PATH=/env and DISPLAY=:0.
    QTest::newRow("none") << QStringList{} << "xcb"
                          << "/env"
                          << ":0";
    QTest::newRow("-platform") << QStringList{"-platform", "offscreen"} << "offscreen"
                               << "/env"
                               << ":0";
    QTest::newRow("--platform") << QStringList{"--platform", "wayland"} << "wayland"
                                << "/env"
                                << ":0";
    QTest::newRow("the last one wins")
        << QStringList{"-platform", "wayland", "-platform", "garbage"} << "garbage"
        << "/env"
        << ":0";
    // The option is the last word and has no value, so it is ignored and the value from the
    // environment stays.
    QTest::newRow("no value") << QStringList{"-platform"} << "xcb"
                              << "/env"
                              << ":0";
    // The title option takes the next word as its value whatever it looks like. With "-platform"
    // used up as the title, "offscreen" is a plain word, so the reader has to know which other
    // options take a value.
    QTest::newRow("a title that looks like an option")
        << QStringList{"-qwindowtitle", "-platform", "offscreen"} << "xcb"
        << "/env"
        << ":0";
    QTest::newRow("-display") << QStringList{"-display", ":99"} << "xcb"
                              << "/env"
                              << ":99";
    QTest::newRow("--display") << QStringList{"--display", "localhost:78"} << "xcb"
                               << "/env"
                               << "localhost:78";
    // The value must be a separate word; joined to the option by '=' it is passed over, and :0
    // from the environment stays.
    QTest::newRow("-display= is not the toolkit's form") << QStringList{"-display=:5"} << "xcb"
                                                         << "/env"
                                                         << ":0";
    QTest::newRow("-platformpluginpath") << QStringList{"-platformpluginpath", "/opt/qt"} << "xcb"
                                         << "/opt/qt"
                                         << ":0";
    // Words that are not options do not end the search, so the option between them is still found.
    QTest::newRow("plain words around") << QStringList{"file", "-platform", "vnc", "more"} << "vnc"
                                        << "/env"
                                        << ":0";
}

void TestDesktopCheck::launchOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(QString, pluginPath);
    QFETCH(QString, display);
    // The first entry stands for the program's name, which the reader has to skip.
    std::vector<QByteArray> bytes{"zarnavia"};
    for (const QString &argument : arguments)
        bytes.push_back(argument.toUtf8());
    // The pointers borrow from the byte arrays, which must stay alive. Unlike the argv of main,
    // this one has no closing null pointer, so the reader must stop at the count, even after an
    // option without a value.
    std::vector<const char *> argv;
    for (const QByteArray &argument : bytes)
        argv.push_back(argument.constData());
    const LaunchOptions launch = readLaunchOptions(int(argv.size()), argv.data(), "xcb", "/env", ":0");
    QCOMPARE(QString::fromUtf8(launch.platform.data(), qsizetype(launch.platform.size())), platform);
    QCOMPARE(QString::fromUtf8(launch.pluginPath.data(), qsizetype(launch.pluginPath.size())), pluginPath);
    QCOMPARE(QString::fromUtf8(launch.xDisplay.data(), qsizetype(launch.xDisplay.size())), display);
}

void TestDesktopCheck::xDisplayNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("display");
    QTest::addColumn<int>("screen");

    QTest::newRow("local") << ":0" << true << ""
                           << "" << 0 << 0;
    QTest::newRow("screen") << ":31.7" << true << ""
                            << "" << 31 << 7;
    QTest::newRow("TCP") << "localhost:78" << true << ""
                         << "localhost" << 78 << 0;
    // The protocol ends at the slash, the host at the colon and the display at the dot: tcp,
    // example.org, 2 and 1.
    QTest::newRow("protocol") << "tcp/example.org:2.1" << true << "tcp"
                              << "example.org" << 2 << 1;
    QTest::newRow("unix host") << "unix:4" << true << ""
                               << "unix" << 4 << 0;
    // The last colon divides host and number, so an IPv6 host keeps its own colons: "::1" and 3.
    QTest::newRow("IPv6") << "::1:3" << true << ""
                          << "::1" << 3 << 0;
    QTest::newRow("no colon") << "garbage" << false << ""
                              << "" << 0 << 0;
    QTest::newRow("no number") << ":" << false << ""
                               << "" << 0 << 0;
    QTest::newRow("letters") << ":0x" << false << ""
                             << "" << 0 << 0;
    // The screen may be left out and is then 0, but a dot with nothing after it is refused.
    QTest::newRow("empty screen") << ":0." << false << ""
                                  << "" << 0 << 0;
    QTest::newRow("screen with letters") << ":0.a" << false << ""
                                         << "" << 0 << 0;
    QTest::newRow("negative") << ":-1" << false << ""
                              << "" << 0 << 0;
    // X11 over TCP listens on port 6000 plus the display number, and 6000 + 60000 = 66000 is past
    // the last port, 65535.
    QTest::newRow("past the ports") << ":60000" << false << ""
                                    << "" << 0 << 0;
    // Twenty digits do not fit even in 64 bits, so the overflow has to be noticed while the number
    // is read.
    QTest::newRow("huge") << ":99999999999999999999" << false << ""
                          << "" << 0 << 0;
    QTest::newRow("a socket path is read elsewhere") << "/tmp/.X11-unix/X0" << false << ""
                                                     << "" << 0 << 0;
}

void TestDesktopCheck::xDisplayNames()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    const std::optional<XDisplayAddress> address = parseXDisplay(name.toStdString());
    QCOMPARE(address.has_value(), valid);
    // A refused name has no address to look into, so the test ends before the optional is
    // dereferenced.
    if (!valid)
        return;
    QFETCH(QString, protocol);
    QFETCH(QString, host);
    QFETCH(int, display);
    QFETCH(int, screen);
    QCOMPARE(QString::fromStdString(address->protocol), protocol);
    QCOMPARE(QString::fromStdString(address->host), host);
    QCOMPARE(address->display, display);
    QCOMPARE(address->screen, screen);
}

namespace {

// An accepted set-up's first 32 bytes with `screens` screens.
QByteArray accepted(int screens, int major = 11)
{
    // Byte 0 says accepted, bytes 2 and 6 are the low bytes of the major version and of the length
    // of what follows, and byte 28 is the screen count. The two-byte fields have their low byte
    // first.
    QByteArray bytes(32, '\0');
    bytes[0] = 1;
    bytes[2] = char(major);
    bytes[6] = 10;
    bytes[28] = char(screens);
    return bytes;
}

QByteArray declined(const QByteArray &reason)
{
    // The zero in byte 0 says declined and byte 1 holds the length of the reason, which follows
    // the 8-byte header. Zero bytes fill it up: a reason of 21 bytes gets 4 - 1 = 3 of them, 32
    // bytes in all.
    QByteArray bytes(8, '\0');
    bytes[1] = char(reason.size());
    bytes[2] = 11;
    return bytes + reason + QByteArray(4 - reason.size() % 4, '\0');
}

// The span points into the byte array without copying, so the array must outlive it.
std::span<const std::uint8_t> asBytes(const QByteArray &bytes)
{
    return {reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())};
}

} // namespace

void TestDesktopCheck::xSetupAnswers_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status"); // XSetupAnswer::Status
    QTest::addColumn<int>("screens");
    QTest::addColumn<QString>("reason");

    using S = XSetupAnswer::Status;
    QTest::newRow("nothing yet") << QByteArray() << int(S::Incomplete) << 0 << "";
    QTest::newRow("half a header") << accepted(1).left(5) << int(S::Incomplete) << 0 << "";
    // The first 28 bytes are numbers 0 to 27, so the screen count in byte 28 is the next to
    // arrive. One byte too few means waiting on, not an error.
    QTest::newRow("accepted, up to the screens") << accepted(1).left(28) << int(S::Incomplete) << 0 << "";
    QTest::newRow("accepted, one screen") << accepted(1) << int(S::Accepted) << 1 << "";
    QTest::newRow("accepted, three screens") << accepted(3) << int(S::Accepted) << 3 << "";
    // A well-formed acceptance with major version 10 is refused as garbled, because the rest of
    // its layout cannot be relied on.
    QTest::newRow("another protocol version") << accepted(1, 10) << int(S::Garbled) << 0 << "";
    // The line break at the end of the server's reason is cut off, which keeps the problem message
    // on one line.
    QTest::newRow("declined") << declined("Authorization required, but no authorization protocol specified\n")
                              << int(S::Declined) << 0
                              << "Authorization required, but no authorization protocol specified";
    // Twelve bytes are the header and the first four letters of the reason. The header already
    // says declined, but the answer counts as incomplete until the reason is there.
    QTest::newRow("declined, reason still coming")
        << declined("No protocol specified").left(12) << int(S::Incomplete) << 0 << "";
    // The length is given explicitly because the literal contains zero bytes, at which a plain C
    // string would end. This status brings no usable reason, so the reader supplies its own
    // wording.
    QTest::newRow("authenticate") << QByteArray("\x02\0\0\0\0\0\0\0", 8) << int(S::Declined) << 0
                                  << "the server asks for further authentication";
    // The first byte, the letter H, is none of the three statuses 0, 1 and 2, so a server of
    // another kind is recognised at once.
    QTest::newRow("not X11") << QByteArray("HTTP/1.1 400 Bad Request\r\n") << int(S::Garbled) << 0 << "";
}

void TestDesktopCheck::xSetupAnswers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(int, screens);
    QFETCH(QString, reason);
    const XSetupAnswer answer = readXSetupAnswer(asBytes(bytes));
    // The status is compared as a number, which spares the enumeration a meta-type declaration for
    // its column.
    QCOMPARE(int(answer.status), status);
    QCOMPARE(answer.screens, screens);
    QCOMPARE(QString::fromStdString(answer.reason), reason);
}

void TestDesktopCheck::waylandAnswers_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("answer"); // WaylandAnswer

    // Builds three words in the machine's own byte order, as Wayland sends them: the object, the
    // size in the upper half with the opcode in the lower, and one word of content. The result is
    // 12 bytes long whatever size it claims.
    const auto message = [](std::uint32_t object, std::uint32_t size, std::uint32_t opcode) {
        const std::uint32_t words[3] = {object, size << 16 | opcode, 7};
        return QByteArray(reinterpret_cast<const char *>(words), sizeof words);
    };
    QTest::newRow("nothing yet") << QByteArray() << int(WaylandAnswer::Incomplete);
    QTest::newRow("half a header") << message(2, 12, 0).left(6) << int(WaylandAnswer::Incomplete);
    QTest::newRow("the callback is done") << message(2, 12, 0) << int(WaylandAnswer::Answered);
    // The message claims 24 bytes but 12 are there, and it still counts as an answer: the header
    // is enough to show that a compositor is speaking. An error proves that as well as the
    // callback does.
    QTest::newRow("an error of the display") << message(1, 24, 0) << int(WaylandAnswer::Answered);
    QTest::newRow("another object") << message(9, 12, 0) << int(WaylandAnswer::Garbled);
    // The header itself takes 8 bytes, so a size of 4 cannot be true.
    QTest::newRow("a size shorter than a header") << message(2, 4, 0) << int(WaylandAnswer::Garbled);
    // On a little-endian machine the bytes 1, 0, 11, 0 read as object 720897, which is neither the
    // display, 1, nor the callback, 2.
    QTest::newRow("an X11 set-up") << accepted(1) << int(WaylandAnswer::Garbled);
}

void TestDesktopCheck::waylandAnswers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, answer);
    QCOMPARE(int(readWaylandAnswer(asBytes(bytes))), answer);
    // What is asked is wl_display.sync for the new id 2, 12 bytes long.
    const std::array<std::uint8_t, 12> sync = waylandSyncRequest();
    // The bytes are copied into words and not read through a cast pointer, since a byte array need
    // not be aligned for 32-bit access.
    std::uint32_t words[3];
    std::memcpy(words, sync.data(), sizeof words);
    QCOMPARE(words[0], 1u);
    // The upper half holds the size, 12, and the lower half the opcode, 0.
    QCOMPARE(words[1], 12u << 16);
    QCOMPARE(words[2], 2u);
}

void TestDesktopCheck::socketNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fd"); // -1 for none

    QTest::newRow("a number") << "3" << 3;
    QTest::newRow("ninety-nine") << "99" << 99;
    QTest::newRow("letters") << "abc" << -1;
    QTest::newRow("empty") << "" << -1;
    // The whole text has to be a number; reading the 5 and stopping at the x would pick a
    // descriptor nobody named.
    QTest::newRow("trailing letters") << "5x" << -1;
    QTest::newRow("negative") << "-1" << -1;
    // This is 2 to the power of 32, which would wrap to descriptor 0 if it were cut down to 32
    // bits unchecked.
    QTest::newRow("past an int") << "4294967296" << -1;
}

void TestDesktopCheck::socketNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, fd);
    const std::optional<int> parsed = parseSocketNumber(text.toStdString());
    QCOMPARE(parsed.value_or(-1), fd);
}

void TestDesktopCheck::compoundCaptions_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QByteArray>("compound");

    // Cyrillic in ISO 8859-5's right half, as Xlib writes it in a UTF-8 locale.
    QTest::newRow("the game's caption")
        << QStringLiteral("Зарнавия") << QByteArray("\x1b-L\xb7\xd0\xe0\xdd\xd0\xd2\xd8\xef");
    QTest::newRow("a card's") << QStringLiteral("Справка")
                              << QByteArray("\x1b-L\xc1\xdf\xe0\xd0\xd2\xda\xd0");
    QTest::newRow("ASCII as it is") << QStringLiteral("Finish!") << QByteArray("Finish!");
    // The spaces lie in the ASCII half, which the escape leaves alone, so no switching is needed
    // around them. The numero sign, U+2116, is far from the Cyrillic block and needs a case of its
    // own to reach 0xF0.
    QTest::newRow("Ё and ё, № at the ends of the table")
        << QStringLiteral("Ё ё №") << QByteArray("\x1b-L\xa1 \xf1 \xf0");
    QTest::newRow("Latin-1 needs no designation") << QStringLiteral("café") << QByteArray("caf\xe9");
    // The switch waits for a character that needs it: the space passes under the Cyrillic
    // designation, and the escape for Latin-1 comes just before the accented letter.
    QTest::newRow("back to Latin-1 after Cyrillic")
        << QStringLiteral("Я é") << QByteArray("\x1b-L\xcf \x1b-A\xe9");
    // After the UTF-8 segment is closed, Latin-1 is designated again before the next character,
    // even though b is plain ASCII.
    QTest::newRow("other scripts in a UTF-8 segment")
        << QStringLiteral("a€b") << QByteArray("a\x1b%G\xe2\x82\xac\x1b%@\x1b-Ab");
    // With nothing after the segment it is closed, but no new designation follows.
    QTest::newRow("a UTF-8 segment at the end is closed")
        << QStringLiteral("€") << QByteArray("\x1b%G\xe2\x82\xac\x1b%@");
    // The literal is split because a hex escape takes in every hex digit that follows, so \x01
    // joined to the b would become the single character 0x1b. The tab is kept while the other
    // control character goes.
    QTest::newRow("control characters left out") << QStringLiteral("a\x01"
                                                                   "b\tc")
                                                 << QByteArray("ab\tc");
}

void TestDesktopCheck::compoundCaptions()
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

// The generated main makes no application object, which suits code that has to decide on a
// platform before Qt starts one.
QTEST_APPLESS_MAIN(TestDesktopCheck)
#include "tst_desktopcheck.moc"
