// The tests' one frame wait: bounded by frames of game time, looking at its condition once a step, and saying
// what never came.
#include "tests/FrameWait.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace {

// Runs the frame wait against the director's own frame counter, so each test checks both the
// answer and the exact number of frames spent. The count starts when SetUp ends, after the base
// fixture has done its own work.
class FrameWaitTest : public EngineTest {
protected:
    uint64_t framesRun() const { return director()->getTotalFrames() - m_start; }
    void SetUp() override
    {
        EngineTest::SetUp();
        m_start = director()->getTotalFrames();
    }
    uint64_t m_start = 0;
};

TEST_F(FrameWaitTest, GivesUpAfterItsGameTimeAndSaysWhatNeverCame)
{
    ::testing::AssertionResult waited = framewait::runUntil("the sun", 1, [] { return false; });
    EXPECT_FALSE(waited);
    // One second of game time is 60 frames.
    EXPECT_EQ(framesRun(), 60u);
    EXPECT_STREQ(waited.message(), "still waiting for the sun after 1 s of game time");
}

TEST_F(FrameWaitTest, StopsAtTheFirstLookThatHolds)
{
    EXPECT_TRUE(framewait::runUntil("nothing", 1, [] { return true; }));
    EXPECT_EQ(framesRun(), 0u) << "a condition that holds runs no frame";
    EXPECT_TRUE(framewait::runUntil("frame 7", 1, [&] { return framesRun() >= 7; }));
    // The default step looks after every frame; a coarser one would overshoot 7.
    EXPECT_EQ(framesRun(), 7u);
}

TEST_F(FrameWaitTest, LongerStepsLookLessOften)
{
    EXPECT_TRUE(framewait::runUntil("frame 45", 2, [&] { return framesRun() >= 45; }, {.step = 0.5}));
    // The looks fall at frames 0, 30 and 60, and 60 is the first at or past 45.
    EXPECT_EQ(framesRun(), 60u) << "looks after every 30 frames";
    EXPECT_FALSE(framewait::runUntil("never", 2, [] { return false; }, {.step = 0.5}));
    EXPECT_EQ(framesRun(), 60u + 120u);
}

} // namespace
