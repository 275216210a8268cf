// The turn and the score of one stage: limits, moves, the clock, the chain's points and the score line.
#include "Classes/PuzzleTurn.h"

#include <algorithm>

// Keeps a stage's counters: moves or seconds left, the chain, the score and the kinds withheld
// from the refill. Call reset before setLimits, which writes the clock only for a timed stage and
// otherwise relies on the 0 left here. The move count and the thresholds keep their old values
// until set anew.
void PuzzleTurn::reset()
{
    m_score = 0;
    m_chain = 0;
    m_remainTime = 0;
    m_shuffleCount = 0;
    m_kindReduction = 0;
    m_isMoveMade = m_hasMoved = false;
}

void PuzzleTurn::setLimits(bool endless, int time, int moveCount)
{
    if (endless) {
        m_remainMove = kUnlimited;
    } else if (time >= 1) {
        m_remainTime = time;
        m_remainMove = kUnlimited;
    } else {
        m_remainMove = moveCount;
    }
}

void PuzzleTurn::setThresholds(int minScore, int middleScore, int maxScore)
{
    m_minScore = minScore;
    m_middleScore = middleScore;
    m_maxScore = maxScore;
}

void PuzzleTurn::spendMove()
{
    if (isMoveLimited()) {
        m_remainMove = std::max(0, m_remainMove - 1);
    }
    m_isMoveMade = true;
    m_hasMoved = true;
}

int PuzzleTurn::tickSecond()
{
    m_remainTime = std::max(0, m_remainTime - 1);
    return m_remainTime;
}

bool PuzzleTurn::reduceKindsPastHalf(int stageNo, int timeLimit)
{
    // The half is rounded down: with a limit of 45 it is 22, so 22 seconds left changes nothing
    // and 21 does.
    if (m_remainTime >= timeLimit / 2) {
        return false;
    }
    int fewer = stageNo == 91 ? 3 : stageNo == 35 || stageNo == 57 ? 1 : 0;
    if (fewer > 0) {
        m_kindReduction = fewer;
    }
    return fewer > 0;
}

int PuzzleTurn::newPigKinds(int blockKindCount) const
{
    // Fewer than three kinds would refill lines endlessly, and none would divide by zero.
    return std::max({1, std::min(3, blockKindCount), blockKindCount - m_kindReduction});
}

int PuzzleTurn::scoreBlock()
{
    // Chain 0 and chain 1 both pay 100 a block; chain 3 pays 300.
    int gain = 100 * (m_chain == 0 ? 1 : m_chain);
    m_score += gain;
    return gain;
}

int PuzzleTurn::rank() const { return m_score >= m_maxScore ? 3 : m_score >= m_middleScore ? 2 : 1; }

int PuzzleTurn::scoreLineUnits(int score) const
{
    if (score <= m_minScore) {
        // Multiplying first keeps the integer division useful: 500 of 1000 gives 10500 / 1000 = 10
        // units.
        return m_minScore > 0 ? score * 21 / m_minScore : 0;
    }
    if (score <= m_middleScore) {
        return score * 41 / m_middleScore;
    }
    if (score <= m_maxScore) {
        return score * 67 / m_maxScore;
    }
    return 67;
}
