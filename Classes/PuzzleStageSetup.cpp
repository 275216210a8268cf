// The board set-up of a stage: the frame, the deal and the fixed content laid over it.
#include "Classes/PuzzleStageSetup.h"

#include <algorithm>
#include <cstdlib>

#include "Classes/BlockSprite.h"
#include "Classes/PuzzleBoard.h"
#include "Classes/StageInfo.h"
#include "Classes/Util.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"

namespace {

// The tutorial boards for the first boar, big black pig and golden pot: (x, y, kind).
struct FixedCell {
    // The kind is a kBlock value kept as a plain number; applyTutorialLayout casts it back.
    int x, y, kind;
};
// Exchanging (2, 3) with (3, 3) brings a 0 into column 3 and makes four in a row there, from y 2
// to 5.
const std::vector<FixedCell> kBoarLesson = {{3, 2, 0}, {2, 3, 0}, {3, 4, 0}, {3, 5, 0}, {3, 3, 1},
                                            {3, 1, 3}, {2, 2, 2}, {2, 4, 4}, {4, 4, 2}, {4, 2, 2}};
// Exchanging (3, 4) with (3, 5) completes two lines at once: column 3 from y 2 to 4, and row 4
// from x 2 to 4.
const std::vector<FixedCell> kBombLesson = {{3, 2, 0}, {3, 3, 0}, {3, 5, 0}, {2, 4, 0}, {4, 4, 0}, {3, 4, 1}, {3, 1, 2},
                                            {2, 5, 2}, {4, 5, 3}, {2, 3, 1}, {4, 3, 1}, {2, 2, 4}, {4, 2, 1}};
// Exchanging (2, 3) with (3, 3) fills column 3 with five 0s, from y 1 to 5.
const std::vector<FixedCell> kPotLesson = {{3, 1, 0}, {3, 2, 0}, {2, 3, 0}, {3, 4, 0}, {3, 5, 0},
                                           {3, 3, 1}, {2, 1, 2}, {2, 2, 1}, {2, 4, 2}, {2, 5, 3},
                                           {4, 1, 1}, {4, 2, 3}, {4, 3, 1}, {4, 4, 1}, {4, 5, 4}};

engine::Size frameSize(const char* name)
{
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(name);
    // A missing frame yields a zero size instead of a null access, so callers then compute with 0.
    return frame ? frame->getOriginalSize() : engine::Size(0, 0);
}

} // namespace

float PuzzleStageSetup::cellSize() { return frameSize("pig1.png").height; }

engine::RefPtr<engine::Layer> PuzzleStageSetup::createFrameLayer()
{
    engine::Size cell = frameSize("cell1.png");
    float w = cell.width;
    float h = cell.height;
    auto layer = engine::Layer::create();
    // The size counts from cell 0 up to the end indexes, matching the positions below: xEnd 7 and
    // cells 80 wide give 560.
    layer->setContentSize(engine::Size(m_board.xEnd() * w, m_board.yEnd() * h));
    m_board.setBlockLayer(layer.get());

    bool second = true;
    for (PositionIndex c : m_board.cells()) {
        const char* picture = second ? "cell2.png" : "cell1.png";
        // The switch happens before the hole test, so a hole uses up its turn and the alternation
        // carries on behind it.
        second = !second;
        if (m_board.isBlankCell(c.x, c.y)) {
            continue; // the background shows through a hole
        }
        auto sprite = engine::Sprite::createWithSpriteFrameName(picture);
        if (sprite) {
            sprite->setPosition(engine::Point(c.x * w + w / 2, c.y * h + h / 2));
            layer->addChild(sprite, PuzzleBoard::kZCell);
        }
        addFrameLines(layer.get(), c.x, c.y, w, h);
    }
    return layer;
}

