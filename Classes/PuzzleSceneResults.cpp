// Stage end in the scene: the clear with its banner, bonus matches and the result stored once; the loss with its
// banner; what the stage-end popups ask of the scene; leaving for the map, the story or the stage again.
#include <cstdlib>
#include <string>

#include "Classes/AppPlatform.h"
#include "Classes/ClearItem.h"
#include "Classes/GameColors.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PuzzleScene.h"
#include "Classes/SceneChange.h"
#include "Classes/ScoreUpload.h"
#include "Classes/StageClearRecord.h"
#include "Classes/StageInfo.h"
#include "Classes/StoryInfo.h"
#include "Classes/StoryMapScene.h"
#include "Classes/StoryScene.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "Classes/Widgets.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/AudioEngine.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace {
const engine::Color3B& kBannerRed = GameColors::kWarning;
} // namespace

void PuzzleScene::recordStageEnd(const std::string& call)
{
    engine::log("stage end: %s", call.c_str());
    m_end.record(call);
}

void PuzzleScene::doClear()
{
    recordStageEnd("doClear");
    unschedule(&PuzzleScene::countDown);
    stopHint();
    // Leftover specials after the out-of-moves banner can still reach the goal: the stage is won, not lost.
    m_end.clear();
    speedUpForBonus();
    // The rewards are booked with the final score, when the result shows: one change, so a stop during the banner
    // or the bonus leaves the stage as it was, never half cleared.
    int world = m_stageInfo->getWorldNo(), area = m_stageInfo->getAreaNo(), stage = m_stageInfo->getStageNo();
    m_hasClearReward = m_isFirstPlay ||
        (Util::getClearItemInfoByStageNo(world, area, stage) && !Util::isUserClearItem(world, area, stage));
    showClearLabel();
}

void PuzzleScene::speedUpForBonus()
{
    // The moves left are played out for the player; nobody wants to watch them at play speed.
    m_removeDuration *= 0.25f;
    m_fallSpeed *= 4;
}

void PuzzleScene::showClearLabel()
{
    engine::Node* banner = addStageBanner(tr("关卡通过！！"));
    Popup::slideIn(banner, bannerPath(), [this, banner] { clearLabelShowAfter(banner); });
}

engine::Node* PuzzleScene::addStageBanner(const char* text)
{
    auto layer = createModalLayer();
    auto frame = Widgets::picture("popupF.png");
    layer->addChild(frame.get());
    auto label = Widgets::label(text, "Helvetica-Bold", 40 * m_uiScale, kBannerRed);
    label->setPosition(engine::Point(frame->getContentSize().width / 2, frame->getContentSize().height / 2));
    frame->addChild(label.get());
    Popup::fitFrame(frame.get());
    frame->setPosition(
        m_background->convertToNodeSpace(engine::Point(m_winWidth / 2, m_winHeight + frame->getContentSize().height)));
    m_background->addChild(layer.get(), kZClearLabel);
    return frame.get();
}

Popup::Path PuzzleScene::bannerPath() const
{
    return Popup::Path{m_background->convertToNodeSpace(engine::Point(m_winWidth / 2, m_winHeight / 2)),
                       m_background->convertToNodeSpace(engine::Point(m_winWidth / 2, m_winHeight + 100 * m_uiScale))};
}

void PuzzleScene::slideBannerAway(engine::Node* banner, void (PuzzleScene::*after)(engine::Node*))
{
    // The banner leaves its layer; the layer, still holding the screen, goes in the step after.
    engine::RefPtr<engine::Node> layer(banner->getParent());
    Popup::slideOut(banner, bannerPath(), [this, layer, after] { (this->*after)(layer.get()); });
}

void PuzzleScene::clearLabelShowAfter(engine::Node* node)
{
    node->runAction(engine::Sequence::create(engine::DelayTime::create(2.0f),
                                             engine::CallFuncN::create(this, &PuzzleScene::clearLabelGone)));
}

void PuzzleScene::clearLabelGone(engine::Node* node) { slideBannerAway(node, &PuzzleScene::clearLabelGoneAfter); }

void PuzzleScene::clearLabelGoneAfter(engine::Node* layer)
{
    if (layer) {
        layer->removeFromParentAndCleanup(true);
    }
    startClearBonusPhase();
}

