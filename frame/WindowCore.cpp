#include "frame/WindowCore.h"

#include "frame/FrameHitTest.h"
#include "frame/FrameStyle.h"
#include "frame/RoundRectRegion.h"

#include <algorithm>

namespace {

// The stored option's range: a window of alpha 0 could not be found again.
constexpr int kMinAlpha = 1;
constexpr int kMaxAlpha = 255;

} // namespace

CWindowCore::CWindowCore(CWindowPort& port, WindowSystemKind kind)
    : m_port(port), m_kind(kind), m_keeper(WindowRect{}, false, kind.knowsPlace, {}),
      m_drag({[this](const WindowRect& r) { m_port.Place(r); },
              [this](bool sizes, DevicePoint at) { return m_port.HandOver(sizes, at); }, [this] { m_port.TakeBack(); }}),
      m_alpha(DefOf(Setting::Opacity).defaultValue)
{}

WindowRect CWindowCore::Open(const StoredFrameRect& stored, double scale, int copy)
{
    m_scale = scale;
    const WindowRect users = UsersFrameRect(stored, scale);
    const std::vector<ScreenArea> screens = m_port.Screens();
    m_opened = RestoredFrameRect(users, screens, Limits());
    // A later copy opens beside the first, where the window system lets the
    // clock choose its place, and stores nothing.
    const bool beside = copy > 0 && m_kind.knowsPlace;
    if (beside)
        m_opened = BesideFrameRect(m_opened, copy, screens, Scaled(kCopyGap));
    CGeometryKeeper::Port keeperPort{[this](std::vector<SettingValue> values) { m_port.Save(std::move(values)); },
                                     [this](const std::string& reason) { m_port.Tell(reason); },
                                     [this](std::optional<Ms> ms) { m_port.Arm(CoreTimer::Store, ms); }};
    // Fitted to the screens, the user's rectangle stays the stored one.
    m_keeper = CGeometryKeeper(users, beside, m_kind.knowsPlace, std::move(keeperPort));
    return m_opened;
}

void CWindowCore::Created()
{
    const WindowRect r = m_port.Geometry();
    Reshape(r.width, r.height);
    m_port.Opacity(m_alpha);
}

void CWindowCore::Shown()
{
    m_port.Arm(CoreTimer::Placing, CChosenGeometry::kPlacingMs);
    m_port.Fixed(Locked());
    m_port.PutInLayer(m_layer);
    Exposed();
}

void CWindowCore::Exposed()
{
    if (m_kind.knowsPlace && m_keeper.Opening() && m_port.Geometry() != m_opened)
        m_port.Place(m_opened);
}

void CWindowCore::Due(CoreTimer timer)
{
    switch (timer) {
    case CoreTimer::Store:
        m_keeper.Due(m_port.Now());
        break;
    case CoreTimer::Placing:
        if (m_keeper.Opening())
            m_keeper.Settled(m_port.Geometry());
        m_port.Settled();
        break;
    case CoreTimer::Follow:
        // The window manager carries the drag and tells nothing until it is
        // over (openbox): where the window stands is looked at meanwhile,
        // and the drag is over once the button is let go.
        Seen(WindowState::Normal);
        if (!m_port.ButtonHeld())
            m_drag.Forget();
        DragChanged();
        break;
    }
}

bool CWindowCore::Press(DevicePoint at, bool viewTakes)
{
    if (viewTakes) {
        Lost();
        return false;
    }
    const WindowRect r = m_port.Geometry();
    // A window system may hand the window presses beside its shape (a
    // compositor given no input region): they move and size nothing.
    if (!PressOnWindow(r, at, Scaled(kCornerZone), Scaled(kRegionInset), Scaled(kCornerEllipse))) {
        Lost();
        return true;
    }
    m_keeper.Pressed(r);
    m_drag.Press(r, at, Scaled(kCornerZone), Locked());
    DragChanged();
    return true;
}

bool CWindowCore::Move(DevicePoint at)
{
    if (!m_drag.Holds())
        return false;
    m_drag.Move(at, Scaled(kDragThreshold), Limits());
    DragChanged();
    return true;
}

