// The line scan over the board's cell map: runs, flags, where a special is born, and the possible-move checks.
#include "Classes/PuzzleLineScan.h"

#include <algorithm>

#include "Classes/BlockSprite.h"
#include "Classes/PuzzleBoard.h"

// Finds runs of equal pigs on the board, flags them for removal and reserves the special a run
// earns. scanSameTypeBlock visits the cells in order, collects the run through each in both
// directions, flags those of three or more and passes both to reserveFor, which chooses the
// special and the block that will become it. The walks blank cells of the shared map while they
// recurse and restore them on return. They append to the list they are given, so it must start
// empty. The two Next checks ask whether a swap is possible and flag nothing.
void PuzzleLineScan::getSameTypeBlockHorizontal(int x, int y, std::list<int>& line, kBlock kind)
{
    line.push_back(PuzzleBoard::tagOf(x, y));
    // Marking the cell visited keeps the walk from turning back on itself.
    int saved = m_board.cell(x, y);
    m_board.cell(x, y) = PuzzleBoard::kEmpty;
    if (x + 1 < m_board.xEnd() && m_board.isKindAt(x + 1, y, kind)) {
        getSameTypeBlockHorizontal(x + 1, y, line, kind);
    }
    if (x > m_board.xStart() && m_board.isKindAt(x - 1, y, kind)) {
        getSameTypeBlockHorizontal(x - 1, y, line, kind);
    }
    m_board.cell(x, y) = saved;
}

// The list starts with the given cell, then holds the cells above it in y, then those below: from
// y 3 in a run from 1 to 5 it reads 3, 4, 5, 2, 1. Do not rely on it being sorted. The starting
// cell goes in without a check of its kind.
void PuzzleLineScan::getSameTypeBlockVertical(int x, int y, std::list<int>& line, kBlock kind)
{
    line.push_back(PuzzleBoard::tagOf(x, y));
    int saved = m_board.cell(x, y);
    m_board.cell(x, y) = PuzzleBoard::kEmpty;
    if (y + 1 < m_board.yEnd() && m_board.isKindAt(x, y + 1, kind)) {
        getSameTypeBlockVertical(x, y + 1, line, kind);
    }
    if (y > m_board.yStart() && m_board.isKindAt(x, y - 1, kind)) {
        getSameTypeBlockVertical(x, y - 1, line, kind);
    }
    // Restored only after both directions are walked. Put back earlier, the downward walk would
    // find this cell again and never end.
    m_board.cell(x, y) = saved;
}

// Gives the tags of up to four side neighbours, without diagonals. Empty cells and blocks already
// flagged are left out.
std::vector<int> PuzzleLineScan::getAroundBlockTags(int tag) const
{
    PositionIndex p = PuzzleBoard::cellOfTag(tag);
    std::vector<int> around;
    auto add = [&](int x, int y) {
        if (m_board.isEmpty(x, y)) {
            return;
        }
        BlockSprite* block = m_board.blockAt(x, y);
        if (block && !block->isRemove()) {
            around.push_back(PuzzleBoard::tagOf(x, y));
        }
    };
    if (p.y + 1 < m_board.yEnd())
        add(p.x, p.y + 1);
    if (p.y > 0)
        add(p.x, p.y - 1);
    if (p.x > 0)
        add(p.x - 1, p.y);
    if (p.x + 1 < m_board.xEnd())
        add(p.x + 1, p.y);
    return around;
}

// The spread is one step deep: a poop flagged here does not pull in the poop behind it, because
// only the cells of the line itself are expanded.
void PuzzleLineScan::setRemoveFlag(const std::list<int>& line)
{
    for (int tag : line) {
        BlockSprite* block = m_board.block(tag);
        if (!block) {
            continue;
        }
        block->setRemove(true);
        // Poop and flu pigs go with any line that touches them.
        for (int around : getAroundBlockTags(tag)) {
            // Used without a null check because getAroundBlockTags lists only cells that hold a
            // block.
            BlockSprite* neighbour = m_board.block(around);
            kBlock kind = neighbour->getBlockType();
            if (kind == kBlockUnchi || kind == kBlockInfl) {
                neighbour->setRemove(true);
            }
        }
    }
}

