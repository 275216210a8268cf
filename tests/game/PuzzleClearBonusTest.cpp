// The clear bonus on a stand-in scene: which pig a match is made from and which two neighbours take its kind, a change
// that makes no line tried again, a board without a match ending the phase, and the order of each step's choices.
#include "Classes/PuzzleClearBonus.h"

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/BlockSprite.h"
#include "Classes/PuzzleBoard.h"
#include "Classes/PuzzleHud.h"
#include "Classes/PuzzleTurn.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

#include "tests/game/PlayFlowFixture.h"

namespace {

// A scene with the moves label and a board dealt from a picture; every call the bonus makes is noted.
class FakeBonusHost : public PuzzleClearBonusHost {
public:
    // The moves label is a direct child of the node popupParent() returns, under kTagMoveLabel, so
    // it can be found by tag from there. It opens at "2", and a test that expects "0" later proves
    // that the text was rewritten.
    FakeBonusHost()
    {
        m_scene = engine::Scene::create();
        m_background = engine::Node::create();
        m_scene->addChild(m_background.get());
        m_moves = engine::Label::create("2", "Helvetica", 20);
        m_background->addChild(m_moves.get(), 1, PuzzleHudTags::kTagMoveLabel);
        m_boardLayer = engine::Layer::create();
        m_background->addChild(m_boardLayer.get());
        // The board is handed a plain pointer; m_boardLayer and the background hold the references
        // that keep the layer alive while the host stands.
        board.setBlockLayer(m_boardLayer.get());
        engine::Director::getInstance()->runWithScene(m_scene);
        engine::Director::getInstance()->tick(0);
    }

    // Rows from the top (y = 6): "1".."7" pig kinds 0..6, "U" poop, "." no block.
    void deal(const std::string& picture)
    {
        std::istringstream rows(picture);
        std::string row;
        // A picture may be shorter than the board. Rows it lacks, and columns a short row lacks,
        // are left as they were, so a two-row picture fills y = 6 and y = 5 and nothing below.
        for (int y = PuzzleBoard::kSize - 1; y >= 0 && std::getline(rows, row); y--) {
            std::istringstream tokens(row);
            std::string token;
            for (int x = 0; x < PuzzleBoard::kSize && tokens >> token; x++) {
                if (token == ".")
                    continue;
                // The digit is one above the kind: "3" gives '3' - '1' = 2. Poop has no digit and
                // starts as kBlockPig1 before it is turned below.
                auto pig = BlockSprite::createWithBlockType(token == "U" ? kBlockPig1 : kBlock(token[0] - '1'));
                if (token == "U") {
                    // Poop is a pig turned, as the stage's set-up turns it.
                    pig->setBlockType(kBlockUnchi);
                    pig->setNextBlockType(kBlockUnchi);
                    pig->setDisplayFrameName("unchi.png");
                }
                // The cell and the sprite get the same tag, which ties the block drawn on the
                // layer to its place on the board. Setting one without the other would leave them
                // disagreeing.
                board.cell(x, y) = PuzzleBoard::tagOf(x, y);
                m_boardLayer->addChild(pig.get(), 5, PuzzleBoard::tagOf(x, y));
            }
        }
    }

    // The board in the picture's notation.
    std::string picture() const
    {
        std::string out;
        for (int y = PuzzleBoard::kSize - 1; y >= 0; y--) {
            for (int x = 0; x < PuzzleBoard::kSize; x++) {
                BlockSprite* b = board.blockAt(x, y);
                // The inverse of deal(): kind 0 is written as "1" again. A row has single spaces
                // between cells, none at its end, and closes with a newline, so an expected
                // picture must be spelled exactly that way to compare equal.
                out += !b ? "." : b->getBlockType() == kBlockUnchi ? "U" : std::to_string(b->getBlockType() + 1);
                out += x < PuzzleBoard::kSize - 1 ? " " : "\n";
            }
        }
        return out;
    }

    void recordStageEnd(const std::string& call) override { calls.push_back(call); }
    bool scanSameTypeBlock() override
    {
        calls.push_back("scan");
        // The answer is read before the erase, which shifts the next one to the front. With
        // {false, true} the first scan says no, the second yes, and later ones yes because the
        // list is empty. The board itself is not looked at.
        bool found = lines.empty() || lines.front();
        if (!lines.empty())
            lines.erase(lines.begin());
        return found;
    }
    // Removal is noted but not carried out, so the blocks stay and picture() still shows what the
    // bonus changed.
    void removeBlock(float) override { calls.push_back("removeBlock"); }
    bool doClearBonusSP() override
    {
        calls.push_back("doClearBonusSP");
        return specialFires;
    }
    void spendMove() override
    {
        // The move is really taken from the turn as well as noted, so a test can check both the
        // call and the count that remains.
        calls.push_back("spendMove");
        turn.spendMove();
    }
    void showClearPopup(bool) override { calls.push_back("showClearPopup"); }
    int blockKindCount() const override { return kinds; }
    engine::Node* popupParent() const override { return m_background.get(); }

