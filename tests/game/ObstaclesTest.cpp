// Obstacles and goal pigs on the real scene: flu spread, countdown and old pigs, goal boxes, the poop collector and
// the truck.
#include <vector>

#include "engine/Sprite.h"
#include "tests/game/BoardFixture.h"
#include "tests/game/BoardProbe.h"

using namespace boardtest;

namespace {

int countKind(const BoardWorld& w, kBlock kind)
{
    int n = 0;
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            n += w.kindAt(x, y) == kind;
        }
    }
    return n;
}

} // namespace

namespace {

struct FluCase {
    const char* name;
    const char* aboveCorner; // (1, 1), the only cell that could catch it
    bool spreads;
};

const FluCase kFluCases[] = {{"one pig beside the flu", "4", true}, {"fully enclosed", "U", false}};

class BoardFlu : public BoardTest, public ::testing::WithParamInterface<FluCase> { };

} // namespace

TEST_P(BoardFlu, FluSpreadsToOneInfectableNeighbourAndNeverPastPoopCagesOrFlu)
{
    const FluCase& c = GetParam();
    SCOPED_TRACE(c.name);
    // The flu at (0, 0) touches flu and poop, and the flu at (1, 0) touches flu, a caged pig and
    // (1, 1), so the result hangs on that one cell.
    ASSERT_NO_FATAL_FAILURE(startStage(
        StageRow{}, with(kDiagonals, {{0, 0, "F"}, {1, 0, "F"}, {0, 1, "U"}, {2, 0, "3c"}, {1, 1, c.aboveCorner}})));
    // Filled column by column, so cell (x, y) is at index x * 7 + y; the comparison below depends
    // on this order.
    std::vector<kBlock> before;
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++)
            before.push_back(kindAt(x, y));
    }
    m_puzzle->checkInfl();
    EXPECT_EQ(countKind(*this, kBlockInfl), c.spreads ? 3 : 2);
    EXPECT_EQ(kindAt(1, 1), c.spreads ? kBlockInfl : kBlockUnchi);
    EXPECT_FALSE(block(2, 0)->getBlockType() == kBlockInfl) << "a caged pig never catches the flu";
    // Counts changes over the whole board, so an infection somewhere else or a second changed cell
    // is noticed too.
    int changed = 0;
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++)
            changed += kindAt(x, y) != before[x * 7 + y];
    }
    EXPECT_EQ(changed, c.spreads ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Neighbours, BoardFlu, ::testing::ValuesIn(kFluCases));

TEST_F(BoardTest, FluSpreadsAtTheTurnEndAfterASpentMove)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{},
                                       with(kDiagonals,
                                            {{0, 0, "F"},
                                             {1, 0, "F"},
                                             {0, 1, "U"},
                                             {2, 0, "3c"},
                                             {1, 1, "4"},
                                             {4, 6, "1"},
                                             {5, 6, "1"},
                                             {6, 5, "1"}})));
    // Fills row 6 from column 4 to 6. The cleared cells are away from the flu corner, so the
    // spread comes from the turn's end and not from a change beside it.
    drag(6, 5, 6, 6);
    ASSERT_TRUE(settle());
    EXPECT_EQ(kindAt(1, 1), kBlockInfl);
    EXPECT_EQ(countKind(*this, kBlockInfl), 3);
    expectBoardConsistent();
}

