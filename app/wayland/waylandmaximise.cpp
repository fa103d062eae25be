// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/wayland/waylandmaximise.h"

#include <QtCore/QEvent>
#include <QtCore/QHash>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace zarnavia {

namespace {

class MaximiseFollower : public QObject
{
public:
    explicit MaximiseFollower(QObject *parent) : QObject(parent) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            // Sent to a window just before it is mapped, after its widget has set its size.
            if (auto *window = qobject_cast<QWindow *>(watched); window && !window->parent())
                follow(window);
            break;
        case QEvent::Resize:
            if (auto *window = qobject_cast<QWindow *>(watched))
                keepFixedSizeWhileNormal(window);
            break;
        case QEvent::Paint:
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->isWindow())
                fillBeyondFixedSize(widget, static_cast<QPaintEvent *>(event)->region());
            break;
        default:
            break;
        }
        return false;
    }

private:
    void follow(QWindow *window)
    {
        if (m_fixedSizes.contains(window)) {
            letAnySize(window);
            return;
        }
        if (window->minimumSize() != window->maximumSize())
            return;
        m_fixedSizes.insert(window, window->maximumSize());
        letAnySize(window);
        // A widget that sets its fixed size again sets the window's limits again.
        for (const auto changed : {&QWindow::minimumWidthChanged, &QWindow::minimumHeightChanged,
                                   &QWindow::maximumWidthChanged, &QWindow::maximumHeightChanged})
            connect(window, changed, this, [this, window] {
                if (window->minimumSize() == window->maximumSize()) {
                    m_fixedSizes.insert(window, window->maximumSize());
                    letAnySize(window);
                }
            });
        connect(window, &QObject::destroyed, this, [this, window] { m_fixedSizes.remove(window); });
    }

    // The window's limits go to the compositor and bound what Qt accepts from it, so they are lifted: the
    // window takes any size the compositor demands, larger or, on a small output, smaller.
    static void letAnySize(QWindow *window)
    {
        window->setMinimumSize(QSize(0, 0));
        window->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }

    // A window that is neither maximised nor full screen keeps its fixed size, whatever size a drag on its
    // edges asks for.
    void keepFixedSizeWhileNormal(QWindow *window)
    {
        const auto fixed = m_fixedSizes.constFind(window);
        if (fixed != m_fixedSizes.cend() && window->size() != *fixed &&
            !(window->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            window->resize(*fixed);
    }

    // A widget that paints only its own fixed area leaves the rest of a larger window undefined.
    static void fillBeyondFixedSize(QWidget *widget, const QRegion &dirty)
    {
        if (!widget->testAttribute(Qt::WA_OpaquePaintEvent))
            return;
        const QRegion beyond = dirty - QRect(QPoint(0, 0), widget->maximumSize());
        if (beyond.isEmpty())
            return;
        QPainter painter(widget);
        for (const QRect &rect : beyond)
            painter.fillRect(rect, widget->palette().window());
    }

    QHash<QWindow *, QSize> m_fixedSizes; // the size each fixed-size top-level window keeps while normal
};

} // namespace

void followWaylandMaximise(QApplication &app)
{
    app.installEventFilter(new MaximiseFollower(&app));
}

} // namespace zarnavia
