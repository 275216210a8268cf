// Swap input: which touches the board takes, the drag onto a neighbour, the swap kept or slid back, the guided first
// swap and the idle hint.
#include "Classes/PuzzleSwap.h"

#include <cstdlib>

#include "Classes/BlockSprite.h"
#include "Classes/PuzzleBoard.h"
#include "Classes/PuzzleScene.h"
#include "Classes/PuzzleStageEnd.h"
#include "Classes/PuzzleTurn.h"
#include "Classes/StageInfo.h"
#include "Classes/Translation.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Touch.h"

// Carries one swap from touch to verdict. onTouchBegan claims a block, onTouchMoved starts the two
// slides once the finger is over another block, and blockMoveDone judges the result when the
// dragged block arrives. The claim is a pair, m_touchedTag and m_touchedBlock: the blocks trade
// tags as the slide starts, so from then on the tag finds the other block while the pointer still
// holds the dragged one. The scene's board-moving flag keeps the claim alive if the finger lifts
// before the slide ends. Beside this, an idle timer blinks a hint while the board is still.
void PuzzleSwap::reset()
{
    m_idleTime = 0;
    forgetTouch();
}

bool PuzzleSwap::onTouchBegan(engine::Touch* touch)
{
    if (isTouchRefused(touch)) {
        return false;
    }
    engine::Point point = m_host.getBoardLayer()->convertToNodeSpace(touch->getLocation());
    // The chain restarts before the block lookup, so even a touch that hits no block sets it back
    // to 0.
    m_host.turn().startChain();
    int tag = 0;
    kBlock kind = kBlockPig1;
    getTouchBlockTag(point, tag, kind);
    if (tag == 0) {
        return false;
    }
    BlockSprite* block = m_board.block(tag);
    // tapRemove comes last because it acts on the block; the two earlier tests keep it from being
    // asked about a block that cannot be picked up.
    if (block->getOri() || kind == kBlockUnchi || m_host.tapRemove(tag, kind)) {
        return false;
    }
    m_touchedTag = tag;
    m_touchedBlock = block;
    return true;
}

// More than a test, so the order counts: a touch on the tutorial box turns its page, one that gets
// past the clock ends the hint blink, and one that also gets past the popup and item checks clears
// the announcement.
bool PuzzleSwap::isTouchRefused(engine::Touch* touch)
{
    engine::Node* background = m_host.popupParent();
    // A touch on the tutorial box turns its page; the board takes none meanwhile.
    if (engine::Node* box = background->getChildByTag(PuzzleScene::kTagTutorialBox)) {
        if (box->getBoundingBox().containsPoint(background->convertToNodeSpace(touch->getLocation()))) {
            m_host.showTutorial();
        }
        return true;
    }
    // The clock also reads 0 on a stage without a time limit, so the limit has to be tested as
    // well.
    if (m_host.playedStage().getTime() >= 1 && m_host.turn().remainTime() == 0) {
        return true;
    }
    stopBlink();
    PuzzleStageEnd& end = m_host.stageEnd();
    if (end.isGameOver() || end.isCleared() || m_host.isItemInUse() ||
        background->getChildByTag(PuzzleScene::kTagPopup)) {
        return true;
    }
    end.forgetAnnouncement();
    if (m_host.isRemoveBlocks()) {
        engine::log("isRemoveBlocks");
        return true;
    }
    if (m_host.isRemoveExec()) {
        engine::log("m_isRemoveExec");
        return true;
    }
    if (m_host.isBlockMoving()) {
        engine::log("isBlockMoving");
        return true;
    }
    if (m_touchedTag != 0) {
        engine::log("m_current_touched_block_tag is not 0");
        return true;
    }
    return false;
}

