// The board on its own: cells in play, the cell map against the blocks, "anything moving" and the possible-move search.
#include "Classes/PuzzleBoard.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>

#include "Classes/BlockSprite.h"
#include "engine/ActionInterval.h"
#include "engine/Layer.h"
#include "tests/game/BareBoard.h"
#include "tests/game/BoardWorld.h"

using namespace boardtest;

namespace {

// Draws boards as text, lets PuzzleBoard build its cell map from the blocks on a bare layer, and
// asks it about cells, kinds, movement and possible swaps. The first line of a picture is the top
// row, y = 6, and the last is y = 0. Tests of the plain cell arithmetic need no layer and use the
// board class directly; the others lay out a picture first. The constant is the action tag that
// the movement check is told to overlook.
constexpr int kBlink = 16;

// A board over a bare layer, laid out from a text picture: "." is a cell without a block, "#" a hole.
class PuzzleBoardTest : public ::testing::Test, public BoardWorld, public BareBoard {
public:
    // gtest calls this one; setUp() with a small s is the world's own and reports failure by its
    // result, with the reason in m_error. The layer is made only once the world is up.
    void SetUp() override
    {
        ASSERT_TRUE(setUp()) << m_error;
        makeLayer();
    }
    void TearDown() override { tearDown(); }

    // A failed ASSERT leaves only this helper, so the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void layOut(const std::string& picture, bool small = false)
    {
        ASSERT_TRUE(BareBoard::layOut(picture, m_error, small)) << m_error;
    }

