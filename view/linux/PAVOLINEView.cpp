#include "view/linux/PAVOLINEView.h"

#include "platform/ProductName.h"
#include "platform/linux/HeadlessContext.h"
#include "view/ViewText.h"
#include "view/linux/BackingStorePresenter.h"
#include "view/linux/GlxDrawable.h"
#include "view/linux/GlxWindowContext.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QGuiApplication>
#include <QResizeEvent>

#include <algorithm>
#include <cstdio>

#include <GL/gl.h>
#include <xcb/xcb.h>

namespace {

// 24-bit colour without alpha (the window system blends the whole window;
// see DrawTranslucent for where it cannot), a 32-bit depth buffer where the driver has one (else the
// deepest it has), double buffered, no stencil, and the fixed-function
// pipeline of a compatibility profile.
QSurfaceFormat ClockFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(0);
    format.setDepthBufferSize(32);
    format.setStencilBufferSize(0);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    return format;
}

Display* X11Display()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->display() : nullptr;
}

} // namespace

CPAVOLINEView::CPAVOLINEView(QWindow* parent) : QWindow(parent)
{
    setFormat(ClockFormat());
    connect(&m_timer, &CHalfSecondTimer::Tick, this, &CPAVOLINEView::OnTimer);
    m_scene.SetPresent([this] {
        const QSize pixels = PixelSize();
        const PixelRect whole{0, 0, pixels.width(), pixels.height()};
        if (m_offscreen) {
            PresentOffscreen(whole);
            return;
        }
        if (m_translucent)
            ApplyTranslucency(whole);
        if (m_glx)
            m_glx->SwapBuffers();
        else
            m_context->swapBuffers(this);
        m_swapped = true;
    });
    m_scene.SetRepaintNow([this] { RenderScene(); });
    m_dateShown.setSingleShot(true);
    m_dateShown.setInterval(kDateShownMs);
    connect(&m_dateShown, &QTimer::timeout, this, [this] {
        m_scene.ShowDate(false);
        RenderScene();
    });
}

void CPAVOLINEView::ShowDateAWhile()
{
    m_scene.ShowDate(true);
    m_dateShown.start();
    RenderScene();
}

CPAVOLINEView::~CPAVOLINEView()
{
    OnDestroy();
}

void CPAVOLINEView::DrawTranslucent()
{
    m_translucent = true;
    QSurfaceFormat withAlpha = requestedFormat();
    withAlpha.setAlphaBufferSize(8);
    setFormat(withAlpha);
}

void CPAVOLINEView::SetAlpha(double alpha)
{
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    if (m_translucent)
        RenderScene();
}

void CPAVOLINEView::SetVisibleRegion(const QRegion& region)
{
    m_visible = region;
}

