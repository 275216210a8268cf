// The special pigs as a part: which specials a stage may make, the cage and fence in a boar's way, the chain when one
// special reaches another, and the reserved and leftover specials fired at rest (what each swap reaches: SpecialsTest).
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Classes/ModalLayer.h"
#include "Classes/PuzzleBoard.h"
#include "Classes/PuzzleSpecials.h"
#include "Classes/Util.h"
#include "engine/Geometry.h"
#include "tests/FrameWait.h"
#include "tests/game/BoardFixture.h"
#include "tests/game/BoardProbe.h"

using namespace boardtest;

namespace {

// A host that is never asked anything: the stage's unlocks need the store alone.
class IdleSpecialsHost : public PuzzleSpecialsHost {
public:
    // The unlock test calls only startStage, canMakeSpecial and isSeen on the part, so the null
    // layers and nodes below are never used. A test that fires a special needs the real scene, as
    // the board tests here do.
    int blockKindCount() const override { return 5; }
    float removeDuration() const override { return 0.5f; }
    float popupScale() const override { return 1; }
    engine::Size windowSize() const override { return engine::Size(320, 480); }
    engine::Node* sceneLayer() override { return nullptr; }
    engine::Node* popupParent() const override { return nullptr; }
    engine::Layer* getBoardLayer() const override { return nullptr; }
    engine::RefPtr<ModalLayer> createModalLayer() override { return nullptr; }
    void removeBlock(float) override { }
    void removingBlock(engine::Node*) override { }
    void dressAsSpecial(BlockSprite*, kBlock) override { }
    void playSound(const char*) const override { }
    void addEffect(engine::Node*, const char*, const engine::Point&, int) override { }
};

struct UnlockCase {
    const char* name;
    int stageNo;
    const char* firedKey; // stored as fired before the stage, or ""
    // What canMakeSpecial should answer for each special once the stage has started.
    bool boar, bomb, pot;
};
// The test library finds this by its parameter type and prints the readable name when a case
// fails.
void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }

// Either reason is enough by itself, and each special is judged apart. In the last row stage 3
// gives the boar by its number and the stored key gives the pot, while the big black pig has
// neither and stays locked.
const UnlockCase kUnlockCases[] = {
    {"the first stages make none", 2, "", false, false, false},
    {"the boar from stage 3", 3, "", true, false, false},
    {"the big black pig from stage 4", 4, "", true, true, false},
    {"the pot from stage 5", 5, "", true, true, true},
    {"a big black pig once fired is made on stage 1", 1, "bom", false, true, false},
    {"a pot once fired is made on stage 3", 3, "kinchoki", true, false, true},
};

class SpecialsUnlock : public BoardTest, public ::testing::WithParamInterface<UnlockCase> { };

} // namespace

TEST_P(SpecialsUnlock, AStageMakesTheSpecialsOfItsNumberAndThoseFiredBefore)
{
    const UnlockCase& c = GetParam();
    // The key has to be in the store before the part starts its stage. An empty one means that
    // nothing is stored.
    if (*c.firedKey) {
        engine::UserDefault::getInstance()->setBoolForKey(c.firedKey, true);
    }
    PuzzleBoard board;
    IdleSpecialsHost host;
    // Declared after the board and the host it is given, so it is released before them when the
    // test ends.
    engine::RefPtr<PuzzleSpecials> specials(new PuzzleSpecials(board, host));
    specials->startStage(c.stageNo);
    EXPECT_EQ(specials->canMakeSpecial(kBlockInoshishi), c.boar) << c.name;
    EXPECT_EQ(specials->canMakeSpecial(kBlockBomb), c.bomb) << c.name;
    EXPECT_EQ(specials->canMakeSpecial(kBlockKinchoki), c.pot) << c.name;
    EXPECT_FALSE(specials->canMakeSpecial(kBlockPig1)) << "a plain kind is no special";
    // As a std::string the key is compared by its text and not by its address. Being seen depends
    // on the store alone: on stage 5 with no key all three may be made, yet none counts as seen.
    std::string key = c.firedKey;
    EXPECT_EQ(specials->isSeen(kBlockInoshishi), key == "inoshishi");
    EXPECT_EQ(specials->isSeen(kBlockBomb), key == "bom");
    EXPECT_EQ(specials->isSeen(kBlockKinchoki), key == "kinchoki");
}

