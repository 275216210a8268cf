// Special pigs on the real scene: which cells each special and each pair of specials clears, what it reserves, and
// how reserved and converted specials fire later.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "tests/FrameWait.h"
#include "tests/game/BoardFixture.h"
#include "tests/game/BoardProbe.h"

using namespace boardtest;

namespace {

// Plays one swap after another on a live board and compares text pictures of what got hit. A test
// builds a stage from a base layout with a few pigs put over it, drags one, lets time run and
// reads the picture while the hit pigs still carry their flags. It then mostly waits for the board
// to settle before checking that it is consistent, since falls and refills are still under way
// until then. Plain swaps come from a table; reserved specials, pots with partners, the running
// boar and the chain steps have their own tests, several of which time the delays.
struct SwapCase {
    const char* name;
    std::vector<Put> puts;
    // The dragged special starts at (x1, y1) and ends at (x2, y2), and the expected cells are laid
    // out around that end cell.
    int x1, y1, x2, y2;
    // The saved flag for the first use of this special: unset before the swap, set after it. In a
    // mixed pair it belongs to the special that handles the pair, so a boar with a big black pig
    // sets the boar's.
    const char* firstUseKey;
    // Drawn with the top row y = 6 first and x = 0 at the left: x is a pig being removed, r a
    // reserved special, - a hole or a cell outside the board, and . an untouched cell.
    const char* flagged;
    // A size of 5 leaves x and y from 1 to 5 in play, so the outer ring of the picture reads as -.
    int size = 7; // 5 for the inner 5 x 5
};

// A special works from the cell it was dragged to, not the one it left: a big black pig going from
// (3, 3) to (4, 3) clears x 3 to 5 and y 2 to 4, and two of them clear x 2 to 6 and y 1 to 5. For
// a boar the direction of the drag chooses between row and column. In a pair both specials are
// spent at once, so neither shows as r.
const std::vector<SwapCase> kSwapCases = {
    {"boar swapped sideways clears its row",
     {{3, 3, "B"}},
     3,
     3,
     4,
     3,
     "inoshishi",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     "x x x x x x x\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"},
    {"boar swapped upwards clears its column",
     {{3, 3, "B"}},
     3,
     3,
     3,
     4,
     "inoshishi",
     ". . . x . . .\n"
     ". . . x . . .\n"
     ". . . x . . .\n"
     ". . . x . . .\n"
     ". . . x . . .\n"
     ". . . x . . .\n"
     ". . . x . . .\n"},
    {"big black pig clears the square around its new cell",
     {{3, 3, "X"}},
     3,
     3,
     4,
     3,
     "bom",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . x x x .\n"
     ". . . x x x .\n"
     ". . . x x x .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"},
    {"pot swapped with a pig clears every pig of its kind",
     {{3, 3, "K"}, {4, 3, "2"}, {0, 0, "2"}, {6, 6, "2"}, {1, 5, "2"}},
     3,
     3,
     4,
     3,
     "kinchoki",
     ". . . . . . x\n"
     ". x . . . . .\n"
     ". . . . . . .\n"
     ". . . x x . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     "x . . . . . .\n"},
    {"two boars clear a cross",
     {{3, 3, "B"}, {4, 3, "B"}},
     3,
     3,
     4,
     3,
     "inoshishi",
     ". . . . x . .\n"
     ". . . . x . .\n"
     ". . . . x . .\n"
     "x x x x x x x\n"
     ". . . . x . .\n"
     ". . . . x . .\n"
     ". . . . x . .\n"},
    {"boar with a big black pig clears three rows",
     {{3, 3, "B"}, {4, 3, "X"}},
     3,
     3,
     4,
     3,
     "inoshishi",
     ". . . . . . .\n"
     ". . . . . . .\n"
     "x x x x x x x\n"
     "x x x x x x x\n"
     "x x x x x x x\n"
     ". . . . . . .\n"
     ". . . . . . .\n"},
    {"big black pig dragged onto a boar is handled by the boar",
     {{3, 3, "X"}, {4, 3, "B"}},
     3,
     3,
     4,
     3,
     "inoshishi",
     ". . . . . . .\n"
     ". . . . . . .\n"
     "x x x x x x x\n"
     "x x x x x x x\n"
     "x x x x x x x\n"
     ". . . . . . .\n"
     ". . . . . . .\n"},
    {"boar with a big black pig swapped upwards clears three columns",
     {{3, 3, "B"}, {3, 4, "X"}},
     3,
     3,
     3,
     4,
     "inoshishi",
     ". . x x x . .\n"
     ". . x x x . .\n"
     ". . x x x . .\n"
     ". . x x x . .\n"
     ". . x x x . .\n"
     ". . x x x . .\n"
     ". . x x x . .\n"},
    {"two big black pigs clear five by five",
     {{3, 3, "X"}, {4, 3, "X"}},
     3,
     3,
     4,
     3,
     "bom",
     ". . . . . . .\n"
     ". . x x x x x\n"
     ". . x x x x x\n"
     ". . x x x x x\n"
     ". . x x x x x\n"
     ". . x x x x x\n"
     ". . . . . . .\n"},
    {"a boar's row jumps the hole and runs on",
     {{3, 3, "B"}, {1, 3, "#"}},
     3,
     3,
     4,
     3,
     "inoshishi",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     "x - x x x x x\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"},
    {"a boar's row takes poop, flu, old and caged pigs alike",
     {{3, 3, "B"}, {0, 3, "U"}, {1, 3, "F"}, {5, 3, "1c"}, {6, 3, "O"}},
     3,
     3,
     4,
     3,
     "inoshishi",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     "x x x x x x x\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"},
    {"a boar's column on a small board stays inside it",
     {{3, 3, "B"}},
     3,
     3,
     3,
     4,
     "inoshishi",
     "- - - - - - -\n"
     "- . . x . . -\n"
     "- . . x . . -\n"
     "- . . x . . -\n"
     "- . . x . . -\n"
     "- . . x . . -\n"
     "- - - - - - -\n",
     5},
    {"a boar with a big black pig on the top row clears the two rows there are",
     {{3, 6, "B"}, {4, 6, "X"}},
     3,
     6,
     4,
     6,
     "inoshishi",
     "x x x x x x x\n"
     "x x x x x x x\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"},
    {"a big black pig in the corner of a small board clears what of its square is inside",
     {{2, 1, "X"}},
     2,
     1,
     1,
     1,
     "bom",
     "- - - - - - -\n"
     "- . . . . . -\n"
     "- . . . . . -\n"
     "- . . . . . -\n"
     "- x x . . . -\n"
     "- x x . . . -\n"
     "- - - - - - -\n",
     5},
    {"two big black pigs in the corner clear the part of the 5 x 5 on the board",
     {{0, 0, "X"}, {1, 0, "X"}},
     1,
     0,
     0,
     0,
     "bom",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     "x x x . . . .\n"
     "x x x . . . .\n"
     "x x x . . . .\n"},
    {"a blast leaves a hole in its square empty",
     {{3, 3, "X"}, {2, 4, "#"}},
     3,
     3,
     2,
     3,
     "bom",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". x - x . . .\n"
     ". x x x . . .\n"
     ". x x x . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"},
};

class SpecialSwap : public BoardTest, public ::testing::WithParamInterface<SwapCase> { };

} // namespace

// The picture is taken a quarter of a second after the drag, when the special has fired but the
// hit pigs are still in their cells. Any later and pigs falling in would hide which cells were
// hit.
TEST_P(SpecialSwap, ClearsExactlyItsCells)
{
    const SwapCase& c = GetParam();
    StageRow row;
    row.size = c.size;
    // A fatal check inside a helper only leaves that helper, so the macro is needed to stop the
    // test here when the stage fails to start.
    ASSERT_NO_FATAL_FAILURE(startStage(row, with(kDiagonals, c.puts)));
    // Without this the check after the swap would prove nothing, as the flag could have been left
    // over from before.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(c.firstUseKey, false));
    drag(c.x1, c.y1, c.x2, c.y2);
    run(0.25);
    EXPECT_EQ(flaggedPicture(*this), c.flagged) << c.name;
    EXPECT_EQ(m_puzzle->getRemainMove(), 19) << "a fired special spends the move";
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(c.firstUseKey, false));
    ASSERT_TRUE(settle());
    expectBoardConsistent();
    expectBoardFull();
}

