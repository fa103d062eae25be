// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/x11/legacycaption.h"

#include "app/core/compoundtext.h"
#include "app/x11/x11util.h"

#include <QtCore/QEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <array>
#include <string>

namespace zarnavia {

namespace {

class CaptionWriter : public QObject
{
public:
    explicit CaptionWriter(QObject *parent) : QObject(parent) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            // Sent to a window just before it is mapped, with its native window made and titled by Qt.
            if (auto *window = qobject_cast<QWindow *>(watched); window && !window->parent())
                write(*window);
        } else if (event->type() == QEvent::WindowTitleChange) {
            // Sent to a widget once Qt has written its new title.
            if (auto *widget = qobject_cast<QWidget *>(watched);
                widget && widget->isWindow() && widget->windowHandle())
                write(*widget->windowHandle());
        }
        // The event goes on to its receiver; the filter only watches.
        return false;
    }

private:
    void write(const QWindow &window)
    {
        xcb_connection_t *connection = x11Connection();
        if (!connection || !window.handle())
            return;
        if (m_atoms[0] == XCB_ATOM_NONE)
            m_atoms = internAtoms(connection, std::array<std::string_view, 3>{"COMPOUND_TEXT", "UTF8_STRING",
                                                                              "_NET_WM_ICON_NAME"});
        const auto [compound, utf8String, netIconName] = m_atoms;
        if (compound == XCB_ATOM_NONE || utf8String == XCB_ATOM_NONE || netIconName == XCB_ATOM_NONE)
            return;
        const QByteArray title = window.title().toUtf8();
        const std::string legacy =
            compoundText(std::string_view(title.constData(), std::size_t(title.size())));
        const auto native = xcb_window_t(window.winId());
        for (const xcb_atom_t name : {xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_WM_ICON_NAME)})
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, native, name, compound, 8,
                                std::uint32_t(legacy.size()), legacy.data());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, native, netIconName, utf8String, 8,
                            std::uint32_t(title.size()), title.constData());
        xcb_flush(connection);
    }

    std::array<xcb_atom_t, 3> m_atoms{XCB_ATOM_NONE, XCB_ATOM_NONE, XCB_ATOM_NONE};
};

} // namespace

void writeLegacyCaptions(QApplication &app)
{
    // The application owns the filter as its child and deletes it.
    app.installEventFilter(new CaptionWriter(&app));
}

} // namespace zarnavia
