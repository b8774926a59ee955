#pragma once

#include "face/FaceView.h"
#include "face/SegmentMgr.h"
#include "view/Camera.h"
#include "view/FrameDamage.h"
#include "view/PointerRules.h"
#include "view/SceneSource.h"
#include "platform/LocalTime.h"
#include "platform/ColorRef.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

// Everything of the clock view that happens between a current GL context
// and a finished frame: set-up, the frame routine, resizing. It runs on any
// current context (the window's, a headless one, the recording stand-in).
class CClockScene final : public CFaceView {
public:
    struct Rect {
        int left, top, right, bottom;
    };

    CClockScene() = default;
    ~CClockScene() override;
    CClockScene(const CClockScene&) = delete;
    CClockScene& operator=(const CClockScene&) = delete;

    // What it shows besides the camera; the stored settings and the local
    // time unless set.
    void SetSource(SceneSource source) { m_source = std::move(source); }
    // The hours as the program's options have them now.
    void SetHour24Source(std::function<bool()> hour24) { m_source.hour24 = std::move(hour24); }

    // GL start-up on the current context for a client area of the given
    // size: depth test, projection values, colours from the source,
    // projection, light colours, glyph lists, then the eight elements.
    void InitGL(int clientWidth, int clientHeight);
    bool Ready() const { return m_pFloor != nullptr; }

    // Draws and presents one frame; a call while a frame is being drawn
    // returns at once. Does nothing before InitGL.
    void RenderScene();
    // The same frame where it would change the picture (NeedsFrame), but
    // where the window presents parts of one (SetPresentPart) and nothing
    // has changed since the last frame but what some time-bound elements
    // show, only the rectangle they cover is drawn (the frame routine
    // under a scissor) and presented: the picture on the screen is the
    // whole frame's, pixel for pixel. The settings are read once for both.
    void RenderChanges();

    // Keeps viewport and projection in step with the client area; a window
    // that shrank is repainted at once, before the projection is rebuilt.
    void OnSize(int cx, int cy);

    void ReloadColors();

    // Whether a frame drawn now would differ from the last one presented:
    // the glyphs the time shows, the shadow switch, the colours, the camera.
    // The timer skips frames that would repeat the picture on screen.
    bool NeedsFrame() const;

    // Presents the finished frame (swaps buffers); none for headless use.
    void SetPresent(std::function<void()> present) { m_present = std::move(present); }
    // Presents that rectangle of the frame drawn (copied from the back
    // buffer to the screen); unset where the window presents whole frames
    // only.
    using PresentPart = std::function<void(const PixelRect&)>;
    void SetPresentPart(PresentPart present) { m_presentPart = std::move(present); }
    // Repaints at once (the window's immediate repaint on shrinking).
    void SetRepaintNow(std::function<void()> repaint) { m_repaintNow = std::move(repaint); }

    // The camera, changed by pointer drags without limit; every frame
    // applies the limits and writes the limited values back.
    Camera GetCamera() const { return {m_fRotY, m_fRotX, m_fTransX, m_fTransY}; }
    void SetCamera(const Camera& camera)
    {
        m_fRotY = camera.yaw;
        m_fRotX = camera.pitch;
        m_fTransX = camera.shiftX;
        m_fTransY = camera.shiftY;
    }
    // A pointer move over the view, from `last` (which follows the
    // pointer): a Ctrl- or Shift-drag turns or shifts the camera. True when
    // it changed, and the view draws again.
    bool OnPointerMove(ClientPoint& last, ClientPoint point, bool leftButton, bool control, bool shift);
    // Back to the view the clock starts with: no turn, no shift.
    void ResetCamera() { SetCamera(Camera{}); }

    std::array<float, 4> GetLightPos() const override { return m_lightPos; }
    COLORREF GetSegmentColor() const override { return m_crSegment; }
    HourCycle GetHourCycle() const override { return m_hourCycle; }
    FaceReads GetFaceReads() const override { return m_reads; }
    // The face reads the date instead of the time, or the time again.
    void ShowDate(bool shown) { m_reads = shown ? FaceReads::Date : FaceReads::Time; }
    COLORREF GetBoardColor() const { return m_crBoard; }
    const Rect& ClientRect() const { return m_rcClient; }
    double Aspect() const { return m_dAspect; }

private:
    float m_fRotY = 0.0f;   // yaw, degrees
    float m_fRotX = 0.0f;   // pitch, degrees
    float m_fTransX = 0.0f; // world units along the turned clock's x
    float m_fTransY = 0.0f; // world units along the turned clock's y

    Rect m_rcClient{0, 0, 0, 0};
    double m_dFovY = 0.0;
    double m_dAspect = 0.0;
    double m_dNear = 0.0;
    double m_dFar = 0.0;
    float m_fDistance = 0.0f;
    std::array<float, 4> m_lightPos{0.0f, 0.0f, 0.0f, 0.0f};
    COLORREF m_crSegment = 0;
    COLORREF m_crBoard = 0;
    HourCycle m_hourCycle = HourCycle::Twelve; // of the frame being drawn
    FaceReads m_reads = FaceReads::Time;

    // Everything a frame's picture depends on, but the window's size.
    struct FrameKey {
        int digits[4];
        bool colon;
        int bars;
        bool pm;
        HourCycle cycle; // the 24-hour board is wider, also where the digits agree
        bool shadow;
        COLORREF segment;
        COLORREF board;
        float camera[4];
        bool operator==(const FrameKey&) const = default;
    };
    FrameKey KeyAt(const SYSTEMTIME& time, bool shadow, HourCycle cycle) const;
    HourCycle SourceHourCycle() const;
    // What of the picture changes from the frame `before` to `now`: the
    // rectangle to draw again (empty where nothing shows a change), or
    // nullopt where the whole frame is due.
    std::optional<PixelRect> ChangedPart(const FrameKey& before, const FrameKey& now) const;
    // One frame of the moment, whole or only `part` of it.
    void RenderFrame(const SYSTEMTIME& time, bool shadow, HourCycle cycle, const std::optional<PixelRect>& part);
    void DrawPicture(const SYSTEMTIME& time, bool shadow);

    void SetPerspective();
    static void SetMaterial(COLORREF color);
    void DeleteElements();

    std::unique_ptr<CSegmentMgr> m_pMinOne;
    std::unique_ptr<CSegmentMgr> m_pMinTen;
    std::unique_ptr<CSegmentMgr> m_pHourOne;
    std::unique_ptr<CSegmentMgr> m_pHourTen;
    std::unique_ptr<CSegmentMgr> m_pColon;
    std::unique_ptr<CSegmentMgr> m_pSecBar;
    std::unique_ptr<CSegmentMgr> m_pPmMark;
    std::unique_ptr<CSegmentMgr> m_pFloor;

    SceneSource m_source = SceneSource::Stored();
    std::optional<FrameKey> m_lastFrame; // of the last frame presented
    int m_wholeFramesDue = 0;            // before one may be drawn in part
    std::function<void()> m_present;
    PresentPart m_presentPart;
    std::function<void()> m_repaintNow;
};
