#include "frame/linux/MainFrame.h"

#include "frame/FrameHitTest.h"
#include "frame/FrameSettings.h"
#include "frame/FrameStyle.h"
#include "frame/linux/DeviceCoordinates.h"
#include "frame/RoundRectRegion.h"
#include "platform/linux/X11Session.h"
#include "settings/linux/SavingThread.h"
#include "view/linux/PAVOLINEView.h"
#include "view/PointerRules.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QRegion>
#include <QScreen>
#include <QStyleHints>
#include <QWidget>

#include <cmath>
#include <span>
#include <vector>

namespace {

constexpr double kOpacity = kFrameAlpha / 255.0;
// What a window manager does to a window as it maps (placing it, answering
// the place asked for) is over by then, or at the user's first press.
constexpr int kSettleMs = 500;

xcb_connection_t* X11Connection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

} // namespace

CMainFrame::CMainFrame(CPAVOLINEView* view) : m_view(view), m_bX11(X11Connection() != nullptr)
{
    PreCreateWindow();
    if (m_bX11)
        m_view->setOpacity(kOpacity);
    else
        m_view->DrawTranslucent(kOpacity);
    m_view->OnCreate();
    UpdateWindowRegion();
    m_view->installEventFilter(this);

    const auto window = [this] { return static_cast<unsigned>(m_view->winId()); };
    FrameDragPort port{[this](const WindowRect& r) { SetDeviceGeometry(r); },
                       [this, window](bool sizes, DevicePoint at) {
                           if (!m_bX11) // a Wayland compositor moves and sizes from where the press was
                               return sizes ? m_view->startSystemResize(Qt::RightEdge | Qt::BottomEdge)
                                            : m_view->startSystemMove();
                           // Not Qt's request on X11: it asks without looking at what the window
                           // manager allows this window, and cannot be taken back.
                           return RequestWmMoveResize(X11Connection(), window(), at.x, at.y, sizes);
                       },
                       [this, window] {
                           // A release that reaches us came before the window manager took the
                           // pointer: it would go on moving the window with no button held.
                           if (m_bX11)
                               CancelWmMoveResize(X11Connection(), window());
                       }};
    m_drag = std::make_unique<CFrameDrag>(std::move(port), !m_bX11);

    connect(m_view.get(), &CPAVOLINEView::ContextMenuRequested, this, &CMainFrame::OnContextMenu);
    m_afterMap.setSingleShot(true);
    connect(&m_afterMap, &QTimer::timeout, this, &CMainFrame::AfterMap);
    m_settled.setSingleShot(true);
    connect(&m_settled, &QTimer::timeout, this, [this] {
        if (!m_placed)
            m_placed = DeviceGeometry();
    });
    m_releaseSize.setSingleShot(true);
    connect(&m_releaseSize, &QTimer::timeout, this, &CMainFrame::ReleaseSize);
    m_showNormally.setSingleShot(true);
    connect(&m_showNormally, &QTimer::timeout, this, &CMainFrame::ShowNormally);
}

CMainFrame::~CMainFrame() = default;

QWindow* CMainFrame::Window() const
{
    return m_view.get();
}

void CMainFrame::Show()
{
    m_view->show();
}

void CMainFrame::Close()
{
    m_view->close();
}

