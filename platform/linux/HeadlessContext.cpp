/*
 * Sets up an OpenGL context that draws into an EGL pbuffer, and reads its pixels back. Create goes
 * first: it fills in the display, config, surface and context that Resize and ReadRgb work with.
 * Resize swaps only the surface and keeps the context with its objects. ReadRgb reads from
 * whatever context is current on the calling thread, so this one must be current there. The
 * destructor also cleans up after a Create that stopped halfway.
 */
#include "platform/linux/HeadlessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstring>

namespace {

// eglGetError reports on the thread's latest EGL call and then resets, so this must run before any
// other EGL call, cleanup included.
std::string EglFailure(const char* what)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

// An off-screen colour and depth buffer; null where none can be made.
void* Pbuffer(EGLDisplay display, EGLConfig config, int width, int height)
{
    const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    const EGLSurface surface = eglCreatePbufferSurface(display, config, attributes);
    return surface != EGL_NO_SURFACE ? surface : nullptr;
}

} // namespace

CHeadlessContext::~CHeadlessContext()
{
    // The display is kept only once eglInitialize has succeeded; before that there is nothing to
    // release.
    if (m_display == nullptr)
        return;
    const EGLDisplay display = m_display;
    // EGL puts off destroying a context or surface while it is current, so both are let go first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_context != nullptr)
        eglDestroyContext(display, m_context);
    if (m_surface != nullptr)
        eglDestroySurface(display, m_surface);
    // No eglTerminate: the surfaceless display is one per process and shared
    // by every context made on it; it goes away with the process.
    eglReleaseThread();
}

bool CHeadlessContext::Create(int width, int height, std::string* error)
{
    // This is an extension function, so it is looked up at run time and may be absent.
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        *error = "EGL has no eglGetPlatformDisplayEXT";
        return false;
    }
    const EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        *error = EglFailure("eglGetPlatformDisplayEXT(surfaceless)");
        return false;
    }
    if (eglInitialize(display, nullptr, nullptr) == EGL_FALSE) {
        *error = EglFailure("eglInitialize");
        return false;
    }
    // Stored before the later steps, so that when one of them fails the destructor can release
    // what was already made.
    m_display = display;
    // eglCreateContext makes a context for the bound API, and EGL's default is OpenGL ES.
    if (eglBindAPI(EGL_OPENGL_API) == EGL_FALSE) {
        *error = EglFailure("eglBindAPI(OpenGL)");
        return false;
    }

    // The window's request: 24-bit colour, a deep depth buffer, no stencil.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_DEPTH_SIZE,
                                    24,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Finding no match is not an EGL error: the call succeeds with a count of 0. The sizes asked
    // for are minimums.
    if (eglChooseConfig(display, configAttribs, &config, 1, &count) == EGL_FALSE || count < 1) {
        *error = "no EGL configuration with OpenGL, 24-bit colour and a depth buffer";
        return false;
    }
    // Kept for Resize, whose new surface must be compatible with the context.
    m_config = config;
    m_surface = Pbuffer(display, config, width, height);
    if (m_surface == nullptr) {
        *error = EglFailure("eglCreatePbufferSurface");
        return false;
    }
    // The compatibility profile keeps the fixed-function calls that a core profile drops.
    const EGLint contextAttribs[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                     EGL_NONE};
    m_context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (m_context == EGL_NO_CONTEXT) {
        m_context = nullptr;
        *error = EglFailure("eglCreateContext");
        return false;
    }
    if (eglMakeCurrent(display, m_surface, m_surface, m_context) == EGL_FALSE) {
        *error = EglFailure("eglMakeCurrent");
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

bool CHeadlessContext::Resize(int width, int height, std::string* error)
{
    // At an unchanged size the buffer stays, contents included.
    if (width == m_width && height == m_height)
        return true;
    void* surface = Pbuffer(m_display, m_config, width, height);
    // The new surface is made current before the old one is touched, so a failure up to here
    // leaves the old one in use with its size.
    if (surface == nullptr || eglMakeCurrent(m_display, surface, surface, m_context) == EGL_FALSE) {
        *error = EglFailure(surface == nullptr ? "eglCreatePbufferSurface" : "eglMakeCurrent");
        if (surface != nullptr)
            eglDestroySurface(m_display, surface);
        return false;
    }
    // The old surface is no longer current, so it can go at once.
    eglDestroySurface(m_display, m_surface);
    m_surface = surface;
    m_width = width;
    m_height = height;
    return true;
}

std::vector<std::uint8_t> CHeadlessContext::ReadRgb() const
{
    const std::size_t row = static_cast<std::size_t>(m_width) * 3;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(m_height));
    // The default alignment of 4 pads rows: at width 5 a row of 15 bytes would take 16, and the
    // read would overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    // OpenGL delivers the bottom row first, so the rows are turned over: with height 3, row 0
    // comes from row 2.
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < m_height; ++y)
        std::memcpy(topDown.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(m_height - 1 - y) * row, row);
    return topDown;
}
