#include "view/linux/GlxWindowContext.h"

#include "view/linux/FramebufferChoice.h"

#include <QtGlobal>

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/extensions/sync.h>

#include <cstdlib>
#include <vector>

namespace {

int Attribute(Display* display, GLXFBConfig config, int name)
{
    int value = 0;
    glXGetFBConfigAttrib(display, config, name, &value);
    return value;
}

FramebufferTraits Traits(Display* display, GLXFBConfig config)
{
    FramebufferTraits t;
    t.visual = static_cast<unsigned long>(Attribute(display, config, GLX_VISUAL_ID));
    t.window = (Attribute(display, config, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) != 0;
    t.rgba = (Attribute(display, config, GLX_RENDER_TYPE) & GLX_RGBA_BIT) != 0;
    t.doubleBuffered = Attribute(display, config, GLX_DOUBLEBUFFER) != 0;
    t.slow = Attribute(display, config, GLX_CONFIG_CAVEAT) == GLX_SLOW_CONFIG;
    t.red = Attribute(display, config, GLX_RED_SIZE);
    t.green = Attribute(display, config, GLX_GREEN_SIZE);
    t.blue = Attribute(display, config, GLX_BLUE_SIZE);
    t.depth = Attribute(display, config, GLX_DEPTH_SIZE);
    t.stencil = Attribute(display, config, GLX_STENCIL_SIZE);
    t.samples = Attribute(display, config, GLX_SAMPLES);
    return t;
}

// A context (not current) for windows of `visual`; null where the server
// has no OpenGL or the driver no framebuffer for it.
GLXContext ContextFor(Display* display, int screen, unsigned long visual)
{
    int errorBase = 0, eventBase = 0, count = 0;
    if (!glXQueryExtension(display, &errorBase, &eventBase))
        return nullptr;
    GLXFBConfig* configs = glXGetFBConfigs(display, screen, &count);
    std::vector<FramebufferTraits> traits;
    for (int i = 0; i < count; ++i)
        traits.push_back(Traits(display, configs[i]));
    const int chosen = ChooseFramebuffer(traits, visual);
    GLXContext context =
        chosen >= 0 ? glXCreateNewContext(display, configs[chosen], GLX_RGBA_TYPE, nullptr, True) : nullptr;
    if (configs != nullptr)
        XFree(configs);
    return context;
}

// The connection the driver draws on; errors on it are the clock's own.
Display* g_display = nullptr;
XErrorHandler g_nextErrorHandler = nullptr;
XIOErrorHandler g_nextIoErrorHandler = nullptr;

// A request the display server refuses (the window gone before the
// context at the end) is not worth ending the clock for.
int OnError(Display* display, XErrorEvent* error)
{
    if (display != g_display)
        return g_nextErrorHandler != nullptr ? g_nextErrorHandler(display, error) : 0;
    char text[128] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    qWarning("quorvande: the display server refused a drawing request: %s", text);
    return 0;
}

// The display server gone: said as Qt says it of its own connection, so
// that the clock ends the same way whichever connection hears it first.
void SayConnectionBroke()
{
    qWarning("The X11 connection broke: the renderer's connection was closed");
}

int OnIoError(Display* display)
{
    if (display == g_display)
        SayConnectionBroke();
    return g_nextIoErrorHandler != nullptr ? g_nextIoErrorHandler(display) : 0;
}

// Whether the X server still answers on `display`: a step of the set-up
// that failed because the server went away is no failure of OpenGL's.
bool Answers(Display* display)
{
    xcb_connection_t* connection = XGetXCBConnection(display);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return xcb_connection_has_error(connection) == 0;
}

void WatchErrors(Display* display)
{
    g_display = display;
    g_nextErrorHandler = XSetErrorHandler(OnError);
    if (g_nextErrorHandler == OnError)
        g_nextErrorHandler = nullptr;
    g_nextIoErrorHandler = XSetIOErrorHandler(OnIoError);
    if (g_nextIoErrorHandler == OnIoError)
        g_nextIoErrorHandler = nullptr;
}

// The counter Qt made for the window manager's resize protocol, where it
// made one.
XSyncCounter SyncCounter(Display* display, Window window)
{
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XSyncQueryExtension(display, &eventBase, &errorBase) || !XSyncInitialize(display, &major, &minor))
        return None;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    XSyncCounter counter = None;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_SYNC_REQUEST_COUNTER", False), 0, 1, False,
                           XA_CARDINAL, &type, &format, &count, &after, &value) == Success &&
        type == XA_CARDINAL && format == 32 && count == 1)
        counter = static_cast<XSyncCounter>(*reinterpret_cast<unsigned long*>(value));
    if (value != nullptr)
        XFree(value);
    return counter;
}

} // namespace

