// The board as the scene answers it (tags, cell centres, blocks by cell, a block given a kind), the board layer it
// holds, and the reset of a stage's values.
#include "Classes/BlockSprite.h"
#include "Classes/PuzzleScene.h"
#include "Classes/StageInfo.h"
#include "Classes/Util.h"
#include "engine/Log.h"

int PuzzleScene::getTag(int x, int y) const { return PuzzleBoard::tagOf(x, y); }

// The half cell moves the point from the cell's lower left corner to its centre. With a cell size
// of 80, cell (3, 2) lies at (280, 200).
engine::Point PuzzleScene::getPosition(int x, int y) const
{
    return engine::Point((x + 0.5f) * m_cellSize, (y + 0.5f) * m_cellSize);
}

PositionIndex PuzzleScene::getPositionIndex(int tag) const { return PuzzleBoard::cellOfTag(tag); }

PositionIndex PuzzleScene::getFencePositionIndex(int tag) const { return PuzzleBoard::cellOfFenceTag(tag); }

BlockSprite* PuzzleScene::getBlock(int tag) const { return m_board.block(tag); }

BlockSprite* PuzzleScene::blockAt(int x, int y) const { return m_board.blockAt(x, y); }

void PuzzleScene::initForValues()
{
    m_blockKindCount = m_stageInfo->getBlockKind();
    // Fewer than three kinds can never be dealt without lines, more than seven have no pictures.
    if (m_blockKindCount < 3 || m_blockKindCount > 7) {
        engine::log("stage %d deals %d pig kinds; using %d", m_stageInfo->getNo(), m_blockKindCount,
                    m_blockKindCount < 3 ? 3 : 7);
        m_blockKindCount = m_blockKindCount < 3 ? 3 : 7;
    }
    m_board.reset(m_stageInfo->getStageSize() == 5);
    m_cellSize = PuzzleStageSetup::cellSize();
    m_turn.reset();
    m_swap->reset();
    m_cascade->reset();
    m_obstacles->resetCounts();
    m_isMoving = m_isShuffling = false;
    m_end.reset();
    m_isBoardLocked = false;
    m_lesson.endGuiding();
    m_itemUse->reset();

    m_specials->startStage(m_stageInfo->getNo());
    m_isFirstPlay =
        Util::getUserScore(m_stageInfo->getWorldNo(), m_stageInfo->getAreaNo(), m_stageInfo->getStageNo()) == 0;
}

void PuzzleScene::adoptBoardLayer(engine::RefPtr<engine::Layer> layer)
{
    m_boardLayerHolder = layer;
    m_boardLayer = layer.get();
}

// Both types must be set together: removeBlockExec reads a difference between them as a block
// waiting to turn into a special.
void PuzzleScene::changeBlockKind(BlockSprite* block, kBlock kind, const char* frame)
{
    block->setBlockType(kind);
    block->setNextBlockType(kind);
    block->setDisplayFrameName(frame);
}