void PuzzleScene::startClearBonusPhase()
{
    // This first match spends no move, so N moves left make N + 1 matches.
    if (m_turn.remainMove() > 0) {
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
        int x = static_cast<int>(lrand48() % m_board.xEnd());
        int y = static_cast<int>(lrand48() % m_board.yEnd());
        chosen = present(x, y);
        if (!chosen || static_cast<int>(chosen->getBlockType()) >= m_blockKindCount) {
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
    m_turn.endMoves();
    if (auto* label = dynamic_cast<engine::Label*>(m_background->getChildByTag(kTagMoveLabel))) {
        label->setString("0");
    }
    if (!doClearBonusSP()) {
        showClearPopup(true);
    }
}

void PuzzleScene::storeResult()
{
    if (!m_end.claimResultStore()) {
        return;
    }
    StageClearRecord::Outcome outcome = StageClearRecord::store(*m_stageInfo, m_stageNo, m_turn.score());
    if (!outcome.stored) {
        // Nothing was kept: no badge, no upload, no reward shown that the next start would not have.
        m_hasClearReward = false;
        m_isFirstPlay = false;
        return;
    }
    m_end.setStoredOutcome(outcome.highScore, outcome.firstClearPaid);
    if (outcome.highScore) {
        ScoreUpload::sendBestScore(m_stageInfo->getWorldNo(), m_stageInfo->getAreaNo(), m_stageInfo->getStageNo(),
                                   m_turn.score());
    }
}

void PuzzleScene::showClearPopup(bool animate)
{
    recordStageEnd("showClearPopup");
    storeResult();
    m_result->show(animate);
}

std::string PuzzleScene::snsText(const std::string& stageName, int score)
{
    return trf("【噜哼拱】\n「%s」通关！！\n(分数：%d)\n#grumbo", stageName.c_str(), score);
}

void PuzzleScene::sendSns(int service)
{
    AppPlatform::callSNSApp(snsText(m_stageInfo->getName(), m_turn.score()).c_str(), service);
}

bool PuzzleScene::beginLeaving()
{
    if (!m_end.claimLeaving()) {
        return false;
    }
    // Nothing is touched while the scene changes.
    auto blocker = ModalLayer::create();
    blocker->setContentSize(m_background->getContentSize());
    blocker->setPosition(
        engine::Point(m_background->getContentSize().width / 2, m_background->getContentSize().height / 2));
    m_background->addChild(blocker.get(), kZPopup);
    return true;
}

void PuzzleScene::backMap()
{
    if (!beginLeaving()) {
        return;
    }
    if (Util::isSound()) {
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
    }
    int world = m_stageInfo->getWorldNo(), area = m_stageInfo->getAreaNo(), stage = m_stageInfo->getStageNo();
    if (m_end.isCleared() && !Util::getStoryInfo(world, area, stage, false).empty()) {
        if (StoryScene* story = replaceSceneWith<StoryScene>(SceneTransition::RadialCCW)) {
            story->startStory(world, area, stage, false);
        }
    } else if (StoryMapScene* map = replaceSceneWith<StoryMapScene>(SceneTransition::MoveInL)) {
        map->createMap(world);
        if (m_end.isCleared()) {
            map->showNewStage(m_stageInfo->getNo() + 1);
        }
    }
    AppPlatform::showAdView();
}

engine::RefPtr<engine::MenuItemSprite> PuzzleScene::stageEndButton(const char* picture, int tag,
                                                                   const char* pressedSuffix)
{
    return Popup::button(picture, tag, this, engine::menu_selector(&PuzzleScene::menuBtnCB), pressedSuffix);
}

void PuzzleScene::runCountUpTimer(bool on)
{
    if (on) {
        schedule(&PuzzleScene::showClearPopupScoreTimer, 0.005f);
    } else {
        unschedule(&PuzzleScene::showClearPopupScoreTimer);
    }
}

void PuzzleScene::stageEndButtonPressed(engine::Node* button)
{
    switch (button->getTag()) {
    case kTagResultOk:
        showClearPopupGone();
        break;
    case kTagResultRanking:
        showRanking();
        break;
    case kTagShareTwitter:
        sendSns(1);
        break;
    case kTagShareFacebook:
        sendSns(2);
        break;
    case kTagShareLine:
        sendSns(3);
        break;
    case kTagRetryYes:
        slidePopupAway(popupOf(button), engine::callfuncN_selector(&PuzzleScene::retryYesAfter));
        break;
    case kTagRetryNo:
        slidePopupAway(popupOf(button), engine::callfuncN_selector(&PuzzleScene::retryNoAfter));
        break;
    case kTagLifeRefill:
    case kTagLifeGiveUp:
        m_noLife->buttonPressed(button->getTag());
        break;
    default:
        engine::log("button %d does nothing here", button->getTag());
        break;
    }
}

void PuzzleScene::showOverLabel(kGameOver reason)
{
    recordStageEnd("showOverLabel " + std::to_string(reason));
    stopHint();
    m_end.announceLoss(reason);
    engine::Node* banner = addStageBanner(reason == kGameOverTimeUp ? tr("时间到！！") : tr("没有移动回数了！"));
    Popup::slideIn(banner, bannerPath(), [this, banner] { overLabelShowAfter(banner); });
}

void PuzzleScene::overLabelShowAfter(engine::Node* node)
{
    node->runAction(engine::Sequence::create(engine::DelayTime::create(2.0f),
                                             engine::CallFuncN::create(this, &PuzzleScene::overLabelGone)));
}

void PuzzleScene::overLabelGone(engine::Node* node) { slideBannerAway(node, &PuzzleScene::overLabelGoneAfter); }

void PuzzleScene::overLabelGoneAfter(engine::Node* layer)
{
    if (layer) {
        layer->removeFromParentAndCleanup(true);
    }
    // Leftover specials fire first; their cascade comes back through the turn end.
    if (!doClearBonusSP()) {
        showUseItemPopupAtGameOver(static_cast<kGameOver>(m_end.lossReason()) == kGameOverTimeUp ? 4 : 3);
    }
}

void PuzzleScene::showUseItemPopupAtGameOver(int itemNo)
{
    recordStageEnd("showUseItemPopupAtGameOver " + std::to_string(itemNo));
    stopHint();
    m_end.offerContinue();
    m_items.select(itemNo);
    m_gameOver->showContinueOffer(itemNo);
}

void PuzzleScene::showGameOver(kGameOver reason, bool)
{
    recordStageEnd("showGameOver " + std::to_string(reason));
    // A stage ended from the pause menu runs again first: the popup's own timers need the scene's scheduler.
    if (isPaused()) {
        resumeScene();
    }
    unscheduleAllSelectors();
    stopAllActions();
    stopBlink();
    m_end.showGameOver(reason);
    m_gameOver->showGameOver(reason);
}

void PuzzleScene::retryYesAfter(engine::Node* node)
{
    node->removeFromParentAndCleanup(true);
    retryStage();
}

void PuzzleScene::retryStage()
{
    if (!m_isEndless && Util::getLife() < 1) {
        checkServerTime();
        return;
    }
    restartStage(SceneTransition::MoveInR);
}

void PuzzleScene::restartStage(SceneTransition transition)
{
    if (!beginLeaving()) {
        return;
    }
    bool endless = m_isEndless;
    int kinds = m_stageInfo->getBlockKind();
    // Built first, started once the old scene is out of the way: the start takes a life and reads "stage_no".
    if (PuzzleScene* next = replaceSceneWith<PuzzleScene>(transition)) {
        next->startGame(endless, endless ? kinds : 0);
    }
}

void PuzzleScene::retryNoAfter(engine::Node* node)
{
    node->removeFromParentAndCleanup(true);
    leaveUncleared();
}

void PuzzleScene::leaveUncleared()
{
    // The endless game was pushed over the title menu: it leaves the way its pause-menu exit does.
    if (m_isEndless) {
        leaveEndless();
        return;
    }
    backMap();
}

void PuzzleScene::showLifeReturned() { showGameOver(kGameOverLifeReturned, false); }

bool PuzzleScene::isClearTaskDone()
{
    switch (m_stageInfo->getClearMethod()) {
    case kClearMethodDelPig:
        return !isDelPig();
    case kClearMethodFence:
        return !isFence();
    case kClearMethodOri:
        return !isOriPig();
    default:
        return true;
    }
}
