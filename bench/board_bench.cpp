// Board cascade speed: one swap's cascade from the touch to rest, animations included, in simulated time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "tests/game/BoardWorld.h"

namespace {

// The first swap of two plain neighbours that makes a line, as two cells; false when the board offers none.
bool findSwap(PuzzleScene* p, int& x1, int& y1, int& x2, int& y2)
{
    for (int x = 0; x < 7; x++) {
        for (int y = 0; y < 7; y++) {
            const int steps[2][2] = {{1, 0}, {0, 1}};
            for (const auto& s : steps) {
                int nx = x + s[0];
                int ny = y + s[1];
                if (nx > 6 || ny > 6) continue;
                int a = p->getTag(x, y);
                int b = p->getTag(nx, ny);
                bool plain = p->getBlock(a)->getBlockType() <= kBlockPig7 && p->getBlock(b)->getBlockType() <= kBlockPig7;
                if (plain && (p->scanSameTypeBlockNextCheck(a, b, false) || p->scanSameTypeBlockNextCheck(b, a, false))) {
                    x1 = x, y1 = y, x2 = nx, y2 = ny;
                    return true;
                }
            }
        }
    }
    return false;
}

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
        bool found = findSwap(world.m_puzzle, x1, y1, x2, y2);
        if (!found) {
            world.stopScene();
            world.startScene(false, 0);
            found = findSwap(world.m_puzzle, x1, y1, x2, y2);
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
