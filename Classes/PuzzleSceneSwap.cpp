// Swap input: the touch on a pig, the drag to a neighbour, the guided first swap, the move spent and the idle hint.
#include <cmath>
#include <cstdlib>

#include "Classes/BlockSprite.h"
#include "Classes/PuzzleScene.h"
#include "Classes/StageInfo.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Touch.h"

bool PuzzleScene::onTouchBegan(engine::Touch* touch)
{
    if (touch->getID() != BoardKeys::kTouchId) {
        m_keys.otherTouch();
    }
    // A touch on the tutorial box turns its page; the board takes none meanwhile.
    if (engine::Node* box = m_background->getChildByTag(kTagTutorialBox)) {
        if (box->getBoundingBox().containsPoint(m_background->convertToNodeSpace(touch->getLocation()))) {
            showTutorial();
        }
        return false;
    }
    if (m_stageInfo->getTime() >= 1 && m_turn.remainTime() == 0) {
        return false;
    }
    stopBlink();
    if (m_end.isGameOver() || m_end.isCleared() || m_isItemInUse || m_background->getChildByTag(kTagPopup)) {
        return false;
    }
    m_end.forgetAnnouncement();
    if (isRemoveBlocks()) {
        engine::log("isRemoveBlocks");
        return false;
    }
    if (m_isRemoveExec) {
        engine::log("m_isRemoveExec");
        return false;
    }
    if (isBlockMoving()) {
        engine::log("isBlockMoving");
        return false;
    }
    if (m_current_touched_block_tag != 0) {
        engine::log("m_current_touched_block_tag is not 0");
        return false;
    }
    engine::Point point = m_boardLayer->convertToNodeSpace(touch->getLocation());
    m_turn.startChain();
    int tag = 0;
    kBlock kind = kBlockPig1;
    getTouchBlockTag(point, tag, kind);
    if (tag == 0) {
        return false;
    }
    BlockSprite* block = getBlock(tag);
    if (block->getOri() || kind == kBlockUnchi) {
        return false;
    }
    if (m_isTapRemoveMode) {
        // Only a plain pig can be carried off; anything else leaves the mode on.
        if (kind <= kBlockPig7) {
            m_isTapRemoveMode = false;
            doTrack(tag);
        }
        return false;
    }
    m_current_touched_block_tag = tag;
    m_touchedBlock = block;
    return true;
}

void PuzzleScene::onTouchMoved(engine::Touch* touch)
{
    if (isBlockMoving() || m_end.isCleared() || m_end.isGameOver() || m_current_touched_block_tag == 0) {
        return;
    }
    if (m_background->getChildByTag(kTagPopup)) {
        forgetTouch();
        return;
    }
    BlockSprite* touched = getBlock(m_current_touched_block_tag);
    if (!touched || touched != m_touchedBlock.get()) {
        forgetTouch();
        m_isMoving = false;
        return;
    }
    m_boardLayer->reorderChild(touched, kZRaisedBlock);
    engine::Point point = m_boardLayer->convertToNodeSpace(touch->getLocation());
    BlockSprite* target = nullptr;
    for (int x = m_board.xStart(); x < m_board.xEnd() && !target; x++) {
        for (int y = m_board.yStart(); y < m_board.yEnd(); y++) {
            BlockSprite* block = blockAt(x, y);
            if (block && block != touched && block->getBoundingBox().containsPoint(point)) {
                target = block;
                break;
            }
        }
    }
    if (!target) {
        return; // the pig stays in its cell until the finger reaches another
    }
    PositionIndex from = getPositionIndex(touched->getTag());
    PositionIndex to = getPositionIndex(target->getTag());
    int dx = std::abs(to.x - from.x);
    int dy = std::abs(to.y - from.y);
    bool neighbour = dx < 2 && dy < 2 && (dx == 0 || dy == 0);
    if (!target->getOri() && target->getBlockType() != kBlockUnchi && neighbour) {
        m_isMoving = true;
        target->runAction(engine::MoveTo::create(0.2f, getPosition(from.x, from.y)));
        touched->runAction(engine::Sequence::create(engine::MoveTo::create(0.2f, getPosition(to.x, to.y)),
                                                    engine::CallFuncN::create(this, &PuzzleScene::blockMoveDone)));
        swapTags(touched, target);
    }
    m_boardLayer->reorderChild(touched, kZBlock);
    onTouchEnded(touch);
}

void PuzzleScene::onTouchEnded(engine::Touch*)
{
    if (!m_isMoving) {
        forgetTouch();
    }
}

void PuzzleScene::onTouchCancelled(engine::Touch* touch) { onTouchEnded(touch); }

void PuzzleScene::forgetTouch()
{
    m_current_touched_block_tag = 0;
    m_touchedBlock = nullptr;
}

