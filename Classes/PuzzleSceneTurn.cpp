// The turn cycle: the decision each time the board rests, the clock, the score line, the modal layer of the banners.
#include "Classes/ModalLayer.h"
#include "Classes/PuzzleScene.h"
#include "Classes/StageInfo.h"
#include "engine/Log.h"

// Decides what follows each time the board rests, testing in fixed order for a cleared stage, a
// reached goal and moves left. While play goes on, continuePlay runs the flu and old-pig checks
// and then looks for a possible move, asking for a shuffle if there is none. After an announced
// loss each rest fires one leftover special, and the item popup opens when none remains. When time
// is up but no loss is announced, turnEnd does nothing, because countDown settles that case.
void PuzzleScene::turnEnd()
{
    if (m_end.isCleared()) {
        m_clearBonus->runClearBonusStep();
        return;
    }
    if (isGoalReached()) {
        doClear();
        return;
    }
    if (m_turn.hasMovesLeft()) {
        if (!isTimed() || m_turn.remainTime() > 0) {
            continuePlay();
        } else if (m_end.isLossAnnounced() && !doClearBonusSP()) {
            showUseItemPopupAtGameOver(4);
        }
        return;
    }
    if (!m_end.isLossAnnounced()) {
        showOverLabel(kGameOverNoMove);
    } else if (!doClearBonusSP()) {
        showUseItemPopupAtGameOver(3);
    }
}

bool PuzzleScene::isTimed() const { return !m_isEndless && m_stageInfo->getTime() >= 1; }

// Task stages can be won in mid-play, the others only when the moves or the clock have run out.
bool PuzzleScene::isGoalReached()
{
    if (m_isEndless || !m_turn.isTargetReached()) {
        return false;
    }
    switch (m_stageInfo->getClearMethod()) {
    case kClearMethodDelPig:
    case kClearMethodFence:
    case kClearMethodOri:
        return isClearTaskDone();
    default:
        // A score is only judged once the play is over.
        return m_turn.remainMove() == 0 || (isTimed() && m_turn.remainTime() == 0);
    }
}

void PuzzleScene::continuePlay()
{
    if (m_turn.isMoveMade()) {
        checkInfl();
        if (m_stageInfo->getOldpigCount() > 0) {
            checkOldpig();
        }
    }
    if (!scanSameTypeBlockNext(false)) {
        // The game ends at a count of five or more, and only if hasMoved holds; otherwise the
        // board is shuffled again.
        if (m_turn.shuffleCount() > 4 && m_turn.hasMoved()) {
            showGameOver(kGameOverNoPossibleMove, false);
        } else {
            showShuffleMessage();
        }
    } else {
        m_turn.resetShuffles();
    }
    m_turn.endMove();
}

void PuzzleScene::countDown(float)
{
    if (m_end.isCleared()) {
        unschedule(&PuzzleScene::countDown);
        return;
    }
    // Returning without unscheduling pauses the clock, and it goes on by itself once the popup or
    // shuffle is over.
    if (m_background->getChildByTag(kTagPopup) || m_isShuffling || !isTimed()) {
        return;
    }
    m_turn.tickSecond();
    if (m_turn.reduceKindsPastHalf(m_stageInfo->getNo(), m_stageInfo->getTime())) {
        engine::log("pig kind minus 1!!");
    }
    updateClockLabel();
    if (m_turn.remainTime() > 0) {
        return;
    }
    stopBlink();
    // Time runs out on a still board only; a cascade in flight is waited for.
    if (isRemoveBlocks() || m_cascade->isRemoveExec() || isBlockMoving()) {
        // The timer is still scheduled here, so the next tick comes back to this test.
        return;
    }
    if (m_turn.isTargetReached() && isClearTaskDone()) {
        doClear();
    } else {
        showOverLabel(kGameOverTimeUp);
    }
    unschedule(&PuzzleScene::countDown);
}

void PuzzleScene::updateClockLabel() { m_hud.showTime(m_turn.remainTime()); }

int PuzzleScene::scoreLineUnits(int score) const { return m_turn.scoreLineUnits(score); }

void PuzzleScene::drawScoreLine() { m_hud.showScoreLine(scoreLineUnits(m_turn.score())); }

engine::RefPtr<ModalLayer> PuzzleScene::createModalLayer()
{
    // Placed so that its children stand in the background's own coordinates.
    auto layer = ModalLayer::create();
    layer->setAnchorPoint(engine::Point(0, 0));
    layer->setPosition(engine::Point(0, 0));
    return layer;
}
