// The swap on the real scene: which swaps are kept and which slide back, the touch held until the finger reaches a
// neighbour, and the idle hint waiting for a board that has been still for five seconds.
#include <string>
#include <vector>

#include "engine/TouchDispatcher.h"

#include "tests/game/BoardFixture.h"
#include "tests/game/BoardProbe.h"

using namespace boardtest;

namespace {

// A row of three 1s is one swap away at the bottom left; the 2s at the top right are a move the swaps never touch.
const std::string kTwoMoves = with(kPlayable, {{0, 0, "1"}, {1, 0, "1"}, {2, 1, "1"}});

struct VerdictCase {
    const char* name;
    std::vector<Put> puts;
    int x1, y1, x2, y2;
    bool kept;
};

const std::vector<VerdictCase> kVerdicts = {
    {"lineMade", {}, 2, 1, 2, 0, true},
    {"noLine", {}, 3, 3, 4, 3, false},
    {"noLineUpwards", {}, 3, 3, 3, 4, false},
    {"boarWithAPlainPig", {{3, 3, "B"}}, 3, 3, 4, 3, true},
    {"bigBlackPigWithAPlainPig", {{3, 3, "X"}}, 3, 3, 3, 2, true},
    {"potWithAPlainPig", {{3, 3, "K"}}, 3, 3, 2, 3, true},
    {"plainPigDraggedOntoABoar", {{4, 3, "B"}}, 3, 3, 4, 3, true},
};

class PuzzleSwapVerdict : public BoardTest, public ::testing::WithParamInterface<VerdictCase> { };

TEST_P(PuzzleSwapVerdict, SwapIsKeptWhenItMakesALineOrFiresASpecialElseItSlidesBackFree)
{
    const VerdictCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, with(kTwoMoves, c.puts)));
    engine::RefPtr<BlockSprite> dragged = block(c.x1, c.y1);
    engine::RefPtr<BlockSprite> other = block(c.x2, c.y2);
    ASSERT_TRUE(touchBegin(c.x1, c.y1));
    touchMove(c.x2, c.y2);
    // The cells change hands at once, before the 0.2 s slide has shown it.
    EXPECT_EQ(block(c.x2, c.y2), dragged.get());
    EXPECT_EQ(block(c.x1, c.y1), other.get());
    touchEnd();
    EXPECT_FALSE(touchBegin(0, 6)) << "no touch is taken while the swap is under way";
    touchEnd();
    ASSERT_TRUE(settle());
    EXPECT_EQ(m_puzzle->getCurrentTouchedBlockTag(), 0) << "the touch is forgotten";
    EXPECT_EQ(m_puzzle->getRemainMove(), c.kept ? 19 : 20);
    if (c.kept) {
        EXPECT_NE(block(c.x1, c.y1), dragged.get()) << "the dragged pig did not come back";
    } else {
        EXPECT_EQ(block(c.x1, c.y1), dragged.get()) << "slid back";
        EXPECT_EQ(block(c.x2, c.y2), other.get());
        EXPECT_EQ(m_puzzle->getScore(), 0);
    }
    expectBoardConsistent();
    EXPECT_TRUE(touchBegin(0, 6)) << "the board takes touches again";
    touchEnd();
}

INSTANTIATE_TEST_SUITE_P(Swaps, PuzzleSwapVerdict, ::testing::ValuesIn(kVerdicts),
                         [](const auto& info) { return std::string(info.param.name); });

class PuzzleSwapTest : public BoardTest {
public:
    std::vector<PositionIndex> blinking() const
    {
        std::vector<PositionIndex> found;
        for (PositionIndex cell : PuzzleBoard::grid()) {
            BlockSprite* b = block(cell.x, cell.y);
            if (b && b->getActionByTag(PuzzleScene::kActionTagBlink)) {
                found.push_back(cell);
            }
        }
        return found;
    }
};

TEST_F(PuzzleSwapTest, FingerOffEveryPigKeepsTheTouchUntilItReachesANeighbour)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, kTwoMoves));
    BlockSprite* dragged = block(2, 1);
    ASSERT_TRUE(touchBegin(2, 1));
    touchMove(2, 1); // still on its own pig
    EXPECT_EQ(m_puzzle->getCurrentTouchedBlockTag(), m_puzzle->getTag(2, 1));
    m_touchPoint = m_puzzle->getBoardLayer()->convertToWorldSpace(engine::Point(-40, -40));
    engine::TouchDispatcher::getInstance()->touchMoved(m_touchId, m_touchPoint);
    EXPECT_EQ(m_puzzle->getCurrentTouchedBlockTag(), m_puzzle->getTag(2, 1)) << "beside the board the touch is kept";
    EXPECT_EQ(block(2, 1), dragged) << "and nothing moved";
    touchMove(2, 0);
    touchEnd();
    ASSERT_TRUE(settle());
    EXPECT_EQ(m_puzzle->getRemainMove(), 19) << "the kept touch made its swap";
}

class PuzzleSwapTouchEnd : public BoardTest, public ::testing::WithParamInterface<bool> { };

// The system may take a finger away (a call, a gesture): the touch must not stay claimed.
TEST_P(PuzzleSwapTouchEnd, EndedOrCancelledTheTouchIsForgottenAndTheNextOneTaken)
{
    bool cancelled = GetParam();
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, kTwoMoves));
    ASSERT_TRUE(touchBegin(3, 3));
    if (cancelled) {
        engine::TouchDispatcher::getInstance()->touchCancelled(m_touchId, m_touchPoint);
        m_touchId++;
    } else {
        touchEnd();
    }
    EXPECT_EQ(m_puzzle->getCurrentTouchedBlockTag(), 0);
    EXPECT_TRUE(touchBegin(4, 4));
    touchEnd();
}

INSTANTIATE_TEST_SUITE_P(Ends, PuzzleSwapTouchEnd, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "cancelled" : "ended"); });

// A removal starts the five still seconds again: a hint during a cascade would point at pigs the player is still
// watching fall.
TEST_F(PuzzleSwapTest, HintWaitsForFiveStillSecondsAfterALineIsRemoved)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, kTwoMoves));
    run(3);
    ASSERT_TRUE(blinking().empty());
    drag(2, 1, 2, 0);
    ASSERT_TRUE(settle());
    run(3.8);
    EXPECT_TRUE(blinking().empty()) << "the idle time before the swap still counted";
    run(2.7);
    std::vector<PositionIndex> hinted = blinking();
    ASSERT_EQ(hinted.size(), 2u);
    EXPECT_EQ(std::abs(hinted[0].x - hinted[1].x) + std::abs(hinted[0].y - hinted[1].y), 1)
        << "the hint names two neighbours";
}

TEST_F(PuzzleSwapTest, AFingerRestingOnAPigDoesNotHoldTheHintBack)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, kTwoMoves));
    run(3);
    ASSERT_TRUE(touchBegin(3, 3));
    run(3.5);
    EXPECT_EQ(blinking().size(), 2u);
    touchEnd();
}

} // namespace
