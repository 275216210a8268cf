// The line scan: runs of one kind over the board, the lines flagged with the poop and flu pigs beside them, the
// special a long line or a crossing gives birth to, and whether a swap could still make a line.
#pragma once

#include <cstddef>
#include <list>
#include <vector>

#include "Classes/BlockKind.h"

class BlockSprite;
class PuzzleBoard;

// What the scan asks of the puzzle around the board.
class PuzzleLineScanHost {
public:
    virtual ~PuzzleLineScanHost() = default;

    // The plain pig kinds in play; a block of a kind above it makes no line.
    virtual int blockKindCount() const = 0;
    // May a line give birth to this special on the stage (boar, big black pig, golden pot)?
    virtual bool canMakeSpecial(kBlock special) const = 0;
    // The block the player dragged, or null.
    virtual BlockSprite* touchedBlock() const = 0;
    // The tag of the block the claimed touch began on, 0 without one.
    virtual int getCurrentTouchedBlockTag() const = 0;
    // Is a cascade under way or the stage cleared, so that no swap of plain pigs counts as a move?
    virtual bool isBoardBusy() = 0;
    // The hint: the block blinks until the board moves.
    virtual void startBlink(BlockSprite* block) = 0;
};

class PuzzleLineScan {
public:
    PuzzleLineScan(PuzzleBoard& board, PuzzleLineScanHost& host) : m_board(board), m_host(host) { }

    // Flags every line of three or more and reserves specials; true when a line was found.
    bool scanSameTypeBlock();
    // Appends the run of the kind through (x, y) along the row: the cell, then rightwards, then leftwards.
    void getSameTypeBlockHorizontal(int x, int y, std::list<int>& line, kBlock kind);
    // Appends the run of the kind through (x, y) along the column: the cell, then upwards, then downwards.
    void getSameTypeBlockVertical(int x, int y, std::list<int>& line, kBlock kind);
    // Flags the line and the poop and flu pigs beside it.
    void setRemoveFlag(const std::list<int>& line);
    // The present, unflagged neighbours of a cell: above, below, left, right.
    std::vector<int> getAroundBlockTags(int tag) const;
    // Is a swap possible? With blink the two pigs of the first one found blink.
    bool scanSameTypeBlockNext(bool blink);
    // Would swapping these two blocks make a line?
    bool scanSameTypeBlockNextCheck(int tag, int otherTag, bool blink);

    // The special of the qualifying lines goes to the player's pig in them, else to the block at cellTag.
    void reserveSpecial(const std::list<int>& h, const std::list<int>& v, size_t minLength, kBlock special,
                        int cellTag);
    // The last block of the line with two more of its kind across it, 0 when none has.
    int findCrossing(const std::list<int>& line, bool horizontal) const;
    // Does a block of the line already wait to become a special?
    bool hasReservedSpecial(const std::list<int>& line) const;

private:
    void reserveFor(const std::list<int>& h, const std::list<int>& v, int cellTag);

    PuzzleBoard& m_board;
    PuzzleLineScanHost& m_host;
};
