// Block sprite: kind, flags and fall target of one board block.
#include "Classes/BlockSprite.h"

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

// Creates a block in two steps, construction and then initWithBlockType, which picks the picture
// and resets the state. The kind, the kind to come and the picture are kept apart: setBlockType
// changes no picture, and setDisplayFrameName changes no kind. A pending fall is stored as a
// target cell, while the present cell is worked out from the node's tag.
engine::RefPtr<BlockSprite> BlockSprite::createWithBlockType(kBlock blockType)
{
    engine::RefPtr<BlockSprite> block(new BlockSprite());
    if (!block->initWithBlockType(blockType)) {
        return nullptr;
    }
    return block;
}

std::string BlockSprite::getBlockImageFileName(kBlock blockType)
{
    if (blockType < kBlockPig1 || blockType > kBlockPig7) {
        engine::log("invalid blockType");
        return "";
    }
    // Kinds count from 0 and pictures from 1: kBlockPig1 (0) gives "pig1.png" and kBlockPig7 (6)
    // gives "pig7.png".
    return "pig" + std::to_string(blockType + 1) + ".png";
}

bool BlockSprite::getOri() const { return m_ori; }
void BlockSprite::setOri(bool ori) { m_ori = ori; }
bool BlockSprite::getMove() const { return m_move; }
void BlockSprite::setMove(bool move) { m_move = move; }
bool BlockSprite::getOldpig() const { return m_oldpig; }
void BlockSprite::setOldpig(bool oldpig) { m_oldpig = oldpig; }
int BlockSprite::getCountdown() const { return m_countdown; }
void BlockSprite::setCountdown(int countdown) { m_countdown = countdown; }
kBlock BlockSprite::getBlockType() const { return m_blockType; }
void BlockSprite::setBlockType(kBlock blockType) { m_blockType = blockType; }
kRemove BlockSprite::getRemoveReson() const { return m_removeReson; }
void BlockSprite::setRemoveReson(kRemove reason) { m_removeReson = reason; }
kBlock BlockSprite::getNextBlockType() const { return m_nextBlockType; }
void BlockSprite::setNextBlockType(kBlock blockType) { m_nextBlockType = blockType; }
int BlockSprite::getNextPosX() const { return m_nextPosX; }
int BlockSprite::getNextPosY() const { return m_nextPosY; }

PositionIndex BlockSprite::getcurrentPos() const
{
    // The tag holds 10000 + 100 * x + y, so 10305 is column 3, row 5. Rows must stay below 100,
    // and a block that changes cell needs a new tag, because setNextPos leaves the tag alone.
    int tag = getTag();
    return PositionIndex{(tag - 10000) / 100, (tag - 10000) % 100};
}

PositionIndex BlockSprite::getnextPos() const { return PositionIndex{m_nextPosX, m_nextPosY}; }

bool BlockSprite::initWithBlockType(kBlock blockType)
{
    std::string frame = getBlockImageFileName(blockType);
    // An unsupported kind has an empty name and fails here, before a frame is looked up.
    if (frame.empty() || !initWithSpriteFrameName(frame)) {
        return false;
    }
    m_remove = false;
    m_spReserve = false;
    m_ori = false;
    m_move = false;
    m_oldpig = false;
    m_countdown = 0;
    m_blockType = blockType;
    m_removeReson = kRemoveNone;
    // Equal kinds mean that no change is pending on a fresh block.
    m_nextBlockType = blockType;
    initNextPos();
    return true;
}

void BlockSprite::setNextPos(int x, int y)
{
    m_nextPosX = x;
    m_nextPosY = y;
}

void BlockSprite::initNextPos() { setNextPos(-1, -1); }

bool BlockSprite::setDisplayFrameName(const std::string& name)
{
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(name);
    // A missing frame leaves the current picture in place.
    if (!frame) {
        return false;
    }
    setDisplayFrame(frame);
    return true;
}
