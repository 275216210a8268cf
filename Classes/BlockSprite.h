// One block of the puzzle board: a sprite that knows its kind, its pending change and its pending fall.
#pragma once

#include <string>

#include "Classes/BlockKind.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

class BlockSprite final : public engine::Sprite {
public:
    // A new block showing the picture of a plain pig kind; null for any other kind or a missing frame.
    static engine::RefPtr<BlockSprite> createWithBlockType(kBlock blockType);
    // The frame name of a plain pig kind; logs "invalid blockType" and answers "" for any other kind.
    static std::string getBlockImageFileName(kBlock blockType);

    // Is the pig caged?
    virtual bool getOri() const;
    virtual void setOri(bool ori);
    // Is the block travelling to another cell?
    virtual bool getMove() const;
    virtual void setMove(bool move);
    // Is the block a countdown pig?
    virtual bool getOldpig() const;
    virtual void setOldpig(bool oldpig);
    // Turns left before a countdown pig grows old.
    virtual int getCountdown() const;
    virtual void setCountdown(int countdown);
    // The current kind.
    virtual kBlock getBlockType() const;
    virtual void setBlockType(kBlock blockType);
    // Why the block was hit.
    virtual kRemove getRemoveReson() const;
    virtual void setRemoveReson(kRemove reason);
    // The kind the block turns into in the next removal pass.
    virtual kBlock getNextBlockType() const;
    virtual void setNextBlockType(kBlock blockType);
    // Target cell of a pending fall, -1 when none.
    virtual int getNextPosX() const;
    virtual int getNextPosY() const;
    // The cell the block's tag names.
    virtual PositionIndex getcurrentPos() const;
    // The target cell of a pending fall, (-1, -1) when none.
    virtual PositionIndex getnextPos() const;
    // Sets up a fresh block of the kind; false when the frame is missing.
    virtual bool initWithBlockType(kBlock blockType);

    // Flags or unflags the block for the next removal pass.
    void setRemove(bool remove) { m_remove = remove; }
    // Is the block flagged for removal?
    bool isRemove() const { return m_remove; }
    // Marks a special hit by another special's effect: it fires when the board rests.
    void setSPReserve(bool reserve) { m_spReserve = reserve; }
    // Is the special waiting to fire?
    bool isSPReserve() const { return m_spReserve; }
    // Sets the target cell of a pending fall.
    void setNextPos(int x, int y);
    // Clears the pending fall.
    void initNextPos();
    // Shows the named sprite-sheet frame; false when there is no such frame.
    bool setDisplayFrameName(const std::string& name);

private:
    bool m_remove = false;
    bool m_spReserve = false;
    bool m_ori = false;
    bool m_move = false;
    bool m_oldpig = false;
    int m_countdown = 0;
    kBlock m_blockType = kBlockPig1;
    kRemove m_removeReson = kRemoveNone;
    kBlock m_nextBlockType = kBlockPig1;
    int m_nextPosX = -1;
    int m_nextPosY = -1;
};
