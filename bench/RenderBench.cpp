// The cost of one frame of the clock on the software renderer, shadows off
// and on, at rest and turning (as a Ctrl-drag draws frame after frame),
// against a frame that only clears and finishes on the same context; and
// a tick's partial frame (the colon alone). Mesa's rasteriser threads are
// as the environment sets them (LP_NUM_THREADS), so that a run with and
// one without shows what the clock's choice of them costs at a size.
//   render_bench [--size WxH] [benchmark options]   (default 600x300)
#include "platform/linux/HeadlessContext.h"
#include "platform/linux/LocalClock.h"
#include "settings/Settings.h"
#include "view/ClockScene.h"

#include <GL/gl.h>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int g_width = 600;
int g_height = 300;

struct Fixture {
    Fixture()
    {
        ::setenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit().constData(), 1);
        SetRegistryKey("uTorvel");
        std::string error;
        if (!context.Create(g_width, g_height, &error)) {
            std::fprintf(stderr, "render_bench: %s\n", error.c_str());
            std::exit(1);
        }
        scene.InitGL(g_width, g_height);
        scene.OnSize(g_width, g_height);
        scene.SetPresentPart([](const PixelRect&) {});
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
    const bool turning = state.range(1) != 0;
    float yaw = 0.0f;
    for ([[maybe_unused]] auto _ : state) {
        if (turning) {
            yaw = yaw > 40.0f ? -40.0f : yaw + 0.5f;
            f.scene.SetCamera({yaw, yaw / 2, 0.0f, 0.0f});
        }
        f.scene.RenderScene();
    }
    f.scene.ResetCamera();
    state.SetLabel(std::string(state.range(0) != 0 ? "shadows on" : "shadows off") + (turning ? ", turning" : ""));
}
BENCHMARK(BM_RenderScene)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMicrosecond);

// The colon alone changes, every half second: what most ticks draw.
void BM_RenderColonChange(benchmark::State& state)
{
    Fixture& f = Shared();
    SaveSettings({{Setting::Shadow, static_cast<int>(state.range(0))}});
    bool lit = true;
    for ([[maybe_unused]] auto _ : state) {
        FreezeLocalTime(SYSTEMTIME{10, 8, 55, static_cast<std::uint16_t>(lit ? 200 : 700)});
        lit = !lit;
        f.scene.RenderChanges();
    }
    state.SetLabel(state.range(0) != 0 ? "shadows on" : "shadows off");
}
BENCHMARK(BM_RenderColonChange)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--size") == 0 && std::sscanf(argv[i + 1], "%dx%d", &g_width, &g_height) == 2) {
            for (int j = i; j + 2 <= argc; ++j)
                argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