INSTANTIATE_TEST_SUITE_P(Stages, SpecialsUnlock, ::testing::ValuesIn(kUnlockCases));

TEST_F(BoardTest, ABoarsRowFreesTheCageAndBreaksTheFenceInItsWay)
{
    // The drag takes the boar from (3, 3) to (4, 3), and its run along row 3 meets the cage at (0,
    // 3) and the fence at (5, 3).
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, with(kDiagonals, {{3, 3, "B"}, {0, 3, "1c"}, {5, 3, "5f"}})));
    // The reference keeps the sprite alive, so it can still be compared and read if the board were
    // to let it go.
    engine::RefPtr<BlockSprite> caged(block(0, 3));
    ASSERT_TRUE(caged->getOri());
    ASSERT_EQ(m_puzzle->getFenceTags(), std::vector<int>{Util::getFenceTag(5, 3)});
    drag(3, 3, 4, 3);
    ASSERT_TRUE(settle());
    EXPECT_EQ(block(0, 3), caged.get()) << "a caged pig is freed where it stands, not removed";
    EXPECT_FALSE(caged->getOri());
    EXPECT_TRUE(m_puzzle->getFenceTags().empty());
    // A fence is held twice, as a tag in the list and as a node on the board layer, and both must
    // go together.
    EXPECT_EQ(m_puzzle->getBoardLayer()->getChildByTag(Util::getFenceTag(5, 3)), nullptr);
    expectBoardConsistent();
    expectBoardFull();
}

namespace {

struct ChainCase {
    const char* name;
    std::vector<Put> puts;
    int x1, y1, x2, y2;       // the drag that fires the first special
    int reservedX, reservedY; // the special it reaches, which does not fall (nothing under it goes)
};
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

// In the first and third cases the boar runs along row 0, the bottom one, and so meets the far
// corner. In the second the blast is centred on (4, 3), where the drag ends, and covers x 3 to 5
// and y 2 to 4, which takes in (5, 2).
const std::vector<ChainCase> kChainCases = {
    {"a boar's row reaches a big black pig", {{3, 0, "B"}, {0, 0, "X"}}, 3, 0, 4, 0, 0, 0},
    {"a blast reaches a boar", {{3, 3, "X"}, {5, 2, "B"}}, 3, 3, 4, 3, 5, 2},
    {"a boar's row reaches a pot", {{3, 0, "B"}, {6, 0, "K"}}, 3, 0, 2, 0, 6, 0},
};

class SpecialChain : public BoardTest, public ::testing::WithParamInterface<ChainCase> { };

// Which cells are flagged, as "x,y" names.
std::set<std::string> flaggedCells(const BoardWorld& world)
{
    // A set makes the comparisons independent of the order in which cells are visited. Empty cells
    // are passed over, so this can be called while pigs are still falling.
    std::set<std::string> cells;
    for (PositionIndex c : PuzzleBoard::grid()) {
        BlockSprite* b = world.block(c.x, c.y);
        if (b && b->isRemove()) {
            cells.insert(std::to_string(c.x) + "," + std::to_string(c.y));
        }
    }
    return cells;
}

std::set<std::string> rowCells(int y)
{
    std::set<std::string> cells;
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        cells.insert(std::to_string(x) + "," + std::to_string(y));
    }
    return cells;
}

std::set<std::string> columnCells(int x)
{
    std::set<std::string> cells;
    for (int y = 0; y < PuzzleBoard::kSize; y++) {
        cells.insert(std::to_string(x) + "," + std::to_string(y));
    }
    return cells;
}

} // namespace

