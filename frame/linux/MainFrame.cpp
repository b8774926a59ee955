#include "frame/linux/MainFrame.h"

#include "frame/FrameHitTest.h"
#include "frame/FrameSettings.h"
#include "frame/FrameStyle.h"
#include "frame/linux/WindowSystem.h"
#include "frame/RoundRectRegion.h"
#include "platform/linux/RendererThreads.h"
#include "platform/ProductName.h"
#include "settings/linux/SavingThread.h"
#include "view/linux/PAVOLINEView.h"
#include "view/PointerRules.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QRegion>
#include <QWidget>

#include <chrono>
#include <vector>

namespace {

CSaveSchedule::Ms Now()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

CMainFrame::CMainFrame(CPAVOLINEView* view) : m_view(view), m_system(CWindowSystem::For(*view))
{
    PreCreateWindow();
    m_view->OnCreate();
    UpdateWindowRegion();
    m_view->installEventFilter(this);

    FrameDragPort port{[this](const WindowRect& r) { m_system->SetGeometry(r); },
                       [this](bool sizes, DevicePoint at) { return m_system->HandOver(sizes, at); },
                       [this] { m_system->TakeBack(); }};
    m_drag = std::make_unique<CFrameDrag>(std::move(port), m_system->HandsOverAtPress());

    connect(m_view.get(), &CPAVOLINEView::ContextMenuRequested, this, &CMainFrame::OnContextMenu);
    m_system->OnLayerChosen([this](Layer layer) { emit LayerChosen(layer); });
    m_afterMap.setSingleShot(true);
    connect(&m_afterMap, &QTimer::timeout, this, &CMainFrame::AfterMap);
    m_settled.setSingleShot(true);
    connect(&m_settled, &QTimer::timeout, this, [this] {
        if (m_keeper.Opening())
            m_keeper.Settled(m_system->Geometry());
        m_system->Settled();
    });
    m_releaseSize.setSingleShot(true);
    connect(&m_releaseSize, &QTimer::timeout, this, &CMainFrame::ReleaseSize);
    m_showNormally.setSingleShot(true);
    connect(&m_showNormally, &QTimer::timeout, this, &CMainFrame::ShowNormally);
    m_store.setSingleShot(true);
    connect(&m_store, &QTimer::timeout, this, [this] { m_keeper.Due(Now()); });
    // A display lost meanwhile still stores where the window stood.
    m_follow.setInterval(CFrameDrag::kFollowMs);
    connect(&m_follow, &QTimer::timeout, this, &CMainFrame::FollowHandedDrag);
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
        const WindowRect r = m_system->Geometry();
        m_view->SetPixelSize(QSize(r.width, r.height));
        UpdateWindowRegion();
        if (r.width > kMaxFrameSide || r.height > kMaxFrameSide) {
            // Beyond every screen and every renderer: a window manager's
            // mistake. Back to the user's rectangle.
            const WindowRect fitted = RestoredFrameRect(m_keeper.Chosen(), m_system->Screens(), Limits());
            m_keeper.Imposed(fitted);
            m_system->SetGeometry(fitted);
        } else {
            Seen(r);
        }
        break;
    }
    case QEvent::Move:
        Seen(m_system->Geometry());
        break;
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
        if (m_system->KnowsPlace() && m_view->isExposed() && m_keeper.Opening())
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

int CMainFrame::Scaled(int pixels) const
{
    return ScaledLength(pixels, m_system->Ratio());
}

FrameLimits CMainFrame::Limits() const
{
    return ScaledLimits(m_system->Ratio());
}

void CMainFrame::PreCreateWindow()
{
    const WindowRect stored = UsersFrameRect(ReadStoredFrameRect(), m_system->Ratio());
    const std::vector<ScreenArea> screens = m_system->Screens();
    m_opened = RestoredFrameRect(stored, screens, Limits());
    // A second copy opens beside the first, where the window system lets
    // the clock choose its place.
    const bool beside = m_copy.Number() > 0 && m_system->KnowsPlace();
    if (beside)
        m_opened = BesideFrameRect(m_opened, m_copy.Number(), screens, Scaled(kCopyGap));
    // The renderer takes its threads for the window as it opens, as the
    // window is first made.
    ChooseRendererThreads(m_opened.width, m_opened.height);
    m_keeper = CGeometryKeeper(stored, beside, m_system->KnowsPlace(), KeeperPort());
    m_bToolWindow = ReadSetting(Setting::NoToolWindow) == 0;
    m_view->setFlags(Qt::FramelessWindowHint | (m_bToolWindow ? Qt::Tool : Qt::Window));
    m_view->setTitle(QStringLiteral(PRODUCT_NAME));
    m_view->setMinimumSize(QSize(kMinFrameWidth, kMinFrameHeight));
    // The exact place follows once the window is mapped.
    m_system->Prepare(m_opened);
}

void CMainFrame::ReleaseSize()
{
    m_view->setMinimumSize(QSize(kMinFrameWidth, kMinFrameHeight));
    m_view->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    m_system->SizeHintsWritten();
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
    m_system->SetRegion(region);
}

void CMainFrame::AfterMap()
{
    m_settled.start(CChosenGeometry::kPlacingMs);
    m_system->AfterMap(m_bToolWindow);
    if (m_system->KnowsPlace())
        PutWhereItOpens();
}

void CMainFrame::PutWhereItOpens()
{
    if (m_system->Geometry() != m_opened)
        m_system->SetGeometry(m_opened);
}

void CMainFrame::ShowNormally()
{
    m_view->setWindowStates(Qt::WindowNoState);
}

void CMainFrame::OnContextMenu(QPoint global, bool extended)
{
    if (QMenu* menu = m_menuOf ? m_menuOf(extended) : nullptr)
        menu->exec(global);
}

bool CMainFrame::SupportsLayers() const
{
    return m_system->SupportsLayers();
}

void CMainFrame::SetLayer(Layer layer)
{
    m_system->SetLayer(layer);
}

void CMainFrame::SetOpacity(int alpha)
{
    m_system->SetOpacity(alpha);
}

void CMainFrame::SetLockPlace(bool locked)
{
    m_bLocked = locked;
    m_keeper.Lock(locked);
    m_system->SetFixed(locked);
    if (locked)
        ShowCornerCursor(false);
}

// The window takes, before the view, the left presses the view does not
// (a plain press moves or sizes the window), and the moves and the release
// of such a press. Returns whether it took the event.
bool CMainFrame::OnPointer(const QMouseEvent* event)
{
    const QPointF global = event->globalPosition();
    const Qt::MouseButtons buttons = event->buttons();
    const Qt::KeyboardModifiers keys = event->modifiers();
    const bool viewTakes = ViewTakesPointer({buttons.testFlag(Qt::RightButton), buttons.testFlag(Qt::MiddleButton),
                                             keys.testFlag(Qt::ControlModifier), keys.testFlag(Qt::ShiftModifier)});
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        if (event->button() != Qt::LeftButton)
            return false;
        if (viewTakes) {
            m_drag->Forget();
            DragChanged();
            return false;
        }
        const WindowRect r = m_system->Geometry();
        const DevicePoint at = m_system->ToDevice(global);
        if (!PressOnWindow(r, at, Scaled(kCornerZone), Scaled(kRegionInset), Scaled(kCornerEllipse))) {
            m_drag->Forget();
            DragChanged();
            return true;
        }
        m_keeper.Pressed(r);
        m_drag->Press(r, at, Scaled(kCornerZone), m_bLocked);
        DragChanged();
        return true;
    }
    case QEvent::MouseMove:
        if (!m_drag->Holds()) {
            // The pointer shows what a press would do: size in the corner.
            if (buttons == Qt::NoButton)
                ShowCornerCursor(!viewTakes && !m_bLocked &&
                                 PressSizes(m_system->Geometry(), m_system->ToDevice(global), Scaled(kCornerZone)));
            return false;
        }
        m_drag->Move(m_system->ToDevice(global), Scaled(kDragThreshold), Limits());
        DragChanged();
        return true;
    case QEvent::MouseButtonRelease:
        if (event->button() != Qt::LeftButton || !m_drag->Holds())
            return false;
        if (m_drag->Release())
            m_view->ShowDateAWhile(); // a tap
        DragChanged();
        return true;
    default:
        return false;
    }
}

