// A lost stage on the real scene: the banner, the continue offer with items 3 and 4, the game-over popup and its
// retry, and the lives it takes: the server time check, the out-of-lives popup, its countdown, refill and give-up.
#include <sqlite3.h>

#include <ctime>
#include <string>
#include <vector>

#include "Classes/LifeClock.h"
#include "Classes/MenuScene.h"
#include "Classes/PuzzleScene.h"
#include "Classes/ServerRequest.h"
#include "Classes/StoryMapScene.h"
#include "Classes/Util.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Keyboard.h"
#include "engine/Label.h"
#include "engine/MessageBox.h"
#include "engine/Scene.h"
#include "engine/Transition.h"

#include "tests/FrameWait.h"
#include "tests/game/BoardProbe.h"
#include "tests/game/PlayFlowFixture.h"
#include "tests/game/TestServers.h"

using namespace boardtest;

namespace {

// A row of three after dragging (3, 0) onto (2, 0), far below any target.
const std::vector<Put> kBottomLine = {{0, 0, "1"}, {1, 0, "1"}, {3, 0, "1"}};
// SetUp prices item 1 with this. The refill tests then give the player exactly this many points,
// or one point fewer, to stand on either side of the price.
constexpr int kRefillPrice = 100;

// The helpers chain: loseStage() plays up to the continue offer, declineOffer() goes on to the
// game-over popup, and a test takes it from there. Both contain ASSERTs, which only return from
// the helper itself, so callers wrap them in ASSERT_NO_FATAL_FAILURE to stop as well.
class GameOverTest : public PlayFlowTest {
public:
    void SetUp() override
    {
        // The base fixture goes first, because the statements below already need its exec() and
        // m_dir.
        PlayFlowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(
            exec("CREATE TABLE item(no integer primary key, name text, price integer, detail text)"));
        ASSERT_NO_FATAL_FAILURE(
            exec("INSERT INTO item VALUES(1, 'Life', " + std::to_string(kRefillPrice) + ", 'all lives back')"));
        ASSERT_NO_FATAL_FAILURE(exec("INSERT INTO item VALUES(3, 'Moves', 80, 'five more moves')"));
        ASSERT_NO_FATAL_FAILURE(exec("INSERT INTO item VALUES(4, 'Time', 80, 'thirty more seconds')"));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((m_dir + "/app.db").c_str(), &db), SQLITE_OK);
        // EXPECT instead of ASSERT: a failed statement must not return from here, or the close
        // below would be skipped and the handle left open.
        EXPECT_EQ(sqlite3_exec(db,
                               "CREATE TABLE user_item(no integer not null primary key,item_no integer, sum integer);"
                               "CREATE TABLE user_score(no integer not null primary key,world_no integer, "
                               "area_no integer, stage_no integer, score integer, is_upload integer);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        // Only the titles are kept, because that is where commands such as "show_indicator"
        // arrive; sent() looks them up. The lambda holds this fixture's address, so TearDown has
        // to take the hook out before the fixture goes away.
        engine::setMessageBoxHook([this](const char*, const char* title) { m_commands.emplace_back(title); });
        // A map with nothing cleared would lead on to the first story; these tests stop at the map.
        engine::UserDefault::getInstance()->setIntegerForKey("clear_stage", 10);
    }

    void TearDown() override
    {
        // The hook and the base URL are global and outlive the test. Left alone, the hook would
        // write into a destroyed fixture, and the next test would talk to this one's server.
        engine::setMessageBoxHook({});
        ServerRequest::setBaseUrl(ServerRequest::kDefaultBaseUrl);
        PlayFlowTest::TearDown();
    }

    // A stage of one move (or a timed one) far out of reach, its one chance spent; runs until the offer shows.
    void loseStage(int moves, int time)
    {
        // A case sets either moves or time and passes 0 for the other. loseStage(1, 0) gives one
        // move and no clock, loseStage(0, 2) gives two seconds and no move limit.
        StageRow row;
        row.moves = moves;
        row.time = time;
        ASSERT_NO_FATAL_FAILURE(writeStage(row, with(kPlayable, kBottomLine)));
        // Runs after writeStage() so that it overrides the target the row was written with. 100000
        // is out of reach of one row of three, which makes the loss certain; the decline test also
        // looks for this number in the popup.
        ASSERT_NO_FATAL_FAILURE(exec("UPDATE stage SET name = 'Farm', min_score = 100000"));
        engine::UserDefault::getInstance()->setIntegerForKey("stage_no", row.no);
        ASSERT_NO_FATAL_FAILURE(startScene(false, 0));
        // With a move limit, this drag completes the bottom row and spends the single move. A
        // timed stage needs no touch: its clock simply runs out while the wait below goes on.
        if (moves > 0) {
            drag(3, 0, 2, 0);
        }
        ASSERT_TRUE(
            framewait::runUntil("the continue offer", 60, [&] { return onScreen(PuzzleScene::kTagContinueNo); }));
        // The offer has only just been seen at this point; the extra time lets it come to rest
        // before a caller taps one of its buttons.
        run(0.6);
    }

    // Declines the offer and waits for the game-over popup.
    void declineOffer()
    {
        // The first wait covers the change from the offer to the popup, the second lets the popup
        // settle. A test can therefore tap a retry button as soon as this returns.
        ASSERT_TRUE(tap(PuzzleScene::kTagContinueNo));
        run(0.6);
        ASSERT_TRUE(onScreen(PuzzleScene::kTagRetryYes)) << "the game-over popup";
        run(0.6);
    }

    // Gives "" when the label is missing or of another class, so a comparison fails with a
    // readable message instead of the test crashing on a null pointer.
    std::string movesLabel() const
    {
        auto* label = dynamic_cast<engine::Label*>(background()->getChildByTag(PuzzleScene::kTagMoveLabel));
        return label ? label->getString() : "";
    }

    // The layer of the running scene, of class L, or null.
    template <class L> static L* running()
    {
        // Looks at direct children of the scene only, and takes the first that casts to L. Without
        // a running scene the loop gets an empty vector and the result is null. The pointer is
        // borrowed: the scene keeps ownership.
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        for (const auto& child : scene ? scene->getChildren() : std::vector<engine::RefPtr<engine::Node>>{}) {
            if (auto* layer = dynamic_cast<L*>(child.get())) {
                return layer;
            }
        }
        return nullptr;
    }

    // Needs an exact match, and searches the titles gathered since SetUp. It tells that a command
    // came at some time, not when, how often or in what order.
    bool sent(const std::string& command) const
    {
        return std::find(m_commands.begin(), m_commands.end(), command) != m_commands.end();
    }

    std::vector<std::string> m_commands;
};

} // namespace

// One item 3 is in stock, so the offer speaks of using it up instead of charging points. The stock
// goes from 1 to 0, and the moves go from 0 to 5, then to 4 after one more swap.
TEST_F(GameOverTest, ContinueWithItemThreeGivesFiveMovesAndPlayGoesOn)
{
    Util::setUserItem(3, 1);
    ASSERT_NO_FATAL_FAILURE(loseStage(1, 0));
    EXPECT_TRUE(showsText("没有移动回数了哦。"));
    EXPECT_TRUE(showsText("(消费1个Moves。)"));
    EXPECT_FALSE(m_puzzle->isGameOver()) << "the offer waits for an answer";
    ASSERT_TRUE(tap(PuzzleScene::kTagItemYes));
    run(4); // the offer leaves, the announcement comes and goes, the effect ends
    EXPECT_EQ(m_puzzle->getRemainMove(), 5);
    EXPECT_EQ(movesLabel(), "5");
    EXPECT_EQ(Util::getUserItemSum(3), 0);
    int x1, y1, x2, y2;
    // The board has changed since loseStage() laid it out, so a valid swap is searched for instead
    // of being written down here.
    ASSERT_TRUE(findMove(*this, x1, y1, x2, y2));
    EXPECT_TRUE(touchBegin(x1, y1)) << "the board takes touches again";
    touchMove(x2, y2);
    touchEnd();
    ASSERT_TRUE(settle());
    EXPECT_EQ(m_puzzle->getRemainMove(), 4) << "and spends moves";
}

TEST_F(GameOverTest, AfterAContinueTheIdleHintComesBack)
{
    // The hint stops when the stage ends; the moves an item buys are played with it again.
    Util::setUserItem(3, 1);
    ASSERT_NO_FATAL_FAILURE(loseStage(1, 0));
    ASSERT_TRUE(tap(PuzzleScene::kTagItemYes));
    run(4);
    ASSERT_EQ(m_puzzle->getRemainMove(), 5);
    // Counts the blocks that carry the blink action. block() may give null for a cell, hence the
    // check before the action is asked for; each match adds 1.
    auto blinking = [&] {
        int found = 0;
        for (int x = 0; x < PuzzleBoard::kSize; x++) {
            for (int y = 0; y < PuzzleBoard::kSize; y++) {
                BlockSprite* b = block(x, y);
                found += b && b->getActionByTag(PuzzleScene::kActionTagBlink) != nullptr;
            }
        }
        return found;
    };
    EXPECT_EQ(blinking(), 0);
    // Seven seconds cover the five idle ones with some to spare. Nothing may touch the board in
    // this stretch, as the hint depends on idleness.
    run(7);
    EXPECT_EQ(blinking(), 2) << "two pigs of a possible move blink after five idle seconds";
}

// No item 4 is in stock here, so accepting the offer pays its price of 80 out of 100 points and
// leaves 20. The item never stays in the stock: it is used as it is bought.
TEST_F(GameOverTest, ContinueWithItemFourBoughtWithPointsRestartsTheClockAtThirtySeconds)
{
    Util::setPoint(100);
    ASSERT_NO_FATAL_FAILURE(loseStage(0, 2));
    EXPECT_TRUE(showsText("没有时间了哦。"));
    EXPECT_TRUE(showsText("(80pt消费了。)"));
    EXPECT_TRUE(showsText("100pt】"));
    ASSERT_TRUE(tap(PuzzleScene::kTagItemYes));
    // Stops at the first frame that reads exactly 30. A fixed wait could overshoot and find the
    // clock already ticking down, which would spoil the checks that follow.
    ASSERT_TRUE(framewait::runUntil("thirty seconds more", 5, [&] { return m_puzzle->getRemainTime() == 30; }));
    EXPECT_TRUE(showsText("00:30"));
    EXPECT_EQ(Util::getPoint(), 20);
    EXPECT_EQ(Util::getUserItemSum(4), 0) << "bought and used in one";
    // Long enough for one tick of the clock but short of two full seconds, so exactly 29 can be
    // expected.
    run(1.9);
    EXPECT_EQ(m_puzzle->getRemainTime(), 29) << "the clock runs again";
}

// The target is out of reach, so the specials cannot win the stage, and the order can be watched:
// banner first, then the specials fire, then the offer. Two specials are laid away from the row
// that the last move completes, so that they survive it.
TEST_F(GameOverTest, LeftoverSpecialsFireAfterTheBannerBeforeTheOffer)
{
    StageRow row;
    row.moves = 1;
    ASSERT_NO_FATAL_FAILURE(
        writeStage(row, with(kPlayable, {{0, 0, "1"}, {1, 0, "1"}, {3, 0, "1"}, {0, 6, "B"}, {6, 3, "X"}})));
    ASSERT_NO_FATAL_FAILURE(exec("UPDATE stage SET min_score = 100000"));
    engine::UserDefault::getInstance()->setIntegerForKey("stage_no", row.no);
    ASSERT_NO_FATAL_FAILURE(startScene(false, 0));
    drag(3, 0, 2, 0);
    ASSERT_TRUE(settle());
    // Compares the whole list, so the banner must be the one stage-end call made so far; a call
    // made too early would show up as an extra entry.
    ASSERT_EQ(m_puzzle->getStageEndCalls(), std::vector<std::string>{"showOverLabel 1"});
    // Taken while the banner is up, so that the later comparison counts just the points earned by
    // the leftover specials.
    int scoreAtBanner = m_puzzle->getScore();
    run(3.1); // in, two seconds, out
    EXPECT_FALSE(m_puzzle->isBoardIdle()) << "a leftover special fires as the banner goes";
    EXPECT_FALSE(onScreen(PuzzleScene::kTagContinueNo));
    ASSERT_TRUE(framewait::runUntil("the offer once no special is left", 60,
                                    [&] { return onScreen(PuzzleScene::kTagContinueNo); }));
    EXPECT_GT(m_puzzle->getScore(), scoreAtBanner);
    // The offer is due only when no special remains, so the whole board is scanned, not just the
    // two cells where they were laid.
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            EXPECT_TRUE(kindAt(x, y) != kBlockInoshishi && kindAt(x, y) != kBlockBomb) << x << "," << y;
        }
    }
}

