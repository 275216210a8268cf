// Match scanning through the real scene: dealt boards hold no line, and where long lines and crossings put specials.
#include "tests/FrameWait.h"
#include "tests/game/BoardFixture.h"

using namespace boardtest;

namespace {

// Length of the longest line of equal kinds on the board, along rows (dir 0) and columns (dir 1).
// Empty cells break a line and are not counted: 1, 1, empty, 1 gives 2, and an empty board gives
// 0. The lookup is passed in as at, so the counting does not depend on how a block is found.
int longestRun(PuzzleScene* p, BlockSprite* (*at)(PuzzleScene*, int, int))
{
    int longest = 0;
    for (int dir = 0; dir < 2; dir++) {
        for (int a = 0; a < PuzzleBoard::kSize; a++) {
            // Both start afresh for each line; otherwise the end of one row could join the start
            // of the next.
            int run = 0;
            int last = -1;
            for (int b = 0; b < PuzzleBoard::kSize; b++) {
                BlockSprite* block = dir == 0 ? at(p, b, a) : at(p, a, b);
                int kind = block ? block->getBlockType() : -1;
                run = (kind != -1 && kind == last) ? run + 1 : 1;
                last = kind;
                if (kind != -1)
                    longest = std::max(longest, run);
            }
        }
    }
    return longest;
}

// The lookup handed to longestRun(): it goes from the cell to its tag and from the tag to the
// block.
BlockSprite* cellBlock(PuzzleScene* p, int x, int y) { return p->getBlock(p->getTag(x, y)); }

} // namespace

class DealTest : public BoardTest, public ::testing::WithParamInterface<std::tuple<int, int>> { };

// The empty picture leaves the dealing to the scene. Setting the clock before each start is what
// varies the round, and each scene is stopped before the next one begins.
TEST_P(DealTest, NeverHoldsALineOverManySeeds)
{
    auto [kinds, size] = GetParam();
    StageRow row;
    row.kinds = kinds;
    row.size = size;
    ASSERT_NO_FATAL_FAILURE(writeStage(row, ""));
    for (int seed = 0; seed < 25; seed++) {
        engine::Clock::set(1600000000 + seed * 7919);
        engine::UserDefault::getInstance()->setIntegerForKey("stage_no", row.no);
        ASSERT_NO_FATAL_FAILURE(startScene(false, 0));
        // Two equal neighbours are fine; three in a row would already be a match before the player
        // has moved.
        EXPECT_LT(longestRun(m_puzzle, cellBlock), 3) << "seed " << seed;
        int dealt = 0;
        for (int x = 0; x < PuzzleBoard::kSize; x++) {
            for (int y = 0; y < PuzzleBoard::kSize; y++) {
                // On the small board the cells outside the five by five area hold no block, so
                // null is expected there. The count below shows that nothing inside is missing: 25
                // or 49.
                if (BlockSprite* b = block(x, y)) {
                    dealt++;
                    EXPECT_GE(b->getBlockType(), 0);
                    // Kinds are numbered from 0, so a stage with three kinds deals 0, 1 and 2.
                    EXPECT_LT(b->getBlockType(), kinds);
                }
            }
        }
        EXPECT_EQ(dealt, size == 5 ? 25 : 49);
        expectBoardConsistent();
        stopScene();
    }
}

// Four numbers of kinds on two board sizes make eight tests, each with 25 deals.
INSTANTIATE_TEST_SUITE_P(KindsAndSizes, DealTest,
                         ::testing::Combine(::testing::Values(3, 4, 5, 6), ::testing::Values(5, 7)));

TEST_F(BoardTest, ScanOfAStillBoardFindsNothingAndChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, ""));
    // Besides returning false, the scan must leave no marks: no block flagged for removal, and
    // none with a next kind that differs from its own. The loop reads each cell without a null
    // check, so it needs a full board.
    EXPECT_FALSE(m_puzzle->scanSameTypeBlock());
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            EXPECT_FALSE(block(x, y)->isRemove());
            EXPECT_EQ(block(x, y)->getNextBlockType(), block(x, y)->getBlockType());
        }
    }
}

