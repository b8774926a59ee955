#include "app/linux/DisplayLoss.h"

#include "platform/linux/X11Session.h"
#include "platform/MessageText.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <X11/Xlib.h>
#include <unistd.h>

namespace {

std::function<void()> g_lastWords;
QtMessageHandler g_qtHandler = nullptr;
std::atomic_flag g_ending = ATOMIC_FLAG_INIT;
// The line, made before it is needed: a signal handler can only write it.
char g_line[512] = {};
std::size_t g_lineLength = 0;
int g_serverSocket = -1;
struct sigaction g_beforeSegv {};
struct sigaction g_beforeBus {};

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!CDisplayLoss::Says(message.toStdString())) {
        g_qtHandler(type, context, message);
        return;
    }
    CDisplayLoss::End();
}

int OnXlibIoError(Display* /*display*/)
{
    CDisplayLoss::End();
}

extern "C" void OnCrash(int signal)
{
    if (CDisplayLoss::Gone()) {
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, g_line, g_lineLength);
        ::_exit(1);
    }
    // Any other crash stays one: the fault comes again, to what was there
    // before (the default, or a sanitizer's report).
    ::sigaction(signal, signal == SIGSEGV ? &g_beforeSegv : &g_beforeBus, nullptr);
}

} // namespace

void CDisplayLoss::Name(std::string display, int serverSocket)
{
    g_serverSocket = serverSocket;
    const std::string line = "quorvande: the display " + Quoted(display) + " went away\n";
    g_lineLength = std::min(line.size(), sizeof g_line);
    std::memcpy(g_line, line.data(), g_lineLength);
    struct sigaction crash {};
    crash.sa_handler = OnCrash;
    sigemptyset(&crash.sa_mask);
    ::sigaction(SIGSEGV, &crash, &g_beforeSegv);
    ::sigaction(SIGBUS, &crash, &g_beforeBus);
    // Else Xlib says it its own way on the toolkit's connection, and ends.
    XSetIOErrorHandler(OnXlibIoError);
}

void CDisplayLoss::Watch(std::function<void()> lastWords)
{
    g_lastWords = std::move(lastWords);
    g_qtHandler = qInstallMessageHandler(OnMessage);
}

bool CDisplayLoss::Says(std::string_view message)
{
    return message.starts_with("The X11 connection broke") || message.starts_with("The Wayland connection broke") ||
           message.starts_with("The Wayland connection experienced a fatal error");
}

bool CDisplayLoss::Gone()
{
    return g_serverSocket >= 0 && ServerHungUp(g_serverSocket);
}

void CDisplayLoss::End()
{
    // The first thread to say so ends the process, once its last words
    // are said; another waits for that.
    if (g_ending.test_and_set()) {
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
    if (g_lastWords)
        g_lastWords();
    std::fwrite(g_line, 1, g_lineLength, stderr);
    std::fflush(stderr);
    std::_Exit(1);
}