// The target sits between two scores: above the 300 of the last move, so the stage first counts as
// lost, and within reach of the leftover special. The game-over state must then be taken back in
// favour of a clear.
TEST_F(GameOverTest, LeftoverSpecialsThatReachTheTargetClearTheStageInsteadOfOfferingAContinue)
{
    StageRow row;
    row.moves = 1;
    ASSERT_NO_FATAL_FAILURE(writeStage(row, with(kPlayable, {{0, 0, "1"}, {1, 0, "1"}, {3, 0, "1"}, {0, 6, "B"}})));
    // The last move's row is worth 300; the boar's seven pigs lift the score past 500.
    ASSERT_NO_FATAL_FAILURE(exec("UPDATE stage SET min_score = 500"));
    engine::UserDefault::getInstance()->setIntegerForKey("stage_no", row.no);
    ASSERT_NO_FATAL_FAILURE(startScene(false, 0));
    drag(3, 0, 2, 0);
    ASSERT_TRUE(settle());
    ASSERT_LT(m_puzzle->getScore(), 500);
    ASSERT_TRUE(m_puzzle->isGameOver()) << "the banner shows";
    ASSERT_TRUE(framewait::runUntil("the stage to clear", 30, [&] { return m_puzzle->isCleared(); }));
    EXPECT_FALSE(m_puzzle->isGameOver());
    // Leaves time for a late continue offer to appear, so that its absence means something, and
    // for the result popup to arrive.
    run(6);
    EXPECT_FALSE(onScreen(PuzzleScene::kTagContinueNo));
    EXPECT_TRUE(onScreen(PuzzleScene::kTagResultOk));
}

