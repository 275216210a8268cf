// The set-up of the server-facing scene tests: a throw-away store and player database, the generated assets and the
// shared sheets, a 640x960 headless screen, and the command words the game sends to the host.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/GameApplication.h"
#include "Classes/ServerRequest.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/MessageBox.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TouchDispatcher.h"
#include "engine/UserDefault.h"
#include "tests/game/GameDataFixture.h"
#include "tests/game/GeneratedAssets.h"

class OnlineFixture : public GameDataFixture {
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        ASSERT_TRUE(testassets::startGenerated("SD/popup_frame.plist", 640, 960, 1, "SD"));
        for (const char* sheet : GameApplication::kSpriteSheets) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        engine::setMessageBoxHook([this](const char* message, const char* title) {
            commands.push_back(std::string(title) + (message && *message ? " " + std::string(message) : ""));
        });
        store()->setIntegerForKey("uno", 0);
        store()->setStringForKey("name", "");
    }
    void TearDown() override
    {
        engine::HttpClient::getInstance()->shutdown();
        engine::Director::getInstance()->reset();
        engine::TouchDispatcher::getInstance()->removeAllDelegates();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::setMessageBoxHook({});
        ServerRequest::setTimeout(0);
        ServerRequest::setBaseUrl(ServerRequest::kDefaultBaseUrl);
        GameDataFixture::TearDown();
    }

    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

    // A running scene holding a plain layer, for popups shown on a scene of another developer.
    engine::Node* runPlainScene()
    {
        auto scene = engine::Scene::create();
        auto layer = engine::Layer::create();
        scene->addChild(layer);
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->tick(0);
        return layer.get();
    }

    int count(const std::string& command) const
    {
        int n = 0;
        for (const std::string& c : commands)
            n += c == command;
        return n;
    }

    std::vector<std::string> commands;
};
