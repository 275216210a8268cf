// The title menu on the real scene: where story leads by progress, the endless pages and their lock, one game per
// press, the world-open notice shown once, and the back key.
#include <string>

#include "Classes/GameApplication.h"
#include "Classes/MenuScene.h"
#include "Classes/PuzzleScene.h"
#include "Classes/StageInfo.h"
#include "Classes/StoryScene.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "tests/game/SceneFlowFixture.h"

using namespace engine;

namespace {

// Opens the title menu with a chosen progress in the store, presses its buttons and checks where
// that leads. Progress has to be stored before open(), which builds a new menu each time and lets
// it settle. The page and the narrator box both hang on the background, and the helpers look them
// up by tag at each call. Two parameterised suites go through the story destinations and the
// endless buttons. The other tests cover the lock, the page change, the world-open notice and the
// return from the background.
class MenuSceneTest : public SceneFlowFixture {
protected:
    MenuScene* open()
    {
        menu = runLayer<MenuScene>();
        // The same 0.6 s that the tests give a page change, so no button is still moving when it
        // is pressed.
        run(0.6);
        return menu.get();
    }

    Node* background() const { return menu->getChildByTag(MenuScene::kTagBackground); }
    // Never kept in a variable by the tests: after a page change this tag belongs to the new page.
    Node* page() const { return background()->getChildByTag(MenuScene::kTagPage); }
    Node* button(int tag) const
    {
        // The return button sits inside a bar two levels below the page, not in the button menu,
        // so each child's children are searched for it.
        if (tag == MenuScene::kTagReturn) {
            for (const auto& child : page()->getChildren())
                for (const auto& inBar : child->getChildren())
                    if (Node* item = inBar->getChildByTag(tag))
                        return item;
            return nullptr;
        }
        return page()->getChildByTag(MenuScene::kTagButtons)->getChildByTag(tag);
    }
    Node* narratorBox() const { return background()->getChildByTag(MenuScene::kTagNarratorBox); }
    std::string narrator() const { return labelText(narratorBox()->getChildByTag(MenuScene::kTagNarratorLabel)); }
    // getChildByTag stops at the first match, so a label left over from the page before would go
    // unnoticed. Counting finds it.
    int narratorLabels() const
    {
        int n = 0;
        for (const auto& child : narratorBox()->getChildren())
            n += child->getTag() == MenuScene::kTagNarratorLabel;
        return n;
    }
    bool showsText(const std::string& text) const
    {
        for (const std::string& t : texts())
            if (t == text)
                return true;
        return false;
    }
    // The stage just before the one found at (1, 2, 1). Taking it from the stage data keeps the
    // tests right when the number of stages changes.
    int firstAreaCleared() const { return Util::getStageInfo(1, 2, 1)->getNo() - 1; }

    // Holds the menu while a game is pushed over it and after another scene has replaced it.
    RefPtr<MenuScene> menu;
};

const char* const kModeText = "请选择游戏模式。\n全猪模式可以尽情地练习哦。";
const char* const kEndlessText = "进行大量练习掌握特别的猪的发动与连锁的窍门吧。\n猪的种类越多越困难哦。";
const char* const kLockedText = "全猪模式还不能游玩。\n加油进行旅行模式后就可以玩了。";

} // namespace

// One row per destination. 57 and 58 are the two sides of the border between the story map and the
// world map. The test stores stage number 7 beforehand, so a 1 afterwards shows that the story
// wrote it and a 7 that nothing did.
struct StoryCase {
    int cleared;
    int lives;
    const char* scene;
    int stageNo; // stored afterwards
};

// Without a life a new player's story, which leads into stage 1, waits behind the map's refill offer.
const StoryCase kStoryCases[] = {{0, 5, "StoryScene", 1},        {0, 0, "LoadStoryMapScene", 7},
                                 {1, 5, "LoadStoryMapScene", 7}, {57, 5, "LoadStoryMapScene", 7},
                                 {58, 5, "WorldMapScene", 7},    {80, 0, "WorldMapScene", 7}};

class MenuStory : public MenuSceneTest, public ::testing::WithParamInterface<StoryCase> { };