void PuzzleScene::swapTags(BlockSprite* a, BlockSprite* b)
{
    int tag = a->getTag();
    a->setTag(b->getTag());
    b->setTag(tag);
}

void PuzzleScene::getTouchBlockTag(const engine::Point& point, int& tag, kBlock& kind)
{
    for (int x = m_board.xStart(); x < m_board.xEnd(); x++) {
        for (int y = m_board.yStart(); y < m_board.yEnd(); y++) {
            BlockSprite* block = blockAt(x, y);
            if (block && block->getBoundingBox().containsPoint(point)) {
                tag = block->getTag();
                kind = block->getBlockType();
                return;
            }
        }
    }
}

void PuzzleScene::blockMoveDone(engine::Node*)
{
    BlockSprite* dragged = m_touchedBlock.get();
    BlockSprite* other = m_current_touched_block_tag ? getBlock(m_current_touched_block_tag) : nullptr;
    if (m_lesson.isGuiding() && dragged && other) {
        if (!isTutorialSwapAccepted(dragged, other)) {
            slideBack(dragged, other);
            m_isMoving = false;
            forgetTouch();
            m_itemBar.showNotice(tr("移动闪烁的猪试试看吧！"));
            markGuidedSwap();
            return;
        }
        m_lesson.endGuiding();
    }
    if (!dragged || !other || dragged->getTag() == m_current_touched_block_tag) {
        // Nothing to judge; free the board so the next touch is taken.
        forgetTouch();
        m_isMoving = false;
        return;
    }
    PositionIndex a = getPositionIndex(dragged->getTag());
    PositionIndex b = getPositionIndex(other->getTag());
    bool fired = fireSwappedSpecial(dragged, other, a.x == b.x);
    bool found = scanSameTypeBlock();
    if (found) {
        removeBlock();
    } else if (!fired) {
        slideBack(dragged, other);
        m_isMoving = false;
    }
    forgetTouch();
    if (found || fired) {
        spendMove();
    }
}

bool PuzzleScene::isTutorialSwapAccepted(const BlockSprite* a, const BlockSprite* b) const
{
    int x1, y1, x2, y2;
    if (!getTutorialSwap(x1, y1, x2, y2)) {
        return true;
    }
    int first = getTag(x1, y1), second = getTag(x2, y2);
    return (a->getTag() == first && b->getTag() == second) || (a->getTag() == second && b->getTag() == first);
}

bool PuzzleScene::markGuidedSwap()
{
    int x1, y1, x2, y2;
    if (!getTutorialSwap(x1, y1, x2, y2)) {
        return false;
    }
    for (BlockSprite* block : {blockAt(x1, y1), blockAt(x2, y2)}) {
        if (block) {
            startBlink(block);
        }
    }
    return true;
}

void PuzzleScene::slideBack(BlockSprite* dragged, BlockSprite* other)
{
    PositionIndex a = getPositionIndex(dragged->getTag());
    PositionIndex b = getPositionIndex(other->getTag());
    dragged->runAction(engine::MoveTo::create(0.2f, getPosition(b.x, b.y)));
    other->runAction(engine::MoveTo::create(0.2f, getPosition(a.x, a.y)));
    swapTags(dragged, other);
}

void PuzzleScene::spendMove()
{
    m_turn.spendMove();
    if (m_turn.isMoveLimited()) {
        m_hud.showMoves(std::to_string(m_turn.remainMove()));
    }
}

void PuzzleScene::startBlink(BlockSprite* block)
{
    // The hint comes back every few idle seconds on the same pair: a second blink would count as a moving block and
    // keep the board busy for good.
    if (block->getActionByTag(kActionTagBlink)) {
        return;
    }
    auto blink = engine::RepeatForever::create(engine::Blink::create(0.75f, 2));
    blink->setTag(kActionTagBlink);
    block->runAction(blink);
}

void PuzzleScene::stopBlink()
{
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            if (BlockSprite* block = blockAt(x, y)) {
                while (block->getActionByTag(kActionTagBlink)) {
                    block->stopActionByTag(kActionTagBlink);
                }
                block->setVisible(true);
            }
        }
    }
}

void PuzzleScene::stopHint()
{
    // Once the stage is decided no move is worth showing.
    unschedule(&PuzzleScene::scanSameTypeBlockNextTimer);
    stopBlink();
}

void PuzzleScene::scanSameTypeBlockNextTimer(float dt)
{
    if (m_isBoardLocked || m_isItemInUse || m_isRemoveExec || isBlockMoving()) {
        m_idleTime = 0;
        return;
    }
    m_idleTime += dt;
    if (m_idleTime > 5.0f) {
        m_idleTime = 0;
        // During the guided first move the hint shows the lesson's pair, never another one.
        if (!markGuidedSwap()) {
            scanSameTypeBlockNext(true);
        }
    }
}
