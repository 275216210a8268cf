// The clear of a stage on the real scene: the rewards booked at once, the banner's timing, and the bonus matches that
// turn the moves left into score.
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/ModalLayer.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/UserDefault.h"

#include "tests/FrameWait.h"
#include "tests/game/BoardFixture.h"
#include "tests/game/BoardProbe.h"

using namespace boardtest;

namespace {

// Dragging (3, 0) onto (2, 0) makes a row of three that frees the cage at (0, 0): a cage stage's goal in one move.
const std::vector<Put> kCageLine = {{0, 0, "1c"}, {1, 0, "1"}, {3, 0, "1"}};
// The same row without the cage, for a stage judged by its score.
const std::vector<Put> kPlainLine = {{0, 0, "1"}, {1, 0, "1"}, {3, 0, "1"}};

// Goes into the stage row as its first-clear reward and into the booking cases as the expected
// gain, so both sides change together: a balance of 1000 must end at 1150.
constexpr int kBonusPoint = 150;

// Drives one real stage from its start to its result. A test first writes the stage and starts the
// scene, then makes the clearing swap, then runs frames until the recorded calls show the wanted
// step. The recorded call list is what tells the steps apart, since the clear, the bonus and the
// result follow by themselves.
class ClearTest : public BoardTest {
public:
    // Starts the stage with a target of 100 and a first-clear reward of kBonusPoint.
    void startEasyStage(const StageRow& row, const std::vector<Put>& puts)
    {
        // The row must exist before the UPDATE below, which has no WHERE and so changes whatever
        // stages are in the table. The wrapper is needed because a fatal failure inside a helper
        // ends just that helper.
        ASSERT_NO_FATAL_FAILURE(writeStage(row, with(kDiagonals, puts)));
        ASSERT_NO_FATAL_FAILURE(exec("UPDATE stage SET min_score = 100, bonus_point = " + std::to_string(kBonusPoint)));
        engine::UserDefault::getInstance()->setIntegerForKey("stage_no", row.no);
        ASSERT_NO_FATAL_FAILURE(startScene(false, 0));
    }

    // Step names in the order they ran, for example doClear, doClearBonus, showClearPopup when one
    // bonus match was played.
    const std::vector<std::string>& calls() const { return m_puzzle->getStageEndCalls(); }

    int countOf(const std::string& call) const
    {
        return static_cast<int>(std::count(calls().begin(), calls().end(), call));
    }

    bool hasCall(const std::string& call) const { return countOf(call) > 0; }

    // Plays the goal's swap and runs to the frame of the clear.
    ::testing::AssertionResult clearWithOneSwap()
    {
        // Fits both kCageLine and kPlainLine, which leave (2, 0) free for the block from (3, 0).
        // The clear comes some frames after the drag, hence the wait.
        drag(3, 0, 2, 0);
        return framewait::runUntil("the stage to clear", 60, [&] { return m_puzzle->isCleared(); });
    }

    // Runs frame by frame until the result is called (at most 30 s of game time).
    ::testing::AssertionResult runUntilResult()
    {
        return framewait::runUntil("the result", 30, [&] { return hasCall("showClearPopup"); });
    }

    engine::Node* background() const { return m_puzzle->getChildByTag(PuzzleScene::kTagBackground); }

    std::string movesLabel() const
    {
        // A missing child and a child of another type both give a null cast, so the caller sees an
        // empty text and a failed comparison instead of a crash.
        auto* label = dynamic_cast<engine::Label*>(background()->getChildByTag(PuzzleScene::kTagMoveLabel));
        return label ? label->getString() : "";
    }

    // The stage-cleared banner's frame (the child of the modal layer that carries its text), or null.
    engine::Node* bannerFrame() const
    {
        // Searches three levels: modal layers on the background, their frames, and the frames'
        // texts. The exact text singles out the banner among modal layers, and the text's parent
        // is returned because that is the node whose position the tests follow.
        for (const auto& child : background()->getChildren()) {
            if (!dynamic_cast<ModalLayer*>(child.get())) {
                continue;
            }
            for (const auto& frame : child->getChildren()) {
                for (const auto& text : frame->getChildren()) {
                    auto* label = dynamic_cast<engine::Label*>(text.get());
                    if (label && label->getString() == "关卡通过！！") {
                        return frame.get();
                    }
                }
            }
        }
        return nullptr;
    }

