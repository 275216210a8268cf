// The cascade on a stand-in scene over a board drawn as text: what a removal pass does to each flagged block, where
// the fall, the diagonal slide and the refill put the blocks, the steps it leaves on the clock, and when it rests.
#include "Classes/PuzzleCascade.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/BlockSprite.h"
#include "Classes/PuzzleBoard.h"
#include "Classes/PuzzleTurn.h"
#include "Classes/StageInfo.h"
#include "engine/Layer.h"
#include "tests/game/BareBoard.h"
#include "tests/game/BoardWorld.h"

using namespace boardtest;

namespace {

// The scene around the cascade: the bare board's cells, five kinds, its steps kept for the test to run.
struct CascadeHostFake : PuzzleCascadeHost {
    const StageInfo& playedStage() const override { return *stage; }
    // Limits the refill to the kinds 0 to 4, which the refill test checks.
    int blockKindCount() const override { return 5; }
    engine::Layer* getBoardLayer() const override { return layer; }
    engine::Node* boardBackground() const override { return background.get(); }
    // The tests work out expected positions with this same function, so they do not depend on the
    // size of a cell.
    engine::Point getPosition(int x, int y) const override { return BareBoard::centreOf(x, y); }
    float uiScale() const override { return 1; }
    void playSound(const char* name) const override { sounds.push_back(name); }
    void addEffect(engine::Node*, const char*, const engine::Point&, int) override { }

    void scheduleStep(const std::string& name, std::function<void(float)> step) override
    {
        // A name already waiting keeps its first step, as emplace does not replace. Nothing here
        // runs by itself: a step waits until the test calls runStep().
        steps.emplace(name, std::move(step));
    }
    void unscheduleStep(const std::string& name) override { steps.erase(name); }
    bool isStepScheduled(const std::string& name) const override { return steps.count(name) != 0; }

    bool isBoardMoving() const override { return moving; }
    void setBoardMoving(bool on) override { moving = on; }
    bool isBoardLocked() const override { return false; }
    void stopBlink() override { }
    void resetIdleTime() override { }
    void forgetTouch() override { touchForgotten = true; }
    void resetBombDelay() override { }

    void delPigCounUp(kBlock kind) override { counted.push_back(kind); }
    // Kept as block tags, so a test can write the expected cells with tagOf().
    void breakFence(int x, int y) override { fences.push_back(PuzzleBoard::tagOf(x, y)); }
    void changeBlockKind(BlockSprite* block, kBlock kind, const char*) override
    {
        // Both kinds are set to the same value. A next kind that differs from the present one is
        // how a reserved change is marked, so the block would otherwise still look as if it had a
        // change to come.
        block->setBlockType(kind);
        block->setNextBlockType(kind);
    }
    void maybeMakeCountdownPig(BlockSprite*) override { }
    void updateScoreLabel() override { }
    // No new match after a refill, and no reserved special below: this lets a cascade end after
    // one round.
    bool scanSameTypeBlock() override { return false; }
    bool doReserveSP() override { return false; }
    // Counted, not just noted, so that a turn ended twice is noticed.
    void turnEnd() override { turnEnds++; }

    engine::RefPtr<StageInfo> stage = StageInfo::create();
    // Not owned: the fixture holds the layer and sets this pointer in its SetUp.
    engine::Layer* layer = nullptr;
    engine::RefPtr<engine::Node> background = engine::Node::create();
    std::map<std::string, std::function<void(float)>> steps;
    bool moving = false;
    bool touchForgotten = false;
    mutable std::vector<std::string> sounds;
    std::vector<kBlock> counted;
    std::vector<int> fences;
    int turnEnds = 0;
};

class PuzzleCascadeTest : public ::testing::Test, public BoardWorld, public BareBoard {
public:
    void SetUp() override
    {
        ASSERT_TRUE(setUp()) << m_error;
        makeLayer();
        // The cascade already exists at this point, built together with the fixture. Until this
        // assignment the host answers null for the board layer, so the cascade must not be put to
        // work earlier.
        m_host.layer = m_layer.get();
    }
    void TearDown() override { tearDown(); }

