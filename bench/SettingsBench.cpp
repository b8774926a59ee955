// The cost of reading "Shadow" as the frame routine does it, twice a frame.
#include "settings/linux/ProfileStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

struct Home {
    Home()
    {
        ::setenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit().constData(), 1);
        SetRegistryKey("uTorvel");
        SaveSettings({{Setting::Shadow, 1}, {Setting::ColorLC, 3293234}, {Setting::WndX, 30}});
        file = dir.path() + "/uTorvel/QUORVANDE.conf";
    }
    QTemporaryDir dir;
    QString file;
};

void BM_ReadShadowUnchangedFile(benchmark::State& state)
{
    Home home;
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(ReadSetting(Setting::Shadow));
}
BENCHMARK(BM_ReadShadowUnchangedFile);

// Another process has just replaced the file: the read re-parses it.
void BM_ReadShadowAfterAnotherProcessWrote(benchmark::State& state)
{
    Home home;
    int value = 1;
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        // Each replacement is a new file (a new inode), which one stat shows.
        value = value == 1 ? 10 : 1;
        QFile f(home.file + ".new");
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray("[UserDefault]\nColorLC=3293234\nShadow=") + QByteArray::number(value) + "\nWndX=30\n");
        f.close();
        QFile::remove(home.file);
        QFile::rename(home.file + ".new", home.file);
        state.ResumeTiming();
        if (ReadSetting(Setting::Shadow) != value) {
            state.SkipWithError("the change was not seen");
            break;
        }
    }
}
BENCHMARK(BM_ReadShadowAfterAnotherProcessWrote);

} // namespace

BENCHMARK_MAIN();