    engine::Point onScreen(engine::Node* node) const
    {
        // A position is relative to the parent, so the parent converts it. The node must therefore
        // still be attached when this is called.
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    // Creates the player tables the way the first start does, for the rewards written at a clear.
    void createUserTables()
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((m_dir + "/app.db").c_str(), &db), SQLITE_OK);
        const char* sql =
            "CREATE TABLE IF NOT EXISTS user_clear_item(no integer not null primary key,world_no integer,area_no "
            "integer, "
            "stage_no integer);"
            "CREATE TABLE IF NOT EXISTS user_score(no integer not null primary key,world_no integer, area_no integer, "
            "stage_no integer, score integer, is_upload integer);";
        // A non-fatal check, so that the close below still runs when the SQL fails.
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    int clearItemRows(int stage) const
    {
        sqlite3* db = nullptr;
        // Stays -1 when the database cannot be opened or queried, which keeps a failed read apart
        // from a true count of 0.
        int rows = -1;
        if (sqlite3_open((m_dir + "/app.db").c_str(), &db) == SQLITE_OK) {
            sqlite3_stmt* query = nullptr;
            std::string sql = "SELECT count(*) FROM user_clear_item WHERE world_no=1 AND area_no=1 AND stage_no=" +
                std::to_string(stage);
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr) == SQLITE_OK &&
                sqlite3_step(query) == SQLITE_ROW) {
                rows = sqlite3_column_int(query, 0);
            }
            // Reached after a failed prepare as well; the handle is null then and finalizing it
            // does nothing.
            sqlite3_finalize(query);
        }
        sqlite3_close(db);
        return rows;
    }
};

} // namespace

namespace {

// One stage and the bonus it must give. With clearMethod 2, n moves left after the clear give n +
// 1 matches, and none when n is 0: 3 moves less the clearing swap leave 2, so 3 matches start with
// the label at 2, 1 and 0.
struct BonusCase {
    int id;
    int clearMethod;
    int moves;
    int time;
    int bonusMatches;
    std::vector<std::string> movesLabels; // the label as each bonus match starts
};

const BonusCase kBonusCases[] = {
    {1, 2, 3, 0, 3, {"2", "1", "0"}}, // cage stage cleared with 2 moves left
    {2, 2, 2, 0, 2, {"1", "0"}},
    {3, 2, 1, 0, 0, {}},  // cleared with its last move
    {4, 1, 2, 0, 0, {}},  // a score stage is judged only when its moves are spent
    {5, 2, 0, 30, 0, {}}, // a timed stage has no moves to turn into matches
};

class ClearBonus : public ClearTest, public ::testing::WithParamInterface<BonusCase> { };

} // namespace

TEST_P(ClearBonus, MovesLeftBecomeOneBonusMatchMoreThanTheirNumberOnlyOnTaskStages)
{
    const BonusCase& c = GetParam();
    SCOPED_TRACE(c.id);
    StageRow row;
    row.clearMethod = c.clearMethod;
    row.moves = c.moves;
    row.time = c.time;
    // The cage is the goal for clearMethod 2; the score stage gets the same row without it, so one
    // drag serves both.
    ASSERT_NO_FATAL_FAILURE(startEasyStage(row, c.clearMethod == 2 ? kCageLine : kPlainLine));
    drag(3, 0, 2, 0);
    ASSERT_TRUE(settle());
    // Case 4 has 2 moves. The first already scores but leaves one, so the stage stays open, and
    // the second has to be searched for because the first has changed the board.
    if (c.clearMethod == 1) {
        EXPECT_FALSE(m_puzzle->isCleared()) << "a move is left";
        int x1, y1, x2, y2;
        ASSERT_TRUE(findMove(*this, x1, y1, x2, y2));
        drag(x1, y1, x2, y2);
        ASSERT_TRUE(settle());
    }
    ASSERT_TRUE(m_puzzle->isCleared());
    // Score and clock are taken before the bonus runs, as the baseline for the checks after the
    // result.
    int scoreAtClear = m_puzzle->getScore();
    int timeAtClear = m_puzzle->getRemainTime();

    std::vector<std::string> labels;
    // At most 1800 frames of 1/60 s, which is 30 s of game time. Running out of frames is caught
    // by the check after the loop.
    for (int i = 0; i < 30 * 60 && !hasCall("showClearPopup"); i++) {
        // Entries from this index on were added by the frame just run, so the label is read in the
        // same frame in which its match starts. Reading it later could show the value of a
        // following match.
        size_t before = calls().size();
        run(1.0 / 60);
        for (size_t k = before; k < calls().size(); k++) {
            if (calls()[k] == "doClearBonus") {
                labels.push_back(movesLabel());
            }
        }
    }
    ASSERT_TRUE(hasCall("showClearPopup"));
    EXPECT_EQ(countOf("doClearBonus"), c.bonusMatches);
    // Compares order as well as content, so a label that skips or repeats a number fails even when
    // the count is right.
    EXPECT_EQ(labels, c.movesLabels);
    // Every bonus match removes at least three pigs at 100 or more each.
    EXPECT_GE(m_puzzle->getScore() - scoreAtClear, 300 * c.bonusMatches);
    // Without a bonus the score must not move at all; with one, the moves left must be used up to
    // the last.
    if (c.bonusMatches == 0) {
        EXPECT_EQ(m_puzzle->getScore(), scoreAtClear);
    } else {
        EXPECT_EQ(m_puzzle->getRemainMove(), 0);
    }
    EXPECT_EQ(m_puzzle->getRemainTime(), timeAtClear) << "the clock stops at the clear";
    ASSERT_TRUE(settle());
    expectBoardConsistent();
    expectBoardFull();
}