// The special reached is reserved, pulsing, and fires on its own once the board rests: the first effect's cells
// have gone by then, so what is flagged at that moment is the second special's own reach.
TEST_P(SpecialChain, TheSpecialReachedWaitsForTheRestThenFiresItsOwnEffect)
{
    const ChainCase& c = GetParam();
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, with(kDiagonals, c.puts)));
    // Held by reference because the special is followed through its own firing, after which the
    // board gives it up.
    engine::RefPtr<BlockSprite> reached(block(c.reservedX, c.reservedY));
    kBlock kind = reached->getBlockType();
    drag(c.x1, c.y1, c.x2, c.y2);
    // Long enough for the swap to land and the first effect to strike, but short of the rest at
    // which the reserved special would fire.
    run(0.25);
    EXPECT_TRUE(reached->isSPReserve());
    EXPECT_FALSE(reached->isRemove()) << "a special reached is reserved, not flagged";
    EXPECT_EQ(reached->getChildren().size(), 1u) << "its effects give way to one pulsing copy";
    // The wait ends as soon as the flag shows. The flagged cells must be read before more time
    // runs, since the removal empties them.
    ASSERT_TRUE(framewait::runUntil("the reserved special to fire", 10, [&] { return reached->isRemove(); }));
    EXPECT_EQ(block(c.reservedX, c.reservedY), reached.get());
    EXPECT_FALSE(reached->isSPReserve());
    std::set<std::string> flagged = flaggedCells(*this);
    if (kind == kBlockBomb) {
        std::set<std::string> square;
        // The square is cut off at the board's edge. For the big black pig in the corner (0, 0)
        // only four of the nine cells remain: (0, 0), (0, 1), (1, 0) and (1, 1).
        for (int x = c.reservedX - 1; x <= c.reservedX + 1; x++) {
            for (int y = c.reservedY - 1; y <= c.reservedY + 1; y++) {
                if (PuzzleBoard::isOnGrid(x, y)) {
                    square.insert(std::to_string(x) + "," + std::to_string(y));
                }
            }
        }
        EXPECT_EQ(flagged, square);
    } else if (kind == kBlockInoshishi) {
        // Hit by a blast, a boar has no line to cross and runs either way.
        EXPECT_TRUE(flagged == rowCells(c.reservedY) || flagged == columnCells(c.reservedX));
    } else {
        // With no partner the pot takes a kind of its drawing: all of it, and only it.
        std::set<kBlock> taken;
        for (PositionIndex p : PuzzleBoard::grid()) {
            BlockSprite* b = block(p.x, p.y);
            // The pot flags itself too, so it is left out. Otherwise its own kind would count as a
            // second one taken.
            if (b && b != reached.get() && b->isRemove()) {
                taken.insert(b->getBlockType());
            }
        }
        // At most one, because the set is also allowed to be empty. In that case the loop below
        // has nothing to compare.
        ASSERT_LE(taken.size(), 1u);
        for (PositionIndex p : PuzzleBoard::grid()) {
            BlockSprite* b = block(p.x, p.y);
            // The test for an empty set must stand before begin() is read, as an empty set has no
            // first element.
            if (b && !taken.empty() && b->getBlockType() == *taken.begin()) {
                EXPECT_TRUE(b->isRemove()) << "a pig of the taken kind left at " << p.x << "," << p.y;
            }
        }
    }
    ASSERT_TRUE(settle());
    expectBoardConsistent();
    expectBoardFull();
}

INSTANTIATE_TEST_SUITE_P(Board, SpecialChain, ::testing::ValuesIn(kChainCases));

TEST_F(BoardTest, TwoReservedSpecialsFireOneAtEachRestInScanOrder)
{
    // All three specials stand on the bottom row, so the boar's single run reaches both corners at
    // the same time.
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, with(kDiagonals, {{3, 0, "B"}, {0, 0, "X"}, {6, 0, "X"}})));
    engine::RefPtr<BlockSprite> left(block(0, 0));
    engine::RefPtr<BlockSprite> right(block(6, 0));
    drag(3, 0, 4, 0);
    run(0.25);
    ASSERT_TRUE(left->isSPReserve());
    ASSERT_TRUE(right->isSPReserve());
    ASSERT_TRUE(framewait::runUntil("the first reserved bomb to fire", 10, [&] { return left->isRemove(); }));
    // The left blast covers only x 0 and 1, so it cannot touch the right one. That one fires later
    // through its own reservation.
    EXPECT_FALSE(right->isRemove()) << "the second waits for the next rest";
    EXPECT_TRUE(right->isSPReserve());
    ASSERT_TRUE(framewait::runUntil("the second reserved bomb to fire", 10, [&] { return right->isRemove(); }));
    ASSERT_TRUE(settle());
    expectBoardConsistent();
    expectBoardFull();
}

