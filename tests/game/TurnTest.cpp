// The turn cycle on the real scene: when a stage is judged, the order of the stage-end calls, the clock of a timed
// stage, the kinds withheld late in three timed stages, and the heads-up display.
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/Director.h"
#include "engine/SpriteFrameCache.h"

#include "tests/FrameWait.h"
#include "tests/game/BoardFixture.h"
#include "tests/game/BoardProbe.h"
#include "tests/game/GeneratedAssets.h"

using namespace boardtest;

namespace {

// A row of three after dragging (3, 0) onto (2, 0).
const std::vector<Put> kBottomLine = {{0, 0, "1"}, {1, 0, "1"}, {3, 0, "1"}};

// Shared steps for the turn tests: start a stage with a chosen target, read the scene's log of
// stage-end calls and play a move on a board whose layout is no longer known.
class TurnTest : public BoardTest {
public:
    // Starts the stage with its target score replaced.
    void startWithMinScore(const StageRow& row, const std::string& picture, int minScore)
    {
        // The order matters: the row must exist before the UPDATE can change it, and both the
        // score and stage_no must be stored before the scene starts. A failed ASSERT only leaves
        // this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_NO_FATAL_FAILURE(writeStage(row, picture));
        ASSERT_NO_FATAL_FAILURE(
            exec("UPDATE stage SET min_score = " + std::to_string(minScore) + " WHERE no = " + std::to_string(row.no)));
        engine::UserDefault::getInstance()->setIntegerForKey("stage_no", row.no);
        ASSERT_NO_FATAL_FAILURE(startScene(false, 0));
    }

    // The log runs from the oldest call to the newest and keeps a call's argument in its text, as
    // in "showOverLabel 1". It is a reference to the scene's own list, so each use sees the calls
    // made since.
    const std::vector<std::string>& calls() const { return m_puzzle->getStageEndCalls(); }

    void makeAnyMove()
    {
        int x1, y1, x2, y2;
        // Once a cascade has refilled the board no fixed drag is sure to match, so a possible swap
        // is searched for. If there is none, the ASSERT returns before the unset coordinates are
        // used.
        ASSERT_TRUE(findMove(*this, x1, y1, x2, y2)) << "no move on the board";
        drag(x1, y1, x2, y2);
    }
};

} // namespace

TEST_F(TurnTest, ScoreStageIsJudgedOnlyWhenItsLastMoveHasPlayedOut)
{
    StageRow row;
    row.moves = 2;
    // The first line already passes a target of 100, since it brings at least 300. The move still
    // left is then the only reason not to judge the stage yet.
    ASSERT_NO_FATAL_FAILURE(startWithMinScore(row, with(kDiagonals, kBottomLine), 100));
    drag(3, 0, 2, 0);
    ASSERT_TRUE(settle());
    EXPECT_GE(m_puzzle->getScore(), 300);
    EXPECT_TRUE(calls().empty()) << "above the target with a move left, play goes on";
    EXPECT_EQ(m_puzzle->getRemainMove(), 1);
    ASSERT_NO_FATAL_FAILURE(makeAnyMove());
    ASSERT_TRUE(settle());
    // front() on an empty list is undefined, so the test stops here if nothing was logged. Only
    // the first call is compared, because others may follow it.
    ASSERT_FALSE(calls().empty());
    EXPECT_EQ(calls().front(), "doClear");
    EXPECT_TRUE(m_puzzle->isCleared());
    expectBoardConsistent();
}

namespace {

struct CageCase {
    int minScore;
    bool cleared;
};

// Both rows free the cage; only the target differs. 100 is reached by the cascade and the stage
// clears, while 100000 is out of reach, so freeing the cage alone is not enough.
const CageCase kCageCases[] = {{100, true}, {100000, false}};

class TurnCage : public TurnTest, public ::testing::WithParamInterface<CageCase> { };

} // namespace

