// The shuffle of a stuck board: the message that says so, then the movable pigs dealt anew over their cells.
#pragma once

#include "engine/Ref.h"

namespace engine {
class Node;
struct Point;
} // namespace engine
class BlockSprite;
class ModalLayer;
class PuzzleBoard;
class PuzzleTurn;

// What the shuffle asks of the puzzle scene: the cascade's state and steps, the cells' centres, the shared flag.
class PuzzleShuffleHost {
public:
    virtual ~PuzzleShuffleHost() = default;

    // Is the board busy: a swap, a fall, a lock, or any block still animating?
    virtual bool isBlockMoving() = 0;
    // Is any block flagged for removal?
    virtual bool isRemoveBlocks() = 0;
    // Starts a removal pass.
    virtual void removeBlock(float dt) = 0;
    // Flags every line of three or more; true when a line was found.
    virtual bool scanSameTypeBlock() = 0;
    // The centre of a cell on the board layer.
    virtual engine::Point getPosition(int x, int y) const = 0;
    // The flag the clock and the items read: a shuffle message or shuffle is under way.
    virtual bool isShuffling() const = 0;
    virtual void setShuffling(bool shuffling) = 0;
    // A touch-swallowing layer whose children stand in the background's coordinates.
    virtual engine::RefPtr<ModalLayer> createModalLayer() = 0;
    // The background the message is shown on.
    virtual engine::Node* popupParent() const = 0;
    // Design units to points.
    virtual float popupScale() const = 0;
    // The scene layer, whose scheduler pauses and stops with the scene.
    virtual engine::Node* sceneLayer() = 0;
};

class PuzzleShuffle : public engine::Ref {
public:
    // The background tag and draw order of the message.
    static constexpr int kTagShuffleMessage = 13;
    static constexpr int kZShuffleMessage = 21;

    PuzzleShuffle(PuzzleShuffleHost& host, PuzzleBoard& board, PuzzleTurn& turn)
        : m_host(host), m_board(board), m_turn(turn)
    {
    }

    // Tells the player the board is stuck, then shuffles it; waits for a moving board, removes a flagged one first.
    void showShuffleMessage();
    // The shuffle message has arrived; it stays a second.
    void shuffleMessageShowAfter(engine::Node* node);
    // The shuffle message leaves.
    void shuffleMessageGone(engine::Node* node);
    // The shuffle message is gone: shuffle.
    void shuffleMessageGoneAfter(engine::Node* node);
    // Deals the movable pigs at random over their cells.
    void shuffle();
    // After the shuffle's moves: scan and run the cascade.
    void shuffleMoveAfter(float dt);
    // Does the shuffle move this block (obstacles, caged and countdown pigs and pots keep their cells)?
    static bool isShuffled(const BlockSprite* block);

private:
    void showShuffleMessageLater(float dt);

    PuzzleShuffleHost& m_host;
    PuzzleBoard& m_board;
    PuzzleTurn& m_turn;
};