    // The two cells of a found swap, the lower-left one first ("x,y-x,y"), or "none".
    static std::string cellsOf(const std::optional<std::pair<BlockSprite*, BlockSprite*>>& move)
    {
        if (!move) {
            return "none";
        }
        PositionIndex a = move->first->getcurrentPos();
        PositionIndex b = move->second->getcurrentPos();
        // Ordered by x and then by y, so the text does not depend on which block the search names
        // first: (3,0) with (2,0) and (2,0) with (3,0) both give "2,0-3,0".
        if (b.x < a.x || (b.x == a.x && b.y < a.y)) {
            std::swap(a, b);
        }
        return std::to_string(a.x) + "," + std::to_string(a.y) + "-" + std::to_string(b.x) + "," + std::to_string(b.y);
    }
};

TEST(PuzzleBoardCells, TagsAndCellsMapBothWaysOverTheWholeGrid)
{
    int seen = 0;
    // Lies before the grid, so the first cell passes by its greater x.
    PositionIndex last{-1, -1};
    for (PositionIndex c : PuzzleBoard::grid()) {
        // x outer, y inner: the order every board pass relies on.
        EXPECT_TRUE(c.x > last.x || (c.x == last.x && c.y == last.y + 1)) << c.x << "," << c.y;
        last = c;
        PositionIndex back = PuzzleBoard::cellOfTag(PuzzleBoard::tagOf(c.x, c.y));
        EXPECT_EQ(back.x, c.x);
        EXPECT_EQ(back.y, c.y);
        // Fences have tags of their own: cell (6,3) is 1603 as a fence and 10603 as a block, so
        // the two ranges do not meet on this grid.
        PositionIndex fence = PuzzleBoard::cellOfFenceTag(1000 + 100 * c.x + c.y);
        EXPECT_EQ(fence.x, c.x);
        EXPECT_EQ(fence.y, c.y);
        seen++;
    }
    EXPECT_EQ(seen, PuzzleBoard::kSize * PuzzleBoard::kSize);
    EXPECT_EQ(PuzzleBoard::tagOf(6, 3), 10603);
}

TEST(PuzzleBoardCells, ASmallBoardPlaysTheInnerFiveByFive)
{
    PuzzleBoard board;
    board.reset(true);
    int seen = 0;
    for (PositionIndex c : board.cells()) {
        EXPECT_TRUE(c.x >= 1 && c.x <= 5 && c.y >= 1 && c.y <= 5) << c.x << "," << c.y;
        seen++;
    }
    EXPECT_EQ(seen, 25);
    // Each entry is x, y and whether the cell is in play. The outside ones leave the inner square
    // on one axis only, so each bound is tested by itself.
    const int cases[][3] = {{0, 3, 0}, {1, 1, 1}, {5, 5, 1}, {6, 2, 0}, {3, 0, 0}, {3, 6, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(board.isInside(c[0], c[1]), c[2] == 1) << c[0] << "," << c[1];
    }
    // The same board goes back to full size, so reset() must widen the bounds again and not just
    // narrow them.
    board.reset(false);
    EXPECT_TRUE(board.isInside(0, 0) && board.isInside(6, 6));
    EXPECT_FALSE(board.isInside(7, 0) || board.isInside(0, -1));
}

TEST(PuzzleBoardCells, AnEmptyRectangleHasNoCells)
{
    int seen = 0;
    // The upper bounds are exclusive, so 3 to 3 holds no column. The second range has columns but
    // no rows: a walk that checked only x before handing out a cell would wrongly give one.
    for (PositionIndex c : PuzzleBoard::CellRange(3, 3, 0, 7)) {
        (void)c;
        seen++;
    }
    for (PositionIndex c : PuzzleBoard::CellRange(0, 7, 4, 4)) {
        (void)c;
        seen++;
    }
    EXPECT_EQ(seen, 0);
}

TEST_F(PuzzleBoardTest, CellMapFollowsTheBlocksPresent)
{
    // The hole stands in the third line from the top, which is y = 4, and the 3 in the last line
    // is cell (0,0).
    ASSERT_NO_FATAL_FAILURE(layOut(". 1 2 . . . .\n"
                                   ". . . . . . .\n"
                                   ". . . # . . .\n"
                                   ". . . . . . .\n"
                                   ". . . . . . .\n"
                                   ". . . . . . .\n"
                                   "3 . . . . . .\n"));
    EXPECT_EQ(m_board.cell(1, 6), PuzzleBoard::tagOf(1, 6));
    EXPECT_TRUE(m_board.isEmpty(0, 6));
    // A hole and an empty cell are different things: (3,3) has no block either, yet it is part of
    // the board.
    EXPECT_TRUE(m_board.isBlankCell(3, 4));
    EXPECT_FALSE(m_board.isBlankCell(3, 3));
    EXPECT_FALSE(m_board.syncWithBlocks()) << "nothing changed since the last sync";

    // The layer is changed behind the board's back. The map learns of it only through
    // syncWithBlocks(), which finds a block's cell by its tag and tells whether anything differed.
    m_layer->removeChildByTag(PuzzleBoard::tagOf(2, 6));
    auto arrived = BlockSprite::createWithBlockType(kBlockPig4);
    m_layer->addChild(arrived.get(), 0, PuzzleBoard::tagOf(4, 2));
    EXPECT_TRUE(m_board.syncWithBlocks());
    EXPECT_TRUE(m_board.isEmpty(2, 6));
    EXPECT_EQ(m_board.cell(4, 2), PuzzleBoard::tagOf(4, 2));
    EXPECT_EQ(m_board.blockAt(4, 2), arrived.get());
    EXPECT_FALSE(m_board.syncWithBlocks());
}

TEST_F(PuzzleBoardTest, KindIsSeenOnlyWhereTheCellMapCountsABlock)
{
    ASSERT_NO_FATAL_FAILURE(layOut(kSettled));
    EXPECT_TRUE(m_board.isKindAt(0, 6, kBlockPig1));
    EXPECT_FALSE(m_board.isKindAt(0, 6, kBlockPig2));
    // Cells off the board answer false, so a caller may ask about a neighbour without checking the
    // edge first.
    EXPECT_FALSE(m_board.isKindAt(-1, 6, kBlockPig1));
    EXPECT_FALSE(m_board.isKindAt(0, 7, kBlockPig1));
    // A block being scanned is taken off the map for a moment: it no longer counts as its kind.
    m_board.cell(0, 6) = PuzzleBoard::kEmpty;
    EXPECT_FALSE(m_board.isKindAt(0, 6, kBlockPig1));
}

TEST_F(PuzzleBoardTest, AnythingMovingButABlink)
{
    ASSERT_NO_FATAL_FAILURE(layOut(kSettled));
    EXPECT_FALSE(m_board.isAnyBlockMoving(kBlink));

    BlockSprite* a = m_board.blockAt(2, 2);
    auto blink = engine::Blink::create(1, 2);
    // The tag alone sets this blink apart; the check is given the same number.
    blink->setTag(kBlink);
    a->runAction(blink.get());
    EXPECT_FALSE(m_board.isAnyBlockMoving(kBlink)) << "a hint blink stands still";

    // This action has no such tag, so it counts even though the tagged blink still runs on the
    // same block.
    a->runAction(engine::MoveBy::create(1, engine::Point(1, 0)).get());
    EXPECT_TRUE(m_board.isAnyBlockMoving(kBlink)) << "a blinking pig that also moves is moving";

    // Ends both actions, so the next answer can come only from the move flag of the other block.
    a->stopAllActions();
    m_board.blockAt(6, 0)->setMove(true);
    EXPECT_TRUE(m_board.isAnyBlockMoving(kBlink)) << "a block on its way to another cell";
}

// One board with the swap each of the two searches should find, written as cellsOf() writes it.
// The name also becomes part of the test's name.
struct MoveCase {
    const char* name;
    const char* picture;
    bool small;
    const char* specialMove;
    const char* lineMove;
};

// The background rows step on by two kinds, which leaves no swap that lines up three, so a case is
// decided by the few cells changed in it. In the second case the bottom row starts 6 6 5 6:
// swapping (2,0) and (3,0) makes 6 6 6. The small board has the same picture, but there row 0 is
// out of play. A "c" after a kind puts the block in a cage.
const MoveCase kMoveCases[] = {
    {"no move on a settled board", kSettled, false, "none", "none"},
    {"a pig swapped into a row",
     "1 2 3 4 5 1 2\n"
     "3 4 5 1 2 3 4\n"
     "5 1 2 3 4 5 1\n"
     "2 3 4 5 1 2 3\n"
     "4 5 1 2 3 4 5\n"
     "1 2 3 4 5 1 2\n"
     "6 6 5 6 2 3 4\n",
     false, "none", "2,0-3,0"},
    {"a caged pig cannot be swapped in",
     "1 2 3 4 5 1 2\n"
     "3 4 5 1 2 3 4\n"
     "5 1 2 3 4 5 1\n"
     "2 3 4 5 1 2 3\n"
     "4 5 1 2 3 4 5\n"
     "1 2 3 4 5 1 2\n"
     "6 6 5 6c 2 3 4\n",
     false, "none", "none"},
    {"poop cannot be swapped",
     "1 2 3 4 5 1 2\n"
     "3 4 5 1 2 3 4\n"
     "5 1 2 3 4 5 1\n"
     "2 3 4 5 1 2 3\n"
     "4 5 1 2 3 4 5\n"
     "1 2 3 4 5 1 2\n"
     "6 6 U 6 2 3 4\n",
     false, "none", "none"},
    {"a small board ignores its outer ring",
     "1 2 3 4 5 1 2\n"
     "3 4 5 1 2 3 4\n"
     "5 1 2 3 4 5 1\n"
     "2 3 4 5 1 2 3\n"
     "4 5 1 2 3 4 5\n"
     "1 2 3 4 5 1 2\n"
     "6 6 5 6 2 3 4\n",
     true, "none", "none"},
    {"the top row is searched first",
     "7 7 3 7 5 1 2\n"
     "3 4 5 1 2 3 4\n"
     "5 1 2 3 4 5 1\n"
     "2 3 4 5 1 2 3\n"
     "4 5 1 2 3 4 5\n"
     "1 2 3 4 5 1 2\n"
     "6 6 5 6 2 3 4\n",
     false, "none", "2,6-3,6"},
    {"a boar beside a pig fires",
     "1 2 3 4 5 1 2\n"
     "3 4 5 1 2 3 4\n"
     "5 1 2 3 4 5 1\n"
     "2 3 4 B 1 2 3\n"
     "4 5 1 2 3 4 5\n"
     "1 2 3 4 5 1 2\n"
     "3 4 5 1 2 3 4\n",
     false, "2,3-3,3", "none"},
    {"a bomb walled in by poop and cages fires nothing",
     "1 2 3 4 5 1 2\n"
     "3 4 5 1 2 3 4\n"
     "5 1 2 U 4 5 1\n"
     "2 3 4c X 1c 2 3\n"
     "4 5 1 2c 3 4 5\n"
     "1 2 3 4 5 1 2\n"
     "3 4 5 1 2 3 4\n",
     false, "none", "none"},
    {"a pot beside flu and old pigs only fires nothing",
     "1 2 3 4 5 1 2\n"
     "3 4 5 1 2 3 4\n"
     "5 1 2 F 4 5 1\n"
     "2 3 O K F 2 3\n"
     "4 5 1 O 3 4 5\n"
     "1 2 3 4 5 1 2\n"
     "3 4 5 1 2 3 4\n",
     false, "none", "none"},
    {"a pot beside a plain pig fires",
     "1 2 3 4 5 1 2\n"
     "3 4 5 1 2 3 4\n"
     "5 1 2 F 4 5 1\n"
     "2 3 O K F 2 3\n"
     "4 5 1 2 3 4 5\n"
     "1 2 3 4 5 1 2\n"
     "3 4 5 1 2 3 4\n",
     false, "3,2-3,3", "none"},
};

class PuzzleBoardMoves : public PuzzleBoardTest, public ::testing::WithParamInterface<MoveCase> { };

// Both searches run on the same layout, so the line search also sees whether the search for
// specials left the board as it was.
TEST_P(PuzzleBoardMoves, FindsTheFirstPossibleMove)
{
    const MoveCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(layOut(c.picture, c.small));
    EXPECT_EQ(cellsOf(m_board.findSpecialMove()), c.specialMove);
    EXPECT_EQ(cellsOf(m_board.findLineMove()), c.lineMove);
}

INSTANTIATE_TEST_SUITE_P(Boards, PuzzleBoardMoves, ::testing::ValuesIn(kMoveCases),
                         [](const ::testing::TestParamInfo<MoveCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; p++) {
                                 // gtest accepts no spaces in a test name, so "a boar beside a pig
                                 // fires" becomes "a_boar_beside_a_pig_fires". The cast is needed
                                 // because isalnum is undefined for negative char values.
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

} // namespace
