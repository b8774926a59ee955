#include "frame/linux/MainFrame.h"

#include "frame/FrameSettings.h"
#include "frame/linux/WindowSystem.h"
#include "platform/linux/RendererThreads.h"
#include "platform/ProductName.h"
#include "settings/linux/SavingThread.h"
#include "view/linux/PAVOLINEView.h"
#include "view/PointerRules.h"

#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

constexpr Qt::WindowStates kNotNormal = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;

} // namespace

CMainFrame::CMainFrame(CPAVOLINEView* view)
    : m_view(view), m_system(CWindowSystem::For(*view)),
      m_core(*m_system, {m_system->KnowsPlace()})
{
    m_system->Serve(m_core);
    m_system->OnLayerChosen([this](Layer layer) { emit LayerChosen(layer); });
    PreCreateWindow();
    m_view->OnCreate();
    m_core.Created();
    m_view->installEventFilter(this);

    connect(m_view.get(), &CPAVOLINEView::ContextMenuRequested, this, &CMainFrame::OnContextMenu);
    connect(m_view.get(), &QWindow::screenChanged, this, [this] { m_core.Scale(m_system->Ratio()); });
    m_afterMap.setSingleShot(true);
    connect(&m_afterMap, &QTimer::timeout, this, [this] {
        m_system->AfterMap(m_bToolWindow);
        m_core.Shown();
    });
    m_releaseSize.setSingleShot(true);
    connect(&m_releaseSize, &QTimer::timeout, this, &CMainFrame::ReleaseSize);
    // The clock is neither maximised nor iconified (without a taskbar
    // button it could not be found again), whatever a window manager
    // offers; undone once the window manager's change is done.
    m_showNormally.setSingleShot(true);
    connect(&m_showNormally, &QTimer::timeout, this, [this] { m_view->setWindowStates(Qt::WindowNoState); });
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
        m_core.Seen(State());
        break;
    }
    case QEvent::Move:
        m_core.Seen(State());
        break;
    case QEvent::Show:
        m_afterMap.start(0);
        break;
    case QEvent::Expose:
        // After the view has drawn the frame this event asks for.
        if (m_view->isExposed() && m_view->minimumSize() == m_view->maximumSize())
            m_releaseSize.start(0);
        if (m_view->isExposed())
            m_core.Exposed();
        break;
    case QEvent::Close:
        if (!std::exchange(m_bDestroyed, true))
            SaveGeometry();
        emit Closed();
        break;
    case QEvent::WindowStateChange:
        if ((m_view->windowStates() & kNotNormal) != 0)
            m_showNormally.start(0);
        break;
    default:
        break;
    }
    return false;
}

void CMainFrame::PreCreateWindow()
{
    const WindowRect opened = m_core.Open(ReadStoredFrameRect(), m_system->Ratio(), m_copy.Number());
    // The renderer takes its threads for the window as it opens, as the
    // window is first made.
    ChooseRendererThreads(opened.width, opened.height);
    m_bToolWindow = ReadSetting(Setting::NoToolWindow) == 0;
    m_view->setFlags(Qt::FramelessWindowHint | (m_bToolWindow ? Qt::Tool : Qt::Window));
    m_view->setTitle(QStringLiteral(PRODUCT_NAME));
    m_view->setMinimumSize(QSize(kMinFrameWidth, kMinFrameHeight));
    // The exact place follows once the window is mapped.
    m_system->Prepare(opened);
}

void CMainFrame::ReleaseSize()
{
    m_view->setMinimumSize(QSize(kMinFrameWidth, kMinFrameHeight));
    m_view->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    m_system->SizeHintsWritten();
}

void CMainFrame::OnContextMenu(QPoint global, bool extended)
{
    if (QMenu* menu = m_menuOf ? m_menuOf(extended) : nullptr)
        menu->exec(global);
}

// The window takes, before the view, the left presses the view does not
// (a plain press moves or sizes the window), and the moves and the release
// of such a press. Returns whether it took the event.
bool CMainFrame::OnPointer(const QMouseEvent* event)
{
    const Qt::MouseButtons buttons = event->buttons();
    const Qt::KeyboardModifiers keys = event->modifiers();
    const bool viewTakes = ViewTakesPointer({buttons.testFlag(Qt::RightButton), buttons.testFlag(Qt::MiddleButton),
                                             keys.testFlag(Qt::ControlModifier), keys.testFlag(Qt::ShiftModifier)});
    const DevicePoint at = m_system->ToDevice(event->globalPosition());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return event->button() == Qt::LeftButton && m_core.Press(at, viewTakes);
    case QEvent::MouseMove:
        if (buttons == Qt::NoButton)
            m_core.Hover(at, viewTakes);
        return m_core.Move(at);
    case QEvent::MouseButtonRelease:
        return event->button() == Qt::LeftButton && m_core.Release();
    default:
        return false;
    }
}

WindowState CMainFrame::State() const
{
    return (m_view->windowStates() & kNotNormal) != 0 ? WindowState::Maximised : WindowState::Normal;
}

void CMainFrame::SaveGeometry()
{
    m_core.Seen(State());
    StoreChosen();
}

void CMainFrame::StoreChosen()
{
    // On the saving thread: the program finishes it before it ends, and
    // it tells its failure itself.
    if (std::vector<SettingValue> values = m_core.Values(); !values.empty())
        SaveSettingsLater(std::move(values));
}