void PuzzleSwap::onTouchMoved(engine::Touch* touch)
{
    PuzzleStageEnd& end = m_host.stageEnd();
    // The claim is still held while the swap slides, so the moving test is what keeps later drag
    // events from starting a second swap.
    if (m_host.isBlockMoving() || end.isCleared() || end.isGameOver() || m_touchedTag == 0) {
        return;
    }
    if (m_host.popupParent()->getChildByTag(PuzzleScene::kTagPopup)) {
        forgetTouch();
        return;
    }
    BlockSprite* touched = m_board.block(m_touchedTag);
    // The board may have changed since the touch began: the block found under the claimed tag must
    // be the very one picked up, or the claim is dropped.
    if (!touched || touched != m_touchedBlock.get()) {
        forgetTouch();
        m_host.setBoardMoving(false);
        return;
    }
    engine::Layer* layer = m_host.getBoardLayer();
    layer->reorderChild(touched, PuzzleScene::kZRaisedBlock);
    BlockSprite* target = blockUnderFinger(layer->convertToNodeSpace(touch->getLocation()), touched);
    if (!target) {
        return; // the pig stays in its cell until the finger reaches another
    }
    PositionIndex from = PuzzleBoard::cellOfTag(touched->getTag());
    PositionIndex to = PuzzleBoard::cellOfTag(target->getTag());
    int dx = std::abs(to.x - from.x);
    int dy = std::abs(to.y - from.y);
    // Only a step along one axis counts: from (3, 4), the cell (4, 4) gives dx 1 and dy 0 and
    // passes, (4, 5) fails as a diagonal, and (5, 4) fails because dx is 2.
    bool neighbour = dx < 2 && dy < 2 && (dx == 0 || dy == 0);
    if (!target->getOri() && target->getBlockType() != kBlockUnchi && neighbour) {
        startSwap(touched, target);
    }
    layer->reorderChild(touched, PuzzleScene::kZBlock);
    // Closes the attempt either way: with a swap under way the claim stays for blockMoveDone, and
    // with a refused target it is dropped, so the rest of this drag does nothing.
    onTouchEnded(touch);
}

BlockSprite* PuzzleSwap::blockUnderFinger(const engine::Point& point, const BlockSprite* touched) const
{
    for (PositionIndex cell : m_board.cells()) {
        BlockSprite* block = m_board.blockAt(cell.x, cell.y);
        if (block && block != touched && block->getBoundingBox().containsPoint(point)) {
            return block;
        }
    }
    return nullptr;
}

// Reads both cells from the tags before trading them, since afterwards each tag names the
// destination. Only the dragged block's sequence ends in blockMoveDone, so a swap is judged once.
void PuzzleSwap::startSwap(BlockSprite* touched, BlockSprite* target)
{
    PositionIndex from = PuzzleBoard::cellOfTag(touched->getTag());
    PositionIndex to = PuzzleBoard::cellOfTag(target->getTag());
    m_host.setBoardMoving(true);
    target->runAction(engine::MoveTo::create(0.2f, m_host.getPosition(from.x, from.y)));
    touched->runAction(engine::Sequence::create(engine::MoveTo::create(0.2f, m_host.getPosition(to.x, to.y)),
                                                engine::CallFuncN::create(this, &PuzzleSwap::blockMoveDone)));
    PuzzleBoard::swapTags(touched, target);
}

void PuzzleSwap::onTouchEnded(engine::Touch*)
{
    if (!m_host.isBoardMoving()) {
        forgetTouch();
    }
}

void PuzzleSwap::forgetTouch()
{
    m_touchedTag = 0;
    m_touchedBlock = nullptr;
}

// Writes tag and kind only on a hit, so the caller must set tag to 0 first to recognise a miss.
void PuzzleSwap::getTouchBlockTag(const engine::Point& point, int& tag, kBlock& kind) const
{
    for (PositionIndex cell : m_board.cells()) {
        BlockSprite* block = m_board.blockAt(cell.x, cell.y);
        if (block && block->getBoundingBox().containsPoint(point)) {
            tag = block->getTag();
            kind = block->getBlockType();
            return;
        }
    }
}

