#include "frame/MainFrame.h"

#include "frame/FrameHitTest.h"
#include "frame/RoundRectRegion.h"
#include "platform/X11Session.h"
#include "settings/ProfileStore.h"
#include "view/PAVOLINEView.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QRegion>
#include <QScreen>
#include <QStyleHints>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

namespace {

constexpr double kOpacity = 192.0 / 255.0;
constexpr int kRegionInset = 3;
constexpr int kCornerEllipse = 20;

xcb_connection_t* X11Connection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Qt keeps a screen's top-left corner in device pixels and scales from
// there: a logical point of that screen lies at corner + (point - corner)
// times the ratio.
QPointF ScreenToDevice(QPointF logical, const QScreen* screen)
{
    const QPointF corner = screen->geometry().topLeft();
    return corner + (logical - corner) * screen->devicePixelRatio();
}

QPointF DeviceToScreen(QPointF device, const QScreen* screen)
{
    const QPointF corner = screen->geometry().topLeft();
    return corner + (device - corner) / screen->devicePixelRatio();
}

WindowRect DeviceRectOf(const QRect& logical, const QScreen* screen)
{
    const QPointF topLeft = ScreenToDevice(logical.topLeft(), screen);
    const double ratio = screen->devicePixelRatio();
    return {static_cast<int>(std::lround(topLeft.x())), static_cast<int>(std::lround(topLeft.y())),
            static_cast<int>(std::lround(logical.width() * ratio)), static_cast<int>(std::lround(logical.height() * ratio))};
}

std::vector<ScreenArea> DeviceScreens()
{
    std::vector<ScreenArea> screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const ScreenArea area{DeviceRectOf(screen->geometry(), screen),
                              DeviceRectOf(screen->availableGeometry(), screen)};
        if (screen == primary)
            screens.insert(screens.begin(), area);
        else
            screens.push_back(area);
    }
    return screens;
}

} // namespace

CMainFrame::CMainFrame(CPAVOLINEView* view) : m_view(view)
{
    PreCreateWindow();
    setWindowOpacity(kOpacity);
    winId(); // the native window exists before the view's goes inside it
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(QWidget::createWindowContainer(view, this));
    // Created at its final size: the renderer takes its buffer size from
    // the window when the context is first made current, and a first frame
    // drawn into a buffer of another size shows as a clipped piece.
    view->resize(size());
    view->OnCreate();
    UpdateWindowRegion();

    connect(view, &CPAVOLINEView::ContextMenuRequested, this, &CMainFrame::OnContextMenu);
    connect(view, &CPAVOLINEView::PassedPress, this, &CMainFrame::OnPassedPress);
    connect(view, &CPAVOLINEView::PassedMove, this, &CMainFrame::OnPassedMove);
    connect(view, &CPAVOLINEView::PassedRelease, this, &CMainFrame::OnPassedRelease);
    m_afterMap.setSingleShot(true);
    connect(&m_afterMap, &QTimer::timeout, this, &CMainFrame::AfterMap);
    m_showNormally.setSingleShot(true);
    connect(&m_showNormally, &QTimer::timeout, this, &CMainFrame::ShowNormally);
}

const QScreen* CMainFrame::Screen() const
{
    return screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
}

double CMainFrame::Ratio() const
{
    return Screen()->devicePixelRatio();
}

int CMainFrame::Scaled(int pixels) const
{
    return static_cast<int>(std::lround(pixels * Ratio()));
}

FrameLimits CMainFrame::Limits() const
{
    return {Scaled(kMinFrameWidth), Scaled(kMinFrameHeight), Scaled(kDefaultFrameX), Scaled(kDefaultFrameY)};
}

DevicePoint CMainFrame::ToDevice(QPointF global) const
{
    const QPointF p = ScreenToDevice(global, Screen());
    return {static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))};
}

void CMainFrame::PreCreateWindow()
{
    // A value not stored is the default of a display at scale 1, scaled
    // like everything else on this one.
    const auto stored = [this](Setting s) { return ReadStoredSetting(s).value_or(Scaled(DefOf(s).defaultValue)); };
    const WindowRect wanted{stored(Setting::WndX), stored(Setting::WndY), stored(Setting::WndWidth),
                            stored(Setting::WndHeight)};
    const std::vector<ScreenArea> screens = DeviceScreens();
    m_opened = RestoredFrameRect(wanted, screens, Limits());
    m_bToolWindow = ReadSetting(Setting::NoToolWindow) == 0;
    setWindowFlags(Qt::FramelessWindowHint | (m_bToolWindow ? Qt::Tool : Qt::Window));
    setWindowTitle(QStringLiteral("QUORVANDE"));
    setMinimumSize(kMinFrameWidth, kMinFrameHeight);
    // As near as the toolkit's scaled coordinates come; the exact place
    // follows once the window is mapped.
    const QPointF place = DeviceToScreen(QPointF(m_opened.x, m_opened.y), Screen());
    const double ratio = Ratio();
    setGeometry(QRectF(place, QSizeF(m_opened.width / ratio, m_opened.height / ratio)).toRect());
}