TEST_P(TurnCage, CageStageClearsWhenTheCascadeThatFreesTheLastCageHasEnded)
{
    const CageCase& c = GetParam();
    SCOPED_TRACE(c.minScore);
    StageRow row;
    // With this clear method the goal is to free the cages. The "1c" at (0, 0) puts the cage into
    // the very line that the drag completes.
    row.clearMethod = 2;
    ASSERT_NO_FATAL_FAILURE(
        startWithMinScore(row, with(kDiagonals, {{0, 0, "1c"}, {1, 0, "1"}, {3, 0, "1"}}), c.minScore));
    drag(3, 0, 2, 0);
    // Long enough for the first removal, but short of the end of the cascade, so the goal is seen
    // met while the stage is still undecided.
    run(0.3);
    EXPECT_FALSE(m_puzzle->isOriPig()) << "the cage broke in the first removal pass";
    EXPECT_TRUE(calls().empty()) << "nothing is decided while the cascade runs";
    ASSERT_TRUE(settle());
    EXPECT_EQ(m_puzzle->isCleared(), c.cleared);
    // The empty check comes first so that front() is never read from an empty list. With the high
    // target, an empty log and a different first call both count as not cleared.
    EXPECT_EQ(!calls().empty() && calls().front() == "doClear", c.cleared);
    expectBoardConsistent();
}

INSTANTIATE_TEST_SUITE_P(Scores, TurnCage, ::testing::ValuesIn(kCageCases));

