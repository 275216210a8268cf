// The stage's board set-up as a part on a stand-in scene: the frame of cells and lines, the deal, and the fixed
// content laid over a board drawn as text, with every kind the part gives and the obstacles' turn noted in order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Classes/PuzzleStageSetup.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "tests/game/BoardProbe.h"
#include "tests/game/PartBoard.h"

using namespace boardtest;

namespace {

// Joins the drawn board of PartBoard with the host calls the set-up makes, so the set-up runs
// against kinds, seen specials and obstacles chosen by the test. m_log takes one entry for each
// kind change and one for the obstacles' turn, which makes their order checkable.
class SetupPart : public PartBoard, public PuzzleStageSetupHost {
public:
    const StageInfo& playedStage() const override { return *m_stage; }
    int blockKindCount() const override { return m_kinds; }
    bool hasSeenSpecial(kBlock special) const override { return m_seen.count(special) > 0; }
    engine::Layer* getBoardLayer() const override { return m_layer.get(); }
    engine::Point getPosition(int x, int y) const override { return centreOf(x, y); }
    void changeBlockKind(BlockSprite* block, kBlock kind, const char* frame) override
    {
        giveKind(block, kind, frame);
        // The cell comes from the block's tag, so the log tells which cell was changed whatever
        // the block's position on the layer.
        PositionIndex c = PuzzleBoard::cellOfTag(block->getTag());
        m_log.push_back(std::to_string(c.x) + "," + std::to_string(c.y));
    }
    // Cages and countdown pigs where the test asks for them, as the obstacles would put them.
    void placeObstacles() override
    {
        // Logged before anything is placed, and also when both lists are empty, so the turn shows
        // up in the log either way. Every listed cell must already hold a block, since the result
        // of at() is used directly.
        m_log.push_back("obstacles");
        for (PositionIndex c : m_cages)
            at(c.x, c.y)->setOri(true);
        for (PositionIndex c : m_countdowns) {
            at(c.x, c.y)->setOldpig(true);
            at(c.x, c.y)->setCountdown(3);
        }
    }

    // The first three of a kind in a row or a column of the cells in play, as "x,y"; "" when there is none.
    std::string firstLine() const
    {
        // Whatever can't be part of a line gives -1: a cell outside the board, an empty one, one
        // with no block, or a kind above kBlockPig7. The inside test comes first so that isEmpty
        // isn't asked about a cell beyond the edge.
        auto kindAt = [&](int x, int y) {
            BlockSprite* b = m_board.isInside(x, y) && !m_board.isEmpty(x, y) ? at(x, y) : nullptr;
            return b && b->getBlockType() <= kBlockPig7 ? static_cast<int>(b->getBlockType()) : -1;
        };
        for (PositionIndex c : m_board.cells()) {
            int k = kindAt(c.x, c.y);
            // Looking only right and up is enough, because a line is met at its leftmost or lowest
            // cell. The k >= 0 test keeps three -1 results from passing as a line.
            if (k >= 0 &&
                ((kindAt(c.x + 1, c.y) == k && kindAt(c.x + 2, c.y) == k) ||
                 (kindAt(c.x, c.y + 1) == k && kindAt(c.x, c.y + 2) == k))) {
                return std::to_string(c.x) + "," + std::to_string(c.y);
            }
        }
        return "";
    }

    int m_kinds = 5;
    std::set<kBlock> m_seen;
    std::vector<PositionIndex> m_cages, m_countdowns;
    std::vector<std::string> m_log;
    PuzzleStageSetup m_setup{m_board, *this};
};

// ---- Would a kind complete a line with what is already dealt?

const char* const kDealtSoFar = ". . . . . . .\n"
                                ". . . . . . .\n"
                                ". . . . . . .\n"
                                "2 2 . . . . .\n"
                                "1 . . . . . .\n"
                                "1 . 2 2 . 1 1\n"
                                ". . . . . . .\n";

struct ScanCase {
    const char* name;
    int x, y;
    char kind;
    bool line;
    PositionIndex forgotten = {-1, -1}; // a block whose cell map entry is empty
};

// Coordinates count from the lower left, so the text's bottom row is y = 0. For (4, 1) the cells
// to the left hold 2 2 and those to the right 1 1: kind 2 makes a line, kind 1 does not.
const ScanCase kScanCases[] = {
    {"two of the kind to the left", 4, 1, '2', true},
    {"two of another kind to the left", 4, 1, '3', false},
    {"a pair to the right does not count", 4, 1, '1', false},
    {"two of the kind below", 0, 3, '1', true},
    {"one to the left and none below", 1, 2, '1', false},
    {"a pair left of the third column", 2, 3, '2', true},
    {"a pair whose far block the cell map no longer counts", 2, 3, '2', false, {0, 3}},
    {"a pair above does not count", 0, 0, '1', false},
};

class InitScan : public SetupPart, public ::testing::WithParamInterface<ScanCase> { };

} // namespace