namespace {

struct ReasonCase {
    // The direction in which the boar will run, which crosses the line that hit it: one hit by a
    // row runs up and down its column.
    kRemove reason;
    const char* flagged;
};
void PrintTo(const ReasonCase& c, std::ostream* os)
{
    *os << (c.reason == kRemoveVertical ? "hit by a row" : "hit by a column");
}

// In both pictures the boar's own cell is flagged along with its line, since it goes with the pigs
// it hits.
const ReasonCase kReasonCases[] = {
    {kRemoveVertical,
     ". . . x . . .\n"
     ". . . x . . .\n"
     ". . . x . . .\n"
     ". . . x . . .\n"
     ". . . x . . .\n"
     ". . . x . . .\n"
     ". . . x . . .\n"},
    {kRemoveHorizontal,
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     "x x x x x x x\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"},
};

class ReservedBoar : public BoardTest, public ::testing::WithParamInterface<ReasonCase> { };

} // namespace

TEST_P(ReservedBoar, RunsTheWayItsReasonSays)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, with(kDiagonals, {{3, 3, "B"}})));
    // The reservation and its reason are set by hand, so the direction is tested without a first
    // special whose own flags would mix with the boar's.
    block(3, 3)->setSPReserve(true);
    block(3, 3)->setRemoveReson(GetParam().reason);
    EXPECT_TRUE(m_puzzle->doReserveSP());
    // Firing flags the cells within the call itself, so the picture is taken before any time runs.
    EXPECT_EQ(flaggedPicture(*this), GetParam().flagged);
    // The reservation is cleared on firing, and false tells the caller that no other special was
    // waiting.
    EXPECT_FALSE(m_puzzle->doReserveSP()) << "its reservation is spent";
    ASSERT_TRUE(settle());
    expectBoardConsistent();
}

INSTANTIATE_TEST_SUITE_P(Reasons, ReservedBoar, ::testing::ValuesIn(kReasonCases));

TEST_F(BoardTest, AReservedPigThatCaughtTheFluFiresNothingAndLosesItsReservation)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, with(kDiagonals, {{2, 2, "F"}})));
    block(2, 2)->setSPReserve(true);
    EXPECT_FALSE(m_puzzle->doReserveSP());
    // Cleared although nothing fired, so the pig is not taken up again at the next rest.
    EXPECT_FALSE(block(2, 2)->isSPReserve());
    EXPECT_EQ(flaggedPicture(*this).find('x'), std::string::npos) << "nothing is hit";
}

TEST_F(BoardTest, LeftoverSpecialsFireFirstInScanOrderSkippingOnesAlreadyGoing)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, with(kDiagonals, {{0, 6, "B"}, {1, 1, "X"}, {5, 5, "K"}})));
    // The boar at (0, 6) is the first special in the scan, so it would fire if being flagged did
    // not rule it out. The x in the picture's top left corner is this flag alone, for the rest of
    // its row stays dark.
    block(0, 6)->setRemove(true);
    EXPECT_TRUE(m_puzzle->doClearBonusSP());
    EXPECT_EQ(flaggedPicture(*this),
              "x . . . . . .\n"
              ". . . . . . .\n"
              ". . . . . . .\n"
              ". . . . . . .\n"
              "x x x . . . .\n"
              "x x x . . . .\n"
              "x x x . . . .\n")
        << "the big black pig at (1, 1) comes before the pot at (5, 5)";
    // One call fires one special. The pot is left for a later call.
    EXPECT_FALSE(block(5, 5)->isRemove());
    ASSERT_TRUE(settle());
    expectBoardConsistent();
}

TEST_F(BoardTest, NoLeftoverSpecialFiresNothing)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, kDiagonals));
    // False from both calls means that nothing was flagged, so a caller can tell an idle board
    // from one with a removal to wait for.
    EXPECT_FALSE(m_puzzle->doClearBonusSP());
    EXPECT_FALSE(m_puzzle->doReserveSP());
    EXPECT_EQ(flaggedPicture(*this).find('x'), std::string::npos);
}
