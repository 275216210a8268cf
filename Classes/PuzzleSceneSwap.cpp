// The scene's side of the swap: the touches it hands on, and what the swap asks of the scene.
#include "Classes/PuzzleScene.h"
#include "engine/Touch.h"

bool PuzzleScene::onTouchBegan(engine::Touch* touch)
{
    if (touch->getID() != BoardKeys::kTouchId) {
        m_keys.otherTouch();
    }
    return m_swap->onTouchBegan(touch);
}

bool PuzzleScene::tapRemove(int tag, kBlock kind)
{
    if (!m_isTapRemoveMode) {
        return false;
    }
    // Only a plain pig can be carried off; anything else leaves the mode on.
    if (kind <= kBlockPig7) {
        m_isTapRemoveMode = false;
        doTrack(tag);
    }
    return true;
}

void PuzzleScene::spendMove()
{
    m_turn.spendMove();
    if (m_turn.isMoveLimited()) {
        m_hud.showMoves(std::to_string(m_turn.remainMove()));
    }
}

void PuzzleScene::runHintTimer(bool on)
{
    if (on) {
        schedule(&PuzzleScene::scanSameTypeBlockNextTimer, 1.0f);
    } else {
        unschedule(&PuzzleScene::scanSameTypeBlockNextTimer);
    }
}