TEST_F(TurnTest, LastMoveWithoutTheGoalShowsTheOutOfMovesBannerThenEndsTheStage)
{
    StageRow row;
    row.moves = 1;
    // A single move cannot bring 100000 points, so the stage must end by running out of moves.
    ASSERT_NO_FATAL_FAILURE(startWithMinScore(row, with(kDiagonals, kBottomLine), 100000));
    drag(3, 0, 2, 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(calls(), (std::vector<std::string>{"showOverLabel 1"}));
    EXPECT_TRUE(m_puzzle->isGameOver());
    // settle() has already brought the board to rest, so the refusal comes from the ended stage
    // and not from pigs still moving.
    EXPECT_FALSE(touchBegin(4, 4)) << "the board takes no touch after the stage ended";
    touchEnd();
    // Gives the banner time to play; the offer is logged only afterwards, and the exact comparison
    // also shows that nothing else was.
    run(3);
    EXPECT_EQ(calls(), (std::vector<std::string>{"showOverLabel 1", "showUseItemPopupAtGameOver 3"}))
        << "the continue offer follows the banner";
}

TEST_F(TurnTest, LastMoveThatReachesACageGoalClearsInsteadOfRunningOut)
{
    StageRow row;
    // The same move uses up the limit, frees the cage and passes the target of 100, so both
    // endings apply at once and the clear has to win.
    row.moves = 1;
    row.clearMethod = 2;
    ASSERT_NO_FATAL_FAILURE(startWithMinScore(row, with(kDiagonals, {{0, 0, "1c"}, {1, 0, "1"}, {3, 0, "1"}}), 100));
    drag(3, 0, 2, 0);
    ASSERT_TRUE(settle());
    ASSERT_FALSE(calls().empty());
    EXPECT_EQ(calls().front(), "doClear");
    EXPECT_FALSE(m_puzzle->isGameOver());
}

TEST_F(TurnTest, TimedStageThatRunsOutDuringACascadeWaitsForTheBoardToRest)
{
    StageRow row;
    row.time = 1;
    ASSERT_NO_FATAL_FAILURE(startWithMinScore(row, with(kDiagonals, kBottomLine), 100000));
    run(0.4); // the clock's only tick falls into the cascade
    drag(3, 0, 2, 0);
    // Waits for zero or below, then asserts exactly zero, so a clock that ran past its end would
    // be noticed.
    ASSERT_TRUE(framewait::runUntil("the clock to run out", 2, [&] { return m_puzzle->getRemainTime() <= 0; }));
    ASSERT_EQ(m_puzzle->getRemainTime(), 0);
    EXPECT_FALSE(m_puzzle->isBoardIdle()) << "the clock ran out mid-cascade";
    ASSERT_TRUE(settle());
    EXPECT_TRUE(calls().empty()) << "the time-up banner waits for the clock's next look";
    // The clock looks once a second, so a little over a second is sure to contain the look that
    // finds the board at rest. Time-up logs 2 for the banner and 4 for the offer, where running
    // out of moves logs 1 and 3.
    run(1.05);
    EXPECT_EQ(calls(), (std::vector<std::string>{"showOverLabel 2"}));
    run(2.6);
    EXPECT_EQ(calls(), (std::vector<std::string>{"showOverLabel 2", "showUseItemPopupAtGameOver 4"}));
}

namespace {

struct WithholdCase {
    int no;
    int reduction;
};

// Stage 36 is the control: it runs under the same clock but withholds nothing.
const WithholdCase kWithholdCases[] = {{35, 1}, {57, 1}, {91, 3}, {36, 0}};

class TurnWithhold : public TurnTest, public ::testing::WithParamInterface<WithholdCase> { };

} // namespace

TEST_P(TurnWithhold, ThreeTimedStagesWithholdKindsOnceLessThanHalfTheTimeIsLeft)
{
    const WithholdCase& c = GetParam();
    SCOPED_TRACE(c.no);
    StageRow row;
    row.no = c.no;
    row.time = 20;
    ASSERT_NO_FATAL_FAILURE(startWithMinScore(row, "", 100000));
    // The extra 0.05 seconds carries the run safely past the tenth tick, leaving 10 of 20. The
    // limit is strict: 10 is not less than half, so kinds are withheld only at 9, one second
    // later.
    run(10.05);
    ASSERT_EQ(m_puzzle->getRemainTime(), 10);
    EXPECT_EQ(m_puzzle->getKindReduction(), 0) << "exactly half the time left";
    run(1.0);
    EXPECT_EQ(m_puzzle->getKindReduction(), c.reduction);
}

INSTANTIATE_TEST_SUITE_P(Stages, TurnWithhold, ::testing::ValuesIn(kWithholdCases));

TEST_F(TurnTest, AReductionAsLargeAsTheKindsLeftStillDrawsNewPigs)
{
    // Stage 91 withholds three kinds; a record of three kinds would leave none to draw from.
    StageRow row;
    row.no = 91;
    row.kinds = 3;
    row.time = 20;
    ASSERT_NO_FATAL_FAILURE(startWithMinScore(row, with(kDiagonals, kBottomLine), 100000));
    // Eleven ticks leave 9 of 20 seconds, which is under half, so the reduction is in force before
    // the line is removed and its cells need new pigs.
    run(11.05);
    ASSERT_EQ(m_puzzle->getKindReduction(), 3);
    drag(3, 0, 2, 0);
    ASSERT_TRUE(settle());
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            // A draw that found no kind would leave a hole, so every cell is checked and not just
            // the three cleared ones.
            ASSERT_NE(block(x, y), nullptr) << x << "," << y << " refilled";
        }
    }
}

