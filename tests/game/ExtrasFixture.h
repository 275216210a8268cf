// The extra screens under test: a fixture game database, the generated pictures, a 320 x 480 window, and a
// finger that taps nodes by tag, swipes and reads the visible texts.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TouchDispatcher.h"
#include "engine/UserDefault.h"
#include "tests/FrameWait.h"
#include "tests/game/GameDataFixture.h"
#include "tests/game/GeneratedAssets.h"
#include "tests/game/TapProbe.h"

class ExtrasTest : public GameDataFixture {
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        ASSERT_TRUE(testassets::startGenerated("SD/popup_frame.plist", 320, 480, 1, "SD"));
        engine::TouchDispatcher::getInstance()->removeAllDelegates();
        for (const char* sheet : {"popup_frame.plist", "popup_parts.plist", "parts.plist", "parts2.plist",
                                  "items.plist", "clear_items.plist", "sp_items.plist", "pigfront.plist"}) {
            ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
        }
        ASSERT_NO_FATAL_FAILURE(createGameTables());
        ASSERT_NO_FATAL_FAILURE(createUserTables());
        engine::Clock::set(kNow);
        store()->setBoolForKey("sound", false);
    }

    void TearDown() override
    {
        engine::Director::getInstance()->reset();
        engine::TouchDispatcher::getInstance()->removeAllDelegates();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        GameDataFixture::TearDown();
    }

    // Runs a new scene of the layer class and lets its opening slides finish.
    template <class L> L* start(double settle = 0.7)
    {
        engine::Director::getInstance()->reset();
        engine::TouchDispatcher::getInstance()->removeAllDelegates();
        auto layer = L::create();
        if (!layer) {
            return nullptr;
        }
        auto scene = engine::Scene::create();
        scene->addChild(layer);
        engine::Director::getInstance()->runWithScene(scene);
        run(settle);
        return layer.get();
    }

    void run(double seconds) { engine::Director::getInstance()->runFor(seconds); }

    engine::Scene* running() const { return engine::Director::getInstance()->getRunningScene(); }

    // The layer of the running scene (after a transition has finished), as class L, or null.
    template <class L> L* runningLayer() const
    {
        engine::Scene* scene = running();
        if (!scene) {
            return nullptr;
        }
        for (const auto& child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<L*>(child.get())) {
                return layer;
            }
        }
        return nullptr;
    }

    // Taps the topmost visible node with the tag, then lets `after` seconds pass; false when none is shown.
    bool tap(int tag, double after = 0.7)
    {
        bool found = taptest::tap(running(), tag);
        run(after);
        return found;
    }

    void tapAt(float x, float y, double after = 0.7)
    {
        taptest::tapAt(engine::Point(x, y));
        run(after);
    }

    // A finger down at one point, moved, and lifted at another.
    void swipe(engine::Point from, engine::Point to, double after = 0.7)
    {
        static int id = 5000;
        auto* touches = engine::TouchDispatcher::getInstance();
        touches->touchBegan(id, from);
        touches->touchMoved(id, to);
        touches->touchEnded(id, to);
        id++;
        run(after);
    }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> all;
        taptest::collectTexts(running(), all);
        return all;
    }

    bool shows(const std::string& text) const { return taptest::showsText(running(), text); }

    // Whether any visible text contains the piece.
    bool showsPiece(const std::string& piece) const
    {
        for (const auto& t : texts()) {
            if (t.find(piece) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    engine::Node* visible(int tag) const { return taptest::findVisible(running(), tag); }

    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

    int stock(int itemNo)
    {
        return queryInt(writable + "app.db", "SELECT sum FROM user_item WHERE item_no=" + std::to_string(itemNo));
    }

    // The shop's catalogue: items 1 to 9 with their prices.
    void addItems()
    {
        ASSERT_NO_FATAL_FAILURE(execData(
            "INSERT INTO item VALUES(1, '生命全回复', 150, '生命回到5个'), (2, '粪便吸尘器', 100, '吸走粪'),"
            " (3, '再走5步', 120, '步数变回5步'), (4, '再来30秒', 120, '时间变回30秒'),"
            " (5, '小猪货车', 80, '拉走一只猪'), (6, '野猪哨子', 90, '变成野猪'), (7, '大黑口哨', 110, '变成大黑'),"
            " (8, '金罐魔法', 140, '变成金罐'), (9, '50点数', 0, '50点数')"));
    }

    static constexpr int64_t kNow = 1709251198; // 2024-02-29 23:59:58 UTC
};

// The extra screens with the shop's catalogue on sale.
class CatalogueTest : public ExtrasTest {
protected:
    void SetUp() override
    {
        ExtrasTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_NO_FATAL_FAILURE(addItems());
    }
};
