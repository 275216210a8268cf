// Stage set-up: board shape and frame, the stage's fixed content, the heads-up labels and the state dump.
#include <picojson.h>

#include <array>
#include <set>
#include <tuple>

#include "tests/game/BoardFixture.h"

#include "engine/Clock.h"
#include "engine/Label.h"

using namespace boardtest;

namespace {

engine::Node* background(PuzzleScene* p) { return p->getChildByTag(PuzzleScene::kTagBackground); }

// Board-layer children that are neither blocks nor fences, at a z-order.
std::vector<engine::Node*> decorations(PuzzleScene* p, int z)
{
    std::vector<engine::Node*> found;
    for (const auto& child : p->getBoardLayer()->getChildren()) {
        // Blocks are sorted out by type and the remaining children by z-order, which separates
        // cell backgrounds from frame lines.
        if (!dynamic_cast<BlockSprite*>(child.get()) && child->getZOrder() == z) {
            found.push_back(child.get());
        }
    }
    return found;
}

// Compares each axis with a tolerance of 0.01, since positions are computed in floating point and
// need not match exactly.
bool hasDecorationAt(PuzzleScene* p, int z, engine::Point at)
{
    for (engine::Node* n : decorations(p, z)) {
        if (std::fabs(n->getPosition().x - at.x) < 0.01 && std::fabs(n->getPosition().y - at.y) < 0.01) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST_F(BoardTest, SizeFiveStageDealsTwentyFiveBlocksInCellsOneToFive)
{
    StageRow row;
    row.size = 5;
    // With an empty layout text the kinds are left to the deal; the tests that need known
    // neighbours write the board out instead.
    ASSERT_NO_FATAL_FAILURE(startStage(row, ""));
    EXPECT_EQ(m_puzzle->getXStart(), 1);
    // The end is exclusive: cells 1 to 5 are in use.
    EXPECT_EQ(m_puzzle->getXEnd(), 6);
    // The layer is measured from cell 0 to the far side of cell 5, which makes 6 cells although
    // only 5 are dealt in each direction.
    EXPECT_EQ(m_puzzle->getBoardLayer()->getContentSize().width, 6 * kCell);
    EXPECT_EQ(m_puzzle->getBoardLayer()->getContentSize().height, 6 * kCell);
    EXPECT_EQ(decorations(m_puzzle, PuzzleScene::kZCell).size(), 25u);
    expectBoardConsistent();
}

TEST_F(BoardTest, HoleGetsNoCellNoBlockAndFrameLinesOnItsFourSides)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{},
                                       "3  4  5  3  4  5  3\n"
                                       "4  5  3  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "3  4  5  #  4  5  3\n"
                                       "4  5  3  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "3  4  5  3  4  5  3\n"));
    EXPECT_EQ(block(3, 3), nullptr);
    // A hole is -1 in the board entries and has no sprite, so code that walks the cells must
    // expect a null block.
    EXPECT_EQ(m_puzzle->getBoardEntry(3, 3), -1);
    // 7 x 7 cells less the hole.
    EXPECT_EQ(decorations(m_puzzle, PuzzleScene::kZCell).size(), 48u);
    EXPECT_FALSE(hasDecorationAt(m_puzzle, PuzzleScene::kZCell, m_puzzle->getPosition(3, 3)));
    float c = kCell;
    // Cell 3 reaches from 3 to 4 cell widths, so these are the middles of its bottom, top, left
    // and right sides.
    for (engine::Point edge : {engine::Point(3.5f * c, 3 * c), engine::Point(3.5f * c, 4 * c),
                               engine::Point(3 * c, 3.5f * c), engine::Point(4 * c, 3.5f * c)}) {
        EXPECT_TRUE(hasDecorationAt(m_puzzle, PuzzleScene::kZLine, edge)) << edge.x << "," << edge.y;
    }
    // Outer frame: two lines per edge cell, none inside the board away from the hole.
    EXPECT_EQ(decorations(m_puzzle, PuzzleScene::kZLine).size(), 28u + 4u);
    expectBoardConsistent();
}

struct LessonCase {
    bool seen;
    bool applied;
};

// Runs once with the boar not yet seen, where the lesson layout applies, and once with it seen,
// where it must not.
class BoarLessonTest : public BoardTest, public ::testing::WithParamInterface<LessonCase> { };

TEST_P(BoarLessonTest, StageThreeLayoutOnlyUntilTheBoarWasSeen)
{
    // Must be stored before the stage starts, since the layout is decided while the board is set
    // up.
    engine::UserDefault::getInstance()->setBoolForKey("inoshishi", GetParam().seen);
    StageRow row;
    row.no = 3;
    ASSERT_NO_FATAL_FAILURE(startStage(row, ""));
    // Each entry is x, y and kind, with kinds counted from 0.
    const int cells[10][3] = {{3, 2, 0}, {2, 3, 0}, {3, 4, 0}, {3, 5, 0}, {3, 3, 1},
                              {3, 1, 3}, {2, 2, 2}, {2, 4, 4}, {4, 4, 2}, {4, 2, 2}};
    int matching = 0;
    for (const auto& c : cells) {
        matching += kindAt(c[0], c[1]) == c[2];
    }
    if (GetParam().applied) {
        EXPECT_EQ(matching, 10);
    } else {
        // Without the lesson these cells come from the deal, and some may agree by chance, so only
        // a complete match is ruled out.
        EXPECT_LT(matching, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, BoarLessonTest, ::testing::Values(LessonCase{false, true}, LessonCase{true, false}));

// Any three plain pigs of one kind in a row or a column, as "x,y" of the first; "" when there is none.
std::string firstLine(const BoardWorld& world)
{
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            kBlock k = world.kindAt(x, y);
            // Skips holes and every special block, so three of those side by side do not count as
            // a line.
            if (k < kBlockPig1 || k > kBlockPig7) {
                continue;
            }
            // Looking right and up is enough, because the scan reaches the lowest cell of a line
            // first: kinds alike at (2,4), (3,4) and (4,4) are reported as "2,4". The bounds keep
            // x + 2 and y + 2 on the board.
            bool across = x + 2 < 7 && world.kindAt(x + 1, y) == k && world.kindAt(x + 2, y) == k;
            bool up = y + 2 < 7 && world.kindAt(x, y + 1) == k && world.kindAt(x, y + 2) == k;
            if (across || up) {
                return std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return "";
}

namespace {

// One set of cells whose kinds are given in advance, while the deal fills the rest of the board.
struct FixedKindsCase {
    int stage;
    bool lesson;                           // the cells are the stage's lesson, else written as fixed kinds
    std::vector<std::array<int, 3>> cells; // x, y, kind
};

// The last case tempts the deal: kind 0 at (2,0) would join both pairs in the bottom row into a
// line of five, and kind 2 at (6,3) or (6,6) would complete the pair in the last column.
const FixedKindsCase kFixedKindsCases[] = {
    {3,
     true,
     {{3, 2, 0}, {2, 3, 0}, {3, 4, 0}, {3, 5, 0}, {3, 3, 1}, {3, 1, 3}, {2, 2, 2}, {2, 4, 4}, {4, 4, 2}, {4, 2, 2}}},
    {4,
     true,
     {{3, 2, 0},
      {3, 3, 0},
      {3, 5, 0},
      {2, 4, 0},
      {4, 4, 0},
      {3, 4, 1},
      {3, 1, 2},
      {2, 5, 2},
      {4, 5, 3},
      {2, 3, 1},
      {4, 3, 1},
      {2, 2, 4},
      {4, 2, 1}}},
    {5,
     true,
     {{3, 1, 0},
      {3, 2, 0},
      {2, 3, 0},
      {3, 4, 0},
      {3, 5, 0},
      {3, 3, 1},
      {2, 1, 2},
      {2, 2, 1},
      {2, 4, 2},
      {2, 5, 3},
      {4, 1, 1},
      {4, 2, 3},
      {4, 3, 1},
      {4, 4, 1},
      {4, 5, 4}}},
    // Two pairs with a dealt cell between them, and a pair under a dealt cell.
    {10, false, {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {4, 0, 0}, {6, 4, 2}, {6, 5, 2}}},
};

// A case of fixed cells, and one of forty clocks the deal is made under.
class BoardFixedKinds : public BoardTest, public ::testing::WithParamInterface<std::tuple<FixedKindsCase, int>> { };

} // namespace

// Fixed cells are laid over dealt ones, so a line could arise that the deal alone would have
// avoided. The opening board must have none, and the fixed cells must keep their kinds, so it is
// the dealt neighbours that have to give way.
TEST_P(BoardFixedKinds, FixedKindsLaidOverTheDealNeverOpenWithALine)
{
    const auto& [c, i] = GetParam();
    SCOPED_TRACE("stage " + std::to_string(c.stage) + ", clock step " + std::to_string(i));
    // The deal depends on the clock, so each step gives its own repeatable board, and the trace
    // above names the step that failed.
    engine::Clock::set(1700000000 + 7919 * i);
    StageRow row;
    row.no = c.stage;
    ASSERT_NO_FATAL_FAILURE(writeStage(row, ""));
    for (const auto& cell : c.cells) {
        // Lesson cells are brought in by the stage itself; only the others need rows in pigpos.
        // That table counts kinds from 1, so kind 2 is written as 3. The rows have to be there
        // before the scene starts.
        if (!c.lesson) {
            ASSERT_NO_FATAL_FAILURE(exec(
                "INSERT INTO pigpos(world_no, area_no, stage_no, x, y, kind) VALUES(1, 1, 10, " +
                std::to_string(cell[0]) + ", " + std::to_string(cell[1]) + ", " + std::to_string(cell[2] + 1) + ")"));
        }
    }
    // The scene reads from the store which stage to load, so this must come before startScene().
    engine::UserDefault::getInstance()->setIntegerForKey("stage_no", row.no);
    ASSERT_NO_FATAL_FAILURE(startScene(false, 0));
    EXPECT_EQ(firstLine(*this), "") << "a line on the opening board";
    for (const auto& cell : c.cells) {
        EXPECT_EQ(kindAt(cell[0], cell[1]), cell[2]) << "fixed cell " << cell[0] << "," << cell[1];
    }
    expectBoardConsistent();
}

// Four cases times forty clock steps make 160 runs.
INSTANTIATE_TEST_SUITE_P(Clocks, BoardFixedKinds,
                         ::testing::Combine(::testing::ValuesIn(kFixedKindsCases), ::testing::Range(0, 40)));

TEST_F(BoardTest, FixedKindOnAPoopCellLeavesAPlainPig)
{
    ASSERT_NO_FATAL_FAILURE(writeStage(StageRow{},
                                       "3  4  5  3  4  5  3\n"
                                       "4  5  3  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "3  4  5  U  4  5  3\n"
                                       "4  5  3  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "3  4  5  3  4  5  3\n"));
    ASSERT_NO_FATAL_FAILURE(
        exec("INSERT INTO pigpos(world_no, area_no, stage_no, x, y, kind) VALUES(1, 1, 10, 3, 3, 2)"));
    engine::UserDefault::getInstance()->setIntegerForKey("stage_no", 10);
    ASSERT_NO_FATAL_FAILURE(startScene(false, 0));
    // Kind 2 in the table, counted from 1, is kBlockPig2. The fixed kind replaces the special
    // block of the layout, in its next type as well as in its current one.
    EXPECT_EQ(kindAt(3, 3), kBlockPig2);
    EXPECT_EQ(block(3, 3)->getNextBlockType(), kBlockPig2);
}

TEST_F(BoardTest, ObstaclesFromTheLayoutTables)
{
    StageRow row;
    row.oldpigCount = 3;
    ASSERT_NO_FATAL_FAILURE(writeStage(row,
                                       "3  4  5  3  4  5  3\n"
                                       "4  5  3  4  5  3  4\n"
                                       "5  3  F  5  3  4  5\n"
                                       "3  4  5  3c 4  5  3\n"
                                       "4  5  3  4  5f 3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "3  4  5  3  4  5  3\n"));
    ASSERT_NO_FATAL_FAILURE(exec("INSERT INTO oldpig(world_no, area_no, stage_no, x, y) VALUES(1, 1, 10, 6, 6)"));
    engine::UserDefault::getInstance()->setIntegerForKey("stage_no", 10);
    ASSERT_NO_FATAL_FAILURE(startScene(false, 0));
    // The first text line is the top row, y = 6, so the F in the third line and third column sits
    // at (2, 4).
    EXPECT_EQ(kindAt(2, 4), kBlockInfl);
    EXPECT_TRUE(block(3, 3)->getOri());
    // The "c" behind the 3 only adds the state read by getOri(); underneath is the ordinary third
    // kind.
    EXPECT_EQ(block(3, 3)->getBlockType(), kBlockPig1 + 2);
    // The "f" behind the 5 puts a fence at (4, 2). It is a separate child of the board layer with
    // a tag made from its cell, not a part of the block.
    engine::Node* fence = m_puzzle->getBoardLayer()->getChildByTag(Util::getFenceTag(4, 2));
    ASSERT_NE(fence, nullptr);
    EXPECT_EQ(fence->getZOrder(), PuzzleScene::kZFence);
    EXPECT_EQ(fence->getPosition(), m_puzzle->getPosition(4, 2));
    BlockSprite* countdown = block(6, 6);
    EXPECT_TRUE(countdown->getOldpig());
    // The cell comes from the oldpig table, the starting number from oldpigCount in the stage row.
    EXPECT_EQ(countdown->getCountdown(), 3);
    EXPECT_NE(countdown->getChildByTag(PuzzleScene::kTagCountdownBadge), nullptr);
}

TEST_F(BoardTest, GoalBoxCountsRemovedPigsOfItsKind)
{
    StageRow row;
    row.clearMethod = 3;
    ASSERT_NO_FATAL_FAILURE(writeStage(row,
                                       "3  4  5  3  4  5  3\n"
                                       "4  5  3  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "1  1  2  3  4  5  3\n"
                                       "4  5  1  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "3  4  5  3  4  5  3\n"));
    ASSERT_NO_FATAL_FAILURE(
        exec("INSERT INTO del_pig(world_no, area_no, stage_no, kind, num) VALUES(1, 1, 10, 1, 10)"));
    engine::UserDefault::getInstance()->setIntegerForKey("stage_no", 10);
    ASSERT_NO_FATAL_FAILURE(startScene(false, 0));
    engine::Node* box = background(m_puzzle)->getChildByTag(PuzzleScene::kTagGoalBox + kBlockPig1);
    ASSERT_NE(box, nullptr);
    // The label hangs inside the box, and both tags are offset by the kind, so each kind asked for
    // has its own pair.
    auto* label = dynamic_cast<engine::Label*>(box->getChildByTag(PuzzleScene::kTagGoalLabel + kBlockPig1));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), " 0/10");
    // Moves the 1 at (2,2) up beside the two at (0,3) and (1,3). Three of the kind are removed, so
    // the label goes from 0 to 3.
    drag(2, 2, 2, 3);
    // A short run and not settle(): blocks that fall in later could form further lines and raise
    // the count beyond 3.
    run(0.3);
    EXPECT_EQ(label->getString(), " 3/10");
}

// Every label drawn under a node, however deep.
void collectLabels(engine::Node* node, std::vector<engine::Label*>& found)
{
    for (const auto& child : node->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child.get())) {
            found.push_back(label);
        }
        // Descends into labels too, since a label is a node and can carry children of its own.
        collectLabels(child.get(), found);
    }
}

TEST_F(BoardTest, HeadsUpNumbersAreRedOnTheirLightBars)
{
    StageRow row;
    row.clearMethod = 3;
    // 90 seconds must appear as "01:30", and the moves of this stage then read "Free".
    row.time = 90;
    ASSERT_NO_FATAL_FAILURE(writeStage(row, ""));
    ASSERT_NO_FATAL_FAILURE(
        exec("INSERT INTO del_pig(world_no, area_no, stage_no, kind, num) VALUES(1, 1, 10, 1, 10)"));
    engine::UserDefault::getInstance()->setIntegerForKey("stage_no", 10);
    ASSERT_NO_FATAL_FAILURE(startScene(false, 0));
    std::vector<engine::Label*> labels;
    collectLabels(background(m_puzzle), labels);
    // Target score, moves, score, clock and the goal box, before the stage title card exists.
    std::set<std::string> texts;
    for (engine::Label* label : labels) {
        texts.insert(label->getString());
        EXPECT_EQ(label->getColor(), engine::Color3B(255, 0, 0)) << "\"" << label->getString() << "\" is not red";
    }
    EXPECT_EQ(texts, (std::set<std::string>{"Free", "0", "01:30", " 0/10", "1000"}));
}

TEST_F(BoardTest, EndlessModeDealsFourFiveOrSixKinds)
{
    // Asked and dealt: 4, 5 and 6 are taken as they are, while 7 and 0 lie outside that range and
    // fall back to 4.
    const std::pair<int, int> cases[] = {{4, 4}, {5, 5}, {6, 6}, {7, 4}, {0, 4}};
    for (auto [asked, dealt] : cases) {
        std::set<int> kinds;
        // Four deals of 49 cells are pooled, so that a kind missing from a single board does not
        // fail the count.
        for (int seed = 0; seed < 4; seed++) {
            engine::Clock::set(1650000000 + seed * 104729);
            ASSERT_NO_FATAL_FAILURE(startScene(true, asked));
            for (int x = 0; x < PuzzleBoard::kSize; x++) {
                for (int y = 0; y < PuzzleBoard::kSize; y++) {
                    kinds.insert(kindAt(x, y));
                }
            }
            // Endless play has no move limit; the counter holds -999 in place of a number of
            // moves.
            EXPECT_EQ(m_puzzle->getRemainMove(), -999);
            stopScene();
        }
        EXPECT_EQ(kinds.size(), static_cast<size_t>(dealt)) << "asked for " << asked;
        // Count and highest kind together pin down the range: for 5 asked there must be five
        // different kinds with 4 as the highest.
        EXPECT_EQ(*kinds.rbegin(), dealt - 1) << "asked for " << asked;
    }
}

TEST_F(BoardTest, SameClockGivesTheSameDeal)
{
    // The result goes out through a parameter because ASSERT macros need a function that returns
    // nothing.
    auto deal = [&](std::vector<int>& kinds) {
        // Set before each start and not once for both, so the second deal begins from exactly the
        // same time.
        engine::Clock::set(1234567890);
        ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, ""));
        for (int x = 0; x < PuzzleBoard::kSize; x++) {
            for (int y = 0; y < PuzzleBoard::kSize; y++) {
                kinds.push_back(kindAt(x, y));
            }
        }
        stopScene();
    };
    std::vector<int> first, second;
    ASSERT_NO_FATAL_FAILURE(deal(first));
    // startStage() writes the stage row again, so the one from the first deal has to go first.
    ASSERT_NO_FATAL_FAILURE(exec("DELETE FROM stage"));
    ASSERT_NO_FATAL_FAILURE(deal(second));
    EXPECT_EQ(second, first);
}

TEST_F(BoardTest, DumpWritesStageScoreMovesAndKindsByColumn)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{},
                                       "3  4  5  3  4  5  3\n"
                                       "4  5  3  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "1  1  2  3  4  5  3\n"
                                       "4  5  1  4  5  3  4\n"
                                       "5  3  4  5  3  4  5\n"
                                       "#  4  5  3  4  5  3\n"));
    drag(2, 2, 2, 3);
    // The board must be at rest before the dump, or the kinds in the file could differ from those
    // read afterwards.
    ASSERT_TRUE(settle());
    std::string path = m_dir + "/dump.json";
    ASSERT_TRUE(m_puzzle->dumpState(path));
    std::ifstream in(path);
    picojson::value v;
    std::string error = picojson::parse(v, in);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(v.get("stage").get<double>(), 10);
    // Compared with the scene and not with a fixed number, since blocks falling in can score as
    // well.
    EXPECT_EQ(v.get("score").get<double>(), m_puzzle->getScore());
    // The stage starts with 20 moves and the drag used one.
    EXPECT_EQ(v.get("remainMove").get<double>(), 19);
    const auto& board = v.get("board").get<picojson::array>();
    ASSERT_EQ(board.size(), 7u);
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        const auto& column = board[x].get<picojson::array>();
        ASSERT_EQ(column.size(), 7u);
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            // The outer index is x and the inner one y, counted from the bottom. The "#" in the
            // last text line is therefore (0, 0), and it is written as -1.
            EXPECT_EQ(column[y].get<double>(), x == 0 && y == 0 ? -1 : kindAt(x, y)) << x << "," << y;
        }
    }
}