INSTANTIATE_TEST_SUITE_P(Stages, ClearBonus, ::testing::ValuesIn(kBonusCases));

namespace {

// The number of moves decides what follows the banner: 1 is spent by the clearing swap, so the
// result comes next, while 2 leave one over and lead to the bonus.
struct BannerCase {
    int moves;
    const char* after; // the call made as the banner goes
};

const BannerCase kBannerCases[] = {{1, "showClearPopup"}, {2, "doClearBonus"}};

class ClearBanner : public ClearTest, public ::testing::WithParamInterface<BannerCase> { };

} // namespace

// Follows one banner along a running clock that starts at the clear. The checks fall at 0.55,
// 2.45, 2.95 and 3.05 s, so the runs between them depend on each other and cannot be changed
// singly.
TEST_P(ClearBanner, BannerSlidesInStaysTwoSecondsAndLeavesBeforeTheBonusOrTheResult)
{
    const BannerCase& c = GetParam();
    SCOPED_TRACE(c.moves);
    StageRow row;
    row.clearMethod = 2;
    row.moves = c.moves;
    ASSERT_NO_FATAL_FAILURE(startEasyStage(row, kCageLine));
    ASSERT_TRUE(clearWithOneSwap());
    // Holds a reference of its own, so the frame can still be asked for its parent after the scene
    // has dropped it.
    engine::RefPtr<engine::Node> frame(bannerFrame());
    ASSERT_NE(frame, nullptr) << "the banner shows at the clear";
    engine::Size win = engine::Director::getInstance()->getWinSize();
    EXPECT_GT(onScreen(frame).y, win.height) << "it starts above the screen";
    EXPECT_FALSE(touchBegin(4, 4)) << "a cleared board takes no touch";
    touchEnd();

    run(0.55);
    EXPECT_NEAR(onScreen(frame).x, win.width / 2, 0.5);
    EXPECT_NEAR(onScreen(frame).y, win.height / 2, 0.5) << "it rests at the centre";
    // Now 2.45 s after the clear, with the banner still at rest.
    run(1.9);
    EXPECT_NEAR(onScreen(frame).y, win.height / 2, 0.5) << "it stays two seconds";
    EXPECT_EQ(calls(), std::vector<std::string>{"doClear"});
    // At 2.95 s the list still holds just the clear; the step that follows has to come within the
    // next 0.1 s.
    run(0.5);
    EXPECT_EQ(calls(), std::vector<std::string>{"doClear"}) << "nothing follows before the banner has gone";
    run(0.1);
    EXPECT_EQ(calls(), (std::vector<std::string>{"doClear", c.after}));
    EXPECT_EQ(bannerFrame(), nullptr);
    EXPECT_EQ(frame->getParent(), nullptr) << "the banner is removed";
}

INSTANTIATE_TEST_SUITE_P(Methods, ClearBanner, ::testing::ValuesIn(kBannerCases));

