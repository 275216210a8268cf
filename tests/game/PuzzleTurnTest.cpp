// The turn and score on their own: limits by stage kind, spent moves, the clock, chain points and the score line.
#include "Classes/PuzzleTurn.h"

#include <gtest/gtest.h>

namespace {

// Checks the turn's bookkeeping with plain calls and no scene. Limits are set first, then moves,
// seconds or removed blocks are fed in and the counters read back. The score grows by the chain
// step, and rank and score line are worked out from that score and three thresholds. A new or
// reset turn starts each case, because moves, score, shuffles and kind reduction carry over
// between calls.
TEST(PuzzleTurn, LimitsFollowTheKindOfStage)
{
    struct Case {
        const char* name;
        bool endless;
        int time, moves;
        int remainMove, remainTime;
    };
    // A time limit wins over a move limit: 60 s with 20 moves leaves the moves unlimited. Endless
    // wins over both, so its 60 s are dropped and the clock reads 0, yet moves are still left.
    const Case cases[] = {
        {"moves", false, 0, 20, 20, 0},
        {"timed", false, 60, 20, PuzzleTurn::kUnlimited, 60},
        {"endless", true, 60, 20, PuzzleTurn::kUnlimited, 0},
    };
    for (const Case& c : cases) {
        PuzzleTurn turn;
        turn.reset();
        turn.setLimits(c.endless, c.time, c.moves);
        EXPECT_EQ(turn.remainMove(), c.remainMove) << c.name;
        EXPECT_EQ(turn.remainTime(), c.remainTime) << c.name;
        EXPECT_TRUE(turn.hasMovesLeft()) << c.name;
    }
}

TEST(PuzzleTurn, MovesCountDownToZeroOnlyWhenLimited)
{
    PuzzleTurn limited;
    limited.setLimits(false, 0, 2);
    EXPECT_FALSE(limited.isMoveMade() || limited.hasMoved());
    limited.spendMove();
    EXPECT_EQ(limited.remainMove(), 1);
    EXPECT_TRUE(limited.isMoveMade() && limited.hasMoved());
    // Ending a move clears only the mark of the current move; hasMoved() stays set.
    limited.endMove();
    EXPECT_FALSE(limited.isMoveMade());
    EXPECT_TRUE(limited.hasMoved()) << "the stage remembers a move was ever made";
    limited.spendMove();
    // The first spend takes the count from 1 to 0, and this one would go to -1 without the floor.
    limited.spendMove();
    EXPECT_EQ(limited.remainMove(), 0) << "never below zero";
    EXPECT_FALSE(limited.hasMovesLeft());

    PuzzleTurn timed;
    timed.setLimits(false, 30, 2);
    timed.spendMove();
    EXPECT_EQ(timed.remainMove(), PuzzleTurn::kUnlimited);
    EXPECT_TRUE(timed.hasMovesLeft());
}

TEST(PuzzleTurn, ClockStopsAtZero)
{
    PuzzleTurn turn;
    turn.setLimits(false, 2, 0);
    EXPECT_EQ(turn.tickSecond(), 1);
    EXPECT_EQ(turn.tickSecond(), 0);
    // A tick at zero stays at zero, so ticking on after time is up does no harm to the count.
    EXPECT_EQ(turn.tickSecond(), 0);
    turn.setRemainTime(30);
    EXPECT_EQ(turn.tickSecond(), 29);
}

TEST(PuzzleTurn, BlocksScoreByTheChainStep)
{
    PuzzleTurn turn;
    turn.reset();
    turn.startChain();
    EXPECT_EQ(turn.scoreBlock(), 100) << "a block removed before any pass counts once";
    turn.addChainStep();
    EXPECT_EQ(turn.scoreBlock(), 100);
    turn.addChainStep();
    turn.addChainStep();
    // Three passes make this block worth 3 x 100, and the total is 100 + 100 + 300 = 500.
    EXPECT_EQ(turn.scoreBlock(), 300);
    EXPECT_EQ(turn.score(), 500);
    // A new chain puts the step back but keeps the score; only the reset below clears that.
    turn.startChain();
    turn.addChainStep();
    EXPECT_EQ(turn.scoreBlock(), 100);
    turn.reset();
    EXPECT_EQ(turn.score(), 0);
}

TEST(PuzzleTurn, RankAndScoreLineFollowTheThresholds)
{
    PuzzleTurn turn;
    turn.reset();
    turn.setThresholds(1000, 2000, 3000);
    struct Case {
        int score, units;
    };
    // The line reaches 21, 41 and 67 units exactly at the three thresholds and stays at 67 beyond
    // the last.
    const Case lines[] = {{0, 0}, {500, 10}, {1000, 21}, {1500, 30}, {2000, 41}, {3000, 67}, {9000, 67}};
    for (const Case& c : lines) {
        EXPECT_EQ(turn.scoreLineUnits(c.score), c.units) << "score " << c.score;
    }
    // A score of 0 already equals this first threshold, which above would have given 21 units.
    turn.setThresholds(0, 2000, 3000);
    EXPECT_EQ(turn.scoreLineUnits(0), 0) << "a stage without a target draws no line at zero";

    // Each block now adds 100. At 0 and at 200 the rank is 1 alike, so the rank alone does not
    // tell whether the target is reached; 300 gives 2 and 400 gives 3.
    turn.setThresholds(200, 300, 400);
    EXPECT_FALSE(turn.isTargetReached());
    EXPECT_EQ(turn.rank(), 1);
    turn.scoreBlock();
    turn.scoreBlock();
    EXPECT_TRUE(turn.isTargetReached());
    EXPECT_EQ(turn.rank(), 1);
    turn.scoreBlock();
    EXPECT_EQ(turn.rank(), 2);
    turn.scoreBlock();
    EXPECT_EQ(turn.rank(), 3);
}

TEST(PuzzleTurn, RefillKindsNeverFallBelowThreeOrToNone)
{
    struct Case {
        int id;
        int stageNo, kinds, remain;
        int reduction, drawn;
    };
    // Half of 120 s is 60: with 59 left the kinds are reduced, with 60 not yet. Case 5 would come
    // to 5 - 3 = 2 and is held at 3. Case 8 starts from 0 kinds and still draws 1, so there is
    // always something to refill with.
    const Case cases[] = {
        {1, 35, 5, 59, 1, 4}, {2, 35, 5, 60, 0, 5}, {3, 57, 6, 10, 1, 5}, {4, 91, 6, 59, 3, 3},
        {5, 91, 5, 59, 3, 3}, {6, 91, 3, 59, 3, 3}, {7, 12, 5, 1, 0, 5},  {8, 91, 0, 59, 3, 1},
    };
    for (const Case& c : cases) {
        PuzzleTurn turn;
        turn.reset();
        turn.setLimits(false, 120, 0);
        turn.setRemainTime(c.remain);
        EXPECT_EQ(turn.reduceKindsPastHalf(c.stageNo, 120), c.reduction > 0) << c.id;
        EXPECT_EQ(turn.kindReduction(), c.reduction) << c.id;
        EXPECT_EQ(turn.newPigKinds(c.kinds), c.drawn) << c.id;
    }
}

TEST(PuzzleTurn, ShufflesAndKindReductionStartOverWithTheStage)
{
    PuzzleTurn turn;
    turn.countShuffle();
    turn.countShuffle();
    EXPECT_EQ(turn.shuffleCount(), 2);
    turn.resetShuffles();
    EXPECT_EQ(turn.shuffleCount(), 0);
    turn.countShuffle();
    turn.setKindReduction(3);
    // reset() must clear the shuffles too, although resetShuffles() exists for clearing them on
    // their own.
    turn.reset();
    EXPECT_EQ(turn.shuffleCount(), 0);
    EXPECT_EQ(turn.kindReduction(), 0);
}

} // namespace