    std::string movesLabel() const { return m_moves->getString(); }

    PuzzleBoard board;
    PuzzleTurn turn;
    int kinds = 1;
    bool specialFires = false;
    std::vector<bool> lines; // what the scans answer in turn; true once they run out
    std::vector<std::string> calls;

private:
    engine::RefPtr<engine::Scene> m_scene;
    engine::RefPtr<engine::Node> m_background;
    engine::RefPtr<engine::Label> m_moves;
    engine::RefPtr<engine::Layer> m_boardLayer;
};

// Drives a real PuzzleClearBonus, board and turn against the fake host. A test deals a board,
// scripts the answers of the scans and specials, calls the bonus, lets a little time run, and
// compares the noted calls and the picture.
class PuzzleClearBonusTest : public boardtest::PlayFlowTest {
public:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PlayFlowTest::SetUp());
        // A fixed seed makes choices drawn from the drand48 family the same in every run, so a
        // failure can be repeated.
        srand48(7);
        m_host = std::make_unique<FakeBonusHost>();
        // The last argument agrees with the "2" the moves label opens with.
        m_host->turn.setLimits(false, 0, 2);
        m_bonus = new PuzzleClearBonus(*m_host, m_host->board, m_host->turn);
    }
    void TearDown() override
    {
        // The bonus is let go before the host, because it was built on references to the host and
        // to the board and turn inside it. The base fixture, set up first, is taken down last.
        m_bonus = nullptr;
        m_host.reset();
        PlayFlowTest::TearDown();
    }

    std::unique_ptr<FakeBonusHost> m_host;
    engine::RefPtr<PuzzleClearBonus> m_bonus;
};

using Calls = std::vector<std::string>;

// Only kind 0 ("1") is dealt on the stage, so the match can only be made from a "1".
const char* const kRows = "2 3 2 3 2 3 2\n"
                          "3 2 3 2 3 2 3\n"
                          "2 3 2 3 2 3 2\n";
// The rows under the middle one, y = 2 to 0. Like those above they hold no "1" and no three alike
// in a line, so the middle row alone decides which pig can start a match.
const char* const kLowRows = "2 3 2 3 2 3 2\n"
                             "3 2 3 2 3 2 3\n"
                             "2 3 2 3 2 3 2\n";

// The name goes into the failure trace and has no part in the check.
struct ChoiceCase {
    const char* name;
    std::string row3; // the middle row, y = 3
    // The middle row after the match; the six other rows are expected back unchanged.
    std::string after;
};

// Columns count from 0. A "1" at x = 2 changes x = 3 and 4; at x = 5 only one cell is left on the
// right, so x = 4 and 6 change; at x = 6 it is x = 4 and 5. In the last row the "1" at x = 0 has a
// hole at x = 1, so the one at x = 3 is used and changes x = 4 and 5.
const ChoiceCase kChoiceCases[] = {
    {"room on the right: the two to the right", "3 2 1 2 3 2 3", "3 2 1 1 1 2 3"},
    {"one cell to the right: one on each side", "3 2 3 2 2 1 3", "3 2 3 2 1 1 1"},
    {"at the right edge: the two to the left", "3 2 3 2 3 2 1", "3 2 3 2 1 1 1"},
    {"a partner of any kind, poop too", "3 2 1 U 3 2 3", "3 2 1 1 1 2 3"},
    {"a partner cell without a block: another pig", "1 . 2 1 3 2 3", "1 . 2 1 1 1 3"},
};

class PuzzleClearBonusChoice : public PuzzleClearBonusTest, public ::testing::WithParamInterface<ChoiceCase> { };

} // namespace

TEST_P(PuzzleClearBonusChoice, ThePigGivesItsKindToTwoNeighboursInItsRow)
{
    const ChoiceCase& c = GetParam();
    SCOPED_TRACE(c.name);
    // Three rows, the row of the case and three more make the seven of the board, which puts the
    // case at y = 3.
    m_host->deal(std::string(kRows) + c.row3 + "\n" + kLowRows);
    m_bonus->doClearBonus();
    // Compared before any time runs: the neighbours must have their new kind when doClearBonus()
    // returns, while the removal is looked for after the run below.
    EXPECT_EQ(m_host->picture(), std::string(kRows) + c.after + "\n" + kLowRows);
    run(0.1);
    EXPECT_EQ(m_host->calls, (Calls{"doClearBonus", "scan", "removeBlock"})) << "the match is removed once shown";
}

INSTANTIATE_TEST_SUITE_P(Rows, PuzzleClearBonusChoice, ::testing::ValuesIn(kChoiceCases));

