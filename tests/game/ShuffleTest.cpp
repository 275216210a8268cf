// Shuffling a stuck board: which blocks move, and when repeated shuffles end the stage.
#include <map>
#include <set>
#include <vector>

#include "tests/FrameWait.h"
#include "tests/game/BoardFixture.h"
#include "tests/game/BoardProbe.h"

using namespace boardtest;

namespace {

// Poop along the top keeps new pigs out, and old pigs never line up: nothing the shuffle does can make a move.
std::string stuckBoard(const char* bottomRow)
{
    std::string picture = "U U U U U U U\n";
    // The picture is written from the top row, y = 6, down to y = 0. Five rows of old pigs fill y
    // = 5 to 1, and the caller's row of seven cells lies at the bottom.
    for (int y = 5; y >= 1; y--)
        picture += "O O O O O O O\n";
    return picture + bottomRow + "\n";
}

} // namespace

TEST_F(BoardTest, ShuffleKeepsObstaclesCountdownPigsAndPotsAndMovesBoarsAndBombs)
{
    // Must be stored before the stage starts. It puts an old pig at (6, 6), besides the one the
    // picture places at (2, 2).
    ASSERT_NO_FATAL_FAILURE(exec("INSERT INTO oldpig(world_no, area_no, stage_no, x, y) VALUES(1, 1, 10, 6, 6)"));
    StageRow row;
    row.oldpigCount = 3;
    ASSERT_NO_FATAL_FAILURE(
        startStage(row,
                   with(kDiagonals,
                        {{0, 0, "U"}, {1, 1, "F"}, {2, 2, "O"}, {3, 3, "3c"}, {4, 4, "K"}, {5, 5, "B"}, {6, 0, "X"}})));
    std::map<BlockSprite*, int> fixed;
    std::set<int> eligible;
    // Holds a reference to each sprite, so the raw pointers used as keys in the map stay valid
    // through the shuffle.
    std::vector<engine::RefPtr<BlockSprite>> held;
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            BlockSprite* b = block(x, y);
            held.push_back(b);
            // The rule for staying put: a kind from kBlockKinchoki upwards, a cage, or an old pig.
            // Boar and bomb fall below that limit and count as movable.
            bool stays = b->getBlockType() >= kBlockKinchoki || b->getOri() || b->getOldpig();
            if (stays)
                fixed[b] = b->getTag();
            else
                eligible.insert(b->getTag());
        }
    }
    // The six are the poop, the flu pig, the caged pig, the pot and the two old pigs. A wrong
    // count would mean the board was not laid out as planned, and the checks below would prove
    // little.
    ASSERT_EQ(fixed.size(), 6u);
    engine::RefPtr<BlockSprite> boar(block(5, 5)), bomb(block(6, 0));
    // The tags hold the new cells as soon as this returns; the sprites still have to travel there,
    // which is why settle() comes later.
    m_puzzle->shuffle();
    for (const auto& [b, tag] : fixed) {
        EXPECT_EQ(b->getTag(), tag) << "kind " << b->getBlockType() << " moved";
    }
    std::set<int> after;
    for (const auto& b : held) {
        if (!fixed.count(b.get()))
            after.insert(b->getTag());
    }
    // There are as many movable blocks as cells in the set, so equal sets also mean that no two
    // blocks got the same cell.
    EXPECT_EQ(after, eligible) << "the movable blocks share out the same cells";
    // Being allowed to move is not enough: boar and bomb must each end in another cell than they
    // started from.
    EXPECT_NE(boar->getTag(), m_puzzle->getTag(5, 5));
    EXPECT_NE(bomb->getTag(), m_puzzle->getTag(6, 0));
    ASSERT_TRUE(settle());
    expectBoardConsistent();
    expectBoardFull();
}

TEST_F(BoardTest, StuckBoardAfterAMoveEndsTheStageInsteadOfTheSixthShuffle)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, stuckBoard("1 1 3 1 O O O")));
    // Swaps the 3 at (2, 0) with the 1 at (3, 0). The bottom row becomes 1 1 1 3, the three 1s go,
    // and the board is left without a move after a move has been made.
    drag(3, 0, 2, 0);
    EXPECT_TRUE(framewait::runUntil("the stage to end", 40, [&] { return !m_puzzle->getStageEndCalls().empty(); },
                                    {.step = 0.5}));
    // Compares the whole list, so the stage must end once and in this way alone.
    EXPECT_EQ(m_puzzle->getStageEndCalls(), std::vector<std::string>{"showGameOver 3"});
    // Five shuffles were made; where the sixth was due, the stage ended.
    EXPECT_EQ(m_puzzle->getShuffleCount(), 5);
    expectBoardConsistent();
}

