#include "app/linux/DisplayLoss.h"

#include "platform/MessageText.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

std::string g_display;
std::function<void()> g_lastWords;
QtMessageHandler g_qtHandler = nullptr;
std::atomic_flag g_ending = ATOMIC_FLAG_INIT;

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!CDisplayLoss::Says(message.toStdString())) {
        g_qtHandler(type, context, message);
        return;
    }
    // The first thread to say so ends the process, once its last words
    // are said; another waits for that.
    if (g_ending.test_and_set()) {
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
    if (g_lastWords)
        g_lastWords();
    std::fprintf(stderr, "quorvande: the display %s went away\n", Quoted(g_display).c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

void CDisplayLoss::Watch(std::string display, std::function<void()> lastWords)
{
    g_display = std::move(display);
    g_lastWords = std::move(lastWords);
    g_qtHandler = qInstallMessageHandler(OnMessage);
}

bool CDisplayLoss::Says(std::string_view message)
{
    return message.starts_with("The X11 connection broke") || message.starts_with("The Wayland connection broke") ||
           message.starts_with("The Wayland connection experienced a fatal error");
}