// Flagged blocks normally shrink for 0.5 s; a quarter of that is 0.125 s. The test catches a block
// as it is flagged and looks at it again after a time between the two.
TEST_F(ClearTest, BonusMatchesShrinkAtAQuarterOfThePlayTime)
{
    StageRow row;
    row.clearMethod = 2;
    row.moves = 2;
    ASSERT_NO_FATAL_FAILURE(startEasyStage(row, kCageLine));
    ASSERT_TRUE(clearWithOneSwap());
    ASSERT_TRUE(framewait::runUntil("the clear bonus", 5, [&] { return hasCall("doClearBonus"); }));
    // Keeps the block alive after the board lets go of it, so its parent can be checked at the
    // end.
    engine::RefPtr<BlockSprite> flagged;
    auto findFlagged = [&] {
        for (PositionIndex c : PuzzleBoard::grid()) {
            // The first flagged block found is kept, as later calls no longer replace it. Empty
            // cells give null and are passed over.
            if (!flagged && block(c.x, c.y) && block(c.x, c.y)->isRemove()) {
                flagged = block(c.x, c.y);
            }
        }
        return flagged != nullptr;
    };
    // This frame and the 29 allowed below make 30, so the match must be flagged within half a
    // second of the bonus starting.
    run(1.0 / 60);
    ASSERT_TRUE(framewait::runUntil("the bonus match to be removed", 29.0 / 60, findFlagged));
    // Longer than 0.125 s and shorter than 0.5 s: at the normal pace the block would still be on
    // the board here.
    run(0.2);
    EXPECT_EQ(flagged->getParent(), nullptr) << "0.125 s to shrink, not 0.5";
}

namespace {

// What the player had before the clear and what the clear must add. Points depend on scoredBefore
// alone, the item on hasItem and ownedBefore.
struct BookingCase {
    int id;
    bool hasItem;
    bool ownedBefore;
    bool scoredBefore;
    int clearStageBefore;
    int points; // added to the balance
    // True when an item is still to be had or the stage has no score yet. Case 3 has it with 0
    // points, for the item alone; case 5 has neither.
    bool reward;
    // The larger of the earlier progress and this stage's number 10: 9 becomes 10, while 20 stays
    // 20.
    int clearStageAfter;
};

const BookingCase kBookingCases[] = {{1, true, false, false, 9, kBonusPoint, true, 10},
                                     {2, true, true, true, 20, 0, false, 20}, // a replay of an old stage closes nothing
                                     {3, true, false, true, 10, 0, true, 10}, // the item still comes on a later clear
                                     {4, false, false, false, 0, kBonusPoint, true, 10},
                                     {5, false, false, true, 3, 0, false, 10}};

class ClearBooking : public ClearTest, public ::testing::WithParamInterface<BookingCase> { };

} // namespace

TEST_P(ClearBooking, ClearBooksTheClearItemFirstClearPointsAndProgressOnce)
{
    const BookingCase& c = GetParam();
    SCOPED_TRACE(c.id);
    // The tables come first, because the earlier item and score of some cases are written before
    // the stage starts.
    ASSERT_NO_FATAL_FAILURE(createUserTables());
    if (c.hasItem) {
        ASSERT_NO_FATAL_FAILURE(
            exec("CREATE TABLE clear_item(no integer primary key, world_no integer, area_no integer, stage_no integer, "
                 "kind integer, name text, detail text)"));
        // Placed on world 1, area 1, stage 10, the same three numbers the checks below ask for.
        ASSERT_NO_FATAL_FAILURE(exec("INSERT INTO clear_item VALUES(4, 1, 1, 10, 1, 'bell', '')"));
    }
    if (c.ownedBefore) {
        Util::setUserClearItem(1, 1, 10, true);
    }
    if (c.scoredBefore) {
        ASSERT_TRUE(Util::setUserScore(1, 1, 10, 5000));
    }
    engine::UserDefault::getInstance()->setIntegerForKey("clear_stage", c.clearStageBefore);
    Util::setPoint(1000);
    StageRow row;
    row.clearMethod = 2;
    // A single move leaves nothing for a bonus, so the banner leads straight to the result.
    row.moves = 1;
    ASSERT_NO_FATAL_FAILURE(startEasyStage(row, kCageLine));
    ASSERT_TRUE(clearWithOneSwap());
    // Everything is booked with the final score: a stop during the banner leaves the stage as it was.
    EXPECT_EQ(Util::getPoint(), 1000) << "the points wait for the stored score";
    // During the banner, item and progress must still read as they were set up, although the
    // reward is already known to be due.
    EXPECT_EQ(Util::isUserClearItem(1, 1, 10), c.ownedBefore);
    EXPECT_EQ(Util::getClearStageNo(), c.clearStageBefore);
    EXPECT_EQ(m_puzzle->hasClearReward(), c.reward);
    ASSERT_TRUE(runUntilResult());
    EXPECT_EQ(Util::isUserClearItem(1, 1, 10), c.hasItem);
    EXPECT_EQ(clearItemRows(10), c.hasItem ? 1 : 0) << "owned once, never twice";
    EXPECT_EQ(Util::getClearStageNo(), c.clearStageAfter);
    EXPECT_EQ(Util::getPoint(), 1000 + c.points) << "paid with the score";
    EXPECT_GT(Util::getUserScore(1, 1, 10), 0);
    // Called by hand a second time, to show that payment is not tied to building the popup: case 1
    // stays at 1150.
    m_puzzle->showClearPopup(false);
    EXPECT_EQ(Util::getPoint(), 1000 + c.points) << "a rebuilt result pays nothing";
}

