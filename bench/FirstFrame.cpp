// Starts a program on an X display and says how long it took until the
// screen showed its first whole frame: every sample point of the window's
// area (the clock's bare board across its width, and its black margin) as
// the reference picture has it.
//   first_frame DISPLAY X,Y REFERENCE.png program [args...]
// Prints "PID MILLISECONDS" and leaves the program running.
#include <QImage>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Sample {
    int x, y; // in the window
    QRgb expected;
};

bool Near(std::uint32_t seen, QRgb expected)
{
    const auto channel = [](std::uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xff); };
    for (int shift : {0, 8, 16})
        if (std::abs(channel(seen, shift) - channel(expected, shift)) > 3)
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fputs("usage: first_frame DISPLAY X,Y REFERENCE.png program [args...]\n", stderr);
        return 2;
    }
    int left = 0, top = 0;
    if (std::sscanf(argv[2], "%d,%d", &left, &top) != 2)
        return 2;
    const QImage reference = QImage(QString::fromLocal8Bit(argv[3])).convertToFormat(QImage::Format_RGB32);
    if (reference.isNull())
        return 2;
    std::vector<Sample> samples;
    const int board = reference.height() * 3 / 4; // the bare board below the digits
    for (int x = reference.width() / 4; x < reference.width() * 3 / 4; x += 25)
        samples.push_back({x, board, reference.pixel(x, board)});
    samples.push_back({10, reference.height() / 2, reference.pixel(10, reference.height() / 2)});

    ::setenv("DISPLAY", argv[1], 1);
    xcb_connection_t* c = xcb_connect(argv[1], nullptr);
    if (xcb_connection_has_error(c) != 0)
        return 1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execvp(argv[4], argv + 4);
        std::_Exit(127);
    }
    for (;;) {
        bool whole = true;
        for (const Sample& s : samples) {
            xcb_get_image_reply_t* r = xcb_get_image_reply(
                c,
                xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<std::int16_t>(left + s.x),
                              static_cast<std::int16_t>(top + s.y), 1, 1, ~0u),
                nullptr);
            const bool ok =
                r != nullptr && Near(*reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(r)), s.expected);
            std::free(r);
            if (!ok) {
                whole = false;
                break;
            }
        }
        const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (whole) {
            std::printf("%d %.0f\n", pid, ms);
            return 0;
        }
        if (ms > 20000) {
            std::printf("%d -1\n", pid);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
