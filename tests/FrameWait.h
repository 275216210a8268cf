// Waits on the director for the tests: a wait that gives up fails with what never came and how long it ran.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "tests/FrameLoop.h"

namespace framewait {

// Replies come from the HTTP worker and an in-process server in real time: half a millisecond after each frame.
inline constexpr Pace kReplyPace{1.0 / 60, std::chrono::microseconds(500)};
// A reply wait's budget: 20000 frames, which leave the server at least 10 s of real time however loaded the machine.
inline constexpr double kReplySeconds = 20000.0 / 60;

// Runs frames until `done` holds, for at most `seconds` of game time; on failure says what it waited for.
[[nodiscard]] inline ::testing::AssertionResult runUntil(const std::string& what, double seconds,
                                                         const std::function<bool()>& done, Pace pace = {})
{
    if (runFramesUntil(seconds, done, pace))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "still waiting for " << what << " after " << seconds << " s of game time";
}

// The same for a server's reply and what follows it, at the reply pace.
[[nodiscard]] inline ::testing::AssertionResult
runUntilReply(const std::string& what, const std::function<bool()>& done, double seconds = kReplySeconds)
{
    return runUntil(what, seconds, done, kReplyPace);
}

} // namespace framewait