void PuzzleStageSetup::addFrameLines(engine::Layer* layer, int x, int y, float w, float h)
{
    // Lines run along the board's edge and around holes; beside a hole they are stretched to close the corner.
    auto addLine = [&](const char* picture, engine::Point at, bool horizontal, bool besideHole) {
        engine::RefPtr<engine::Node> line;
        if (besideHole) {
            auto stretched = engine::Scale9Sprite::createWithSpriteFrameName(picture);
            if (stretched) {
                engine::Size size = stretched->getContentSize();
                // Only the length of the line grows: a horizontal one 80 long becomes 83, a
                // vertical one 82, and the thickness stays the same.
                stretched->setPreferredSize(horizontal ? engine::Size(size.width + 3, size.height)
                                                       : engine::Size(size.width, size.height + 2));
                line.reset(stretched.get());
            }
        } else {
            line.reset(engine::Sprite::createWithSpriteFrameName(picture).get());
        }
        if (line) {
            line->setPosition(at);
            layer->addChild(line, PuzzleBoard::kZLine);
        }
    };
    // The bounds are tested first, so isBlankCell is asked only about cells within the board. On
    // the board's outer edge the hole flag is therefore false and the plain, unstretched line is
    // used.
    bool holeBelow = y > m_board.yStart() && m_board.isBlankCell(x, y - 1);
    bool holeAbove = y < m_board.yEnd() - 1 && m_board.isBlankCell(x, y + 1);
    bool holeLeft = x > m_board.xStart() && m_board.isBlankCell(x - 1, y);
    bool holeRight = x < m_board.xEnd() - 1 && m_board.isBlankCell(x + 1, y);
    if (y == m_board.yStart() || holeBelow)
        addLine("cell_line_x.png", engine::Point(x * w + w / 2, y * h), true, holeBelow);
    if (y == m_board.yEnd() - 1 || holeAbove)
        addLine("cell_line_x.png", engine::Point(x * w + w / 2, (y + 1) * h), true, holeAbove);
    if (x == m_board.xStart() || holeLeft)
        addLine("cell_line_y.png", engine::Point(x * w, y * h + h / 2), false, holeLeft);
    if (x == m_board.xEnd() - 1 || holeRight)
        addLine("cell_line_y.png", engine::Point((x + 1) * w, y * h + h / 2), false, holeRight);
}

void PuzzleStageSetup::showBlock()
{
    int kinds = m_host.blockKindCount();
    for (PositionIndex c : m_board.cells()) {
        if (m_board.isBlankCell(c.x, c.y)) {
            continue;
        }
        auto kind = static_cast<kBlock>(lrand48() % kinds);
        // At most two kinds can be ruled out here, one by the pair to the left and one by the pair
        // below. At least three kinds are needed to guarantee that a draw can succeed.
        while (initScanSameTypeBlock(c.x, c.y, kind)) {
            kind = static_cast<kBlock>(lrand48() % kinds);
        }
        dealBlock(c.x, c.y, kind);
    }
}

void PuzzleStageSetup::dealBlock(int x, int y, kBlock kind)
{
    auto block = BlockSprite::createWithBlockType(kind);
    if (!block) {
        return;
    }
    int tag = PuzzleBoard::tagOf(x, y);
    // The same tag goes into the board's cell and onto the sprite, which ties the two together.
    m_board.cell(x, y) = tag;
    block->setPosition(m_host.getPosition(x, y));
    m_host.getBoardLayer()->addChild(block, PuzzleBoard::kZBlock, tag);
}

bool PuzzleStageSetup::initScanSameTypeBlock(int x, int y, kBlock kind) const
{
    // The guards keep x - 2 and y - 2 from going below 0. With kind 2 at (1, 0) and (2, 0), a 2 is
    // refused at (3, 0).
    return (x > 1 && m_board.isKindAt(x - 1, y, kind) && m_board.isKindAt(x - 2, y, kind)) ||
        (y > 1 && m_board.isKindAt(x, y - 1, kind) && m_board.isKindAt(x, y - 2, kind));
}

void PuzzleStageSetup::setStageInit()
{
    // The order matters: fixed kinds are laid after the lesson and win where both name a cell, and
    // lines are broken last, when everything is in place. A tag listed twice does no harm, since
    // the list is only searched.
    std::vector<int> fixedTags = applyTutorialLayout();
    m_host.placeObstacles();
    std::vector<int> fixedKinds = applyFixedKinds();
    fixedTags.insert(fixedTags.end(), fixedKinds.begin(), fixedKinds.end());
    breakReadyLines(fixedTags);
}

void PuzzleStageSetup::giveKind(BlockSprite* block, kBlock kind)
{
    m_host.changeBlockKind(block, kind, BlockSprite::getBlockImageFileName(kind).c_str());
}

std::vector<int> PuzzleStageSetup::applyTutorialLayout()
{
    int no = m_host.playedStage().getNo();
    const std::vector<FixedCell>* lesson = nullptr;
    // The stage number can match just one of these tests, so at most one lesson applies, and only
    // until its special has been seen.
    if (no == 3 && !m_host.hasSeenSpecial(kBlockInoshishi))
        lesson = &kBoarLesson;
    if (no == 4 && !m_host.hasSeenSpecial(kBlockBomb))
        lesson = &kBombLesson;
    if (no == 5 && !m_host.hasSeenSpecial(kBlockKinchoki))
        lesson = &kPotLesson;
    std::vector<int> tags;
    if (!lesson) {
        return tags;
    }
    for (const FixedCell& cell : *lesson) {
        // A cell without a block is skipped and its tag is not reported as fixed.
        if (BlockSprite* block = m_board.blockAt(cell.x, cell.y)) {
            giveKind(block, static_cast<kBlock>(cell.kind));
            tags.push_back(PuzzleBoard::tagOf(cell.x, cell.y));
        }
    }
    return tags;
}

