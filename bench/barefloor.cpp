// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floors for start-up and peak memory: a bare window of the game's size that paints only its
// background and, built with ZARNAVIA_FLOOR_TEXT, the same window showing one line of the game's bold
// serif text, the window's caption in the card buttons' font, centred.

#include "app/core/windowlayout.h"
#include "board/qtcolour.h"
#include "board/qtconvert.h"
#ifdef ZARNAVIA_FLOOR_TEXT
#include "board/qtfont.h"
#include "cards/core/buttontable.h"
#endif

#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace {

class BareWindow : public QWidget
{
public:
    BareWindow()
    {
        setWindowTitle(QStringLiteral("floor"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(zarnavia::toLogicalRect(zarnavia::kGameWindow.clientRect()).size());
#ifdef ZARNAVIA_FLOOR_TEXT
        const zarnavia::CardButton &button = zarnavia::kCardButtons.front();
        m_font = zarnavia::serifFont(zarnavia::kButtonLook.family, zarnavia::kButtonLook.bold,
                                     button.fontPixels());
#endif
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), zarnavia::toQColor(zarnavia::kGameWindow.background));
#ifdef ZARNAVIA_FLOOR_TEXT
        painter.setFont(m_font);
        painter.drawText(rect(), Qt::AlignCenter, QString::fromUtf8(zarnavia::kGameWindow.caption));
#endif
    }

private:
#ifdef ZARNAVIA_FLOOR_TEXT
    QFont m_font;
#endif
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BareWindow window;
    window.show();
    window.activateWindow();
    return QApplication::exec();
}