INSTANTIATE_TEST_SUITE_P(Board, SpecialSwap, ::testing::ValuesIn(kSwapCases));

// A special hit by another is not removed with the rest: it stays as r and fires later, across the
// line that hit it. Here a row reaches the boar at (0, 3), which then takes column 0.
TEST_F(BoardTest, BoarLineReservesTheBoarItCrossesWhichThenRunsAlongItsColumn)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, with(kDiagonals, {{3, 3, "B"}, {0, 3, "B"}})));
    // The reference keeps the sprite alive, so it can still be asked for its state whatever the
    // board does with it.
    engine::RefPtr<BlockSprite> second(block(0, 3));
    drag(3, 3, 4, 3);
    run(0.25);
    EXPECT_EQ(flaggedPicture(*this),
              ". . . . . . .\n"
              ". . . . . . .\n"
              ". . . . . . .\n"
              "r x x x x x x\n"
              ". . . . . . .\n"
              ". . . . . . .\n"
              ". . . . . . .\n");
    // The direction is fixed at the moment of the hit, long before the boar runs: a horizontal
    // line makes it vertical.
    EXPECT_EQ(second->getRemoveReson(), kRemoveVertical);
    // The row goes first; when the board rests the reserved boar fires on its own.
    ASSERT_TRUE(framewait::runUntil("the reserved boar to fire", 10, [&] { return second->isRemove(); }));
    // Nothing below (0, 3) was cleared, so the boar has not fallen while the other six columns
    // closed up.
    EXPECT_EQ(block(0, 3), second.get());
    EXPECT_EQ(flaggedPicture(*this),
              "x . . . . . .\n"
              "x . . . . . .\n"
              "x . . . . . .\n"
              "x . . . . . .\n"
              "x . . . . . .\n"
              "x . . . . . .\n"
              "x . . . . . .\n");
    ASSERT_TRUE(settle());
    expectBoardConsistent();
    expectBoardFull();
}

