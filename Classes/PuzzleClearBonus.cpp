// The clear bonus: each match chosen at random on the board, the partners' change of kind, the phase's end.
#include "Classes/PuzzleClearBonus.h"

#include <cstdlib>
#include <string>

#include "Classes/BlockSprite.h"
#include "Classes/PuzzleBoard.h"
#include "Classes/PuzzleHud.h"
#include "Classes/PuzzleScene.h"
#include "Classes/PuzzleTurn.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/Label.h"
#include "engine/Log.h"

void PuzzleClearBonus::startClearBonusPhase()
{
    // This first match spends no move, so N moves left make N + 1 matches.
    if (m_turn.remainMove() > 0) {
        doClearBonus();
    } else if (!m_host.doClearBonusSP()) {
        m_host.showClearPopup(true);
    }
}

void PuzzleClearBonus::runClearBonusStep()
{
    // Leftover specials fire first; each one's cascade comes back here.
    if (m_host.doClearBonusSP()) {
        return;
    }
    if (m_turn.remainMove() > 0) {
        m_host.spendMove();
        doClearBonus();
    } else {
        m_host.showClearPopup(true);
    }
}

void PuzzleClearBonus::doClearBonus()
{
    m_host.recordStageEnd("doClearBonus");
    BlockSprite *chosen = nullptr, *first = nullptr, *second = nullptr;
    if (!chooseClearBonus(chosen, first, second)) {
        endClearBonus();
        return;
    }
    kBlock kind = chosen->getBlockType();
    changeToBonusKind(second, kind, false);
    changeToBonusKind(first, kind, true);
}

bool PuzzleClearBonus::chooseClearBonus(BlockSprite*& chosen, BlockSprite*& first, BlockSprite*& second)
{
    auto present = [this](int x, int y) { return m_board.isInside(x, y) ? m_board.blockAt(x, y) : nullptr; };
    while (m_clearBonusDraws < kMaxClearBonusDraws) {
        m_clearBonusDraws++;
        int x = static_cast<int>(lrand48() % m_board.xEnd());
        int y = static_cast<int>(lrand48() % m_board.yEnd());
        chosen = present(x, y);
        if (!chosen || static_cast<int>(chosen->getBlockType()) >= m_host.blockKindCount()) {
            continue;
        }
        // The two to the right where they fit, else one on each side, else the two to the left.
        int a = x + 1, b = x + 2;
        if (x + 2 >= m_board.xEnd()) {
            a = x + 1 < m_board.xEnd() ? x + 1 : x - 1;
            b = x + 1 < m_board.xEnd() ? x - 1 : x - 2;
        }
        first = present(a, y);
        second = present(b, y);
        if (first && second) {
            return true;
        }
    }
    return false;
}

void PuzzleClearBonus::changeToBonusKind(BlockSprite* partner, kBlock kind, bool reportWhenDone)
{
    std::string from = BlockSprite::getBlockImageFileName(partner->getBlockType());
    std::string to = BlockSprite::getBlockImageFileName(kind);
    partner->setBlockType(kind);
    partner->setNextBlockType(kind);
    auto change = PuzzleScene::animationOf({from, to}, 0, 1);
    if (!change) {
        partner->setDisplayFrameName(to);
    }
    if (!reportWhenDone) {
        if (change) {
            partner->runAction(change);
        }
        return;
    }
    auto after = engine::CallFuncN::create(this, &PuzzleClearBonus::doClearBounsChangeAfter);
    if (change) {
        partner->runAction(engine::Sequence::create(change, after));
    } else {
        partner->runAction(after);
    }
}

void PuzzleClearBonus::doClearBounsChangeAfter(engine::Node*)
{
    if (m_host.scanSameTypeBlock()) {
        m_clearBonusDraws = 0;
        m_host.removeBlock(0);
    } else {
        doClearBonus();
    }
}

void PuzzleClearBonus::endClearBonus()
{
    // No pig here has two blocks beside it in its row: the moves left cannot become matches, so they lapse.
    engine::log("no bonus match on this board");
    m_turn.endMoves();
    if (auto* label = dynamic_cast<engine::Label*>(m_host.popupParent()->getChildByTag(PuzzleHudTags::kTagMoveLabel))) {
        label->setString("0");
    }
    if (!m_host.doClearBonusSP()) {
        m_host.showClearPopup(true);
    }
}
