// Special pigs: what fires when a special is swapped or reserved.
#include "Classes/BlockSprite.h"
#include "Classes/PuzzleScene.h"

bool PuzzleScene::fireSwappedSpecial(BlockSprite*, BlockSprite*, bool)
{
    // Specials are born and turn on the board, but their effects are not built yet: a swapped special fires nothing.
    return false;
}

bool PuzzleScene::doReserveSP()
{
    // Nothing reserves a special while their effects are not built.
    return false;
}
