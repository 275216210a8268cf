// The stage popup and the life refill on the story map: what the popup tells, starting a stage with and without
// lives, paying for the refill, and every button acting once.
#include "tests/game/StoryMapFixture.h"

#include "Classes/ModalLayer.h"
#include "Classes/PuzzleScene.h"
#include "Classes/RankingPopup.h"
#include "Classes/SaveNotice.h"
#include "Classes/ShopScene.h"
#include "Classes/StoryScene.h"
#include "engine/FileUtils.h"

namespace {

// Presses the map's buttons through tap(), moves time on with run(), then checks labels, stored
// keys and the scene being left for. Lives, points and the clock are written before the map is
// built, since its bars are expected to show them. A run(0.6) brings a popup to rest, while
// run(0.1) stops in the middle of a slide, where a second press must have no effect. Tests that
// build several maps reset the Director in between; the store keeps its values, so a round that
// needs other ones writes them again.
class StoryMapPopupTest : public StoryMapFixture {
protected:
    // A map with stages 1 to 5 open and the popup of stage no at rest.
    void openPopup(int no)
    {
        // Overwrites any progress stored before, so a test that needs a stage beyond 5 builds its
        // map by hand, as the one for stage 9 does.
        store()->setIntegerForKey("clear_stage", 4);
        buildMap(1);
        m_map->showStagePopup(no);
        run(0.6);
    }

    // Counts the map's direct children that are modal layers of whatever kind. popupCount() would
    // not do here: it is 0 while the ranking is open.
    int modalLayers() const
    {
        int n = 0;
        for (const auto& child : m_map->getChildren()) {
            n += dynamic_cast<ModalLayer*>(child.get()) != nullptr;
        }
        return n;
    }

