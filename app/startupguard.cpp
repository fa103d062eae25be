// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startupguard.h"

#include "app/core/startuprules.h"

#include <QtCore/QByteArray>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QThread>
#include <QtCore/QWaitCondition>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef ZARNAVIA_LINUX_DESKTOPS
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#endif

namespace zarnavia {

namespace {

// Collects Qt's messages in a shared list from the guard's construction until release(), which
// puts the earlier handler back and replays them through it in order. A fatal message never
// reaches the list: holdMessage prints one line and ends the process. The mutex covers the list
// and previousHandler, since messages may come from any thread. A set previousHandler marks the
// guard as holding, so the destructor does nothing after an explicit release().
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QByteArray file;
    QByteArray function;
    int line;
    QString text;
};

// What the start asks for, as the lines name it: read once, before the toolkit starts.
struct Request
{
    std::string platform;
    std::string xDisplay;
    std::string waylandDisplay;
    std::string waylandSocket;

    StartRequest view() const { return {platform, xDisplay, waylandDisplay, waylandSocket}; }
};

QMutex heldLock;
QtMessageHandler previousHandler = nullptr; // set while the guard holds
std::vector<HeldMessage> held;
Request request;

// Standard error as the program was started with, where the guard's lines go, and a memory file that takes
// what the libraries under the toolkit write there themselves during the start, such as Xlib's words for a
// server that refuses the connection; -1 where nothing is held.
int errorOutput = 2;
#ifdef ZARNAVIA_LINUX_DESKTOPS
int heldOutput = -1;
#endif

QMutex watchLock;
QWaitCondition startOver;
bool released = false; // under watchLock

std::string variable(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The processor time in nanoseconds that the program's threads other than the calling one have used: it rises
// while the start makes progress, however little of the processor it gets, and stands while the start waits.
// Where it is not known, 0: the deadline then counts from the start.
std::int64_t othersProcessorTime()
{
#ifdef ZARNAVIA_LINUX_DESKTOPS
    timespec process{};
    timespec own{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &process) != 0 ||
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &own) != 0)
        return 0;
    return (std::int64_t(process.tv_sec) - own.tv_sec) * 1'000'000'000 + (process.tv_nsec - own.tv_nsec);
#else
    return 0;
#endif
}

void holdOutput()
{
#ifdef ZARNAVIA_LINUX_DESKTOPS
    std::fflush(stderr);
    const int file = memfd_create("startupguard", MFD_CLOEXEC);
    const int saved = fcntl(2, F_DUPFD_CLOEXEC, 3);
    if (file >= 0 && saved >= 0 && dup2(file, 2) == 2) {
        errorOutput = saved;
        heldOutput = file;
        return;
    }
    for (const int fd : {file, saved})
        if (fd >= 0)
            close(fd);
#endif
}

// What was written to standard error while it was held.
std::string heldText()
{
    std::string text;
#ifdef ZARNAVIA_LINUX_DESKTOPS
    std::fflush(stderr);
    char buffer[4096];
    for (off_t at = 0;;) {
        const ssize_t count = heldOutput < 0 ? 0 : pread(heldOutput, buffer, sizeof buffer, at);
        if (count <= 0)
            break;
        text.append(buffer, std::size_t(count));
        at += count;
    }
#endif
    return text;
}

void writeOut(int fd, const std::string &text)
{
#ifdef ZARNAVIA_LINUX_DESKTOPS
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t count = write(fd, text.data() + done, text.size() - done);
        if (count <= 0)
            return;
        done += std::size_t(count);
    }
#else
    Q_UNUSED(fd);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
#endif
}

// Gives standard error back, with what was held written to it.
void releaseOutput()
{
#ifdef ZARNAVIA_LINUX_DESKTOPS
    if (heldOutput < 0)
        return;
    const std::string text = heldText();
    dup2(errorOutput, 2);
    close(errorOutput);
    close(heldOutput);
    errorOutput = 2;
    heldOutput = -1;
    writeOut(2, text);
#endif
}

