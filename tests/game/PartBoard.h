// A bare board in a running scene, over a background, with the stage's rows in the board world's tiny data.db: the
// fixture of the board's parts that run actions or read the stage, stood on a stand-in host.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/Scene.h"
#include "tests/game/BareBoard.h"
#include "tests/game/BoardWorld.h"

namespace boardtest {

class PartBoard : public ::testing::Test, public BoardWorld, public BareBoard {
public:
    void SetUp() override
    {
        ASSERT_TRUE(setUp()) << m_error;
        m_stage = StageInfo::create();
        m_scene = engine::Scene::create();
        m_background = engine::Node::create();
        m_background->setContentSize(engine::Size(320, 480));
        makeLayer();
        m_layer->setContentSize(engine::Size(7 * kCell, 7 * kCell));
        m_layer->setPosition(engine::Point(20, 100));
        m_background->addChild(m_layer.get());
        m_scene->addChild(m_background.get());
        engine::Director::getInstance()->runWithScene(m_scene);
        engine::Director::getInstance()->tick(0);
    }
    void TearDown() override { tearDown(); }

    // Lays the picture out on the board (see BareBoard::layOut).
    void draw(const std::string& picture) { ASSERT_TRUE(layOut(picture, m_error)) << m_error; }

    // Writes the stage's row and the rows the picture draws (cages, poop, flu, fences, holes, fixed kinds), and holds
    // the stage as the game reads it back.
    void readStage(const StageRow& row, const std::string& picture)
    {
        ASSERT_TRUE(writeStage(row, picture)) << m_error;
        m_stage = Util::getStageInfo(row.no);
        ASSERT_TRUE(m_stage);
    }

    static int tag(int x, int y) { return PuzzleBoard::tagOf(x, y); }
    // The kind, the next kind and the picture, as the scene gives a block a kind.
    static void giveKind(BlockSprite* block, kBlock kind, const char* frame)
    {
        block->setBlockType(kind);
        block->setNextBlockType(kind);
        block->setDisplayFrameName(frame);
    }

    engine::RefPtr<StageInfo> m_stage;
    engine::RefPtr<engine::Node> m_background;
};

} // namespace boardtest
