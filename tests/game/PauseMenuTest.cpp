// The stop button and Escape: the pause freezes the clock and the board, the menu resumes, explains or ends the stage.
#include <algorithm>

#include "Classes/GameApplication.h"
#include "Classes/PuzzleScene.h"
#include "engine/BackKey.h"
#include "engine/Keyboard.h"
#include "engine/UserDefault.h"

#include "tests/FrameWait.h"
#include "tests/game/BoardProbe.h"
#include "tests/game/PlayFlowFixture.h"

using namespace boardtest;

namespace {

// Plays real stages through taps, keys and stepped time, and checks what a pause holds still and
// what each way out of the menu does. A test starts a stage, opens the menu with pause(), answers
// it, and steps time past the slide before looking at popups, the clock and the paused flag. Waits
// matter: a popup stays on screen and can still be tapped while it slides, which the double-press
// tests rely on. Endings are read from the puzzle's recorded stage-end calls.
class PauseMenuTest : public PlayFlowTest {
public:
    // Matches whole strings, so the argument is part of the call: "showGameOver 4" does not count
    // a game over recorded with another number.
    int callCount(const std::string& call) const
    {
        const auto& calls = m_puzzle->getStageEndCalls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // Opens the pause menu with the stop button and waits for it to arrive.
    void pause()
    {
        // A failed ASSERT leaves only this helper, so callers wrap pause() in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(tap(PuzzleScene::kTagStopButton));
        run(0.6);
        ASSERT_TRUE(onScreen(PuzzleScene::kTagMenuFrame));
    }
};

TEST_F(PauseMenuTest, PauseStopsTheClockAndResumeRestartsIt)
{
    StageRow row;
    row.time = 60;
    ASSERT_NO_FATAL_FAILURE(startStage(row, kPlayable));
    // The extra 0.05 s steps past the second tick, so 60 - 2 = 58 does not depend on a frame
    // landing exactly on the boundary.
    run(2.05);
    EXPECT_EQ(m_puzzle->getRemainTime(), 58);
    ASSERT_NO_FATAL_FAILURE(pause());
    EXPECT_TRUE(m_puzzle->isPaused());
    run(5);
    EXPECT_EQ(m_puzzle->getRemainTime(), 58) << "the clock stands while paused";
    ASSERT_TRUE(tap(PuzzleScene::kTagMenuResume));
    run(0.55);
    EXPECT_FALSE(onScreen(PuzzleScene::kTagMenuFrame));
    EXPECT_FALSE(m_puzzle->isPaused());
    run(3);
    // 3.55 s have passed since the resume tap, but the clock may start again only when the menu is
    // gone, and within a started second. Two or three ticks from 58 are therefore both right: 56
    // or 55.
    EXPECT_LE(m_puzzle->getRemainTime(), 56);
    EXPECT_GE(m_puzzle->getRemainTime(), 55);
}

TEST_F(PauseMenuTest, PauseHoldsACascadeUntilResumed)
{
    // Row 0 holds 1s at x = 0, 1 and 3. Dragging the one at 3 to 2 lines up three of a kind, so a
    // removal is under way when the menu opens.
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, with(kDiagonals, {{0, 0, "1"}, {1, 0, "1"}, {3, 0, "1"}})));
    drag(3, 0, 2, 0);
    ASSERT_NO_FATAL_FAILURE(pause());
    run(5);
    EXPECT_FALSE(m_puzzle->isBoardIdle()) << "the removal waits on the scene's own timers";
    // The move is charged at the swap, so it is already spent while the removal is still held.
    EXPECT_EQ(m_puzzle->getRemainMove(), 19);
    ASSERT_TRUE(tap(PuzzleScene::kTagMenuResume));
    EXPECT_TRUE(settle());
    expectBoardConsistent();
    expectBoardFull();
}