TEST_F(BoardTest, RowOfFourMadeBySwapPutsTheBoarWhereTheDraggedPigArrived)
{
    // The picture's last line is y = 0, so row 3 is the fourth line in either direction. The pig 1
    // at (2, 2) moves up into the gap of "1 1 2 1" and completes four in a row from x = 0 to 3.
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{},
                                       "3  4  5  3  4  5  3\n"
                                       "4  5  3  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "1  1  2  1  4  5  3\n"
                                       "4  5  1  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "3  4  5  3  4  5  3\n"));
    drag(2, 2, 2, 3);
    // Long enough for the swap to finish and the scan to mark its blocks, and short enough for the
    // marked ones to be still on the board.
    run(0.3);
    EXPECT_EQ(kindAt(2, 3), kBlockInoshishi);
    EXPECT_FALSE(block(2, 3)->isRemove());
    for (int x : {0, 1, 3}) {
        EXPECT_TRUE(block(x, 3)->isRemove()) << x;
    }
    ASSERT_TRUE(settle());
    expectBoardConsistent();
    expectBoardFull();
}

TEST_F(BoardTest, RowOfFiveMadeByAFallingPigPutsThePotOnItsLeftmostCell)
{
    // The 2 dragged from (3, 2) to (2, 2) stands on the 2s at (2, 1) and (2, 0), and this column
    // goes first. The pig 1 above, at (2, 3), then falls to (2, 0) and closes "1 1 _ 1 1". No
    // dragged pig belongs to that row, so the pot takes its leftmost cell and not the one where
    // the pig landed.
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{},
                                       "3  4  5  3  4  5  3\n"
                                       "4  5  3  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "3  4  1  3  4  5  3\n"
                                       "4  5  3  2  5  3  4\n"
                                       "5  3  2  5  3  4  5\n"
                                       "1  1  2  1  1  5  3\n"));
    drag(3, 2, 2, 2);
    run(0.05);
    // Checked every 0.05 seconds, so that the pot is seen while the other four are still flagged
    // and not yet gone.
    EXPECT_TRUE(
        framewait::runUntil("the pot", 5 - 0.05, [&] { return kindAt(0, 0) == kBlockKinchoki; }, {.step = 0.05}));
    for (int x = 1; x < 5; x++) {
        EXPECT_TRUE(block(x, 0)->isRemove()) << x;
    }
    ASSERT_TRUE(settle());
    expectBoardConsistent();
}

// A board, the swap that completes two lines at once, and the cell the two lines share. That cell
// takes the bomb, and the other four are listed because they must be removed.
struct CrossCase {
    const char* name;
    const char* picture;
    int fromX, fromY, toX, toY; // the swap
    int crossX, crossY;
    std::vector<std::pair<int, int>> others; // the other four pigs of the two lines
};

class CrossingTest : public BoardTest, public ::testing::WithParamInterface<CrossCase> { };

TEST_P(CrossingTest, MakesOneBombOnTheCrossingAndFlagsTheOtherFour)
{
    const CrossCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, c.picture));
    drag(c.fromX, c.fromY, c.toX, c.toY);
    run(0.3);
    EXPECT_EQ(kindAt(c.crossX, c.crossY), kBlockBomb);
    // Counts blocks that are special now or are about to become so, each once even when both hold.
    // A count of one shows that neither of the two lines made a special of its own beside the
    // bomb.
    int specials = 0;
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            specials += block(x, y)->getBlockType() > kBlockPig7 || block(x, y)->getNextBlockType() > kBlockPig7;
        }
    }
    EXPECT_EQ(specials, 1);
    for (auto [x, y] : c.others) {
        EXPECT_TRUE(block(x, y)->isRemove()) << x << "," << y;
    }
    ASSERT_TRUE(settle());
    expectBoardConsistent();
}

