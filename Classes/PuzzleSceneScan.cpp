// Match scanning: runs of one kind, flagging lines and what they drag along, and where a special is born.
#include <algorithm>

#include "Classes/BlockSprite.h"
#include "Classes/PuzzleScene.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"

void PuzzleScene::getSameTypeBlockHorizontal(int x, int y, std::list<int>& line, kBlock kind)
{
    line.push_back(getTag(x, y));
    // Marking the cell visited keeps the walk from turning back on itself.
    int saved = m_board.cell(x, y);
    m_board.cell(x, y) = PuzzleBoard::kEmpty;
    if (x + 1 < m_board.xEnd() && isKindAt(x + 1, y, kind)) {
        getSameTypeBlockHorizontal(x + 1, y, line, kind);
    }
    if (x > m_board.xStart() && isKindAt(x - 1, y, kind)) {
        getSameTypeBlockHorizontal(x - 1, y, line, kind);
    }
    m_board.cell(x, y) = saved;
}

void PuzzleScene::getSameTypeBlockVertical(int x, int y, std::list<int>& line, kBlock kind)
{
    line.push_back(getTag(x, y));
    int saved = m_board.cell(x, y);
    m_board.cell(x, y) = PuzzleBoard::kEmpty;
    if (y + 1 < m_board.yEnd() && isKindAt(x, y + 1, kind)) {
        getSameTypeBlockVertical(x, y + 1, line, kind);
    }
    if (y > m_board.yStart() && isKindAt(x, y - 1, kind)) {
        getSameTypeBlockVertical(x, y - 1, line, kind);
    }
    m_board.cell(x, y) = saved;
}

bool PuzzleScene::isKindAt(int x, int y, kBlock kind) const { return m_board.isKindAt(x, y, kind); }