    void layOut(const std::string& picture)
    {
        std::string error;
        ASSERT_TRUE(BareBoard::layOut(picture, error)) << error;
    }

    // The kinds the cell map counts, rows from the top: "1".."7", "U" poop, "B" boar, "X" big black pig, "K" pot,
    // "." no block, "#" a hole.
    std::string kinds() const
    {
        std::string out;
        for (int y = PuzzleBoard::kSize - 1; y >= 0; y--) {
            for (int x = 0; x < PuzzleBoard::kSize; x++) {
                char mark = m_board.isBlankCell(x, y) ? '#' : '.';
                // The map is asked first. A pig that is shrinking away still has its sprite on the
                // layer but is no longer counted, and so shows as ".".
                if (BlockSprite* b = m_board.isEmpty(x, y) ? nullptr : m_board.blockAt(x, y)) {
                    kBlock kind = b->getBlockType();
                    // The pig kinds count from 0, so kBlockPig1 gives "1". A kind without a mark
                    // of its own gives "?", which matches no picture.
                    mark = kind <= kBlockPig7     ? static_cast<char>('1' + kind)
                        : kind == kBlockUnchi     ? 'U'
                        : kind == kBlockInoshishi ? 'B'
                        : kind == kBlockBomb      ? 'X'
                        : kind == kBlockKinchoki  ? 'K'
                                                  : '?';
                }
                out += x ? std::string(" ") + mark : std::string(1, mark);
            }
            out += "\n";
        }
        return out;
    }

    // Runs a step the cascade left on the clock, as the scene's scheduler would.
    void runStep(const std::string& name)
    {
        ASSERT_TRUE(m_host.isStepScheduled(name)) << name << " is not waiting";
        // Called through a copy, because erasing the map entry would destroy the function while it
        // is still running.
        auto step = m_host.steps.at(name); // the step may unschedule itself
        step(0.05f);
    }

    // Every fall and wobble has run its course.
    void landEveryBlock()
    {
        for (PositionIndex c : m_board.cells()) {
            if (BlockSprite* b = at(c.x, c.y)) {
                b->stopAllActions();
                b->setMove(false);
                b->setPosition(m_host.getPosition(c.x, c.y));
            }
        }
        ASSERT_FALSE(m_cascade->isBlockMoving());
    }

