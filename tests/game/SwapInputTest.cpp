// Swap input through real touches: what a touch may start, when a swap counts, and when it slides back.
#include "tests/game/BoardFixture.h"
#include "tests/game/BoardProbe.h"

#include "engine/Node.h"

using namespace boardtest;

namespace {

// Drives the board through simulated touches and checks which blocks moved, what the swap cost and
// whether a touch was taken at all. Each test deals a fixed board with startStage, sends touches
// by board cell, and then reads the result from m_puzzle and the sprites. Tests that judge a
// swap's outcome call settle first, because the blocks need time to move and perhaps slide back.
// Board texts list the top row first while y counts up from the bottom, so cell (2, 2) is the
// third entry of the fifth text line.
const char* kSlideBoard = "3  4  5  3  4  5  3\n"
                          "4  5  3  4  5  3  4\n"
                          "5  3  4  5  3  4  5\n"
                          "3  4  5  3  4  5  3\n"
                          "4  5  1  2  5  3  4\n"
                          "5  3  4  5  3  4  5\n"
                          "3  4  5  3  4  5  3\n";

} // namespace

// The dragged pair is the board's only 1, at (2, 2), and its only 2, at (3, 2). Exchanging them
// cannot put three of a kind in a row, whatever the blocks around them are.
TEST_F(BoardTest, SwapWithoutALineSlidesBackAndSpendsNothing)
{
    // A fatal failure inside a helper only leaves that helper; the wrapper also ends the test,
    // before any block of a half-dealt board is read.
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, kSlideBoard));
    // The sprites are remembered before the drag and compared by pointer afterwards, which proves
    // that the same two objects are back in their cells and not merely blocks of the same kinds.
    BlockSprite* left = block(2, 2);
    BlockSprite* right = block(3, 2);
    drag(2, 2, 3, 2);
    ASSERT_TRUE(settle());
    EXPECT_EQ(block(2, 2), left);
    EXPECT_EQ(block(3, 2), right);
    EXPECT_EQ(m_puzzle->getRemainMove(), 20);
    EXPECT_EQ(m_puzzle->getScore(), 0);
    expectBoardConsistent();
}

TEST_F(BoardTest, SwapThatMakesALineSpendsOneMoveAndShowsIt)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, kLineBoard));
    drag(2, 2, 2, 3);
    ASSERT_TRUE(settle());
    EXPECT_EQ(m_puzzle->getRemainMove(), 19);
    // The label is read apart from the counter, so a move that is spent but not redrawn still
    // fails the test.
    auto* bg = m_puzzle->getChildByTag(PuzzleScene::kTagBackground);
    auto* label = dynamic_cast<engine::Label*>(bg->getChildByTag(PuzzleScene::kTagMoveLabel));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "19");
    // Only a lower bound is checked, which leaves room for further lines made by falling blocks.
    EXPECT_GE(m_puzzle->getScore(), 300);
    expectBoardConsistent();
    expectBoardFull();
}

class PotPartnerTest : public BoardTest, public ::testing::WithParamInterface<const char*> { };

// A flu pig or an old pig gives the pot no kind to clear: the swap is like any swap without a line.
TEST_P(PotPartnerTest, PotSwappedWithItSlidesBackAndSpendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, with(kDiagonals, {{3, 3, "K"}, {4, 3, GetParam()}})));
    BlockSprite* pot = block(3, 3);
    BlockSprite* partner = block(4, 3);
    drag(3, 3, 4, 3);
    ASSERT_TRUE(settle());
    EXPECT_EQ(block(3, 3), pot);
    EXPECT_EQ(block(4, 3), partner);
    // The pot must also still be a pot: a sprite can stay in its cell and yet have changed its
    // kind.
    EXPECT_EQ(pot->getBlockType(), kBlockKinchoki);
    EXPECT_EQ(m_puzzle->getRemainMove(), 20);
    EXPECT_EQ(m_puzzle->getScore(), 0);
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("kinchoki", false));
    expectBoardConsistent();
}

// Each letter is placed in the board text at (4, 3), right beside the pot at (3, 3).
INSTANTIATE_TEST_SUITE_P(Partners, PotPartnerTest, ::testing::Values("F", "O"));