TEST_F(PauseMenuTest, EscapeOpensThePauseMenuOnceAndThenResumes)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, kPlayable));
    EXPECT_TRUE(engine::BackKey::press());
    // No time passes between the key and this tap, so the menu is still arriving. The tap's result
    // is left open; the popup count below is what decides.
    tap(PuzzleScene::kTagStopButton);
    run(0.6);
    EXPECT_TRUE(onScreen(PuzzleScene::kTagMenuFrame));
    EXPECT_TRUE(m_puzzle->isPaused());
    EXPECT_EQ(popupCount(), 1) << "neither Escape nor the stop button stacks a second menu";
    // With the menu up Escape is its resume button, once however often it is pressed.
    engine::BackKey::press();
    // Pressed in the same frame as the first. Had it acted as a fresh Escape, the menu would be
    // open again after the wait.
    engine::BackKey::press();
    run(0.6);
    EXPECT_FALSE(onScreen(PuzzleScene::kTagMenuFrame));
    EXPECT_FALSE(m_puzzle->isPaused());
    EXPECT_EQ(popupCount(), 0);
}

TEST_F(PauseMenuTest, TheBackgroundPausesAStageWithItsMenuUpAndItsClockStandsStill)
{
    StageRow row;
    row.moves = 0;
    row.time = 60;
    ASSERT_NO_FATAL_FAILURE(writeStage(row, kPlayable));
    // The stage number goes into the user defaults before the scene is started, together with the
    // row written above.
    engine::UserDefault::getInstance()->setIntegerForKey("stage_no", row.no);
    ASSERT_NO_FATAL_FAILURE(startScene(false, 0));
    run(5);
    // Kept as read instead of compared with a fixed number, because how much of the 5 s the clock
    // ran depends on when play began.
    int left = m_puzzle->getRemainTime();
    ASSERT_LT(left, 60) << "the clock runs once the stage is in play";
    GameApplication app;
    app.applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    run(30);
    app.applicationWillEnterForeground();
    // Lets the menu arrive. The clock must still equal the old value after this wait, so the pause
    // has to hold from the moment of return.
    run(0.6);
    EXPECT_TRUE(m_puzzle->isPaused());
    EXPECT_TRUE(onScreen(PuzzleScene::kTagMenuFrame)) << "the pause menu greets the player";
    EXPECT_EQ(m_puzzle->getRemainTime(), left) << "nothing counted down meanwhile";
    ASSERT_TRUE(tap(PuzzleScene::kTagMenuResume));
    run(3);
    EXPECT_LT(m_puzzle->getRemainTime(), left) << "resumed, the clock runs again";
}

TEST_F(PauseMenuTest, ResumeActsOnceAndTheBoardTakesTouchesAgain)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, kPlayable));
    ASSERT_NO_FATAL_FAILURE(pause());
    EXPECT_FALSE(touchBegin(0, 0)) << "the menu swallows the board's touches";
    touchEnd();
    ASSERT_TRUE(tap(PuzzleScene::kTagMenuResume));
    // The button is still visible in the frame of the first press, so this tap lands. The checks
    // below show that it neither opened another popup nor reached the end-game question.
    EXPECT_TRUE(tap(PuzzleScene::kTagMenuResume)) << "still on screen while it slides away";
    run(0.6);
    EXPECT_EQ(popupCount(), 0);
    EXPECT_FALSE(onScreen(PuzzleScene::kTagCancelYes)) << "a second press did nothing";
    EXPECT_TRUE(touchBegin(0, 0));
    touchEnd();
}

TEST_F(PauseMenuTest, HowToGoesBackToThePausedMenu)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, kPlayable));
    ASSERT_NO_FATAL_FAILURE(pause());
    ASSERT_TRUE(tap(PuzzleScene::kTagMenuHowto));
    run(1.1);
    EXPECT_TRUE(showsText("同种类的猪3头\n竖着或横着凑齐后\n会消除哦！"));
    ASSERT_TRUE(tap(63));
    ASSERT_TRUE(tap(64));
    // A frame between the taps lets the scene act on the previous one before the next button is
    // looked up.
    run(0.05);
    ASSERT_TRUE(tap(66));
    run(1.1);
    EXPECT_TRUE(onScreen(PuzzleScene::kTagMenuFrame));
    EXPECT_TRUE(m_puzzle->isPaused());
    EXPECT_EQ(popupCount(), 1);
}

