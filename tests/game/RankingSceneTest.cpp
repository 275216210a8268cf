// The ranking browser over the shipped stage catalogue: locks by the highest stage cleared, walking down to a stage's
// ranking from the real server, the failure texts, and the return button back up to the options menu.
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/OptionMenuScene.h"
#include "Classes/RankingPopup.h"
#include "Classes/RankingScene.h"
#include "Classes/StageInfo.h"
#include "Classes/Util.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "server/SqliteStore.h"
#include "tests/FrameWait.h"
#include "tests/game/OnlineFixture.h"
#include "tests/game/SceneTestKit.h"
#include "tests/game/TestServers.h"

using testservers::FakeServer;
using testservers::RealServer;

namespace {

// Each test builds the browser with start(), taps its rows by tag and compares the label texts on
// screen, so the checks go through the real scene. The RefPtr keeps the browser valid even after
// the return button has replaced the running scene.
class RankingSceneTest : public OnlineFixture {
protected:
    void SetUp() override
    {
        OnlineFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be looked at here before the database is set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(Util::initDbOnFirstStart());
    }

    // Stores the progress before the scene is created, so whatever the browser reads while it is
    // built or entered is the value under test. A second call in the same test replaces both the
    // running scene and browser.
    void start(int clearStage)
    {
        store()->setIntegerForKey("clear_stage", clearStage);
        auto scene = RankingScene::scene();
        browser = engine::RefPtr<RankingScene>(dynamic_cast<RankingScene*>(scene->getChildren().front().get()));
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->tick(0);
    }
    engine::ScrollView* list()
    {
        return static_cast<engine::ScrollView*>(scenekit::findTag(browser, RankingScene::kTagScroll));
    }
    // A flat list of the label texts in the list: a locked or named row gives one string, a
    // ranking entry gives four.
    std::vector<std::string> rows() { return scenekit::texts(list()->getContainer()); }
    // Null is a normal answer here: a locked row has no arrow. Arrow tags are a base plus the
    // one-based world, area or stage number.
    engine::Node* arrow(int tag)
    {
        auto* menu = list()->getContainer()->getChildByTag(RankingScene::kTagRowMenu);
        return menu ? menu->getChildByTag(tag) : nullptr;
    }
    // Needs a row menu in the list, since the menu is not checked for null. A list with both
    // worlds locked still has one, without children.
    size_t arrowCount() { return list()->getContainer()->getChildByTag(RankingScene::kTagRowMenu)->getChildrenCount(); }
    std::string title()
    {
        return static_cast<engine::Label*>(scenekit::findTag(browser, RankingScene::kTagTitle))->getString();
    }
    std::string ownEntry()
    {
        return static_cast<engine::Label*>(scenekit::findTag(browser, RankingScene::kTagOwnEntry))->getString();
    }
    void back() { scenekit::tap(scenekit::findTag(browser, RankingScene::kTagReturn)); }

    engine::RefPtr<RankingScene> browser;
};

} // namespace

TEST_F(RankingSceneTest, NothingClearedLocksBothWorlds)
{
    start(0);
    EXPECT_EQ(title(), "榜单");
    EXPECT_EQ(rows(), (std::vector<std::string>{"？？？", "？？？"}));
    EXPECT_EQ(arrowCount(), 0u);
}

TEST_F(RankingSceneTest, SecondWorldOpensOnlyWithItsFirstStage)
{
    // The clear_stage value is a stage number, so the last number of world 1 leaves world 2 shut
    // and the first number of world 2 opens it.
    start(Util::getLastStageNo(1));
    EXPECT_EQ(rows(), (std::vector<std::string>{"日本", "？？？"}));
    EXPECT_NE(arrow(RankingScene::kTagWorldArrow + 1), nullptr);
    EXPECT_EQ(arrow(RankingScene::kTagWorldArrow + 2), nullptr);
    start(Util::getFirstStageNo(2));
    EXPECT_EQ(rows(), (std::vector<std::string>{"日本", "亚洲"}));
}

