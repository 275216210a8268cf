// Escape and Return on every scene and popup kind: which button they press, where that leads, and the presses
// they refuse (a popup over the scene, a scene already leaving, a button's second press).
#include "Classes/MenuScene.h"
#include "Classes/MovieScene.h"
#include "Classes/OptionMenuScene.h"
#include "Classes/PigletGameScene.h"
#include "Classes/RankingScene.h"
#include "Classes/ServerRequest.h"
#include "Classes/SettingScene.h"
#include "Classes/ShopScene.h"
#include "Classes/StoryMapScene.h"
#include "Classes/StoryScene.h"
#include "Classes/WorldMapScene.h"
#include "Classes/ZukanScene.h"
#include "engine/Clock.h"
#include "engine/HttpClient.h"
#include "engine/Keyboard.h"
#include "tests/game/SceneFlowFixture.h"
#include "tests/game/TapProbe.h"
#include "tests/game/TestServers.h"

#include <ctime>
#include <functional>
#include <memory>
#include <sstream>

using namespace engine;

namespace {

struct EscapeCase;

class EscapeTest : public SceneFlowFixture {
public:
    // Each scene and popup opened, the keys pressed, and what is on screen afterwards.
    static const std::vector<EscapeCase>& keyCases();

protected:
    void TearDown() override
    {
        stalled.reset();
        SceneFlowFixture::TearDown();
    }

    // Presses each named key ("escape return") with `gap` game seconds after each.
    static void press(const std::string& keys, double gap = 0.7)
    {
        std::istringstream names(keys);
        std::string name;
        while (names >> name) {
            std::optional<KeyPress> key = parseKeyPress(name);
            ASSERT_TRUE(key) << name;
            Keyboard::press(*key);
            Director::getInstance()->runFor(gap);
        }
    }

    // The scene's dump as a bug report has it: its class and every visible tex
    static std::string dump() { return SceneProbe::dumpFields(SceneProbe::currentScene()); }

    // The game server from now on, the real one with the device clock at the real time.
    void useServer()
    {
        if (!server)
            server = std::make_unique<testservers::RealServer>();
        EXPECT_TRUE(ServerRequest::setBaseUrl(server->url()));
        Clock::set(std::time(nullptr));
    }

    // A server that holds every request for longer than a case runs.
    void askStalledServer()
    {
        stalled = std::make_unique<testservers::FakeServer>();
        stalled->answer("", 30);
        EXPECT_TRUE(ServerRequest::setBaseUrl(stalled->url()));
    }

    // The daily game once the server's time has come: its opening popup is up.
    void openPiglet()
    {
        useServer();
        runLayer<PigletGameScene>();
        testservers::pumpUntil([] { return HttpClient::getInstance()->pendingCount() == 0; });
        run(0.7);
    }

    // A map whose clock check the game server has passed.
    StoryMapScene* openMap(int world, int cleared)
    {
        useServer();
        storeInt("clear_stage", cleared);
        storeInt("current_world", world);
        RefPtr<StoryMapScene> map = runLayer<StoryMapScene>();
        map->createMap(world);
        testservers::pumpUntil([] { return HttpClient::getInstance()->pendingCount() == 0; });
        run(1.0);
        return map.get();
    }

    // Taps the stage's node on the map: its stage popup slides in.
    void openStagePopup(StoryMapScene* map, int no)
    {
        Node* node = map->getStageNode(no);
        ASSERT_NE(node, nullptr);
        ASSERT_NO_FATAL_FAILURE(tap(node));
        run(0.7);
        ASSERT_NE(map->getChildByTag(StoryMapScene::kTagPopup), nullptr);
    }

    void openMenu()
    {
        storeInt("clear_stage", 10); // endless is open, the world notice not due
        runLayer<MenuScene>();
        run(0.7);
    }

    std::unique_ptr<testservers::RealServer> server;
    std::unique_ptr<testservers::FakeServer> stalled;
};

struct EscapeCase {
    int id;
    std::function<void(EscapeTest&)> open;
    const char* keys;
    const char* scene; // settled scene afterwards
    const char* shows; // a text the dump then has ("" for none)
    const char* gone;  // a text the dump then lacks ("" for none)
};

} // namespace

