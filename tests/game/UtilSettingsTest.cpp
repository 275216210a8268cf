// Stored settings and counters: every key's default, the clamps, the review rule, the user IDs and the day check.
#include <gtest/gtest.h>

#include <ctime>

#include "Classes/Util.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "tests/game/GameDataFixture.h"

namespace {

// Checks the settings and counters that Util keeps in the key-value store. The tests prepare state
// through a Util setter, a raw key or a fixed clock, call Util, and compare the answer, often with
// the raw key read through store() so that a setter and getter sharing one mistake still fail.
// Time rules run on engine::Clock, which is set and advanced by hand, so no test waits. Only the
// area-clear test also needs a row in the game tables.
engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

// Local time of a calendar moment, so the day checks hold in any time zone.
long localTime(int year, int month, int day, int hour, int minute)
{
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so March 2024 goes in as 124 and 2.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // A negative value lets mktime work out whether daylight saving applies on that date; 0 would
    // shift summer moments by an hour in zones that use it.
    tm.tm_isdst = -1;
    return static_cast<long>(std::mktime(&tm));
}

using Settings = GameDataFixture;

TEST_F(Settings, FreshStoreDefaults)
{
    EXPECT_EQ(Util::getPoint(), 0);
    EXPECT_EQ(Util::getLife(), 0);
    EXPECT_EQ(Util::getClearStageNo(), 0);
    EXPECT_TRUE(Util::isSound());
    EXPECT_TRUE(Util::isFirstOriStage());
    EXPECT_TRUE(Util::isFirstDelpigStage());
    EXPECT_TRUE(Util::isFirstUnchiStage());
    EXPECT_TRUE(Util::isFirstInflStage());
    EXPECT_TRUE(Util::isFirstFenceStage());
    EXPECT_TRUE(Util::isFirstOldpigStage());
    EXPECT_FALSE(Util::isShowStoryMap());
    EXPECT_TRUE(Util::isPigletCheck()) << "never played";
}

TEST_F(Settings, PointsAndLivesNeverStoredBelowZero)
{
    struct {
        int set, stored;
    } cases[] = {{-30, 0}, {-1, 0}, {0, 0}, {7, 7}, {250, 250}};
    for (const auto& c : cases) {
        Util::setPoint(c.set);
        // The fallback 99 comes back only if the key is absent, so reading 0 after setting -30
        // proves that the clamped value was really written.
        EXPECT_EQ(store()->getIntegerForKey("point", 99), c.stored) << c.set;
        Util::setLife(c.set);
        EXPECT_EQ(store()->getIntegerForKey("life", 99), c.stored) << c.set;
    }
}

TEST_F(Settings, FirstStageFlagsUseTheirOwnKeys)
{
    struct {
        const char* key;
        void (*set)();
        bool (*isFirst)();
    } cases[] = {
        {"ori", Util::setOriStage, Util::isFirstOriStage},
        {"delpig", Util::setDelpigStage, Util::isFirstDelpigStage},
        {"unchi", Util::setUnchiStage, Util::isFirstUnchiStage},
        {"infl", Util::setInflStage, Util::isFirstInflStage},
        {"fence", Util::setFenceStage, Util::isFirstFenceStage},
        {"oldpig", Util::setOldpigStage, Util::isFirstOldpigStage},
    };
    for (const auto& c : cases) {
        c.set();
        // The key holds true once the setter has run and isFirst gives the opposite. The false
        // fallback below makes the row fail if the setter wrote under some other key.
        EXPECT_FALSE(c.isFirst()) << c.key;
        EXPECT_TRUE(store()->getBoolForKey(c.key, false)) << c.key;
    }
}

TEST_F(Settings, SoundSwitch)
{
    Util::setSound(false);
    EXPECT_FALSE(Util::isSound());
    EXPECT_FALSE(store()->getBoolForKey("sound", true));
    Util::setSound(true);
    EXPECT_TRUE(Util::isSound());
}

TEST_F(Settings, LastUpdateTimeIsSetToNowWhenMissing)
{
    engine::Clock::set(1700000000);
    EXPECT_EQ(Util::getLastUpdateTime(), 1700000000);
    EXPECT_EQ(store()->getIntegerForKey("last_update_time", 0), 1700000000);
    engine::Clock::advance(100);
    EXPECT_EQ(Util::getLastUpdateTime(), 1700000000) << "kept once set";
    // 100 seconds have passed since the stored time, so 1700 left fits a span of 1800 seconds.
    EXPECT_EQ(Util::getRemainTime(), 1700);

    // A negative time counts as missing: the next read gives the clock's present value, 1700000000
    // + 100.
    Util::setLastUpdateTime(-5);
    EXPECT_EQ(Util::getLastUpdateTime(), 1700000100);
}

TEST_F(Settings, ReviewRequestAtMostEveryTwoDaysFromStageFourteen)
{
    engine::Clock::set(1700000000);
    store()->setIntegerForKey("clear_stage", 13);
    EXPECT_FALSE(Util::isReviewShow());
    // A refusal must leave the time unwritten, or the two-day wait would start before the first
    // request.
    EXPECT_FALSE(store()->hasKey("review_last_time"));

    store()->setIntegerForKey("clear_stage", 14);
    EXPECT_TRUE(Util::isReviewShow());
    EXPECT_EQ(store()->getIntegerForKey("review_last_time", 0), 1700000000);

    // One second short of two days (2 * 86400 = 172800), so the request is still refused.
    engine::Clock::advance(172799);
    engine::LogCapture log;
    EXPECT_FALSE(Util::isReviewShow());
    EXPECT_TRUE(log.contains("diff=>172799, 2daysec=>172800"));

    // The refusal above didn't restart the wait: the difference is now 172800, not 1, and the
    // limit itself is enough.
    engine::Clock::advance(1);
    EXPECT_TRUE(Util::isReviewShow());
    EXPECT_EQ(store()->getIntegerForKey("review_last_time", 0), 1700172800);
}

TEST_F(Settings, UserIdsFromTheUserNumber)
{
    // The shown ID is 1000000000 - uno in lower-case hex, the sent one is uno itself in hex: 255
    // gives 999999745 = 3b9ac901 and ff.
    struct {
        int uno;
        const char* shown;
        const char* sent;
    } cases[] = {{5, "3b9ac9fb", "5"}, {0, "3b9aca00", "0"}, {255, "3b9ac901", "ff"}, {1000000000, "0", "3b9aca00"}};
    for (const auto& c : cases) {
        store()->setIntegerForKey("uno", c.uno);
        EXPECT_EQ(Util::getUserID(), c.shown) << c.uno;
        EXPECT_EQ(Util::getUserID2(), c.sent) << c.uno;
    }
}

TEST_F(Settings, OneDayCourseFollowsTheLocalCalendar)
{
    engine::Clock::set(localTime(2024, 3, 10, 12, 0));
    // The date decides, not the hours elapsed: 23:59 the day before is true after only 12 hours,
    // while 23:59 today is false though it lies ahead. The last two rows share the day number, so
    // year and month must be compared too.
    struct {
        long t;
        bool expected;
    } cases[] = {
        {0, true},
        {localTime(2024, 3, 9, 23, 59), true},
        {localTime(2024, 3, 10, 0, 1), false},
        {localTime(2024, 3, 10, 23, 59), false},
        {localTime(2024, 3, 11, 0, 0), true},
        {localTime(2023, 3, 10, 12, 0), true},
        {localTime(2024, 2, 10, 12, 0), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Util::isOneDayCourse(c.t), c.expected) << c.t;
}

TEST_F(Settings, DailyGameOncePerDay)
{
    engine::Clock::set(localTime(2024, 3, 10, 8, 0));
    Util::setPigletDate();
    EXPECT_FALSE(Util::isPigletCheck());
    engine::Clock::set(localTime(2024, 3, 11, 0, 1));
    EXPECT_TRUE(Util::isPigletCheck());
}

TEST_F(Settings, FirstAreaClearAgainstTheFirstStageOfAreaTwo)
{
    ASSERT_NO_FATAL_FAILURE(createGameTables());
    ASSERT_NO_FATAL_FAILURE(addStage({.no = 8, .world = 1, .area = 2, .stage = 1}));
    // Area two starts at stage 8, so the area before it is clear from 8 - 1 = 7 onwards.
    struct {
        int cleared;
        bool expected;
    } cases[] = {{0, false}, {6, false}, {7, true}, {20, true}};
    for (const auto& c : cases) {
        store()->setIntegerForKey("clear_stage", c.cleared);
        engine::LogCapture log;
        EXPECT_EQ(Util::isFirstAreaClear(), c.expected) << c.cleared;
        EXPECT_TRUE(log.contains("clear stage = " + std::to_string(c.cleared) + " , aomori = 8"));
    }
}

TEST_F(Settings, FirstAreaClearIsFalseWithoutACatalogue)
{
    // No game tables are created here, so even a high cleared stage has nothing to be compared
    // with.
    store()->setIntegerForKey("clear_stage", 50);
    EXPECT_FALSE(Util::isFirstAreaClear());
}

TEST_F(Settings, WrittenValuesSurviveAReload)
{
    Util::setPoint(40);
    Util::setLife(3);
    Util::setSound(false);
    Util::setInflStage();
    engine::UserDefault::setPath(writable + "UserDefault.txt");
    EXPECT_EQ(Util::getPoint(), 40);
    EXPECT_EQ(Util::getLife(), 3);
    EXPECT_FALSE(Util::isSound());
    EXPECT_FALSE(Util::isFirstInflStage());
}

} // namespace
