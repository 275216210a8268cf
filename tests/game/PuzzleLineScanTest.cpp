// The line scan on a bare board drawn as text: which blocks a scan flags, where it reserves a special, the runs and
// neighbours it walks, and which swaps it takes for a move.
#include "Classes/PuzzleLineScan.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "Classes/BlockSprite.h"
#include "Classes/PuzzleBoard.h"
#include "engine/Layer.h"
#include "tests/game/BareBoard.h"
#include "tests/game/BoardWorld.h"

using namespace boardtest;

namespace {

// The puzzle around the scan: five kinds, every special allowed, no touch, a board at rest.
struct ScanHostFake : PuzzleLineScanHost {
    int blockKindCount() const override { return kinds; }
    // Answers true only for the three specials, each through its own switch; any other kind is
    // refused.
    bool canMakeSpecial(kBlock special) const override
    {
        return (special == kBlockInoshishi && boar) || (special == kBlockBomb && bomb) ||
            (special == kBlockKinchoki && pot);
    }
    BlockSprite* touchedBlock() const override { return touched; }
    int getCurrentTouchedBlockTag() const override { return touchedTag; }
    bool isBoardBusy() override { return busy; }
    // Keeps the tags in the order of the calls, so a test can check who blinked and also in which
    // order.
    void startBlink(BlockSprite* block) override { blinked.push_back(block->getTag()); }

    int kinds = 5;
    bool boar = true, bomb = true, pot = true;
    // The dragged pig itself, while touchedTag names the cell where the drag began. A null pointer
    // and a 0 stand for a board nobody touches.
    BlockSprite* touched = nullptr;
    int touchedTag = 0;
    bool busy = false;
    std::vector<int> blinked;
};

class PuzzleLineScanTest : public ::testing::Test, public BoardWorld, public BareBoard {
public:
    void SetUp() override
    {
        // If the world cannot be set up, the layer is not made and the test body does not run;
        // TearDown still does.
        ASSERT_TRUE(setUp()) << m_error;
        makeLayer();
    }
    void TearDown() override { tearDown(); }

    // Hides the two-argument layOut of BareBoard, hence the qualified call inside. A picture that
    // cannot be read is a fatal failure, but it leaves only this function, so callers wrap the
    // call to stop their test too.
    void layOut(const std::string& picture)
    {
        std::string error;
        ASSERT_TRUE(BareBoard::layOut(picture, error)) << error;
    }

    // The board after a scan, rows from the top: "x" a flagged block, "B", "X", "K" a block that will become a boar,
    // a big black pig or a golden pot, "-" a block left alone, "." no block.
    std::string marks() const
    {
        std::string out;
        // From y = 6 down to 0, as the pictures are written from the top. A line has 7 marks, 6
        // spaces and a line break, 14 characters in all, so row y begins at (6 - y) * 14.
        for (int y = PuzzleBoard::kSize - 1; y >= 0; y--) {
            for (int x = 0; x < PuzzleBoard::kSize; x++) {
                BlockSprite* b = m_board.blockAt(x, y);
                char mark = '.';
                if (b) {
                    // A reserved special waits in the next kind while the pig keeps its own.
                    kBlock next = b->getNextBlockType() == b->getBlockType() ? kBlockPig1 : b->getNextBlockType();
                    // The reservation is asked before the removal flag, so a block that has both
                    // shows its special's letter. A boar that already stands on the board has no
                    // other next kind, so it appears as "-" or "x" and not as "B".
                    mark = next == kBlockInoshishi ? 'B'
                        : next == kBlockBomb       ? 'X'
                        : next == kBlockKinchoki   ? 'K'
                        : b->isRemove()            ? 'x'
                                                   : '-';
                }
                out += x ? std::string(" ") + mark : std::string(1, mark);
            }
            out += "\n";
        }
        return out;
    }