// Dragging the 1 at (1, 2) up to (1, 3) turns the row y = 3 from 1 2 # 1 into 1 1 # 1. That is
// three 1s in one row, but the hole at (2, 3) parts them, so the swap must slide back without
// costing a move.
TEST_F(BoardTest, RunBrokenByAHoleIsNoLine)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{},
                                       "3  4  5  3  4  5  3\n"
                                       "4  5  3  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "1  2  #  1  4  5  3\n"
                                       "4  1  3  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "3  4  5  3  4  5  3\n"));
    BlockSprite* dragged = block(1, 2);
    drag(1, 2, 1, 3);
    ASSERT_TRUE(settle());
    EXPECT_EQ(block(1, 2), dragged);
    EXPECT_EQ(m_puzzle->getRemainMove(), 20);
    expectBoardConsistent();
}

struct EndCase {
    const char* name;
    int toX, toY; // where the finger goes from (2, 2)
};

class SwapTargetTest : public BoardTest, public ::testing::WithParamInterface<EndCase> { };

// Begins on the 1 at (2, 2), moves to the target of the case, then on to (3, 2) within the same
// touch. The finger is lifted only after both moves, so it is the first move that has to end the
// touch.
TEST_P(SwapTargetTest, FingerOnANonNeighbourOrObstacleEndsTheTouchWithoutASwap)
{
    EndCase c = GetParam();
    // The 2s at the top right are a possible move, so the deal is not shuffled.
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{},
                                       "3  4  5  3  2  2  3\n"
                                       "4  5  3  4  5  3  2\n"
                                       "5  3  4  5  3  4  5\n"
                                       "1  4  2c 1  4  5  3\n"
                                       "4  U  1  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "3  4  5  3  4  5  3\n"));
    BlockSprite* touched = block(2, 2);
    BlockSprite* target = block(c.toX, c.toY);
    ASSERT_TRUE(touchBegin(2, 2));
    touchMove(c.toX, c.toY);
    // The touch is over: moving on to a good neighbour no longer swaps.
    touchMove(3, 2);
    touchEnd();
    ASSERT_TRUE(settle());
    EXPECT_EQ(block(2, 2), touched);
    EXPECT_EQ(block(c.toX, c.toY), target);
    EXPECT_EQ(m_puzzle->getRemainMove(), 20);
    expectBoardConsistent();
}

