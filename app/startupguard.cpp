// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startupguard.h"

#include <QtCore/QByteArray>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <vector>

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

QMutex heldLock;
QtMessageHandler previousHandler = nullptr; // set while the guard holds
std::vector<HeldMessage> held;

QString firstLine(const QString &text)
{
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const QMutexLocker locker(&heldLock);
    if (type != QtFatalMsg) {
        // The byte arrays copy the context's strings, whose pointers need not outlive this call.
        held.push_back({type, context.category, context.file, context.function, context.line, text});
        return;
    }
    // The toolkit's reason in its own first line, with the first warning before it, which often names the
    // part that failed.
    QString line = QStringLiteral("zarnavia: the desktop could not be opened: ") + firstLine(text);
    for (const HeldMessage &message : held)
        if (message.type == QtWarningMsg || message.type == QtCriticalMsg) {
            // Blank warnings and ones that only repeat the fatal text are passed over for the
            // next. A fatal "no plugin" after a warning "no display" ends the line with "no plugin
            // (no display)".
            if (const QString first = firstLine(message.text); !first.isEmpty() && first != firstLine(text)) {
                line += QStringLiteral(" (") + first + QLatin1Char(')');
                break;
            }
        }
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
    // The toolkit is half started and other threads may run: nothing of it is torn down.
    std::_Exit(1);
}

} // namespace

StartupGuard::StartupGuard()
{
    // Locked across the installation, so a message from another thread waits until previousHandler
    // is set.
    const QMutexLocker locker(&heldLock);
    previousHandler = qInstallMessageHandler(holdMessage);
}

StartupGuard::~StartupGuard()
{
    release();
}

void StartupGuard::release()
{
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
    }
    // Replayed after the lock is let go, so a slow handler holds up no other thread here.
    for (const HeldMessage &message : messages) {
        // The context keeps bare pointers into `messages`, which outlives the call; a null string
        // goes back as null, not as "".
        const QMessageLogContext context(message.file.isNull() ? nullptr : message.file.constData(),
                                         message.line,
                                         message.function.isNull() ? nullptr : message.function.constData(),
                                         message.category.isNull() ? nullptr : message.category.constData());
        handler(message.type, context, message.text);
    }
}

} // namespace zarnavia
