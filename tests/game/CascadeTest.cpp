// The cascade through the real scene: cages, fences, falls past holes, diagonal fill under poop, refill and chain
// scores.
#include "tests/game/BoardFixture.h"

#include "engine/Label.h"
#include "tests/FrameWait.h"

using namespace boardtest;

namespace {

// Polls frame by frame until the cell holds a block; that block, or null after `seconds`.
BlockSprite* firstArrival(std::function<BlockSprite*()> probe, double seconds)
{
    // The probe runs before each tick, so a block already in the cell is found without any time
    // passing. Going one frame at a time catches the first block to arrive, before a later fall
    // can replace it; 3 seconds give 180 probes.
    for (int i = 0; i < seconds * 60; i++) {
        if (BlockSprite* b = probe()) {
            return b;
        }
        engine::Director::getInstance()->tick(1.0 / 60);
    }
    return nullptr;
}

} // namespace

TEST_F(BoardTest, CagedPigInALineIsFreedInPlaceAndScoresNothing)
{
    // The first text row is y = 6, so the row "1 1c 2" lies at y = 3. Dragging the 1 at (2, 2) up
    // to (2, 3) swaps it with the 2 and completes 1 1c 1 there.
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{},
                                       "3  4  5  3  4  5  3\n"
                                       "4  5  3  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "1  1c 2  3  4  5  3\n"
                                       "4  5  1  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "3  4  5  3  4  5  3\n"));
    BlockSprite* caged = block(1, 3);
    ASSERT_TRUE(caged->getOri());
    EXPECT_FALSE(touchBegin(1, 3));
    // Even an unclaimed touch has to be ended: this also advances the touch id, so the drag below
    // begins as a new touch.
    touchEnd();
    drag(2, 2, 2, 3);
    run(0.8);
    // Two free pigs at 100 points each; the caged one in the middle adds nothing. The score is
    // read before settle(), as chance lines among the refilled pigs could add more.
    EXPECT_EQ(m_puzzle->getScore(), 200);
    // Comparing the pointer, not only the kind, tells the freed pig from a new pig of kind 1 that
    // fell into its cell.
    EXPECT_EQ(block(1, 3), caged);
    EXPECT_FALSE(caged->getOri());
    EXPECT_EQ(caged->getChildrenCount(), 0u);
    EXPECT_EQ(caged->getBlockType(), kBlockPig1);
    ASSERT_TRUE(settle());
    expectBoardConsistent();
}

TEST_F(BoardTest, RemovedPigBreaksTheFenceOfItsCell)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{},
                                       "3  4  5  3  4  5  3\n"
                                       "4  5  3  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "1f 1  2  3  4  5  3\n"
                                       "4  5  1  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "3  4  5  3  4  5  3\n"));
    // The fenced pig at (0, 3) is the left end of the line that the drag completes. The fence
    // lives in two places, as a node on the board layer and as an entry in the tag list, and both
    // have to go.
    int fence = Util::getFenceTag(0, 3);
    ASSERT_NE(m_puzzle->getBoardLayer()->getChildByTag(fence), nullptr);
    ASSERT_EQ(m_puzzle->getFenceTags(), std::vector<int>{fence});
    drag(2, 2, 2, 3);
    run(0.3);
    EXPECT_TRUE(m_puzzle->getFenceTags().empty());
    EXPECT_EQ(m_puzzle->getBoardLayer()->getChildByTag(fence), nullptr);
    ASSERT_TRUE(settle());
    expectBoardConsistent();
    expectBoardFull();
}

