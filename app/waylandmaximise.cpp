// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/waylandmaximise.h"

#include <QtCore/QEvent>
#include <QtCore/QHash>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtGui/QPlatformSurfaceEvent>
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
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated) {
            if (auto *window = qobject_cast<QWindow *>(watched); window && !window->parent())
                follow(window);
        } else if (event->type() == QEvent::Paint) {
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->isWindow())
                fillBeyondFixedSize(widget, static_cast<QPaintEvent *>(event)->region());
        }
        return false;
    }

private:
    void follow(QWindow *window)
    {
        // The decoration's maximise button changes the state before the compositor answers with the new
        // size, so the window may grow in time; the signal comes again when the compositor restores it.
        connect(window, &QWindow::windowStateChanged, this, [this, window](Qt::WindowState state) {
            const auto fixed = m_fixedSizes.constFind(window);
            if (state == Qt::WindowMaximized && fixed == m_fixedSizes.cend() &&
                window->minimumSize() == window->maximumSize()) {
                // Smaller too, on an output smaller than the window.
                m_fixedSizes.insert(window, window->maximumSize());
                window->setMinimumSize(QSize(0, 0));
                window->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
            } else if (state != Qt::WindowMaximized && fixed != m_fixedSizes.cend()) {
                window->setMinimumSize(*fixed);
                window->setMaximumSize(*fixed);
                m_fixedSizes.erase(fixed);
            }
        });
        connect(window, &QObject::destroyed, this, [this, window] { m_fixedSizes.remove(window); });
    }

    // A widget that paints only its own fixed area leaves the rest of a maximised window undefined.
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

    QHash<QWindow *, QSize> m_fixedSizes; // the fixed size of each window while it is maximised
};

} // namespace

void followWaylandMaximise(QApplication &app)
{
    app.installEventFilter(new MaximiseFollower(&app));
}

} // namespace zarnavia