// From (2, 2), the cells (3, 3) and (4, 2) are both two steps away when x and y distances are
// added, so they fail as neighbours. The cells (2, 3) and (1, 2) are one step away and are refused
// for what they hold.
INSTANTIATE_TEST_SUITE_P(Targets, SwapTargetTest,
                         ::testing::Values(EndCase{"diagonal", 3, 3}, EndCase{"twoAway", 4, 2}, EndCase{"caged", 2, 3},
                                           EndCase{"poop", 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardTest, TouchBeginIsRefusedOnPoopAndCagesAndBesideTheBoard)
{
    // The 2s at the top right are a possible move, so the deal is not shuffled.
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{},
                                       "3  4  5  3  2  2  3\n"
                                       "4  5  3  4  5  3  2\n"
                                       "5  3  4  5  3  4  5\n"
                                       "1  4  2c 1  4  5  3\n"
                                       "4  U  1  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "3  4  5  3  4  5  3\n"));
    EXPECT_FALSE(touchBegin(1, 2));
    touchEnd();
    EXPECT_FALSE(touchBegin(2, 3));
    touchEnd();
    // The point lies left of and below the board layer's origin, where no cell is. It goes to the
    // dispatcher directly, converted to world space, because touchBegin takes cells.
    m_touchPoint = m_puzzle->getBoardLayer()->convertToWorldSpace(engine::Point(-30, -30));
    engine::TouchDispatcher::getInstance()->touchBegan(m_touchId, m_touchPoint);
    // Tag 0 means that no block is held.
    EXPECT_EQ(m_puzzle->getCurrentTouchedBlockTag(), 0);
    touchEnd();
    // An ordinary block is still accepted, so the refusals above did not leave the board deaf to
    // touches.
    EXPECT_TRUE(touchBegin(0, 0));
    touchEnd();
}

// The arrange step runs after the deal and just before the touch that must be refused. It returns
// void because the ASSERT macros used in it need that. A timeLimit goes into the stage row before
// the deal, as it cannot be set by arrange.
struct RefusalCase {
    const char* name;
    std::function<void(BoardTest&, PuzzleScene*)> arrange;
    int timeLimit = 0;
};

class TouchRefusalTest : public BoardTest, public ::testing::WithParamInterface<RefusalCase> { };

TEST_P(TouchRefusalTest, TouchIsRefused)
{
    StageRow row;
    row.time = GetParam().timeLimit;
    ASSERT_NO_FATAL_FAILURE(startStage(row, kLineBoard));
    GetParam().arrange(*this, m_puzzle);
    EXPECT_FALSE(touchBegin(5, 5));
    touchEnd();
}

INSTANTIATE_TEST_SUITE_P(
    BusyBoard, TouchRefusalTest,
    ::testing::Values(RefusalCase{"popupOpen",
                                  [](BoardTest&, PuzzleScene* p) {
                                      // An empty node carrying the popup tag is enough here; no
                                      // real popup has to be built.
                                      p->getChildByTag(PuzzleScene::kTagBackground)
                                          ->addChild(engine::Node::create(), 23, PuzzleScene::kTagPopup);
                                  }},
                      RefusalCase{"tutorialBoxOpen",
                                  [](BoardTest&, PuzzleScene* p) {
                                      p->getChildByTag(PuzzleScene::kTagBackground)
                                          ->addChild(engine::Node::create(), 18, PuzzleScene::kTagTutorialBox);
                                  }},
                      RefusalCase{"swapUnderWay", [](BoardTest& t, PuzzleScene*) { t.drag(2, 2, 2, 3); }},
                      RefusalCase{"cascadeRunning",
                                  [](BoardTest& t, PuzzleScene*) {
                                      // Unlike the case before, time passes after the same drag,
                                      // so the touch arrives later in the course of the move.
                                      t.drag(2, 2, 2, 3);
                                      t.run(0.5);
                                  }},
                      RefusalCase{"timeUp",
                                  [](BoardTest& t, PuzzleScene* p) {
                                      // Taking and ending a touch first shows that the board
                                      // accepts touches in this stage, so the later refusal comes
                                      // from the clock. Running 3.5 seconds outlasts the limit of
                                      // 3.
                                      ASSERT_TRUE(t.touchBegin(0, 0)) << "taken while the clock runs";
                                      t.touchEnd();
                                      t.run(3.5);
                                      ASSERT_EQ(p->getRemainTime(), 0);
                                  },
                                  3},
                      RefusalCase{"anotherTouchHeld",
                                  [](BoardTest& t, PuzzleScene*) {
                                      ASSERT_TRUE(t.touchBegin(0, 0));
                                      // The first touch is never ended; the new id makes the next
                                      // touchBegin come from a second finger.
                                      t.m_touchId++;
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardTest, IdleBoardHintsAMoveAndATouchStopsTheBlinking)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, kLineBoard));
    // Collects the blocks that carry the blink action at this moment. Every cell must hold a
    // block, since each one is dereferenced.
    auto blinking = [&] {
        std::vector<BlockSprite*> found;
        for (int x = 0; x < PuzzleBoard::kSize; x++) {
            for (int y = 0; y < PuzzleBoard::kSize; y++) {
                if (block(x, y)->getActionByTag(PuzzleScene::kActionTagBlink)) {
                    found.push_back(block(x, y));
                }
            }
        }
        return found;
    };
    // Nothing may blink after 4 seconds, while 3 more, 7 in all, must bring the hint, so its delay
    // has to fall between the two.
    run(4);
    EXPECT_TRUE(blinking().empty());
    run(3);
    std::vector<BlockSprite*> hinted = blinking();
    ASSERT_EQ(hinted.size(), 2u);
    PositionIndex a = m_puzzle->getPositionIndex(hinted[0]->getTag());
    PositionIndex b = m_puzzle->getPositionIndex(hinted[1]->getTag());
    // The x and y distances add up to 1 only for cells sharing a side: (2, 2) and (2, 3) give 0 +
    // 1, a diagonal pair gives 2.
    EXPECT_EQ(std::abs(a.x - b.x) + std::abs(a.y - b.y), 1) << "the hint names two neighbours";
    touchBegin(6, 6);
    touchEnd();
    EXPECT_TRUE(blinking().empty());
    for (BlockSprite* b : hinted) {
        // Blinking switches visibility on and off, so stopping it in an off phase could leave a
        // block hidden; both must be shown again.
        EXPECT_TRUE(b->isVisible());
    }
}