TEST_F(BoardTest, PigAboveAHoleFallsStraightPastIt)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{},
                                       "3  4  5  3  4  5  3\n"
                                       "4  5  3  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "3  4  5  3  4  5  3\n"
                                       "4  5  3  4  5  3  4\n"
                                       "5  3  #  5  3  4  5\n"
                                       "1  1  2  1  4  5  3\n"));
    // Blocks are remembered by pointer before the drag, because kinds repeat over the board and
    // could not show which pig landed.
    BlockSprite* aboveHole = block(2, 2);
    BlockSprite* dragged = block(3, 0);
    drag(3, 0, 2, 0);
    BlockSprite* landed = firstArrival(
        [&] {
            BlockSprite* b = block(2, 0);
            return b != dragged ? b : nullptr;
        },
        3);
    // The pig from (2, 2) drops two rows in one fall, over the hole at (2, 1), to reach (2, 0).
    EXPECT_EQ(landed, aboveHole);
    ASSERT_TRUE(settle());
    EXPECT_EQ(block(2, 1), nullptr);
    expectBoardConsistent();
    expectBoardFull();
}

TEST_F(BoardTest, CellUnderPoopIsFilledDiagonallyFromTheUpperRight)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{},
                                       "3  4  5  3  4  5  3\n"
                                       "4  5  3  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "3  4  5  U  4  5  3\n"
                                       "4  5  3  4  5  3  4\n"
                                       "5  3  1  1  2  4  5\n"
                                       "3  4  5  3  1  5  3\n"));
    BlockSprite* poop = block(3, 3);
    BlockSprite* upperRight = block(4, 4); // one row lower after the first fall
    // This pig leaves (3, 2) by dropping to (3, 1) once the line at y = 1 is cleared. The poop at
    // (3, 3) does not follow it, so the gap can only be filled from the side.
    BlockSprite* underPoop = block(3, 2);
    drag(4, 0, 4, 1);
    BlockSprite* filled = firstArrival(
        [&] {
            BlockSprite* b = block(3, 2);
            return b != underPoop ? b : nullptr;
        },
        4);
    // Column 2 loses a pig too, so the one from (2, 4) waits at the upper left, (2, 3), at the
    // same height. Getting the pig from (4, 4) shows that the right side goes first.
    EXPECT_EQ(filled, upperRight);
    ASSERT_TRUE(settle());
    EXPECT_EQ(block(3, 3), poop);
    expectBoardConsistent();
    expectBoardFull();
}

TEST_F(BoardTest, CellUnderPoopTakesTheUpperLeftPigWhenTheUpperRightIsPoop)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{},
                                       "3  4  5  3  4  5  3\n"
                                       "4  5  3  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "3  4  5  U  U  5  3\n"
                                       "4  5  3  4  5  3  4\n"
                                       "5  3  1  1  2  4  5\n"
                                       "3  4  5  3  1  5  3\n"));
    // The line takes (2, 1) out of this column, so this pig drops to (2, 3), which is the upper
    // left of the gap at (3, 2). The upper right, (4, 3), holds poop and cannot supply a pig.
    BlockSprite* upperLeft = block(2, 4); // one row lower after the first fall
    BlockSprite* underPoop = block(3, 2);
    drag(4, 0, 4, 1);
    BlockSprite* filled = firstArrival(
        [&] {
            BlockSprite* b = block(3, 2);
            return b != underPoop ? b : nullptr;
        },
        4);
    EXPECT_EQ(filled, upperLeft);
    ASSERT_TRUE(settle());
    EXPECT_EQ(kindAt(3, 3), kBlockUnchi);
    EXPECT_EQ(kindAt(4, 3), kBlockUnchi);
    expectBoardConsistent();
    expectBoardFull();
}

