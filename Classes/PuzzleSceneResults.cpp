// Stage end: the clear with its rewards, banner and bonus matches, then the result and the loss. The result,
// continue and game-over screens are not built yet; each of those calls is recorded and shows a plain banner, so a
// stage can be played to its end.
#include <cstdlib>
#include <string>

#include "Classes/ClearItem.h"
#include "Classes/ModalLayer.h"
#include "Classes/PuzzleScene.h"
#include "Classes/StageInfo.h"
#include "Classes/Util.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

namespace {
const engine::Color3B kBannerRed{255, 0, 0};
// Lives never refill past this by a clear.
const int kMaxLives = 5;
}
void PuzzleScene::recordStageEnd(const std::string& call)
{
    engine::log("stage end: %s", call.c_str());
    m_stageEndCalls.push_back(call);
}

void PuzzleScene::showStageEndBanner(const std::string& text)
{
    m_background->removeChildByTag(kTagStageEndBanner);
    auto banner = engine::Label::create(text, "Helvetica-Bold", 40 * m_uiScale);
    banner->setColor(kBannerRed);
    banner->setPosition(m_background->convertToNodeSpace(engine::Point(m_winWidth / 2, m_winHeight / 2)));
    m_background->addChild(banner, kZStageEndBanner, kTagStageEndBanner);
}

void PuzzleScene::doClear()
{
    recordStageEnd("doClear");
    unschedule(&PuzzleScene::countDown);
    stopHint();
    m_isCleared = true;
    speedUpForBonus();
    awardClearItem();
    payFirstClearPoints();
    markClearedStage();
    showClearLabel();
}

void PuzzleScene::speedUpForBonus()
{
    // The moves left are played out for the player; nobody wants to watch them at play speed.
    m_removeDuration *= 0.25f;
    m_fallSpeed *= 4;
}

void PuzzleScene::awardClearItem()
{
    int world = m_stageInfo->getWorldNo(), area = m_stageInfo->getAreaNo(), stage = m_stageInfo->getStageNo();
    if (Util::getClearItemInfoByStageNo(world, area, stage) && !Util::isUserClearItem(world, area, stage)) {
        Util::setUserClearItem(world, area, stage, true);
        m_hasClearReward = true;
    }
}

void PuzzleScene::payFirstClearPoints()
{
    if (m_isFirstPlay) {
        Util::setPoint(m_stageInfo->getBonusPoint() + Util::getPoint());
        m_hasClearReward = true;
    }
}

void PuzzleScene::markClearedStage()
{
    // The map opens stages up to the one after the highest cleared; replaying an old stage must not close any.
    auto* store = engine::UserDefault::getInstance();
    if (store->getIntegerForKey("clear_stage", 0) < m_stageNo) {
        store->setIntegerForKey("clear_stage", m_stageNo);
        store->flush();
    }
}

void PuzzleScene::showClearLabel()
{
    refundStartLife();
    auto layer = createModalLayer();
    auto frame = engine::Sprite::createWithSpriteFrameName("popupF.png");
    if (!frame) {
        frame = engine::Sprite::create();
    }
    layer->addChild(frame);
    auto text = engine::Label::create("关卡通过！！", "Helvetica-Bold", 40 * m_uiScale);
    text->setColor(kBannerRed);
    text->setPosition(engine::Point(frame->getContentSize().width / 2, frame->getContentSize().height / 2));
    frame->addChild(text);
    frame->setPosition(m_background->convertToNodeSpace(
        engine::Point(m_winWidth / 2, m_winHeight + frame->getContentSize().height)));
    m_background->addChild(layer, kZClearLabel);
    engine::Point centre = m_background->convertToNodeSpace(engine::Point(m_winWidth / 2, m_winHeight / 2));
    frame->runAction(engine::Sequence::create(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, centre)),
                                              engine::CallFuncN::create(this, &PuzzleScene::clearLabelShowAfter)));
}

void PuzzleScene::refundStartLife()
{
    // A cleared stage costs nothing: the life taken at its start comes back.
    int life = Util::getLife();
    if (life < kMaxLives) {
        Util::setLife(life + 1);
    }
}

void PuzzleScene::clearLabelShowAfter(engine::Node* node)
{
    node->runAction(engine::Sequence::create(engine::DelayTime::create(2.0f),
                                             engine::CallFuncN::create(this, &PuzzleScene::clearLabelGone)));
}

void PuzzleScene::clearLabelGone(engine::Node* node)
{
    engine::Point out = m_background->convertToNodeSpace(engine::Point(m_winWidth / 2, m_winHeight + 100 * m_uiScale));
    node->runAction(engine::Sequence::create(engine::EaseBackIn::create(engine::MoveTo::create(0.5f, out)),
                                             engine::CallFuncN::create(this, &PuzzleScene::clearLabelGoneAfter)));
}

