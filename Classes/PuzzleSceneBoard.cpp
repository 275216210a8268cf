// The board model and the stage's board set-up: tags, cell centres, the frame, the deal and the fixed content.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Classes/BlockSprite.h"
#include "Classes/PuzzleScene.h"
#include "Classes/StageInfo.h"
#include "Classes/Util.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"

namespace {

// The tutorial boards for the first boar, big black pig and golden pot: (x, y, kind).
struct FixedCell {
    int x, y, kind;
};
const std::vector<FixedCell> kBoarLesson = {{3, 2, 0}, {2, 3, 0}, {3, 4, 0}, {3, 5, 0}, {3, 3, 1},
                                            {3, 1, 3}, {2, 2, 2}, {2, 4, 4}, {4, 4, 2}, {4, 2, 2}};
const std::vector<FixedCell> kBombLesson = {{3, 2, 0}, {3, 3, 0}, {3, 5, 0}, {2, 4, 0}, {4, 4, 0}, {3, 4, 1}, {3, 1, 2},
                                            {2, 5, 2}, {4, 5, 3}, {2, 3, 1}, {4, 3, 1}, {2, 2, 4}, {4, 2, 1}};
const std::vector<FixedCell> kPotLesson = {{3, 1, 0}, {3, 2, 0}, {2, 3, 0}, {3, 4, 0}, {3, 5, 0},
                                           {3, 3, 1}, {2, 1, 2}, {2, 2, 1}, {2, 4, 2}, {2, 5, 3},
                                           {4, 1, 1}, {4, 2, 3}, {4, 3, 1}, {4, 4, 1}, {4, 5, 4}};

engine::Size frameSize(const char* name)
{
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(name);
    return frame ? frame->getOriginalSize() : engine::Size(0, 0);
}

} // namespace

int PuzzleScene::getTag(int x, int y) const { return PuzzleBoard::tagOf(x, y); }

engine::Point PuzzleScene::getPosition(int x, int y) const
{
    return engine::Point((x + 0.5f) * m_cellSize, (y + 0.5f) * m_cellSize);
}

PositionIndex PuzzleScene::getPositionIndex(int tag) const { return PuzzleBoard::cellOfTag(tag); }

PositionIndex PuzzleScene::getFencePositionIndex(int tag) const { return PuzzleBoard::cellOfFenceTag(tag); }

BlockSprite* PuzzleScene::getBlock(int tag) const { return m_board.block(tag); }

BlockSprite* PuzzleScene::blockAt(int x, int y) const { return m_board.blockAt(x, y); }

bool PuzzleScene::isInside(int x, int y) const { return m_board.isInside(x, y); }

bool PuzzleScene::isBlankCell(int x, int y) const { return m_board.isBlankCell(x, y); }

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
    m_cellSize = frameSize("pig1.png").height;
    m_turn.reset();
    m_swap->reset();
    m_removeDuration = 0.5f;
    m_fallSpeed = 500;
    m_obstacles->resetCounts();
    m_isMoving = m_isRemoveExec = m_isShuffling = false;
    m_end.reset();
    m_isBoardLocked = false;
    m_lesson.endGuiding();
    m_isItemInUse = m_isTapRemoveMode = false;

    m_specials->startStage(m_stageInfo->getNo());
    m_isFirstPlay =
        Util::getUserScore(m_stageInfo->getWorldNo(), m_stageInfo->getAreaNo(), m_stageInfo->getStageNo()) == 0;
}

void PuzzleScene::createFrameLayer()
{
    engine::Size cell = frameSize("cell1.png");
    float w = cell.width;
    float h = cell.height;
    auto layer = engine::Layer::create();
    layer->setContentSize(engine::Size(m_board.xEnd() * w, m_board.yEnd() * h));
    m_boardLayer = layer;
    m_board.setBlockLayer(layer);
    m_boardLayerHolder = layer;

    bool second = true;
    for (int x = m_board.xStart(); x < m_board.xEnd(); x++) {
        for (int y = m_board.yStart(); y < m_board.yEnd(); y++) {
            const char* picture = second ? "cell2.png" : "cell1.png";
            second = !second;
            if (isBlankCell(x, y)) {
                continue; // the background shows through a hole
            }
            auto sprite = engine::Sprite::createWithSpriteFrameName(picture);
            if (sprite) {
                sprite->setPosition(engine::Point(x * w + w / 2, y * h + h / 2));
                layer->addChild(sprite, kZCell);
            }
            addFrameLines(x, y, w, h);
        }
    }
}

