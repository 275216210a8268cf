// The device wall clock: real time by default, or a set start that runs on with game time (tests, --clock).
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    // The device time in Unix seconds, whole.
    static int64_t nowSec();
    // The device time in Unix seconds, with the fraction.
    static double now();
    // Sets the clock to `unixSeconds`; from then on it moves only through advance().
    static void set(int64_t unixSeconds);
    // Moves a set clock on by `dt` seconds of game time; real time ignores it. The Director calls it every tick.
    static void advance(double dt);
    // Goes back to the real wall clock (the default).
    static void useSystemTime();
    // True while the clock runs on game time.
    static bool isSet();
};

} // namespace engine