void PuzzleSwap::blockMoveDone(engine::Node*)
{
    BlockSprite* dragged = m_touchedBlock.get();
    // If the drag began on tag T and ended on tag U, the dragged block now carries U, and looking
    // up T gives its partner.
    BlockSprite* other = m_touchedTag ? m_board.block(m_touchedTag) : nullptr;
    // The guide is checked before the swap is judged, so a wrong pair returns early and costs no
    // move.
    if (m_host.isSwapGuided() && dragged && other) {
        if (!isTutorialSwapAccepted(dragged, other)) {
            refuseGuidedSwap(dragged, other);
            return;
        }
        m_host.endSwapGuide();
    }
    if (!dragged || !other || dragged->getTag() == m_touchedTag) {
        // Nothing to judge; free the board so the next touch is taken.
        forgetTouch();
        m_host.setBoardMoving(false);
        return;
    }
    PositionIndex a = PuzzleBoard::cellOfTag(dragged->getTag());
    PositionIndex b = PuzzleBoard::cellOfTag(other->getTag());
    // The special and the line scan both run, so one swap can do both. Two cells with the same x
    // make the swap vertical.
    bool fired = m_host.fireSwappedSpecial(dragged, other, a.x == b.x);
    bool found = m_host.scanSameTypeBlock();
    if (found) {
        m_host.removeBlock(0);
    } else if (!fired) {
        slideBack(dragged, other);
        m_host.setBoardMoving(false);
    }
    forgetTouch();
    if (found || fired) {
        m_host.spendMove();
    }
}

bool PuzzleSwap::isTutorialSwapAccepted(const BlockSprite* a, const BlockSprite* b) const
{
    int x1, y1, x2, y2;
    if (!m_host.getTutorialSwap(x1, y1, x2, y2)) {
        return true;
    }
    int first = PuzzleBoard::tagOf(x1, y1), second = PuzzleBoard::tagOf(x2, y2);
    // The pair matches in either order, so it does not matter which of the two blocks was dragged.
    return (a->getTag() == first && b->getTag() == second) || (a->getTag() == second && b->getTag() == first);
}

void PuzzleSwap::refuseGuidedSwap(BlockSprite* dragged, BlockSprite* other)
{
    slideBack(dragged, other);
    m_host.setBoardMoving(false);
    forgetTouch();
    m_host.showNotice(tr("移动闪烁的猪试试看吧！"));
    // The touch that began this swap stopped the blink, so it is started again, after slideBack
    // has given the tags back.
    markGuidedSwap();
}

bool PuzzleSwap::markGuidedSwap()
{
    int x1, y1, x2, y2;
    if (!m_host.getTutorialSwap(x1, y1, x2, y2)) {
        return false;
    }
    for (BlockSprite* block : {m_board.blockAt(x1, y1), m_board.blockAt(x2, y2)}) {
        if (block) {
            startBlink(block);
        }
    }
    return true;
}

// Expects the tags still traded: a is the cell the dragged block has reached and b the one it came
// from. Nothing is called when the slides end.
void PuzzleSwap::slideBack(BlockSprite* dragged, BlockSprite* other)
{
    PositionIndex a = PuzzleBoard::cellOfTag(dragged->getTag());
    PositionIndex b = PuzzleBoard::cellOfTag(other->getTag());
    dragged->runAction(engine::MoveTo::create(0.2f, m_host.getPosition(b.x, b.y)));
    other->runAction(engine::MoveTo::create(0.2f, m_host.getPosition(a.x, a.y)));
    PuzzleBoard::swapTags(dragged, other);
}

void PuzzleSwap::stopBlink()
{
    for (PositionIndex cell : PuzzleBoard::grid()) {
        if (BlockSprite* block = m_board.blockAt(cell.x, cell.y)) {
            while (block->getActionByTag(kActionTagBlink)) {
                block->stopActionByTag(kActionTagBlink);
            }
            // Blink works by toggling visibility, so a block stopped in its hidden phase would
            // otherwise stay invisible.
            block->setVisible(true);
        }
    }
}

void PuzzleSwap::startBlink(BlockSprite* block)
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

void PuzzleSwap::stopHint()
{
    // Once the stage is decided no move is worth showing.
    m_host.runHintTimer(false);
    stopBlink();
}

void PuzzleSwap::scanSameTypeBlockNextTimer(float dt)
{
    // A busy board restarts the wait from zero instead of pausing it.
    if (m_host.isBoardLocked() || m_host.isItemInUse() || m_host.isRemoveExec() || m_host.isBlockMoving()) {
        m_idleTime = 0;
        return;
    }
    m_idleTime += dt;
    // The delay must be exceeded: with ticks of exactly one second the count is 5.0 at the fifth
    // and the hint comes at the sixth.
    if (m_idleTime > kHintDelay) {
        m_idleTime = 0;
        // During the guided first move the hint shows the lesson's pair, never another one.
        if (!markGuidedSwap()) {
            m_host.scanSameTypeBlockNext(true);
        }
    }
}