void CMainFrame::UpdateWindowRegion()
{
    // The client area less a 3-pixel margin, with 20 x 20 rounded corners;
    // it clips drawing and input alike, the view's window included.
    QRegion region;
    const std::vector<RegionRow> rows = RoundRectRows(kRegionInset, kRegionInset, width() - kRegionInset,
                                                      height() - kRegionInset, kCornerEllipse, kCornerEllipse);
    // Runs of equal rows become one rectangle each: the straight middle is one.
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i + 1;
        while (j < rows.size() && rows[j].x0 == rows[i].x0 && rows[j].x1 == rows[i].x1)
            ++j;
        region += QRect(rows[i].x0, rows[i].y, rows[i].x1 - rows[i].x0, static_cast<int>(j - i));
        i = j;
    }
    setMask(region);
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateWindowRegion();
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_afterMap.start(0);
}

void CMainFrame::AfterMap()
{
    const auto window = static_cast<unsigned>(winId());
    // Qt marks a tool window as a utility window but leaves it on the
    // taskbar; ask the window manager once the window is mapped.
    if (m_bToolWindow)
        RequestSkipTaskbar(X11Connection(), window);
    OfferOnlyMoveSizeClose(X11Connection(), window);
    if (DeviceGeometry() != m_opened)
        SetDeviceGeometry(m_opened);
}

void CMainFrame::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The clock is neither maximised nor iconified (without a taskbar button
    // it could not be found again), whatever a window manager offers.
    if (event->type() == QEvent::WindowStateChange &&
        (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) != 0)
        m_showNormally.start(0); // once the window manager's change is done
}

void CMainFrame::ShowNormally()
{
    setWindowState(Qt::WindowNoState);
}

void CMainFrame::keyPressEvent(QKeyEvent* event)
{
    // Keys come here when the view's window does not have the keyboard.
    if (!m_view->OnMenuKey(event))
        QWidget::keyPressEvent(event);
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
    if (WindowGeometry(X11Connection(), static_cast<unsigned>(winId()), &r))
        return {r.x, r.y, r.width, r.height};
    return DeviceRectOf(geometry(), Screen());
}

void CMainFrame::SetDeviceGeometry(const WindowRect& rect)
{
    ConfigureWindow(X11Connection(), static_cast<unsigned>(winId()), {rect.x, rect.y, rect.width, rect.height});
}

void CMainFrame::OnPassedPress(QPointF global)
{
    const WindowRect r = DeviceGeometry();
    const DevicePoint p = ToDevice(global);
    const ScreenRect window{r.x, r.y, r.x + r.width, r.y + r.height};
    m_dragSizes = FrameHitTest(HitCode::Client, window, p.x, p.y, Scaled(kCornerZone)) == HitCode::BottomRight;
    m_drag = Drag::Pending;
    m_dragPress = p;
    m_dragStart = r;
}

void CMainFrame::OnPassedMove(QPointF global)
{
    const DevicePoint p = ToDevice(global);
    if (m_drag == Drag::None || m_drag == Drag::WindowManager)
        return;
    if (m_drag == Drag::Pending &&
        !BeyondDragThreshold(m_dragPress, p, Scaled(QGuiApplication::styleHints()->startDragDistance())))
        return;
    // Catches up with the pointer first: the window manager then goes on
    // from here, one to one, even if the pointer stops at once.
    SetDeviceGeometry(DraggedRect(m_dragSizes, m_dragStart, m_dragPress, p, Limits()));
    if (m_drag == Drag::Pending)
        m_drag = RequestWmMoveResize(X11Connection(), static_cast<unsigned>(winId()), p.x, p.y, m_dragSizes)
                     ? Drag::WindowManager
                     : Drag::Manual;
}

void CMainFrame::OnPassedRelease()
{
    // A release that still reaches us came before the window manager took
    // the pointer: it would go on moving the window with no button held.
    if (m_drag == Drag::WindowManager)
        CancelWmMoveResize(X11Connection(), static_cast<unsigned>(winId()));
    m_drag = Drag::None;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    OnDestroy();
    event->accept();
    emit Closed();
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
    const WindowRect r = DeviceGeometry();
    SaveSettings({{Setting::WndX, r.x}, {Setting::WndY, r.y}, {Setting::WndWidth, r.width},
                  {Setting::WndHeight, r.height}});
}