TEST_P(InitScan, OnlyTheTwoCellsToTheLeftOrBelowMakeALine)
{
    const ScanCase& c = GetParam();
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(draw(kDealtSoFar));
    // An x of -1 means nothing is forgotten. Only the map entry is emptied here, not the layer, so
    // the expected false shows that the scan goes by the map.
    if (c.forgotten.x >= 0) {
        m_board.cell(c.forgotten.x, c.forgotten.y) = PuzzleBoard::kEmpty;
    }
    EXPECT_EQ(m_setup.initScanSameTypeBlock(c.x, c.y, kindOf(c.kind)), c.line);
}

INSTANTIATE_TEST_SUITE_P(Cells, InitScan, ::testing::ValuesIn(kScanCases));

namespace {

// ---- The deal

struct DealCase {
    const char* name;
    int kinds;
    bool small;
    std::vector<PositionIndex> holes;
};

const DealCase kDealCases[] = {
    {"three kinds", 3, false, {}},
    {"seven kinds", 7, false, {}},
    {"a small board", 4, true, {}},
    {"holes", 3, false, {{3, 3}, {0, 6}, {6, 0}}},
};

// Each case runs with eight seeds, 32 deals in all, since a rule about random kinds could hold by
// luck in one.
class Deal : public SetupPart, public ::testing::WithParamInterface<std::tuple<DealCase, int>> { };

} // namespace

TEST_P(Deal, EveryCellInPlayButTheHolesGetsAPigAndNoLineIsDealt)
{
    const auto& [c, seed] = GetParam();
    SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
    m_kinds = c.kinds;
    m_board.reset(c.small);
    std::vector<int> holes;
    for (PositionIndex h : c.holes)
        holes.push_back(tag(h.x, h.y));
    m_board.setBlankCells(holes);
    srand48(seed);
    m_setup.showBlock();
    std::set<int> kinds;
    // The walk covers the whole grid, so on a small board it also checks that cells out of play
    // stay without a block and empty in the map.
    for (PositionIndex cell : PuzzleBoard::grid()) {
        BlockSprite* b = at(cell.x, cell.y);
        bool dealt = m_board.isInside(cell.x, cell.y) && !m_board.isBlankCell(cell.x, cell.y);
        ASSERT_EQ(b != nullptr, dealt) << cell.x << "," << cell.y;
        EXPECT_EQ(m_board.cell(cell.x, cell.y), dealt ? tag(cell.x, cell.y) : PuzzleBoard::kEmpty);
        if (!b)
            continue;
        EXPECT_EQ(b->getPosition(), centreOf(cell.x, cell.y));
        EXPECT_EQ(b->getZOrder(), PuzzleBoard::kZBlock);
        // With three kinds the type values must stay below 3, and the count after the loop then
        // needs three different ones.
        EXPECT_LT(static_cast<int>(b->getBlockType()), c.kinds);
        kinds.insert(b->getBlockType());
    }
    EXPECT_EQ(firstLine(), "");
    EXPECT_EQ(static_cast<int>(kinds.size()), c.kinds) << "every kind comes up on a whole board";
    EXPECT_TRUE(m_log.empty()) << "the deal gives kinds as it creates, never over them";
}

INSTANTIATE_TEST_SUITE_P(Boards, Deal, ::testing::Combine(::testing::ValuesIn(kDealCases), ::testing::Range(0, 8)));

namespace {

// ---- The frame

struct FrameCase {
    const char* name;
    bool small;
    std::vector<PositionIndex> holes;
    size_t cells, lines;
};

// A whole board has 4 x 7 = 28 edge lines, a small one 4 x 5 = 20. An inner hole adds its four
// sides, giving 32; a corner hole loses two outer sides and gains two inner ones, so it stays at
// 28.
const FrameCase kFrameCases[] = {
    {"the whole board", false, {}, 49, 28},
    {"a small board", true, {}, 25, 20},
    {"a hole inside", false, {{3, 3}}, 48, 32},
    {"a hole in the corner", false, {{0, 0}}, 48, 28},
};

class Frame : public SetupPart, public ::testing::WithParamInterface<FrameCase> { };

} // namespace