TEST_F(TurnTest, ScoreLineGrowsInThreeStagesUpToItsFullWidth)
{
    StageRow row;
    ASSERT_NO_FATAL_FAILURE(startWithMinScore(row, with(kDiagonals, kBottomLine), 1000));
    // Thresholds 1000, 2000 and 3000.
    struct Case {
        int score, units;
    };
    // The result is in whole units, and each threshold begins a new stage: 999 gives 20, while
    // 1000 gives 21. The three stages add 21, 20 and 26 units, 67 in all, and a score beyond the
    // last threshold stays at 67.
    for (const Case& c : {Case{0, 0}, Case{999, 20}, Case{1000, 21}, Case{1500, 30}, Case{2000, 41}, Case{2500, 55},
                          Case{3000, 67}, Case{9000, 67}}) {
        EXPECT_EQ(m_puzzle->scoreLineUnits(c.score), c.units) << "score " << c.score;
    }
    drag(3, 0, 2, 0);
    ASSERT_TRUE(settle());
    engine::Node* bar = m_puzzle->getChildByTag(PuzzleScene::kTagBackground)->getChildByTag(PuzzleScene::kTagStatusBar);
    engine::Node* line = bar->getChildByTag(PuzzleScene::kTagScoreLine);
    ASSERT_NE(line, nullptr);
    // Cascades make the final score vary, so the expected width is worked out from the score
    // actually reached. Requiring more than 0 units keeps the comparison from passing on an empty
    // line.
    int units = m_puzzle->scoreLineUnits(m_puzzle->getScore());
    ASSERT_GT(units, 0);
    EXPECT_FLOAT_EQ(line->getContentSize().width, units * 2.0f) << "the fixture's line picture is 2 points wide";
}

TEST_F(TurnTest, ScoreLineSitsInTheStatusBarAtOffsetsThatScaleWithTheWindow)
{
    StageRow row;
    ASSERT_NO_FATAL_FAILURE(startWithMinScore(row, "", 1000));
    // In a window 640 wide the scale is 1 / 1.1, about 0.91, so the line starts about 18.2 points
    // left of the bar's centre and 22.7 below it.
    float scale = engine::Director::getInstance()->getWinSize().width / 640 / 1.1f;
    engine::Node* bar = m_puzzle->getChildByTag(PuzzleScene::kTagBackground)->getChildByTag(PuzzleScene::kTagStatusBar);
    ASSERT_NE(bar, nullptr);
    engine::Node* line = bar->getChildByTag(PuzzleScene::kTagScoreLine);
    ASSERT_NE(line, nullptr);
    engine::Size size = bar->getContentSize();
    EXPECT_FLOAT_EQ(line->getPosition().x, size.width / 2 - 20 * scale);
    EXPECT_FLOAT_EQ(line->getPosition().y, size.height / 2 - 25 * scale);
}

TEST_F(TurnTest, FullScoreLineOfTheGameSheetFillsTheStatusBarAndStaysInside)
{
    std::string why;
    std::string assets = testassets::locate("HD/parts.plist", why);
    ASSERT_FALSE(assets.empty()) << why;
    // The game's own bar and line pictures replace the fixture's, at their HD size in points.
    struct ScaleTwo {
        // The scale factor belongs to the shared Director. Tying it to this object's lifetime puts
        // it back to 1 even when an ASSERT leaves the test early, so later tests keep their sizes.
        ScaleTwo() { engine::Director::getInstance()->setContentScaleFactor(2); }
        ~ScaleTwo() { engine::Director::getInstance()->setContentScaleFactor(1); }
    } scale;
    ASSERT_TRUE(
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(std::string(assets) + "/HD/parts.plist"));
    // startWithMinScore replaces only the lowest threshold, so the start is spelled out here. The
    // 10 in the UPDATE and in stage_no has to equal the number of a default StageRow. With 300 as
    // the highest threshold, one line of three is enough to fill the score line.
    ASSERT_NO_FATAL_FAILURE(writeStage(StageRow{}, with(kDiagonals, kBottomLine)));
    ASSERT_NO_FATAL_FAILURE(
        exec("UPDATE stage SET min_score = 100, middle_score = 200, max_score = 300 WHERE no = 10"));
    engine::UserDefault::getInstance()->setIntegerForKey("stage_no", 10);
    ASSERT_NO_FATAL_FAILURE(startScene(false, 0));
    drag(3, 0, 2, 0);
    ASSERT_TRUE(settle());
    ASSERT_EQ(m_puzzle->scoreLineUnits(m_puzzle->getScore()), 67) << "score " << m_puzzle->getScore();
    engine::Node* bar = m_puzzle->getChildByTag(PuzzleScene::kTagBackground)->getChildByTag(PuzzleScene::kTagStatusBar);
    engine::Node* line = bar->getChildByTag(PuzzleScene::kTagScoreLine);
    ASSERT_NE(line, nullptr);
    engine::Size barSize = bar->getContentSize();
    // The position is taken as the line's lower left corner, in the bar's own coordinates, so
    // adding width and height gives the opposite corner.
    float left = line->getPosition().x, right = left + line->getContentSize().width;
    float foot = line->getPosition().y, top = foot + line->getContentSize().height;
    EXPECT_GT(left, 0);
    EXPECT_LT(right, barSize.width - 5) << "the full line stays off the bar's rim";
    // The share is measured on the space right of the line's start, less 10 points for the rim.
    // With a bar 300 wide and a start at 100, that space is 190 and the line must be longer than
    // 142.5.
    EXPECT_GT(right - left, (barSize.width - 10 - left) * 0.75f)
        << "the full line spans most of the bar right of its start";
    EXPECT_GT(foot, 0);
    EXPECT_LT(top, barSize.height);
}