// Returns whether any line was flagged in this pass. Blocks flagged by an earlier line are not
// used as starting cells again.
bool PuzzleLineScan::scanSameTypeBlock()
{
    bool found = false;
    int kinds = m_host.blockKindCount();
    for (int x = m_board.xStart(); x < m_board.xEnd(); x++) {
        for (int y = m_board.yStart(); y < m_board.yEnd(); y++) {
            if (m_board.isEmpty(x, y)) {
                continue;
            }
            BlockSprite* block = m_board.blockAt(x, y);
            if (!block || block->isRemove()) {
                continue;
            }
            kBlock kind = block->getBlockType();
            // Only the stage's plain kinds form lines. A block already chosen to become a special
            // is not a starting cell either.
            if (kind > kinds || block->getNextBlockType() > kinds) {
                continue;
            }
            std::list<int> h, v;
            getSameTypeBlockHorizontal(x, y, h, kind);
            getSameTypeBlockVertical(x, y, v, kind);
            if (h.size() >= 3) {
                setRemoveFlag(h);
                found = true;
            }
            if (v.size() >= 3) {
                setRemoveFlag(v);
                found = true;
            }
            // One special per line: without this check, another cell of the same run could reserve
            // a second one. Short runs get here too, but reserveFor does nothing with them.
            if (!hasReservedSpecial(h) && !hasReservedSpecial(v)) {
                reserveFor(h, v, PuzzleBoard::tagOf(x, y));
            }
        }
    }
    return found;
}

// A special the host does not allow falls through to the next choice. A straight run of five
// without kBlockKinchoki allowed and without a crossing still passes the test for four and gives
// kBlockInoshishi.
void PuzzleLineScan::reserveFor(const std::list<int>& h, const std::list<int>& v, int cellTag)
{
    // Five in a line beats a crossing, which beats four.
    if ((h.size() >= 5 || v.size() >= 5) && m_host.canMakeSpecial(kBlockKinchoki)) {
        reserveSpecial(h, v, 5, kBlockKinchoki, cellTag);
        return;
    }
    // One line is enough to search, since the crossing cell lies on both. The horizontal one is
    // taken when both are long enough.
    const std::list<int>* crossLine = h.size() >= 3 ? &h : (v.size() >= 3 ? &v : nullptr);
    if (crossLine) {
        int crossing = findCrossing(*crossLine, crossLine == &h);
        if (crossing != 0 && m_host.canMakeSpecial(kBlockBomb)) {
            // The special goes to the crossing cell itself, whichever pig the player moved.
            m_board.block(crossing)->setNextBlockType(kBlockBomb);
            return;
        }
    }
    if ((h.size() >= 4 || v.size() >= 4) && m_host.canMakeSpecial(kBlockInoshishi)) {
        reserveSpecial(h, v, 4, kBlockInoshishi, cellTag);
    }
}

// A next kind above the stage's plain kinds marks a reservation.
bool PuzzleLineScan::hasReservedSpecial(const std::list<int>& line) const
{
    int kinds = m_host.blockKindCount();
    for (int tag : line) {
        BlockSprite* block = m_board.block(tag);
        if (block && block->getNextBlockType() > kinds) {
            return true;
        }
    }
    return false;
}

