// The clear bonus: after a clear the moves left become matches made for the player, a random pig giving its kind to
// two neighbours in its row, until the moves or the board's matches run out and the result shows.
#pragma once

#include <string>

#include "Classes/BlockKind.h"
#include "engine/Ref.h"

namespace engine {
class Node;
}
class BlockSprite;
class PuzzleBoard;
class PuzzleTurn;

// What the bonus asks of the puzzle scene: the stage-end log, the cascade it sets off, the leftover specials, the
// moves label and the result.
class PuzzleClearBonusHost {
public:
    virtual ~PuzzleClearBonusHost() = default;

    // Notes a step of the stage's end.
    virtual void recordStageEnd(const std::string& call) = 0;
    // Flags every line of three or more; true when a line was found.
    virtual bool scanSameTypeBlock() = 0;
    // Starts a removal pass.
    virtual void removeBlock(float dt) = 0;
    // Fires the first special left on the board; true when one fired.
    virtual bool doClearBonusSP() = 0;
    // One move spent, on the counter and its label.
    virtual void spendMove() = 0;
    // The result of the cleared stage.
    virtual void showClearPopup(bool animate) = 0;
    // The pig kinds dealt on this stage: kinds 0 to this less one.
    virtual int blockKindCount() const = 0;
    // The background the moves label stands on.
    virtual engine::Node* popupParent() const = 0;
};

class PuzzleClearBonus : public engine::Ref {
public:
    // Random cells tried for one bonus match before the board is taken to have none.
    static constexpr int kMaxClearBonusDraws = 10000;

    PuzzleClearBonus(PuzzleClearBonusHost& host, PuzzleBoard& board, PuzzleTurn& turn)
        : m_host(host), m_board(board), m_turn(turn)
    {
    }

    // The banner has gone: the first match, spending no move; without moves left the specials or the result.
    void startClearBonusPhase();
    // The board rests after a clear: leftover specials fire, else a move is spent on a match, else the result.
    void runClearBonusStep();
    // One bonus match: a random pig gives its kind to two neighbours in its row.
    void doClearBonus();
    // The partners show their new kind: remove the match, or choose again.
    void doClearBounsChangeAfter(engine::Node* node);

private:
    bool chooseClearBonus(BlockSprite*& chosen, BlockSprite*& first, BlockSprite*& second);
    void changeToBonusKind(BlockSprite* partner, kBlock kind, bool reportWhenDone);
    void endClearBonus();

    PuzzleClearBonusHost& m_host;
    PuzzleBoard& m_board;
    PuzzleTurn& m_turn;
    int m_clearBonusDraws = 0;
};