// Exactly one of moves and time is nonzero in a case. loseStage() uses that to choose between
// dragging and waiting, and the name generator below uses it to tell the cases apart.
struct DeclineCase {
    int moves, time;
    const char* reason;
};

const DeclineCase kDeclineCases[] = {{1, 0, "没有移动回数了哦！"}, {0, 2, "没时间了哦！"}};

// GameOverTest already derives from the gtest Test class, so the parameter is added through
// WithParamInterface and not through TestWithParam, which would bring in a second Test base.
class GameOverDecline : public GameOverTest, public ::testing::WithParamInterface<DeclineCase> { };

// Follows the lives through: 3 at first, 2 after loseStage() has started the stage, 1 after the
// retry. The second press on Yes must not take another one, which would leave 0.
TEST_P(GameOverDecline, DecliningTheOfferShowsTheReasonAndRetryCostsALife)
{
    const DeclineCase& c = GetParam();
    Util::setLife(3);
    ASSERT_NO_FATAL_FAILURE(loseStage(c.moves, c.time));
    EXPECT_EQ(Util::getLife(), 2) << "the start took one";
    ASSERT_NO_FATAL_FAILURE(declineOffer());
    EXPECT_TRUE(showsText(c.reason));
    EXPECT_TRUE(showsText("要重试吗？"));
    EXPECT_TRUE(showsText("目标分数「100000」通过"));
    EXPECT_TRUE(showsText("分数：" + std::to_string(m_puzzle->getScore()))) << "the score reached";
    EXPECT_FALSE(m_puzzle->isScheduled(&PuzzleScene::scanSameTypeBlockNextTimer)) << "every timer stopped";
    ASSERT_TRUE(tap(PuzzleScene::kTagRetryYes));
    ASSERT_TRUE(tap(PuzzleScene::kTagRetryYes)) << "pressed again while it slides";
    run(0.6);
    run(0.5);
    PuzzleScene* next = running<PuzzleScene>();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, m_puzzle) << "a new stage";
    EXPECT_EQ(Util::getLife(), 1) << "the retry took one, once";
}

