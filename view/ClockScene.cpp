#include "view/ClockScene.h"

#include "face/ElementReach.h"
#include "face/FaceLayout.h"
#include "face/FaceRules.h"
#include "face/GlyphBuilders.h"
#include "view/CameraLimits.h"

#include <GL/glu.h>

#include <algorithm>
#include <tuple>

namespace {

// Set while a frame is being drawn: a frame asked for meanwhile (a paint or
// a drag arriving from inside the one being drawn) is refused.
int s_bRendering = 0;

constexpr GLfloat kLightDiffuse[] = {0.1f, 0.1f, 0.1f, 1.0f};
constexpr GLfloat kLightSpecular[] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr GLfloat kLightAmbient[] = {0.5f, 0.5f, 0.5f, 1.0f};
// The 24-hour board: 33 face units wide instead of 30.
constexpr GLfloat kWideBoardScale = 16.5f / 15.0f;

} // namespace

CClockScene::~CClockScene()
{
    DeleteElements();
}

void CClockScene::DeleteElements()
{
    m_pFloor.reset();
    m_pMinOne.reset();
    m_pMinTen.reset();
    m_pHourOne.reset();
    m_pHourTen.reset();
    m_pColon.reset();
    m_pSecBar.reset();
    m_pPmMark.reset();
}

void CClockScene::InitGL(int clientWidth, int clientHeight)
{
    m_rcClient = {0, 0, clientWidth, clientHeight};
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    m_dFovY = 50.0;
    m_dAspect = 1.0;
    m_dNear = 1.0;
    m_dFar = 20.0;
    m_fDistance = 7.0f;
    ReloadColors();
    SetPerspective();
    glLightfv(GL_LIGHT0, GL_DIFFUSE, kLightDiffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, kLightSpecular);
    glLightfv(GL_LIGHT0, GL_AMBIENT, kLightAmbient);
    glMatrixMode(GL_MODELVIEW);

    BuildGlyphLists();

    // Created in the order of the layout, the floor board first.
    std::unique_ptr<CSegmentMgr>* const fields[] = {&m_pFloor,   &m_pMinOne, &m_pMinTen, &m_pHourOne,
                                                    &m_pHourTen, &m_pColon,  &m_pSecBar, &m_pPmMark};
    for (std::size_t i = 0; i < kFaceLayout.size(); ++i)
        *fields[i] = CreateFaceElement(kFaceLayout[i], this);
}

void CClockScene::SetPerspective()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(m_dFovY, m_dAspect, m_dNear, m_dFar);
}

void CClockScene::ReloadColors()
{
    std::tie(m_crSegment, m_crBoard) = m_source.colors();
}

void CClockScene::SetMaterial(COLORREF color)
{
    const std::array<float, 4> rgba = ColorToRgba(color, 1.0f);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, rgba.data());
    glMaterialfv(GL_FRONT, GL_SPECULAR, rgba.data());
    glColor4fv(rgba.data());
}

void CClockScene::RenderScene()
{
    if (s_bRendering != 0 || !Ready())
        return;
    RenderFrame(m_source.time(), m_source.shadow(), SourceHourCycle(), std::nullopt);
}

void CClockScene::RenderChanges()
{
    if (s_bRendering != 0 || !Ready())
        return;
    const SYSTEMTIME time = m_source.time();
    const bool shadow = m_source.shadow();
    const HourCycle cycle = SourceHourCycle();
    const FrameKey key = KeyAt(time, shadow, cycle);
    if (m_lastFrame && key == *m_lastFrame)
        return; // the picture on the screen
    std::optional<PixelRect> part;
    if (m_presentPart && m_lastFrame && m_wholeFramesDue == 0)
        part = ChangedPart(*m_lastFrame, key);
    if (!part || (part->width > 0 && part->height > 0))
        RenderFrame(time, shadow, cycle, part);
    else
        m_lastFrame = key; // what changed lies off the screen
}