// Writes `line` and ends the program: the toolkit is half started and other threads may run, so nothing of
// it is torn down.
[[noreturn]] void endWith(const std::string &line)
{
    writeOut(errorOutput, line + '\n');
    std::_Exit(1);
}

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const QMutexLocker locker(&heldLock);
    if (type != QtFatalMsg && !endsTheProgram(text.toStdString())) {
        held.push_back({type, context.category, context.file, context.function, context.line, text});
        return;
    }
    std::vector<std::string> messages;
    const std::string written = heldText();
    for (std::size_t at = 0; at < written.size();) {
        const std::size_t end = std::min(written.find('\n', at), written.size());
        messages.push_back(written.substr(at, end - at));
        at = end + 1;
    }
    for (const HeldMessage &message : held)
        if (message.type != QtDebugMsg)
            messages.push_back(message.text.toStdString());
    endWith(failedStartLine(messages, text.toStdString(), request.view()));
}

} // namespace

StartupGuard::StartupGuard(int argc, char **argv)
{
#ifdef ZARNAVIA_LINUX_DESKTOPS
    // X11 wherever an X display answers, since the window's placement, its missing task-bar button and
    // min/max boxes need it; else native Wayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    keepQuiet();
#endif
    const std::string platform = variable("QT_QPA_PLATFORM");
    const std::string display = variable("DISPLAY");
    const StartRequest asked = withArguments({platform, display, {}, {}}, argc, argv);
    request = {std::string(asked.platform), std::string(asked.xDisplay), variable("WAYLAND_DISPLAY"),
               variable("WAYLAND_SOCKET")};
    {
        const QMutexLocker locker(&heldLock);
        holdOutput();
        previousHandler = qInstallMessageHandler(holdMessage);
    }
    m_watchdog.reset(QThread::create([line = silentStartLine(request.view())] {
        using namespace std::chrono_literals;
        const auto fullWait = std::chrono::seconds(kStartDeadlineSeconds);
        QDeadlineTimer deadline{fullWait};
        std::int64_t used = othersProcessorTime();
        QMutexLocker locker(&watchLock);
        while (!released) {
            startOver.wait(&watchLock, QDeadlineTimer(1s));
            if (released)
                break;
            // A millisecond of work since the last time counted starts the wait afresh; the two clocks, read
            // one after the other, differ by far less where nothing works.
            if (const std::int64_t now = othersProcessorTime(); now - used >= 1'000'000) {
                used = now;
                deadline.setRemainingTime(fullWait);
            } else if (deadline.hasExpired()) {
                // Held too: a fatal message that comes now is not written as well.
                heldLock.lock();
                endWith(line);
            }
        }
    }));
    // Named, so that a test can see the start end: the thread leaves as the event loop is reached.
    m_watchdog->setObjectName(QStringLiteral("startupguard"));
    m_watchdog->start();
}

StartupGuard::~StartupGuard()
{
    release();
}

void StartupGuard::release()
{
    {
        const QMutexLocker locker(&watchLock);
        released = true;
        startOver.wakeAll();
    }
    if (m_watchdog)
        m_watchdog->wait();
    std::vector<HeldMessage> messages;
    QtMessageHandler handler = nullptr;
    {
        const QMutexLocker locker(&heldLock);
        if (!previousHandler)
            return;
        handler = previousHandler;
        previousHandler = nullptr;
        qInstallMessageHandler(handler);
        messages.swap(held);
        releaseOutput();
    }
    for (const HeldMessage &message : messages) {
        const QMessageLogContext context(message.file.isNull() ? nullptr : message.file.constData(),
                                         message.line,
                                         message.function.isNull() ? nullptr : message.function.constData(),
                                         message.category.isNull() ? nullptr : message.category.constData());
        handler(message.type, context, message.text);
    }
}

} // namespace zarnavia