TEST_F(BoardTest, StageStartUsesOneLife)
{
    Util::setLife(3);
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, ""));
    EXPECT_EQ(Util::getLife(), 2);
}

TEST_F(BoardTest, ALifeSpentFromFullStartsItsRecoveryAtThatMoment)
{
    // A recovery time long past: without a new start the spent life would come back at once.
    Util::setLife(5);
    Util::setLastUpdateTime(1000);
    // Taken before the start and compared with a second reading afterwards, so the test holds
    // however long the start takes.
    const int startedAt = static_cast<int>(Util::getSystemCurrentTimeSec());
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, ""));
    // Five lives are the full number. Only the step down from full starts the recovery time anew.
    EXPECT_EQ(Util::getLife(), 4);
    EXPECT_GE(Util::getLastUpdateTime(), startedAt);
    EXPECT_LE(Util::getLastUpdateTime(), static_cast<int>(Util::getSystemCurrentTimeSec()));
}

TEST_F(BoardTest, ALifeSpentBelowFullKeepsTheRecoveryUnderWay)
{
    Util::setLife(3);
    Util::setLastUpdateTime(1000);
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, ""));
    // One life was already recovering, and restarting its time would make the player wait longer
    // for it with every stage begun.
    EXPECT_EQ(Util::getLastUpdateTime(), 1000);
}

TEST_F(BoardTest, StartedSceneRunsTheStoredStageAndIsFoundAsTheRunningPuzzle)
{
    ASSERT_NO_FATAL_FAILURE(writeStage(StageRow{}, ""));
    engine::UserDefault::getInstance()->setIntegerForKey("stage_no", 10);
    auto scene = PuzzleScene::startedScene(false, 0);
    // startedScene() only builds the scene; running() finds it once the Director shows it.
    EXPECT_EQ(PuzzleScene::running(), nullptr);
    engine::Director::getInstance()->runWithScene(scene);
    // Gives the Director the frames it needs to make the scene current.
    run(0.1);
    PuzzleScene* puzzle = PuzzleScene::running();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->getRemainMove(), 20);
    EXPECT_NE(puzzle->getBlock(puzzle->getTag(0, 0)), nullptr);
}