// gtest accepts only letters, digits and underscores in these names and wants them unique, so they
// come from the kind of limit and not from the Chinese reason text.
INSTANTIATE_TEST_SUITE_P(Reasons, GameOverDecline, ::testing::ValuesIn(kDeclineCases),
                         [](const ::testing::TestParamInfo<DeclineCase>& info) {
                             return std::string(info.param.moves ? "OutOfMoves" : "TimeUp");
                         });

TEST_F(GameOverTest, NoRetryLeadsToTheStoryMap)
{
    ASSERT_NO_FATAL_FAILURE(loseStage(1, 0));
    ASSERT_NO_FATAL_FAILURE(declineOffer());
    ASSERT_TRUE(tap(PuzzleScene::kTagRetryNo));
    run(1.2);
    EXPECT_NE(running<StoryMapScene>(), nullptr);
}

// The same key answers two dialogs in turn, so the order matters: the first press must lead to the
// popup and nothing further. Each 1.2 s wait is as long as the two waits in declineOffer()
// together.
TEST_F(GameOverTest, EscapeDeclinesTheOfferAndThenTheRetry)
{
    ASSERT_NO_FATAL_FAILURE(loseStage(1, 0));
    engine::Keyboard::press(*engine::parseKeyPress("escape"));
    run(1.2);
    ASSERT_TRUE(onScreen(PuzzleScene::kTagRetryYes)) << "the offer's No: the game-over popup";
    EXPECT_FALSE(onScreen(PuzzleScene::kTagContinueNo));
    engine::Keyboard::press(*engine::parseKeyPress("escape"));
    run(1.2);
    EXPECT_NE(running<StoryMapScene>(), nullptr) << "the retry's No: back to the map";
}

TEST_F(GameOverTest, EndlessGameOverWithoutRetryPopsBackToTheTitleMenu)
{
    // The menu has to be running before the puzzle is pushed. That makes the stack two scenes
    // deep, so that leaving the puzzle has something to come back to and the count ends at 1.
    engine::Director::getInstance()->runWithScene(MenuScene::scene());
    run(0.1);
    // The endless mode is pushed over the menu, as the menu does it.
    m_scene = PuzzleScene::scene();
    // startScene() is not used here, so the fixture's scene and puzzle pointers are set by hand;
    // the puzzle layer is the scene's first child.
    m_puzzle = dynamic_cast<PuzzleScene*>(m_scene->getChildren().at(0).get());
    engine::Director::getInstance()->pushScene(m_scene.get());
    m_puzzle->startGame(true, 4);
    ASSERT_TRUE(skipIntroduction()) << m_error;
    // Opens the popup directly with its reason, which spares the test from playing an endless
    // board until no move is left.
    m_puzzle->showGameOver(PuzzleScene::kGameOverNoPossibleMove, false);
    run(0.6);
    EXPECT_TRUE(showsText("没有可以移动的猪哦！"));
    ASSERT_TRUE(tap(PuzzleScene::kTagRetryNo));
    run(0.7);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
    EXPECT_NE(running<MenuScene>(), nullptr);
}

TEST_F(GameOverTest, RetryWithoutLivesAsksTheServersTimeThenOpensTheOutOfLivesPopup)
{
    testservers::RealServer server;
    ASSERT_TRUE(ServerRequest::setBaseUrl(server.url()));
    // Puts the game's clock on the machine's time, which the local server also reports, so that
    // the time check finds the two in agreement.
    engine::Clock::set(std::time(nullptr));
    Util::setLife(1);
    // 600 seconds of the waiting period are gone, which leaves twenty minutes. The seconds spent
    // losing the stage bring that just below 20:00, hence the "19:" expected further down.
    Util::setLastUpdateTime(static_cast<int>(std::time(nullptr)) - 600);
    ASSERT_NO_FATAL_FAILURE(loseStage(1, 0));
    ASSERT_EQ(Util::getLife(), 0);
    ASSERT_NO_FATAL_FAILURE(declineOffer());
    ASSERT_TRUE(tap(PuzzleScene::kTagRetryYes));
    run(0.6);
    EXPECT_TRUE(m_puzzle->isCheckingTime());
    EXPECT_TRUE(sent("show_indicator"));
    // Passes when the button cannot be tapped and also when the tap lands without pausing; what
    // counts is that the game is not paused during the check.
    EXPECT_FALSE(tap(PuzzleScene::kTagStopButton) && m_puzzle->isPaused()) << "the stop button is dead meanwhile";
    EXPECT_FALSE(touchBegin(6, 5)) << "and so is the board";
    touchEnd();
    ASSERT_TRUE(framewait::runUntilReply("the no-life popup", [&] { return onScreen(PuzzleScene::kTagNoLifeFrame); }));
    EXPECT_FALSE(m_puzzle->isCheckingTime());
    EXPECT_TRUE(sent("hide_indicator"));
    EXPECT_NE(server.accessLog().find("/api/gettime.php"), std::string::npos);
    EXPECT_TRUE(Util::isShowStoryMap()) << "a return from the background goes to the title menu";
    EXPECT_TRUE(showsText("生命没有了哦。"));
    // Ten minutes of the period have passed, and a few seconds of play since.
    auto* countdown = dynamic_cast<engine::Label*>(taptest::findVisible(m_scene.get(), PuzzleScene::kTagNoLifeFrame)
                                                       ->getChildByTag(PuzzleScene::kTagLifeCountdown));
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->getString().substr(0, 3), "19:");
    EXPECT_TRUE(showsText("Life买来继续吗？"));
}

// The name becomes the suffix of the test's name, so it must stay unique and alphanumeric.
struct ServerCase {
    const char* name;
    bool listening; // a server that takes the connection and never answers, or none at all
};

const ServerCase kServerCases[] = {{"down", false}, {"silent", true}};

class GameOverNoServer : public GameOverTest, public ::testing::WithParamInterface<ServerCase> { };

TEST_P(GameOverNoServer, RetryWithoutLivesGoesBackToTheMapInABoundedTime)
{
    const ServerCase& c = GetParam();
    // Declared outside the branch so that the silent server stays up for the whole wait. Destroyed
    // earlier, it would turn into the "down" case.
    std::unique_ptr<testservers::FakeServer> silent;
    if (c.listening) {
        silent = std::make_unique<testservers::FakeServer>();
        silent->answer("", 60);
        ASSERT_TRUE(ServerRequest::setBaseUrl(silent->url()));
    } else {
        // Nothing listens on this port, so the connection itself fails, in contrast to the other
        // case, where it is accepted and left without an answer.
        ASSERT_TRUE(ServerRequest::setBaseUrl("http://127.0.0.1:" + std::to_string(testservers::unusedPort())));
    }
    Util::setLife(1);
    ASSERT_NO_FATAL_FAILURE(loseStage(1, 0));
    ASSERT_NO_FATAL_FAILURE(declineOffer());
    ASSERT_TRUE(tap(PuzzleScene::kTagRetryYes));
    run(0.6);
    // Game time runs fast here: the wait's bound is in game seconds, like every other timer of the scene.
    ASSERT_TRUE(framewait::runUntilReply("the story map", [&] { return running<StoryMapScene>() != nullptr; }));
    EXPECT_FALSE(onScreen(PuzzleScene::kTagNoLifeFrame));
    EXPECT_TRUE(sent("hide_indicator"));
    EXPECT_EQ(Util::getLife(), 0);
    silent.reset();
}

INSTANTIATE_TEST_SUITE_P(Servers, GameOverNoServer, ::testing::ValuesIn(kServerCases),
                         [](const ::testing::TestParamInfo<ServerCase>& info) { return std::string(info.param.name); });

namespace {

// The out-of-lives popup reached for real: a lost stage started with the last life, declined, retried, and the
// clocks agreeing with the game server.
class NoLifeTest : public GameOverTest {
public:
    void SetUp() override
    {
        GameOverTest::SetUp();
        m_server = std::make_unique<testservers::RealServer>();
        ASSERT_TRUE(ServerRequest::setBaseUrl(m_server->url()));
        engine::Clock::set(std::time(nullptr));
    }

    void TearDown() override
    {
        m_server.reset();
        GameOverTest::TearDown();
    }

    // The single life is spent by starting the stage, so the retry finds none and asks the server
    // for the time before the popup opens. Points have to be set before this call if the popup is
    // to show them.
    void reachNoLifePopup()
    {
        Util::setLife(1);
        ASSERT_NO_FATAL_FAILURE(loseStage(1, 0));
        ASSERT_NO_FATAL_FAILURE(declineOffer());
        ASSERT_TRUE(tap(PuzzleScene::kTagRetryYes));
        run(0.6);
        ASSERT_TRUE(
            framewait::runUntilReply("the no-life popup", [&] { return onScreen(PuzzleScene::kTagNoLifeFrame); }));
        run(0.6);
    }

    // Gives "" both when the popup is gone and when it has no such label, so a non-empty text also
    // proves that the popup is still up.
    std::string countdown() const
    {
        engine::Node* frame = taptest::findVisible(m_scene.get(), PuzzleScene::kTagNoLifeFrame);
        auto* label =
            frame ? dynamic_cast<engine::Label*>(frame->getChildByTag(PuzzleScene::kTagLifeCountdown)) : nullptr;
        return label ? label->getString() : "";
    }

    std::unique_ptr<testservers::RealServer> m_server;
};

} // namespace

