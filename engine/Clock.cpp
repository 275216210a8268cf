// The device wall clock and its game-time mode.
#include "engine/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {

namespace {

// Game time is kept in whole nanoseconds so sixty steps of 1/60 s add up to at least one second.
bool gameTimeMode = false;
int64_t gameTimeNs = 0;
constexpr int64_t kNs = 1000000000;
constexpr double kNsPerSec = 1e9;

double systemNow()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace

int64_t Clock::nowSec()
{
    if (gameTimeMode)
        return gameTimeNs >= 0 ? gameTimeNs / kNs : -((-gameTimeNs + kNs - 1) / kNs);
    return static_cast<int64_t>(std::floor(systemNow()));
}

double Clock::now() { return gameTimeMode ? static_cast<double>(gameTimeNs) / kNsPerSec : systemNow(); }

void Clock::set(int64_t unixSeconds)
{
    gameTimeMode = true;
    gameTimeNs = unixSeconds * kNs;
}

void Clock::advance(double dt)
{
    if (gameTimeMode && dt > 0)
        gameTimeNs += std::llround(dt * kNsPerSec);
}

void Clock::useSystemTime() { gameTimeMode = false; }

bool Clock::isSet() { return gameTimeMode; }

} // namespace engine