void CMainFrame::ShowCornerCursor(bool corner)
{
    if (corner)
        m_view->setCursor(Qt::SizeFDiagCursor);
    else
        m_view->unsetCursor();
}

void CMainFrame::OnDestroy()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    SaveGeometry();
}

void CMainFrame::Seen(const WindowRect& now)
{
    const bool maximised =
        (m_view->windowStates() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) != 0;
    m_keeper.Seen(now, maximised ? WindowState::Maximised : WindowState::Normal,
                  m_drag->Holds() && m_drag->Sizes() ? Change::UsersSize : Change::Any, Now());
}

CGeometryKeeper::Port CMainFrame::KeeperPort()
{
    // On the saving thread: the window goes on while a save waits for
    // another copy's. Its outcome comes back here.
    const auto save = [this](std::vector<SettingValue> values) {
        SaveSettingsLater(
            std::move(values),
            [this](bool saved, const std::string& reason) {
                QMetaObject::invokeMethod(
                    this, [this, saved, reason] { m_keeper.Saved(saved, reason, Now()); }, Qt::QueuedConnection);
            },
            Telling::ToCaller);
    };
    const auto arm = [this](std::optional<CSaveSchedule::Ms> ms) {
        if (ms)
            m_store.start(static_cast<int>(*ms));
        else
            m_store.stop();
    };
    return {save, TellSaveFailure, arm};
}

void CMainFrame::DragChanged()
{
    // A drag the window follows here is stored once it is let go.
    m_keeper.Hold(m_drag->MovesItself(), Now());
    if (m_drag->Handed() && m_system->KnowsPlace())
        m_follow.start();
    else
        m_follow.stop();
}

void CMainFrame::FollowHandedDrag()
{
    Seen(m_system->Geometry());
    if (!m_system->ButtonHeld()) {
        m_drag->Forget();
        DragChanged();
    }
}

void CMainFrame::SaveGeometry()
{
    Seen(m_system->Geometry());
    StoreChosen();
}

void CMainFrame::StoreChosen()
{
    // On the saving thread: the program finishes it before it ends, and
    // it tells its failure itself.
    if (std::vector<SettingValue> values = m_keeper.Values(); !values.empty())
        SaveSettingsLater(std::move(values));
}
