// Launch order, asset folder choice and the return to the title menu after a background period.
#include "Classes/GameApplication.h"
#include "Classes/LoadingScene.h"
#include "Classes/MenuScene.h"
#include "Classes/PuzzleScene.h"

#include "Classes/AppPlatform.h"
#include "Classes/DisplaySetup.h"
#include "Classes/SoundSwitch.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "Classes/Wallet.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Transition.h"

#include <algorithm>

namespace {

// Launch runs in a fixed order: display, sprite sheets, stored settings, first scene, then the
// banner. The background and foreground handlers mirror each other, and a flag in Util decides
// whether coming back also leads to the title menu. Both scene choices go through a replaceable
// factory, with the game's own scene used when none is set.
const float kTitleFadeTime = 0.3f;

GameApplication::SceneFactory& firstSceneFactory()
{
    static GameApplication::SceneFactory factory;
    return factory;
}

GameApplication::SceneFactory& titleSceneFactory()
{
    static GameApplication::SceneFactory factory;
    return factory;
}

} // namespace

const char* const GameApplication::kSpriteSheets[5] = {"popup_frame.plist", "popup_parts.plist", "parts.plist",
                                                       "parts2.plist", "movie.plist"};

void GameApplication::setFirstSceneFactory(SceneFactory factory) { firstSceneFactory() = std::move(factory); }

void GameApplication::setTitleSceneFactory(SceneFactory factory) { titleSceneFactory() = std::move(factory); }

bool GameApplication::applicationDidFinishLaunching()
{
    setUpDisplay();
    loadSpriteSheets();
    Util::setShowStoryMap(false);
    SoundSwitch::applyStored();
    engine::Director::getInstance()->runWithScene(createFirstScene());
    AppPlatform::initAdview();
    AppPlatform::hideAdView();
    return true;
}

void GameApplication::applicationDidEnterBackground()
{
    // A stage is not left running behind the player's back: it comes back paused, its menu up.
    if (PuzzleScene* puzzle = PuzzleScene::running())
        puzzle->pauseForBackground();
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void GameApplication::applicationWillEnterForeground()
{
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
    if (Util::isShowStoryMap())
        returnToTitleMenu();
}

void GameApplication::setUpDisplay()
{
    engine::Director* director = engine::Director::getInstance();
    director->setAnimationInterval(1.0 / 60);
    director->setDisplayStats(false);
    const engine::Size& window = director->getFrameSize();
    // The tallest the picture can be drawn: the reachable size letterboxed at the window's proportions.
    engine::Size reachable = director->getReachableFrameSize();
    float reachableHeight = std::min(reachable.height, reachable.width * window.height / std::max(1.0f, window.width));
    DisplaySetup setup = DisplaySetup::choose(static_cast<int>(window.width), static_cast<int>(window.height),
                                              AppPlatform::getOSVer(), static_cast<int>(reachableHeight));
    for (const std::string& line : setup.logs)
        engine::log("%s", line.c_str());
    // Pictures with words come in the player's language where the generator drew them; the rest are shared.
    std::vector<std::string> folders = {setup.folder};
    if (!Translation::isChinese())
        folders.insert(folders.begin(), Translation::language() + "/" + setup.folder);
    engine::FileUtils::getInstance()->setSearchResolutionsOrder(folders);
    director->setContentScaleFactor(setup.contentScale);
    director->setDesignResolutionSize(setup.designWidth, setup.designHeight, engine::ResolutionPolicy::ShowAll);
}

void GameApplication::loadSpriteSheets()
{
    for (const char* sheet : kSpriteSheets)
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

// The loading scene takes this step over: it installs the game database once and then shows itself.
engine::RefPtr<engine::Scene> GameApplication::createFirstScene()
{
    Util::repairFilesOnStart();
    Util::initDbOnFirstStart();
    Wallet::settle();
    engine::RefPtr<engine::Scene> scene = firstSceneFactory() ? firstSceneFactory()() : LoadingScene::scene();
    return scene ? scene : engine::Scene::create();
}

void GameApplication::returnToTitleMenu()
{
    engine::RefPtr<engine::Scene> title = titleSceneFactory() ? titleSceneFactory()() : MenuScene::scene();
    if (title)
        engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(kTitleFadeTime, title));
}