void CClockScene::RenderFrame(const SYSTEMTIME& time, bool shadow, HourCycle cycle,
                              const std::optional<PixelRect>& part)
{
    s_bRendering = 1;
    m_hourCycle = cycle;
    if (part) {
        // Every pixel of the part as the whole frame draws it: cleared,
        // then everything drawn over it.
        glEnable(GL_SCISSOR_TEST);
        glScissor(part->x, part->y, part->width, part->height);
    }
    DrawPicture(time, shadow);
    if (part)
        glDisable(GL_SCISSOR_TEST);
    glFinish();
    if (part)
        m_presentPart(*part);
    else if (m_present)
        m_present();
    if (!part && m_wholeFramesDue > 0)
        --m_wholeFramesDue;
    m_lastFrame = KeyAt(time, shadow, cycle);
    s_bRendering = 0;
}

void CClockScene::DrawPicture(const SYSTEMTIME& time, bool shadow)
{
    glClearColor(0.0f, 0.0f, 0.0f, 0.8f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    // With shadows the light is directional along the view axis (the shadow
    // projection needs that); without, a point light at the clock's pivot.
    // Set under the identity, so it stays fixed relative to the eye.
    m_lightPos = {0.0f, 0.0f, -m_fDistance, shadow ? 0.0f : 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, m_lightPos.data());
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);

    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -m_fDistance);
    m_fRotY = LimitAngle(m_fRotY);
    glRotatef(m_fRotY, 0.0f, 1.0f, 0.0f);
    m_fRotX = LimitAngle(m_fRotX);
    glRotatef(m_fRotX, 1.0f, 0.0f, 0.0f);
    m_fTransX = LimitShift(m_fTransX, kShiftBoundX);
    m_fTransY = LimitShift(m_fTransY, kShiftBoundY);
    glTranslatef(m_fTransX, m_fTransY, 0.0f);
    glScalef(0.3f, 0.3f, 0.3f); // from here on, face units

    glPushMatrix();
    SetMaterial(m_crBoard);
    // A 24-hour face shows a 2 in the hours' tens, whose cell reaches past
    // the board's left edge (a 12-hour face only ever shows its 1 there):
    // the board grows on both sides to hold it.
    if (m_hourCycle == HourCycle::TwentyFour)
        glScalef(kWideBoardScale, 1.0f, 1.0f);
    m_pFloor->Draw(nullptr);
    glPopMatrix();

    glPushMatrix();
    glTranslatef(0.0f, 0.0f, 1.0f); // the elements stand one unit before the board
    if (const float shift = ElementsShift(m_hourCycle); shift != 0.0f)
        glTranslatef(shift, 0.0f, 0.0f);
    SetMaterial(m_crSegment);
    const CSegmentMgr* const timeBound[] = {m_pMinOne.get(), m_pMinTen.get(), m_pHourOne.get(), m_pHourTen.get(),
                                            m_pColon.get(),  m_pSecBar.get(), m_pPmMark.get()};
    if (shadow)
        for (const CSegmentMgr* element : timeBound)
            element->DrawShadow(&time);
    for (const CSegmentMgr* element : timeBound)
        element->Draw(&time);
    glPopMatrix();
    glPopMatrix();
}

