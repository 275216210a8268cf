// The stage's end on its own: won against lost, the loss announced and answered, one result store, the count-up
// and one way out.
#include "Classes/PuzzleStageEnd.h"

#include <gtest/gtest.h>

namespace {

constexpr int kNoMove = 1, kTimeUp = 2;

// Announcing sets both flags, offering a continue drops only the game-over one, and showing the
// game over leaves both down and puts its own reason in place of the announced one, here kNoMove
// over kTimeUp.
TEST(PuzzleStageEnd, ALossIsAnnouncedThenOfferedAContinueThenShown)
{
    PuzzleStageEnd end;
    end.reset();
    EXPECT_FALSE(end.isOver());
    end.announceLoss(kTimeUp);
    EXPECT_TRUE(end.isGameOver() && end.isLossAnnounced() && end.isOver());
    EXPECT_EQ(end.lossReason(), kTimeUp);
    end.offerContinue();
    EXPECT_FALSE(end.isGameOver()) << "the player may still buy time";
    EXPECT_TRUE(end.isLossAnnounced()) << "no second banner for the same loss";
    end.showGameOver(kNoMove);
    EXPECT_FALSE(end.isGameOver() || end.isLossAnnounced());
    EXPECT_EQ(end.lossReason(), kNoMove);
}

// clear() takes back the game over, but the stage still counts as over; reset() then leaves all
// three flags down.
TEST(PuzzleStageEnd, ReachingTheGoalAfterTheBannerWinsTheStage)
{
    PuzzleStageEnd end;
    end.announceLoss(kNoMove);
    end.clear();
    EXPECT_TRUE(end.isCleared());
    EXPECT_FALSE(end.isGameOver());
    EXPECT_TRUE(end.isOver());
    end.reset();
    EXPECT_FALSE(end.isCleared() || end.isGameOver() || end.isLossAnnounced());
}

// Both claims return true on the first call and false on the second, which lets a caller guard
// work that must run once.
TEST(PuzzleStageEnd, ResultIsStoredAndTheSceneLeftOnce)
{
    PuzzleStageEnd end;
    EXPECT_TRUE(end.claimResultStore());
    EXPECT_FALSE(end.claimResultStore());
    end.setStoredOutcome(true, false);
    EXPECT_TRUE(end.isHighScore());
    EXPECT_FALSE(end.isFirstClearPaid());
    EXPECT_TRUE(end.claimLeaving());
    EXPECT_FALSE(end.claimLeaving());
}

// The steps show 900, then 1800, then 2000, because 2700 would pass the score; that last step
// returns false. After a reset, finishing jumps from 900 straight to 5000, and once stopped a
// finish returns false and leaves the shown score alone.
TEST(PuzzleStageEnd, ScoreCountsUpBy900AndATapEndsIt)
{
    PuzzleStageEnd end;
    end.resetCountUp();
    end.startCountUp();
    EXPECT_TRUE(end.stepCountUp(2000));
    EXPECT_EQ(end.displayScore(), 900);
    EXPECT_TRUE(end.stepCountUp(2000));
    EXPECT_FALSE(end.stepCountUp(2000));
    EXPECT_EQ(end.displayScore(), 2000) << "the last step stops on the score";

    end.resetCountUp();
    EXPECT_TRUE(end.stepCountUp(5000));
    EXPECT_TRUE(end.finishCountUp(5000));
    EXPECT_EQ(end.displayScore(), 5000);
    end.stopCountUp();
    EXPECT_FALSE(end.finishCountUp(6000)) << "nothing to finish once the count-up is over";
    EXPECT_EQ(end.displayScore(), 5000);
}

TEST(PuzzleStageEnd, StepsAreNotedInOrder)
{
    PuzzleStageEnd end;
    end.record("showOverLabel 1");
    end.record("showUseItemPopupAtGameOver 3");
    ASSERT_EQ(end.calls().size(), 2u);
    EXPECT_EQ(end.calls()[0], "showOverLabel 1");
    EXPECT_EQ(end.calls()[1], "showUseItemPopupAtGameOver 3");
}

} // namespace
