#include "app/linux/CommandLine.h"
#include "app/linux/PAVOLINEApp.h"
#include "app/Resources.h"
#include "platform/linux/LocalClock.h"
#include "platform/linux/WaylandSession.h"
#include "platform/linux/X11Session.h"
#include "settings/Settings.h"
#include "view/linux/Snapshot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Snapshot(const CommandLine& commandLine)
{
    SetRegistryKey(kCompany);
    SnapshotRequest request;
    request.file = commandLine.snapshotFile;
    request.width = commandLine.width;
    request.height = commandLine.height;
    request.yaw = commandLine.yaw;
    request.pitch = commandLine.pitch;
    request.shiftX = commandLine.shiftX;
    request.shiftY = commandLine.shiftY;
    std::string error;
    if (!RenderSnapshot(request, &error)) {
        std::fprintf(stderr, "quorvande: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// Picks the display (Qt would abort without one) and says what to do
// where there is none.
bool FindDisplay(const CommandLine& commandLine)
{
    const char* variable = std::getenv("QT_QPA_PLATFORM");
    const std::string requested = !commandLine.platform.empty() ? commandLine.platform
                                  : variable != nullptr        ? variable
                                                               : "";
    std::string xReason, waylandReason;
    const bool x = CanReachXDisplay(commandLine.display, &xReason);
    const bool wayland = !x && CanReachWaylandDisplay(&waylandReason);
    const DisplayChoice choice = ChooseDisplay(requested, x, wayland);
    if (!choice.found) {
        const std::string why = requested.empty() ? xReason + "; " + waylandReason
                                : requested.starts_with("xcb") ? xReason
                                                                : waylandReason;
        std::fprintf(stderr,
                     "quorvande: no display found (%s); to render the clock without one, use: quorvande "
                     "--snapshot FILE.png\n",
                     why.c_str());
        return false;
    }
    if (!choice.platform.empty())
        ::setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const CommandLine commandLine = ParseCommandLine(args);
    switch (commandLine.action) {
    case CommandLine::Action::Error:
        std::fprintf(stderr, "quorvande: %s\nTry 'quorvande --help' for more information.\n",
                     commandLine.error.c_str());
        return 2;
    case CommandLine::Action::Help:
        std::fputs(kUsage, stdout);
        return 0;
    case CommandLine::Action::Version:
        std::printf("%s\n", kVersionLine);
        return 0;
    case CommandLine::Action::Snapshot:
    case CommandLine::Action::Run:
        break;
    }
    if (commandLine.time)
        FreezeLocalTime(commandLine.time);
    if (commandLine.action == CommandLine::Action::Snapshot)
        return Snapshot(commandLine);
    if (!FindDisplay(commandLine))
        return 1;
    CPAVOLINEApp app(argc, argv);
    if (!app.InitInstance(commandLine))
        return 1;
    return app.exec();
}