// Returns 0 when no cell qualifies, and the last match in list order when several do.
int PuzzleLineScan::findCrossing(const std::list<int>& line, bool horizontal) const
{
    // A crossing has two more of its kind across the line: both after it, around it, or both before it.
    int crossing = 0;
    for (int tag : line) {
        PositionIndex p = PuzzleBoard::cellOfTag(tag);
        kBlock kind = m_board.block(tag)->getBlockType();
        // The step runs across the line: along y for a horizontal line, along x for a vertical
        // one.
        int dx = horizontal ? 0 : 1;
        int dy = horizontal ? 1 : 0;
        auto at = [&](int step) { return m_board.isKindAt(p.x + dx * step, p.y + dy * step, kind); };
        // For a horizontal line at y 4 with equal pigs at 3,2 and 3,3, the cell 3,4 matches
        // through the last pair, steps -2 and -1.
        if ((at(1) && at(2)) || (at(-1) && at(1)) || (at(-2) && at(-1))) {
            crossing = tag;
        }
    }
    return crossing;
}

// The target is chosen in three steps: the touched block, then the block at the touched tag, then
// the scanned cell.
void PuzzleLineScan::reserveSpecial(const std::list<int>& h, const std::list<int>& v, size_t minLength, kBlock special,
                                    int cellTag)
{
    auto inQualifyingLine = [&](int tag) {
        auto in = [tag](const std::list<int>& line) { return std::find(line.begin(), line.end(), tag) != line.end(); };
        // Only a line that is long enough counts. With four across and three down and a minimum of
        // four, a touched pig that is only in the column does not take the special.
        return (h.size() >= minLength && in(h)) || (v.size() >= minLength && in(v));
    };
    // The player's own pigs take the special; in a cascade it sits on the first cell of the line.
    BlockSprite* touched = m_host.touchedBlock();
    int touchedTag = m_host.getCurrentTouchedBlockTag();
    BlockSprite* target = nullptr;
    if (touched && inQualifyingLine(touched->getTag())) {
        target = touched;
    } else if (touchedTag != 0 && m_board.block(touchedTag) && inQualifyingLine(touchedTag)) {
        target = m_board.block(touchedTag);
    } else {
        // Holds a block, because the scan passes the tag of the cell it has just checked.
        target = m_board.block(cellTag);
    }
    target->setNextBlockType(special);
}

// The special move is looked for even while the board is busy; only the search for plain lines
// waits.
bool PuzzleLineScan::scanSameTypeBlockNext(bool blink)
{
    // A special can always be swapped, so it is a move as soon as it has a swappable neighbour.
    auto move = m_board.findSpecialMove();
    // No swap of plain pigs counts while the board is busy.
    if (!move && !m_host.isBoardBusy()) {
        move = m_board.findLineMove();
    }
    if (move && blink) {
        m_host.startBlink(move->first);
        m_host.startBlink(move->second);
    }
    return move.has_value();
}

// Tests only the lines that the block at tag would form in its new place. What the other block
// would form needs a second call with the tags exchanged.
bool PuzzleLineScan::scanSameTypeBlockNextCheck(int tag, int otherTag, bool blink)
{
    BlockSprite* a = m_board.block(tag);
    BlockSprite* b = m_board.block(otherTag);
    if (!a || a->getBlockType() > kBlockKinchoki || a->getOri() || !b || b->getBlockType() == kBlockUnchi ||
        b->getOri() || (a->getBlockType() == kBlockKinchoki && b->getBlockType() > kBlockKinchoki)) {
        return false;
    }
    if (m_host.isBoardBusy()) {
        return false;
    }
    // Try the swap on the tags alone, then put them back.
    PuzzleBoard::swapTags(a, b);
    // After the exchange this is the cell the other block held, so the walks start from where a
    // would land.
    PositionIndex p = PuzzleBoard::cellOfTag(a->getTag());
    std::list<int> h, v;
    getSameTypeBlockHorizontal(p.x, p.y, h, a->getBlockType());
    getSameTypeBlockVertical(p.x, p.y, v, a->getBlockType());
    // Must come before any return, or the two blocks would keep each other's tags after a mere
    // test.
    PuzzleBoard::swapTags(a, b);
    if (h.size() < 3 && v.size() < 3) {
        return false;
    }
    if (blink) {
        m_host.startBlink(a);
        m_host.startBlink(b);
    }
    return true;
}