    // The order of these members matters. C++ builds them from the top down, and the cascade is
    // given the turn and the host, so both must come before it; it is also destroyed before them.
    // The board it works on sits in a base class and is there earlier still.
    PuzzleTurn m_turn;
    CascadeHostFake m_host;
    engine::RefPtr<PuzzleCascade> m_cascade{new PuzzleCascade(m_board, m_turn, m_host)};
};

TEST_F(PuzzleCascadeTest, ARemovalPassShrinksTheFlaggedFreesTheCagedAndTurnsTheReserved)
{
    // An "r" marks a block as flagged for removal and a "c" puts it in a cage. The whole row y = 1
    // is flagged, but the caged 2 in its middle loses only the cage.
    ASSERT_NO_FATAL_FAILURE(layOut(". . . . . . .\n"
                                   ". . . . . . .\n"
                                   ". . . . . . .\n"
                                   ". . . . . . .\n"
                                   "5 . . . . . .\n"
                                   "1r 1r 1r 2cr 3r 3r 3r\n"
                                   "4 4 . . . . .\n"));
    at(4, 1)->setNextBlockType(kBlockInoshishi); // the boar the scan reserved in the row of 3s
    m_cascade->removeBlockExec();

    // The 5 still hangs over an empty cell, since the removal pass takes blocks off the map and
    // lets nothing fall yet.
    EXPECT_EQ(kinds(),
              ". . . . . . .\n"
              ". . . . . . .\n"
              ". . . . . . .\n"
              ". . . . . . .\n"
              "5 . . . . . .\n"
              ". . . 2 B . .\n"
              "4 4 . . . . .\n");
    EXPECT_FALSE(at(3, 1)->getOri()) << "the cage goes, the pig stays";
    EXPECT_FALSE(at(3, 1)->isRemove());
    EXPECT_FALSE(at(4, 1)->isRemove()) << "the new boar stays on its cell";
    // These sprites can still be reached on the layer though the map has dropped them; they stay
    // until their shrink has ended.
    for (int x : {0, 1, 2, 5, 6}) {
        EXPECT_TRUE(at(x, 1)->getMove()) << "shrinking away: " << x;
    }
    // Three of the first kind and three of the third: cell (4,1) counts as the pig it was, not as
    // the boar it became.
    EXPECT_EQ(m_host.counted,
              (std::vector<kBlock>{kBlockPig1, kBlockPig1, kBlockPig1, kBlockPig3, kBlockPig3, kBlockPig3}))
        << "the freed pig counts for nothing, the boar for its old kind";
    auto t = PuzzleBoard::tagOf;
    EXPECT_EQ(m_host.fences, (std::vector<int>{t(0, 1), t(1, 1), t(2, 1), t(4, 1), t(5, 1), t(6, 1)}))
        << "a fence breaks under every removed or turned pig, not under a freed cage";
    EXPECT_TRUE(m_cascade->isRemoveExec());
    EXPECT_FALSE(m_host.moving);
    // The pass does not move the blocks itself. It leaves the fall on the clock as the next step.
    EXPECT_TRUE(m_host.isStepScheduled("searchNewPosition"));
    EXPECT_FALSE(m_cascade->isBoardIdle()) << "the fall is still to come";
}

struct FallCase {
    const char* name;
    const char* before;
    const char* after;
};

// gtest finds this by its name and argument type and prints the case's name in messages, where it
// would otherwise show the raw contents of the struct.
void PrintTo(const FallCase& c, std::ostream* os) { *os << c.name; }

class CascadeFall : public PuzzleCascadeTest, public ::testing::WithParamInterface<FallCase> { };

TEST_P(CascadeFall, BlocksFallStraightIntoTheEmptyCellsBelowThem)
{
    const FallCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(layOut(c.before));
    // Called directly and not through the clock, so each case sees the fall alone, with no removal
    // before it and no refill after it.
    m_cascade->searchNewPosition();
    EXPECT_EQ(kinds(), c.after);
    for (PositionIndex cell : m_board.cells()) {
        if (BlockSprite* b = at(cell.x, cell.y)) {
            // A block is looked up by its tag, so one that falls needs the tag of its new cell, or
            // the board would go on finding it at the old one.
            EXPECT_EQ(b->getTag(), PuzzleBoard::tagOf(cell.x, cell.y));
        }
    }
    // The fall hands over to the step that looks for cells still empty and does not ask to be run
    // again.
    EXPECT_FALSE(m_host.isStepScheduled("searchNewPosition"));
    EXPECT_TRUE(m_host.isStepScheduled("checkBlankBlockSpace"));
}

// In the first case the column has gaps at y = 3 and y = 1. The 1 has one gap below it and falls
// one cell, from 2 to 1; the 2 and the 3 have both below them and fall two, from 4 to 2 and from 5
// to 3. In the last case the hole at y = 2 is passed over and never filled: the 1 drops from 3 to
// 0 and the 2 from 4 to 1.
const FallCase kFallCases[] = {
    {"AColumnClosesUp",
     ". . . . . . .\n"
     "3 . . . . . .\n"
     "2 . . . . . .\n"
     ". . . . . . .\n"
     "1 . . . . . .\n"
     ". . . . . . .\n"
     "5 . . . . . .\n",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     "3 . . . . . .\n"
     "2 . . . . . .\n"
     "1 . . . . . .\n"
     "5 . . . . . .\n"},
    {"PoopAndCagesHoldWhatIsAbove",
     "2 4 . . . . .\n"
     "U 3c . . . . .\n"
     ". . . . . . .\n"
     "1 5 . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n",
     "2 4 . . . . .\n"
     "U 3 . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     "1 5 . . . . .\n"},
    {"PigsFallPastAHole",
     ". . . . . . .\n"
     ". . . . . . .\n"
     "2 . . . . . .\n"
     "1 . . . . . .\n"
     "# . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     "# . . . . . .\n"
     "2 . . . . . .\n"
     "1 . . . . . .\n"},
};

INSTANTIATE_TEST_SUITE_P(Boards, CascadeFall, ::testing::ValuesIn(kFallCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PuzzleCascadeTest, CellsUnderAPoopAreFilledDiagonallyFromTheUpperRightElseTheUpperLeft)
{
    ASSERT_NO_FATAL_FAILURE(layOut(". . . . . . .\n"
                                   ". . . . . . .\n"
                                   ". . . . . . .\n"
                                   "4 U 2 . . 1 U\n"
                                   "5 . 3 . . 2 .\n"
                                   "1 . 4 . . 3 4\n"
                                   "2 3 5 . . 4 5\n"));
    // In the second column the lower cell (1,1) is served first and takes the 3 from (2,2); then
    // (1,2) takes the 2 from (2,3). In the last column nothing lies to the upper right of (6,2),
    // so the 1 comes from the upper left, (5,3).
    ASSERT_TRUE(m_cascade->nanameMove());
    EXPECT_EQ(kinds(),
              ". . . . . . .\n"
              ". . . . . . .\n"
              ". . . . . . .\n"
              "4 U . . . . U\n"
              "5 2 . . . 2 1\n"
              "1 3 4 . . 3 4\n"
              "2 3 5 . . 4 5\n")
        << "bottom up under the poop; at the edge the upper left gives";
    EXPECT_TRUE(at(1, 1)->getMove()) << "still sliding";
    // The call reports whether anything slid. Cells such as (2,2) and (2,3) are empty now, but no
    // poop covers them, so they are left to the fall and the refill.
    EXPECT_FALSE(m_cascade->nanameMove()) << "the cells left empty are reached from the top";
}

TEST_F(PuzzleCascadeTest, TheRefillQueuesNewPigsAboveTheBoardDownToTheFirstPoop)
{
    ASSERT_NO_FATAL_FAILURE(layOut(". . . . . . .\n"
                                   ". . . . . . .\n"
                                   "1 U . . . . .\n"
                                   "2 . . . . . .\n"
                                   "3 4 . . . . .\n"
                                   "4 5 . . . . .\n"
                                   "5 1 . . . . .\n"));
    // Remembered so that the test can show the very same block still in place afterwards and leave
    // it out of the check on kinds.
    BlockSprite* poop = at(1, 4);
    m_cascade->addNewBlocks();
    for (PositionIndex c : m_board.cells()) {
        // The only cell a new pig cannot reach: the poop at (1,4) blocks the way down, while the
        // two cells above it are filled.
        bool underThePoop = c.x == 1 && c.y == 3;
        EXPECT_EQ(m_board.isEmpty(c.x, c.y), underThePoop) << c.x << "," << c.y;
    }
    // The lowest destination starts lowest: the first column's two new pigs queue at rows 7 and 8.
    EXPECT_EQ(at(0, 5)->getPositionY(), m_host.getPosition(0, 7).y);
    EXPECT_EQ(at(0, 6)->getPositionY(), m_host.getPosition(0, 8).y);
    // The third column was empty, so seven pigs queue at rows 7 to 13 and each has seven rows to
    // fall. In the first column only two are missing, and each falls two.
    EXPECT_EQ(at(2, 0)->getPositionY(), m_host.getPosition(2, 7).y);
    EXPECT_EQ(at(2, 6)->getPositionY(), m_host.getPosition(2, 13).y);
    EXPECT_EQ(at(1, 4), poop);
    for (PositionIndex c : m_board.cells()) {
        if (BlockSprite* b = at(c.x, c.y); b && b != poop) {
            EXPECT_LT(b->getBlockType(), 5) << "only the stage's kinds: " << c.x << "," << c.y;
        }
    }
    // The check that follows the landing is left on the clock; new pigs are placed above the board
    // here but have not arrived.
    EXPECT_TRUE(m_host.isStepScheduled("allMoveAfter"));
    EXPECT_FALSE(m_host.moving);
}

TEST_F(PuzzleCascadeTest, OneRemovedPigScoresThenTheBoardRefillsEndsTheTurnOnceAndRests)
{
    ASSERT_NO_FATAL_FAILURE(layOut(kSettled));
    // Flagged by hand, because the host's scan never finds a match.
    at(0, 0)->setRemove(true);
    m_cascade->removeBlockExec();
    // Called by hand at the point where the shrink would end. This is what takes the block off the
    // layer and books its 100 points.
    m_cascade->removingBlock(at(0, 0)); // its shrink has run out
    EXPECT_EQ(m_turn.score(), 100);
    EXPECT_EQ(at(0, 0), nullptr);

    // The first column moves down by one, which leaves its top cell (0,6) for the refill.
    ASSERT_NO_FATAL_FAILURE(runStep("searchNewPosition"));
    // The blocks are brought to rest before each following step, since no clock plays their falls
    // in this test.
    ASSERT_NO_FATAL_FAILURE(landEveryBlock());
    ASSERT_NO_FATAL_FAILURE(runStep("checkBlankBlockSpace"));
    EXPECT_NE(at(0, 6), nullptr) << "the refill came";
    ASSERT_NO_FATAL_FAILURE(landEveryBlock());
    ASSERT_NO_FATAL_FAILURE(runStep("allMoveAfter"));

    EXPECT_EQ(m_host.turnEnds, 1);
    EXPECT_TRUE(m_host.touchForgotten) << "specials of a later cascade are not the player's";
    EXPECT_FALSE(m_cascade->isRemoveExec());
    // With no new match the last step schedules nothing more, which is what lets the board count
    // as idle.
    EXPECT_TRUE(m_host.steps.empty());
    EXPECT_TRUE(m_cascade->isBoardIdle());
}

TEST_F(PuzzleCascadeTest, TheBoardIsBusyWhileAStepWaitsABlockIsFlaggedOrASwapMoves)
{
    ASSERT_NO_FATAL_FAILURE(layOut(". . . . . . .\n"
                                   ". . . . . . .\n"
                                   ". . . . . . .\n"
                                   ". . . . . . .\n"
                                   ". . . . . . .\n"
                                   ". . . . . . .\n"
                                   "1 2 . . . . .\n"));
    EXPECT_TRUE(m_cascade->isBoardIdle());
    for (const char* step : {"removeBlock", "searchNewPosition", "checkBlankBlockSpace", "allMoveAfter"}) {
        // The step does nothing: a waiting name alone must make the board busy. The map is emptied
        // after each one, so the four names are tested separately.
        m_host.steps[step] = [](float) {};
        EXPECT_FALSE(m_cascade->isBoardIdle()) << step;
        m_host.steps.clear();
    }
    at(1, 0)->setRemove(true);
    EXPECT_FALSE(m_cascade->isBoardIdle()) << "flagged";
    EXPECT_TRUE(m_cascade->isRemoveBlocks());
    // Taken back, so that the next check rests on the host's moving flag alone.
    at(1, 0)->setRemove(false);
    m_host.moving = true;
    EXPECT_FALSE(m_cascade->isBoardIdle()) << "a swap under way";
    // No block has an action or a move flag here; the host's flag is enough for the cascade to
    // report movement.
    EXPECT_TRUE(m_cascade->isBlockMoving());
}

TEST_F(PuzzleCascadeTest, TheClearBonusQuickensTheRemovalsUntilTheNextStage)
{
    EXPECT_FLOAT_EQ(m_cascade->removeDuration(), 0.5f);
    // A removal now takes a quarter of its time, 0.5 / 4 = 0.125 s, until reset() brings back the
    // full half second.
    m_cascade->speedUp();
    EXPECT_FLOAT_EQ(m_cascade->removeDuration(), 0.125f);
    m_cascade->reset();
    EXPECT_FLOAT_EQ(m_cascade->removeDuration(), 0.5f);
}

} // namespace