void CPAVOLINEView::ApplyTranslucency(const PixelRect& part)
{
    // The surface's colours are taken as premultiplied by its alpha: one
    // pass over the part multiplies them by the alpha, a second writes the
    // alpha alone; what lies outside the visible region is cleared.
    const QSize pixels = PixelSize();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glEnable(GL_SCISSOR_TEST);
    glScissor(part.x, part.y, part.width, part.height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, pixels.width(), pixels.height(), 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    const auto alpha = static_cast<GLfloat>(m_alpha);
    glColor4f(0.0f, 0.0f, 0.0f, alpha);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_SRC_ALPHA);
    glRecti(0, 0, pixels.width(), pixels.height());
    glDisable(GL_BLEND);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glRecti(0, 0, pixels.width(), pixels.height());
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
    for (const QRect& r : QRegion(QRect(QPoint(0, 0), pixels)).subtracted(m_visible))
        glRecti(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

void CPAVOLINEView::PresentOffscreen(const PixelRect& part)
{
    if (m_translucent)
        ApplyTranslucency(part);
    const QSize pixels = PixelSize();
    m_presenter->Present(part, pixels.width(), pixels.height());
}

void CPAVOLINEView::OnCreate()
{
    // On X11 the view makes its own context (see CGlxWindowContext) for a
    // window of the screen's own visual; Qt's would open the driver a
    // second time, on Qt's connection, for nothing. On Wayland it draws
    // off-screen where the driver can, and puts what changed on the window
    // through Qt's backing store (CBackingStorePresenter). Else in a context
    // of Qt's, whole frames (none on a platform that shows no one a window).
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (wayland && qgetenv("QUORVANDE_GL_FAILURE") != "choose") {
        auto offscreen = std::make_unique<CHeadlessContext>();
        const QSize pixels = PixelSize();
        std::string error;
        if (offscreen->Create(std::max(pixels.width(), 1), std::max(pixels.height(), 1), &error))
            m_offscreen = std::move(offscreen);
    }
    setSurfaceType(X11Display() != nullptr || m_offscreen ? QSurface::RasterSurface : QSurface::OpenGLSurface);
    create();
    if (m_offscreen)
        m_presenter = std::make_unique<CBackingStorePresenter>(this);
    InitGL();
}

QSize CPAVOLINEView::PixelSize() const
{
    return m_pixels.isEmpty() ? size() * devicePixelRatio() : m_pixels;
}

bool CPAVOLINEView::SetupPixelFormat()
{
    // "choose" or "set" lets a test take the path of a machine without
    // usable OpenGL.
    const QByteArray forced = qgetenv("QUORVANDE_GL_FAILURE");
    const char* failure = nullptr;
    if (forced == "choose") {
        failure = GL_CHOOSE_FAILED;
    } else if (Display* x11 = X11Display()) {
        CGlxWindowContext::Failure step = CGlxWindowContext::Failure::Nothing;
        m_glx = CGlxWindowContext::Create(x11, winId(), step);
        if (step == CGlxWindowContext::Failure::Choose)
            failure = GL_CHOOSE_FAILED;
        else if (step == CGlxWindowContext::Failure::Set)
            failure = GL_SET_FAILED;
    } else if (!m_offscreen) {
        m_context = std::make_unique<QOpenGLContext>();
        m_context->setFormat(requestedFormat());
        if (!m_context->create())
            failure = GL_CHOOSE_FAILED;
        else if (!m_context->makeCurrent(this))
            failure = GL_SET_FAILED;
    }
    if (failure == nullptr && forced == "set")
        failure = GL_SET_FAILED;
    if (failure == nullptr)
        return true;
    m_glx.reset();
    m_context.reset();
    m_presenter.reset();
    m_offscreen.reset();
    // Also on standard error, for whoever started the clock from a terminal.
    std::fprintf(stderr, "quorvande: %s\n", failure);
    if (m_bFailureBox)
        QMessageBox(QMessageBox::NoIcon, QStringLiteral(PRODUCT_NAME), QString::fromLatin1(failure), QMessageBox::Ok)
            .exec();
    return false;
}

void CPAVOLINEView::InitGL()
{
    if (!SetupPixelFormat())
        return;
    const QSize pixels = PixelSize();
    m_scene.InitGL(pixels.width(), pixels.height());
    if (m_offscreen) {
        m_scene.SetPresentPart([this](const PixelRect& part) { PresentOffscreen(part); });
    } else if (CClockScene::PresentPart copy = !m_translucent ? GlxPartialPresent() : nullptr) {
        // A surface translucent by the view's own drawing is presented whole.
        m_scene.SetPresentPart([this, copy](const PixelRect& part) {
            copy(part);
            m_swapped = false;
        });
    }
    GLint dims[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    m_maxSide = std::min(dims[0], dims[1]);
    m_timer.Start();
}

bool CPAVOLINEView::FitsRenderer() const
{
    const QSize pixels = PixelSize();
    return pixels.width() <= m_maxSide && pixels.height() <= m_maxSide;
}

bool CPAVOLINEView::CanDraw() const
{
    // Drawing into a window that is not on screen is wasted work.
    if (!HasOpenGl() || !isExposed() || !FitsRenderer())
        return false;
    // After a swap the renderer takes the window's size afresh, from the
    // display server, as the next frame begins: a size beyond what it can
    // take (a window manager's mistake) may be the server's already before
    // the clock has heard of it, and would end the clock. Asked then only.
    if (!m_swapped)
        return true;
    const auto size = GlxDrawableSize();
    return !size || (size->first <= m_maxSide && size->second <= m_maxSide);
}

void CPAVOLINEView::OnDestroy()
{
    m_timer.Stop();
    m_presenter.reset();
    m_offscreen.reset();
    m_glx.reset();
    if (m_context) {
        m_context->doneCurrent();
        m_context.reset();
    }
}

void CPAVOLINEView::RenderScene()
{
    if (CanDraw())
        m_scene.RenderScene();
}

void CPAVOLINEView::OnTimer()
{
    // A tick draws what changed: nothing where the picture on screen stays
    // (a frozen clock's; the colon changes at every half second).
    if (CanDraw())
        m_scene.RenderChanges();
}

void CPAVOLINEView::ReloadColors()
{
    m_scene.ReloadColors();
}

void CPAVOLINEView::ResetCamera()
{
    m_scene.ResetCamera();
    RenderScene();
}

void CPAVOLINEView::exposeEvent(QExposeEvent* /*event*/)
{
    OnDraw();
}

void CPAVOLINEView::OnDraw()
{
    RenderScene();
}

bool CPAVOLINEView::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    if (m_glx && eventType == "xcb_generic_event_t") {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* client = static_cast<const xcb_client_message_event_t*>(message);
            m_glx->OnClientMessage(client->type, client->data.data32);
        }
    }
    return QWindow::nativeEvent(eventType, message, result);
}

void CPAVOLINEView::resizeEvent(QResizeEvent* /*event*/)
{
    if (m_glx)
        m_glx->OnResized();
    const QSize pixels = PixelSize();
    OnSize(pixels.width(), pixels.height());
}

void CPAVOLINEView::OnSize(int cx, int cy)
{
    if (!HasOpenGl() || !FitsRenderer())
        return;
    // The off-screen buffer takes the window's size first: a shrink is
    // drawn at once.
    std::string error;
    if (m_offscreen && !m_offscreen->Resize(cx, cy, &error))
        std::fprintf(stderr, "quorvande: %s\n", error.c_str());
    m_scene.OnSize(cx, cy);
}

// The main window takes the left presses that are not the view's
// (`ViewTakesPointer`), and what follows them, before they come here.
void CPAVOLINEView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
}