void CWindowCore::Hover(DevicePoint at, bool viewTakes)
{
    const bool sizes = m_drag.Holds() ? m_drag.Sizes() : PressSizes(m_port.Geometry(), at, Scaled(kCornerZone));
    m_port.CornerCursor(!viewTakes && !Locked() && sizes);
}

bool CWindowCore::Release()
{
    if (!m_drag.Holds())
        return false;
    const bool tap = m_drag.Release();
    DragChanged();
    if (tap)
        m_port.ShowDate();
    return true;
}

void CWindowCore::Lost()
{
    m_drag.Forget();
    DragChanged();
}

void CWindowCore::SystemLoop(bool in)
{
    m_systemLoop = in;
    m_systemSizes = false;
    DragChanged();
}

void CWindowCore::SystemSizes()
{
    m_systemSizes = m_systemLoop;
}

void CWindowCore::DragChanged()
{
    // What the window does while it follows the pointer here (or in the
    // system's own loop) is stored once it is let go.
    m_keeper.Hold(m_drag.MovesItself() || m_systemLoop, m_port.Now());
    const bool follow = m_drag.Handed() && m_kind.knowsPlace;
    m_port.Arm(CoreTimer::Follow, follow ? std::optional<Ms>(CFrameDrag::kFollowMs) : std::nullopt);
}

void CWindowCore::Seen(WindowState state)
{
    const WindowRect r = m_port.Geometry();
    Reshape(r.width, r.height);
    if (r.width > kMaxFrameSide || r.height > kMaxFrameSide) {
        // Beyond every screen and every renderer: a window manager's
        // mistake. Back to the user's rectangle.
        const WindowRect fitted = RestoredFrameRect(m_keeper.Chosen(), m_port.Screens(), Limits());
        m_keeper.Imposed(fitted);
        m_port.Place(fitted);
        return;
    }
    const bool sizes = m_drag.Holds() ? m_drag.Sizes() : m_systemSizes;
    m_keeper.Seen(r, state, sizes ? Change::UsersSize : Change::Any, m_port.Now());
}

void CWindowCore::Rescaled(double scale, const WindowRect& suggested)
{
    m_scale = scale;
    m_shapedWidth = -1;
    m_port.Place(suggested);
    const WindowRect r = m_port.Geometry();
    Reshape(r.width, r.height);
    m_keeper.Rescaled(r, m_port.Now());
}

void CWindowCore::Scale(double scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    m_shapedWidth = -1;
    const WindowRect r = m_port.Geometry();
    Reshape(r.width, r.height);
}

void CWindowCore::Saved(bool saved, const std::string& reason)
{
    m_keeper.Saved(saved, reason, m_port.Now());
}

void CWindowCore::SetLocked(bool locked)
{
    if (locked == Locked())
        return;
    m_keeper.Lock(locked);
    m_port.Fixed(locked);
    if (locked)
        m_port.CornerCursor(false);
}

void CWindowCore::SetLayer(Layer layer)
{
    if (layer == m_layer)
        return;
    m_layer = layer;
    m_port.PutInLayer(layer);
}

void CWindowCore::SetOpacity(int alpha)
{
    alpha = std::clamp(alpha, kMinAlpha, kMaxAlpha);
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    m_port.Opacity(alpha);
}

void CWindowCore::LayerSeen(Layer layer)
{
    if (layer == m_layer)
        return;
    m_layer = layer;
    m_port.LayerChosen(layer);
}

int CWindowCore::Scaled(int length) const
{
    return ScaledLength(length, m_scale);
}

FrameLimits CWindowCore::Limits() const
{
    return ScaledLimits(m_scale);
}

std::vector<WindowRect> CWindowCore::ShapeOf(int width, int height) const
{
    const int inset = Scaled(kRegionInset);
    const int ellipse = Scaled(kCornerEllipse);
    return RowBands(RoundRectRows(inset, inset, width - inset, height - inset, ellipse, ellipse));
}

void CWindowCore::Reshape(int width, int height)
{
    if (width == m_shapedWidth && height == m_shapedHeight)
        return;
    m_shapedWidth = width;
    m_shapedHeight = height;
    m_port.Shape(ShapeOf(width, height));
}
