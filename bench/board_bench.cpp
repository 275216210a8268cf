// Board speed: one swap's cascade and the double pot from the touch to rest in simulated time, and the search for a
// possible move on a board that has none.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/Log.h"

#include "tests/game/BoardWorld.h"

namespace {

// The scenes log every step of every play; measured runs send those lines nowhere.
const bool g_quietLog = (engine::Log::setStderr(false), true);

void BM_Cascade(benchmark::State& state)
{
    boardtest::BoardWorld world;
    StageRow row;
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

// Four kinds on diagonals: full, and no swap anywhere makes a line, so the search tries every pair.
const char* const kNoMoveBoard = "3 4 1 2 3 4 1\n"
                                 "2 3 4 1 2 3 4\n"
                                 "1 2 3 4 1 2 3\n"
                                 "4 1 2 3 4 1 2\n"
                                 "3 4 1 2 3 4 1\n"
                                 "2 3 4 1 2 3 4\n"
                                 "1 2 3 4 1 2 3\n";

void BM_PossibleMoveSearch_NoMove(benchmark::State& state)
{
    boardtest::BoardWorld world;
    if (!world.setUp() || !world.startStage(StageRow{}, kNoMoveBoard)) {
        state.SkipWithError(world.m_error.c_str());
        return;
    }
    if (world.m_puzzle->scanSameTypeBlockNext(false)) {
        state.SkipWithError("the board has a move");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.m_puzzle->scanSameTypeBlockNext(false));
    }
    world.tearDown();
}
BENCHMARK(BM_PossibleMoveSearch_NoMove)->Unit(benchmark::kMicrosecond);

// Two pots side by side; the double pot's show, the whole board's removal, refill and any chains.
const char* const kTwoPots = "3 4 5 3 4 5 3\n"
                             "4 5 3 4 5 3 4\n"
                             "5 3 4 5 3 4 5\n"
                             "3 4 5 K K 5 3\n"
                             "4 5 3 4 5 3 4\n"
                             "5 3 4 5 3 4 5\n"
                             "3 4 5 3 4 5 3\n";

void BM_PotPotCascade(benchmark::State& state)
{
    boardtest::BoardWorld world;
    if (!world.setUp() || !world.startStage(StageRow{}, kTwoPots)) {
        state.SkipWithError(world.m_error.c_str());
        return;
    }
    double simulated = 0;
    double wall = 0;
    bool first = true;
    for (auto _ : state) {
        if (!first) {
            state.PauseTiming();
            world.stopScene();
            world.startScene(false, 0);
            world.applySpecials();
            state.ResumeTiming();
        }
        first = false;
        auto start = std::chrono::steady_clock::now();
        double before = engine::Director::getInstance()->getTotalTime();
        world.drag(3, 3, 4, 3);
        if (!world.settle()) {
            state.SkipWithError("board never came to rest");
            break;
        }
        simulated += engine::Director::getInstance()->getTotalTime() - before;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["sim_speed"] = wall > 0 ? simulated / wall : 0;
    world.tearDown();
}
BENCHMARK(BM_PotPotCascade)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