std::vector<int> PuzzleStageSetup::applyFixedKinds()
{
    const StageInfo& stage = m_host.playedStage();
    std::vector<int> tags;
    for (const auto& [tag, kind] :
         Util::getSpecicPigPosTag(stage.getWorldNo(), stage.getAreaNo(), stage.getStageNo())) {
        // Tags that have no block on the board are passed over.
        if (BlockSprite* block = m_board.block(tag)) {
            giveKind(block, kind);
            tags.push_back(tag);
        }
    }
    return tags;
}

// Fixed kinds are placed over a deal that knew nothing of them, so they can complete a line with dealt
// neighbours and the stage would open with a line on the board. Dealt plain pigs in such a line are drawn
// again, as the deal draws; fixed cells, cages, countdown pigs and obstacles keep what they are.
void PuzzleStageSetup::breakReadyLines(const std::vector<int>& fixedTags)
{
    // A cell whose every kind completes some line keeps trying only so long; its neighbours draw again too.
    const int kMaxDraws = 64;
    // Together the limits allow a cell at most 8 * 64 = 512 draws, so set-up ends even when a line
    // cannot be broken.
    const int kMaxPasses = 8;
    int kinds = m_host.blockKindCount();
    bool lineLeft = true;
    for (int pass = 0; pass < kMaxPasses && lineLeft; pass++) {
        // Each pass starts out assuming success, and any cell that stays in a line sets the flag
        // again and asks for another pass.
        lineLeft = false;
        for (PositionIndex c : m_board.cells()) {
            BlockSprite* block = m_board.isEmpty(c.x, c.y) ? nullptr : m_board.blockAt(c.x, c.y);
            if (!block || !isInReadyLine(c.x, c.y)) {
                continue;
            }
            int tag = PuzzleBoard::tagOf(c.x, c.y);
            bool fixed = std::find(fixedTags.begin(), fixedTags.end(), tag) != fixedTags.end();
            if (fixed || block->getOri() || block->getOldpig()) {
                // This cell may not change, but a dealt neighbour later in the pass may still
                // break the line; the next pass finds out. A line made only of such cells runs
                // through all the passes.
                lineLeft = true;
                continue;
            }
            // A new line can only run through the cell just changed, so checking that cell alone
            // is enough: once it is out of every line, the redraw has created none elsewhere.
            for (int draw = 0; draw < kMaxDraws && isInReadyLine(c.x, c.y); draw++) {
                giveKind(block, static_cast<kBlock>(lrand48() % kinds));
            }
            lineLeft = lineLeft || isInReadyLine(c.x, c.y);
        }
    }
    // A remaining line is only logged, and the stage opens with it.
    if (lineLeft) {
        engine::log("a line is left on the new board");
    }
}

bool PuzzleStageSetup::isInReadyLine(int x, int y) const
{
    BlockSprite* block = m_board.blockAt(x, y);
    // Kinds above kBlockPig7 never count as part of a ready line, so special blocks are not drawn
    // again.
    if (m_board.isEmpty(x, y) || !block || block->getBlockType() > kBlockPig7) {
        return false;
    }
    // The cell itself is not counted, so two matching neighbours along one axis make three. One on
    // each side gives 1 + 1 = 2 and is a line, while one to the left and one above is not.
    return runLength(x, y, 1, 0) + runLength(x, y, -1, 0) >= 2 || runLength(x, y, 0, 1) + runLength(x, y, 0, -1) >= 2;
}

// How many cells beyond (x, y), stepping by (dx, dy), hold the same kind.
int PuzzleStageSetup::runLength(int x, int y, int dx, int dy) const
{
    // There must be a block at (x, y); isInReadyLine has checked that before it calls here.
    kBlock kind = m_board.blockAt(x, y)->getBlockType();
    int n = 0;
    auto sameAt = [&](int k) {
        int cx = x + k * dx, cy = y + k * dy;
        // The board's bounds are checked before the kind, which also ends the count at the edge.
        return m_board.isInside(cx, cy) && m_board.isKindAt(cx, cy, kind);
    };
    // The count stops at the first cell that differs: matches at steps 1 and 2 but not 3 return 2,
    // even if step 4 matches again.
    while (sameAt(n + 1)) {
        n++;
    }
    return n;
}
