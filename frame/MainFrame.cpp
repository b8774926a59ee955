#include "frame/MainFrame.h"

#include "frame/FrameGeometry.h"
#include "frame/FrameHitTest.h"
#include "frame/RoundRectRegion.h"
#include "platform/X11Session.h"
#include "settings/ProfileStore.h"
#include "view/PAVOLINEView.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QRegion>
#include <QScreen>
#include <QVBoxLayout>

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

std::vector<WindowRect> ScreenRects()
{
    std::vector<WindowRect> rects;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        rects.push_back({g.x(), g.y(), g.width(), g.height()});
    }
    return rects;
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
    view->OnCreate();
    UpdateWindowRegion();

    connect(view, &CPAVOLINEView::ContextMenuRequested, this, &CMainFrame::OnContextMenu);
    connect(view, &CPAVOLINEView::PassedPress, this, &CMainFrame::OnPassedPress);
    connect(view, &CPAVOLINEView::PassedMove, this, &CMainFrame::OnPassedMove);
    connect(view, &CPAVOLINEView::PassedRelease, this, [this] { m_drag = Drag::None; });
    m_afterMap.setSingleShot(true);
    connect(&m_afterMap, &QTimer::timeout, this, &CMainFrame::KeepOffTaskbar);
}

void CMainFrame::PreCreateWindow()
{
    const WindowRect stored{ReadSetting(Setting::WndX), ReadSetting(Setting::WndY), ReadSetting(Setting::WndWidth),
                            ReadSetting(Setting::WndHeight)};
    const std::vector<WindowRect> screens = ScreenRects();
    const WindowRect r = RestoredFrameRect(stored, screens);
    m_bToolWindow = ReadSetting(Setting::NoToolWindow) == 0;
    setWindowFlags(Qt::FramelessWindowHint | (m_bToolWindow ? Qt::Tool : Qt::Window));
    setWindowTitle(QStringLiteral("QUORVANDE"));
    setMinimumSize(kMinFrameWidth, kMinFrameHeight);
    setGeometry(r.x, r.y, r.width, r.height);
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
    // Qt marks a tool window as a utility window but leaves it on the
    // taskbar; ask the window manager once the window is mapped.
    if (m_bToolWindow)
        m_afterMap.start(0);
}

void CMainFrame::KeepOffTaskbar()
{
    RequestSkipTaskbar(X11Connection(), static_cast<unsigned>(winId()));
}

void CMainFrame::OnContextMenu(QPoint global)
{
    if (m_menu != nullptr)
        m_menu->exec(global);
}

QRect CMainFrame::RealGeometry() const
{
    // Qt's idea of a frameless window's place can lag behind the window
    // manager's; the X server knows.
    int x = 0, y = 0;
    if (WindowRootPosition(X11Connection(), static_cast<unsigned>(winId()), &x, &y))
        return {x, y, width(), height()};
    return geometry();
}

void CMainFrame::OnPassedPress(QPoint global)
{
    const QRect r = RealGeometry();
    const ScreenRect window{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    const bool corner = FrameHitTest(HitCode::Client, window, global.x(), global.y()) == HitCode::BottomRight;
    m_drag = Drag::None;
    if (RequestWmMoveResize(X11Connection(), static_cast<unsigned>(winId()), global.x(), global.y(), corner))
        return;
    m_drag = corner ? Drag::Size : Drag::Move;
    m_dragStart = global;
    m_dragGeometry = r;
}

void CMainFrame::OnPassedMove(QPoint global)
{
    const QPoint delta = global - m_dragStart;
    if (m_drag == Drag::Move)
        move(m_dragGeometry.topLeft() + delta);
    else if (m_drag == Drag::Size)
        resize(m_dragGeometry.size() + QSize(delta.x(), delta.y())); // the minimum size holds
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
    const QRect r = RealGeometry();
    SaveSettings({{Setting::WndX, r.x()}, {Setting::WndY, r.y()}, {Setting::WndWidth, r.width()},
                  {Setting::WndHeight, r.height()}});
}
