// Swap input: the touch on a pig, the drag onto a neighbour, the swap judged when it arrives (kept, or slid back),
// the guided first swap after a lesson, and the idle hint that blinks a possible move.
#pragma once

#include <string>

#include "Classes/BlockKind.h"
#include "engine/Ref.h"

namespace engine {
class Layer;
class Node;
class Touch;
struct Point;
} // namespace engine
class BlockSprite;
class PuzzleBoard;
class PuzzleStageEnd;
class PuzzleTurn;
class StageInfo;

// The tag of the hint's blink on a block, which the scene and the tests read too.
struct PuzzleSwapTags {
    static constexpr int kActionTagBlink = 16;
};

// What the swap asks of the puzzle scene it stands on.
class PuzzleSwapHost {
public:
    virtual ~PuzzleSwapHost() = default;

    // The stage in play: its time limit.
    virtual const StageInfo& playedStage() const = 0;
    // Its moves, time and chain.
    virtual PuzzleTurn& turn() = 0;
    // Won or lost, and the loss's announcement a touch forgets.
    virtual PuzzleStageEnd& stageEnd() = 0;
    // The background: the popups and the tutorial box are its children.
    virtual engine::Node* popupParent() const = 0;
    // The layer the blocks stand on.
    virtual engine::Layer* getBoardLayer() const = 0;
    // The centre of a cell on the board layer.
    virtual engine::Point getPosition(int x, int y) const = 0;

    // The board's busy flags the swap reads: a swap or effect under way, a removal pass, the lesson's lock, an item.
    virtual bool isBoardMoving() const = 0;
    virtual void setBoardMoving(bool moving) = 0;
    virtual bool isRemoveExec() const = 0;
    virtual bool isBoardLocked() const = 0;
    virtual bool isItemInUse() const = 0;
    // Is any block flagged for removal?
    virtual bool isRemoveBlocks() = 0;
    // Is the board busy: a swap, a fall, a lock, or any block still animating?
    virtual bool isBlockMoving() = 0;

    // Flags every line of three or more; true when a line was found.
    virtual bool scanSameTypeBlock() = 0;
    // Starts a removal pass.
    virtual void removeBlock(float dt) = 0;
    // Is a swap possible? With blink the two pigs of the first one found blink.
    virtual bool scanSameTypeBlockNext(bool blink) = 0;
    // Fires the special among the two swapped blocks, if any; true when one fired.
    virtual bool fireSwappedSpecial(BlockSprite* a, BlockSprite* b, bool vertical) = 0;
    // Item 5 waiting for its tap takes this touch (a plain pig is carried off); false when no such item waits.
    virtual bool tapRemove(int tag, kBlock kind) = 0;
    // The tutorial box's next message.
    virtual void showTutorial() = 0;
    // Is the first swap after a lesson still guided, and which one is accepted (false when none is)?
    virtual bool isSwapGuided() const = 0;
    virtual bool getTutorialSwap(int& x1, int& y1, int& x2, int& y2) const = 0;
    // The guided swap was made.
    virtual void endSwapGuide() = 0;
    // Says for a moment under the bar why a swap was not taken.
    virtual void showNotice(const std::string& text) = 0;
    // A move counts: one fewer left, and the moves label says so.
    virtual void spendMove() = 0;
    // Starts or stops the idle hint's timer, once a second.
    virtual void runHintTimer(bool on) = 0;
};

class PuzzleSwap : public engine::Ref, public PuzzleSwapTags {
public:
    // Idle seconds before the hint.
    static constexpr float kHintDelay = 5.0f;

    PuzzleSwap(PuzzleSwapHost& host, PuzzleBoard& board) : m_host(host), m_board(board) { }

    // Forgets the touch and the idle time, as at a stage's start.
    void reset();
    // Claims a touch on a movable pig when the board is still.
    bool onTouchBegan(engine::Touch* touch);
    // Starts the swap when the finger reaches a neighbour; one touch makes one attempt at most.
    void onTouchMoved(engine::Touch* touch);
    // Forgets the touch unless a swap is under way.
    void onTouchEnded(engine::Touch* touch);
    // The first block (x outer, y inner) whose box holds the board-layer point; tag stays 0 when none.
    void getTouchBlockTag(const engine::Point& point, int& tag, kBlock& kind) const;
    // Finishes a swap when the dragged block has arrived: kept when it makes a line or fires a special.
    void blockMoveDone(engine::Node* node);
    // Ends the hint blink on every block.
    void stopBlink();
    // Blinks a block as the hint does, unless it blinks already.
    void startBlink(BlockSprite* block);
    // Ends the hint for good: its timer stops and nothing blinks.
    void stopHint();
    // The idle hint: after five still seconds two pigs of a possible move blink.
    void scanSameTypeBlockNextTimer(float dt);

    // The tag of the block the claimed touch began on, 0 without one.
    int touchedTag() const { return m_touchedTag; }
    // The block the claimed touch began on, wherever it has gone since; null without one.
    BlockSprite* touchedBlock() const { return m_touchedBlock.get(); }
    // The touch is over: no block is held.
    void forgetTouch();
    // A removal has started: the board was not idle.
    void resetIdleTime() { m_idleTime = 0; }

private:
    bool isTouchRefused(engine::Touch* touch);
    BlockSprite* blockUnderFinger(const engine::Point& point, const BlockSprite* touched) const;
    void startSwap(BlockSprite* touched, BlockSprite* target);
    bool isTutorialSwapAccepted(const BlockSprite* a, const BlockSprite* b) const;
    void refuseGuidedSwap(BlockSprite* dragged, BlockSprite* other);
    // During the guided first move: blinks the lesson's pair and answers true; false when no move is guided.
    bool markGuidedSwap();
    void slideBack(BlockSprite* dragged, BlockSprite* other);

    PuzzleSwapHost& m_host;
    PuzzleBoard& m_board;
    engine::RefPtr<BlockSprite> m_touchedBlock;
    int m_touchedTag = 0;
    float m_idleTime = 0;
};