    // The scan works on this very object, so a test may change the host's fields right up to the
    // call. It is declared before the scan, which is built from it; the board comes from a base
    // class and exists earlier still.
    ScanHostFake m_host;
    PuzzleLineScan m_scan{m_board, m_host};
};

struct FlagCase {
    const char* name;
    const char* picture;
    // Compared as one string with the output of marks(), so spaces and the last line break count
    // as well.
    const char* marks;
    bool found;
};

// Makes a failure report show the case by its name, where gtest would otherwise print the struct's
// raw bytes.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class LineScanFlags : public PuzzleLineScanTest, public ::testing::WithParamInterface<FlagCase> { };

TEST_P(LineScanFlags, FlagsTheLinesAndReservesTheirSpecial)
{
    const FlagCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(layOut(c.picture));
    // The scan has to run first, as marks() only reads the flags and reservations it left on the
    // blocks.
    EXPECT_EQ(m_scan.scanSameTypeBlock(), c.found);
    EXPECT_EQ(marks(), c.marks);
}

// With nobody touching the board, a special goes to the leftmost or lowest cell of a straight
// line. In the T the row y = 4 and the column x = 3 meet at (3, 4), which gets the bomb, and
// neither line adds a special of its own. The poop at (3, 2) touches the line and goes with it,
// but the one below it at (3, 1) stays, so removal does not spread from poop to poop. With five
// kinds a row of 6s still makes a line while a row of 7s does not.
const FlagCase kFlagCases[] = {
    {"NoLineChangesNothing",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     "1 1 2 1 1 . .\n"
     "2 2 1 2 2 . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     "- - - - - . .\n"
     "- - - - - . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n",
     false},
    {"RowOfThreeIsFlaggedWithoutASpecial",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". 2 3 3 3 2 .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". - x x x - .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n",
     true},
    {"RowOfFourPutsTheBoarOnItsLeftmostCell",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . 4 4 4 4 .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . B x x x .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n",
     true},
    {"ColumnOfFourPutsTheBoarOnItsLowestCell",
     ". . . . . . .\n"
     ". 2 . . . . .\n"
     ". 2 . . . . .\n"
     ". 2 . . . . .\n"
     ". 2 . . . . .\n"
     ". 1 . . . . .\n"
     ". . . . . . .\n",
     ". . . . . . .\n"
     ". x . . . . .\n"
     ". x . . . . .\n"
     ". x . . . . .\n"
     ". B . . . . .\n"
     ". - . . . . .\n"
     ". . . . . . .\n",
     true},
    {"RowOfFivePutsThePotOnItsLeftmostCell",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     "3 1 1 1 1 1 3\n",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     "- K x x x x -\n",
     true},
    {"TShapePutsOneBombOnTheCrossing",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . 5 5 5 . .\n"
     ". . . 5 . . .\n"
     ". . . 5 . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . x X x . .\n"
     ". . . x . . .\n"
     ". . . x . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n",
     true},
    {"LShapePutsTheBombOnTheCorner",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". 2 . . . . .\n"
     ". 2 . . . . .\n"
     ". 2 2 2 . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". x . . . . .\n"
     ". x . . . . .\n"
     ". X x x . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n",
     true},
    {"PoopAndFluBesideALineGoWithIt",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . U . . . .\n"
     ". 1 1 1 F . .\n"
     ". . . U . . .\n"
     ". . . U . . .\n"
     ". . . . . . .\n",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . x . . . .\n"
     ". x x x x . .\n"
     ". . . x . . .\n"
     ". . . - . . .\n"
     ". . . . . . .\n",
     true},
    {"OldCagedAndSpecialPigsBesideALineStay",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . O . . . .\n"
     "B 1 1 1 2c . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . - . . . .\n"
     "- x x x - . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n",
     true},
    {"AHoleBreaksTheLine",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     "1 1 # 1 . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     "- - . - . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n",
     false},
    {"PoopAndSpecialsMakeNoLineOfTheirOwn",
     ". . . . . . .\n"
     ". . . . . . .\n"
     "U U U . . . .\n"
     "B B B . . . .\n"
     "7 7 7 . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n",
     ". . . . . . .\n"
     ". . . . . . .\n"
     "- - - . . . .\n"
     "- - - . . . .\n"
     "- - - . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n",
     false},
    {"TheKindAtTheCountStillMakesALine",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     "6 6 6 . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n",
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     "x x x . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n",
     true},
};

// The case names become test names, so a new case needs a unique one without spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Boards, LineScanFlags, ::testing::ValuesIn(kFlagCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Five in a row on a stage where the pot or the bomb is not yet taught.
struct AllowedCase {
    const char* name;
    bool boar, bomb, pot;
    char special; // on the leftmost cell; '-' for none
};

void PrintTo(const AllowedCase& c, std::ostream* os) { *os << c.name; }

class LineScanAllowed : public PuzzleLineScanTest, public ::testing::WithParamInterface<AllowedCase> { };

// A straight five asks for the pot and, where that is not allowed, for the boar. It does not turn
// to the bomb: the case without the pot allows the bomb and still expects a boar. With nothing
// allowed the five are flagged all the same.
TEST_P(LineScanAllowed, AFiveFallsBackToTheSpecialsTheStageAllows)
{
    const AllowedCase& c = GetParam();
    m_host.boar = c.boar;
    m_host.bomb = c.bomb;
    m_host.pot = c.pot;
    ASSERT_NO_FATAL_FAILURE(layOut(". . . . . . .\n"
                                   ". . . . . . .\n"
                                   ". . . . . . .\n"
                                   "2 2 2 2 2 . .\n"
                                   ". . . . . . .\n"
                                   ". . . . . . .\n"
                                   ". . . . . . .\n"));
    EXPECT_TRUE(m_scan.scanSameTypeBlock());
    // Skips the three lines of 14 characters above row y = 3 and takes 13, leaving out the line
    // break.
    std::string row = marks().substr(3 * 14, 13);
    // A case without a special expects a plain "x" on the first cell, because the line is removed
    // either way.
    EXPECT_EQ(row, std::string(1, c.special == '-' ? 'x' : c.special) + " x x x x . .");
}

INSTANTIATE_TEST_SUITE_P(Stages, LineScanAllowed,
                         ::testing::Values(AllowedCase{"Everything", true, true, true, 'K'},
                                           AllowedCase{"NoPot", true, true, false, 'B'},
                                           AllowedCase{"BoarOnly", true, false, false, 'B'},
                                           AllowedCase{"Nothing", false, false, false, '-'}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PuzzleLineScanTest, TheSwappedPigsTakeTheSpecialBeforeTheFirstCell)
{
    const char* row = ". . . . . . .\n"
                      ". . . . . . .\n"
                      ". . . . . . .\n"
                      "3 3 3 3 . . .\n"
                      ". . . . . . .\n"
                      ". . . . . . .\n"
                      ". . . . . . .\n";
    ASSERT_NO_FATAL_FAILURE(layOut(row));
    // Both answers lie within the line of four, at (2, 3) and (1, 3), so the result shows which of
    // them comes first. The pig is fetched after layOut, as it has to be a block of this very
    // board.
    m_host.touched = at(2, 3);
    m_host.touchedTag = PuzzleBoard::tagOf(1, 3);
    m_scan.scanSameTypeBlock();
    EXPECT_EQ(at(2, 3)->getNextBlockType(), kBlockInoshishi) << "the dragged pig, where it arrived";

    // Laid out anew, because the last scan left flags and a reservation that would affect the next
    // one.
    ASSERT_NO_FATAL_FAILURE(layOut(row));
    // The touched tag still names (1, 3), so with the pig gone this cell is the next choice.
    m_host.touched = nullptr;
    m_scan.scanSameTypeBlock();
    EXPECT_EQ(at(1, 3)->getNextBlockType(), kBlockInoshishi) << "without it, the cell the drag began on";

    ASSERT_NO_FATAL_FAILURE(layOut(row));
    // (5, 5) is empty and not part of the line, so neither touch answer fits and the special falls
    // back to the leftmost cell, (0, 3).
    m_host.touchedTag = PuzzleBoard::tagOf(5, 5); // a touch outside the line
    m_scan.scanSameTypeBlock();
    EXPECT_EQ(at(0, 3)->getNextBlockType(), kBlockInoshishi) << "a touch elsewhere leaves it on the first cell";
}

TEST_F(PuzzleLineScanTest, ALineWithASpecialAlreadyReservedGetsNoSecond)
{
    ASSERT_NO_FATAL_FAILURE(layOut(". . . . . . .\n"
                                   ". . . . . . .\n"
                                   ". . . . . . .\n"
                                   "4 4 4 4 . . .\n"
                                   ". . . . . . .\n"
                                   ". . . . . . .\n"
                                   ". . . . . . .\n"));
    // Reserved by hand before the scan. A plain row of four would put a boar on (0, 3); here all
    // four go and the bomb at (3, 3) stays the only special.
    at(3, 3)->setNextBlockType(kBlockBomb);
    m_scan.scanSameTypeBlock();
    EXPECT_EQ(marks().substr(3 * 14, 14), "x x x X . . .\n");
}

TEST_F(PuzzleLineScanTest, RunsWalkFromTheCellOutwardsAndLeaveTheMapAsTheyFoundIt)
{
    ASSERT_NO_FATAL_FAILURE(layOut(". . . . . . .\n"
                                   ". . 2 . . . .\n"
                                   ". . 2 . . . .\n"
                                   "2 2 2 2 1 2 .\n"
                                   ". . 2 . . . .\n"
                                   ". . 1 . . . .\n"
                                   ". . 2 . . . .\n"));
    std::list<int> h, v;
    // To the right the run takes (3, 3) and stops at the 1 on (4, 3), so the 2 on (5, 3) is not
    // reached. To the left it takes (1, 3) and (0, 3).
    m_scan.getSameTypeBlockHorizontal(2, 3, h, kBlockPig2);
    // Upwards the run takes (2, 4) and (2, 5) and ends at the empty cell. Downwards it takes (2,
    // 2), and the 1 on (2, 1) keeps out the 2 on (2, 0).
    m_scan.getSameTypeBlockVertical(2, 3, v, kBlockPig2);
    auto t = PuzzleBoard::tagOf;
    // Lists are compared in order, so a walk that found the same cells in another order would fail
    // too.
    EXPECT_EQ(h, (std::list<int>{t(2, 3), t(3, 3), t(1, 3), t(0, 3)})) << "the cell, then right, then left";
    EXPECT_EQ(v, (std::list<int>{t(2, 3), t(2, 4), t(2, 5), t(2, 2)})) << "the cell, then up, then down";
    // After both walks each cell must again hold the tag of its own block, or kEmpty where none
    // stands. A cell left altered would mislead the next walk.
    for (PositionIndex c : m_board.cells()) {
        EXPECT_EQ(m_board.cell(c.x, c.y), at(c.x, c.y) ? t(c.x, c.y) : PuzzleBoard::kEmpty) << c.x << "," << c.y;
    }
}

TEST_F(PuzzleLineScanTest, NeighboursAreAboveBelowLeftRightAndNotFlagged)
{
    ASSERT_NO_FATAL_FAILURE(layOut(". . . . . . .\n"
                                   ". . . . . . .\n"
                                   ". . . . . . .\n"
                                   ". . 1 . . . .\n"
                                   ". 2 3 4 . . .\n"
                                   ". . 5 . . . .\n"
                                   "6 7 . . . . .\n"));
    auto t = PuzzleBoard::tagOf;
    // The four tags are expected in a fixed order: above (2, 3), below (2, 1), left (1, 2), right
    // (3, 2). The 7 at (1, 0) touches the cell below but not this one, so it is missing.
    EXPECT_EQ(m_scan.getAroundBlockTags(t(2, 2)), (std::vector<int>{t(2, 3), t(2, 1), t(1, 2), t(3, 2)}));
    at(2, 1)->setRemove(true);
    EXPECT_EQ(m_scan.getAroundBlockTags(t(2, 2)), (std::vector<int>{t(2, 3), t(1, 2), t(3, 2)})) << "flagged";
    // Left and below lie off the grid and the cell above is empty, so only the 7 on the right
    // remains.
    EXPECT_EQ(m_scan.getAroundBlockTags(t(0, 0)), (std::vector<int>{t(1, 0)})) << "the corner: no cell off the grid";
}

struct SwapCase {
    const char* name;
    // The order of the two blocks matters: a is the one that moves and b the one whose cell it
    // enters.
    int ax, ay, bx, by;
    bool busy;
    bool makesLine;
};

// Three lines a swap away: a 1 above the gap in a row of 1s, a 1 beside a caged 3, a 2 beside a poop.
const char* kSwapBoard = ". . . . . . .\n"
                         "2 2 U 2 . . .\n"
                         "3 4 1 5 3 4 5\n"
                         "1 1 2 3 2 5 4\n"
                         "4 5 1 1 3c 1 2\n"
                         ". . . . . . .\n"
                         ". . . . . . .\n";

// No line and one swap that makes one: (2,3) with (2,2).
const char* kOneMove = "1 2 3 4 5 1 2\n"
                       "3 4 5 1 2 3 4\n"
                       "5 1 2 3 4 5 1\n"
                       "1 1 4 5 1 2 3\n"
                       "4 5 1 2 3 4 5\n"
                       "1 2 3 4 5 1 2\n"
                       "3 4 5 1 2 3 4\n";

void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }

class LineScanSwap : public PuzzleLineScanTest, public ::testing::WithParamInterface<SwapCase> { };

TEST_P(LineScanSwap, TakesASwapForAMoveOnlyWhenItMakesALine)
{
    // In DownIntoTheGap the 1 from (2, 4) enters (2, 3) and completes 1 1 1 with (0, 3) and (1,
    // 3). UpIntoTheGap swaps the same two blocks but names the 2 first; it finds no line at (2,
    // 4), so only the arrival of the first block counts.
    const SwapCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(layOut(kSwapBoard));
    m_host.busy = c.busy;
    BlockSprite* a = at(c.ax, c.ay);
    BlockSprite* b = at(c.bx, c.by);
    // Both cells must hold a block, since their tags are read on the next line.
    ASSERT_TRUE(a && b);
    // The last argument asks for a blink when a move is found.
    EXPECT_EQ(m_scan.scanSameTypeBlockNextCheck(a->getTag(), b->getTag(), true), c.makesLine);
    // The blocks are looked up again by their cells, so this compares the map after the check with
    // the pointers taken before it.
    EXPECT_EQ(a, at(c.ax, c.ay)) << "the trial swap is put back";
    EXPECT_EQ(b, at(c.bx, c.by));
    std::vector<int> pair;
    if (c.makesLine) {
        pair = {a->getTag(), b->getTag()};
    }
    // Compared in order: the moving block blinks first, then the one it changes places with.
    // Without a move the expected list stays empty.
    EXPECT_EQ(m_host.blinked, pair) << "only a move found blinks";
    EXPECT_EQ(marks().find('x'), std::string::npos) << "a check flags nothing";
}

// The cage and the poop are tried where the arriving pig would otherwise complete a line. The 1
// entering (4, 2) would join the 1s at (2, 2) and (3, 2), and the 2 entering (2, 5) would join
// three 2s, so these refusals come from the block in the way. The busy case repeats the first swap
// with nothing changed but the host's answer.
INSTANTIATE_TEST_SUITE_P(Swaps, LineScanSwap,
                         ::testing::Values(SwapCase{"DownIntoTheGap", 2, 4, 2, 3, false, true},
                                           SwapCase{"UpIntoTheGap", 2, 3, 2, 4, false, false},
                                           SwapCase{"SidewaysNoLine", 2, 3, 3, 3, false, false},
                                           SwapCase{"OnABusyBoard", 2, 4, 2, 3, true, false},
                                           SwapCase{"IntoACage", 5, 2, 4, 2, false, false},
                                           SwapCase{"OutOfACage", 4, 2, 5, 2, false, false},
                                           SwapCase{"IntoAPoop", 3, 5, 2, 5, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PuzzleLineScanTest, ABusyBoardStillOffersASpecialButNoPlainSwap)
{
    ASSERT_NO_FATAL_FAILURE(layOut(kOneMove));
    m_host.busy = true;
    // The picture holds a move, so finding none is due to the busy host, and nothing may blink
    // then.
    EXPECT_FALSE(m_scan.scanSameTypeBlockNext(true));
    EXPECT_TRUE(m_host.blinked.empty());
    m_host.busy = false;
    // The 1 at (2, 2) can go up to (2, 3) beside the 1s at (0, 3) and (1, 3). Both pigs of the
    // swap blink, hence two entries.
    EXPECT_TRUE(m_scan.scanSameTypeBlockNext(true));
    EXPECT_EQ(m_host.blinked.size(), 2u);

    ASSERT_NO_FATAL_FAILURE(layOut(kOneMove));
    // One boar among plain pigs is enough: the board counts as having a move although the host is
    // busy again.
    at(3, 3)->setBlockType(kBlockInoshishi);
    m_host.busy = true;
    // The blinks of the call before are still in the list and would spoil the check that this one
    // adds none.
    m_host.blinked.clear();
    EXPECT_TRUE(m_scan.scanSameTypeBlockNext(false)) << "a boar can always be swapped";
    EXPECT_TRUE(m_host.blinked.empty()) << "no blink asked";
}

} // namespace
