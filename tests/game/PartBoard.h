// A board drawn as text on a layer of its own, without the puzzle scene: the fixture of the tests that stand one of
// the board's parts on a stand-in host.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Classes/PuzzleBoard.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "tests/game/BoardWorld.h"

namespace boardtest {

class PartBoard : public ::testing::Test, public BoardWorld {
public:
    void SetUp() override
    {
        ASSERT_TRUE(setUp()) << m_error;
        m_stage = StageInfo::create();
        m_scene = engine::Scene::create();
        m_background = engine::Node::create();
        m_background->setContentSize(engine::Size(320, 480));
        m_layer = engine::Layer::create();
        m_layer->setContentSize(engine::Size(7 * kCell, 7 * kCell));
        m_layer->setPosition(engine::Point(20, 100));
        m_background->addChild(m_layer.get());
        m_scene->addChild(m_background.get());
        engine::Director::getInstance()->runWithScene(m_scene);
        engine::Director::getInstance()->tick(0);
        m_board.reset(false);
        m_board.setBlockLayer(m_layer.get());
    }
    void TearDown() override { tearDown(); }

    // Blocks as the picture draws them ("." an empty cell, "#" a hole of the board), each with its kind's picture;
    // the cages and fences it marks are left to the stage's rows.
    void draw(const std::string& picture)
    {
        static const std::map<char, const char*> frames = {{'U', "unchi.png"},   {'F', "infl.png"},
                                                           {'O', "old_pig.png"}, {'B', "pig_line.png"},
                                                           {'X', "pig_bom.png"}, {'K', "pig_sp.png"}};
        ASSERT_TRUE(parsePicture(picture, m_cells, m_error)) << m_error;
        std::vector<int> holes;
        for (PositionIndex c : PuzzleBoard::grid()) {
            char kind = m_cells[c.x][c.y].kind;
            if (kind == '#')
                holes.push_back(PuzzleBoard::tagOf(c.x, c.y));
            if (kind == '.' || kind == '#')
                continue;
            auto block = BlockSprite::createWithBlockType(kBlockPig1);
            ASSERT_TRUE(block);
            bool plain = kind >= '1' && kind <= '7';
            giveKind(block.get(), kindOf(kind),
                     plain ? BlockSprite::getBlockImageFileName(kindOf(kind)).c_str() : frames.at(kind));
            block->setPosition(cellCentre(c.x, c.y));
            m_layer->addChild(block.get(), 5, PuzzleBoard::tagOf(c.x, c.y));
            m_board.cell(c.x, c.y) = PuzzleBoard::tagOf(c.x, c.y);
        }
        m_board.setBlankCells(holes);
    }

    // Writes the stage's row and the rows the picture draws (cages, poop, flu, fences, holes, fixed kinds), and holds
    // the stage as the game reads it back.
    void readStage(const StageRow& row, const std::string& picture)
    {
        ASSERT_TRUE(writeStage(row, picture)) << m_error;
        m_stage = Util::getStageInfo(row.no);
        ASSERT_TRUE(m_stage);
    }

    BlockSprite* at(int x, int y) const { return m_board.blockAt(x, y); }
    static int tag(int x, int y) { return PuzzleBoard::tagOf(x, y); }
    static engine::Point cellCentre(int x, int y) { return engine::Point((x + 0.5f) * kCell, (y + 0.5f) * kCell); }
    // The kind, the next kind and the picture, as the scene gives a block a kind.
    static void giveKind(BlockSprite* block, kBlock kind, const char* frame)
    {
        block->setBlockType(kind);
        block->setNextBlockType(kind);
        block->setDisplayFrameName(frame);
    }

    engine::RefPtr<StageInfo> m_stage;
    engine::RefPtr<engine::Node> m_background;
    engine::RefPtr<engine::Layer> m_layer;
    PuzzleBoard m_board;
};

} // namespace boardtest