TEST_F(BoardTest, PigThatTurnsIntoABoarStaysAndCountsForItsOldKind)
{
    StageRow row;
    row.clearMethod = 3;
    // Writing the stage and starting the scene are separate steps here, because the goal row below
    // must be in the database before the scene loads the stage. The drag later makes four in a row
    // at y = 3: 1 1 1 1.
    ASSERT_NO_FATAL_FAILURE(writeStage(row,
                                       "3  4  5  3  4  5  3\n"
                                       "4  5  3  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "1  1  2  1  4  5  3\n"
                                       "4  5  1  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "3  4  5  3  4  5  3\n"));
    // The 10 given as stage_no has to match row.no, under which writeStage() stored the stage, and
    // the "stage_no" key set below. The last two values ask for ten pigs of kind 1.
    ASSERT_NO_FATAL_FAILURE(
        exec("INSERT INTO del_pig(world_no, area_no, stage_no, kind, num) VALUES(1, 1, 10, 1, 10)"));
    engine::UserDefault::getInstance()->setIntegerForKey("stage_no", 10);
    ASSERT_NO_FATAL_FAILURE(startScene(false, 0));
    BlockSprite* dragged = block(2, 2);
    drag(2, 2, 2, 3);
    run(0.3);
    EXPECT_EQ(block(2, 3), dragged);
    EXPECT_EQ(dragged->getBlockType(), kBlockInoshishi);
    engine::Node* box = m_puzzle->getChildByTag(PuzzleScene::kTagBackground)->getChildByTag(PuzzleScene::kTagGoalBox);
    ASSERT_NE(box, nullptr);
    auto* label = dynamic_cast<engine::Label*>(box->getChildByTag(PuzzleScene::kTagGoalLabel));
    ASSERT_NE(label, nullptr);
    // Three pigs are removed and the dragged one becomes the boar, yet all four count towards the
    // ten.
    EXPECT_EQ(label->getString(), " 4/10");
    ASSERT_TRUE(settle());
    expectBoardConsistent();
}

TEST_F(BoardTest, NewPigsStartAboveTheBoardOneRowHigherPerEmptyCellBelow)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{},
                                       "3  4  5  1  4  5  3\n"
                                       "4  5  3  1  5  3  4\n"
                                       "5  3  4  2  1  4  5\n"
                                       "3  4  5  3  4  5  3\n"
                                       "4  5  3  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "3  4  5  3  4  5  3\n"));
    float cell = m_puzzle->getCellSize();
    // The 1 from (4, 4) completes a vertical line at y = 4 to 6 in column 3. These are the top
    // three cells, so nothing old can fall into them and all three are refilled with new pigs.
    drag(4, 4, 3, 4);
    BlockSprite* top = firstArrival(
        [&] {
            BlockSprite* b = block(3, 6);
            // The centre of a pig in the top row is at 6.5 cells, so a height above 7 cells picks
            // out a new pig that has not yet entered the board.
            return b && b->getPosition().y > 7 * cell ? b : nullptr;
        },
        3);
    ASSERT_NE(top, nullptr);
    for (int y = 4; y <= 6; y++) {
        BlockSprite* b = block(3, y);
        ASSERT_NE(b, nullptr);
        // The pig bound for row 4 starts in row 7, and the one for row 6 starts in row 9, with its
        // centre at 9.5 cells.
        int startRow = 7 + (y - 4);
        EXPECT_NEAR(b->getPosition().y, (startRow + 0.5f) * cell, 0.5f) << "new pig for row " << y;
        EXPECT_FLOAT_EQ(b->getPosition().x, 3.5f * cell);
    }
    ASSERT_TRUE(settle());
    expectBoardConsistent();
    expectBoardFull();
}

TEST_F(BoardTest, SecondChainStepScoresTwiceAsMuchPerPig)
{
    StageRow row;
    row.kinds = 7;
    ASSERT_NO_FATAL_FAILURE(startStage(row,
                                       "3  4  5  3  4  5  3\n"
                                       "4  5  3  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "3  4  1  3  4  5  3\n"
                                       "4  5  3  2  5  3  4\n"
                                       "5  3  2  5  3  4  5\n"
                                       "1  1  2  3  4  5  3\n"));
    // The 2 moved to (2, 2) completes a vertical line over y = 0 to 2. When it is cleared, the 1
    // from (2, 3) falls three rows to (2, 0) and makes the second line, 1 1 1.
    drag(3, 2, 2, 2);
    run(0.8);
    EXPECT_EQ(m_puzzle->getScore(), 300);
    // The pigs of one pass all finish shrinking in the same frame: the first change is the whole second pass.
    EXPECT_TRUE(framewait::runUntil("the second line's points", 3, [&] { return m_puzzle->getScore() != 300; }));
    // The first step gives 3 × 100 points and the second 3 × 200, 900 in all.
    EXPECT_EQ(m_puzzle->getScore(), 300 + 600);
    ASSERT_TRUE(settle());
    expectBoardConsistent();
    expectBoardFull();
}

TEST_F(BoardTest, BlankBlockResyncsTheCellMapWithTheBlocksPresent)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, ""));
    // Removing the node directly bypasses the board's own bookkeeping, so the cell map still names
    // a block that is gone.
    block(3, 3)->removeFromParent();
    // The first call finds the mismatch and writes -1 into the map. The second call must then
    // return false, since map and blocks agree again.
    EXPECT_TRUE(m_puzzle->isBlankBlock());
    EXPECT_EQ(m_puzzle->getBoardEntry(3, 3), -1);
    EXPECT_FALSE(m_puzzle->isBlankBlock());
}

