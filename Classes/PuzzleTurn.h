// The turn and the score of one stage: moves or seconds left, the chain of the cascade, the score against its
// thresholds, and how often the stuck board was shuffled.
#pragma once

class PuzzleTurn {
public:
    // The move count of a stage played on time or without end: never counts down.
    static constexpr int kUnlimited = -999;

    // Zero score, chain, clock, shuffles and kind reduction; no move made yet.
    void reset();
    // The limits of a stage: an endless one has none, a timed one (time >= 1 s) its seconds, else its moves.
    void setLimits(bool endless, int time, int moveCount);
    // The three score thresholds (target, second and third flag).
    void setThresholds(int minScore, int middleScore, int maxScore);

    int score() const { return m_score; }
    int remainMove() const { return m_remainMove; }
    int remainTime() const { return m_remainTime; }
    // Are the moves counted at all?
    bool isMoveLimited() const { return m_remainMove != kUnlimited; }
    // May the player still swap: unlimited moves or some left?
    bool hasMovesLeft() const { return !isMoveLimited() || m_remainMove > 0; }
    // Gives the stage a new move count or a new clock (the continue items).
    void setRemainMove(int moves) { m_remainMove = moves; }
    void setRemainTime(int seconds) { m_remainTime = seconds; }
    // Ends the moves (the clear bonus has used them up).
    void endMoves() { m_remainMove = 0; }

    // Counts one swap: one move fewer when they are counted (never below 0), and a move was made.
    void spendMove();
    // Was a move made since the board last rested, and ever in this stage?
    bool isMoveMade() const { return m_isMoveMade; }
    bool hasMoved() const { return m_hasMoved; }
    // The board has rested after the move.
    void endMove() { m_isMoveMade = false; }

    // One second off the clock, never below 0; answers the seconds left.
    int tickSecond();

    // A new cascade starts: the chain counts from 0 again.
    void startChain() { m_chain = 0; }
    // One more removal pass in the cascade.
    void addChainStep() { m_chain += 1; }
    // Scores one removed block: 100 for each step of the chain so far (at least one); answers the gain.
    int scoreBlock();

    // How many pig kinds fewer the refill deals.
    int kindReduction() const { return m_kindReduction; }
    void setKindReduction(int fewer) { m_kindReduction = fewer; }
    // Withholds kinds once less than half the time limit is left, on the three stages that ease off so; answers
    // whether it did.
    bool reduceKindsPastHalf(int stageNo, int timeLimit);
    // How many kinds the refill draws from: the stage's less the reduction, never fewer than three (or the stage's
    // own count when it has fewer), never none.
    int newPigKinds(int blockKindCount) const;

    // How many shuffles in a row found no move.
    int shuffleCount() const { return m_shuffleCount; }
    void countShuffle() { m_shuffleCount += 1; }
    // A move was found again.
    void resetShuffles() { m_shuffleCount = 0; }

    // Has the score reached the stage's target?
    bool isTargetReached() const { return m_score >= m_minScore; }
    // Flags earned by the score: 3 at the top threshold, 2 at the middle one, 1 below.
    int rank() const;
    // The score line's width in units of its picture for a score: 21 units at the target, 41 at the middle, 67 at
    // the top and beyond.
    int scoreLineUnits(int score) const;

private:
    int m_score = 0;
    int m_chain = 0;
    int m_remainMove = 0;
    int m_remainTime = 0;
    int m_shuffleCount = 0;
    int m_kindReduction = 0;
    bool m_isMoveMade = false;
    bool m_hasMoved = false;
    int m_minScore = 0, m_middleScore = 0, m_maxScore = 0;
};