std::vector<int> PuzzleScene::getAroundBlockTags(int tag)
{
    PositionIndex p = getPositionIndex(tag);
    std::vector<int> around;
    auto add = [&](int x, int y) {
        if (m_board.isEmpty(x, y)) {
            return;
        }
        BlockSprite* block = blockAt(x, y);
        if (block && !block->isRemove()) {
            around.push_back(getTag(x, y));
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

void PuzzleScene::setRemoveFlag(std::list<int> line)
{
    for (int tag : line) {
        BlockSprite* block = getBlock(tag);
        if (!block) {
            continue;
        }
        // Only members of the line look around themselves. A neighbour dragged along here does not
        // drag its own neighbours in turn.
        block->setRemove(true);
        // Poop and flu pigs go with any line that touches them.
        for (int around : getAroundBlockTags(tag)) {
            BlockSprite* neighbour = getBlock(around);
            kBlock kind = neighbour->getBlockType();
            if (kind == kBlockUnchi || kind == kBlockInfl) {
                neighbour->setRemove(true);
            }
        }
    }
}

bool PuzzleScene::scanSameTypeBlock()
{
    bool found = false;
    for (int x = m_board.xStart(); x < m_board.xEnd(); x++) {
        for (int y = m_board.yStart(); y < m_board.yEnd(); y++) {
            if (m_board.isEmpty(x, y)) {
                continue;
            }
            BlockSprite* block = blockAt(x, y);
            if (!block || block->isRemove()) {
                continue;
            }
            kBlock kind = block->getBlockType();
            if (kind > m_blockKindCount || block->getNextBlockType() > m_blockKindCount) {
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
            if (hasReservedSpecial(h) || hasReservedSpecial(v)) {
                continue;
            }
            int cellTag = getTag(x, y);
            if ((h.size() >= 5 || v.size() >= 5) && m_canKinchoki) {
                reserveSpecial(h, v, 5, kBlockKinchoki, cellTag);
                continue;
            }
            const std::list<int>* crossLine = h.size() >= 3 ? &h : (v.size() >= 3 ? &v : nullptr);
            if (crossLine) {
                int crossing = findCrossing(*crossLine, crossLine == &h);
                if (crossing != 0 && m_canBomb) {
                    getBlock(crossing)->setNextBlockType(kBlockBomb);
                    continue;
                }
            }
            if ((h.size() >= 4 || v.size() >= 4) && m_canInoshishi) {
                reserveSpecial(h, v, 4, kBlockInoshishi, cellTag);
            }
        }
    }
    return found;
}

bool PuzzleScene::hasReservedSpecial(const std::list<int>& line) const
{
    for (int tag : line) {
        BlockSprite* block = getBlock(tag);
        if (block && block->getNextBlockType() > m_blockKindCount) {
            return true;
        }
    }
    return false;
}

// Returns 0 for no crossing, and the last matching tag in list order if several cells qualify. The
// steps go across the line: up and down for a row, sideways for a column.
int PuzzleScene::findCrossing(const std::list<int>& line, bool horizontal)
{
    // A crossing has two more of its kind across the line: both after it, around it, or both before it.
    int crossing = 0;
    for (int tag : line) {
        PositionIndex p = getPositionIndex(tag);
        kBlock kind = getBlock(tag)->getBlockType();
        int dx = horizontal ? 0 : 1;
        int dy = horizontal ? 1 : 0;
        auto at = [&](int step) { return isKindAt(p.x + dx * step, p.y + dy * step, kind); };
        if ((at(1) && at(2)) || (at(-1) && at(1)) || (at(-2) && at(-1))) {
            crossing = tag;
        }
    }
    return crossing;
}

void PuzzleScene::reserveSpecial(const std::list<int>& h, const std::list<int>& v, size_t minLength, kBlock special,
                                 int cellTag)
{
    auto inQualifyingLine = [&](int tag) {
        auto in = [tag](const std::list<int>& line) { return std::find(line.begin(), line.end(), tag) != line.end(); };
        return (h.size() >= minLength && in(h)) || (v.size() >= minLength && in(v));
    };
    // The player's own pigs take the special; in a cascade it sits on the first cell of the line.
    BlockSprite* target = nullptr;
    if (m_touchedBlock && inQualifyingLine(m_touchedBlock->getTag())) {
        target = m_touchedBlock.get();
    } else if (m_current_touched_block_tag != 0 && getBlock(m_current_touched_block_tag) &&
               inQualifyingLine(m_current_touched_block_tag)) {
        target = getBlock(m_current_touched_block_tag);
    } else {
        target = getBlock(cellTag);
    }
    target->setNextBlockType(special);
}

bool PuzzleScene::scanSameTypeBlockNext(bool blink)
{
    // A special can always be swapped, so it is a move as soon as it has a swappable neighbour.
    auto move = m_board.findSpecialMove();
    // No swap of plain pigs counts while the board is busy.
    if (!move && !(isBlockMoving() || isRemoveBlocks() || m_isRemoveExec || m_end.isCleared())) {
        move = m_board.findLineMove();
    }
    if (move && blink) {
        startBlink(move->first);
        startBlink(move->second);
    }
    return move.has_value();
}

bool PuzzleScene::scanSameTypeBlockNextCheck(int tag, int otherTag, bool blink)
{
    BlockSprite* a = getBlock(tag);
    BlockSprite* b = getBlock(otherTag);
    if (!a || a->getBlockType() > kBlockKinchoki || a->getOri() || !b || b->getBlockType() == kBlockUnchi ||
        b->getOri() || (a->getBlockType() == kBlockKinchoki && b->getBlockType() > kBlockKinchoki)) {
        return false;
    }
    if (isBlockMoving() || isRemoveBlocks() || m_isRemoveExec || m_end.isCleared()) {
        return false;
    }
    // Try the swap on the tags alone, then put them back.
    swapTags(a, b);
    PositionIndex p = getPositionIndex(a->getTag());
    std::list<int> h, v;
    getSameTypeBlockHorizontal(p.x, p.y, h, a->getBlockType());
    getSameTypeBlockVertical(p.x, p.y, v, a->getBlockType());
    swapTags(a, b);
    if (h.size() < 3 && v.size() < 3) {
        return false;
    }
    if (blink) {
        startBlink(a);
        startBlink(b);
    }
    return true;
}

void PuzzleScene::startBlink(BlockSprite* block)
{
    // The hint comes back every few idle seconds on the same pair: a second blink would count as a moving block and
    // keep the board busy for good.
    if (block->getActionByTag(kActionTagBlink)) {
        return;
    }
    auto blink = engine::RepeatForever::create(engine::Blink::create(0.75f, 2));
    blink->setTag(kActionTagBlink);
    block->runAction(blink);
}
