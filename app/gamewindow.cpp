// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gamewindow.h"

#include "app/core/stacking.h"
#include "app/core/windowlayout.h"
#include "app/desktop.h"
#include "board/qtconvert.h"
#include "board/scenery.h"
#include "cards/cardcolumn.h"
#include "tokens/tokendrag.h"
#include "tokens/tokenflag.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtGui/QShowEvent>
#include <QtGui/QWindow>
#include <QtSvg/QSvgRenderer>
#include <QtWidgets/QApplication>

namespace zarnavia {

namespace {

// The window icon at each of kWindowIconSides, drawn by the SVG renderer that the board uses already. A QIcon
// made from the SVG file would load an icon engine plugin, and the window would hold its pictures twice.
QIcon drawnWindowIcon()
{
    QSvgRenderer renderer(QString::fromUtf8(kGameWindow.icon));
    QIcon icon;
    for (const int side : kWindowIconSides) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(std::move(image)));
    }
    return icon;
}

} // namespace

GameWindow::GameWindow(Desktop &desktop, QWidget *parent)
    : QWidget(parent), m_scenery(std::make_unique<Scenery>(devicePixelRatioF())), m_desktop(desktop)
{
    setObjectName(QString::fromUtf8(kGameWindow.control));
    setWindowTitle(QString::fromUtf8(kGameWindow.caption));
    setAccessibleName(windowTitle());
    setWindowFlags(m_desktop.frameFlags());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(toLogicalRect(kClientArea).size());

    // The window exists from here on, so it can be kept off the task bar before it is first shown. The
    // desktop is asked about the frame now and answers while the children are made; the buttons wait for the
    // fonts that the scenery's first worker loads.
    winId();
    m_desktop.keepOffTaskBar(*this);
    connect(windowHandle(), &QWindow::screenChanged, this, &GameWindow::updatePlacements);
    m_desktop.keepLogicalSize(*this);
    m_desktop.whenTouchedWhileBlocked(*this, [this] { bringBackCard(); });
    m_desktop.placeAtStart(*this);
    setWindowIcon(drawnWindowIcon());

    // The flags from the bottom of their stack up, over the scenery, then the card column over them: each
    // new child is drawn over the ones before it.
    for (std::size_t i = 0; i < kTokens.size(); ++i)
        m_flags[i] = new TokenFlag(kTokens[i], this);
    m_drag = new TokenDrag(this, m_flags, kStacking);
    m_cards = new CardColumn(this);
    connect(m_cards, &CardColumn::closeRequested, this, &GameWindow::closeGame);
}

GameWindow::~GameWindow() = default;

void GameWindow::closeGame()
{
    close();
    QCoreApplication::exit(0);
}

void GameWindow::setVisible(bool visible)
{
    m_shown = visible;
    if (!visible) {
        QWidget::setVisible(false);
        return;
    }
    m_desktop.whenMayMap(*this, [this] {
        if (m_shown)
            QWidget::setVisible(true);
    });
}

bool GameWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowUnblocked) {
        // A card has closed. Some window managers give the focus to no window when a transient closes
        // (openbox does so for a window kept off the task bar), so ask for it back, and with it the keyboard
        // for the button that opened the card.
        activateWindow();
        if (QWidget *button = focusWidget())
            button->setFocus(Qt::ActiveWindowFocusReason);
    }
    return QWidget::event(event);
}

void GameWindow::changeEvent(QEvent *event)
{
    // The window has no minimise box, yet openbox and kwin offer to minimise it, and minimise it with a card:
    // with no task-bar button the game would be lost, so it comes back at once. A card minimised or shaded
    // alone comes back when the player touches the board, and a card behind the board gets the keyboard.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        QMetaObject::invokeMethod(this, &GameWindow::restoreFromMinimised, Qt::QueuedConnection);
    else if (event->type() == QEvent::ActivationChange && isActiveWindow())
        bringBackCard();
    QWidget::changeEvent(event);
}

void GameWindow::restoreFromMinimised()
{
    if (!(windowState() & Qt::WindowMinimized))
        return;
    setWindowState(windowState() & ~Qt::WindowMinimized);
    activateWindow();
    bringBackCard();
}

void GameWindow::bringBackCard()
{
    QWidget *card = QApplication::activeModalWidget();
    if (!card || card == this)
        return;
    m_desktop.bringBack(*card);
}

void GameWindow::updatePlacements()
{
    for (PictureWidget *picture : findChildren<PictureWidget *>(Qt::FindDirectChildrenOnly))
        picture->updatePlacement();
    update();
}

void GameWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // While the window manager maps the window, this thread has nothing to do: finish the scenery.
    if (!event->spontaneous())
        QMetaObject::invokeMethod(
            this, [this] { m_scenery->picture(devicePixelRatioF()); }, Qt::QueuedConnection);
}

void GameWindow::paintEvent(QPaintEvent *)
{
    // The painter is clipped to the dirty region; the picture's pixels are the device's pixels.
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_scenery->picture(devicePixelRatioF()));
}

} // namespace zarnavia
