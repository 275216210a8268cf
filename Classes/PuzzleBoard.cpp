// The puzzle's board: the cell map, the cells in play, the blocks by cell and the search for a possible move.
#include "Classes/PuzzleBoard.h"

#include <algorithm>
#include <typeinfo>

#include "Classes/BlockSprite.h"
#include "engine/Node.h"

// The board has two views: the cell map m_cells, and the block nodes on the layer, each found by a
// tag that encodes its cell. Callers change the map through cell(), so the views can differ for a
// while, for example when an entry is emptied before its block has left the layer;
// syncWithBlocks() makes the map follow the nodes. The move searches copy both views into a
// Snapshot once, then try swaps on its kinds and leave the real blocks alone.
PuzzleBoard::CellRange::Iterator& PuzzleBoard::CellRange::Iterator::operator++()
{
    if (++m_cell.y >= m_yEnd) {
        m_cell.y = m_yStart;
        m_cell.x++;
    }
    return *this;
}

PuzzleBoard::CellRange::CellRange(int xStart, int xEnd, int yStart, int yEnd)
    : m_xStart(xStart), m_xEnd(xEnd), m_yStart(yStart), m_yEnd(yEnd)
{
}

PuzzleBoard::CellRange::Iterator PuzzleBoard::CellRange::begin() const
{
    // An empty rectangle starts at its end.
    bool empty = m_xStart >= m_xEnd || m_yStart >= m_yEnd;
    return empty ? end() : Iterator(m_xStart, m_yStart, m_yStart, m_yEnd);
}

PuzzleBoard::CellRange::Iterator PuzzleBoard::CellRange::end() const
{
    // This is where operator++ lands after the last cell: on the 7 by 7 grid it steps from (6,6)
    // to (7,0).
    return Iterator(std::max(m_xStart, m_xEnd), m_yStart, m_yStart, m_yEnd);
}

// m_cells has no initial value of its own, so reset() must fill it before any lookup.
PuzzleBoard::PuzzleBoard() { reset(false); }

void PuzzleBoard::reset(bool small)
{
    for (PositionIndex c : grid()) {
        m_cells[c.x][c.y] = kEmpty;
    }
    // A small board runs from 1 up to but not including 6, five cells each way.
    int margin = small ? 1 : 0;
    m_xStart = m_yStart = margin;
    m_xEnd = m_yEnd = kSize - margin;
}

bool PuzzleBoard::isBlankCell(int x, int y) const
{
    return std::find(m_blankCellTags.begin(), m_blankCellTags.end(), tagOf(x, y)) != m_blankCellTags.end();
}

// The cell map needs no change: an entry holds its own cell's tag, and both cells still have a
// block afterwards.
void PuzzleBoard::swapTags(BlockSprite* a, BlockSprite* b)
{
    int tag = a->getTag();
    a->setTag(b->getTag());
    b->setTag(tag);
}

BlockSprite* PuzzleBoard::block(int tag) const
{
    if (!m_layer) {
        return nullptr;
    }
    // The hottest lookup of a play: BlockSprite is final, so comparing the exact type is enough and cheaper than a
    // cast.
    engine::Node* node = m_layer->getChildByTag(tag);
    return node && typeid(*node) == typeid(BlockSprite) ? static_cast<BlockSprite*>(node) : nullptr;
}

bool PuzzleBoard::isKindAt(int x, int y, kBlock kind) const
{
    // The grid check must come first, because isEmpty() indexes the array without one.
    if (!isOnGrid(x, y) || isEmpty(x, y)) {
        return false;
    }
    BlockSprite* found = blockAt(x, y);
    return found && found->getBlockType() == kind;
}

bool PuzzleBoard::isAnyBlockMoving(int blinkTag) const
{
    for (PositionIndex c : grid()) {
        BlockSprite* found = blockAt(c.x, c.y);
        if (!found) {
            continue;
        }
        // A blinking pig (the hint, a lesson's pointer) stands still.
        unsigned blinking = found->getActionByTag(blinkTag) ? 1u : 0u;
        // A pig that just blinks has one running action and blinking is 1, so it counts as still;
        // a second action makes it moving.
        if (found->getMove() || found->numberOfRunningActions() > blinking) {
            return true;
        }
    }
    return false;
}

bool PuzzleBoard::syncWithBlocks()
{
    bool changed = false;
    for (PositionIndex c : grid()) {
        bool present = blockAt(c.x, c.y) != nullptr;
        // Equal values mean the views disagree: the map says empty but a block is there, or it
        // counts a block that is gone.
        if (isEmpty(c.x, c.y) == present) {
            m_cells[c.x][c.y] = present ? tagOf(c.x, c.y) : kEmpty;
            changed = true;
        }
    }
    return changed;
}