TEST_F(PuzzleClearBonusTest, AChangeThatMakesNoLineIsFollowedByAnotherMatch)
{
    m_host->deal(std::string(kRows) + "3 2 1 2 3 2 3\n" + kLowRows);
    // The scripted scan denies the first line although the board then reads "3 2 1 1 1 2 3". The
    // retry still finds pigs of kind 0 to start from, and the second answer lets the removal go
    // ahead.
    m_host->lines = {false, true};
    m_bonus->doClearBonus();
    run(0.1);
    EXPECT_EQ(m_host->calls, (Calls{"doClearBonus", "scan", "doClearBonus", "scan", "removeBlock"}));
}

namespace {

struct EndCase {
    bool specialFires;
    Calls calls;
};

// Neither list has a "scan" or "removeBlock", since no match is made. The result popup is expected
// only when doClearBonusSP() answers false; a special that fires ends the list there.
const EndCase kEndCases[] = {{false, {"doClearBonus", "doClearBonusSP", "showClearPopup"}},
                             {true, {"doClearBonus", "doClearBonusSP"}}};

class PuzzleClearBonusEnd : public PuzzleClearBonusTest, public ::testing::WithParamInterface<EndCase> { };

} // namespace

TEST_P(PuzzleClearBonusEnd, ABoardWithoutAMatchEndsTheMovesThenTheSpecialsOrTheResult)
{
    const EndCase& c = GetParam();
    m_host->specialFires = c.specialFires;
    // Every "1" has a hole beside it, or stands at an edge with one: no pig has two blocks in a row beside it.
    m_host->deal(". 1 . . 1 . 1\n"
                 "1 . 1 . . 1 .\n");
    // The board is read back instead of reusing the literal, because picture() writes all seven
    // rows and the literal has two.
    std::string dealt = m_host->picture();
    m_bonus->doClearBonus();
    // No time is run here, so these calls must have been made by the time doClearBonus() returns.
    EXPECT_EQ(m_host->calls, c.calls);
    EXPECT_EQ(m_host->picture(), dealt);
    EXPECT_EQ(m_host->turn.remainMove(), 0) << "the moves left lapse";
    EXPECT_EQ(m_host->movesLabel(), "0");
}

INSTANTIATE_TEST_SUITE_P(Specials, PuzzleClearBonusEnd, ::testing::ValuesIn(kEndCases));

namespace {

// One entry into the phase: the state it starts from, the calls it must make in order, and the
// moves it must leave.
struct StepCase {
    const char* name;
    bool first; // the phase's start, as the banner leaves, or a later rest of the board
    int movesLeft;
    bool specialFires;
    Calls calls;
    int movesAfter;
};

// At the start, moves left give a match without spendMove and without asking for specials, so 2
// stays 2 even with a special ready. At a later rest the special is asked first: if it fires the
// step stops and 2 stays 2; if not, one move is spent before the match and 2 becomes 1. With no
// moves, both entries go to the specials and then, if none fires, to the popup.
const StepCase kStepCases[] = {
    {"first, with moves: a match for nothing", true, 2, true, {"doClearBonus", "scan", "removeBlock"}, 2},
    {"first, no moves, a special", true, 0, true, {"doClearBonusSP"}, 0},
    {"first, no moves, no special", true, 0, false, {"doClearBonusSP", "showClearPopup"}, 0},
    {"later, a special fires before any move", false, 2, true, {"doClearBonusSP"}, 2},
    {"later, with moves: one is spent on a match",
     false,
     2,
     false,
     {"doClearBonusSP", "spendMove", "doClearBonus", "scan", "removeBlock"},
     1},
    {"later, no moves, no special", false, 0, false, {"doClearBonusSP", "showClearPopup"}, 0},
};

class PuzzleClearBonusStep : public PuzzleClearBonusTest, public ::testing::WithParamInterface<StepCase> { };

} // namespace

TEST_P(PuzzleClearBonusStep, SpecialsFireFirstThenMovesBecomeMatchesThenTheResult)
{
    const StepCase& c = GetParam();
    SCOPED_TRACE(c.name);
    // The middle row offers a "1" with room on its right, so a match can be made in each case and
    // the outcome rests on the moves and the specials alone.
    m_host->deal(std::string(kRows) + "3 2 1 2 3 2 3\n" + kLowRows);
    // Replaces the limit from SetUp, so the count must be set before the phase is entered.
    m_host->turn.setRemainMove(c.movesLeft);
    m_host->specialFires = c.specialFires;
    // The two entry points differ in what comes first: the start looks at the moves, the later
    // step at the specials.
    if (c.first) {
        m_bonus->startClearBonusPhase();
    } else {
        m_bonus->runClearBonusStep();
    }
    run(0.1);
    EXPECT_EQ(m_host->calls, c.calls);
    EXPECT_EQ(m_host->turn.remainMove(), c.movesAfter);
}

INSTANTIATE_TEST_SUITE_P(Steps, PuzzleClearBonusStep, ::testing::ValuesIn(kStepCases));