void PuzzleScene::clearLabelGoneAfter(engine::Node* node)
{
    if (engine::Node* layer = node->getParent()) {
        layer->removeFromParentAndCleanup(true);
    }
    startClearBonusPhase();
}

void PuzzleScene::startClearBonusPhase()
{
    // This first match spends no move, so N moves left make N + 1 matches.
    if (m_remainMove > 0) {
        doClearBonus();
    } else if (!doClearBonusSP()) {
        showClearPopup(true);
    }
}

void PuzzleScene::doClearBonus()
{
    recordStageEnd("doClearBonus");
    BlockSprite *chosen = nullptr, *first = nullptr, *second = nullptr;
    if (!chooseClearBonus(chosen, first, second)) {
        endClearBonus();
        return;
    }
    kBlock kind = chosen->getBlockType();
    changeToBonusKind(second, kind, false);
    changeToBonusKind(first, kind, true);
}

bool PuzzleScene::chooseClearBonus(BlockSprite*& chosen, BlockSprite*& first, BlockSprite*& second)
{
    auto present = [this](int x, int y) { return isInside(x, y) ? blockAt(x, y) : nullptr; };
    while (m_clearBonusDraws < kMaxClearBonusDraws) {
        m_clearBonusDraws++;
        int x = static_cast<int>(lrand48() % m_xEnd);
        int y = static_cast<int>(lrand48() % m_yEnd);
        chosen = present(x, y);
        if (!chosen || static_cast<int>(chosen->getBlockType()) >= m_blockKindCount) {
            continue;
        }
        // The two to the right where they fit, else one on each side, else the two to the left.
        int a = x + 1, b = x + 2;
        if (x + 2 >= m_xEnd) {
            a = x + 1 < m_xEnd ? x + 1 : x - 1;
            b = x + 1 < m_xEnd ? x - 1 : x - 2;
        }
        first = present(a, y);
        second = present(b, y);
        if (first && second) {
            return true;
        }
    }
    return false;
}

void PuzzleScene::changeToBonusKind(BlockSprite* partner, kBlock kind, bool reportWhenDone)
{
    std::string from = BlockSprite::getBlockImageFileName(partner->getBlockType());
    std::string to = BlockSprite::getBlockImageFileName(kind);
    partner->setBlockType(kind);
    partner->setNextBlockType(kind);
    auto change = animationOf({from, to}, 0, 1);
    if (!change) {
        partner->setDisplayFrameName(to);
    }
    if (!reportWhenDone) {
        if (change) {
            partner->runAction(change);
        }
        return;
    }
    auto after = engine::CallFuncN::create(this, &PuzzleScene::doClearBounsChangeAfter);
    if (change) {
        partner->runAction(engine::Sequence::create(change, after));
    } else {
        partner->runAction(after);
    }
}

void PuzzleScene::doClearBounsChangeAfter(engine::Node*)
{
    if (scanSameTypeBlock()) {
        m_clearBonusDraws = 0;
        removeBlock();
    } else {
        doClearBonus();
    }
}

void PuzzleScene::endClearBonus()
{
    // No pig here has two blocks beside it in its row: the moves left cannot become matches, so they lapse.
    engine::log("no bonus match on this board");
    m_remainMove = 0;
    if (auto* label = dynamic_cast<engine::Label*>(m_background->getChildByTag(kTagMoveLabel))) {
        label->setString("0");
    }
    if (!doClearBonusSP()) {
        showClearPopup(true);
    }
}

void PuzzleScene::showClearPopup(bool)
{
    recordStageEnd("showClearPopup");
    showStageEndBanner("关卡通过！！\n" + std::to_string(m_score));
}

void PuzzleScene::showOverLabel(kGameOver reason)
{
    recordStageEnd("showOverLabel " + std::to_string(reason));
    stopHint();
    m_isOverShown = true;
    m_isGameOver = true;
    showStageEndBanner(reason == kGameOverTimeUp ? "时间到！！" : "没有移动回数了！");
    // Leftover specials still fire before the stage is given up.
    if (!doClearBonusSP()) {
        showUseItemPopupAtGameOver(reason == kGameOverTimeUp ? 4 : 3);
    }
}

void PuzzleScene::showUseItemPopupAtGameOver(int itemNo)
{
    // No continue offer yet: it stands for an offer declined.
    recordStageEnd("showUseItemPopupAtGameOver " + std::to_string(itemNo));
    stopHint();
    showGameOver(itemNo == 4 ? kGameOverTimeUp : kGameOverNoMove, false);
}

void PuzzleScene::showGameOver(kGameOver reason, bool)
{
    recordStageEnd("showGameOver " + std::to_string(reason));
    stopHint();
    m_isGameOver = true;
    const char* line = reason == kGameOverNoMove ? "没有移动回数了哦！"
                       : reason == kGameOverTimeUp ? "没时间了哦！"
                       : reason == kGameOverNoPossibleMove ? "没有可以移动的猪哦！"
                                                           : "游戏结束了哟！";
    showStageEndBanner(line);
}
