// Launch and lifecycle: folder, scale and design size per device, the shared sheets, and the return to the title.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Classes/AppPlatform.h"
#include "Classes/GameApplication.h"
#include "Classes/Util.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserDefault.h"
#include "tests/engine/TestPng.h"
#include "tests/game/GameDataFixture.h"

using namespace engine;

namespace {

// Launches GameApplication against small made-up assets and checks what it leaves in the engine's
// shared objects. The helpers write one-frame sheets into SD and HD folders, creating parent
// folders as needed; the Launch fixture then fakes the OS version and frame size, runs the launch
// and ticks once. Lifecycle builds on it by launching in its own set-up, with scenes the test can
// recognise, and then moves the application between background and foreground. Since the director,
// frame cache, hooks and factories outlive a test, the tear-down has to put them back.
void writeFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A one-frame sheet: the frame is named after the folder so a test can tell which folder was read.
void writeSheet(const std::string& dir, const std::string& plist, const std::string& frame)
{
    // Drops the six characters of ".plist", so "parts.plist" becomes "parts.png"; the name must
    // end that way. The folder is joined as it stands and needs its trailing slash.
    std::string png = plist.substr(0, plist.size() - 6) + ".png";
    writeFile(dir + png, pngHeader(20, 20));
    writeFile(dir + plist,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
              "<key>frames</key><dict><key>" +
                  frame +
                  "</key><dict>"
                  "<key>frame</key><string>{{0,0},{10,10}}</string><key>offset</key><string>{0,0}</string>"
                  "<key>rotated</key><false/><key>sourceSize</key><string>{10,10}</string></dict></dict>"
                  "<key>metadata</key><dict><key>format</key><integer>2</integer>"
                  "<key>textureFileName</key><string>" +
                  png + "</string></dict></dict></plist>");
}

// Base for the launch tests: it prepares both picture folders and records the commands sent
// through the message box hook.
class Launch : public GameDataFixture {
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        Director::getInstance()->reset();
        // Title and message are joined without a separator, title first, so a test compares one
        // string per command.
        setMessageBoxHook(
            [this](const char* message, const char* title) { commands.push_back(std::string(title) + message); });
        // Both folders get the same file names but different frame names: "parts.plist" holds
        // sd_parts.png under SD and hd_parts.png under HD. A cached frame therefore tells which
        // copy was loaded.
        for (const char* sheet : GameApplication::kSpriteSheets) {
            std::string name = sheet;
            writeSheet(assets + "SD/", name, "sd_" + name.substr(0, name.size() - 6) + ".png");
            writeSheet(assets + "HD/", name, "hd_" + name.substr(0, name.size() - 6) + ".png");
        }
        ASSERT_NO_FATAL_FAILURE(execAsset("CREATE TABLE stage(no integer);"));
    }
    void TearDown() override
    {
        Director::getInstance()->reset();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        // The hook captures this fixture, so it must not stay installed after the test object is
        // gone.
        setMessageBoxHook({});
        AppPlatform::setHostCall("getOSVer", {});
        // Cleared here for Lifecycle too, whose factories capture the fixture and which has no
        // tear-down of its own.
        GameApplication::setFirstSceneFactory({});
        GameApplication::setTitleSceneFactory({});
        Director::getInstance()->setContentScaleFactor(1);
        GameDataFixture::TearDown();
    }

    void launch(float width, float height, const std::string& os)
    {
        // The version is captured by value, as the hook stays installed after this call returns.
        // It and the frame size must be set before the launch that depends on them.
        AppPlatform::setHostCall("getOSVer", [os] { return std::optional<std::string>(os); });
        Director::getInstance()->setFrameSize(Size(width, height));
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        // A tick of zero seconds lets the director take up the launched scene without advancing
        // time.
        Director::getInstance()->tick(0);
    }

    GameApplication app;
    std::vector<std::string> commands;
};

TEST_F(Launch, DeviceExamplesPickFolderScaleAndDesignSize)
{
    // Width alone does not decide the folder: 480 pixels gives HD on 4.0.3 but SD on 2.3.6, and
    // 320 pixels gives SD even on 4.4. The design width is 320 throughout. The 640 x 1136 screen
    // gets height 1136 * 320 / 640 = 568, while 480 x 800 keeps 480 rather than the proportional
    // 533.
    struct {
        int tn;
        float width, height;
        const char* os;
        const char* folder;
        float scale;
        float designHeight;
        const char* sizeLog;
    } cases[] = {
        {1, 480, 800, "4.0.3", "HD", 2, 480, "not 4inch"},
        {2, 640, 1136, "4.4", "HD", 2, 568, "4inch"},
        {3, 320, 480, "4.4", "SD", 1, 480, "not 4inch"},
        {4, 480, 854, "2.3.6", "SD", 1, 480, "not 4inch"},
    };
    for (const auto& c : cases) {
        // Each case launches again within one test, so the scene, frames and scale left by the
        // previous case are cleared first.
        Director::getInstance()->reset();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        Director::getInstance()->setContentScaleFactor(1);
        // Must exist before the launch, whose messages it has to catch.
        LogCapture log;
        ASSERT_NO_FATAL_FAILURE(launch(c.width, c.height, c.os));

        EXPECT_EQ(FileUtils::getInstance()->getSearchResolutionsOrder(), std::vector<std::string>{c.folder}) << c.tn;
        EXPECT_EQ(Director::getInstance()->getContentScaleFactor(), c.scale) << c.tn;
        EXPECT_EQ(Director::getInstance()->getWinSize(), Size(320, c.designHeight)) << c.tn;
        // Wrapping the literal in std::string compares the text; two plain char pointers would
        // compare addresses.
        EXPECT_TRUE(log.contains(c.folder == std::string("HD") ? "read hd" : "read sd")) << c.tn;
        EXPECT_TRUE(log.contains(c.sizeLog)) << c.tn;
        EXPECT_TRUE(log.contains(std::string("os ver ") + c.os)) << c.tn;
    }
}