TEST_F(RankingSceneTest, PicksWorldAreaAndStageThenShowsItsRankingAndClimbsBack)
{
    RealServer real;
    ASSERT_TRUE(ServerRequest::setBaseUrl(real.url()));
    server::SqliteStore db(real.dbPath);
    int me = static_cast<int>(db.registerDevice("dm", "me"));
    int other = static_cast<int>(db.registerDevice("do", "other"));
    // Both scores go to world 1, area 1, stage 2, with the other player ahead, so that "me" has to
    // come out second. The uno stored below is what ties the browser to that entry.
    db.submitScore(other, {1, 1, 2}, 12345);
    db.submitScore(me, {1, 1, 2}, 600);
    store()->setIntegerForKey("uno", me);
    engine::RefPtr<StageInfo> third = Util::getStageInfo(1, 1, 3);
    ASSERT_TRUE(third);
    // With the third stage of the first area as the highest cleared, one area and three stages are
    // open; the next row of each list shows question marks.
    start(third->getNo());

    scenekit::tap(arrow(RankingScene::kTagWorldArrow + 1));
    EXPECT_EQ(title(), "日本");
    std::vector<std::string> areas = rows();
    ASSERT_GE(areas.size(), 2u);
    EXPECT_EQ(areas[0], "北海道");
    EXPECT_EQ(areas[1], "？？？");
    EXPECT_EQ(arrowCount(), 1u);

    scenekit::tap(arrow(RankingScene::kTagAreaArrow + 1));
    EXPECT_EQ(title(), "北海道");
    std::vector<std::string> stages = rows();
    ASSERT_GE(stages.size(), 4u);
    EXPECT_EQ(stages[2], third->getName());
    EXPECT_EQ(stages[3], "？？？");
    EXPECT_EQ(arrowCount(), 3u);

    scenekit::tap(arrow(RankingScene::kTagStageArrow + 2));
    EXPECT_EQ(title(), Util::getStageInfo(1, 1, 2)->getName());
    EXPECT_TRUE(scenekit::findTag(browser, RankingScene::kTagOwnPanel)->isVisible());
    // Two entries of four labels make the eight rows. The own entry comes from a request of its
    // own, so both are waited for.
    ASSERT_TRUE(framewait::runUntilReply("the eight rows and the own entry",
                                         [&] { return rows().size() == 8 && !ownEntry().empty(); }));
    // Scores in the list are padded to eight characters: three spaces before 12345, five before
    // 600. The own entry shows its score unpadded.
    EXPECT_EQ(rows(), (std::vector<std::string>{"1位", "【", "   12345】", "other", "2位", "【", "     600】", "me"}));
    EXPECT_EQ(ownEntry(), " 2位【600】");

    back();
    EXPECT_EQ(title(), "北海道");
    EXPECT_FALSE(scenekit::findTag(browser, RankingScene::kTagOwnPanel)->isVisible());
    // Going back hides the own panel but removes the toggle menu, hence a visibility check for the
    // one and a null check for the other.
    EXPECT_EQ(scenekit::findTag(browser, RankingScene::kTagToggleMenu), nullptr);
    back();
    EXPECT_EQ(title(), "日本");
    back();
    EXPECT_EQ(title(), "榜单");
    back();
    back(); // pressed twice: leaves once
    ASSERT_TRUE(framewait::runUntilReply("the option menu", [&] {
        // While the scenes change there may be no running scene, or one without children, so both
        // are checked before front() is used.
        auto* running = engine::Director::getInstance()->getRunningScene();
        return running && !running->getChildren().empty() &&
            dynamic_cast<OptionMenuScene*>(running->getChildren().front().get());
    }));
    EXPECT_EQ(count("show_adview"), 1);
}

