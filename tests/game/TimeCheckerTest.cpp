// The server time comparison: its tolerance edge in both directions and the replies that are not a time.
#include <gtest/gtest.h>

#include "Classes/TimeChecker.h"
#include "engine/Log.h"

namespace {
constexpr int64_t kServer = 1709251198; // 2024-02-29 23:59:58 UTC
const char* kServerText = "2024-02-29 23:59:58";
} // namespace

TEST(TimeChecker, ToleranceEndsAtElevenWholeMinutes)
{
    using O = TimeChecker::Outcome;
    struct Case {
        int64_t deviceOffset;
        O outcome;
        int minutes;
    } cases[] = {
        {0, O::OK, 0},
        {659, O::OK, 10},
        {-659, O::OK, 10},
        {660, O::ClockWrong, 11},
        {-660, O::ClockWrong, 11},
        {86400, O::ClockWrong, 1440},
    };
    for (const Case& c : cases) {
        auto result = TimeChecker::compareServerTime(true, kServerText, kServer + c.deviceOffset);
        EXPECT_EQ(result.outcome, c.outcome) << c.deviceOffset;
        EXPECT_EQ(result.pastMinutes, c.minutes) << c.deviceOffset;
    }
}

TEST(TimeChecker, RepliesThatAreNotATime)
{
    using O = TimeChecker::Outcome;
    EXPECT_EQ(TimeChecker::compareServerTime(true, "-1", kServer).outcome, O::Unavailable);
    EXPECT_EQ(TimeChecker::compareServerTime(false, kServerText, kServer).outcome, O::Unavailable);
    // Only a time can say the clock is wrong: pages, garbage and impossible dates are no time at all.
    for (const char* body : {"", "-999", "soon", "<html><head><title>Login</title></head></html>",
                             "2024-02-30 12:00:00", "2024-13-01 00:00:00", "2024-02-29 23:59:58 trailing",
                             "99999-02-29 23:59:58", "2024-02-29 24:00:00", "0000-00-00 00:00:00"}) {
        auto result = TimeChecker::compareServerTime(true, body, kServer);
        EXPECT_EQ(result.outcome, O::Unavailable) << body;
        EXPECT_EQ(result.pastMinutes, 0) << body;
    }
}

TEST(TimeChecker, CheckTimeLogsTheVerdictOnStoredMinutes)
{
    auto checker = TimeChecker::create();
    engine::LogCapture capture;
    EXPECT_EQ(checker->checkTime(), 0);
    EXPECT_TRUE(capture.contains("Time OK!! past min 0"));
    EXPECT_EQ(checker->getBusy(), 0);
}
