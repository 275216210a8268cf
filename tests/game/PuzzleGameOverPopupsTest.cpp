// The continue offer and the game-over popup on a stand-in scene: what they say of the goal, the item and the score
// for a given loss, and which buttons they report.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "Classes/PuzzleGameOverPopups.h"
#include "Classes/Util.h"
#include "engine/SpriteFrameCache.h"

#include "tests/game/PlayFlowFixture.h"
#include "tests/game/StageEndHostFake.h"

namespace {

// Adds to the fake host what the popups read: the item table for names and prices, the player's
// stock in app.db, and the two goal marks. A test sets the stage and the score, opens a popup,
// then reads its texts and marks and taps its buttons.
class GameOverPopupsTest : public stageendtest::PopupOnFakeHost<PuzzleGameOverPopups> {
public:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PopupOnFakeHost::SetUp());
        ASSERT_NO_FATAL_FAILURE(
            exec("CREATE TABLE item(no integer primary key, name text, price integer, detail text)"));
        // The names and prices here reappear in the expected texts, such as "120pt" and
        // "(消费1个Moves。)", so they must change together with the cases below.
        ASSERT_NO_FATAL_FAILURE(exec("INSERT INTO item VALUES(3, 'Moves', 80, 'five more moves')"));
        ASSERT_NO_FATAL_FAILURE(exec("INSERT INTO item VALUES(4, 'Time', 120, 'thirty more seconds')"));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((m_dir + "/app.db").c_str(), &db), SQLITE_OK);
        // A failed EXPECT lets the function go on, so the database is closed either way; an ASSERT
        // here would return before the close.
        EXPECT_EQ(sqlite3_exec(db,
                               "CREATE TABLE user_item(no integer not null primary key,item_no integer, sum integer)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        auto texture = engine::Texture::createWithFile(m_dir + "/sheet.png");
        // marks() looks these two frames up by name to tell a done goal from an open one, so both
        // must be in the cache before a popup is drawn.
        taptest::addFrames(texture, {"marubatu01.png", "marubatu02.png"}, 20, 20);
    }

    // The goal marks on a frame, in drawing order: 'o' done, 'x' not.
    std::string marks(int frameTag) const
    {
        std::string found;
        for (const auto& child : m_host->frame(frameTag)->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            auto* cache = engine::SpriteFrameCache::getInstance();
            // The null test comes first because the branches after it use the sprite. A child that
            // is no sprite, or shows neither mark, adds nothing to the string.
            found += !sprite                                                           ? ""
                : sprite->isFrameDisplayed(cache->spriteFrameByName("marubatu01.png")) ? "o"
                : sprite->isFrameDisplayed(cache->spriteFrameByName("marubatu02.png")) ? "x"
                                                                                       : "";
        }
        return found;
    }
};

// A stock of 0 means the item is paid for in points; otherwise it comes out of the stock.
struct OfferCase {
    const char* name;
    int item;
    int stock;
    std::vector<std::string> shown;
    std::vector<std::string> notShown;
};

// Item 4 without stock shows its price of 120 and the balance of 700 as it stands before paying,
// not 580. Item 3 with two in stock shows the count 2 and the use of one, and neither price nor
// balance.
const OfferCase kOfferCases[] = {
    {"TimeBoughtForPoints",
     4,
     0,
     {"没有时间了哦。", "120pt", "(120pt消费了。)", "现在的点数【", "700pt】"},
     {"(消费1个Time。)"}},
    {"MovesFromStock", 3, 2, {"没有移动回数了哦。", "2", "(消费1个Moves。)"}, {"80pt", "现在的点数【"}},
};

class ContinueOffer : public GameOverPopupsTest, public ::testing::WithParamInterface<OfferCase> { };

