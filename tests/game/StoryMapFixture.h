// The story map on the headless backend: a 640x960 phone (320x480 points, HD pictures), the generated sheets, a
// fixture catalogue of both worlds with items and special items, and a time server that keeps the clock check pending
// until a test has it answer.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "Classes/GameApplication.h"
#include "Classes/ServerRequest.h"
#include "Classes/StageInfo.h"
#include "Classes/StoryMapScene.h"
#include "Classes/Util.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TouchDispatcher.h"
#include "engine/Transition.h"
#include "engine/UserDefault.h"
#include "tests/FrameWait.h"
#include "tests/game/GameDataFixture.h"
#include "tests/game/GeneratedAssets.h"
#include "tests/game/SceneTestKit.h"
#include "tests/game/TapProbe.h"
#include "tests/game/TestServers.h"

class StoryMapFixture : public GameDataFixture {
protected:
    static constexpr int64_t kNow = 1700000000; // 2023-11-14 22:13:20 UTC
    static constexpr int kRefillPrice = 300;

    void SetUp() override
    {
        GameDataFixture::SetUp();
        ASSERT_TRUE(testassets::startGenerated("HD/parts2.plist", 320, 480, 2, "HD"));
        for (const char* sheet : GameApplication::kSpriteSheets) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        for (const char* sheet : {"items.plist", "clear_items.plist", "sp_items.plist", "charas.plist"}) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        engine::Clock::set(kNow);
        ASSERT_NO_FATAL_FAILURE(createGameTables());
        ASSERT_NO_FATAL_FAILURE(createUserTables());
        ASSERT_NO_FATAL_FAILURE(writeCatalogue());
        m_server = std::make_unique<testservers::FakeServer>();
        m_server->answer("", 60);
        ASSERT_TRUE(ServerRequest::setBaseUrl(m_server->url()));
        Util::setSound(false);
        Util::setLife(5);
        Util::setLastUpdateTime(static_cast<int>(kNow));
        // The tutorials have their own tests; elsewhere they are seen.
        store()->setIntegerForKey("tutorial1", 1);
        store()->setIntegerForKey("tutorial2", 2);
    }

    void TearDown() override
    {
        engine::HttpClient::getInstance()->shutdown();
        m_server.reset();
        engine::Director::getInstance()->reset();
        engine::TouchDispatcher::getInstance()->removeAllDelegates();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::Director::getInstance()->setContentScaleFactor(1);
        engine::FileUtils::getInstance()->setSearchResolutionsOrder({});
        ServerRequest::setTimeout(0);
        ServerRequest::setBaseUrl(ServerRequest::kDefaultBaseUrl);
        GameDataFixture::TearDown();
    }

    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

    // World 1: areas of seven stages (area 9: 57, 58); world 2: areas of nine (area 5: 95 to 99). Every fourth stage
    // is of the second node style. Nodes stand in rows of five, 400 design units apart, rows 180 apart.
    static void placeOf(int no, int* world, int* area, int* stage)
    {
        if (no <= 58) {
            *world = 1;
            *area = (no - 1) / 7 + 1;
            *stage = no - 7 * (*area - 1);
        } else {
            *world = 2;
            *area = (no - 59) / 9 + 1;
            *stage = no - 59 - 9 * (*area - 1) + 1;
        }
    }

    void writeCatalogue()
    {
        std::string sql = "BEGIN;";
        for (int no = 1; no <= 99; no++) {
            int world, area, stage;
            placeOf(no, &world, &area, &stage);
            int i = world == 1 ? no - 1 : no - 59;
            char row[512];
            std::snprintf(
                row, sizeof row,
                "INSERT INTO stage VALUES(%d, '关卡%d', '%s', %d, %d, %d, %d, 2, %d, 5, 0, 0, 0, 0, 0, 0, 0, 0,"
                " 20, 100, 1000, 2000, 3000, %d, %d, %d);",
                no, no, no == 3 ? "" : "かな", world, area, stage, no % 4 == 0 ? 2 : 1, 1 + no % 4,
                no % 3 == 0 ? 90 : 0, 300 + (i % 5) * 400, 300 + (i / 5) * 180);
            sql += row;
        }
        sql += "INSERT INTO item VALUES(1, '生命回复', 300, '生命全部回复。'), (5, '道具五', 120, '说明');";
        for (int world = 1; world <= 2; world++) {
            for (int area = 1; area <= (world == 1 ? 9 : 5); area++) {
                int no = (world - 1) * 9 + area;
                sql += "INSERT INTO sp_item VALUES(" + std::to_string(no) + ", " + std::to_string(world) + ", " +
                    std::to_string(area) + ", '特别猪" + std::to_string(no) + "', 'd');";
            }
        }
        sql += "INSERT INTO clear_item VALUES(1, 1, 1, 2, 1, '小铃铛', 'd');";
        // A story before stage 1 and one before stage 9; no other stage has one.
        sql += "CREATE TABLE story(no integer not null primary key, world_no integer, area_no integer,"
               " stage_no integer, isStart integer, pos integer, margin_x integer, margin_y integer,"
               " move_type integer, next_together integer, image_file text, tag integer, name text,"
               " fukidashi integer, message text);"
               "INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type,"
               " next_together, image_file, tag, name, fukidashi, message) VALUES"
               " (1, 1, 1, 1, 0, 0, 0, 0, 0, 'chara01_1.png', 1, 'name', 0, '你好'),"
               " (1, 2, 2, 1, 0, 0, 0, 0, 0, 'chara01_1.png', 1, 'name', 0, '你好');COMMIT;";
        ASSERT_NO_FATAL_FAILURE(execData(sql));
    }

