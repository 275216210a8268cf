// The turn cycle: what happens each time the board comes to rest.
#include "Classes/PuzzleScene.h"

void PuzzleScene::turnEnd()
{
    // The goal test, flu, countdowns and the possible-move check come here; for now play simply goes on.
    m_isMoveMade = false;
}
