// The device clock: real time by default, a set start that moves only with game time.
#include "engine/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// The clock is static, so each test hands back system time for the next one.
struct ClockTest : ::testing::Test {
    void TearDown() override { engine::Clock::useSystemTime(); }
};

TEST_F(ClockTest, DefaultIsTheRealWallClock)
{
    EXPECT_FALSE(engine::Clock::isSet());
    // The reading may cross a second boundary, hence the one second of slack.
    int64_t before = std::time(nullptr);
    int64_t now = engine::Clock::nowSec();
    EXPECT_GE(now, before);
    EXPECT_LE(now, before + 1);
    // Advancing must not shift real time: an hour added here would break the bound below.
    engine::Clock::advance(3600);
    EXPECT_LE(engine::Clock::nowSec(), std::time(nullptr) + 1);
}

TEST_F(ClockTest, SetClockRunsOnOnlyWithGameTime)
{
    engine::Clock::set(1700000000);
    EXPECT_TRUE(engine::Clock::isSet());
    EXPECT_EQ(engine::Clock::nowSec(), 1700000000);
    // 59 frames make 59/60 s, and nowSec() drops the fraction.
    for (int i = 0; i < 59; ++i)
        engine::Clock::advance(1.0 / 60);
    EXPECT_EQ(engine::Clock::nowSec(), 1700000000);
    engine::Clock::advance(1.0 / 60);
    EXPECT_EQ(engine::Clock::nowSec(), 1700000001);
    EXPECT_NEAR(engine::Clock::now(), 1700000001.0, 1e-6);
    engine::Clock::advance(1800);
    EXPECT_EQ(engine::Clock::nowSec(), 1700001801);
}

TEST_F(ClockTest, HalfAnHourOfFramesIsHalfAnHour)
{
    engine::Clock::set(0);
    // 108000 steps of 1/60 s make 1800 s. Rounding errors adding up over them must not cost the
    // last second.
    for (int i = 0; i < 30 * 60 * 60; ++i)
        engine::Clock::advance(1.0 / 60);
    EXPECT_EQ(engine::Clock::nowSec(), 1800);
}

TEST_F(ClockTest, UseSystemTimeLeavesGameTime)
{
    engine::Clock::set(100);
    engine::Clock::useSystemTime();
    EXPECT_FALSE(engine::Clock::isSet());
    EXPECT_GT(engine::Clock::nowSec(), 1600000000);
}

} // namespace
