// The puzzle's board: which cells are in play, which hold a block, the blocks found by cell, and the searches over
// them.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "Classes/BlockKind.h"

namespace engine {
class Node;
}
class BlockSprite;

class PuzzleBoard {
public:
    // The board is at most this many cells across and up.
    static constexpr int kSize = 7;
    // The marker of a cell map entry that holds no block.
    static constexpr int kEmpty = -1;
    // Draw order on the block layer.
    static constexpr int kZCell = 4;
    static constexpr int kZBlock = 5;
    static constexpr int kZLine = 6;
    static constexpr int kZRaisedBlock = 6;
    static constexpr int kZEffect = 7;
    static constexpr int kZFence = 10;

    // Cells in x-outer, y-inner order over a rectangle: for (PositionIndex c : board.cells()).
    class CellRange {
    public:
        class Iterator {
        public:
            Iterator(int x, int y, int yStart, int yEnd) : m_cell{x, y}, m_yStart(yStart), m_yEnd(yEnd) { }
            PositionIndex operator*() const { return m_cell; }
            Iterator& operator++();
            bool operator!=(const Iterator& other) const
            {
                return m_cell.x != other.m_cell.x || m_cell.y != other.m_cell.y;
            }

        private:
            PositionIndex m_cell;
            int m_yStart, m_yEnd;
        };
        CellRange(int xStart, int xEnd, int yStart, int yEnd);
        Iterator begin() const;
        Iterator end() const;

    private:
        int m_xStart, m_xEnd, m_yStart, m_yEnd;
    };

    // An empty full-size board with no blocks.
    PuzzleBoard();

    // The block tag of a cell.
    static int tagOf(int x, int y) { return 10000 + 100 * x + y; }
    // The cell of a block tag.
    static PositionIndex cellOfTag(int tag) { return PositionIndex{(tag - 10000) / 100, (tag - 10000) % 100}; }
    // Exchanges two blocks' tags: each now names the other's cell.
    static void swapTags(BlockSprite* a, BlockSprite* b);
    // The cell of a fence tag.
    static PositionIndex cellOfFenceTag(int tag) { return PositionIndex{(tag - 1000) / 100, (tag - 1000) % 100}; }
    // Every cell of the full grid, in play or not.
    static CellRange grid() { return CellRange(0, kSize, 0, kSize); }

    // The node whose children are the blocks, found by their tags; none leaves every cell without a block.
    void setBlockLayer(engine::Node* layer) { m_layer = layer; }
    // Empties the cell map and sets the cells in play: the inner 5 x 5 for a small board, else the whole grid.
    void reset(bool small);

    int xStart() const { return m_xStart; }
    int xEnd() const { return m_xEnd; }
    int yStart() const { return m_yStart; }
    int yEnd() const { return m_yEnd; }
    // The cells in play.
    CellRange cells() const { return CellRange(m_xStart, m_xEnd, m_yStart, m_yEnd); }
    // Is the cell in play?
    bool isInside(int x, int y) const { return x >= m_xStart && x < m_xEnd && y >= m_yStart && y < m_yEnd; }
    // Is the cell on the grid at all?
    static bool isOnGrid(int x, int y) { return x >= 0 && x < kSize && y >= 0 && y < kSize; }

    // The cell map entry: the tag of the block the cascade counts there, or kEmpty.
    int& cell(int x, int y) { return m_cells[x][y]; }
    int cell(int x, int y) const { return m_cells[x][y]; }
    // Does the cell map count no block at the cell?
    bool isEmpty(int x, int y) const { return m_cells[x][y] == kEmpty; }

    // The holes of the stage, as block tags.
    void setBlankCells(std::vector<int> tags) { m_blankCellTags = std::move(tags); }
    const std::vector<int>& blankCellTags() const { return m_blankCellTags; }
    // Is the cell a hole of the stage?
    bool isBlankCell(int x, int y) const;

    // The block with this tag, or null.
    BlockSprite* block(int tag) const;
    // The block standing at the cell, or null.
    BlockSprite* blockAt(int x, int y) const { return block(tagOf(x, y)); }
    // Does the cell map count a block of this kind at the cell (off the grid: no)?
    bool isKindAt(int x, int y, kBlock kind) const;

    // Is any block on its way somewhere or animating? An action under blinkTag (a blink) does not count.
    bool isAnyBlockMoving(int blinkTag) const;
    // Brings the cell map in line with the blocks present; true when an entry changed.
    bool syncWithBlocks();

    // A pair whose swap fires a special: a special beside a block it can be swapped with, searched top row first.
    std::optional<std::pair<BlockSprite*, BlockSprite*>> findSpecialMove() const;
    // A pair of neighbours whose swap makes a line of three, searched top row first.
    std::optional<std::pair<BlockSprite*, BlockSprite*>> findLineMove() const;

private:
    struct Snapshot;
    void takeSnapshot(Snapshot& snapshot) const;
    bool wouldSwapMakeLine(Snapshot& snapshot, int ax, int ay, int bx, int by) const;

    engine::Node* m_layer = nullptr;
    int m_cells[kSize][kSize];
    int m_xStart = 0, m_xEnd = kSize, m_yStart = 0, m_yEnd = kSize;
    std::vector<int> m_blankCellTags;
};
