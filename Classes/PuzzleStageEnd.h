// How a stage ends: won or lost and why, the loss announced or offered a continue, the result stored once, the
// score counting up on the result, the leaving; and every stage-end step taken, in order.
#pragma once

#include <string>
#include <vector>

class PuzzleStageEnd {
public:
    // A new play of the stage: neither won nor lost, no loss announced.
    void reset();

    // Notes a stage-end step ("showOverLabel 1") in the order taken.
    void record(const std::string& call);
    // Every step noted so far.
    const std::vector<std::string>& calls() const { return m_calls; }

    // The goal is reached: won, and no longer lost even after an out-of-moves banner.
    void clear();
    bool isCleared() const { return m_isCleared; }
    // Has the stage been won or lost?
    bool isOver() const { return m_isCleared || m_isGameOver; }

    // The out-of-moves or time-up banner: lost for a reason (a PuzzleScene::kGameOver), and the loss announced.
    void announceLoss(int reason);
    // The continue offer is up: not lost while the player may still buy moves or time.
    void offerContinue() { m_isGameOver = false; }
    // The game-over popup is up for a reason: the banner is forgotten, so a retried stage announces again.
    void showGameOver(int reason);
    // The board moves again after a loss was answered: a new banner may come.
    void forgetAnnouncement() { m_isOverShown = false; }
    bool isGameOver() const { return m_isGameOver; }
    // Was the loss announced in this play?
    bool isLossAnnounced() const { return m_isOverShown; }
    // Why the stage was lost last (a PuzzleScene::kGameOver).
    int lossReason() const { return m_lossReason; }

    // Claims the one store of the result; false when it was stored already.
    bool claimResultStore();
    // What the store found: a new best score, and the first clear's reward paid.
    void setStoredOutcome(bool highScore, bool firstClearPaid);
    bool isHighScore() const { return m_isHighScore; }
    bool isFirstClearPaid() const { return m_isFirstClearPaid; }

    // The result shows its score from 0.
    void resetCountUp() { m_displayScore = 0; }
    // The count-up starts; a tap may end it.
    void startCountUp() { m_isCountingUp = true; }
    // One count-up step, 900 points towards score; true while the score is not reached.
    bool stepCountUp(int score);
    // Ends the count-up at once on the score; false when none was running.
    bool finishCountUp(int score);
    // The count-up is over or given up with its popup.
    void stopCountUp() { m_isCountingUp = false; }
    bool isCountingUp() const { return m_isCountingUp; }
    int displayScore() const { return m_displayScore; }

    // Claims the one way out of the stage; false when the scene is leaving already.
    bool claimLeaving();

private:
    std::vector<std::string> m_calls;
    bool m_isCleared = false;
    bool m_isGameOver = false;
    bool m_isOverShown = false;
    int m_lossReason = 1;
    bool m_isResultStored = false;
    bool m_isHighScore = false;
    bool m_isFirstClearPaid = false;
    bool m_isCountingUp = false;
    int m_displayScore = 0;
    bool m_isLeaving = false;
};
