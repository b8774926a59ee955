/*
 * Runs the program from its command line to its exit code: 2 for arguments that do not parse, 1
 * for a failed start or snapshot, otherwise 0 or what the event loop returns. Help, version and
 * snapshot finish before the application object is built, so they skip the display check that the
 * window run must pass first.
 */
#include "app/CommandLine.h"
#include "app/PAVOLINEApp.h"
#include "app/Resources.h"
#include "platform/LocalTime.h"
#include "platform/X11Session.h"
#include "settings/ProfileStore.h"
#include "view/Snapshot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Snapshot(const CommandLine& commandLine)
{
    // A snapshot run never reaches CPAVOLINEApp, so the settings key is set here, before anything
    // is rendered.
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

// Without a display Qt would abort; say what to do instead.
bool DisplayReachable()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // Only the first three characters count: unset, empty, "xcb" or "xcb:..." goes on to the X
    // check, while "offscreen" or "wayland" is taken as given.
    if (platform != nullptr && *platform != '\0' && std::strncmp(platform, "xcb", 3) != 0)
        return true;
    std::string reason;
    if (CanReachXDisplay(&reason))
        return true;
    std::fprintf(stderr,
                 "quorvande: no display found (%s); to render the clock without one, use: quorvande --snapshot "
                 "FILE.png\n",
                 reason.c_str());
    return false;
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
    // Ahead of both branches, so a snapshot and the window alike start with the given time.
    if (commandLine.time)
        FreezeLocalTime(commandLine.time);
    if (commandLine.action == CommandLine::Action::Snapshot)
        return Snapshot(commandLine);
    if (!DisplayReachable())
        return 1;
    CPAVOLINEApp app(argc, argv);
    if (!app.InitInstance(commandLine))
        return 1;
    return app.exec();
}
