// The cost of taking the local time as every frame does, zone watch
// included, against the C library's call alone.
#include "platform/LocalTime.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

void BM_GetLocalTime(benchmark::State& state)
{
    SYSTEMTIME t{};
    for ([[maybe_unused]] auto _ : state) {
        GetLocalTime(&t);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_GetLocalTime);

void BM_LocaltimeROnly(benchmark::State& state)
{
    for ([[maybe_unused]] auto _ : state) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        tm local{};
        localtime_r(&now.tv_sec, &local);
        benchmark::DoNotOptimize(local);
    }
}
BENCHMARK(BM_LocaltimeROnly);

} // namespace

BENCHMARK_MAIN();
