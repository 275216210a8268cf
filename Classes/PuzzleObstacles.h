// The stage's obstacles and goal pigs: where they stand at the start, the goal counts, the fences still standing, the
// flu and the countdown pigs at a turn's end, and the poop collector and the truck the items send.
#pragma once

#include <map>
#include <vector>

#include "Classes/BlockKind.h"
#include "engine/Ref.h"

namespace engine {
class Layer;
class Node;
struct Point;
struct Size;
} // namespace engine
class BlockSprite;
class PuzzleBoard;
class StageInfo;

// The tags of the obstacles' nodes, which the cascade, the items and the tests read too.
struct PuzzleObstacleTags {
    static constexpr int kTagGoalBox = 100;       // + kind, on the background
    static constexpr int kTagGoalLabel = 200;     // + kind, child of its box
    static constexpr int kTagCountdownBadge = 86; // child of a countdown pig
    static constexpr int kTagFunba = 33;          // the poop collector, on the background
};

// What the obstacles ask of the puzzle scene they stand on.
class PuzzleObstaclesHost {
public:
    virtual ~PuzzleObstaclesHost() = default;

    // The stage in play.
    virtual const StageInfo& playedStage() const = 0;
    // The node the goal boxes, the collector and the truck are added to.
    virtual engine::Node* boardBackground() const = 0;
    // The board layer: the blocks and the fences.
    virtual engine::Layer* getBoardLayer() const = 0;
    // The centre of a cell on the board layer.
    virtual engine::Point getPosition(int x, int y) const = 0;
    // Design units to points in the puzzle.
    virtual float uiScale() const = 0;
    // The window in points.
    virtual engine::Size windowSize() const = 0;

    // The present, unflagged neighbours of a cell: above, below, left, right.
    virtual std::vector<int> getAroundBlockTags(int tag) = 0;
    // Gives the block a kind, as its kind and its next kind, with its picture.
    virtual void changeBlockKind(BlockSprite* block, kBlock kind, const char* frame) = 0;
    // Starts a removal pass, or waits while one is finishing.
    virtual void removeBlock(float dt) = 0;
    // An item's effect has ended: free the board, and remove or shuffle as needed.
    virtual void useItemAnimationEnd() = 0;
    // Plays a sound when sound is on.
    virtual void playSound(const char* name) const = 0;
    // A particle effect on parent at a point of it, removed when it has run out.
    virtual void addEffect(engine::Node* parent, const char* file, const engine::Point& at, int z) = 0;
};

class PuzzleObstacles : public engine::Ref, public PuzzleObstacleTags {
public:
    PuzzleObstacles(PuzzleBoard& board, PuzzleObstaclesHost& host) : m_board(board), m_host(host) { }

    // No pig of any kind counted as removed yet.
    void resetCounts();
    // Puts the stage's cages, poop, flu pigs, countdown pigs, goal boxes and fences on the dealt board, in that order.
    void place();

    // Counts one removed block of a kind towards the stage's goal and shows it in the kind's goal box.
    void delPigCounUp(kBlock kind);
    // Is a caged pig still on the board?
    bool isOriPig();
    // Is a fence still standing?
    bool isFence();
    // Is some kind still short of its removal target?
    bool isDelPig();
    // Tags of the fences still standing.
    const std::vector<int>& fenceTags() const { return m_fenceTags; }
    // A block was removed from (x, y): the fence over the cell, if one still stands, breaks.
    void breakFence(int x, int y);

    // One flu infection: a random flu pig passes it to a random infectable neighbour.
    void checkInfl();
    // One countdown step: every countdown pig counts down, and at 0 turns into an old pig.
    void checkOldpig();
    // A new pig of the refill becomes a countdown pig while the stage's limit of them is not reached.
    void maybeMakeCountdownPig(BlockSprite* block);

    // The first poop in scan order that is not yet flagged, or null.
    BlockSprite* firstUnflaggedPoop();
    // The poop collector flies to the next poop, or off the screen when none is left.
    void moveFunba(engine::Node* node);
    // The collector has reached a poop: it is marked and carried away.
    void moveFunbaAfter(engine::Node* node);
    // A carried poop has left the screen.
    void unchiMoveAfter(engine::Node* node);

    // Sends the truck to take the pig at tag away.
    void doTrack(int tag);
    // The truck stands beside the pig.
    void arriveTrack(engine::Node* node, int tag);
    // The pig rides off on the truck.
    void ridePigOnTrack(engine::Node* node, int tag);
    // The truck has left: the pig goes through the normal removal.
    void goTrackAfter(engine::Node* node, int tag);

private:
    // The blocks standing on the cells a layout table names for the stage.
    std::vector<BlockSprite*> laidBlocks(const char* table) const;
    void applyCages();
    void applyPoop();
    void applyFlu();
    void applyCountdownPigs();
    void showGoalBoxes();
    // The i-th goal box from the left, for a kind and its target; false when its pictures are missing.
    bool addGoalBox(int i, kBlock kind, int target);
    void placeFences();
    void addFluEffects(BlockSprite* block);
    void makeCountdownPig(BlockSprite* block, int countdown, int badge);
    int countCountdownPigs();
    bool isInfectable(BlockSprite* block) const;
    std::vector<int> infectableAround(int tag);
    engine::Point backgroundPositionOf(engine::Node* block) const;

    PuzzleBoard& m_board;
    PuzzleObstaclesHost& m_host;
    std::vector<int> m_fenceTags;
    std::map<kBlock, int> m_delPigTarget;
    std::map<kBlock, int> m_delPigCount;
};