TEST_F(RankingSceneTest, DownServerAndMaintenanceShowTheirTextsAndTheOwnEntryIsAskedWithoutANumber)
{
    FakeServer fake;
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    fake.answer("-999");
    start(Util::getStageInfo(1, 1, 1)->getNo());
    scenekit::tap(arrow(RankingScene::kTagWorldArrow + 1));
    scenekit::tap(arrow(RankingScene::kTagAreaArrow + 1));
    scenekit::tap(arrow(RankingScene::kTagStageArrow + 1));
    ASSERT_TRUE(framewait::runUntilReply(
        "the maintenance notice", [&] { return rows() == std::vector<std::string>{RankingPopup::kMaintenance}; }));
    EXPECT_EQ(ownEntry(), "");
    // The own entry's request may still be on its way when the list's answer is shown.
    ASSERT_TRUE(framewait::runUntilReply("the second ranking request",
                                         [&] { return fake.count("/api/get_ranking.php") == 2; }));
    // The list and the own entry are in flight together and may arrive in either order.
    auto requests = fake.seen();
    // This test stores no uno, so the own entry's request has to carry 0 in its place.
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                            [](const auto& r) { return r.body == "world=1&area=1&stage=1&uno=0"; }));

    // Nothing listens on the unused port, so the next request fails in transport instead of
    // getting an answer. Going back and opening the stage again is what sends it.
    ASSERT_TRUE(ServerRequest::setBaseUrl("http://127.0.0.1:" + std::to_string(testservers::unusedPort())));
    back();
    scenekit::tap(arrow(RankingScene::kTagStageArrow + 1));
    ASSERT_TRUE(framewait::runUntilReply("the transport failure notice", [&] {
        return rows() == std::vector<std::string>{RankingPopup::kTransportFailed};
    }));
    back();
    EXPECT_EQ(title(), "北海道") << "the browser stays usable";
}

TEST_F(RankingSceneTest, TheOwnPanelTheListAndItsButtonLieApartAndLongRowsStayInTheList)
{
    FakeServer fake;
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    // One answer serves both the list and the own entry, as its uno is the number stored below. A
    // three-digit rank, a six-digit score and ten full-width characters make a wide row.
    fake.answer(R"([{"rank":"100","uno":"3","name":"猪猪猪猪猪猪猪猪猪猪","score":"999999"}])");
    store()->setIntegerForKey("uno", 3);
    // The small screen's own proportions: its pictures against a 320-point width.
    engine::Director::getInstance()->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
    start(Util::getStageInfo(1, 1, 1)->getNo());
    scenekit::tap(arrow(RankingScene::kTagWorldArrow + 1));
    scenekit::tap(arrow(RankingScene::kTagAreaArrow + 1));
    scenekit::tap(arrow(RankingScene::kTagStageArrow + 1));
    ASSERT_TRUE(framewait::runUntilReply("four rows and the own entry",
                                         [&] { return rows().size() == 4 && !ownEntry().empty(); }));

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Rect panel = scenekit::screenBox(scenekit::findTag(browser, RankingScene::kTagOwnPanel));
    const engine::Rect frame = scenekit::screenBox(scenekit::findTag(browser, RankingScene::kTagListFrame));
    const engine::Rect view = scenekit::screenBox(list());
    // The toggle menu is gone once the ranking is left, so it has to be measured while the ranking
    // is open.
    const engine::Rect toggle = scenekit::screenBox(
        scenekit::findTag(browser, RankingScene::kTagToggleMenu)->getChildByTag(RankingScene::kTagMy50));
    EXPECT_FALSE(scenekit::overlap(panel, frame)) << "the list frame leaves the own entry in sight";
    EXPECT_GE(frame.getMinY(), 0);
    EXPECT_LE(panel.getMaxY(), win.height);
    EXPECT_GE(toggle.getMinY(), 0);
    EXPECT_FALSE(scenekit::overlap(toggle, view)) << "no row hides behind the my-50 button";

    engine::Node* content = list()->getContainer();
    const engine::Rect rank = scenekit::screenBox(scenekit::findLabel(content, "100位"));
    const engine::Rect bracket = scenekit::screenBox(scenekit::findLabel(content, "【"));
    const engine::Rect score = scenekit::screenBox(scenekit::findLabel(content, "  999999】"));
    const engine::Rect name = scenekit::screenBox(scenekit::findLabel(content, "猪猪猪猪猪猪猪猪猪猪"));
    // Neighbouring columns may cross by at most half a point; the name's right edge gets no such
    // slack against the list.
    EXPECT_LE(rank.getMaxX(), bracket.getMinX() + 0.5f);
    EXPECT_LE(score.getMaxX(), name.getMinX() + 0.5f);
    EXPECT_LE(name.getMaxX(), view.getMaxX()) << "a ten-character name ends inside the list";
}