TEST_F(Launch, LoadsTheFiveSheetsFromTheChosenFolder)
{
    ASSERT_NO_FATAL_FAILURE(launch(480, 800, "4.1"));
    for (const char* frame :
         {"hd_popup_frame.png", "hd_popup_parts.png", "hd_parts.png", "hd_parts2.png", "hd_movie.png"})
        EXPECT_NE(SpriteFrameCache::getInstance()->spriteFrameByName(frame), nullptr) << frame;
    // The same sheet's SD frame must be absent, which shows that the other folder was not loaded
    // as well.
    EXPECT_EQ(SpriteFrameCache::getInstance()->spriteFrameByName("sd_parts.png"), nullptr);
    EXPECT_EQ(Director::getInstance()->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(Director::getInstance()->isDisplayStats());
}

TEST_F(Launch, RunsTheFirstSceneHidesTheBannerAndInstallsTheGameData)
{
    // The base set-up leaves this flag false, so it is raised here to prove that the launch itself
    // clears it.
    Util::setShowStoryMap(true);
    RefPtr<Scene> first = Scene::create();
    // The factory keeps its own reference to the scene, and the test keeps another to compare
    // with.
    GameApplication::setFirstSceneFactory([first] { return first; });

    ASSERT_NO_FATAL_FAILURE(launch(640, 960, "4.4"));

    EXPECT_EQ(Director::getInstance()->getRunningScene(), first.get());
    EXPECT_FALSE(Util::isShowStoryMap());
    EXPECT_EQ(commands, std::vector<std::string>{"hide_adview"});
    EXPECT_TRUE(std::filesystem::exists(writable + "data.db"));
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("isInit20140338", false));
    EXPECT_EQ(Util::getLife(), 5);
}

// Starts every test from an application already launched into the game scene, and counts how often
// a title scene is requested.
class Lifecycle : public Launch {
protected:
    void SetUp() override
    {
        Launch::SetUp();
        // Both factories go in before the launch, which asks for the first scene.
        GameApplication::setFirstSceneFactory([this] { return game; });
        GameApplication::setTitleSceneFactory([this] {
            ++titlesMade;
            return title;
        });
        ASSERT_NO_FATAL_FAILURE(launch(640, 960, "4.4"));
    }

    RefPtr<Scene> game = Scene::create();
    RefPtr<Scene> title = Scene::create();
    int titlesMade = 0;
};

TEST_F(Lifecycle, BackgroundStopsTheFrameLoopAndForegroundRestartsIt)
{
    app.applicationDidEnterBackground();
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    // One second is longer than the 0.4 seconds in which the map test completes its change to the
    // title, so an unwanted return would show by now.
    Director::getInstance()->runFor(1.0);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), game.get()) << "a stage resumes where it was";
    EXPECT_EQ(titlesMade, 0);
}

TEST_F(Lifecycle, MusicPausesInTheBackgroundAndResumesInTheForeground)
{
    // The file is a .wav while the request names an .mp3; the playing check below relies on the
    // audio engine accepting that pair.
    writeFile(assets + "game.wav", "RIFF");
    AudioEngine* audio = AudioEngine::getInstance();
    audio->playBackgroundMusic("game.mp3", true);
    ASSERT_TRUE(audio->isBackgroundMusicPlaying());

    app.applicationDidEnterBackground();
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // The audio engine is shared and the tear-down does not stop it, so the music is ended here.
    audio->stopBackgroundMusic();
}

TEST_F(Lifecycle, BackFromTheBackgroundOnAMapGoesToTheTitleAfterAFade)
{
    // Raised after the set-up's launch, because launching clears it.
    Util::setShowStoryMap(true);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    // The title is made during the foreground call itself, before any frame runs; only the switch
    // to it waits for the fade, which is unfinished at 0.1 seconds and over by 0.4.
    EXPECT_EQ(titlesMade, 1);
    Director::getInstance()->runFor(0.1);
    EXPECT_NE(Director::getInstance()->getRunningScene(), title.get()) << "still fading";
    Director::getInstance()->runFor(0.3);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), title.get());
}

TEST_F(Lifecycle, RepeatedBackgroundPeriodsAlternateCleanly)
{
    for (int i = 0; i < 3; ++i) {
        app.applicationDidEnterBackground();
        EXPECT_FALSE(Director::getInstance()->isAnimating());
        app.applicationWillEnterForeground();
        EXPECT_TRUE(Director::getInstance()->isAnimating());
    }
    // The map flag stayed false, so none of the three returns asked for the title.
    EXPECT_EQ(titlesMade, 0);
}

} // namespace
