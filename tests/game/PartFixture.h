// A running scene on the 320 x 480 design with the build's generated SD pictures: the fixture of the tests that
// build one puzzle part's nodes without the puzzle scene.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"

#include "tests/game/GameDataFixture.h"
#include "tests/game/GeneratedAssets.h"

class PartFixture : public GameDataFixture {
protected:
    // Loads these sheets of the generated pictures and runs an empty scene.
    void startWith(std::initializer_list<const char*> sheets)
    {
        ASSERT_NO_FATAL_FAILURE(GameDataFixture::SetUp());
        ASSERT_TRUE(testassets::startGenerated("SD/parts.plist", 320, 480, 1, "SD"));
        director = engine::Director::getInstance();
        for (const char* sheet : sheets) {
            ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
        }
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->tick(0);
    }
    void TearDown() override
    {
        engine::Director::getInstance()->reset();
        GameDataFixture::TearDown();
    }

    engine::Director* director = nullptr;
    engine::RefPtr<engine::Scene> scene;
};