// Puts one of several obstacles and specials under a double pot to show the three outcomes: the
// caged pig loses its cage and stays, the boar and the big black pig are reserved, and the poop,
// the flu pig and the old pig are removed like plain pigs.
TEST_F(BoardTest, TwoPotsHitTheWholeBoardAfterTheirShowFreeingCagesAndReservingSpecials)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{},
                                       with(kDiagonals,
                                            {{3, 3, "K"},
                                             {4, 3, "K"},
                                             {0, 0, "3c"},
                                             {6, 0, "U"},
                                             {0, 6, "B"},
                                             {6, 6, "F"},
                                             {1, 1, "O"},
                                             {2, 5, "X"}})));
    engine::RefPtr<BlockSprite> caged(block(0, 0));
    drag(3, 3, 4, 3);
    run(0.25);
    // The layer hangs under the background node, not directly under the puzzle, hence the two
    // lookups.
    EXPECT_NE(m_puzzle->getChildByTag(PuzzleScene::kTagBackground)->getChildByTag(PuzzleScene::kTagPopup), nullptr)
        << "the show runs on a modal layer";
    // While the show is up the board must refuse a touch even on an ordinary pig.
    EXPECT_FALSE(touchBegin(1, 3));
    touchEnd();
    // Together with the quarter second above this puts the check 3.25 s after the drag, when the
    // layer is gone and the flags are set but the board has not yet refilled.
    run(3.0);
    EXPECT_EQ(m_puzzle->getChildByTag(PuzzleScene::kTagBackground)->getChildByTag(PuzzleScene::kTagPopup), nullptr);
    EXPECT_EQ(flaggedPicture(*this),
              "r x x x x x x\n"
              "x x r x x x x\n"
              "x x x x x x x\n"
              "x x x x x x x\n"
              "x x x x x x x\n"
              "x x x x x x x\n"
              ". x x x x x x\n")
        << "the removal pass has started: the caged pig was freed instead";
    // The same sprite in the same cell shows that the pig was freed, not removed and replaced by a
    // new one.
    EXPECT_EQ(block(0, 0), caged.get());
    EXPECT_FALSE(caged->getOri());
    ASSERT_TRUE(settle());
    expectBoardConsistent();
    expectBoardFull();
}

