// Running the director until something happens, bounded by game time, so that a loaded machine runs as many frames
// as an idle one before a wait gives up. Free of GoogleTest: the benchmarks drive the board with it too.
#pragma once

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "engine/Director.h"

namespace framewait {

// How a wait runs: the game time between two looks, and the real time left to other threads after each step.
struct Pace {
    double step = 1.0 / 60;
    std::chrono::microseconds pause{0};
};

// Looks at `done`, then runs `pace.step` of game time, until `done` holds or `seconds` of game time have run;
// answers whether it held.
[[nodiscard]] inline bool runFramesUntil(double seconds, const std::function<bool()>& done, Pace pace = {})
{
    const long steps = std::lround(seconds / pace.step);
    for (long n = 0; !done(); ++n) {
        if (n >= steps)
            return false;
        engine::Director::getInstance()->runFor(pace.step);
        if (pace.pause.count() > 0)
            std::this_thread::sleep_for(pace.pause);
    }
    return true;
}

} // namespace framewait
