// The keyboard on the board: the cursor's walk, a pick and a key swap under the drag's rules, Escape and the mouse
// dropping a pick, the cursor in the dump, and a whole stage played to its clear by keys alone.
#include "tests/game/BoardProbe.h"
#include "tests/game/PlayFlowFixture.h"

#include "Classes/BoardKeys.h"
#include "engine/Keyboard.h"
#include "host/StagePlayer.h"
#include "tests/FrameWait.h"

#include <fstream>
#include <sstream>

using namespace boardtest;

namespace {

class BoardKeysTest : public PlayFlowTest {
protected:
    // Presses each named key, a frame apart.
    static void keys(const std::string& names)
    {
        std::istringstream in(names);
        std::string name;
        while (in >> name) {
            std::optional<engine::KeyPress> press = engine::parseKeyPress(name);
            ASSERT_TRUE(press) << name;
            engine::Keyboard::press(*press);
            engine::Director::getInstance()->runFor(1.0 / 60);
        }
    }

    const BoardKeys& cursor() const { return m_puzzle->getBoardKeys(); }

    // Walks the cursor to a cell with the arrows.
    void walkTo(int x, int y)
    {
        for (int i = 0; i < 14 && (cursor().cursorX() != x || cursor().cursorY() != y); ++i) {
            const char* arrow = cursor().cursorX() < x ? "right"
                : cursor().cursorX() > x               ? "left"
                : cursor().cursorY() < y               ? "up"
                                                       : "down";
            ASSERT_NO_FATAL_FAILURE(keys(arrow));
        }
        ASSERT_EQ(cursor().cursorX(), x);
        ASSERT_EQ(cursor().cursorY(), y);
    }

    std::string dumpText()
    {
        std::string path = m_dir + "/state.json";
        EXPECT_TRUE(m_puzzle->dumpState(path));
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

} // namespace

TEST_F(BoardKeysTest, TheFirstKeyShowsTheCursorAndArrowsWalkAsTheScreenShowsStoppingAtTheEdge)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, kLineBoard));
    ASSERT_TRUE(settle());
    EXPECT_EQ(dumpText().find("\"cursor\""), std::string::npos) << "no cursor before a key";
    ASSERT_NO_FATAL_FAILURE(keys("left"));
    EXPECT_TRUE(cursor().isShown());
    EXPECT_EQ(cursor().cursorX(), 3) << "the first key only shows the cursor";
    EXPECT_EQ(cursor().cursorY(), 3);
    struct Step {
        const char* keys;
        int x, y;
    } const steps[] = {
        {"left", 2, 3},        {"up", 2, 4},
        {"up up up up", 2, 6}, // up is the row above, and the top row stops it
        {"down", 2, 5},        {"right right right right right", 6, 5},
        {"ctrl+left", 6, 5}, // not the bare arrow
    };
    for (const Step& s : steps) {
        ASSERT_NO_FATAL_FAILURE(keys(s.keys));
        EXPECT_EQ(cursor().cursorX(), s.x) << s.keys;
        EXPECT_EQ(cursor().cursorY(), s.y) << s.keys;
    }
    // The cell above on the screen is the row above in the board's picture.
    EXPECT_GT(screenPoint(2, 4).y, screenPoint(2, 3).y);
    EXPECT_NE(dumpText().find("\"cursor\": [6, 5]"), std::string::npos) << dumpText();
}

struct PickCase {
    int id;
    const char* board;
    int x, y;          // the picked cell
    const char* arrow; // the neighbour's direction
    bool counts;       // a line made: one move spent
};

const PickCase kPickCases[] = {
    {1, kLineBoard, 2, 2, "up", true},     // the 1 joins the row 1 1 _ above it
    {2, kLineBoard, 2, 2, "right", false}, // no line: the pigs slide back
    {3, kLineBoard, 3, 3, "left", false},
};

class BoardKeysSwap : public BoardKeysTest, public ::testing::WithParamInterface<PickCase> { };

TEST_P(BoardKeysSwap, APickAndAnArrowSwapExactlyAsADragDoes)
{
    const PickCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, c.board));
    ASSERT_TRUE(settle());
    BlockSprite* picked = block(c.x, c.y);
    ASSERT_NO_FATAL_FAILURE(keys("return"));
    ASSERT_NO_FATAL_FAILURE(walkTo(c.x, c.y));
    ASSERT_NO_FATAL_FAILURE(keys("space"));
    EXPECT_TRUE(cursor().isPicked());
    EXPECT_EQ(m_puzzle->getCurrentTouchedBlockTag(), m_puzzle->getTag(c.x, c.y)) << "held as a finger holds it";
    ASSERT_NO_FATAL_FAILURE(keys(c.arrow));
    EXPECT_FALSE(cursor().isPicked());
    ASSERT_TRUE(settle());
    EXPECT_EQ(m_puzzle->getRemainMove(), c.counts ? 19 : 20);
    if (!c.counts) {
        EXPECT_EQ(block(c.x, c.y), picked) << "slid back to its cell";
    }
    EXPECT_EQ(m_puzzle->getCurrentTouchedBlockTag(), 0);
    expectBoardConsistent();
}