void CMainFrame::Activate()
{
    m_view->requestActivate();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view.get())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return OnPointer(static_cast<const QMouseEvent*>(event));
    case QEvent::Resize: {
        // Before the view handles it: the viewport takes the exact size.
        const WindowRect r = DeviceGeometry();
        m_view->SetPixelSize(QSize(r.width, r.height));
        UpdateWindowRegion();
        break;
    }
    case QEvent::Show:
        m_afterMap.start(0);
        break;
    case QEvent::Expose:
        // After the view has drawn the frame this event asks for.
        if (m_view->isExposed() && m_view->minimumSize() == m_view->maximumSize())
            m_releaseSize.start(0);
        // A busy window manager may manage the window only after it was
        // put in its place, and pull it into the screen: while nothing has
        // settled, each time it shows it is put there again.
        if (m_bX11 && m_view->isExposed() && !m_placed)
            PutWhereItOpens();
        break;
    case QEvent::Close:
        OnDestroy();
        emit Closed();
        break;
    case QEvent::WindowStateChange:
        // The clock is neither maximised nor iconified (without a taskbar
        // button it could not be found again), whatever a window manager
        // offers; undone once the window manager's change is done.
        if ((m_view->windowStates() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) != 0)
            m_showNormally.start(0);
        break;
    default:
        break;
    }
    return false;
}

const QScreen* CMainFrame::Screen() const
{
    return m_view->screen() != nullptr ? m_view->screen() : QGuiApplication::primaryScreen();
}

double CMainFrame::Ratio() const
{
    return Screen()->devicePixelRatio();
}

int CMainFrame::Scaled(int pixels) const
{
    return ScaledLength(pixels, Ratio());
}

FrameLimits CMainFrame::Limits() const
{
    return ScaledLimits(Ratio());
}

DevicePoint CMainFrame::ToDevice(QPointF global) const
{
    const QPointF p = ScreenToDevice(global, Screen());
    return {static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))};
}

void CMainFrame::PreCreateWindow()
{
    m_opened = OpeningFrameRect(ReadStoredFrameRect(), Ratio(), DeviceScreens());
    m_bToolWindow = ReadSetting(Setting::NoToolWindow) == 0;
    m_view->setFlags(Qt::FramelessWindowHint | (m_bToolWindow ? Qt::Tool : Qt::Window));
    m_view->setTitle(QStringLiteral("QUORVANDE"));
    m_view->setMinimumSize(QSize(kMinFrameWidth, kMinFrameHeight));
    // As near as the toolkit's scaled coordinates come; the exact place
    // follows once the window is mapped. Created at this size: the renderer
    // takes its buffer size from the window when its context is first made
    // current, and a first frame drawn into a buffer of another size shows
    // as a clipped piece.
    const QPointF place = DeviceToScreen(QPointF(m_opened.x, m_opened.y), Screen());
    const double ratio = Ratio();
    m_view->setGeometry(QRectF(place, QSizeF(m_opened.width / ratio, m_opened.height / ratio)).toRect());
    // A tiling compositor (sway) tiles an ordinary window but floats one
    // whose size is fixed as it first shows, and then draws no title bar
    // on it: fixed until the first frame is on the screen.
    if (!m_bX11) {
        m_view->setMinimumSize(m_view->geometry().size());
        m_view->setMaximumSize(m_view->geometry().size());
    }
}

void CMainFrame::ReleaseSize()
{
    m_view->setMinimumSize(QSize(kMinFrameWidth, kMinFrameHeight));
    m_view->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void CMainFrame::UpdateWindowRegion()
{
    // The client area less a 3-pixel margin, with 20 x 20 rounded corners;
    // it clips drawing and input alike, the view's window included.
    QRegion region;
    const std::vector<RegionRow> rows = RoundRectRows(kRegionInset, kRegionInset, m_view->width() - kRegionInset,
                                                      m_view->height() - kRegionInset, kCornerEllipse, kCornerEllipse);
    // Runs of equal rows become one rectangle each: the straight middle is one.
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i + 1;
        while (j < rows.size() && rows[j].x0 == rows[i].x0 && rows[j].x1 == rows[i].x1)
            ++j;
        region += QRect(rows[i].x0, rows[i].y, rows[i].x1 - rows[i].x0, static_cast<int>(j - i));
        i = j;
    }
    // On X11 the shape clips drawing and input; elsewhere it is the input
    // region only, and the view leaves the rest of its surface clear.
    m_view->setMask(region);
    if (!m_bX11)
        m_view->SetVisibleRegion(region);
}