INSTANTIATE_TEST_SUITE_P(Bookings, ClearBooking, ::testing::ValuesIn(kBookingCases));

namespace {

// Starting takes one life and the clear gives one back if fewer than five remain: 5 goes to 4 and
// returns to 5, while 6 goes to 5 and stays there.
struct LifeCase {
    int before; // lives before the stage starts
    int after;  // lives once the result shows
};

const LifeCase kLifeCases[] = {{5, 5}, {3, 3}, {1, 1}, {6, 5}};

class ClearLife : public ClearTest, public ::testing::WithParamInterface<LifeCase> { };

} // namespace

TEST_P(ClearLife, ClearReturnsTheStartsLifeOnlyBelowFive)
{
    const LifeCase& c = GetParam();
    SCOPED_TRACE(c.before);
    ASSERT_NO_FATAL_FAILURE(createUserTables());
    // Set before the scene starts, since the start is what takes the life.
    Util::setLife(c.before);
    StageRow row;
    row.clearMethod = 2;
    row.moves = 1;
    ASSERT_NO_FATAL_FAILURE(startEasyStage(row, kCageLine));
    EXPECT_EQ(Util::getLife(), c.before - 1) << "starting takes one";
    ASSERT_TRUE(clearWithOneSwap());
    EXPECT_EQ(Util::getLife(), c.before - 1) << "given back with the result, not before";
    ASSERT_TRUE(runUntilResult());
    EXPECT_EQ(Util::getLife(), c.after);
    m_puzzle->showClearPopup(false);
    EXPECT_EQ(Util::getLife(), c.after) << "refunded once";
}

INSTANTIATE_TEST_SUITE_P(Lives, ClearLife, ::testing::ValuesIn(kLifeCases));

// Repeats the steps of startEasyStage with a picture of its own, because that helper lays its
// blocks over kDiagonals. Two moves are left at the clear, yet one bonus call is enough to find no
// match and end the bonus.
TEST_F(ClearTest, BoardWithoutRoomForABonusMatchEndsTheBonusAndShowsTheResult)
{
    // Only columns 0, 3 and 6 are played: no pig has two blocks beside it in its row.
    const char* picture = "4 # # 4 # # 4\n"
                          "5 # # 5 # # 5\n"
                          "3 # # 3 # # 3\n"
                          "1 # # 4 # # 4\n"
                          "3 # # 5 # # 5\n"
                          "1 # # 3 # # 3\n"
                          "1c # # 4 # # 4\n";
    StageRow row;
    row.clearMethod = 2;
    row.moves = 3;
    ASSERT_NO_FATAL_FAILURE(writeStage(row, picture));
    ASSERT_NO_FATAL_FAILURE(exec("UPDATE stage SET min_score = 100"));
    engine::UserDefault::getInstance()->setIntegerForKey("stage_no", row.no);
    ASSERT_NO_FATAL_FAILURE(startScene(false, 0));
    // Moves the 1 at (0, 3) down one row, where it stands above the 1 at (0, 1) and the caged 1 at
    // (0, 0). That column of three frees the cage.
    drag(0, 3, 0, 2);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(m_puzzle->isCleared());
    int scoreAtClear = m_puzzle->getScore();
    ASSERT_TRUE(runUntilResult());
    EXPECT_EQ(calls(), (std::vector<std::string>{"doClear", "doClearBonus", "showClearPopup"}));
    EXPECT_EQ(m_puzzle->getScore(), scoreAtClear);
    // The unused moves are dropped to 0 without scoring, and the label has to follow.
    EXPECT_EQ(m_puzzle->getRemainMove(), 0);
    EXPECT_EQ(movesLabel(), "0");
    expectBoardConsistent();
}