void PuzzleScene::addFrameLines(int x, int y, float w, float h)
{
    // Lines run along the board's edge and around holes; beside a hole they are stretched to close the corner.
    auto addLine = [&](const char* picture, engine::Point at, bool horizontal, bool besideHole) {
        engine::RefPtr<engine::Node> line;
        if (besideHole) {
            auto stretched = engine::Scale9Sprite::createWithSpriteFrameName(picture);
            if (stretched) {
                engine::Size size = stretched->getContentSize();
                stretched->setPreferredSize(horizontal ? engine::Size(size.width + 3, size.height)
                                                       : engine::Size(size.width, size.height + 2));
                line.reset(stretched.get());
            }
        } else {
            line.reset(engine::Sprite::createWithSpriteFrameName(picture).get());
        }
        if (line) {
            line->setPosition(at);
            m_boardLayer->addChild(line, kZLine);
        }
    };
    bool holeBelow = y > m_board.yStart() && isBlankCell(x, y - 1);
    bool holeAbove = y < m_board.yEnd() - 1 && isBlankCell(x, y + 1);
    bool holeLeft = x > m_board.xStart() && isBlankCell(x - 1, y);
    bool holeRight = x < m_board.xEnd() - 1 && isBlankCell(x + 1, y);
    if (y == m_board.yStart() || holeBelow)
        addLine("cell_line_x.png", engine::Point(x * w + w / 2, y * h), true, holeBelow);
    if (y == m_board.yEnd() - 1 || holeAbove)
        addLine("cell_line_x.png", engine::Point(x * w + w / 2, (y + 1) * h), true, holeAbove);
    if (x == m_board.xStart() || holeLeft)
        addLine("cell_line_y.png", engine::Point(x * w, y * h + h / 2), false, holeLeft);
    if (x == m_board.xEnd() - 1 || holeRight)
        addLine("cell_line_y.png", engine::Point((x + 1) * w, y * h + h / 2), false, holeRight);
}

void PuzzleScene::showBlock()
{
    for (int x = m_board.xStart(); x < m_board.xEnd(); x++) {
        for (int y = m_board.yStart(); y < m_board.yEnd(); y++) {
            if (isBlankCell(x, y)) {
                continue;
            }
            auto kind = static_cast<kBlock>(lrand48() % m_blockKindCount);
            while (initScanSameTypeBlock(x, y, kind)) {
                kind = static_cast<kBlock>(lrand48() % m_blockKindCount);
            }
            dealBlock(x, y, kind);
        }
    }
}

void PuzzleScene::dealBlock(int x, int y, kBlock kind)
{
    auto block = BlockSprite::createWithBlockType(kind);
    if (!block) {
        return;
    }
    m_board.cell(x, y) = getTag(x, y);
    block->setPosition(getPosition(x, y));
    m_boardLayer->addChild(block, kZBlock, getTag(x, y));
}

bool PuzzleScene::initScanSameTypeBlock(int x, int y, kBlock kind)
{
    return (x > 1 && isKindAt(x - 1, y, kind) && isKindAt(x - 2, y, kind)) ||
        (y > 1 && isKindAt(x, y - 1, kind) && isKindAt(x, y - 2, kind));
}

void PuzzleScene::changeBlockKind(BlockSprite* block, kBlock kind, const char* frame)
{
    block->setBlockType(kind);
    block->setNextBlockType(kind);
    block->setDisplayFrameName(frame);
}

void PuzzleScene::setStageInit()
{
    std::vector<int> fixedTags = applyTutorialLayout();
    m_obstacles->place();
    std::vector<int> fixedKinds = applyFixedKinds();
    fixedTags.insert(fixedTags.end(), fixedKinds.begin(), fixedKinds.end());
    breakReadyLines(fixedTags);
}

