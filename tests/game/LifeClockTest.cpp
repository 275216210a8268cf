// The lives rule: story-map recovery (several lives, carried-over time) and the out-of-lives popup (one life).
#include <gtest/gtest.h>

#include "Classes/LifeClock.h"
#include "Classes/Util.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "tests/game/GameDataFixture.h"

namespace {

// Checks the lives clock on two levels, with a period of 1800 s and a ceiling of five lives. The
// table tests pass lives, last update time and now straight into mapTick and popupTick, so no
// stored data takes part. The StoredLives tests set engine::Clock and the Util store first, then
// call runMapTick or runPopupTick and read the result back from the store. Elapsed times are
// counted back from kNow, a fixed moment that makes the results repeatable.
const int64_t kNow = 1700000000;

TEST(LifeClock, MapTick)
{
    struct {
        int tn;
        int life;
        int64_t sinceUpdate; // now - last_update_time
        int lifeAfter;
        int64_t sinceUpdateAfter;
        bool gained;
        const char* text;
    } cases[] = {
        {1, 2, 4000, 4, 400, true, "23:20"}, // two periods done, 400 s of the third carried over
        {2, 4, 1800, 5, 0, true, "MAX"},
        {3, 0, 9000, 5, 0, true, "MAX"}, // five periods
        {4, 3, 1799, 3, 1799, false, "00:01"},
        {5, 3, 1800, 4, 0, true, "30:00"},
        {6, 1, 0, 1, 0, false, "30:00"},
        {7, 5, 7000, 5, 0, false, ""}, // full: the clock stands at now and the labels stay
        {8, 6, 10, 6, 0, false, ""},
        {9, 2, -600, 2, 0, false, "30:00"}, // a clock set back restarts the
                                            // period: never more than one
        {10, 4, 5399, 5, 0, true, "MAX"},   // capped at five, nothing carried over
        {11, 0, 3601, 2, 1, true, "29:59"},
    };
    for (const auto& c : cases) {
        LifeClock::MapTick tick = LifeClock::mapTick(c.life, kNow - c.sinceUpdate, kNow);
        EXPECT_EQ(tick.life, c.lifeAfter) << c.tn;
        EXPECT_EQ(kNow - tick.lastUpdateTime, c.sinceUpdateAfter) << c.tn;
        EXPECT_EQ(tick.lifeGained, c.gained) << c.tn;
        EXPECT_EQ(tick.timerText, c.text) << c.tn;
    }
}

TEST(LifeClock, PopupTick)
{
    using Step = LifeClock::PopupTick::Step;
    struct {
        int tn;
        int life;
        int64_t sinceUpdate;
        Step step;
        int lifeAfter;
        int64_t sinceUpdateAfter;
        const char* text;
    } cases[] = {
        {1, 0, 9000, Step::LifeBack, 1, 0, ""}, // one life however long it has been; the rest is dropped
        {2, 0, 1800, Step::LifeBack, 1, 0, ""},
        {3, 0, 1799, Step::Countdown, 0, 1799, "00:01"},
        {4, 0, 0, Step::Countdown, 0, 0, "30:00"},
        {5, 1, 100, Step::HandOver, 1, 100, ""},
        {6, 3, 9000, Step::HandOver, 3, 9000, ""},
        {7, 0, -7200, Step::Countdown, 0, 0, "30:00"}, // a clock set back restarts the period
    };
    for (const auto& c : cases) {
        LifeClock::PopupTick tick = LifeClock::popupTick(c.life, kNow - c.sinceUpdate, kNow);
        EXPECT_EQ(tick.step, c.step) << c.tn;
        EXPECT_EQ(tick.life, c.lifeAfter) << c.tn;
        EXPECT_EQ(kNow - tick.lastUpdateTime, c.sinceUpdateAfter) << c.tn;
        EXPECT_EQ(tick.timerText, c.text) << c.tn;
    }
}

using StoredLives = GameDataFixture;

TEST_F(StoredLives, MapTickStoresAndLogsTheCredit)
{
    engine::Clock::set(kNow);
    Util::setLife(2);
    Util::setLastUpdateTime(static_cast<int>(kNow - 4000));

    engine::LogCapture log;
    LifeClock::MapTick tick = LifeClock::runMapTick();

    EXPECT_EQ(tick.timerText, "23:20");
    EXPECT_EQ(Util::getLife(), 4);
    EXPECT_EQ(Util::getLastUpdateTime(), kNow - 400);
    // -2200 is 1800 - 4000, the overshoot past the first period. One more whole period fits in it,
    // hence add_life:1, while the stored lives go from 2 to 4.
    EXPECT_TRUE(log.contains("remain:-2200 - LIFE_ADD_TIME:1800 = add_life:1"));
}

TEST_F(StoredLives, FullLivesHoldTheClockSoALostStageWaitsAWholePeriod)
{
    engine::Clock::set(kNow);
    Util::setLife(5);
    Util::setLastUpdateTime(static_cast<int>(kNow - 50000));
    // The first tick already discards the old 50000 s; otherwise they would be paid out as soon as
    // a life is lost.
    for (int second = 0; second < 3; ++second) {
        engine::Clock::advance(1);
        LifeClock::runMapTick();
        EXPECT_EQ(Util::getLastUpdateTime(), engine::Clock::nowSec());
    }
    Util::setLife(4);
    // The last tick left the update time at kNow + 3, so 1799 s later one second of the period
    // remains.
    engine::Clock::advance(1799);
    EXPECT_EQ(LifeClock::runMapTick().timerText, "00:01");
    engine::Clock::advance(1);
    EXPECT_EQ(LifeClock::runMapTick().timerText, "MAX");
    EXPECT_EQ(Util::getLife(), 5);
}

// No update time is set before the tick, and the gap must not count as waiting time: the single
// life stays single.
TEST_F(StoredLives, MapTickOnAFreshStoreStartsThePeriodNow)
{
    engine::Clock::set(kNow);
    Util::setLife(1);
    EXPECT_EQ(LifeClock::runMapTick().timerText, "30:00");
    EXPECT_EQ(Util::getLastUpdateTime(), kNow);
}

// The device clock turned back two hours between starts: the countdown restarts at one period, never more, and
// the first life comes a period after the change, not two hours later.
TEST_F(StoredLives, ClockSetBackNeverShowsMoreThanOnePeriod)
{
    engine::Clock::set(kNow);
    Util::setLife(1);
    Util::setLastUpdateTime(static_cast<int>(kNow + 7200));
    EXPECT_EQ(LifeClock::runMapTick().timerText, "30:00");
    EXPECT_EQ(Util::getLastUpdateTime(), kNow) << "the period starts again now";
    engine::Clock::advance(1800);
    LifeClock::runMapTick();
    EXPECT_EQ(Util::getLife(), 2);
}

TEST_F(StoredLives, PopupTickGivesOneLifeAndRestartsTheClock)
{
    engine::Clock::set(kNow);
    Util::setLife(0);
    Util::setLastUpdateTime(static_cast<int>(kNow - 9000));

    EXPECT_EQ(LifeClock::runPopupTick().step, LifeClock::PopupTick::Step::LifeBack);
    EXPECT_EQ(Util::getLife(), 1);
    EXPECT_EQ(Util::getLastUpdateTime(), kNow);
    // The second call finds the life just given, so it must neither add another nor count down.
    EXPECT_EQ(LifeClock::runPopupTick().step, LifeClock::PopupTick::Step::HandOver);
    EXPECT_EQ(Util::getLife(), 1);
}

} // namespace