INSTANTIATE_TEST_SUITE_P(Picks, BoardKeysSwap, ::testing::ValuesIn(kPickCases),
                         [](const ::testing::TestParamInfo<PickCase>& info) { return std::to_string(info.param.id); });

TEST_F(BoardKeysTest, APickIsRefusedWhereAFingerWouldBe)
{
    // A caged pig cannot be dragged, nor picked.
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, with(kLineBoard, {{3, 3, "3c"}})));
    ASSERT_TRUE(settle());
    ASSERT_NO_FATAL_FAILURE(keys("return return"));
    EXPECT_FALSE(cursor().isPicked());
    EXPECT_EQ(m_puzzle->getCurrentTouchedBlockTag(), 0);
}

TEST_F(BoardKeysTest, EscapeDropsAPickBeforeItPausesAndTheMouseHidesTheCursor)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, kLineBoard));
    ASSERT_TRUE(settle());
    ASSERT_NO_FATAL_FAILURE(keys("return return"));
    ASSERT_TRUE(cursor().isPicked());
    ASSERT_NO_FATAL_FAILURE(keys("escape"));
    EXPECT_FALSE(cursor().isPicked());
    EXPECT_FALSE(m_puzzle->isPaused()) << "the first Escape only drops the pig";
    EXPECT_EQ(m_puzzle->getCurrentTouchedBlockTag(), 0);
    ASSERT_NO_FATAL_FAILURE(keys("escape"));
    run(0.6);
    EXPECT_TRUE(m_puzzle->isPaused());
    EXPECT_TRUE(onScreen(PuzzleScene::kTagMenuFrame));
    ASSERT_NO_FATAL_FAILURE(keys("escape")); // resume
    run(0.6);
    ASSERT_FALSE(m_puzzle->isPaused());

    // A pick dropped by the mouse: the mouse's own drag then works as ever.
    ASSERT_NO_FATAL_FAILURE(keys("return"));
    ASSERT_TRUE(cursor().isPicked());
    drag(2, 2, 2, 3);
    EXPECT_FALSE(cursor().isShown());
    EXPECT_FALSE(cursor().isPicked());
    ASSERT_TRUE(settle());
    EXPECT_EQ(m_puzzle->getRemainMove(), 19);
    EXPECT_EQ(taptest::findVisible(m_puzzle->getBoardLayer(), BoardKeys::kTagCursor), nullptr);
    EXPECT_EQ(dumpText().find("\"cursor\""), std::string::npos);
}

TEST_F(BoardKeysTest, AStagePlayedByKeysAloneIsCleared)
{
    StageRow row;
    row.moves = 30;
    ASSERT_NO_FATAL_FAILURE(writeStage(row, kPlayable));
    ASSERT_NO_FATAL_FAILURE(exec("UPDATE stage SET min_score = 3000"));
    engine::UserDefault::getInstance()->setIntegerForKey("stage_no", row.no);
    ASSERT_NO_FATAL_FAILURE(startScene(false, 0));
    ASSERT_TRUE(settle());
    // The greedy player of the simulator chooses; the keys carry its moves out.
    StagePlayer player(StagePlayer::Kind::Greedy, 7, StagePlayer::Goal{});
    ASSERT_NO_FATAL_FAILURE(keys("return"));
    int moves = 0;
    while (moves < row.moves && !m_puzzle->isCleared() && !m_puzzle->isGameOver()) {
        std::optional<StagePlayer::Move> move = player.choose(*m_puzzle);
        ASSERT_TRUE(move) << "the board offers no move after " << moves;
        int before = m_puzzle->getRemainMove();
        ASSERT_NO_FATAL_FAILURE(walkTo(move->x1, move->y1));
        ASSERT_NO_FATAL_FAILURE(keys("return"));
        ASSERT_TRUE(cursor().isPicked()) << "move " << moves;
        ASSERT_NO_FATAL_FAILURE(keys(move->x2 > move->x1       ? "right"
                                         : move->x2 < move->x1 ? "left"
                                         : move->y2 > move->y1 ? "up"
                                                               : "down"));
        ++moves;
        ASSERT_TRUE(settle());
        if (!m_puzzle->isCleared()) {
            ASSERT_EQ(m_puzzle->getRemainMove(), before - 1) << "move " << moves << " counted as a swap";
        }
    }
    EXPECT_TRUE(framewait::runUntil("the stage to clear", 20, [&] { return m_puzzle->isCleared(); }, {.step = 0.1}))
        << "score " << m_puzzle->getScore() << " after " << moves << " moves";
    EXPECT_GE(moves, 3) << "3000 points take several swaps";
}
