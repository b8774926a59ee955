// The cost of one frame of the clock at the default size on the software
// renderer, shadows off and on, against a frame that only clears and
// finishes on the same context.
#include "platform/linux/HeadlessContext.h"
#include "platform/linux/LocalClock.h"
#include "settings/Settings.h"
#include "view/ClockScene.h"

#include <GL/gl.h>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct Fixture {
    Fixture()
    {
        ::setenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit().constData(), 1);
        SetRegistryKey("uTorvel");
        std::string error;
        if (!context.Create(600, 300, &error)) {
            std::fprintf(stderr, "render_bench: %s\n", error.c_str());
            std::exit(1);
        }
        scene.InitGL(600, 300);
        scene.OnSize(600, 300);
        FreezeLocalTime(SYSTEMTIME{10, 8, 55, 200}); // every glyph kind lit
    }
    QTemporaryDir dir;
    CHeadlessContext context;
    CClockScene scene;
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_ClearAndFinish(benchmark::State& state)
{
    Shared();
    for ([[maybe_unused]] auto _ : state) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.8f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
    }
}
BENCHMARK(BM_ClearAndFinish)->Unit(benchmark::kMicrosecond);

void BM_RenderScene(benchmark::State& state)
{
    Fixture& f = Shared();
    SaveSettings({{Setting::Shadow, static_cast<int>(state.range(0))}});
    for ([[maybe_unused]] auto _ : state)
        f.scene.RenderScene();
    state.SetLabel(state.range(0) != 0 ? "shadows on" : "shadows off");
}
BENCHMARK(BM_RenderScene)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