// In the T, the pig 1 from (2, 2) arrives at (2, 3), between (1, 3) and (3, 3) and under (2, 4)
// and (2, 5). In the L, the pig from (0, 3) arrives at (1, 3), the left end of the row and the top
// of the column.
INSTANTIATE_TEST_SUITE_P(Shapes, CrossingTest,
                         ::testing::Values(CrossCase{"T",
                                                     "3  4  5  3  4  5  3\n"
                                                     "4  5  1  4  5  3  4\n"
                                                     "5  3  1  5  3  4  5\n"
                                                     "3  1  2  1  4  5  3\n"
                                                     "4  5  1  4  5  3  4\n"
                                                     "5  3  4  5  3  4  5\n"
                                                     "3  4  5  3  4  5  3\n",
                                                     2,
                                                     2,
                                                     2,
                                                     3,
                                                     2,
                                                     3,
                                                     {{1, 3}, {3, 3}, {2, 4}, {2, 5}}},
                                           CrossCase{"L",
                                                     "3  4  5  3  4  5  3\n"
                                                     "4  5  3  4  5  3  4\n"
                                                     "5  3  4  5  3  4  5\n"
                                                     "1  2  1  1  4  5  3\n"
                                                     "4  1  3  4  5  3  4\n"
                                                     "5  1  4  5  3  4  5\n"
                                                     "3  4  5  3  4  5  3\n",
                                                     0,
                                                     3,
                                                     1,
                                                     3,
                                                     1,
                                                     3,
                                                     {{2, 3}, {3, 3}, {1, 2}, {1, 1}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same row of five is made each time; the stage number and the stored "inoshishi" flag decide
// what comes of it.
struct FiveCase {
    const char* name;
    int stage;
    bool boarSeen;
    kBlock expected; // what the dragged pig turns into; a plain kind means no special
};

class RowOfFiveTest : public BoardTest, public ::testing::WithParamInterface<FiveCase> { };

TEST_P(RowOfFiveTest, SpecialDependsOnWhatTheStageAllows)
{
    FiveCase c = GetParam();
    // Both the flag and the stage number must be set before the stage starts, since they are what
    // the special is chosen by.
    engine::UserDefault::getInstance()->setBoolForKey("inoshishi", c.boarSeen);
    StageRow row;
    row.no = c.stage;
    ASSERT_NO_FATAL_FAILURE(startStage(row,
                                       "3  4  5  3  4  5  3\n"
                                       "4  5  3  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "1  1  2  1  1  5  3\n"
                                       "4  5  1  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "3  4  5  3  4  5  3\n"));
    drag(2, 2, 2, 3);
    run(0.3);
    // Without a special, all five pigs go and keep their kind, the dragged one included. Otherwise
    // the special is looked for at (2, 3), where the dragged pig arrived, and for the pot too: its
    // leftmost cell is for rows made by a fall.
    if (c.expected <= kBlockPig7) {
        for (int x = 0; x < 5; x++) {
            EXPECT_TRUE(block(x, 3)->isRemove()) << x;
            EXPECT_EQ(block(x, 3)->getNextBlockType(), kBlockPig1) << x;
        }
    } else {
        EXPECT_EQ(kindAt(2, 3), c.expected);
    }
    ASSERT_TRUE(settle());
    expectBoardConsistent();
}

// Where the pot is not allowed, a row of five falls back to the boar. Stage 2 gives no special by
// itself, but with the flag set it gives the boar as well.
INSTANTIATE_TEST_SUITE_P(Stages, RowOfFiveTest,
                         ::testing::Values(FiveCase{"potAllowed", 10, false, kBlockKinchoki},
                                           FiveCase{"bombButNoPot", 4, false, kBlockInoshishi},
                                           FiveCase{"boarOnly", 3, false, kBlockInoshishi},
                                           FiveCase{"noSpecials", 2, false, kBlockPig1},
                                           FiveCase{"boarSeenBefore", 2, true, kBlockInoshishi}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardTest, PoopBesideALineGoesWithItAndPoopTwoCellsAwayStays)
{
    // U is poop. The swap completes the row from (0, 3) to (2, 3). The poop at (3, 3) touches its
    // right end and the one at (0, 2) lies just below its left end; those at (4, 3) and (1, 5) are
    // two cells away.
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{},
                                       "3  4  5  3  4  5  3\n"
                                       "4  U  3  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "1  1  2  U  U  5  3\n"
                                       "U  5  1  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "3  4  5  3  4  5  3\n"));
    // Kept as pointers from before the swap, so the last checks can tell the same poop from a new
    // one in the same cell. The one at (1, 5) must not move even though the pig two cells below it
    // is removed.
    BlockSprite* farRight = block(4, 3);
    BlockSprite* farAbove = block(1, 5);
    drag(2, 2, 2, 3);
    run(0.3);
    EXPECT_TRUE(block(3, 3)->isRemove());
    EXPECT_TRUE(block(0, 2)->isRemove());
    EXPECT_FALSE(farRight->isRemove());
    EXPECT_FALSE(farAbove->isRemove());
    ASSERT_TRUE(settle());
    EXPECT_EQ(block(4, 3), farRight);
    EXPECT_EQ(block(1, 5), farAbove);
    expectBoardConsistent();
}

// A board and a swap as in the tests above, with the cell where the special appears, its kind, and
// the picture and drawing height it should then have.
struct LookCase {
    const char* name;
    const char* picture;
    int fromX, fromY, toX, toY; // the swap
    int x, y;                   // where the special appears
    kBlock kind;
    const char* frame;
    int z;
};

class SpecialLookTest : public BoardTest, public ::testing::WithParamInterface<LookCase> { };

TEST_P(SpecialLookTest, ANewSpecialShowsItsPictureAtItsHeight)
{
    const LookCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, c.picture));
    drag(c.fromX, c.fromY, c.toX, c.toY);
    // Waits for the kind instead of a fixed time, because the pot appears only after a fall while
    // the boar and the bomb follow the swap directly.
    ASSERT_TRUE(framewait::runUntil("the special", 5, [&] { return kindAt(c.x, c.y) == c.kind; }, {.step = 0.05}));
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(c.frame);
    // The picture has to be in the cache; without this check a missing one would be passed on as
    // null.
    ASSERT_TRUE(frame);
    EXPECT_TRUE(block(c.x, c.y)->isFrameDisplayed(frame)) << c.frame;
    EXPECT_EQ(block(c.x, c.y)->getZOrder(), c.z);
}

// The boards repeat the row of four, the T and the falling row of five. Of the three specials the
// boar alone is drawn raised; the bomb and the pot stay at the height of ordinary blocks.
INSTANTIATE_TEST_SUITE_P(
    Specials, SpecialLookTest,
    ::testing::Values(LookCase{"boar",
                               "3  4  5  3  4  5  3\n"
                               "4  5  3  4  5  3  4\n"
                               "5  3  4  5  3  4  5\n"
                               "1  1  2  1  4  5  3\n"
                               "4  5  1  4  5  3  4\n"
                               "5  3  4  5  3  4  5\n"
                               "3  4  5  3  4  5  3\n",
                               2, 2, 2, 3, 2, 3, kBlockInoshishi, "pig_line.png", PuzzleScene::kZRaisedBlock},
                      LookCase{"bomb",
                               "3  4  5  3  4  5  3\n"
                               "4  5  1  4  5  3  4\n"
                               "5  3  1  5  3  4  5\n"
                               "3  1  2  1  4  5  3\n"
                               "4  5  1  4  5  3  4\n"
                               "5  3  4  5  3  4  5\n"
                               "3  4  5  3  4  5  3\n",
                               2, 2, 2, 3, 2, 3, kBlockBomb, "pig_bom.png", PuzzleScene::kZBlock},
                      LookCase{"pot",
                               "3  4  5  3  4  5  3\n"
                               "4  5  3  4  5  3  4\n"
                               "5  3  4  5  3  4  5\n"
                               "3  4  1  3  4  5  3\n"
                               "4  5  3  2  5  3  4\n"
                               "5  3  2  5  3  4  5\n"
                               "1  1  2  1  1  5  3\n",
                               3, 2, 2, 2, 0, 0, kBlockKinchoki, "pig_sp.png", PuzzleScene::kZBlock}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });
