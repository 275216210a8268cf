// The result of a cleared stage on the real scene: the count-up, the flags, the high-score badge and the stored best,
// the reward popup, sharing, the ranking round trip, and where the stage leads.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "Classes/PuzzleScene.h"
#include "Classes/RankingPopup.h"
#include "Classes/SaveNotice.h"
#include "Classes/ServerRequest.h"
#include "Classes/StoryMapScene.h"
#include "Classes/StoryScene.h"
#include "Classes/Util.h"
#include "engine/Director.h"
#include "engine/Keyboard.h"
#include "engine/Label.h"
#include "engine/MessageBox.h"
#include "engine/Scene.h"

#include "tests/FrameWait.h"
#include "tests/game/BoardProbe.h"
#include "tests/game/PlayFlowFixture.h"
#include "tests/game/TestServers.h"

using namespace boardtest;

namespace {

// Dragging (3, 0) onto (2, 0) frees the cage at (0, 0): the stage's goal in one move.
const std::vector<Put> kCageLine = {{0, 0, "1c"}, {1, 0, "1"}, {3, 0, "1"}};

// SetUp supplies the pictures and tables the result needs, clearStage() plays a stage to its
// clear, and runUntilCountUp() waits for the popup. Tests call the two in that order, then tap the
// popup and read it through frame(), scoreLabel() and litFlags().
class ResultTest : public PlayFlowTest {
public:
    void SetUp() override
    {
        PlayFlowTest::SetUp();
        auto texture = engine::Texture::createWithFile(m_dir + "/sheet.png");
        std::vector<std::string> buttons;
        // Each of these buttons needs a normal and a pressed picture. The close button follows
        // another naming pattern, a bare trailing underscore, so it is added by hand.
        for (const char* name : {"ranking_button", "twitter_btn", "facebook_btn", "line_btn"}) {
            buttons.push_back(std::string(name) + ".png");
            buttons.push_back(std::string(name) + "_select.png");
        }
        buttons.push_back("close_btn.png");
        buttons.push_back("close_btn_.png");
        taptest::addFrames(texture, buttons, 40, 30);
        taptest::addFrames(texture,
                           {"result_flag_green.png", "result_flag_yellow.png", "result_flag_red.png", "highscore.png",
                            "gamaguchi.png", "clearitem_4.png", "chara1_1.png"},
                           20, 20);
        // Registers six pictures, result_kobbo1_1.png to result_kobbo3_2.png: two frames for each
        // of three ranks.
        for (int rank = 1; rank <= 3; rank++) {
            for (int f = 1; f <= 2; f++) {
                taptest::addFrames(texture, {"result_kobbo" + std::to_string(rank) + "_" + std::to_string(f) + ".png"},
                                   60, 60);
            }
        }
        // The hook receives the message first and the title second, but the pair is stored the
        // other way round, so that m_sent reads as service name, then text.
        engine::setMessageBoxHook(
            [this](const char* message, const char* title) { m_sent.emplace_back(title, message); });
        ASSERT_NO_FATAL_FAILURE(createUserTables());
    }

    void TearDown() override
    {
        // The hook holds a raw pointer to this fixture, so it is removed before the rest is torn
        // down; a message sent later would otherwise write into a destroyed object.
        engine::setMessageBoxHook({});
        PlayFlowTest::TearDown();
    }

    // clear_item is made through the fixture's exec(), while the player's own tables go straight
    // into app.db. IF NOT EXISTS keeps this harmless where a table is already there.
    void createUserTables()
    {
        ASSERT_NO_FATAL_FAILURE(
            exec("CREATE TABLE IF NOT EXISTS clear_item(no integer primary key, world_no integer, area_no integer, "
                 "stage_no integer, kind integer, name text, detail text)"));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((m_dir + "/app.db").c_str(), &db), SQLITE_OK);
        const char* sql =
            "CREATE TABLE IF NOT EXISTS user_clear_item(no integer not null primary key,world_no integer,"
            "area_no integer, stage_no integer);"
            "CREATE TABLE IF NOT EXISTS user_score(no integer not null primary key,world_no integer, area_no integer, "
            "stage_no integer, score integer, is_upload integer);";
        // An EXPECT rather than an ASSERT, because a failed ASSERT would return at once and leave
        // the connection open.
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // A cage stage with its thresholds and a first-clear reward of 150 points, cleared by its first swap; each move
    // left makes a bonus match.
    void clearStage(int minScore, int middleScore, int maxScore, int moves = 1)
    {
        StageRow row;
        row.clearMethod = 2;
        row.moves = moves;
        ASSERT_NO_FATAL_FAILURE(writeStage(row, with(kPlayable, kCageLine)));
        // The UPDATE has no WHERE and so touches each row of the stage table. It must come after
        // writeStage(), which puts the row there, and before the scene starts and reads it.
        ASSERT_NO_FATAL_FAILURE(
            exec("UPDATE stage SET name = 'Farm', bonus_point = 150, min_score = " + std::to_string(minScore) +
                 ", middle_score = " + std::to_string(middleScore) + ", max_score = " + std::to_string(maxScore)));
        engine::UserDefault::getInstance()->setIntegerForKey("stage_no", row.no);
        ASSERT_NO_FATAL_FAILURE(startScene(false, 0));
        drag(3, 0, 2, 0);
        // Cleared is not yet the popup: the bonus for moves left and the popup's arrival still lie
        // ahead, which is what runUntilCountUp() waits for.
        ASSERT_TRUE(framewait::runUntil("the stage to clear", 60, [&] { return m_puzzle->isCleared(); }));
    }

    // Runs until the result popup's count-up has begun (the popup has arrived), from the next frame on.
    ::testing::AssertionResult runUntilCountUp()
    {
        // The first frame is taken out of the budget, so 1/60 plus 60 - 1/60 gives 60 seconds in
        // all.
        run(1.0 / 60);
        return framewait::runUntil("the result's count-up", 60 - 1.0 / 60, [&] {
            return scoreLabel() && m_puzzle->isScheduled(&PuzzleScene::showClearPopupScoreTimer);
        });
    }

    // Null when no popup is open, or when the open one has no result frame, as with the ranking
    // popup. The reward popup does carry one, so a non-null frame after OK means that the reward
    // is showing.
    engine::Node* frame() const
    {
        engine::Node* popup = background()->getChildByTag(PuzzleScene::kTagPopup);
        return popup ? popup->getChildByTag(PuzzleScene::kTagResultFrame) : nullptr;
    }

    engine::Label* scoreLabel() const
    {
        return frame() ? dynamic_cast<engine::Label*>(frame()->getChildByTag(PuzzleScene::kTagResultScore)) : nullptr;
    }

    // The flags as "g y r" letters lit, "-" for one still dark.
    std::string litFlags() const
    {
        std::string lit;
        const char letters[3] = {'g', 'y', 'r'};
        for (int i = 0; i < 3; i++) {
            engine::Node* flag = frame()->getChildByTag(PuzzleScene::kTagFlagGreen + i);
            bool white = flag && flag->getColor().r == 255 && flag->getColor().g == 255 && flag->getColor().b == 255;
            bool dark = flag && flag->getColor().r == 82 && flag->getColor().g == 82 && flag->getColor().b == 82;
            lit += white ? letters[i] : dark ? '-' : '?';
        }
        return lit;
    }

    // Looks at the direct children of the running scene, not deeper. With no running scene the
    // loop runs over an empty vector and the answer is false.
    bool runningIs(const std::function<bool(engine::Node*)>& isLayer)
    {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        for (const auto& child : scene ? scene->getChildren() : std::vector<engine::RefPtr<engine::Node>>{}) {
            if (isLayer(child.get())) {
                return true;
            }
        }
        return false;
    }

    // What the message box hook collected, in order, as title and message.
    std::vector<std::pair<std::string, std::string>> m_sent;
};

} // namespace

class ResultCountUp : public ResultTest, public ::testing::WithParamInterface<bool> { };

TEST_P(ResultCountUp, AddsNineHundredEachTickUntilTheScoreAndATapFinishesIt)
{
    const bool tapped = GetParam();
    // Six moves instead of one, as the bonus matches of the moves left push the score past 1800.
    // Below that the count-up would end within two ticks and a tap could hardly be told from
    // waiting.
    ASSERT_NO_FATAL_FAILURE(clearStage(100, 100000, 200000, 6));
    ASSERT_TRUE(runUntilCountUp());
    int score = m_puzzle->getScore();
    ASSERT_GT(score, 1800) << "the count-up has three ticks or more";
    std::vector<int> shown;
    if (tapped) {
        run(1.0 / 60);
        shown.push_back(std::stoi(scoreLabel()->getString()));
        // No frame runs between this tap and the next reading, so the final score has to be set by
        // the tap itself and not by a later tick.
        taptest::tapAt(engine::Point(5, 5));
        shown.push_back(std::stoi(scoreLabel()->getString()));
        EXPECT_EQ(shown, (std::vector<int>{900, score})) << "the tap shows the final score at once";
        EXPECT_FALSE(m_puzzle->isScheduled(&PuzzleScene::showClearPopupScoreTimer));
    } else {
        // The limit of 200 frames ends the loop if the timer is never unscheduled; the comparison
        // below then fails instead of the test hanging.
        for (int i = 0; i < 200 && m_puzzle->isScheduled(&PuzzleScene::showClearPopupScoreTimer); i++) {
            run(1.0 / 60);
            shown.push_back(std::stoi(scoreLabel()->getString()));
        }
        std::vector<int> expected;
        // A score of 2500 gives 900, 1800, 2500. The strict comparison keeps an exact multiple
        // from appearing twice: 2700 gives 900, 1800, 2700.
        for (int v = 900; v < score; v += 900) {
            expected.push_back(v);
        }
        expected.push_back(score);
        EXPECT_EQ(shown, expected) << "one tick a frame, the last one capped at the score";
    }
    EXPECT_EQ(m_puzzle->getDisplayScore(), score);
    run(2);
    EXPECT_EQ(litFlags(), "g--") << "the flags follow the count-up either way";
    EXPECT_NE(frame()->getChildByTag(PuzzleScene::kTagHighScoreBadge), nullptr) << "a first clear is a best";
}

INSTANTIATE_TEST_SUITE_P(WaitedOrTapped, ResultCountUp, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Tapped" : "Waited"; });

// One set of thresholds and the flags expected at the end, in the form litFlags() returns. The
// lowest threshold is 100 in each case, and id serves as the test's name.
struct FlagCase {
    int id;
    int middle, max;
    const char* lit;
};

// The one-swap clear scores at least 100 and less than 100000, so these thresholds are plainly met
// or plainly missed and the exact score need not be known.
const FlagCase kFlagCases[] = {
    {1, 100000, 200000, "g--"},
    {2, 100, 200000, "gy-"},
    {3, 100, 100, "gyr"},
    {4, 100000, 100, "g--"}, // the red flag is never reached past an unlit yellow
};

class ResultFlags : public ResultTest, public ::testing::WithParamInterface<FlagCase> { };

TEST_P(ResultFlags, LightOneAfterAnotherAndStopAtTheFirstUnmetThreshold)
{
    const FlagCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(clearStage(100, c.middle, c.max));
    ASSERT_TRUE(runUntilCountUp());
    EXPECT_EQ(litFlags(), "---") << "dark while counting";
    // 200 frames at most, which at 900 a frame is enough for a score of 180000.
    EXPECT_TRUE(framewait::runUntil("the count-up's end", 200.0 / 60,
                                    [&] { return !m_puzzle->isScheduled(&PuzzleScene::showClearPopupScoreTimer); }));
    run(0.35);
    // At this moment the expectation is cut to its first letter: "gyr" becomes "g--", since yellow
    // and red come later.
    EXPECT_EQ(litFlags(), std::string(c.lit).substr(0, 1) + "--") << "green lights first, alone";
    run(2);
    EXPECT_EQ(litFlags(), c.lit);
    // Each flag says what it needs, lit or not.
    EXPECT_TRUE(showsText(std::to_string(c.middle)));
    EXPECT_TRUE(showsText(std::to_string(c.max)));
}

INSTANTIATE_TEST_SUITE_P(Thresholds, ResultFlags, ::testing::ValuesIn(kFlagCases),
                         [](const ::testing::TestParamInfo<FlagCase>& info) { return std::to_string(info.param.id); });

// What was stored before the stage is played, and what the clear should then bring: the badge, the
// points and whether a reward popup follows OK.
struct StoreCase {
    int id;
    int storedBefore; // 0: never cleared
    bool badge;
    int pointsGained;
    bool rewardPopup;
};

const StoreCase kStoreCases[] = {
    {1, 0, true, 150, true},
    {2, 1000000, false, 0, false},
    {3, 100, true, 0, false}, // a higher replay is a new best, but no first clear
};

class ResultStore : public ResultTest, public ::testing::WithParamInterface<StoreCase> { };

TEST_P(ResultStore, FirstClearStoresTheBestAndPaysItsPointsOnceWhileALowerReplayStoresNothing)
{
    const StoreCase& c = GetParam();
    if (c.storedBefore) {
        // World 1, area 1, stage 10 is the stage that clearStage() plays. The score has to be
        // stored first, because the clear is judged against it.
        ASSERT_TRUE(Util::setUserScore(1, 1, 10, c.storedBefore));
    }
    Util::setPoint(500);
    ASSERT_NO_FATAL_FAILURE(clearStage(100, 100000, 200000));
    ASSERT_TRUE(runUntilCountUp());
    int score = m_puzzle->getScore();
    EXPECT_EQ(m_puzzle->isHighScore(), c.badge);
    // Score and points are checked while the number is still counting up: both are stored by then
    // and do not wait for OK. In the first case the points go from 500 to 650.
    EXPECT_EQ(Util::getUserScore(1, 1, 10), c.badge ? score : c.storedBefore);
    EXPECT_EQ(Util::getPoint(), 500 + c.pointsGained);
    run(3);
    EXPECT_EQ(frame()->getChildByTag(PuzzleScene::kTagHighScoreBadge) != nullptr, c.badge);
    // The second tap lands on the same button while the popup slides out. If it counted, a second
    // popup would open or the scene would change too early, which the popup count below would
    // show.
    ASSERT_TRUE(tap(PuzzleScene::kTagResultOk));
    ASSERT_TRUE(tap(PuzzleScene::kTagResultOk)) << "the popup is still there while it slides";
    run(0.6);
    EXPECT_EQ(frame() != nullptr, c.rewardPopup);
    EXPECT_EQ(popupCount(), c.rewardPopup ? 1 : 0) << "OK acted once";
    if (c.rewardPopup) {
        EXPECT_TRUE(showsText("通过奖励："));
        EXPECT_TRUE(showsText("150pt"));
        // The reward popup closes on a tap anywhere, and here too a second tap follows at once to
        // show that it changes nothing.
        taptest::tapAt(engine::Point(5, 5));
        taptest::tapAt(engine::Point(5, 5));
        run(0.6);
    }
    run(0.4);
    EXPECT_TRUE(runningIs([](engine::Node* n) { return dynamic_cast<StoryMapScene*>(n) != nullptr; }));
    EXPECT_EQ(Util::getPoint(), 500 + c.pointsGained) << "paid once";
}

INSTANTIATE_TEST_SUITE_P(Replays, ResultStore, ::testing::ValuesIn(kStoreCases),
                         [](const ::testing::TestParamInfo<StoreCase>& info) { return std::to_string(info.param.id); });

struct RewardCase {
    bool hasItem;
    const char* text;
};

const RewardCase kRewardCases[] = {{true, "bell"}, {false, "通过奖励："}};

class ResultReward : public ResultTest, public ::testing::WithParamInterface<RewardCase> { };

TEST_P(ResultReward, PopupShowsTheClearItemOrThePurse)
{
    const RewardCase& c = GetParam();
    if (c.hasItem) {
        // The item belongs to the stage being played, and its number 4 matches the clearitem_4.png
        // picture registered in SetUp.
        ASSERT_NO_FATAL_FAILURE(exec("INSERT INTO clear_item VALUES(4, 1, 1, 10, 1, 'bell', '')"));
        ASSERT_TRUE(Util::setUserScore(1, 1, 10, 1000000)); // not a first clear: the item alone is the reward
    }
    ASSERT_NO_FATAL_FAILURE(clearStage(100, 100000, 200000));
    ASSERT_TRUE(runUntilCountUp());
    run(2);
    ASSERT_TRUE(tap(PuzzleScene::kTagResultOk));
    run(0.6);
    ASSERT_NE(frame(), nullptr) << "the reward popup";
    EXPECT_TRUE(showsText("Farm"));
    EXPECT_TRUE(showsText(c.text));
    // The item takes the place of the purse, so the purse's heading must be missing whenever the
    // item is shown.
    EXPECT_EQ(showsText("通过奖励："), !c.hasItem);
    EXPECT_TRUE(showsText("点击画面继续")) << "the panel says how to go on";
}

INSTANTIATE_TEST_SUITE_P(ItemOrPurse, ResultReward, ::testing::ValuesIn(kRewardCases),
                         [](const ::testing::TestParamInfo<RewardCase>& info) {
                             return info.param.hasItem ? "ClearItem" : "Purse";
                         });

TEST_F(ResultTest, RankingDuringTheCountUpRebuildsTheResultAtItsFinalScoreWithoutReplayingIt)
{
    // With six moves the score is high enough for the count-up to be still running when the
    // ranking button is tapped.
    ASSERT_NO_FATAL_FAILURE(clearStage(100, 100000, 200000, 6));
    ASSERT_TRUE(runUntilCountUp());
    ASSERT_LT(m_puzzle->getDisplayScore(), m_puzzle->getScore()) << "still counting";
    ASSERT_TRUE(tap(PuzzleScene::kTagResultRanking));
    // The score label leaves with the popup, so a timer still running would have nothing to count
    // on.
    EXPECT_FALSE(m_puzzle->isScheduled(&PuzzleScene::showClearPopupScoreTimer)) << "the count-up stops with its popup";
    run(0.6);
    EXPECT_EQ(frame(), nullptr);
    ASSERT_TRUE(onScreen(72)) << "the ranking popup's close button";
    // The list is asked of a server that is not there; the popup takes no touch until that answer is in.
    ASSERT_TRUE(framewait::runUntilReply("the list's answer", [&] { return !onScreen(RankingPopup::kTagBlocker); }));
    ASSERT_TRUE(tap(72));
    run(0.6);
    ASSERT_TRUE(framewait::runUntil("the result to come back", 1, [&] { return frame() != nullptr; }));
    run(0.6);
    EXPECT_EQ(scoreLabel()->getString(), std::to_string(m_puzzle->getScore()));
    EXPECT_EQ(litFlags(), "g--") << "lit at once";
    // Long enough for a replayed count-up or badge animation to show itself. The rebuilt result
    // must stay as it is, and the stored best must still equal the score.
    run(3);
    EXPECT_FALSE(m_puzzle->isScheduled(&PuzzleScene::showClearPopupScoreTimer));
    engine::Node* badge = frame()->getChildByTag(PuzzleScene::kTagHighScoreBadge);
    ASSERT_NE(badge, nullptr) << "a new best keeps its badge on the rebuilt result";
    EXPECT_EQ(badge->getScale(), 1.0f) << "shown at once, not grown in again";
    EXPECT_EQ(Util::getUserScore(1, 1, 10), m_puzzle->getScore());
}

TEST_F(ResultTest, ShareButtonsSendTheResultToEachServiceAndLeaveThePopupOpen)
{
    ASSERT_NO_FATAL_FAILURE(clearStage(100, 100000, 200000));
    ASSERT_TRUE(runUntilCountUp());
    run(2);
    // Drops whatever was sent while the stage was played, so that the list holds just the three
    // shares in the order of the taps.
    m_sent.clear();
    const int tags[3] = {PuzzleScene::kTagShareTwitter, PuzzleScene::kTagShareFacebook, PuzzleScene::kTagShareLine};
    for (int tag : tags) {
        ASSERT_TRUE(tap(tag));
    }
    std::string text = "【噜哼拱】\n「Farm」通关！！\n(分数：" + std::to_string(m_puzzle->getScore()) + ")\n#grumbo";
    EXPECT_EQ(
        m_sent,
        (std::vector<std::pair<std::string, std::string>>{{"twitter", text}, {"facebook", text}, {"line", text}}));
    EXPECT_NE(frame(), nullptr);
}

class ResultAfterStory : public ResultTest, public ::testing::WithParamInterface<bool> { };

TEST_P(ResultAfterStory, ClearedStageLeadsToItsAfterStoryElseToTheMap)
{
    const bool story = GetParam();
    // The table is made in both cases, so "no story" means an empty table and not a failing query.
    ASSERT_NO_FATAL_FAILURE(
        exec("CREATE TABLE IF NOT EXISTS story(no integer primary key, world_no integer, area_no integer, "
             "stage_no integer, isStart integer, pos integer, margin_x integer, margin_y integer, move_type integer, "
             "next_together integer, image_file text, tag integer, name text, fukidashi integer, message text)"));
    if (story) {
        ASSERT_NO_FATAL_FAILURE(
            exec("INSERT INTO story VALUES(1, 1, 1, 10, 0, 0, 0, 0, 0, 0, 'chara1_1.png', 1, 'Pig', 0, 'hi')"));
    }
    // A higher stored score makes this a replay without a reward, so OK leads straight on with no
    // reward popup in between.
    ASSERT_TRUE(Util::setUserScore(1, 1, 10, 1000000));
    ASSERT_NO_FATAL_FAILURE(clearStage(100, 100000, 200000));
    ASSERT_TRUE(runUntilCountUp());
    run(2);
    ASSERT_TRUE(tap(PuzzleScene::kTagResultOk));
    run(1.2);
    EXPECT_EQ(runningIs([](engine::Node* n) { return dynamic_cast<StoryScene*>(n) != nullptr; }), story);
    EXPECT_EQ(runningIs([](engine::Node* n) { return dynamic_cast<StoryMapScene*>(n) != nullptr; }), !story);
}

INSTANTIATE_TEST_SUITE_P(Story, ResultAfterStory, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "WithStory" : "WithoutStory");
});

