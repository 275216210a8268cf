// Board cascade speed: one swap's cascade from the touch to rest, animations included, in simulated time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "tests/game/BoardWorld.h"

namespace {

void BM_Cascade(benchmark::State& state)
{
    boardtest::BoardWorld world;
    boardtest::StageRow row;
    if (!world.setUp() || !world.startStage(row, "")) {
        state.SkipWithError(world.m_error.c_str());
        return;
    }
    double simulated = 0;
    double wall = 0;
    int cascades = 0;
    for (auto _ : state) {
        int x1, y1, x2, y2;
        state.PauseTiming();
        bool found = world.findSwap(x1, y1, x2, y2);
        if (!found) {
            world.stopScene();
            world.startScene(false, 0);
            found = world.findSwap(x1, y1, x2, y2);
        }
        state.ResumeTiming();
        if (!found) {
            state.SkipWithError("no swap on a fresh board");
            break;
        }
        auto start = std::chrono::steady_clock::now();
        double before = engine::Director::getInstance()->getTotalTime();
        world.drag(x1, y1, x2, y2);
        if (!world.settle()) {
            state.SkipWithError("board never came to rest");
            break;
        }
        simulated += engine::Director::getInstance()->getTotalTime() - before;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cascades++;
    }
    state.counters["sim_speed"] = wall > 0 ? simulated / wall : 0;
    state.counters["sim_seconds_per_cascade"] = cascades ? simulated / cascades : 0;
    world.tearDown();
}
BENCHMARK(BM_Cascade)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