// The blocks and their kinds (-1 for none) as the move search sees them: one look at the board up front keeps the
// many trial swaps cheap.
struct PuzzleBoard::Snapshot {
    BlockSprite* block[kSize][kSize];
    int kind[kSize][kSize];
};

void PuzzleBoard::takeSnapshot(Snapshot& snapshot) const
{
    // The arrays start without values, so the whole grid is filled; cells out of play get null and
    // -1.
    for (PositionIndex c : grid()) {
        BlockSprite* found = isInside(c.x, c.y) ? blockAt(c.x, c.y) : nullptr;
        snapshot.block[c.x][c.y] = found;
        // A block the map no longer counts keeps its pointer but gets -1, so it cannot extend a
        // line.
        snapshot.kind[c.x][c.y] = found && !isEmpty(c.x, c.y) ? found->getBlockType() : -1;
    }
}

namespace {

const int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};

bool isSwappable(const BlockSprite* block) { return block && !block->getOri() && block->getBlockType() != kBlockUnchi; }

bool isSpecial(kBlock kind) { return kind == kBlockInoshishi || kind == kBlockBomb || kind == kBlockKinchoki; }

} // namespace

std::optional<std::pair<BlockSprite*, BlockSprite*>> PuzzleBoard::findSpecialMove() const
{
    Snapshot snapshot;
    takeSnapshot(snapshot);
    for (int y = m_yEnd - 1; y >= m_yStart; y--) {
        for (int x = m_xStart; x < m_xEnd; x++) {
            BlockSprite* found = snapshot.block[x][y];
            if (!found || !isSpecial(found->getBlockType())) {
                continue;
            }
            for (const auto& step : kSteps) {
                int nx = x + step[0];
                int ny = y + step[1];
                BlockSprite* other = isInside(nx, ny) ? snapshot.block[nx][ny] : nullptr;
                // A pot takes its partner's kind: flu and old pigs give it none, so that swap fires nothing.
                bool fires = isSwappable(other) &&
                    (found->getBlockType() != kBlockKinchoki ||
                     (other->getBlockType() != kBlockInfl && other->getBlockType() != kBlockOldpig));
                if (fires) {
                    return std::make_pair(found, other);
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<std::pair<BlockSprite*, BlockSprite*>> PuzzleBoard::findLineMove() const
{
    Snapshot snapshot;
    takeSnapshot(snapshot);
    for (int y = m_yEnd - 1; y >= m_yStart; y--) {
        for (int x = m_xStart; x < m_xEnd; x++) {
            BlockSprite* found = snapshot.block[x][y];
            if (!isSwappable(found)) {
                continue;
            }
            for (const auto& step : kSteps) {
                int nx = x + step[0];
                int ny = y + step[1];
                // The scan reaches both cells of a pair in turn, so each trial needs to follow
                // just the block that moves from (x, y).
                if (isInside(nx, ny) && snapshot.block[nx][ny] && wouldSwapMakeLine(snapshot, x, y, nx, ny)) {
                    return std::make_pair(found, snapshot.block[nx][ny]);
                }
            }
        }
    }
    return std::nullopt;
}

bool PuzzleBoard::wouldSwapMakeLine(Snapshot& snapshot, int ax, int ay, int bx, int by) const
{
    BlockSprite* a = snapshot.block[ax][ay];
    BlockSprite* b = snapshot.block[bx][by];
    kBlock ka = a->getBlockType();
    kBlock kb = b->getBlockType();
    // This relies on the order of the kBlock values: kinds after kBlockKinchoki cannot be the
    // moving block.
    if (ka > kBlockKinchoki || a->getOri() || kb == kBlockUnchi || b->getOri() ||
        (ka == kBlockKinchoki && kb > kBlockKinchoki)) {
        return false;
    }
    // The kinds must trade places first, or the cell a has left would still count. With a going
    // from (2,3) to (3,3) and its kind at (4,3), the row would give 3 instead of 2.
    std::swap(snapshot.kind[ax][ay], snapshot.kind[bx][by]);
    auto same = [&](int x, int y) { return isInside(x, y) && snapshot.kind[x][y] == ka; };
    int across = 1, up = 1;
    for (int x = bx + 1; same(x, by); x++)
        across++;
    for (int x = bx - 1; same(x, by); x--)
        across++;
    for (int y = by + 1; same(bx, y); y++)
        up++;
    for (int y = by - 1; same(bx, y); y--)
        up++;
    // Later trials use the same snapshot, so the swap has to be taken back.
    std::swap(snapshot.kind[ax][ay], snapshot.kind[bx][by]);
    return across >= 3 || up >= 3;
}