namespace {

struct HudCase {
    int moves, time;
    const char* movesText;
    bool clockShown;
    const char* clockText;
};

// Zero means no limit: without a move limit the label reads "Free", and without a time limit the
// clock is hidden. 95 seconds show as 01:35, one minute and 35 seconds.
const HudCase kHudCases[] = {{20, 0, "20", false, "00:00"}, {0, 95, "Free", true, "01:35"}};

class TurnHud : public TurnTest, public ::testing::WithParamInterface<HudCase> { };

} // namespace

TEST_P(TurnHud, HudShowsMovesOrTheClock)
{
    const HudCase& c = GetParam();
    SCOPED_TRACE(c.movesText);
    StageRow row;
    row.moves = c.moves;
    row.time = c.time;
    ASSERT_NO_FATAL_FAILURE(startWithMinScore(row, "", 1000));
    engine::Node* bg = m_puzzle->getChildByTag(PuzzleScene::kTagBackground);
    // The cast gives nullptr both for a missing child and for one that is not a label, so the next
    // check covers either.
    auto* moves = dynamic_cast<engine::Label*>(bg->getChildByTag(PuzzleScene::kTagMoveLabel));
    ASSERT_NE(moves, nullptr);
    EXPECT_EQ(moves->getString(), c.movesText);
    engine::Node* clock = bg->getChildByTag(PuzzleScene::kTagClock);
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->isVisible(), c.clockShown);
    // The text is compared only while the clock shows, so the first case's "00:00" is never looked
    // at.
    if (c.clockShown) {
        auto* label = dynamic_cast<engine::Label*>(clock->getChildByTag(PuzzleScene::kTagClockLabel));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.clockText);
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, TurnHud, ::testing::ValuesIn(kHudCases));

TEST_F(TurnTest, EndlessMovesLabelShowsZeroNeverTheNoLimitMarker)
{
    ASSERT_NO_FATAL_FAILURE(startScene(true, 5));
    auto* moves = dynamic_cast<engine::Label*>(
        m_puzzle->getChildByTag(PuzzleScene::kTagBackground)->getChildByTag(PuzzleScene::kTagMoveLabel));
    ASSERT_NE(moves, nullptr);
    EXPECT_EQ(moves->getString(), "0");
    // A countdown would change the label only once a move is made, so one is played before the
    // label is read a second time.
    ASSERT_NO_FATAL_FAILURE(makeAnyMove());
    ASSERT_TRUE(settle());
    EXPECT_GT(m_puzzle->getScore(), 0) << "the move played";
    EXPECT_EQ(moves->getString(), "0");
}