struct CGlxWindowContext::Connection {
    Display* display = nullptr;
    GLXContext context = nullptr;
    Window window = 0;
    XSyncCounter counter = None;
    Atom protocols = None;
    Atom syncRequest = None;

    ~Connection()
    {
        if (context != nullptr) {
            glXMakeCurrent(display, None, nullptr);
            glXDestroyContext(display, context);
        }
        if (display != nullptr) {
            XCloseDisplay(display);
            g_display = nullptr;
        }
    }
};

std::unique_ptr<CGlxWindowContext> CGlxWindowContext::Create(Display* toolkit, unsigned long window, Failure& failure)
{
    failure = Failure::Choose;
    auto c = std::make_unique<Connection>();
    c->display = XOpenDisplay(DisplayString(toolkit));
    const auto failed = [&] {
        if (!Answers(c->display != nullptr ? c->display : toolkit))
            SayConnectionBroke();
        return nullptr;
    };
    if (c->display == nullptr)
        return failed();
    WatchErrors(c->display);
    c->window = window;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(c->display, window, &attributes) == 0)
        return failed();
    c->context =
        ContextFor(c->display, XScreenNumberOfScreen(attributes.screen), XVisualIDFromVisual(attributes.visual));
    if (c->context == nullptr)
        return failed();
    failure = Failure::Set;
    if (!glXMakeCurrent(c->display, window, c->context))
        return failed();
    failure = Failure::Nothing;
    c->counter = SyncCounter(c->display, window);
    c->protocols = XInternAtom(c->display, "WM_PROTOCOLS", False);
    c->syncRequest = XInternAtom(c->display, "_NET_WM_SYNC_REQUEST", False);
    return std::unique_ptr<CGlxWindowContext>(new CGlxWindowContext(std::move(c)));
}

CGlxWindowContext::CGlxWindowContext(std::unique_ptr<Connection> connection) : m_connection(std::move(connection))
{}

CGlxWindowContext::~CGlxWindowContext() = default;

void CGlxWindowContext::SwapBuffers()
{
    glXSwapBuffers(m_connection->display, m_connection->window);
    // The driver's present waits for the display server, so the frame is
    // there before the window manager hears of it.
    if (m_sync != Sync::AskedAndResized)
        return;
    XSyncValue value;
    XSyncIntsToValue(&value, static_cast<unsigned>(m_syncValue & 0xffffffffU), static_cast<int>(m_syncValue >> 32));
    XSyncSetCounter(m_connection->display, m_connection->counter, value);
    XFlush(m_connection->display);
    m_sync = Sync::Idle;
}

void CGlxWindowContext::OnClientMessage(unsigned long type, const std::uint32_t data[5])
{
    if (m_connection->counter == None || type != m_connection->protocols || data[0] != m_connection->syncRequest)
        return;
    m_syncValue = (static_cast<std::uint64_t>(data[3]) << 32) | data[2];
    m_sync = m_syncValue != 0 ? Sync::Asked : Sync::Idle;
}

void CGlxWindowContext::OnResized()
{
    if (m_sync == Sync::Asked)
        m_sync = Sync::AskedAndResized;
}
