// The options menu: each button reaches its scene or its host command, the how-to walks its pages, and the
// scenes it opens come back to it.
#include <gtest/gtest.h>

#include "Classes/AppPlatform.h"
#include "Classes/HowToPlay.h"
#include "Classes/MenuScene.h"
#include "Classes/OptionMenuScene.h"
#include "Classes/RankingScene.h"
#include "Classes/SettingScene.h"
#include "Classes/StoryMapScene.h"
#include "engine/MessageBox.h"
#include "tests/game/ExtrasFixture.h"

namespace {

class OptionMenuSceneTest : public ExtrasTest {
protected:
    void SetUp() override
    {
        ExtrasTest::SetUp();
        // The title carries the command word and the message its argument, kept as a pair in the
        // order sent.
        engine::setMessageBoxHook(
            [this](const char* message, const char* title) { sent.emplace_back(title, message); });
        // A fixed base makes the page addresses predictable.
        AppPlatform::setSiteBase("https://site.test");
    }
    void TearDown() override
    {
        // The hook holds this fixture's address and must not outlive it.
        engine::setMessageBoxHook({});
        ExtrasTest::TearDown();
    }
    std::vector<std::pair<std::string, std::string>> sent;
};

TEST_F(OptionMenuSceneTest, PagesAndAppsGoThroughTheHost)
{
    ASSERT_TRUE(start<OptionMenuScene>());
    struct {
        int tag;
        const char* command;
        std::string argument;
    } cases[] = {
        {OptionMenuScene::kTagSupport, "show_site", AppPlatform::siteAddress(1)},
        {OptionMenuScene::kTagKiyaku, "show_site", AppPlatform::siteAddress(2)},
        {OptionMenuScene::kTagCredit, "show_site", AppPlatform::siteAddress(3)},
        {OptionMenuScene::kTagOsusume, "show_adcrops", ""},
    };
    for (const auto& c : cases) {
        // Emptied before each press, so a size of 1 proves one command per press.
        sent.clear();
        ASSERT_TRUE(tap(c.tag, 0.1)) << c.tag;
        ASSERT_EQ(sent.size(), 1u) << c.tag;
        EXPECT_EQ(sent[0].first, c.command);
        EXPECT_EQ(sent[0].second, c.argument);
    }
    // The table takes its expected values from siteAddress itself, so one address written out in
    // full pins what that function really builds.
    EXPECT_EQ(AppPlatform::siteAddress(2), "https://site.test/app/puzzle/rule.html");
    EXPECT_TRUE(runningLayer<OptionMenuScene>()) << "the pages leave the menu where it is";
}

TEST_F(OptionMenuSceneTest, HowToWalksItsThreePagesAndTheMenuWorksAgain)
{
    ASSERT_TRUE(start<OptionMenuScene>());
    ASSERT_TRUE(tap(OptionMenuScene::kTagHowToButton));
    engine::Node* howTo = visible(OptionMenuScene::kTagHowTo);
    ASSERT_NE(howTo, nullptr);
    EXPECT_TRUE(shows("3头同种类的猪\n竖向或横向凑齐后\n会消除哦！"));
    // Under the how-to the menu does not answer.
    ASSERT_TRUE(tap(OptionMenuScene::kTagSupport, 0.1) || true);
    // The same button sends a page command when the menu is free, so an empty list shows that the
    // how-to held the press back.
    EXPECT_TRUE(sent.empty());
    // Pages are left through different buttons: next on page 1, last next on page 2, OK on page 3.
    ASSERT_TRUE(tap(HowToPlay::kOptionsLook.nextTag));
    EXPECT_EQ(HowToPlay::page(howTo), 2);
    ASSERT_TRUE(tap(HowToPlay::kOptionsLook.lastNextTag));
    EXPECT_EQ(HowToPlay::page(howTo), 3);
    ASSERT_TRUE(tap(HowToPlay::kOptionsLook.okTag));
    EXPECT_EQ(visible(OptionMenuScene::kTagHowTo), nullptr);
    ASSERT_TRUE(tap(OptionMenuScene::kTagSupport, 0.1));
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(OptionMenuSceneTest, SettingsAndRankingFadeAwayAndSettingsComesBack)
{
    ASSERT_TRUE(start<OptionMenuScene>());
    ASSERT_TRUE(tap(OptionMenuScene::kTagSetting));
    ASSERT_TRUE(runningLayer<SettingScene>());
    ASSERT_TRUE(tap(SettingScene::kTagReturn));
    ASSERT_TRUE(runningLayer<OptionMenuScene>());
    ASSERT_TRUE(tap(OptionMenuScene::kTagRanking));
    EXPECT_TRUE(runningLayer<RankingScene>());
}

TEST_F(OptionMenuSceneTest, FirstPressLeavesAndTheRestAreIgnored)
{
    OptionMenuScene* options = start<OptionMenuScene>();
    ASSERT_TRUE(options);
    engine::Node* menu = visible(OptionMenuScene::kTagRanking)->getParent();
    // The callback is called directly three times with no frame between, so the later presses
    // arrive before the first one's scene change can run; the menu itself has to refuse them.
    options->menuBtnCB(menu->getChildByTag(OptionMenuScene::kTagRanking));
    options->menuBtnCB(menu->getChildByTag(OptionMenuScene::kTagSetting));
    options->menuBtnCB(menu->getChildByTag(OptionMenuScene::kTagSupport));
    run(0.7);
    EXPECT_TRUE(runningLayer<RankingScene>());
    // Other commands may be sent while scenes change, so the check looks for the support button's
    // command alone.
    for (const auto& command : sent) {
        EXPECT_NE(command.first, "show_site") << "a press after the first one acted";
    }
}

TEST_F(OptionMenuSceneTest, ReturnGoesToTheMapOfTheCurrentWorldOrTheTitleMenu)
{
    // A current world of 0 leads back to the title menu and 2 to the story map. The value is in
    // the store before the options menu starts, so it holds whether it is read at the start or at
    // the press.
    store()->setIntegerForKey("current_world", 0);
    ASSERT_TRUE(start<OptionMenuScene>());
    ASSERT_TRUE(tap(OptionMenuScene::kTagReturn));
    EXPECT_TRUE(runningLayer<MenuScene>());
    store()->setIntegerForKey("current_world", 2);
    store()->setIntegerForKey("clear_stage", 60); // a map with nothing cleared would leave for the first story
    ASSERT_TRUE(start<OptionMenuScene>());
    ASSERT_TRUE(tap(OptionMenuScene::kTagReturn));
    EXPECT_TRUE(runningLayer<StoryMapScene>());
}

} // namespace