// The timeline from the drag: at 0.25 s the chosen pigs are marked but keep their kind, at 0.75 s
// they are boars standing still, and at 1.25 s each has run or been reserved.
TEST_F(BoardTest, PotWithABoarTurnsOneKindIntoBoarsThatRunHalfASecondLater)
{
    ASSERT_NO_FATAL_FAILURE(startStage(
        StageRow{}, with(kDiagonals, {{3, 3, "K"}, {4, 3, "B"}, {0, 0, "2"}, {6, 6, "2"}, {5, 1, "1"}, {1, 5, "1"}})));
    drag(3, 3, 4, 3);
    run(0.25);
    std::vector<engine::RefPtr<BlockSprite>> pending;
    std::vector<kBlock> kinds;
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            // A pig due to turn is told by its next type being a boar while its present type is
            // not. The second half leaves out pigs that are boars already.
            if (block(x, y)->getNextBlockType() == kBlockInoshishi && block(x, y)->getBlockType() != kBlockInoshishi) {
                pending.push_back(block(x, y));
                // The kind is noted now because half a second later the pig's own type will read
                // as boar.
                kinds.push_back(block(x, y)->getBlockType());
            }
        }
    }
    // An empty list would let the loops below pass without checking anything, and kinds[0] would
    // not exist.
    ASSERT_FALSE(pending.empty());
    int ofKind = 0;
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            // The comparison adds 1 for a match and 0 otherwise, counting the drawn kind over the
            // whole board.
            ofKind += block(x, y)->getBlockType() == kinds[0];
        }
    }
    EXPECT_EQ(static_cast<int>(pending.size()), ofKind) << "every pig of the drawn kind is taken";
    EXPECT_TRUE(std::all_of(kinds.begin(), kinds.end(), [&](kBlock k) { return k == kinds[0]; }));
    run(0.5);
    for (const auto& b : pending) {
        EXPECT_EQ(b->getBlockType(), kBlockInoshishi);
        EXPECT_FALSE(b->isRemove()) << "the new boars wait before they run";
    }
    run(0.5);
    for (const auto& b : pending) {
        // Boars that stand in each other's way need not all run at once: one crossed by another's
        // line is reserved and runs later.
        EXPECT_TRUE(b->isRemove() || b->isSPReserve()) << "each new boar ran or was reserved by another";
    }
    ASSERT_TRUE(settle());
    expectBoardConsistent();
    expectBoardFull();
}