    // Stores a best score for a stage by global number.
    void setBest(int no, int score)
    {
        int world, area, stage;
        placeOf(no, &world, &area, &stage);
        Util::setUserScore(world, area, stage, score);
    }

    // Every stage of an area at its top score.
    void completeArea(int world, int area)
    {
        for (int no = 1; no <= 99; no++) {
            int w, a, s;
            placeOf(no, &w, &a, &s);
            if (w == world && a == area) {
                setBest(no, 3000);
            }
        }
    }

    // A map of the world built as the callers build it, then running.
    StoryMapScene* buildMap(int world)
    {
        auto scene = engine::Scene::create();
        engine::RefPtr<StoryMapScene> layer = StoryMapScene::create();
        scene->addChild(layer);
        layer->createMap(world);
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->tick(0);
        m_map = layer.get();
        return m_map;
    }

    void run(double seconds) { engine::Director::getInstance()->runFor(seconds); }

    engine::Node* root() const { return engine::Director::getInstance()->getRunningScene(); }

    // The popup layer (tag 5) on the map, or null.
    engine::Node* popup() const { return m_map->getChildByTag(StoryMapScene::kTagPopup); }

    int popupCount() const
    {
        int n = 0;
        for (const auto& child : m_map->getChildren()) {
            n += child->getTag() == StoryMapScene::kTagPopup;
        }
        return n;
    }

    bool tap(int tag) { return taptest::tap(root(), tag); }

    // Taps a stage node where it is on screen.
    bool tapStage(int no)
    {
        engine::Node* node = m_map->getStageNode(no);
        if (!node) {
            return false;
        }
        taptest::tapAt(taptest::centreOf(node));
        return true;
    }

    bool shows(const std::string& text) const { return taptest::showsText(root(), text); }

    engine::Label* barLabel(int tag) const
    {
        engine::Node* bar = m_map->getChildByTag(StoryMapScene::kTagBottomBar);
        return bar ? dynamic_cast<engine::Label*>(bar->getChildByTag(tag)) : nullptr;
    }

    std::string timerText() const { return barLabel(StoryMapScene::kTagRecoveryTimer)->getString(); }

    // The scene the running transition leads to holds a layer of class L; null when no change is under way to one.
    template <class L> L* leavingFor(engine::TransitionScene::Style* style = nullptr) const
    {
        auto* transition = dynamic_cast<engine::TransitionScene*>(root());
        if (!transition) {
            return nullptr;
        }
        if (style) {
            *style = transition->getStyle();
        }
        for (const auto& child : transition->getInScene()->getChildren()) {
            if (auto* layer = dynamic_cast<L*>(child.get())) {
                return layer;
            }
        }
        return nullptr;
    }

    // The time server answers at once the device's time moved by offset seconds.
    void answerTime(int64_t offset = 0)
    {
        std::time_t at = static_cast<std::time_t>(engine::Clock::nowSec() + offset);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", std::gmtime(&at));
        m_server->answer(text);
    }

    // Runs frames until the map's clock check has been answered either way.
    ::testing::AssertionResult waitForTimeCheck()
    {
        return framewait::runUntilReply("the clock check's answer", [this] {
            return !m_map->isTimeCheckPending() || m_map->isTimeErrorShown() || m_map->isTimeErrorWaiting();
        });
    }

    std::unique_ptr<testservers::FakeServer> m_server;
    StoryMapScene* m_map = nullptr;
};