TEST_F(NoLifeTest, CountdownReachingZeroGivesOneLifeAndAsksAgainWithoutAReason)
{
    ASSERT_NO_FATAL_FAILURE(reachNoLifePopup());
    int now = static_cast<int>(Util::getSystemCurrentTimeSec());
    // Moves the start of the period back until three seconds of it remain, so that the test need
    // not sit through a whole one. This has to happen once the popup is open, or the life could
    // return before it appears.
    Util::setLastUpdateTime(now - LifeClock::kLifeAddTime + 3);
    run(1.0);
    // About two seconds are left by now. Only the first four characters are compared, so the test
    // does not depend on the exact frame at which the label was last written.
    EXPECT_EQ(countdown().substr(0, 4), "00:0");
    EXPECT_TRUE(
        framewait::runUntil("the no-life popup to go", 6, [&] { return !onScreen(PuzzleScene::kTagNoLifeFrame); }));
    EXPECT_EQ(Util::getLife(), 1);
    EXPECT_NEAR(Util::getLastUpdateTime(), Util::getSystemCurrentTimeSec(), 1) << "the period restarts at now";
    EXPECT_FALSE(Util::isShowStoryMap()) << "the popup's back-to-title rule ends with it";
    run(0.6);
    ASSERT_TRUE(onScreen(PuzzleScene::kTagRetryYes));
    EXPECT_EQ(m_puzzle->getGameOverReason(), PuzzleScene::kGameOverLifeReturned);
    EXPECT_FALSE(showsText("没有移动回数了哦！"));
    ASSERT_TRUE(tap(PuzzleScene::kTagRetryYes));
    run(1.2);
    EXPECT_NE(running<PuzzleScene>(), m_puzzle) << "the stage starts again";
    EXPECT_EQ(Util::getLife(), 0) << "with the life that came back";
}

// Points go from the exact price to 0, and lives from 0 to the maximum, then one down as the stage
// restarts. The second press comes before the popup has left and must have no effect of its own.
TEST_F(NoLifeTest, RefillPaysTheExactPriceOnceFillsTheLivesAndRestartsTheStage)
{
    Util::setPoint(kRefillPrice);
    ASSERT_NO_FATAL_FAILURE(reachNoLifePopup());
    EXPECT_TRUE(showsText(std::to_string(kRefillPrice) + "pt】"));
    ASSERT_TRUE(tap(PuzzleScene::kTagLifeRefill));
    ASSERT_TRUE(tap(PuzzleScene::kTagLifeRefill)) << "pressed again while it slides";
    run(0.6);
    EXPECT_EQ(Util::getPoint(), 0);
    EXPECT_EQ(Util::getLife(), LifeClock::kMaxLife);
    EXPECT_NEAR(Util::getLastUpdateTime(), Util::getSystemCurrentTimeSec(), 1);
    EXPECT_FALSE(Util::isShowStoryMap());
    run(0.6);
    EXPECT_TRUE(showsText("生命\n购入了"));
    run(2.0);
    PuzzleScene* next = running<PuzzleScene>();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, m_puzzle);
    EXPECT_EQ(Util::getLife(), LifeClock::kMaxLife - 1) << "the new start took one of the five";
}

// One point short is the closest case that must be refused. Points, lives and popup all have to
// stay as they were.
TEST_F(NoLifeTest, RefillWithoutEnoughPointsDoesNothing)
{
    Util::setPoint(kRefillPrice - 1);
    ASSERT_NO_FATAL_FAILURE(reachNoLifePopup());
    ASSERT_TRUE(tap(PuzzleScene::kTagLifeRefill));
    run(0.6);
    EXPECT_TRUE(onScreen(PuzzleScene::kTagNoLifeFrame));
    EXPECT_EQ(Util::getPoint(), kRefillPrice - 1);
    EXPECT_EQ(Util::getLife(), 0);
    run(1.1);
    EXPECT_NE(countdown(), "") << "still counting down";
}

TEST_F(NoLifeTest, GiveUpKeepsNoLivesAndGoesToTheMap)
{
    ASSERT_NO_FATAL_FAILURE(reachNoLifePopup());
    ASSERT_TRUE(tap(PuzzleScene::kTagLifeGiveUp));
    EXPECT_FALSE(Util::isShowStoryMap()) << "the popup's rule ends as it closes (the map sets its own)";
    run(1.2);
    EXPECT_NE(running<StoryMapScene>(), nullptr);
    EXPECT_EQ(Util::getLife(), 0);
}
