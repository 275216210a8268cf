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