    // Null when the plus is not offered, which the tests read as false. The two bars above it are
    // followed without a check, so a map must have been built first.
    engine::Node* lifePlus() const
    {
        engine::Node* bar = m_map->getChildByTag(StoryMapScene::kTagBottomBar);
        return bar->getChildByTag(StoryMapScene::kTagLifeBar)->getChildByTag(StoryMapScene::kTagLifeMenu);
    }
};

TEST_F(StoryMapPopupTest, PopupTellsNameGoalsRewardItemAndBest)
{
    setBest(2, 1234);
    struct {
        int id;
        int no;
        std::vector<std::string> texts;
    } cases[] = {
        {1,
         2,
         {"かな", "关卡2", "1000", "无", "消除指定数量的猪\n通过目标分数", "初次通过奖励：100pt", "获得道具：小铃铛",
          "黄旗：2000　红旗：3000", "高分数：1234"}},
        {2, 3, {"关卡3", "90秒", "时间内消除全部的栅栏\n时间内通过目标分数", "获得道具：无", "高分数：0"}},
        {3, 4, {"通过目标分数", "无"}},
        {4, 9, {"90秒", "时间内放出笼子里的猪\n时间内通过目标分数"}},
        {5, 12, {"90秒", "时间内通过目标分数"}},
    };
    store()->setIntegerForKey("clear_stage", 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        buildMap(1);
        m_map->showStagePopup(c.no);
        // Read with no time run, so the popup must have its text as soon as showStagePopup()
        // returns. The lists are samples: further text does not fail.
        for (const std::string& text : c.texts) {
            EXPECT_TRUE(shows(text)) << text;
        }
        EXPECT_EQ(store()->getIntegerForKey("stage_no"), c.no);
        EXPECT_EQ(m_map->getTitle(), c.no >= 8 ? "东北" : "北海道");
        engine::Director::getInstance()->reset();
    }
    // A stage without a reading shows none.
    buildMap(1);
    m_map->showStagePopup(3);
    EXPECT_FALSE(shows("かな"));
}

TEST_F(StoryMapPopupTest, StartWithALifeGoesToThePuzzleOnce)
{
    Util::setLife(3);
    openPopup(4);
    ASSERT_TRUE(tap(StoryMapScene::kBtnStart));
    // No time passes between the presses, so the first must disarm the button at once. Two starts
    // would take the lives from 3 to 1 instead of 2.
    ASSERT_TRUE(tap(StoryMapScene::kBtnStart));
    engine::Director::getInstance()->tick(0);
    engine::TransitionScene::Style style;
    EXPECT_TRUE(leavingFor<PuzzleScene>(&style));
    EXPECT_EQ(style, engine::TransitionScene::Style::InOut);
    EXPECT_EQ(Util::getLife(), 2);
    EXPECT_EQ(store()->getIntegerForKey("stage_no"), 4);
}

TEST_F(StoryMapPopupTest, StartOfAStageWithAStoryTellsItFirst)
{
    store()->setIntegerForKey("clear_stage", 10);
    buildMap(1);
    m_map->showStagePopup(9);
    run(0.6);
    ASSERT_TRUE(tap(StoryMapScene::kBtnStart));
    engine::Director::getInstance()->tick(0);
    engine::TransitionScene::Style style;
    EXPECT_TRUE(leavingFor<StoryScene>(&style));
    EXPECT_EQ(style, engine::TransitionScene::Style::RadialCCW);
    EXPECT_EQ(Util::getLife(), 5); // the puzzle takes it after the story
}

TEST_F(StoryMapPopupTest, ALifeSpentFromFullStartsItsRecoveryThen)
{
    // Lives are at their full 5 here. If the spend kept this old time, the 100000 seconds would
    // count towards recovery, so the clock has to start at the moment of the spend.
    Util::setLastUpdateTime(static_cast<int>(kNow - 100000));
    openPopup(4);
    ASSERT_TRUE(tap(StoryMapScene::kBtnStart));
    EXPECT_EQ(Util::getLife(), 4);
    EXPECT_EQ(store()->getIntegerForKey("last_update_time"), Util::getSystemCurrentTimeSec());
}

TEST_F(StoryMapPopupTest, StartWithoutLivesOffersTheRefillInstead)
{
    Util::setLife(0);
    openPopup(4);
    ASSERT_TRUE(tap(StoryMapScene::kBtnStart));
    // Read before any time passes: the offer is recorded with the press itself, not when its popup
    // has slid in.
    EXPECT_EQ(m_map->getBuyItem(), 1);
    run(0.6);
    EXPECT_FALSE(leavingFor<PuzzleScene>());
    EXPECT_EQ(popupCount(), 1);
    EXPECT_TRUE(shows("生命回复"));
    EXPECT_TRUE(shows("300pt"));
    EXPECT_TRUE(shows("要购入吗？"));
    EXPECT_FALSE(shows("关卡4"));
    // No: nothing bought, no stage popup again.
    ASSERT_TRUE(tap(StoryMapScene::kBtnBuyNo));
    run(0.6);
    EXPECT_EQ(popupCount(), 0);
    EXPECT_EQ(Util::getLife(), 0);
}

TEST_F(StoryMapPopupTest, RefillPaysOnceSetsFiveAndBringsTheStageBack)
{
    struct {
        int id;
        int points;
        // Points afterwards: 1000 - 300 = 700, exactly the price leaves 0, and one point short
        // leaves the balance as it was.
        int left;
        int lives;
        const char* verdict;
    } cases[] = {
        {1, 1000, 700, 5, "购入了"},
        {2, kRefillPrice, 0, 5, "购入了"},
        {3, kRefillPrice - 1, kRefillPrice - 1, 0, "点数不足"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Util::setLife(0);
        Util::setPoint(c.points);
        // An old time makes both outcomes visible: a paid refill moves it to now, a refused one
        // leaves it 5000 seconds back.
        Util::setLastUpdateTime(static_cast<int>(kNow - 5000));
        openPopup(4);
        ASSERT_TRUE(tap(StoryMapScene::kBtnStart));
        run(0.6);
        ASSERT_TRUE(tap(StoryMapScene::kBtnBuyYes));
        run(0.1);
        ASSERT_TRUE(tap(StoryMapScene::kBtnBuyYes)); // a second press during the slide-out
        run(0.6);
        EXPECT_EQ(popupCount(), 1);
        EXPECT_TRUE(shows(c.verdict));
        // A second payment would show here: 1000 points would end at 400.
        EXPECT_EQ(Util::getPoint(), c.left);
        EXPECT_EQ(Util::getLife(), c.lives);
        EXPECT_EQ(barLabel(StoryMapScene::kTagPointCount)->getString(), std::to_string(c.left));
        EXPECT_EQ(m_map->getBuyItem(), 0);
        if (c.lives == 5) {
            EXPECT_EQ(store()->getIntegerForKey("last_update_time"), Util::getSystemCurrentTimeSec());
            EXPECT_EQ(timerText(), "MAX");
            EXPECT_EQ(barLabel(StoryMapScene::kTagLifeCount)->getString(), "5");
            EXPECT_FALSE(lifePlus());
        } else {
            EXPECT_EQ(store()->getIntegerForKey("last_update_time"), kNow - 5000);
            EXPECT_TRUE(lifePlus());
        }
        ASSERT_TRUE(tap(StoryMapScene::kBtnResultOk));
        run(0.6);
        // The refill was asked for by the start button of stage 4, so closing the verdict leads
        // back to that popup.
        EXPECT_TRUE(shows("关卡4"));
        EXPECT_EQ(popupCount(), 1);
        if (c.lives == 5) {
            ASSERT_TRUE(tap(StoryMapScene::kBtnStart));
            engine::Director::getInstance()->tick(0);
            EXPECT_TRUE(leavingFor<PuzzleScene>());
        }
        engine::Director::getInstance()->reset();
    }
}

TEST_F(StoryMapPopupTest, TooFewPointsForTheRefillOfferTheShop)
{
    Util::setLife(0);
    Util::setPoint(kRefillPrice - 1);
    openPopup(4);
    ASSERT_TRUE(tap(StoryMapScene::kBtnStart));
    run(0.6);
    ASSERT_TRUE(tap(StoryMapScene::kBtnBuyYes));
    run(0.6);
    EXPECT_TRUE(shows("点数不足"));
    ASSERT_TRUE(tap(StoryMapScene::kBtnBuyShop));
    engine::Director::getInstance()->tick(0);
    EXPECT_TRUE(leavingFor<ShopScene>());
    EXPECT_EQ(Util::getPoint(), kRefillPrice - 1);
}

// Points, lives and the clock are one change: when the store refuses it nothing moves, on screen or on disk.
TEST_F(StoryMapPopupTest, RefillThatCannotBeSavedChangesNothing)
{
    Util::setLife(0);
    Util::setPoint(1000);
    Util::setLastUpdateTime(static_cast<int>(kNow - 5000));
    openPopup(4);
    ASSERT_TRUE(tap(StoryMapScene::kBtnStart));
    run(0.6);
    // Refuses each write from here on. It is set once the popup is open, so the lives, points and
    // time above are already stored, and is taken away before the checks.
    engine::FileUtils::setWriteHook([](const char*, const std::string&) { return false; });
    ASSERT_TRUE(tap(StoryMapScene::kBtnBuyYes));
    run(0.6);
    engine::FileUtils::setWriteHook(nullptr);
    EXPECT_TRUE(shows("没能购入"));
    EXPECT_TRUE(shows(SaveNotice::kText));
    EXPECT_EQ(Util::getPoint(), 1000);
    EXPECT_EQ(Util::getLife(), 0);
    EXPECT_EQ(store()->getIntegerForKey("last_update_time"), kNow - 5000);
    // The bar must not run ahead of the store: a label lowered before the save failed would read
    // 700.
    EXPECT_EQ(barLabel(StoryMapScene::kTagPointCount)->getString(), "1000");
    EXPECT_TRUE(lifePlus());
}

TEST_F(StoryMapPopupTest, RefillFromTheBarAfterAClosedPopupReopensNothing)
{
    Util::setLife(0);
    Util::setPoint(1000);
    openPopup(4);
    ASSERT_TRUE(tap(StoryMapScene::kBtnClose));
    run(0.6);
    // Closing sets the chosen stage back to 0, so the refill bought next from the bar has no stage
    // to return to.
    EXPECT_EQ(store()->getIntegerForKey("stage_no"), 0);
    ASSERT_TRUE(tap(StoryMapScene::kBtnLifePlus));
    run(0.6);
    ASSERT_TRUE(tap(StoryMapScene::kBtnBuyYes));
    run(0.6);
    ASSERT_TRUE(tap(StoryMapScene::kBtnResultOk));
    run(0.6);
    EXPECT_EQ(popupCount(), 0);
    EXPECT_EQ(Util::getLife(), 5);
}

TEST_F(StoryMapPopupTest, LifePlusIsOfferedOnlyWithNoLifeLeft)
{
    Util::setLife(1);
    store()->setIntegerForKey("clear_stage", 4);
    buildMap(1);
    EXPECT_FALSE(lifePlus());
    engine::Director::getInstance()->reset();
    Util::setLife(0);
    buildMap(1);
    EXPECT_TRUE(lifePlus());
}

TEST_F(StoryMapPopupTest, ButtonsPressedDuringTheCloseSlideDoNothing)
{
    struct {
        int id;
        int second;
    } cases[] = {{1, StoryMapScene::kBtnStart}, {2, StoryMapScene::kBtnRanking}, {3, StoryMapScene::kBtnClose}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Util::setLife(3);
        openPopup(4);
        ASSERT_TRUE(tap(StoryMapScene::kBtnClose));
        run(0.1);
        ASSERT_TRUE(tap(c.second));
        engine::Director::getInstance()->tick(0);
        EXPECT_FALSE(leavingFor<PuzzleScene>());
        // Long enough for the slide to end and for a popup opened by the late press to appear.
        run(1.0);
        EXPECT_EQ(modalLayers(), 0) << "nothing opened after the close";
        EXPECT_EQ(Util::getLife(), 3);
        EXPECT_EQ(store()->getIntegerForKey("stage_no"), 0);
        engine::Director::getInstance()->reset();
    }
}

TEST_F(StoryMapPopupTest, RankingReplacesThePopupAndClosingItBringsTheStageBack)
{
    openPopup(4);
    ASSERT_TRUE(tap(StoryMapScene::kBtnRanking));
    run(0.7);
    EXPECT_EQ(popupCount(), 0);
    EXPECT_FALSE(shows("关卡4"));
    ASSERT_TRUE(tap(RankingPopup::kStoryMapTags.close));
    run(1.2);
    EXPECT_EQ(popupCount(), 1);
    EXPECT_TRUE(shows("关卡4"));
}

} // namespace