TEST_P(Frame, CellsAlternateInVisitOrderHolesIncludedAndLinesFollowTheEdges)
{
    const FrameCase& c = GetParam();
    SCOPED_TRACE(c.name);
    m_board.reset(c.small);
    std::vector<int> holes;
    for (PositionIndex h : c.holes)
        holes.push_back(tag(h.x, h.y));
    m_board.setBlankCells(holes);
    engine::RefPtr<engine::Layer> layer = m_setup.createFrameLayer();
    ASSERT_TRUE(layer);
    // The size reaches from 0 to the board's end, not just over the cells in play, so cell
    // coordinates need no shift on a board that starts further in.
    EXPECT_EQ(layer->getContentSize(), engine::Size(m_board.xEnd() * kCell, m_board.yEnd() * kCell));
    auto* cache = engine::SpriteFrameCache::getInstance();
    size_t cells = 0, lines = 0;
    int rows = m_board.yEnd() - m_board.yStart();
    for (const auto& child : layer->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (child->getZOrder() == PuzzleBoard::kZLine) {
            lines++;
            continue;
        }
        ASSERT_EQ(child->getZOrder(), PuzzleBoard::kZCell);
        ASSERT_NE(sprite, nullptr);
        cells++;
        int x = static_cast<int>(child->getPosition().x / kCell);
        int y = static_cast<int>(child->getPosition().y / kCell);
        EXPECT_FALSE(m_board.isBlankCell(x, y));
        // Visits run up each column, then on to the next. With the hole at (3, 3), its visit 3 * 7
        // + 3 = 24 is counted though no sprite is drawn, so (3, 4) is visit 25 and gets cell1.png.
        int visited = (x - m_board.xStart()) * rows + (y - m_board.yStart());
        EXPECT_EQ(sprite->displayFrame(), cache->spriteFrameByName(visited % 2 == 0 ? "cell2.png" : "cell1.png"))
            << x << "," << y;
    }
    EXPECT_EQ(cells, c.cells);
    EXPECT_EQ(lines, c.lines);

    auto pig = BlockSprite::createWithBlockType(kBlockPig1);
    layer->addChild(pig.get(), PuzzleBoard::kZBlock, tag(3, 2));
    EXPECT_EQ(m_board.block(tag(3, 2)), pig.get()) << "the board finds its blocks on the new layer";
}

INSTANTIATE_TEST_SUITE_P(Boards, Frame, ::testing::ValuesIn(kFrameCases));

namespace {

// ---- The fixed content, in its order

struct LessonCase {
    int stage;
    std::set<kBlock> seen;
    size_t laid; // cells the lesson's layout gives a kind
};

// A seen special switches off the layout of one stage: kBlockInoshishi for 3, kBlockBomb for 4,
// kBlockKinchoki for 5. The last two leave stage 3 alone, and stage 6 lays nothing even with none
// seen.
const LessonCase kLessonCases[] = {
    {3, {}, 10},
    {3, {kBlockInoshishi}, 0},
    {3, {kBlockBomb, kBlockKinchoki}, 10},
    {4, {}, 13},
    {4, {kBlockBomb}, 0},
    {5, {}, 15},
    {5, {kBlockKinchoki}, 0},
    {6, {}, 0},
};

class FixedContent : public SetupPart, public ::testing::WithParamInterface<LessonCase> { };

} // namespace

TEST_P(FixedContent, TheLessonLayoutThenTheObstaclesThenTheFixedKinds)
{
    const LessonCase& c = GetParam();
    SCOPED_TRACE("stage " + std::to_string(c.stage) + ", " + std::to_string(c.seen.size()) + " seen");
    StageRow row;
    row.no = c.stage;
    ASSERT_NO_FATAL_FAILURE(readStage(row, ""));
    // The one fixed kind goes in the corner (6, 6), and its logged cell marks when the fixed kinds
    // are given.
    ASSERT_NO_FATAL_FAILURE(exec("INSERT INTO pigpos(world_no, area_no, stage_no, x, y, kind) VALUES(1, 1, " +
                                 std::to_string(c.stage) + ", 6, 6, 5)"));
    ASSERT_NO_FATAL_FAILURE(draw(kDiagonals));
    m_seen = c.seen;
    srand48(1);
    m_setup.setStageInit();
    // A fatal check, because the lines after it index the log up to c.laid + 1.
    ASSERT_GT(m_log.size(), c.laid + 1);
    EXPECT_EQ(m_log[c.laid], "obstacles");
    EXPECT_EQ(m_log[c.laid + 1], "6,6") << "the fixed kinds come after the obstacles";
    EXPECT_EQ(at(6, 6)->getBlockType(), kBlockPig5);
    std::set<std::string> laid(m_log.begin(), m_log.begin() + c.laid);
    EXPECT_EQ(laid.size(), c.laid) << "each layout cell once";
    EXPECT_EQ(firstLine(), "");
}

