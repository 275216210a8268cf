// The stage simulator: plays a stage of the real puzzle scene with touches on the headless backend, as fast as the
// CPU allows, and reports how the plays ended. Every play can be replayed with --stage N --clock T --script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/StagePlayer.h"
#include "host/StageReport.h"

class Simulator {
public:
    struct Settings {
        int plays = 100;
        int64_t seed = 1700000000; // play i starts from clock seed + i
        StagePlayer::Kind player = StagePlayer::Kind::Greedy;
        std::string trace;     // script file of the moves made; empty for none
        std::string playLog;   // CSV of every single play; empty for none
        int windowWidth = 640; // the window the replay runs in (touch pixels)
        int windowHeight = 960;
    };

    // Game time after which a play that has not ended is given up.
    static constexpr double kPlayTimeCap = 300;

    // Plays stage `stage` once from `clock`; with `tracePath` writes the moves made as a replayable script.
    static PlayResult playOnce(int stage, int64_t clock, StagePlayer& player, const Settings& settings,
                               const std::string& tracePath);
    // Plays stage `stage` settings.plays times; the single plays go to `results` when given.
    static StageReport playStage(int stage, const Settings& settings, std::vector<PlayResult>* results = nullptr);
    // The script file of play `index` of `plays`: the trace itself for a single play, else trace.<clock>.
    static std::string tracePathOf(const Settings& settings, int64_t clock);
};