// app.db locked or damaged at the stage's end: the clear is not kept, so nothing is shown or sent as if it were.
TEST_F(ResultTest, ClearThatCannotBeStoredShowsNoBadgePaysNothingAndUploadsNothing)
{
    testservers::FakeServer server;
    server.answer("1");
    ASSERT_TRUE(ServerRequest::setBaseUrl(server.url()));
    // With a user number set and a server that answers, an upload would have a way to go, so a
    // count of zero comes from the clear not being stored. The stored clear_stage of 9 is one
    // below the stage played, so a change would be noticed.
    engine::UserDefault::getInstance()->setIntegerForKey("uno", 7);
    engine::UserDefault::getInstance()->setIntegerForKey("clear_stage", 9);
    Util::setPoint(500);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((m_dir + "/app.db").c_str(), &db), SQLITE_OK);
    // The trigger makes each INSERT into user_score fail while the table can still be read. It is
    // part of the database itself, so it also holds for the connections the game opens after this
    // one is closed.
    EXPECT_EQ(
        sqlite3_exec(db, "CREATE TRIGGER refuse BEFORE INSERT ON user_score BEGIN SELECT RAISE(ABORT, 'locked'); END;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    ASSERT_NO_FATAL_FAILURE(clearStage(100, 100000, 200000));
    ASSERT_TRUE(runUntilCountUp());
    // The condition is never true, so this just keeps things running for 0.3 seconds, time enough
    // for an unwanted upload to reach the server.
    testservers::pumpUntil([] { return false; }, 0.3);
    EXPECT_FALSE(m_puzzle->isHighScore());
    EXPECT_EQ(server.count(ServerRequest::kScoreUpload), 0);
    EXPECT_EQ(Util::getPoint(), 500);
    EXPECT_EQ(Util::getClearStageNo(), 9);
    EXPECT_TRUE(showsText(SaveNotice::kText));
    run(3);
    EXPECT_EQ(frame()->getChildByTag(PuzzleScene::kTagHighScoreBadge), nullptr);
    ASSERT_TRUE(tap(PuzzleScene::kTagResultOk));
    run(0.6);
    EXPECT_EQ(frame(), nullptr) << "no reward popup for rewards not kept";
    // The base URL outlives the test, so it is put back before the fake server goes away.
    ServerRequest::setBaseUrl(ServerRequest::kDefaultBaseUrl);
}

namespace {

// A stored score of 0 stands for no earlier clear; uploads is how many score uploads the whole
// test may cause.
struct UploadCase {
    int storedBefore;
    int uploads;
};

class ResultUpload : public ResultTest, public ::testing::WithParamInterface<UploadCase> { };

} // namespace

TEST_P(ResultUpload, NewBestIsUploadedOnceAndALowerReplayIsNot)
{
    const UploadCase& c = GetParam();
    testservers::FakeServer server;
    server.answer("1");
    ASSERT_TRUE(ServerRequest::setBaseUrl(server.url()));
    engine::UserDefault::getInstance()->setIntegerForKey("uno", 7);
    if (c.storedBefore) {
        ASSERT_TRUE(Util::setUserScore(1, 1, 10, c.storedBefore));
    }
    // Counted from here on, so that the check is on the difference and not on a total.
    int before = server.count(ServerRequest::kScoreUpload);
    ASSERT_NO_FATAL_FAILURE(clearStage(100, 100000, 200000));
    ASSERT_TRUE(runUntilCountUp());
    // Ends as soon as an upload arrives. A lower replay sends none and uses up the full second;
    // the result is not checked here because the count below decides both cases.
    testservers::pumpUntil([&] { return server.count(ServerRequest::kScoreUpload) > before; }, 1);
    m_puzzle->showClearPopup(false); // the result rebuilt after the ranking
    // Gives a second upload, caused by showing the result again, time to arrive before the count
    // is taken.
    testservers::pumpUntil([] { return false; }, 0.2);
    EXPECT_EQ(server.count(ServerRequest::kScoreUpload) - before, c.uploads);
    ServerRequest::setBaseUrl(ServerRequest::kDefaultBaseUrl);
}

INSTANTIATE_TEST_SUITE_P(Replays, ResultUpload, ::testing::Values(UploadCase{0, 1}, UploadCase{1000000, 0}),
                         [](const ::testing::TestParamInfo<UploadCase>& info) {
                             return info.param.storedBefore ? std::string("LowerReplay") : std::string("FirstClear");
                         });

TEST_F(ResultTest, EscapeOnTheResultPopupIsItsOkBesideItsOtherButtons)
{
    ASSERT_NO_FATAL_FAILURE(clearStage(100, 100000, 200000));
    ASSERT_TRUE(runUntilCountUp());
    run(3);
    ASSERT_TRUE(onScreen(PuzzleScene::kTagResultOk));
    engine::Keyboard::press(*engine::parseKeyPress("escape"));
    // The second press comes before any frame has run, like a double tap on OK. This is a first
    // clear with points to pay, so one reward popup may follow, but not two.
    engine::Keyboard::press(*engine::parseKeyPress("escape"));
    run(0.6);
    EXPECT_FALSE(onScreen(PuzzleScene::kTagResultOk)) << "gone as OK sends it";
    EXPECT_LE(popupCount(), 1) << "and only once";
}