// Unlike the boars, which go together, the bombs go one at a time. The test steps frame by frame,
// notes when each is first seen being removed, and measures the gaps.
TEST_F(BoardTest, PotWithABigBlackPigTurnsOneKindIntoBombsThatBlastAThirdOfASecondApart)
{
    ASSERT_NO_FATAL_FAILURE(startStage(
        StageRow{}, with(kDiagonals, {{3, 3, "K"}, {4, 3, "X"}, {0, 0, "2"}, {6, 6, "2"}, {5, 1, "1"}, {1, 5, "1"}})));
    drag(3, 3, 4, 3);
    run(0.25);
    std::vector<engine::RefPtr<BlockSprite>> pending;
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            if (block(x, y)->getNextBlockType() == kBlockBomb && block(x, y)->getBlockType() != kBlockBomb) {
                pending.push_back(block(x, y));
            }
        }
    }
    ASSERT_GE(pending.size(), 2u);
    // -1 stands for a bomb that has not been seen to fire, as no real time is negative.
    std::vector<double> fired(pending.size(), -1);
    double t = 0;
    // Six seconds in steps of a sixtieth, about 0.017 s, which is fine enough for the tolerance of
    // 0.05 s below. The clock t starts a quarter of a second after the drag, so a first blast at
    // 1.0 comes 1.25 s after it.
    for (int i = 0; i < 60 * 6; i++) {
        run(1.0 / 60);
        t += 1.0 / 60;
        for (size_t k = 0; k < pending.size(); k++) {
            if (fired[k] < 0 && pending[k]->isRemove()) {
                fired[k] = t;
            }
        }
    }
    std::vector<double> times;
    for (double f : fired) {
        if (f >= 0)
            times.push_back(f);
    }
    ASSERT_GE(times.size(), 2u);
    // The bombs were collected column by column, which need not be the order they fire in, so the
    // times are sorted before neighbours are subtracted.
    std::sort(times.begin(), times.end());
    EXPECT_NEAR(times[0], 1.0, 0.05) << "0.5 s to turn, 0.5 s more to the first blast";
    for (size_t k = 1; k < times.size(); k++) {
        EXPECT_NEAR(times[k] - times[k - 1], 0.35, 0.05);
    }
    ASSERT_TRUE(settle());
    expectBoardConsistent();
    expectBoardFull();
}

// With old pigs on all 48 other cells, whichever kind is drawn finds no pig, so the result does
// not depend on the draw.
TEST_F(BoardTest, PotWithoutPartnerAndNoPigOfTheDrawnKindRemovesOnlyThePot)
{
    std::vector<Put> olds;
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            olds.push_back({x, y, x == 3 && y == 3 ? "K" : "O"});
        }
    }
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, with(kDiagonals, olds)));
    // Called directly, with no drag and so no swapped pig. The picture is read straight after
    // without running any time, so the pot has to be flagged within the call itself.
    m_puzzle->doKinchoki(m_puzzle->getTag(3, 3), 0);
    EXPECT_EQ(flaggedPicture(*this),
              ". . . . . . .\n"
              ". . . . . . .\n"
              ". . . . . . .\n"
              ". . . x . . .\n"
              ". . . . . . .\n"
              ". . . . . . .\n"
              ". . . . . . .\n");
    ASSERT_TRUE(settle());
    expectBoardConsistent();
}

namespace {

struct RunnerCase {
    int x2;
    // True when the runner comes in at the right edge and moves left.
    bool fromRight;
};

// Dragged to column 4 the boar has its partner on the left and runs right; dragged to column 2 it
// is the mirror image.
const RunnerCase kRunnerCases[] = {{4, false}, {2, true}};

class BoardRunner : public BoardTest, public ::testing::WithParamInterface<RunnerCase> { };

} // namespace

// The runner is a separate sprite beside the background, not the boar's block. Its direction is
// read from two positions taken 0.2 s apart.
TEST_P(BoardRunner, BoarRunnerEntersFromTheSideOfItsPartner)
{
    // Dragged right, the boar leaves its partner on its left.
    const RunnerCase& c = GetParam();
    SCOPED_TRACE(c.x2);
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, with(kDiagonals, {{3, 3, "B"}})));
    drag(3, 3, c.x2, 3);
    run(0.3);
    engine::Sprite* runner = nullptr;
    for (const auto& child : m_puzzle->getChildren()) {
        // The board's own contents hang under the background, so that child is passed over.
        if (child->getTag() != PuzzleScene::kTagBackground)
            runner = dynamic_cast<engine::Sprite*>(child.get());
    }
    ASSERT_NE(runner, nullptr);
    float before = runner->getPosition().x;
    run(0.2);
    float after = runner->getPosition().x;
    EXPECT_EQ(after < before, c.fromRight) << "runs away from the side it came from";
    EXPECT_EQ(runner->isFlipX(), !c.fromRight) << "the left-facing frames are mirrored to run right";
}

INSTANTIATE_TEST_SUITE_P(Sides, BoardRunner, ::testing::ValuesIn(kRunnerCases));

