// Stage end in the scene: the clear booked and the result stored once; the loss; what the stage-end popups ask of
// the scene; leaving for the map, the story or the stage again.
#include <string>

#include "Classes/AppPlatform.h"
#include "Classes/ClearItem.h"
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
#include "engine/AudioEngine.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"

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
    m_cascade->speedUp();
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
    // Both values belong to this scene, so they are copied before replaceSceneWith puts another in
    // its place. The block kinds are passed on for an endless game; a normal stage gets 0.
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