TEST_F(BoardTest, StuckBoardBeforeTheFirstMoveShufflesWithoutEnd)
{
    // Two 1s and a single 3 can't form a line of three wherever the shuffle puts them, so the
    // board stays stuck.
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, stuckBoard("1 1 3 O O O O")));
    m_puzzle->showShuffleMessage();
    run(0.3);
    EXPECT_TRUE(m_puzzle->isShuffling());
    EXPECT_NE(m_puzzle->getChildByTag(PuzzleScene::kTagBackground)->getChildByTag(PuzzleScene::kTagShuffleMessage),
              nullptr);
    // Seven is past the limit of five that holds after a move, so reaching it shows that the limit
    // does not apply here.
    EXPECT_TRUE(
        framewait::runUntil("seven shuffles", 30, [&] { return m_puzzle->getShuffleCount() >= 7; }, {.step = 0.5}));
    EXPECT_TRUE(m_puzzle->getStageEndCalls().empty());
}

namespace {

// A few blocks put over the kDiagonals board, and whether the search should then find a move. The
// first row puts nothing, which shows that the base board has no move of its own.
struct MoveSearchCase {
    const char* name;
    std::vector<Put> puts;
    bool possible;
};

// In the second row the 1 at (2, 1) drops to (2, 0) and joins the 1s at (0, 0) and (1, 0). In the
// third the 1 at (3, 1) would have to go both left and down, which no single swap does.
const MoveSearchCase kMoveSearchCases[] = {
    {"no swap makes a line", {}, false},
    {"a pig moved one cell completes a row", {{0, 0, "1"}, {1, 0, "1"}, {2, 1, "1"}}, true},
    {"only a diagonal move would complete the row", {{0, 0, "1"}, {1, 0, "1"}, {3, 1, "1"}}, false},
    {"pot beside poop and a cage only", {{0, 0, "K"}, {1, 0, "U"}, {0, 1, "5c"}}, false},
    {"pot beside a plain pig", {{0, 0, "K"}, {1, 0, "U"}}, true},
    // Flu and old pigs give a pot no kind to take: that swap fires nothing.
    {"pot beside a flu pig and an old pig", {{0, 0, "K"}, {1, 0, "F"}, {0, 1, "O"}}, false},
    {"pot beside a flu pig and a boar", {{0, 0, "K"}, {1, 0, "F"}, {0, 1, "B"}}, true},
    {"boar beside a flu pig and an old pig", {{0, 0, "B"}, {1, 0, "F"}, {0, 1, "O"}}, true},
    {"boar beside poop and a cage only", {{0, 0, "B"}, {1, 0, "U"}, {0, 1, "5c"}}, false}};

class BoardMoveSearch : public BoardTest, public ::testing::WithParamInterface<MoveSearchCase> { };

} // namespace

TEST_P(BoardMoveSearch, PossibleMoveSearchCountsSwapsThatMakeALineOrFireASpecial)
{
    const MoveSearchCase& c = GetParam();
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, with(kDiagonals, c.puts)));
    // With false the search only answers; with true it also makes the pigs of the move it found
    // blink.
    EXPECT_EQ(m_puzzle->scanSameTypeBlockNext(false), c.possible);
}

// The case names contain spaces, which gtest does not accept in test names, so they go into
// SCOPED_TRACE and the cases are numbered.
INSTANTIATE_TEST_SUITE_P(Boards, BoardMoveSearch, ::testing::ValuesIn(kMoveSearchCases));