TEST_P(MenuStory, LeadsWhereTheProgressSaysAndActsOnce)
{
    const StoryCase& c = GetParam();
    storeInt("clear_stage", c.cleared);
    Util::setLife(c.lives);
    storeInt("stage_no", 7);
    // Marks the world-open notice as already shown. Otherwise it would lie over the story button
    // in the rows with 58 and 80 stages cleared.
    UserDefault::getInstance()->setBoolForKey("isReleaseWorld", true);
    open();
    EXPECT_EQ(AudioEngine::getInstance()->getCurrentMusicName(), "menu.mp3");
    // The second tap must find the blocker and start nothing more.
    ASSERT_NO_FATAL_FAILURE(doubleTap(button(MenuScene::kTagStory)));
    EXPECT_NE(background()->getChildByTag(MenuScene::kTagBlocker), nullptr);
    // Another track may be playing by now, so this fails only if music is playing and it is still
    // the menu's.
    EXPECT_FALSE(AudioEngine::getInstance()->isBackgroundMusicPlaying() &&
                 AudioEngine::getInstance()->getCurrentMusicName() == "menu.mp3")
        << "the menu music stops";
    run(0.4);
    EXPECT_EQ(settledSceneName(), c.scene);
    EXPECT_EQ(storedInt("stage_no"), c.stageNo);
    if (c.cleared == 0 && c.lives > 0) {
        auto* played = running<StoryScene>();
        ASSERT_NE(played, nullptr);
        EXPECT_GT(played->getRemainingLineCount(), 10u) << "the story before stage 1";
    }
}

INSTANTIATE_TEST_SUITE_P(Progress, MenuStory, ::testing::ValuesIn(kStoryCases),
                         [](const ::testing::TestParamInfo<StoryCase>& info) {
                             // Gives names such as Cleared0Lives5. The test library wants them
                             // unique and made of letters, digits or underscores.
                             return "Cleared" + std::to_string(info.param.cleared) + "Lives" +
                                 std::to_string(info.param.lives);
                         });

TEST_F(MenuSceneTest, EndlessIsGreyAndOnlyTalksUntilTheFirstAreaIsCleared)
{
    // One stage short of the border; the next test stores the border itself and finds the mode
    // open.
    storeInt("clear_stage", firstAreaCleared() - 1);
    open();
    auto* endless = dynamic_cast<MenuItemSprite*>(button(MenuScene::kTagEndless));
    ASSERT_NE(endless, nullptr);
    EXPECT_EQ(endless->getNormalImage()->getColor(), Color3B(120, 120, 120));
    // The pressed image is grey too, so the button does not light up under the finger. It still
    // takes the tap, because the narrator has to explain the lock.
    EXPECT_EQ(endless->getSelectedImage()->getColor(), Color3B(120, 120, 120));
    EXPECT_EQ(narrator(), kModeText);
    ASSERT_NO_FATAL_FAILURE(tap(endless));
    run(0.6);
    EXPECT_EQ(narrator(), kLockedText);
    EXPECT_TRUE(showsText("选择模式"));
    EXPECT_FALSE(showsText("全猪模式"));
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 1u);
}

TEST_F(MenuSceneTest, EndlessPagesSwitchBothWaysWithOneNarratorLabel)
{
    storeInt("clear_stage", firstAreaCleared());
    open();
    EXPECT_NE(dynamic_cast<MenuItemSprite*>(button(MenuScene::kTagEndless))->getNormalImage()->getColor(),
              Color3B(120, 120, 120));
    const float width = Director::getInstance()->getWinSize().width;
    ASSERT_NO_FATAL_FAILURE(tap(button(MenuScene::kTagEndless)));
    // Read right after the tap, before the slide has run, when the new page is still beyond the
    // right edge. After 0.6 s it rests in the middle.
    EXPECT_GT(page()->getPositionX(), width) << "the endless page comes from the right";
    run(0.6);
    EXPECT_FLOAT_EQ(page()->getPositionX(), width / 2);
    EXPECT_TRUE(showsText("全猪模式"));
    EXPECT_EQ(narrator(), kEndlessText);
    for (int tag : {MenuScene::kTagEndless4, MenuScene::kTagEndless5, MenuScene::kTagEndless6})
        EXPECT_NE(button(tag), nullptr);
    ASSERT_NO_FATAL_FAILURE(tap(button(MenuScene::kTagReturn)));
    EXPECT_LT(page()->getPositionX(), 0) << "the mode page comes back from the left";
    run(0.6);
    EXPECT_TRUE(showsText("选择模式"));
    EXPECT_EQ(narrator(), kModeText);
    // Two page changes must leave a single label in the box.
    EXPECT_EQ(narratorLabels(), 1);
}