class RefillPoopTest : public BoardTest, public ::testing::WithParamInterface<bool> { };

TEST_P(RefillPoopTest, AboutOneNewPigInFifteenIsPoopOnlyOnPoopStages)
{
    bool poopStage = GetParam();
    // One poop in the corner marks the stage as a poop stage.
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{},
                                       poopStage ? "U . . . . . .\n. . . . . . .\n. . . . . . .\n. . . . . . .\n"
                                                   ". . . . . . .\n. . . . . . .\n. . . . . . .\n"
                                                 : ""));
    float top = 7 * m_puzzle->getCellSize();
    // Blocks above the board's edge in the previous frame. A block counts as new only when it was
    // not among them, so each is counted once however many frames it spends up there.
    std::set<BlockSprite*> falling;
    int newPigs = 0;
    int poops = 0;
    for (int cascade = 0; cascade < 40; cascade++) {
        int x1, y1, x2, y2;
        if (!findSwap(x1, y1, x2, y2)) {
            // Specials that never fire here clog the board: deal a fresh one.
            stopScene();
            engine::Clock::set(1700000000 + 977 * cascade);
            // startScene() reuses the stage already in the database and the "stage_no" key;
            // startStage() would insert its rows a second time.
            ASSERT_NO_FATAL_FAILURE(startScene(false, 0));
            // The old pointers belong to the scene just dropped, and a new block could get the
            // same address and be missed.
            falling.clear();
            ASSERT_TRUE(findSwap(x1, y1, x2, y2));
        }
        drag(x1, y1, x2, y2);
        // At least 31 frames run before an idle board ends the loop, so a board that still looks
        // idle right after the drag does not stop it early. The limit of 3600 frames is one
        // minute.
        for (int frame = 0; frame < 3600 && !(frame > 30 && m_puzzle->isBoardIdle()); frame++) {
            engine::Director::getInstance()->tick(1.0 / 60);
            std::set<BlockSprite*> above;
            for (const auto& child : m_puzzle->getBoardLayer()->getChildren()) {
                auto* b = dynamic_cast<BlockSprite*>(child.get());
                if (b && b->getPosition().y > top) {
                    above.insert(b);
                    if (!falling.count(b)) {
                        newPigs++;
                        poops += b->getBlockType() == kBlockUnchi;
                    }
                }
            }
            // The set is replaced, not extended, so an address freed by a removed block and used
            // again still counts as a new pig.
            falling = above;
        }
        ASSERT_TRUE(m_puzzle->isBoardIdle()) << "cascade " << cascade << " still running after a minute";
        expectBoardConsistent();
    }
    // Enough pigs for the share below to mean something; this also rules out a division by zero.
    ASSERT_GT(newPigs, 100);
    if (poopStage) {
        double share = double(poops) / newPigs;
        // The bounds are wide around 1 in 15 because the refill is random: of 120 new pigs, 4 to
        // 17 may be poop.
        EXPECT_GT(share, 1.0 / 40) << poops << " of " << newPigs;
        EXPECT_LT(share, 1.0 / 7) << poops << " of " << newPigs;
    } else {
        EXPECT_EQ(poops, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, RefillPoopTest, ::testing::Bool());