TEST_P(ContinueOffer, ShowsTheGoalTheItemAndWhatItCosts)
{
    const OfferCase& c = GetParam();
    Util::setPoint(700);
    if (c.stock) {
        Util::setUserItem(c.item, c.stock);
    }
    m_host->stage().setClearMethod(kClearMethodFence);
    m_host->taskDone = true;
    // The game-over test below reads a score of 12 as 1200. On that scale 9 is 900, short of the
    // target of 1000, while taskDone has the fences down.
    m_host->score(9);
    m_popup->showContinueOffer(c.item);
    // Fatal on purpose: marks() and the lookups below go through the frame without testing it.
    ASSERT_NE(m_host->frame(PuzzleScene::kTagItemFrame), nullptr);
    for (const std::string& text : c.shown) {
        EXPECT_TRUE(shows(text)) << text;
    }
    for (const std::string& text : c.notShown) {
        EXPECT_FALSE(shows(text)) << text;
    }
    EXPECT_TRUE(shows("目标分数「1000」通过"));
    EXPECT_TRUE(shows("消除全部的栅栏"));
    // The score's mark is drawn before the task's, so "xo" cannot be confused with a reached score
    // and an open task.
    EXPECT_EQ(marks(PuzzleScene::kTagItemFrame), "xo") << "the score short, the fences down";
    EXPECT_EQ(m_host->frame(PuzzleScene::kTagItemFrame)->getChildByTag(PuzzleScene::kTagPointsLabel) != nullptr,
              c.stock == 0)
        << "the balance a purchase changes";
    // The fake host notes the tags of the pressed buttons, and the offer stays up after the first
    // tap, so both answers can be tried on one popup.
    ASSERT_TRUE(taptest::tap(m_host->scene(), PuzzleScene::kTagItemYes));
    ASSERT_TRUE(taptest::tap(m_host->scene(), PuzzleScene::kTagContinueNo));
    EXPECT_EQ(m_host->buttons->tags, (std::vector<int>{PuzzleScene::kTagItemYes, PuzzleScene::kTagContinueNo}));
}

INSTANTIATE_TEST_SUITE_P(Items, ContinueOffer, ::testing::ValuesIn(kOfferCases),
                         [](const ::testing::TestParamInfo<OfferCase>& info) { return info.param.name; });

// A loss reason, the sentence it must give, and the kind of goal the stage had.
struct LossCase {
    int reason;
    const char* text;
    kClearMethod method;
    const char* task; // "" for a stage won by its score alone
};

// Each row joins a different reason with a different clear method, so four popups cover four of
// both.
const LossCase kLossCases[] = {
    {PuzzleScene::kGameOverNoMove, "没有移动回数了哦！", kClearMethodScore, ""},
    {PuzzleScene::kGameOverTimeUp, "没时间了哦！", kClearMethodOri, "从笼子里放出"},
    {PuzzleScene::kGameOverNoPossibleMove, "没有可以移动的猪哦！", kClearMethodDelPig, "消除指定的猪"},
    {PuzzleScene::kGameOverCancel, "游戏结束了哟！", kClearMethodFence, "消除全部的栅栏"},
};

class GameOverPopup : public GameOverPopupsTest, public ::testing::WithParamInterface<LossCase> { };

TEST_P(GameOverPopup, SaysWhyTheGoalAndTheScoreAndAsksForARetry)
{
    const LossCase& c = GetParam();
    m_host->stage().setClearMethod(c.method);
    m_host->score(12);
    m_popup->showGameOver(c.reason);
    ASSERT_NE(m_host->frame(PuzzleScene::kTagResultFrame), nullptr);
    EXPECT_TRUE(shows(c.text));
    EXPECT_TRUE(shows("Farm"));
    EXPECT_TRUE(shows("目标分数「1000」通过"));
    // An empty task begins with the terminating zero, so the test on its first character is false
    // and a single mark is expected. Otherwise the second mark is "x", because taskDone is not set
    // here.
    EXPECT_EQ(marks(PuzzleScene::kTagResultFrame), *c.task ? "ox" : "o") << "1200 reached the target";
    if (*c.task) {
        EXPECT_TRUE(shows(c.task));
    }
    auto* score = dynamic_cast<engine::Label*>(
        m_host->frame(PuzzleScene::kTagResultFrame)->getChildByTag(PuzzleScene::kTagGameOverScore));
    // The cast gives null when the child is missing or is no label, so this must come before the
    // text is read.
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "分数：1200");
    EXPECT_TRUE(shows("要重试吗？"));
    // Comparing the whole list also rules out a second sound or a repeated one.
    EXPECT_EQ(m_host->sounds, std::vector<std::string>{"buzzer.mp3"});
    ASSERT_TRUE(taptest::tap(m_host->scene(), PuzzleScene::kTagRetryNo));
    ASSERT_TRUE(taptest::tap(m_host->scene(), PuzzleScene::kTagRetryYes));
    EXPECT_EQ(m_host->buttons->tags, (std::vector<int>{PuzzleScene::kTagRetryNo, PuzzleScene::kTagRetryYes}));
}

INSTANTIATE_TEST_SUITE_P(Reasons, GameOverPopup, ::testing::ValuesIn(kLossCases),
                         [](const ::testing::TestParamInfo<LossCase>& info) {
                             // The number must be unique among the cases, since GoogleTest refuses
                             // two with the same name; a reason can therefore stand in the table
                             // once.
                             return "Reason" + std::to_string(info.param.reason);
                         });

} // namespace