TEST_F(BoardTest, BigBlackPigSwapThatAlsoMakesALineLeavesTheNextCascadeLineAtTheSecondChainStep)
{
    // The bomb dragged onto (1, 0) leaves its partner in a column of 1s; after the blast and the line, the pigs
    // falling into the bottom row make a row of 2s: the second removal pass, worth 200 a pig.
    ASSERT_NO_FATAL_FAILURE(startStage(
        StageRow{},
        with(kDiagonals, {{0, 0, "X"}, {1, 0, "1"}, {0, 1, "1"}, {0, 2, "1"}, {0, 3, "2"}, {1, 2, "2"}, {2, 2, "2"}})));
    // After the swap column 0 holds 1s at y 0 to 2. The blast around (1, 0) takes x 0 to 2 and y 0
    // to 1, and the line also takes (0, 2). Column 0 loses three pigs and the next two columns two
    // each, so the 2s from (0, 3), (1, 2) and (2, 2) all land on y = 0.
    drag(0, 0, 1, 0);
    // Each removed pig floats its gain over the board; the gains in order of first appearance are the chain steps.
    engine::Node* background = m_puzzle->getChildByTag(PuzzleScene::kTagBackground);
    std::vector<std::string> gains;
    // Ends as soon as two different gains have been seen, or after 600 frames, which is ten
    // seconds, so a missing cascade fails the comparison instead of hanging the test.
    for (int i = 0; i < 600 && gains.size() < 2; i++) {
        run(1.0 / 60);
        for (const auto& child : background->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child.get());
            // The score and move counters are labels on the same node, and their text would be
            // mistaken for gains.
            if (!label || child->getTag() == PuzzleScene::kTagScoreLabel ||
                child->getTag() == PuzzleScene::kTagMoveLabel) {
                continue;
            }
            if (std::find(gains.begin(), gains.end(), label->getString()) == gains.end()) {
                gains.push_back(label->getString());
            }
        }
    }
    // The blast and the line it came with share the first step, so the falling row counts as the
    // second.
    EXPECT_EQ(gains, (std::vector<std::string>{"100", "200"}));
    ASSERT_TRUE(settle());
    expectBoardConsistent();
}

namespace {

// The pot's partner (a boar or a big black pig) and the clock's seed.
class BoardPotPartner : public BoardTest, public ::testing::WithParamInterface<std::tuple<const char*, int>> { };

} // namespace

// The diagonals hold kinds 2 to 4 of five: a pot paired with a special draws one of five, so on about two draws in
// five no pig turns and nothing fires. The pot must still go and the board come to rest.
TEST_P(BoardPotPartner, PotWithABoarOrABombWhoseDrawnKindIsNotOnTheBoardStillTakesThePotAndFreesTheBoard)
{
    const auto& [partner, seed] = GetParam();
    SCOPED_TRACE(std::string(partner) + " seed " + std::to_string(seed));
    // Each seed moves the clock by one second before the stage starts, so the cases do not all get
    // the same draw.
    engine::Clock::set(1700000000 + seed);
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, with(kPlayable, {{3, 3, "K"}, {4, 3, partner}})));
    drag(3, 3, 4, 3);
    // This is the main check: when no pig turns, nothing fires that could end the move, and the
    // board must still come to rest.
    ASSERT_TRUE(settle()) << "the board never came to rest";
    EXPECT_NE(kindAt(3, 3), kBlockKinchoki);
    EXPECT_EQ(m_puzzle->getRemainMove(), 19);
    // A settled board may have begun to shuffle for want of a move, and a touch refused for that
    // reason is no failure.
    EXPECT_TRUE(touchBegin(6, 0) || m_puzzle->isShuffling()) << "the board takes touches again";
    touchEnd();
    expectBoardConsistent();
}

// Two partners with seeds 0 to 7 make 16 runs, enough to meet draws both on and off the board.
INSTANTIATE_TEST_SUITE_P(Seeds, BoardPotPartner,
                         ::testing::Combine(::testing::Values("B", "X"), ::testing::Range(0, 8)));