std::vector<int> PuzzleScene::applyTutorialLayout()
{
    int no = m_stageInfo->getNo();
    const std::vector<FixedCell>* lesson = nullptr;
    if (no == 3 && !m_specials->isSeen(kBlockInoshishi))
        lesson = &kBoarLesson;
    if (no == 4 && !m_specials->isSeen(kBlockBomb))
        lesson = &kBombLesson;
    if (no == 5 && !m_specials->isSeen(kBlockKinchoki))
        lesson = &kPotLesson;
    std::vector<int> tags;
    if (!lesson) {
        return tags;
    }
    for (const FixedCell& cell : *lesson) {
        if (BlockSprite* block = blockAt(cell.x, cell.y)) {
            auto kind = static_cast<kBlock>(cell.kind);
            changeBlockKind(block, kind, BlockSprite::getBlockImageFileName(kind).c_str());
            tags.push_back(getTag(cell.x, cell.y));
        }
    }
    return tags;
}

// Fixed kinds are placed over a deal that knew nothing of them, so they can complete a line with dealt
// neighbours and the stage would open with a line on the board. Dealt plain pigs in such a line are drawn
// again, as the deal draws; fixed cells, cages, countdown pigs and obstacles keep what they are.
void PuzzleScene::breakReadyLines(const std::vector<int>& fixedTags)
{
    // A cell whose every kind completes some line keeps trying only so long; its neighbours draw again too.
    const int kMaxDraws = 64;
    const int kMaxPasses = 8;
    bool lineLeft = true;
    for (int pass = 0; pass < kMaxPasses && lineLeft; pass++) {
        lineLeft = false;
        for (int x = m_board.xStart(); x < m_board.xEnd(); x++) {
            for (int y = m_board.yStart(); y < m_board.yEnd(); y++) {
                BlockSprite* block = m_board.isEmpty(x, y) ? nullptr : blockAt(x, y);
                if (!block || !isInReadyLine(x, y)) {
                    continue;
                }
                bool fixed = std::find(fixedTags.begin(), fixedTags.end(), getTag(x, y)) != fixedTags.end();
                if (fixed || block->getOri() || block->getOldpig()) {
                    lineLeft = true;
                    continue;
                }
                for (int draw = 0; draw < kMaxDraws && isInReadyLine(x, y); draw++) {
                    auto kind = static_cast<kBlock>(lrand48() % m_blockKindCount);
                    changeBlockKind(block, kind, BlockSprite::getBlockImageFileName(kind).c_str());
                }
                lineLeft = lineLeft || isInReadyLine(x, y);
            }
        }
    }
    if (lineLeft) {
        engine::log("a line is left on the new board");
    }
}

bool PuzzleScene::isInReadyLine(int x, int y) const
{
    BlockSprite* block = blockAt(x, y);
    if (m_board.isEmpty(x, y) || !block || block->getBlockType() > kBlockPig7) {
        return false;
    }
    return runLength(x, y, 1, 0) + runLength(x, y, -1, 0) >= 2 || runLength(x, y, 0, 1) + runLength(x, y, 0, -1) >= 2;
}

// How many cells beyond (x, y), stepping by (dx, dy), hold the same kind.
int PuzzleScene::runLength(int x, int y, int dx, int dy) const
{
    kBlock kind = blockAt(x, y)->getBlockType();
    int n = 0;
    while (isInside(x + (n + 1) * dx, y + (n + 1) * dy) && isKindAt(x + (n + 1) * dx, y + (n + 1) * dy, kind)) {
        n++;
    }
    return n;
}

std::vector<int> PuzzleScene::applyFixedKinds()
{
    std::vector<int> tags;
    for (const auto& [tag, kind] :
         Util::getSpecicPigPosTag(m_stageInfo->getWorldNo(), m_stageInfo->getAreaNo(), m_stageInfo->getStageNo())) {
        if (BlockSprite* block = getBlock(tag)) {
            changeBlockKind(block, kind, BlockSprite::getBlockImageFileName(kind).c_str());
            tags.push_back(tag);
        }
    }
    return tags;
}
