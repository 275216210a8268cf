// A board over a bare layer, with no scene around it, laid out from a text picture: the fixture of the board's parts
// that stand alone.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "Classes/BlockSprite.h"
#include "Classes/PuzzleBoard.h"
#include "engine/Layer.h"
#include "tests/game/BoardWorld.h"

namespace boardtest {

// Five kinds in diagonal stripes two kinds apart: no line, and no swap that makes one.
inline const char* const kSettled = "1 2 3 4 5 1 2\n"
                                    "3 4 5 1 2 3 4\n"
                                    "5 1 2 3 4 5 1\n"
                                    "2 3 4 5 1 2 3\n"
                                    "4 5 1 2 3 4 5\n"
                                    "1 2 3 4 5 1 2\n"
                                    "3 4 5 1 2 3 4\n";

// Five kinds in diagonal stripes one kind apart: plain pigs only, and no line.
inline const char* const kPlainPigs = "1 2 3 4 5 1 2\n"
                                      "2 3 4 5 1 2 3\n"
                                      "3 4 5 1 2 3 4\n"
                                      "4 5 1 2 3 4 5\n"
                                      "5 1 2 3 4 5 1\n"
                                      "1 2 3 4 5 1 2\n"
                                      "2 3 4 5 1 2 3\n";

class BareBoard {
public:
    // The layer the blocks stand on; after the engine is set up.
    void makeLayer()
    {
        m_layer = engine::Layer::create();
        m_board.setBlockLayer(m_layer.get());
    }

    // The centre of a cell, cells kCell points apart.
    static engine::Point centreOf(int x, int y) { return engine::Point(kCell * x + kCell / 2, kCell * y + kCell / 2); }

    // Replaces the blocks with the picture's (see parsePicture): "." leaves the cell without a block, "#" makes it a
    // hole, "c" after a kind cages the pig, "r" flags it for removal. False with the reason for a bad picture or a
    // block that cannot be made. A small board leaves its outer ring without blocks.
    bool layOut(const std::string& picture, std::string& error, bool small = false)
    {
        std::vector<std::vector<Cell>> cells;
        if (!parsePicture(picture, cells, error)) {
            return false;
        }
        m_layer->removeAllChildren();
        m_board.reset(small);
        std::vector<int> holes;
        std::istringstream tokens(picture);
        std::string token;
        for (int i = 0; tokens >> token; i++) {
            PositionIndex c{i % PuzzleBoard::kSize, PuzzleBoard::kSize - 1 - i / PuzzleBoard::kSize};
            const Cell& cell = cells[c.x][c.y];
            if (cell.kind == '#') {
                holes.push_back(PuzzleBoard::tagOf(c.x, c.y));
            }
            if (cell.kind == '.' || cell.kind == '#' || !m_board.isInside(c.x, c.y)) {
                continue;
            }
            auto block = BlockSprite::createWithBlockType(kBlockPig1);
            if (!block) {
                error = "no block picture";
                return false;
            }
            block->setBlockType(kindOf(cell.kind));
            block->setNextBlockType(kindOf(cell.kind));
            block->setOri(cell.caged);
            block->setRemove(token.find('r', 1) != std::string::npos);
            block->setPosition(centreOf(c.x, c.y));
            m_layer->addChild(block.get(), PuzzleBoard::kZBlock, PuzzleBoard::tagOf(c.x, c.y));
        }
        m_board.setBlankCells(holes);
        m_board.syncWithBlocks();
        return true;
    }

    // The block standing at the cell, or null.
    BlockSprite* at(int x, int y) const { return m_board.blockAt(x, y); }

    engine::RefPtr<engine::Layer> m_layer;
    PuzzleBoard m_board;
};

} // namespace boardtest