namespace {

struct StuckDealCase {
    const char* name;
    std::vector<Put> puts;
    bool shuffled;
};

// The pot row matters because a special block alone does not save a deal: with just flu and old
// pigs beside it, the deal counts as stuck.
const StuckDealCase kStuckDealCases[] = {
    {"no swap makes a line", {}, true},
    {"only a pot beside flu and old pigs", {{0, 0, "K"}, {1, 0, "F"}, {0, 1, "O"}}, true},
    {"a swap completes a row", {{0, 0, "1"}, {1, 0, "1"}, {2, 1, "1"}}, false}};

class BoardStuckDeal : public BoardTest, public ::testing::WithParamInterface<StuckDealCase> { };

} // namespace

TEST_P(BoardStuckDeal, DealWithoutAPossibleMoveIsShuffledAsPlayStarts)
{
    const StuckDealCase& c = GetParam();
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, with(kDiagonals, c.puts)));
    EXPECT_EQ(m_puzzle->isShuffling(), c.shuffled) << "the message shows as play starts";
    // Lists the kinds cell by cell, column after column, so two lists compare equal only when each
    // cell holds the same kind.
    auto kinds = [this] {
        std::vector<int> all;
        for (int x = 0; x < PuzzleBoard::kSize; x++) {
            for (int y = 0; y < PuzzleBoard::kSize; y++)
                all.push_back(kindAt(x, y));
        }
        return all;
    };
    // Taken while the message is still up, before the shuffle has changed any cell.
    std::vector<int> dealt = kinds();
    run(2.5);
    // Works both ways: a stuck deal must look different afterwards, and a playable one must be
    // untouched.
    EXPECT_EQ(kinds() != dealt, c.shuffled) << "the pigs have changed places";
    ASSERT_TRUE(settle());
    expectBoardConsistent();
}

INSTANTIATE_TEST_SUITE_P(Deals, BoardStuckDeal, ::testing::ValuesIn(kStuckDealCases));

TEST_F(BoardTest, PossibleMoveHintBlinksTheTwoPigsOfTheMove)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, with(kDiagonals, {{0, 0, "1"}, {1, 0, "1"}, {2, 1, "1"}})));
    ASSERT_TRUE(m_puzzle->scanSameTypeBlockNext(true));
    int blinking = 0;
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            // Adds 1 for each block that carries a blink action, so the sum is the number of
            // blinking pigs.
            blinking += block(x, y)->getActionByTag(PuzzleScene::kActionTagBlink) != nullptr;
        }
    }
    EXPECT_EQ(blinking, 2);
    // The pig at (2, 1) is the one that has to move down to complete the bottom row.
    EXPECT_NE(block(2, 1)->getActionByTag(PuzzleScene::kActionTagBlink), nullptr);
    EXPECT_FALSE(m_puzzle->isBlockMoving()) << "a blinking pig stands still";
    EXPECT_TRUE(m_puzzle->scanSameTypeBlockNext(false)) << "so the move it shows still counts";
    m_puzzle->stopBlink();
    EXPECT_EQ(block(2, 1)->getActionByTag(PuzzleScene::kActionTagBlink), nullptr);
}

namespace {

struct ShuffleClockCase {
    bool shuffling;
    int left;
};

// Both stages start with 20. After 1.9 the clock has counted down once where play runs, and not at
// all under the message.
const ShuffleClockCase kShuffleClockCases[] = {{false, 19}, {true, 20}};

class BoardShuffleClock : public BoardTest, public ::testing::WithParamInterface<ShuffleClockCase> { };

} // namespace

TEST_P(BoardShuffleClock, ClockOfATimedStageStandsStillWhileTheShuffleMessageShows)
{
    const ShuffleClockCase& c = GetParam();
    SCOPED_TRACE(c.shuffling);
    StageRow row;
    row.time = 20;
    // A stuck board is shuffled as play starts; one with a move is left alone.
    ASSERT_NO_FATAL_FAILURE(startStage(
        row, c.shuffling ? stuckBoard("1 1 3 O O O O") : with(kDiagonals, {{0, 0, "1"}, {1, 0, "1"}, {2, 1, "1"}})));
    // Long enough for one count of the clock and too short for two, and the message must still be
    // showing when it ends.
    run(1.9);
    EXPECT_EQ(m_puzzle->isShuffling(), c.shuffling);
    EXPECT_EQ(m_puzzle->getRemainTime(), c.left);
}

INSTANTIATE_TEST_SUITE_P(Stages, BoardShuffleClock, ::testing::ValuesIn(kShuffleClockCases));