const std::vector<EscapeCase>& EscapeTest::keyCases()
{
    auto extras = [](std::function<void(EscapeTest&)> make, int world) {
        return [make, world](EscapeTest& t) {
            t.storeInt("current_world", world);
            t.storeInt("clear_stage", 5);
            make(t);
            t.run(0.7);
        };
    };
    static const std::vector<EscapeCase> cases = {
        // Title menu: the mode page asks whether to quit; No (Escape) and the question is gone.
        {1, [](EscapeTest& t) { t.openMenu(); }, "escape", "MenuScene", "要结束游戏吗？", ""},
        {2, [](EscapeTest& t) { t.openMenu(); }, "escape escape", "MenuScene", "选择模式", "要结束游戏吗？"},
        // The endless page goes back to the mode page.
        {3,
         [](EscapeTest& t) {
             t.openMenu();
             ASSERT_NO_FATAL_FAILURE(t.tap(taptest::findVisible(SceneProbe::currentScene(), MenuScene::kTagEndless)));
             t.run(0.7);
         },
         "escape", "MenuScene", "选择模式", "进行大量练习"},
        // The maps return where their return buttons lead.
        {4, [](EscapeTest& t) { t.openMap(1, 5); }, "escape", "MenuScene", "", ""},
        {5, [](EscapeTest& t) { t.openMap(2, 60); }, "escape", "WorldMapScene", "", ""},
        {6,
         [](EscapeTest& t) {
             t.storeInt("clear_stage", 60);
             t.runLayer<WorldMapScene>();
             t.run(0.7);
         },
         "escape", "MenuScene", "", ""},
        // The stage popup: Escape is its close button, Return its start button (stage 3 opens with its story).
        {7, [](EscapeTest& t) { t.openStagePopup(t.openMap(1, 5), 3); }, "escape", "StoryMapScene", "", "开始"},
        {8, [](EscapeTest& t) { t.openStagePopup(t.openMap(1, 5), 3); }, "return", "StoryScene", "", ""},
        // The extras go back to the map they came from, or the menu without one.
        {9, extras([](EscapeTest& t) { t.runLayer<ShopScene>(); }, 1), "escape", "StoryMapScene", "", ""},
        {10, extras([](EscapeTest& t) { t.runLayer<ShopScene>(); }, 0), "escape", "MenuScene", "", ""},
        {11, extras([](EscapeTest& t) { t.runLayer<ZukanScene>(); }, 1), "escape", "StoryMapScene", "", ""},
        {12, extras([](EscapeTest& t) { t.runLayer<OptionMenuScene>(); }, 1), "escape", "StoryMapScene", "", ""},
        // The daily game asks the server's time first: while it waits its return is refused, and so is Escape;
        // once answered, its opening popup goes as a tap sends it, and then the game's return leads back.
        {13,
         extras(
             [](EscapeTest& t) {
                 t.askStalledServer();
                 t.runLayer<PigletGameScene>();
             },
             1),
         "escape", "PigletGameScene", "通信中...", ""},
        {14, extras([](EscapeTest& t) { t.openPiglet(); }, 1), "escape", "PigletGameScene", "选择1个猪点击！", ""},
        {15, extras([](EscapeTest& t) { t.openPiglet(); }, 1), "escape escape", "StoryMapScene", "", ""},
        {16, extras([](EscapeTest& t) { t.runLayer<SettingScene>(); }, 1), "escape", "OptionMenuScene", "", ""},
        {17, extras([](EscapeTest& t) { t.runLayer<RankingScene>(); }, 1), "escape", "OptionMenuScene", "", ""},
        // Stories and movies skip.
        {18,
         [](EscapeTest& t) {
             t.storeInt("stage_no", 1);
             RefPtr<StoryScene> story = t.runLayer<StoryScene>();
             story->startStory(1, 1, 1, true);
             t.run(0.5);
         },
         "escape", "PuzzleScene", "", ""},
        {19,
         [](EscapeTest& t) {
             RefPtr<MovieScene> movie = t.runLayer<MovieScene>();
             movie->showMovie(1);
             t.run(0.5);
         },
         "escape", "MenuScene", "", ""},
    };
    return cases;
}

class EscapeKeys : public EscapeTest, public ::testing::WithParamInterface<EscapeCase> { };

TEST_P(EscapeKeys, EachSceneAndPopupAnswersTheKeysAsItsOwnButtons)
{
    const EscapeCase& c = GetParam();
    SCOPED_TRACE(testing::Message() << "case " << c.id << ": " << c.keys);
    ASSERT_NO_FATAL_FAILURE(c.open(*this));
    ASSERT_NO_FATAL_FAILURE(press(c.keys));
    run(1.5); // a scene change of 0.3 s and any loading step
    EXPECT_EQ(settledSceneName(), c.scene);
    std::string fields = dump();
    if (*c.shows) {
        EXPECT_NE(fields.find(c.shows), std::string::npos) << fields;
    }
    if (*c.gone) {
        EXPECT_EQ(fields.find(c.gone), std::string::npos) << fields;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, EscapeKeys, ::testing::ValuesIn(EscapeTest::keyCases()),
                         [](const ::testing::TestParamInfo<EscapeCase>& info) {
                             return "case" + std::to_string(info.param.id);
                         });

TEST_F(EscapeTest, YesToTheQuestionQuitsAndEachAnswerActsOnce)
{
    openMenu();
    ASSERT_NO_FATAL_FAILURE(press("escape"));
    // Two presses within one frame: the first answer shuts the question's buttons, the second is refused.
    Keyboard::press(*parseKeyPress("escape"));
    Keyboard::press(*parseKeyPress("escape"));
    run(0.7);
    EXPECT_EQ(SceneProbe::topmostWithTag(SceneProbe::currentScene(), MenuScene::kTagQuit), nullptr);
    ASSERT_NO_FATAL_FAILURE(press("escape return"));
    EXPECT_TRUE(Director::getInstance()->isEnding());
}

TEST_F(EscapeTest, ASceneOnItsWayOutHearsNoKeys)
{
    // The return button's first press puts up the leaving blocker: a second Escape reaches only tha
    openMap(1, 5);
    Keyboard::press(*parseKeyPress("escape"));
    Keyboard::press(*parseKeyPress("escape"));
    Keyboard::press(*parseKeyPress("return"));
    run(1.0);
    EXPECT_EQ(settledSceneName(), "MenuScene");
    EXPECT_EQ(SceneProbe::topmostWithTag(SceneProbe::currentScene(), MenuScene::kTagQuit), nullptr)
        << "the presses after the first did not carry over to the menu";
}
