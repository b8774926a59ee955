// The least a program can spend to show the clock's face on this stack,
// for bench/idle-cost to measure the clock against: a plain Xlib window
// (no decorations, no toolkit) with a double-buffered GLX context, drawing
// the clock's own scene (default colours and camera, shadow off) only when
// the picture changes or the window is exposed, and otherwise asleep in
// poll() on the X connection until the next half second. With --parts it
// draws and presents only the rectangles that changed, where GLX can.
//   limit_glx [--pos X,Y] [--size WxH] [--parts]
#include "view/ClockScene.h"
#include "view/TickSchedule.h"
#include "view/linux/GlxDrawable.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <poll.h>

namespace {

std::int64_t NanosecondsIntoSecond()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_nsec;
}

bool ParsePair(const char* text, char separator, int* a, int* b)
{
    char tail = '\0';
    const char format[] = {'%', 'd', separator, '%', 'd', '%', 'c', '\0'};
    return std::sscanf(text, format, a, b, &tail) == 2;
}

// No title bar or border: the window manager's Motif hints.
void Undecorate(Display* display, Window window)
{
    const long hints[5] = {2, 0, 0, 0, 0}; // flags: decorations; decorations: none
    const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, window, motif, motif, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(hints),
                    5);
}

} // namespace

int main(int argc, char** argv)
{
    int x = 30;
    int y = 30;
    int width = 600;
    int height = 300;
    bool parts = false;
    for (int i = 1; i < argc; i += 2) {
        if (std::strcmp(argv[i], "--parts") == 0) {
            parts = true;
            --i;
            continue;
        }
        const bool pos = std::strcmp(argv[i], "--pos") == 0;
        const bool size = std::strcmp(argv[i], "--size") == 0;
        if ((!pos && !size) || i + 1 == argc ||
            !(pos ? ParsePair(argv[i + 1], ',', &x, &y) : ParsePair(argv[i + 1], 'x', &width, &height))) {
            std::fputs("usage: limit_glx [--pos X,Y] [--size WxH] [--parts]\n", stderr);
            return 2;
        }
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("limit_glx: no X display\n", stderr);
        return 1;
    }
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8,   GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE,
                        8,        GLX_DEPTH_SIZE,   24,           None};
    XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (visual == nullptr) {
        std::fputs("limit_glx: no GLX visual\n", stderr);
        return 1;
    }
    const Window root = RootWindow(display, visual->screen);
    XSetWindowAttributes set{};
    set.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    set.event_mask = ExposureMask | StructureNotifyMask;
    const Window window =
        XCreateWindow(display, root, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                      visual->depth, InputOutput, visual->visual, CWColormap | CWEventMask, &set);
    XSizeHints place{};
    place.flags = USPosition | USSize;
    place.x = x;
    place.y = y;
    place.width = width;
    place.height = height;
    XSetWMNormalHints(display, window, &place);
    XStoreName(display, window, "limit");
    Undecorate(display, window);
    const GLXContext context = glXCreateContext(display, visual, nullptr, True);
    XMapWindow(display, window);
    glXMakeCurrent(display, window, context);

    CClockScene scene;
    scene.SetPresent([&] { glXSwapBuffers(display, window); });
    if (parts)
        scene.SetPresentPart(GlxPartialPresent());
    scene.InitGL(width, height);
    scene.OnSize(width, height);

    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    bool shown = false; // nothing is drawn before the window is on the screen
    bool exposed = false;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == Expose && event.xexpose.count == 0)
                shown = exposed = true;
            else if (event.type == ConfigureNotify)
                scene.OnSize(event.xconfigure.width, event.xconfigure.height);
        }
        if (shown && exposed)
            scene.RenderScene();
        else if (shown)
            scene.RenderChanges();
        exposed = false;
        poll(&connection, 1, MillisecondsToNextTick(NanosecondsIntoSecond()));
    }
}
