// The cascade: a removal pass over the flagged blocks, the straight fall, the diagonal slide past poop and cages, the
// refill from above and the rescan, each step waiting on the scene's clock until the blocks stand still.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Classes/BlockKind.h"
#include "engine/Ref.h"

namespace engine {
class Layer;
class Node;
struct Point;
} // namespace engine
class BlockSprite;
class PuzzleBoard;
class PuzzleTurn;
class StageInfo;
struct SpecialLook;

// What the cascade asks of the puzzle scene it runs in.
class PuzzleCascadeHost {
public:
    virtual ~PuzzleCascadeHost() = default;

    // The stage in play.
    virtual const StageInfo& playedStage() const = 0;
    // The plain pig kinds in play.
    virtual int blockKindCount() const = 0;
    // The board layer: the blocks, the fences and their effects.
    virtual engine::Layer* getBoardLayer() const = 0;
    // The node the floating score gains are added to.
    virtual engine::Node* boardBackground() const = 0;
    // The centre of a cell on the board layer.
    virtual engine::Point getPosition(int x, int y) const = 0;
    // Design units to points in the puzzle.
    virtual float uiScale() const = 0;
    // Plays a sound when sound is on.
    virtual void playSound(const char* name) const = 0;
    // A particle effect on parent at a point of it, removed when it has run out.
    virtual void addEffect(engine::Node* parent, const char* file, const engine::Point& at, int z) = 0;

    // Runs a step every 0.05 s on the scene's clock, which the pause holds, until it is unscheduled; a step already
    // waiting keeps its place.
    virtual void scheduleStep(const std::string& name, std::function<void(float)> step) = 0;
    virtual void unscheduleStep(const std::string& name) = 0;
    // Is the step waiting on the scene's clock?
    virtual bool isStepScheduled(const std::string& name) const = 0;

    // Is a swap or the cascade moving blocks right now?
    virtual bool isBoardMoving() const = 0;
    virtual void setBoardMoving(bool moving) = 0;
    // Is the board held by a lesson or an item's effect?
    virtual bool isBoardLocked() const = 0;
    // Ends the hint blink on every block.
    virtual void stopBlink() = 0;
    // The idle hint counts its still seconds from now.
    virtual void resetIdleTime() = 0;
    // Forgets the player's touch: the specials a cascade makes sit on the first cell of their line.
    virtual void forgetTouch() = 0;
    // The big black pigs of the next removal fire from the first delay again.
    virtual void resetBombDelay() = 0;

    // Counts one removed block of a kind towards the stage's goal.
    virtual void delPigCounUp(kBlock kind) = 0;
    // A block was removed from (x, y): the fence over the cell, if one still stands, breaks.
    virtual void breakFence(int x, int y) = 0;
    // Gives the block a kind, as its kind and its next kind, with its picture.
    virtual void changeBlockKind(BlockSprite* block, kBlock kind, const char* frame) = 0;
    // A new pig of the refill becomes a countdown pig while the stage's limit of them is not reached.
    virtual void maybeMakeCountdownPig(BlockSprite* block) = 0;
    // Shows the score.
    virtual void updateScoreLabel() = 0;
    // Flags every line of three or more and reserves specials; true when a line was found.
    virtual bool scanSameTypeBlock() = 0;
    // Fires the first reserved special; true when one fired.
    virtual bool doReserveSP() = 0;
    // The decision taken each time the board comes to rest.
    virtual void turnEnd() = 0;
};

class PuzzleCascade : public engine::Ref {
public:
    PuzzleCascade(PuzzleBoard& board, PuzzleTurn& turn, PuzzleCascadeHost& host)
        : m_board(board), m_turn(turn), m_host(host)
    {
    }

    // A new stage: no pass under way, removals and falls at their normal pace.
    void reset();
    // The clear bonus's pace: removals four times shorter, falls four times faster.
    void speedUp();
    // Seconds a removed block takes to shrink away.
    float removeDuration() const { return m_removeDuration; }
    // Has a removal pass started that the board has not yet come to rest from?
    bool isRemoveExec() const { return m_isRemoveExec; }

    // Starts a removal pass, or waits while one is finishing.
    void removeBlock(float dt = 0);
    // One removal pass: frees cages, breaks fences, shrinks flagged blocks, turns reserved specials.
    void removeBlockExec();
    // A shrunk block is scored and deleted.
    void removingBlock(engine::Node* node);
    // Plans the straight fall of every block above an empty cell.
    void searchNewPosition(float dt = 0);
    // Moves the planned blocks to their target cells.
    void moveBlocks();
    // After a fall: diagonal fill, refill or another removal.
    void checkBlankBlockSpace(float dt = 0);
    // Slides blocks diagonally into cells shadowed by poop or cages; true when one started moving.
    bool nanameMove();
    // Creates new pigs above the board for every empty cell the top reaches.
    void addNewBlocks();
    // Drops the new pigs into place.
    void moveBlocksAfter_addNewBlocks();
    // After the refill: rescan, or the board rests.
    void allMoveAfter(float dt = 0);
    // The landing wobble of a fallen block.
    void movedBlock(engine::Node* node);
    // Is any block flagged for removal?
    bool isRemoveBlocks() const;
    // Is the board busy: a swap, a fall, a lock, or any block still animating?
    bool isBlockMoving() const;
    // Brings the cell map in line with the blocks present; true when an entry changed.
    bool isBlankBlock();
    // Is the board at rest: no swap, no pending cascade step, nothing moving or flagged?
    bool isBoardIdle() const;
    // Deletes a floating score label.
    void removeScoreLabel(engine::Node* node);

    // A reserved special takes its kind: an old pig loses its countdown, the pig counts as removed, then it is dressed.
    void turnIntoSpecial(BlockSprite* block);
    // The special's picture, sound and particles; a boar is raised above its neighbours.
    void dressAsSpecial(BlockSprite* block, kBlock kind);
    // The look's particles on the block, at z.
    void addLookEffects(BlockSprite* block, const SpecialLook& look, int z);

private:
    void schedule(const char* name, void (PuzzleCascade::*step)(float));
    void freeCage(BlockSprite* block);
    void shrinkBlock(BlockSprite* block, bool& soundPlayed);
    void showScoreGain(engine::Node* node, int gain);
    void fallTo(BlockSprite* block, int x, int y, float rate);
    bool isShadowed(int x, int y) const;
    bool canSlideDiagonally(int x, int y) const;
    void addNewBlock(int x, int y);

    PuzzleBoard& m_board;
    PuzzleTurn& m_turn;
    PuzzleCascadeHost& m_host;
    bool m_isRemoveExec = false;
    float m_removeDuration = 0.5f;
    int m_fallSpeed = 500;
    std::vector<BlockSprite*> m_newBlocks;
};