// The tag picks the button, the number of kinds goes into the test's name.
struct EndlessCase {
    int tag, kinds;
};

const EndlessCase kEndlessCases[] = {
    {MenuScene::kTagEndless4, 4}, {MenuScene::kTagEndless5, 5}, {MenuScene::kTagEndless6, 6}};

class MenuEndless : public MenuSceneTest, public ::testing::WithParamInterface<EndlessCase> { };

TEST_P(MenuEndless, AnEndlessButtonPushesOneGameAndTheMenuWorksAgainWhenItPopsBack)
{
    const EndlessCase& c = GetParam();
    storeInt("clear_stage", firstAreaCleared());
    open();
    ASSERT_NO_FATAL_FAILURE(tap(button(MenuScene::kTagEndless)));
    run(0.6);
    ASSERT_NO_FATAL_FAILURE(doubleTap(button(c.tag)));
    run(0.1);
    // The menu stays below and one game lies on top; a second push by the double tap would make
    // three.
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u) << "one game over the menu";
    PuzzleScene* puzzle = PuzzleScene::running();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(storedInt("life"), 5) << "endless games spend no life";
    Director::getInstance()->popScene();
    run(0.1);
    // The menu is told by hand that it is in front again. After that the blocker must be gone and
    // the menu music back, or no button could be pressed.
    menu->resumeScene();
    EXPECT_EQ(settledSceneName(), "MenuScene");
    EXPECT_EQ(background()->getChildByTag(MenuScene::kTagBlocker), nullptr);
    EXPECT_EQ(AudioEngine::getInstance()->getCurrentMusicName(), "menu.mp3");
    // The endless page is still the one shown, so the same button can be pressed without going
    // through the mode page.
    ASSERT_NO_FATAL_FAILURE(tap(button(c.tag)));
    run(0.1);
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u) << "the menu takes presses again";
}

INSTANTIATE_TEST_SUITE_P(Kinds, MenuEndless, ::testing::ValuesIn(kEndlessCases),
                         [](const ::testing::TestParamInfo<EndlessCase>& info) {
                             return "Kinds" + std::to_string(info.param.kinds);
                         });

TEST_F(MenuSceneTest, TheWorldOpenNoticeShowsOnceAfterWorldOne)
{
    storeInt("clear_stage", 57);
    open();
    EXPECT_EQ(background()->getChildByTag(MenuScene::kTagNotice), nullptr);
    storeInt("clear_stage", 58);
    // A new menu is needed, since the one opened with 57 was built without the notice.
    open();
    Node* notice = background()->getChildByTag(MenuScene::kTagNotice);
    ASSERT_NE(notice, nullptr);
    // The flag is stored as soon as the notice appears, not when OK is pressed, so a game closed
    // in between does not show it again.
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("isReleaseWorld", false));
    run(0.6);
    EXPECT_TRUE(showsText("地图「世界」开放了哦。\n这之后的舞台是世界。"));
    // Presses below the notice do nothing; its OK closes it once.
    ASSERT_NO_FATAL_FAILURE(tap(button(MenuScene::kTagStory)));
    run(0.4);
    EXPECT_EQ(settledSceneName(), "MenuScene");
    ASSERT_NO_FATAL_FAILURE(doubleTap(SceneProbe::topmostWithTag(notice, MenuScene::kTagNoticeOk)));
    run(0.6);
    EXPECT_EQ(background()->getChildByTag(MenuScene::kTagNotice), nullptr);
    // Progress is still 58, so the stored flag alone keeps the notice away.
    open();
    run(1.0);
    EXPECT_EQ(background()->getChildByTag(MenuScene::kTagNotice), nullptr) << "never again";
}

namespace {

TEST_F(MenuSceneTest, BackFromTheBackgroundOnAMapLandsOnTheTitleMenu)
{
    // With the factory emptied, the application has to bring up the title menu without help from
    // the test.
    GameApplication::setTitleSceneFactory({});
    runLayer<StoryScene>();
    // The map counts as shown while a story scene runs. This must be set before the application
    // goes to the background and comes back.
    Util::setShowStoryMap(true);
    GameApplication app;
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    run(0.5);
    EXPECT_EQ(settledSceneName(), "MenuScene");
}

} // namespace
