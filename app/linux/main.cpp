#include "app/linux/CommandLine.h"
#include "app/linux/DisplayLoss.h"
#include "app/linux/PAVOLINEApp.h"
#include "app/Resources.h"
#include "platform/linux/LocalClock.h"
#include "platform/linux/RendererThreads.h"
#include "platform/MessageText.h"
#include "platform/linux/WaylandSession.h"
#include "platform/linux/X11Session.h"
#include "settings/linux/SavingThread.h"
#include "settings/Settings.h"
#include "view/linux/Snapshot.h"

#include <QString>
#include <QtGlobal>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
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
    request.camera = commandLine.camera;
    request.date = commandLine.date;
    ChooseRendererThreads(request.width, request.height);
    std::string error;
    if (!RenderSnapshot(request, &error)) {
        std::fprintf(stderr, "quorvande: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// Picks the display (Qt would abort without one) and says what to do
// where there is none. An X display found stays connected in *held.
bool FindDisplay(const CommandLine& commandLine, XcbConnection* held)
{
    const char* variable = std::getenv("QT_QPA_PLATFORM");
    const std::string requested = !commandLine.platform.empty() ? commandLine.platform
                                  : variable != nullptr         ? variable
                                                                : "";
    // The display asked for is the only one looked for; without a choice,
    // X11 is preferred, but where it shows the clock worse than the
    // compositor does (ChooseDisplay).
    const bool askedX = requested.starts_with("xcb");
    std::string xReason;
    if (requested.empty() || askedX)
        *held = ReachXDisplay(commandLine.display, &xReason);
    const bool x = *held != nullptr;
    const WaylandDisplay wayland = askedX ? WaylandDisplay{} : ReachWaylandDisplay();
    const DisplayChoice choice =
        ChooseDisplay(requested, x, wayland.reachable, XwaylandShowsPoorly(wayland.compositor));
    if (!choice.found) {
        if (requested.empty())
            std::fprintf(stderr, "quorvande: no display found (%s; %s)", xReason.c_str(), wayland.reason.c_str());
        else
            std::fprintf(stderr, "quorvande: cannot start on Qt's platform %s: %s", Quoted(requested).c_str(),
                         (askedX ? xReason : wayland.reason).c_str());
        std::fprintf(stderr, "; to render the clock without one, use: quorvande --snapshot FILE.png\n");
        return false;
    }
    if (!choice.platform.empty())
        ::setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
    return true;
}

// Qt ends a program whose platform cannot start (an unknown -platform, or
// linuxfb or eglfs without their devices) with an abort and several lines.
// Until the window is up, the clock ends as on any failure to start
// instead: one line, exit code 1. Qt's other messages meanwhile are held
// back, and shown once the start has gone well (Started); a start that
// fails otherwise has said why in its own line.
class CQtStartGuard {
public:
    explicit CQtStartGuard(std::string platform)
    {
        s_platform = std::move(platform);
        s_qtHandler = qInstallMessageHandler(OnMessage);
    }
    ~CQtStartGuard()
    {
        qInstallMessageHandler(s_qtHandler);
        s_held.clear();
    }
    CQtStartGuard(const CQtStartGuard&) = delete;
    CQtStartGuard& operator=(const CQtStartGuard&) = delete;

    void Started()
    {
        qInstallMessageHandler(s_qtHandler);
        for (const Held& h : s_held) {
            const QMessageLogContext context(h.file, h.line, h.function, h.category);
            s_qtHandler(h.type, context, h.message);
        }
        s_held.clear();
    }

private:
    // The context's texts are the program's own constants, kept as they are.
    struct Held {
        QtMsgType type;
        const char* file;
        int line;
        const char* function;
        const char* category;
        QString message;
    };

    static void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // A display that goes away as the clock starts ends the start, as
        // it ends the running clock.
        if (CDisplayLoss::Says(message.toStdString()) || (type == QtFatalMsg && CDisplayLoss::Gone()))
            CDisplayLoss::End();
        if (type != QtFatalMsg) {
            s_held.push_back({type, context.file, context.line, context.function, context.category, message});
            return;
        }
        static const QString kList = QStringLiteral("Available platform plugins are: ");
        const qsizetype list = message.indexOf(kList);
        std::string line = "quorvande: cannot start on Qt's platform " + Quoted(s_platform);
        // The platform's own warning (such as a display it could not
        // connect to) says more than the fatal message that follows it.
        QString reason = list < 0 ? message.section(QLatin1Char('\n'), 0, 0) : QString();
        for (const Held& h : s_held) {
            const QLatin1StringView category(h.category != nullptr ? h.category : "");
            if (category.startsWith(QLatin1StringView("qt.qpa.")) && category != QLatin1StringView("qt.qpa.plugin")) {
                reason = h.message;
                break;
            }
        }
        if (!reason.isEmpty())
            line += ": " + Quoted(reason.toStdString());
        if (list >= 0)
            line += " (Qt's platforms here: " +
                    Quoted(message.mid(list + kList.size()).trimmed().chopped(1).toStdString()) + ")";
        std::fprintf(stderr, "%s\n", line.c_str());
        std::_Exit(1);
    }

    static inline std::string s_platform;
    static inline QtMessageHandler s_qtHandler = nullptr;
    static inline std::vector<Held> s_held;
};

// The display the window is on, as a message names it: `platform` is
// Qt's, as chosen for it.
std::string DisplayName(const std::string& platform, const CommandLine& commandLine)
{
    const bool wayland = platform.starts_with("wayland");
    if (!wayland && !commandLine.display.empty())
        return commandLine.display;
    const char* variable = std::getenv(wayland ? "WAYLAND_DISPLAY" : "DISPLAY");
    return variable != nullptr && *variable != '\0' ? variable : wayland ? "wayland-0" : "";
}

} // namespace

int main(int argc, char** argv)
{
    // A settings file that meets a file-size limit makes a failed save,
    // not the end of the clock; a display server that closes its end of the
    // connection makes a failed write, which the toolkit reports, not the
    // end of the clock by a signal.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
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
    SetRegistryKey(kCompany);
    XcbConnection probe;
    if (!FindDisplay(commandLine, &probe))
        return 1;
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    const std::string platform = !commandLine.platform.empty() ? commandLine.platform : chosen != nullptr ? chosen : "";
    // The probe of the X server the window goes to stays connected: it
    // tells when that server is gone.
    if (platform.starts_with("wayland"))
        probe.reset();
    CDisplayLoss::Name(DisplayName(platform, commandLine), probe ? ConnectionSocket(probe.get()) : -1);
    std::optional<CQtStartGuard> guard(std::in_place, platform);
    CPAVOLINEApp app(argc, argv);
    if (!app.InitInstance(commandLine))
        return 1;
    guard->Started();
    guard.reset();
    app.WatchDisplay();
    const int code = app.exec();
    // A last save that failed has said why; the end says it too.
    const bool saved = FinishSaves();
    return code != 0 ? code : saved ? 0 : 1;
}
