// Items in play: what happens when an item's effect on the board has finished.
#include "Classes/PuzzleScene.h"
#include "Classes/StageInfo.h"

void PuzzleScene::useItemAnimationEnd()
{
    m_isMoving = false;
    m_isItemInUse = false;
    if (m_stageInfo->getTime() > 0) {
        schedule(&PuzzleScene::countDown, 1.0f);
    }
    m_shuffleCount = 0;
    if (isRemoveBlocks()) {
        removeBlock();
    } else if (!scanSameTypeBlockNext(false)) {
        showShuffleMessage();
    }
}
