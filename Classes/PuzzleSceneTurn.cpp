// The turn cycle: the decision each time the board rests, the clock, the score line, and the shuffle of a stuck board.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Classes/BlockSprite.h"
#include "Classes/GameColors.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PuzzleScene.h"
#include "Classes/StageInfo.h"
#include "Classes/Translation.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"

namespace {
constexpr int kZShuffleMessage = 21; // on the background
} // namespace

void PuzzleScene::turnEnd()
{
    if (m_end.isCleared()) {
        runClearBonusStep();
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

void PuzzleScene::runClearBonusStep()
{
    // Leftover specials fire first; each one's cascade comes back here.
    if (doClearBonusSP()) {
        return;
    }
    if (m_turn.remainMove() > 0) {
        spendMove();
        doClearBonus();
    } else {
        showClearPopup(true);
    }
}

bool PuzzleScene::isTimed() const { return !m_isEndless && m_stageInfo->getTime() >= 1; }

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
    if (isRemoveBlocks() || m_isRemoveExec || isBlockMoving()) {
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

void PuzzleScene::showShuffleMessage()
{
    if (isBlockMoving()) {
        scheduleOnce(&PuzzleScene::showShuffleMessageLater, 0.05f);
        return;
    }
    if (isRemoveBlocks()) {
        removeBlock();
        return;
    }
    if (m_isShuffling) {
        return;
    }
    m_isShuffling = true;
    m_turn.countShuffle();
    auto message = createModalLayer();
    auto frame = engine::Sprite::createWithSpriteFrameName("popupF.png");
    if (!frame) {
        frame = engine::Sprite::create();
    }
    message->addChild(frame);
    auto text = engine::Label::create(tr("没有可以移动的猪了\n要洗牌了哦！"), "Helvetica-Bold", 25 * m_uiScale);
    text->setHorizontalAlignment(engine::TextAlignment::Center);
    // Brown like every caption: white would vanish on the cream frame.
    text->setColor(GameColors::kCaption);
    text->setPosition(engine::Point(frame->getContentSize().width / 2, frame->getContentSize().height / 2));
    frame->addChild(text);
    Popup::fitFrame(frame.get());
    engine::Point centre = m_background->convertToNodeSpace(engine::Point(m_winWidth / 2, m_winHeight / 2));
    engine::Point right =
        m_background->convertToNodeSpace(engine::Point(m_winWidth + frame->getContentSize().width, m_winHeight / 2));
    frame->setPosition(engine::Point(right.x, centre.y));
    m_background->addChild(message, kZShuffleMessage, kTagShuffleMessage);
    frame->runAction(engine::Sequence::create(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, centre)),
                                              engine::CallFuncN::create(this, &PuzzleScene::shuffleMessageShowAfter)));
}

engine::RefPtr<ModalLayer> PuzzleScene::createModalLayer()
{
    // Placed so that its children stand in the background's own coordinates.
    auto layer = ModalLayer::create();
    layer->setAnchorPoint(engine::Point(0, 0));
    layer->setPosition(engine::Point(0, 0));
    return layer;
}

void PuzzleScene::showShuffleMessageLater(float) { showShuffleMessage(); }

void PuzzleScene::shuffleMessageShowAfter(engine::Node* node)
{
    node->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                             engine::CallFuncN::create(this, &PuzzleScene::shuffleMessageGone)));
}

void PuzzleScene::shuffleMessageGone(engine::Node* node)
{
    engine::Point left =
        m_background->convertToNodeSpace(engine::Point(-node->getContentSize().width, m_winHeight / 2));
    left.y = node->getPosition().y;
    node->runAction(engine::Sequence::create(engine::EaseBackIn::create(engine::MoveTo::create(0.5f, left)),
                                             engine::CallFuncN::create(this, &PuzzleScene::shuffleMessageGoneAfter)));
}

void PuzzleScene::shuffleMessageGoneAfter(engine::Node*)
{
    m_background->removeChildByTag(kTagShuffleMessage);
    shuffle();
}

bool PuzzleScene::isShuffled(BlockSprite* block) const
{
    // Obstacles, caged and countdown pigs and pots keep their cells.
    return block && block->getBlockType() < kBlockKinchoki && !block->getOri() && !block->getOldpig();
}

void PuzzleScene::shuffle()
{
    std::vector<int> tags;
    std::vector<BlockSprite*> blocks;
    for (int x = m_board.xStart(); x < m_board.xEnd(); x++) {
        for (int y = m_board.yStart(); y < m_board.yEnd(); y++) {
            BlockSprite* block = blockAt(x, y);
            if (isShuffled(block)) {
                tags.push_back(block->getTag());
                blocks.push_back(block);
            }
        }
    }
    for (BlockSprite* block : blocks) {
        size_t r = static_cast<size_t>(lrand48()) % tags.size();
        block->setTag(tags[r]);
        tags.erase(tags.begin() + static_cast<long>(r));
        PositionIndex p = getPositionIndex(block->getTag());
        block->runAction(engine::MoveTo::create(0.5f, getPosition(p.x, p.y)));
    }
    scheduleStep(engine::schedule_selector(&PuzzleScene::shuffleMoveAfter));
}

void PuzzleScene::shuffleMoveAfter(float)
{
    if (isBlockMoving()) {
        return;
    }
    unscheduleStep(engine::schedule_selector(&PuzzleScene::shuffleMoveAfter));
    m_isShuffling = false;
    if (scanSameTypeBlock()) {
        m_turn.resetShuffles();
    }
    removeBlock();
}