std::optional<PixelRect> CClockScene::ChangedPart(const FrameKey& before, const FrameKey& now) const
{
    // Anything but what the time-bound elements show changes every pixel.
    if (before.cycle != now.cycle || before.shadow != now.shadow || before.segment != now.segment ||
        before.board != now.board || !std::equal(std::begin(before.camera), std::end(before.camera), now.camera))
        return std::nullopt;
    const FacePlacement placement{{now.camera[0], now.camera[1], now.camera[2], now.camera[3]},
                                  m_rcClient.right - m_rcClient.left,
                                  m_rcClient.bottom - m_rcClient.top,
                                  m_dFovY,
                                  m_dAspect,
                                  m_dNear,
                                  m_dFar,
                                  m_fDistance,
                                  now.shadow,
                                  ElementsShift(now.cycle)};
    // One rectangle round all that changed: one present, one trip to the
    // display server.
    PixelRect part{0, 0, 0, 0};
    for (const FaceSlot& slot : kFaceLayout) {
        std::vector<Vertex2> reach;
        switch (slot.element) {
        case FaceElement::Floor:
            break;
        case FaceElement::MinOne:
        case FaceElement::MinTen:
        case FaceElement::HourOne:
        case FaceElement::HourTen:
            if (before.digits[slot.type - 1] != now.digits[slot.type - 1])
                reach = ElementReach(slot.element);
            break;
        case FaceElement::Colon:
        case FaceElement::PmMark:
            if (slot.element == FaceElement::Colon ? before.colon != now.colon : before.pm != now.pm)
                reach = ElementReach(slot.element);
            break;
        case FaceElement::SecBar:
            // Only the bars that came or went.
            reach = BarReach(std::min(before.bars, now.bars), std::max(before.bars, now.bars));
            break;
        }
        if (!reach.empty())
            part = Bounding(part, ReachDamage(reach, placement));
    }
    // Much of the window is drawn at once.
    if (2LL * part.width * part.height > static_cast<long long>(placement.width) * placement.height)
        return std::nullopt;
    return part;
}

HourCycle CClockScene::SourceHourCycle() const
{
    return m_source.hour24 && m_source.hour24() ? HourCycle::TwentyFour : HourCycle::Twelve;
}

CClockScene::FrameKey CClockScene::KeyAt(const SYSTEMTIME& time, bool shadow, HourCycle cycle) const
{
    FrameKey key{};
    for (int type = 1; type <= 4; ++type)
        key.digits[type - 1] = DigitForType(type, time, cycle, m_reads).value_or(-1);
    key.colon = ColonLit(time, m_reads);
    key.bars = BarCount(time);
    key.pm = PmMarkLit(time, cycle, m_reads);
    key.cycle = cycle;
    key.shadow = shadow;
    key.segment = m_crSegment;
    key.board = m_crBoard;
    key.camera[0] = LimitAngle(m_fRotY);
    key.camera[1] = LimitAngle(m_fRotX);
    key.camera[2] = LimitShift(m_fTransX, kShiftBoundX);
    key.camera[3] = LimitShift(m_fTransY, kShiftBoundY);
    return key;
}

bool CClockScene::NeedsFrame() const
{
    if (!m_lastFrame)
        return true;
    return !(KeyAt(m_source.time(), m_source.shadow(), SourceHourCycle()) == *m_lastFrame);
}

void CClockScene::OnSize(int cx, int cy)
{
    if (cy <= 0 || !Ready())
        return;
    glViewport(0, 0, cx, cy);
    if (m_rcClient.right > cx || m_rcClient.bottom > cy) {
        if (m_repaintNow)
            m_repaintNow();
    }
    m_rcClient.bottom = cy;
    m_rcClient.right = cx;
    m_dAspect = static_cast<double>(cx) / static_cast<double>(cy);
    SetPerspective();
    glMatrixMode(GL_MODELVIEW);
    // The next frame is a new picture whatever it shows: the repaint of a
    // shrink above drew with the old projection. And the one after it: a
    // window system may give the frame after a new size a buffer of the old
    // one (Mesa's software renderer learns a window's size only at a swap),
    // which a frame drawn in part would leave on the screen.
    m_lastFrame.reset();
    m_wholeFramesDue = 2;
}

bool CClockScene::OnPointerMove(ClientPoint& last, ClientPoint point, bool leftButton, bool control, bool shift)
{
    Camera camera = GetCamera();
    if (!ApplyPointerMove(camera, last, point, leftButton, control, shift))
        return false;
    SetCamera(camera);
    return true;
}
