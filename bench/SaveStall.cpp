// How long the program's main thread stands still while it saves and other
// copies of the clock save all the time, with both processors kept busy:
// saves handed to the saving thread (as the window's are) side by side with
// the same saves made on the main thread itself.
//   save_stall [SECONDS]   (default 10; half for each way)
// Prints, for each way, the longest and the 99th-percentile gap between
// ticks of a 10 ms timer on the main thread, and how many saves failed.
#include "settings/linux/SavingThread.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Another copy of the clock that saves as fast as it can.
int Hammer()
{
    SetRegistryKey("uTorvel");
    for (int i = 0;; ++i)
        SaveSettings({{Setting::WndX, i}});
}

struct Stalls {
    qint64 longestMs = 0;
    qint64 p99Ms = 0;
    int saves = 0;
    int failed = 0;
};

// Runs the main thread's event loop for `ms`, asking for a save every 100
// ms, and measures the gaps between ticks of a 10 ms timer.
Stalls Measure(QCoreApplication& app, int ms, bool onSavingThread)
{
    Stalls result;
    std::vector<qint64> gaps;
    std::atomic<int> failed{0};
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        gaps.push_back(now - last);
        last = now;
    });
    QTimer save;
    QObject::connect(&save, &QTimer::timeout, [&] {
        ++result.saves;
        const std::vector<SettingValue> values = {{Setting::WndY, result.saves}};
        if (onSavingThread)
            SaveSettingsLater(values, [&failed](bool saved, const std::string&) { failed += saved ? 0 : 1; });
        else if (!SaveSettings(values))
            ++failed;
    });
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, &app, &QCoreApplication::quit);
    end.start(ms);
    tick.start(10);
    save.start(100);
    app.exec();
    FinishSaves();
    std::sort(gaps.begin(), gaps.end());
    if (!gaps.empty()) {
        result.longestMs = gaps.back();
        result.p99Ms = gaps[gaps.size() * 99 / 100];
    }
    result.failed = failed;
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--hammer") == 0)
        return Hammer();
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 10;
    QTemporaryDir home;
    ::setenv("XDG_CONFIG_HOME", home.path().toLocal8Bit().constData(), 1);
    SetRegistryKey("uTorvel");

    std::vector<std::unique_ptr<QProcess>> others;
    for (int i = 0; i < 3; ++i) {
        others.push_back(std::make_unique<QProcess>());
        others.back()->start(QCoreApplication::applicationFilePath(), {"--hammer"});
    }
    for (int i = 0; i < 2; ++i) {
        others.push_back(std::make_unique<QProcess>());
        others.back()->start("timeout", {"600", "sh", "-c", "while :; do :; done"});
    }

    const Stalls threaded = Measure(app, seconds * 500, true);
    const Stalls inline_ = Measure(app, seconds * 500, false);
    for (auto& other : others) {
        other->terminate();
        other->waitForFinished(5000);
    }
    std::printf("three other copies saving without pause, both processors busy, %d s each\n", seconds / 2);
    std::printf("%-28s %12s %12s %8s %8s\n", "saves made", "longest", "99th pct", "saves", "failed");
    const auto row = [](const char* what, const Stalls& s) {
        std::printf("%-28s %9lld ms %9lld ms %8d %8d\n", what, static_cast<long long>(s.longestMs),
                    static_cast<long long>(s.p99Ms), s.saves, s.failed);
    };
    row("on the saving thread", threaded);
    row("on the main thread", inline_);
    return 0;
}