void CPAVOLINEView::OnLButtonDown(QPoint point)
{
    // Qt's implicit grab keeps the moves coming here until the release.
    m_ptLast = {point.x(), point.y()};
}

void CPAVOLINEView::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(event);
}

void CPAVOLINEView::OnMouseMove(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const Qt::KeyboardModifiers keys = event->modifiers();
    if (m_scene.OnPointerMove(m_ptLast, {p.x(), p.y()}, event->buttons().testFlag(Qt::LeftButton),
                              keys.testFlag(Qt::ControlModifier), keys.testFlag(Qt::ShiftModifier)))
        RenderScene();
}

void CPAVOLINEView::mouseReleaseEvent(QMouseEvent* event)
{
    // With Shift held, the pointer's click opens the extended menu.
    if (event->button() == Qt::RightButton)
        emit ContextMenuRequested(event->globalPosition().toPoint(), event->modifiers().testFlag(Qt::ShiftModifier));
}

bool CPAVOLINEView::OnMenuKey(const QKeyEvent* event)
{
    const MenuKey key = event->key() == Qt::Key_Menu  ? MenuKey::Menu
                        : event->key() == Qt::Key_F10 ? MenuKey::F10
                                                      : MenuKey::Other;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const KeyMenu menu =
        MenuOfKey(key, modifiers.testFlag(Qt::ShiftModifier), (modifiers & ~Qt::ShiftModifier) != Qt::NoModifier);
    if (menu == KeyMenu::None)
        return false;
    emit ContextMenuRequested(mapToGlobal(QPoint(0, 0)), menu == KeyMenu::Extended);
    return true;
}

void CPAVOLINEView::keyPressEvent(QKeyEvent* event)
{
    if (!OnMenuKey(event))
        QWindow::keyPressEvent(event);
}