TEST_F(PauseMenuTest, TheEndGameWarningEndsOrResumes)
{
    // Both answers close the question and lift the pause; only Yes ends the stage. The endless
    // game's question has no line about losing a life.
    struct {
        int id;
        bool endless;
        int answer;
        const char* question;
        int gameOvers;
        bool pausedAfter;
    } cases[] = {
        {1, false, PuzzleScene::kTagCancelNo, "要结束吗？\n(减少1个生命)", 0, false},
        {2, false, PuzzleScene::kTagCancelYes, "要结束吗？\n(减少1个生命)", 1, false},
        {3, true, PuzzleScene::kTagCancelNo, "要结束吗？", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Each case starts from a new scene, so no popup or pause carries over from the case
        // before.
        stopScene();
        if (c.endless) {
            ASSERT_NO_FATAL_FAILURE(startScene(true, 5));
        } else {
            ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, kPlayable));
        }
        ASSERT_NO_FATAL_FAILURE(pause());
        ASSERT_TRUE(tap(PuzzleScene::kTagMenuExit));
        run(1.1);
        EXPECT_TRUE(showsText(c.question));
        EXPECT_TRUE(m_puzzle->isPaused());
        ASSERT_TRUE(tap(c.answer));
        // A second tap in the same frame. Its result is ignored, and the exact count below shows
        // whether the answer acted more than once.
        tap(c.answer);
        run(0.6);
        EXPECT_EQ(callCount("showGameOver 4"), c.gameOvers);
        EXPECT_EQ(m_puzzle->isPaused(), c.pausedAfter);
        EXPECT_FALSE(onScreen(PuzzleScene::kTagCancelYes));
    }
}

TEST_F(PauseMenuTest, TheEndGameWarningAnswersEscapeAsNoAndReturnAsYes)
{
    const struct {
        int id;
        const char* key;
        int gameOvers;
    } cases[] = {{1, "escape", 0}, {2, "return", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        stopScene();
        ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, kPlayable));
        ASSERT_NO_FATAL_FAILURE(pause());
        ASSERT_TRUE(tap(PuzzleScene::kTagMenuExit));
        run(1.1);
        ASSERT_TRUE(onScreen(PuzzleScene::kTagCancelYes));
        // The parsed key is dereferenced directly, so a key added to the table must be a name
        // parseKeyPress knows.
        engine::Keyboard::press(*engine::parseKeyPress(c.key));
        engine::Keyboard::press(*engine::parseKeyPress(c.key)); // a second press in the same frame is refused
        run(0.6);
        EXPECT_EQ(callCount("showGameOver 4"), c.gameOvers);
        EXPECT_FALSE(onScreen(PuzzleScene::kTagCancelYes));
        EXPECT_FALSE(m_puzzle->isPaused());
    }
}

TEST_F(PauseMenuTest, StopButtonIsDeadOnceTheStageIsCleared)
{
    StageRow row;
    row.clearMethod = 2;
    ASSERT_NO_FATAL_FAILURE(writeStage(row, with(kDiagonals, {{0, 0, "1c"}, {1, 0, "1"}, {3, 0, "1"}})));
    // The update needs the row to exist and has to be in place before the scene starts, so it
    // stands between writeStage and startScene.
    ASSERT_NO_FATAL_FAILURE(exec("UPDATE stage SET min_score = 100"));
    engine::UserDefault::getInstance()->setIntegerForKey("stage_no", row.no);
    ASSERT_NO_FATAL_FAILURE(startScene(false, 0));
    drag(3, 0, 2, 0);
    // Waits on the cleared state itself, not a fixed time, so both the button and Escape are tried
    // right after the stage counts as cleared.
    ASSERT_TRUE(framewait::runUntil("the stage to clear", 10, [&] { return m_puzzle->isCleared(); }));
    tap(PuzzleScene::kTagStopButton);
    engine::BackKey::press();
    run(0.6);
    EXPECT_FALSE(m_puzzle->isPaused());
    EXPECT_FALSE(onScreen(PuzzleScene::kTagMenuFrame));
}

} // namespace