TEST_F(BoardTest, CountdownPigCountsDownEachSpentTurnAndGrowsOldAtZero)
{
    // The row marks cell (0, 6) as a countdown pig and has to be stored before the stage starts
    // and reads it.
    ASSERT_NO_FATAL_FAILURE(exec("INSERT INTO oldpig(world_no, area_no, stage_no, x, y) VALUES(1, 1, 10, 0, 6)"));
    StageRow row;
    row.oldpigCount = 3;
    ASSERT_NO_FATAL_FAILURE(startStage(row, with(kDiagonals, {{4, 0, "1"}, {5, 0, "1"}, {6, 1, "1"}})));
    // The held reference keeps the sprite valid for later checks, and comparing it with block(0,
    // 6) proves that this pig stayed in its cell.
    engine::RefPtr<BlockSprite> pig(block(0, 6));
    ASSERT_TRUE(pig->getOldpig());
    ASSERT_EQ(pig->getCountdown(), 3);
    drag(6, 1, 6, 0);
    ASSERT_TRUE(settle());
    ASSERT_EQ(block(0, 6), pig.get());
    EXPECT_EQ(pig->getCountdown(), 2) << "the first turn's end counted down once";
    // Called directly in place of another played turn: the move took 3 to 2, this call takes it to
    // 1, and the next one reaches 0 and turns the pig old.
    m_puzzle->checkOldpig();
    EXPECT_EQ(pig->getCountdown(), 1);
    EXPECT_NE(pig->getChildByTag(PuzzleScene::kTagCountdownBadge), nullptr);
    m_puzzle->checkOldpig();
    EXPECT_EQ(pig->getBlockType(), kBlockOldpig);
    EXPECT_EQ(pig->getNextBlockType(), kBlockOldpig);
    EXPECT_FALSE(pig->getOldpig());
    EXPECT_EQ(pig->getChildByTag(PuzzleScene::kTagCountdownBadge), nullptr);
    m_puzzle->checkOldpig();
    EXPECT_EQ(pig->getBlockType(), kBlockOldpig) << "an old pig stays old";
}

TEST_F(BoardTest, OldPigSurvivesANeighbouringLineButNotABoarLine)
{
    ASSERT_NO_FATAL_FAILURE(
        startStage(StageRow{}, with(kDiagonals, {{0, 1, "1"}, {1, 1, "1"}, {3, 1, "1"}, {1, 0, "O"}, {3, 0, "B"}})));
    engine::RefPtr<BlockSprite> old(block(1, 0));
    // Completes row 1 over columns 0 to 2; the old pig lies directly under its middle.
    drag(3, 1, 2, 1);
    // The removal mark is read while the line is still being cleared, before settle lets the board
    // finish.
    run(0.25);
    EXPECT_FALSE(old->isRemove()) << "a line beside an old pig leaves it";
    ASSERT_TRUE(settle());
    ASSERT_EQ(block(1, 0), old.get());
    ASSERT_EQ(kindAt(3, 0), kBlockInoshishi);
    // Moving the boar along row 0 clears that row, in which the old pig sits at (1, 0).
    drag(3, 0, 4, 0);
    run(0.25);
    EXPECT_TRUE(old->isRemove()) << "the boar's row takes it";
    ASSERT_TRUE(settle());
    EXPECT_EQ(old->getParent(), nullptr);
    expectBoardConsistent();
    expectBoardFull();
}

TEST_F(BoardTest, GoalBoxCountsRemovalsUpToItsTarget)
{
    ASSERT_NO_FATAL_FAILURE(
        exec("INSERT INTO del_pig(world_no, area_no, stage_no, kind, num) VALUES(1, 1, 10, 2, 10)"));
    StageRow row;
    row.clearMethod = 3;
    ASSERT_NO_FATAL_FAILURE(startStage(row, ""));
    // Box and label tags are offset by the pig kind, so goals of different kinds have their own
    // nodes.
    engine::Node* box =
        m_puzzle->getChildByTag(PuzzleScene::kTagBackground)->getChildByTag(PuzzleScene::kTagGoalBox + kBlockPig2);
    ASSERT_NE(box, nullptr);
    auto* label = dynamic_cast<engine::Label*>(box->getChildByTag(PuzzleScene::kTagGoalLabel + kBlockPig2));
    ASSERT_NE(label, nullptr);
    struct Step {
        int removals;
        const char* shown;
        bool stillShort;
    };
    int done = 0;
    for (const Step& s :
         {Step{0, " 0/10", true}, Step{9, " 9/10", true}, Step{10, "10/10", false}, Step{12, "10/10", false}}) {
        // Steps give running totals: the calls made are 0, 9, 1 and 2. The last two go past the
        // goal of 10, and both the label and the finished state must hold there.
        for (; done < s.removals; done++) {
            m_puzzle->delPigCounUp(kBlockPig2);
        }
        EXPECT_EQ(label->getString(), s.shown) << s.removals << " removed";
        EXPECT_EQ(m_puzzle->isDelPig(), s.stillShort) << s.removals << " removed";
    }
}

