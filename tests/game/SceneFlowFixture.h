// The game's scenes on the headless backend with the generated assets: the display of a window size, every
// sprite sheet, the built data.db installed in a throw-away writable directory, taps and time.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/DisplaySetup.h"
#include "Classes/Util.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"
#include "engine/Transition.h"
#include "engine/UserDefault.h"
#include "host/SceneProbe.h"
#include "tests/game/GameDataFixture.h"
#include "tests/game/GeneratedAssets.h"

class SceneFlowFixture : public GameDataFixture {
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        std::string why;
        generatedAssets = testassets::locate("data.db", why);
        ASSERT_FALSE(generatedAssets.empty()) << why;
        useWindow(640, 960);
        ASSERT_TRUE(Util::init_db());
        engine::UserDefault::getInstance()->setIntegerForKey("life", 5);
    }

    void TearDown() override
    {
        engine::Director::getInstance()->reset();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::Director::getInstance()->setContentScaleFactor(1);
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
        engine::FileUtils::getInstance()->setSearchResolutionsOrder({});
        GameDataFixture::TearDown();
    }

    // The display, asset folder and sheets of a device with this window, as at launch.
    void useWindow(int width, int height)
    {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        director->setFrameSize(engine::Size(float(width), float(height)));
        DisplaySetup setup = DisplaySetup::choose(width, height, "4.4");
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetRoot(generatedAssets);
        files->setSearchResolutionsOrder({setup.folder});
        director->setContentScaleFactor(setup.contentScale);
        director->setDesignResolutionSize(setup.designWidth, setup.designHeight, engine::ResolutionPolicy::ShowAll);
        for (const char* sheet :
             {"popup_frame.plist", "popup_parts.plist", "parts.plist", "parts2.plist", "movie.plist", "items.plist",
              "clear_items.plist", "sp_items.plist", "charas.plist", "pigfront.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }

    // Runs a new scene holding the layer in place of any running one, as a scene change leaves it.
    template <class L> engine::RefPtr<L> runLayer()
    {
        engine::RefPtr<L> layer = L::create();
        engine::RefPtr<engine::Scene> scene = engine::Scene::create();
        scene->addChild(layer);
        engine::Director* director = engine::Director::getInstance();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        director->tick(0);
        return layer;
    }

    void run(double seconds) { engine::Director::getInstance()->runFor(seconds); }

    // The layer of class L in the running scene (a transition's incoming scene counts), or null.
    template <class L> static L* running()
    {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene))
            scene = transition->getInScene();
        if (!scene)
            return nullptr;
        for (const auto& child : scene->getChildren())
            if (auto* layer = dynamic_cast<L*>(child.get()))
                return layer;
        return nullptr;
    }

    // The class of the running scene's main layer once any transition is over ("" while one runs).
    static std::string settledSceneName()
    {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene || dynamic_cast<engine::TransitionScene*>(scene))
            return "";
        return SceneProbe::sceneName(scene);
    }

    // A finger down and up at a point in design points.
    static void touchAt(const engine::Point& at)
    {
        engine::TouchDispatcher::getInstance()->touchBegan(1, at);
        engine::TouchDispatcher::getInstance()->touchEnded(1, at);
        engine::Director::getInstance()->tick(0);
    }

    // Two quick taps on the centre of a node, both within one frame.
    static void doubleTap(engine::Node* node)
    {
        ASSERT_NE(node, nullptr);
        engine::Point at = SceneProbe::centreInWorld(node);
        for (int i = 0; i < 2; ++i) {
            engine::TouchDispatcher::getInstance()->touchBegan(1, at);
            engine::TouchDispatcher::getInstance()->touchEnded(1, at);
        }
        engine::Director::getInstance()->tick(0);
    }

    // A tap on the centre of a node.
    static void tap(engine::Node* node)
    {
        ASSERT_NE(node, nullptr);
        touchAt(SceneProbe::centreInWorld(node));
    }

    // The visible texts of the running scene.
    static std::vector<std::string> texts()
    {
        return SceneProbe::visibleTexts(engine::Director::getInstance()->getRunningScene());
    }

    static std::string labelText(engine::Node* node)
    {
        auto* label = dynamic_cast<engine::Label*>(node);
        return label ? label->getString() : "(no label)";
    }

    static int storedInt(const char* key) { return engine::UserDefault::getInstance()->getIntegerForKey(key); }
    static void storeInt(const char* key, int value)
    {
        engine::UserDefault::getInstance()->setIntegerForKey(key, value);
        engine::UserDefault::getInstance()->flush();
    }

    std::string generatedAssets;
};