INSTANTIATE_TEST_SUITE_P(Stages, FixedContent, ::testing::ValuesIn(kLessonCases));

namespace {

// ---- Lines the fixed kinds make with the deal

// The fixed kinds (written as the stage's rows) complete a line with dealt pigs in each row: a plain pair, a pair
// beside a cage, a pair beside a countdown pig, three fixed in a row, and poop that never lines up.
const char* const kDealt = "3 4 5 3 4 5 3\n"
                           "1 1 . 4 5 3 4\n"
                           "2 2 . 5 3 4 5\n"
                           "4 4 . 3 4 5 3\n"
                           ". . . 4 5 3 4\n"
                           "U U . 5 3 4 5\n"
                           "3 4 5 3 4 5 3\n";
// Each digit is a fixed kind for that cell, and a dot leaves the dealt pig. Laid over kDealt, the
// second row becomes 1 1 1, so at least one of the two dealt pigs has to change.
const char* const kFixed = ". . . . . . .\n"
                           ". . 1 . . . .\n"
                           ". . 2 . . . .\n"
                           ". . 4 . . . .\n"
                           "5 5 5 . . . .\n"
                           ". . 5 . . . .\n"
                           ". . . . . . .\n";

class ReadyLines : public SetupPart, public ::testing::WithParamInterface<int> { };

} // namespace

TEST_P(ReadyLines, DealtPlainPigsAreDrawnAgainAndEverythingElseKeepsItsKind)
{
    srand48(GetParam());
    m_kinds = 3;
    ASSERT_NO_FATAL_FAILURE(readStage(StageRow{}, kFixed));
    std::string dealt = kDealt;
    for (size_t i = dealt.find('.'); i != std::string::npos; i = dealt.find('.'))
        dealt[i] = '3'; // the cells the fixed kinds take over
    ASSERT_NO_FATAL_FAILURE(draw(dealt));
    // The cage and the countdown go on the left pig of rows y = 4 and y = 3, so the plain pig
    // beside each, at x = 1, is the one that must change to break the line.
    m_cages = {{0, 4}};
    m_countdowns = {{0, 3}};
    m_setup.setStageInit();

    EXPECT_EQ(at(2, 5)->getBlockType(), kBlockPig1);
    // Either dealt pig may be the one drawn again, so one of them differing is enough.
    EXPECT_TRUE(at(0, 5)->getBlockType() != kBlockPig1 || at(1, 5)->getBlockType() != kBlockPig1);
    EXPECT_EQ(at(0, 4)->getBlockType(), kBlockPig2) << "a caged pig keeps its kind";
    EXPECT_NE(at(1, 4)->getBlockType(), kBlockPig2);
    EXPECT_EQ(at(0, 3)->getBlockType(), kBlockPig4) << "a countdown pig keeps its kind";
    EXPECT_NE(at(1, 3)->getBlockType(), kBlockPig4);
    for (int x = 0; x < 3; x++) {
        EXPECT_EQ(at(x, 2)->getBlockType(), kBlockPig5) << "three fixed cells stay a line";
    }
    EXPECT_EQ(at(0, 1)->getBlockType(), kBlockUnchi);
    EXPECT_EQ(at(1, 1)->getBlockType(), kBlockUnchi);
    for (int y = 3; y < 7; y++) {
        for (int x = 3; x < 7; x++) {
            // A row of the text is 14 characters, seven kinds with a separator after each, and the
            // top row is y = 6. For (3, 3) the index is 3 * 14 + 6 = 48, which holds a 3.
            EXPECT_EQ(at(x, y)->getBlockType(), kindOf(kDealt[(6 - y) * 14 + 2 * x]))
                << "untouched at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReadyLines, ::testing::Range(0, 12));