TEST_F(BoardTest, PoopCollectorCarriesEveryPoopAwayThenTheItemEnds)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, with(kDiagonals, {{0, 0, "U"}, {3, 3, "U"}, {6, 6, "U"}})));
    ASSERT_EQ(countKind(*this, kBlockUnchi), 3);
    engine::Node* bg = m_puzzle->getChildByTag(PuzzleScene::kTagBackground);
    auto collector = engine::Sprite::create();
    // The collector is added under its tag first; moveFunba then moves the one it is handed and
    // takes it off at the end, which the lookup by tag checks.
    bg->addChild(collector, 22, PuzzleScene::kTagFunba);
    m_puzzle->moveFunba(collector);
    // Poops go one after another: the scan starts at (0, 0), so after 0.4 s (3, 3) must be
    // untouched.
    run(0.4);
    EXPECT_TRUE(block(0, 0)->isRemove()) << "the first poop in scan order goes first";
    EXPECT_FALSE(block(3, 3)->isRemove());
    run(3.0);
    EXPECT_EQ(bg->getChildByTag(PuzzleScene::kTagFunba), nullptr) << "the collector has left";
    ASSERT_TRUE(settle());
    EXPECT_EQ(countKind(*this, kBlockUnchi), 0);
    expectBoardConsistent();
    expectBoardFull();
}

TEST_F(BoardTest, TruckTakesThePigAwayAndTheRemovalRuns)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, kPlayable));
    engine::RefPtr<BlockSprite> pig(block(2, 2));
    m_puzzle->doTrack(m_puzzle->getTag(2, 2));
    // The two checks at 1.9 and 2.1 s put the removal at about 2 s.
    run(1.9);
    EXPECT_FALSE(pig->isRemove()) << "the truck is still on its way";
    run(0.2);
    EXPECT_TRUE(pig->isRemove());
    EXPECT_FALSE(pig->isVisible());
    ASSERT_TRUE(settle());
    EXPECT_EQ(pig->getParent(), nullptr);
    // One pig gone is worth 100; more would mean that the truck's removal had taken others along.
    EXPECT_EQ(m_puzzle->getScore(), 100);
    expectBoardConsistent();
    expectBoardFull();
}

TEST_F(BoardTest, RefillMakesCountdownPigsUpToTheFallLimitOnly)
{
    ASSERT_NO_FATAL_FAILURE(exec("INSERT INTO oldpig(world_no, area_no, stage_no, x, y) VALUES(1, 1, 10, 0, 6)"));
    StageRow row;
    row.oldpigCount = 3;
    // The dealt pig counts toward the limit of 2, so of the three cells refilled after the first
    // line one may get a countdown pig. That one starts at 4 and reads 3 after the turn's end,
    // while the dealt one goes from 3 to 2.
    row.oldpigFallLimit = 2;
    ASSERT_NO_FATAL_FAILURE(startStage(row, with(kDiagonals, {{4, 6, "1"}, {5, 6, "1"}, {6, 5, "1"}})));
    engine::RefPtr<BlockSprite> dealt(block(0, 6));
    auto countdownPigs = [&] {
        std::vector<BlockSprite*> pigs;
        for (int x = 0; x < PuzzleBoard::kSize; x++) {
            for (int y = 0; y < PuzzleBoard::kSize; y++) {
                if (block(x, y)->getOldpig())
                    pigs.push_back(block(x, y));
            }
        }
        return pigs;
    };
    drag(6, 5, 6, 6);
    ASSERT_TRUE(settle());
    std::vector<BlockSprite*> pigs = countdownPigs();
    ASSERT_EQ(pigs.size(), 2u) << "one new pig joins the dealt one";
    for (BlockSprite* pig : pigs) {
        // The new one started a turn higher, so both show what the turn end left.
        EXPECT_EQ(pig->getCountdown(), pig == dealt.get() ? 2 : 3);
    }
    int x1, y1, x2, y2;
    // The coordinates are unset until a move is found, so the test has to stop here when there is
    // none.
    ASSERT_TRUE(findMove(*this, x1, y1, x2, y2));
    drag(x1, y1, x2, y2);
    ASSERT_TRUE(settle());
    EXPECT_EQ(countdownPigs().size(), 2u) << "the limit holds";
    expectBoardConsistent();
}