void CMainFrame::AfterMap()
{
    m_settled.start(kSettleMs);
    if (!m_bX11)
        return;
    const auto window = static_cast<unsigned>(m_view->winId());
    // Qt marks a tool window as a utility window but leaves it on the
    // taskbar; ask the window manager once the window is mapped.
    if (m_bToolWindow)
        RequestSkipTaskbar(X11Connection(), window);
    OfferOnlyMoveSizeClose(X11Connection(), window);
    PutWhereItOpens();
}

void CMainFrame::PutWhereItOpens()
{
    if (DeviceGeometry() != m_opened)
        SetDeviceGeometry(m_opened);
}

void CMainFrame::ShowNormally()
{
    m_view->setWindowStates(Qt::WindowNoState);
}

void CMainFrame::OnContextMenu(QPoint global)
{
    if (m_menu != nullptr)
        m_menu->exec(global);
}

WindowRect CMainFrame::DeviceGeometry() const
{
    // The X server knows the place exactly; Qt's idea of a frameless
    // window's place can lag behind the window manager's, and is rounded.
    DeviceRect r{};
    if (m_bX11 && WindowGeometry(X11Connection(), static_cast<unsigned>(m_view->winId()), &r))
        return {r.x, r.y, r.width, r.height};
    return DeviceRectOf(m_view->geometry(), Screen());
}

void CMainFrame::SetDeviceGeometry(const WindowRect& rect)
{
    if (m_bX11) {
        ConfigureWindow(X11Connection(), static_cast<unsigned>(m_view->winId()), {rect.x, rect.y, rect.width, rect.height});
        return;
    }
    const double ratio = Ratio();
    m_view->setGeometry(QRectF(DeviceToScreen(QPointF(rect.x, rect.y), Screen()),
                               QSizeF(rect.width / ratio, rect.height / ratio))
                            .toRect());
}

// The window takes, before the view, the left presses the view does not
// (a plain press moves or sizes the window), and the moves and the release
// of such a press. Returns whether it took the event.
bool CMainFrame::OnPointer(const QMouseEvent* event)
{
    const QPointF global = event->globalPosition();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        if (event->button() != Qt::LeftButton)
            return false;
        const Qt::MouseButtons buttons = event->buttons();
        const Qt::KeyboardModifiers keys = event->modifiers();
        if (ViewTakesPointer({buttons.testFlag(Qt::RightButton), buttons.testFlag(Qt::MiddleButton),
                              keys.testFlag(Qt::ControlModifier), keys.testFlag(Qt::ShiftModifier)})) {
            m_drag->Forget();
            return false;
        }
        const WindowRect r = DeviceGeometry();
        // From here on, whatever happens to the place is the user's doing.
        if (!m_placed)
            m_placed = r;
        m_drag->Press(r, ToDevice(global), Scaled(kCornerZone));
        return true;
    }
    case QEvent::MouseMove:
        if (!m_drag->Holds())
            return false;
        m_drag->Move(ToDevice(global), Scaled(QGuiApplication::styleHints()->startDragDistance()), Limits());
        return true;
    case QEvent::MouseButtonRelease:
        if (event->button() != Qt::LeftButton || !m_drag->Holds())
            return false;
        m_drag->Release();
        return true;
    default:
        return false;
    }
}

void CMainFrame::OnDestroy()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    SaveGeometry();
}

void CMainFrame::SaveGeometry()
{
    // On the saving thread: the window goes on while the save waits for
    // another copy's, and the program finishes it before it ends.
    const auto values = FrameRectValues(GeometryToStore(m_opened, m_placed, DeviceGeometry()));
    std::span<const SettingValue> saved = values;
    if (!m_bX11)
        saved = saved.subspan(2); // its place is the compositor's secret: keep the one stored
    SaveSettingsLater({saved.begin(), saved.end()});
}
