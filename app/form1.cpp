#include "app/form1.h"

#include "app/skiptaskbar.h"
#include "app/stacking.h"
#include "app/windowlayout.h"
#include "app/windowstartposition.h"
#include "board/qtconvert.h"
#include "board/scenery.h"
#include "cards/cardcolumn.h"
#include "tokens/tokendrag.h"
#include "tokens/tokenflag.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QShowEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QPushButton>

namespace zarnavia {

namespace {

const QEvent::Type kSetIconEvent = QEvent::Type(QEvent::registerEventType());
// Below the priority of the widgets' update requests, which is Qt::LowEventPriority.
constexpr int kAfterRepaints = Qt::LowEventPriority - 1;

} // namespace

Form1::Form1(QWidget *parent) : QWidget(parent), m_scenery(std::make_unique<Scenery>(devicePixelRatioF()))
{
    setObjectName(QString::fromUtf8(kGameWindow.control));
    setWindowTitle(QString::fromUtf8(kGameWindow.caption));
    setAccessibleName(windowTitle());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(toLogicalRect(kGameWindow.clientRect()).size());

    // The flags from the bottom of their stack up, over the scenery, then the card column over them: each
    // new child is drawn over the ones before it.
    for (std::size_t i = 0; i < kTokens.size(); ++i)
        m_flags[i] = new TokenFlag(kTokens[i], this);
    m_drag = new TokenDrag(this, m_flags, kStacking);
    m_cards = new CardColumn(this);
    connect(m_cards, &CardColumn::closeRequested, this, &Form1::closeGame);

    // The window exists from here on, so it can be kept off the task bar before it is first shown.
    winId();
    skipTaskbar(windowHandle());
    connect(windowHandle(), &QWindow::screenChanged, this, &Form1::updatePlacements);
    windowHandle()->installEventFilter(this);
    placeOnScreen();
    if (!m_cards->buttons().empty())
        m_cards->buttons().front()->setFocus();
}

Form1::~Form1() = default;

void Form1::closeGame()
{
    close();
    QCoreApplication::exit(0);
}

void Form1::placeOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize outer = frameGeometry().size();
    const auto twips = [](int pixels) { return float(pixels * kTwipsPerPixel); };
    const StartPosition start = windowStartPosition(twips(area.width()), twips(area.height()),
                                                    twips(outer.width()), twips(outer.height()));
    move(area.topLeft() + QPoint(qRound(start.left / kTwipsPerPixel), qRound(start.top / kTwipsPerPixel)));
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    // The window manager adds its frame only once the window is mapped: place the window again, once,
    // with the real outer size when it is first exposed.
    if (watched == windowHandle() && event->type() == QEvent::Expose && !m_placedInFrame &&
        windowHandle()->isExposed()) {
        m_placedInFrame = true;
        windowHandle()->removeEventFilter(this);
        if (!windowHandle()->frameMargins().isNull())
            placeOnScreen();
        // The first frame does not need the icon, which is rendered at several sizes: set it after, and
        // after the repaints already asked for, such as the focus frame once the window is activated.
        QCoreApplication::postEvent(this, new QEvent(kSetIconEvent), kAfterRepaints);
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::customEvent(QEvent *event)
{
    if (event->type() == kSetIconEvent)
        setWindowIcon(QIcon(QString::fromUtf8(kGameWindow.icon)));
    QWidget::customEvent(event);
}

void Form1::updatePlacements()
{
    for (PictureWidget *picture : findChildren<PictureWidget *>(Qt::FindDirectChildrenOnly))
        picture->updatePlacement();
    update();
}

void Form1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // While the window manager maps the window, this thread has nothing to do: finish the scenery.
    if (!event->spontaneous())
        QMetaObject::invokeMethod(
            this, [this] { m_scenery->picture(devicePixelRatioF()); }, Qt::QueuedConnection);
}

void Form1::paintEvent(QPaintEvent *)
{
    // The painter is clipped to the dirty region; the picture's pixels are the device's pixels.
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_scenery->picture(devicePixelRatioF()));
}

} // namespace zarnavia
