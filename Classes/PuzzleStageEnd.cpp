// How a stage ends: the won and lost states, the one store of the result, the count-up and the one way out.
#include "Classes/PuzzleStageEnd.h"

#include <algorithm>

// Keeps the outcome of a stage as plain flags that other code sets and queries. The two claim
// methods answer true only on their first call, and reset leaves those claims, the loss reason and
// the step log untouched.
void PuzzleStageEnd::reset() { m_isCleared = m_isGameOver = m_isOverShown = false; }

void PuzzleStageEnd::record(const std::string& call) { m_calls.push_back(call); }

void PuzzleStageEnd::clear()
{
    m_isCleared = true;
    m_isGameOver = false;
}

void PuzzleStageEnd::announceLoss(int reason)
{
    m_isOverShown = true;
    m_isGameOver = true;
    m_lossReason = reason;
}

void PuzzleStageEnd::showGameOver(int reason)
{
    // Only the reason survives here, so isOver turns false unless the stage was cleared.
    m_isGameOver = false;
    m_isOverShown = false;
    m_lossReason = reason;
}

bool PuzzleStageEnd::claimResultStore()
{
    if (m_isResultStored) {
        return false;
    }
    m_isResultStored = true;
    return true;
}

void PuzzleStageEnd::setStoredOutcome(bool highScore, bool firstClearPaid)
{
    m_isHighScore = highScore;
    m_isFirstClearPaid = firstClearPaid;
}

bool PuzzleStageEnd::stepCountUp(int score)
{
    // The cap stops the last step from overshooting: for a score of 1700, the display goes 0, 900,
    // 1700, and the second step returns false.
    m_displayScore = std::min(m_displayScore + 900, score);
    return m_displayScore < score;
}

bool PuzzleStageEnd::finishCountUp(int score)
{
    if (!m_isCountingUp) {
        return false;
    }
    m_displayScore = score;
    return true;
}

bool PuzzleStageEnd::claimLeaving()
{
    if (m_isLeaving) {
        return false;
    }
    m_isLeaving = true;
    return true;
}
