// Simulator speed: whole greedy plays of a twenty-move stage, from the deal to the stage's end, on the headless
// backend. The full difficulty run is 99 000 such plays; plays_per_second tells what a core gets through.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/Log.h"

#include "host/Simulator.h"
#include "tests/game/BoardWorld.h"

namespace {

// The scenes log every step of every play; measured runs send those lines nowhere.
const bool g_quietLog = (engine::Log::setStderr(false), true);

void BM_SimulatedPlay(benchmark::State& state)
{
    boardtest::BoardWorld world;
    StageRow row;
    if (!world.setUp() || !world.writeStage(row, "")) {
        state.SkipWithError(world.m_error.c_str());
        return;
    }
    Simulator::Settings settings;
    StagePlayer::Goal goal = StagePlayer::goalOfStage(row.no);
    int64_t clock = settings.seed;
    double gameSeconds = 0;
    int plays = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        StagePlayer player(StagePlayer::Kind::Greedy, static_cast<uint64_t>(clock), goal);
        PlayResult result = Simulator::playOnce(row.no, clock++, player, settings, "");
        if (result.over == PlayResult::Over::Unfinished) {
            state.SkipWithError("a play never ended");
            break;
        }
        gameSeconds += result.seconds;
        plays++;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["plays_per_second"] = wall > 0 ? plays / wall : 0;
    state.counters["game_seconds_per_play"] = plays ? gameSeconds / plays : 0;
    world.tearDown();
}
BENCHMARK(BM_SimulatedPlay)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