TEST_F(TurnTest, SpecialsLeftOnAClearedBoardFireOneByOneBeforeTheResult)
{
    StageRow row;
    row.moves = 1;
    row.clearMethod = 2;
    // The single move frees the cage and passes 100, while the boar at (6, 6) and the big black
    // pig at (0, 6) lie outside the line and are still there when the stage clears.
    ASSERT_NO_FATAL_FAILURE(startWithMinScore(
        row, with(kDiagonals, {{0, 0, "1c"}, {1, 0, "1"}, {3, 0, "1"}, {6, 6, "B"}, {0, 6, "X"}}), 100));
    // These references keep both sprites alive after the board drops them, so that their parent
    // can still be asked for at the end.
    engine::RefPtr<BlockSprite> boar(block(6, 6)), bomb(block(0, 6));
    drag(3, 0, 2, 0);
    // The board can come to rest between two specials, so one settle() may not reach the result.
    // The cap of 200 passes turns a stage that never gets there into a failure instead of an
    // endless loop.
    for (int i = 0; i < 200 && (calls().empty() || calls().back() != "showClearPopup"); i++) {
        ASSERT_TRUE(settle());
    }
    EXPECT_EQ(calls(), (std::vector<std::string>{"doClear", "showClearPopup"}));
    EXPECT_EQ(boar->getParent(), nullptr) << "the boar fired";
    EXPECT_EQ(bomb->getParent(), nullptr) << "the big black pig fired";
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            kBlock k = kindAt(x, y);
            // The whole board is searched for all three special kinds, not just the two cells
            // where specials were placed.
            EXPECT_TRUE(k != kBlockInoshishi && k != kBlockBomb && k != kBlockKinchoki)
                << "special left at " << x << "," << y;
        }
    }
    expectBoardConsistent();
}

namespace {

struct HintCase {
    const char* name;
    int moves;
    int time;
    int minScore;
    int clearMethod;
};

// The three ways a stage ends: one move with an unreachable target, two seconds without a move,
// and one move that passes a target of 100.
const HintCase kHintCases[] = {
    {"out of moves", 1, 0, 100000, 1}, {"time up", 0, 2, 100000, 1}, {"cleared", 1, 0, 100, 1}};

class TurnHint : public TurnTest, public ::testing::WithParamInterface<HintCase> { };

} // namespace

TEST_P(TurnHint, HintStopsBlinkingOnceTheStageHasEnded)
{
    // Each board keeps a possible move after the end, which the idle hint would show five seconds later.
    const std::vector<Put> twoLines = {{0, 0, "1"}, {1, 0, "1"}, {3, 0, "1"}, {4, 6, "2"}, {5, 6, "2"}, {6, 5, "2"}};
    const HintCase& c = GetParam();
    SCOPED_TRACE(c.name);
    StageRow row;
    row.moves = c.moves;
    row.time = c.time;
    // The pigs of kind 2 at (4, 6), (5, 6) and (6, 5) stay one swap away from a line, since moving
    // (6, 5) to (6, 6) completes it. The first line clears columns 0 to 2 and does not shift them.
    ASSERT_NO_FATAL_FAILURE(startWithMinScore(row, with(kDiagonals, twoLines), c.minScore));
    // The timed case makes no move; its two seconds run out during the wait below.
    if (c.moves > 0) {
        drag(3, 0, 2, 0);
    }
    ASSERT_TRUE(settle());
    run(3);
    ASSERT_FALSE(calls().empty()) << "the stage has ended";
    // More than twice the five idle seconds after which a hint would appear, so one still
    // scheduled would show.
    run(12);
    int blinking = 0;
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            // An empty cell is skipped before its action is asked for, and each blinking pig adds
            // one to the count.
            blinking += block(x, y) && block(x, y)->getActionByTag(PuzzleScene::kActionTagBlink) != nullptr;
        }
    }
    EXPECT_EQ(blinking, 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, TurnHint, ::testing::ValuesIn(kHintCases));
