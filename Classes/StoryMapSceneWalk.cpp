// The story map's touches and the marker's walk: a tap on a stage opens its popup, and a newly opened stage is
// announced (special pig, tutorials) before the marker walks to it.
#include "Classes/StoryMapScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Classes/Popup.h"
#include "Classes/SceneChange.h"
#include "Classes/StageInfo.h"
#include "Classes/StoryScene.h"
#include "Classes/Util.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"

namespace {

constexpr float kMarkerSpeed = 50; // raw points a second

} // namespace

int StoryMapScene::stageAt(engine::Touch* touch) const
{
    engine::Node* batch = m_mapLayer ? m_mapLayer->getChildByTag(kTagStageBatch) : nullptr;
    if (!batch) {
        return 0;
    }
    engine::Point at = batch->convertTouchToNodeSpace(touch);
    for (int s = Util::getFirstStageNo(m_world); s <= Util::getLastStageNo(m_world); s++) {
        engine::Node* node = batch->getChildByTag(kTagStageNode + s);
        if (node && node->boundingBox().containsPoint(at)) {
            return s;
        }
    }
    return 0;
}

bool StoryMapScene::onTouchBegan(engine::Touch* touch)
{
    if (m_markerMoving || getChildByTag(kTagPopup)) {
        return false;
    }
    int s = stageAt(touch);
    if (s == 0) {
        return false;
    }
    engine::log("touch tag : %d", kTagStageNode + s);
    return true;
}

void StoryMapScene::onTouchEnded(engine::Touch* touch)
{
    engine::log("touch end");
    if (m_markerMoving || getChildByTag(kTagPopup)) {
        return;
    }
    if (int s = stageAt(touch)) {
        showStagePopup(s);
    }
}

void StoryMapScene::showNewStage(int no)
{
    engine::Node* marker = m_mapLayer ? m_mapLayer->getChildByTag(kTagMarker) : nullptr;
    if (!marker) {
        return;
    }
    int clear = Util::getClearStageNo();
    if (clear < no) {
        if (engine::Node* cleared = getStageNode(clear)) {
            marker->setPosition(cleared->getPosition());
        }
    }
    m_newStage = no;

    // The item belongs to the area just completed, the one of stage no - 1: stage no may lie in the next world or,
    // after the last stage, not exist at all.
    if (int sp = Util::checkGetSPItem(no - 1); sp > 0) {
        showSPItemMessage(Util::getStageInfo(no - 1)->getWorldNo(), sp, false);
        return;
    }
    if (no <= clear) {
        return;
    }
    if (engine::RefPtr<StageInfo> info = stageRecord(no); info && info->getWorldNo() == 1) {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        if (info->getAreaNo() == 1 && info->getStageNo() == 5 && store->getIntegerForKey("tutorial1", 0) < 1) {
            showTutorial(1);
            return;
        }
        if (info->getAreaNo() == 2 && info->getStageNo() == 1 && store->getIntegerForKey("tutorial2", 0) < 1) {
            showTutorial(2);
            return;
        }
    }
    engine::Node* node = getStageNode(no);
    if (!node) {
        return;
    }
    marker->stopAllActions();
    m_markerMoving = true;
    m_scrollView->setTouchEnabled(false);
    float dx = std::trunc(std::fabs(marker->getPositionX() - node->getPositionX()));
    float dy = std::trunc(std::fabs(marker->getPositionY() - node->getPositionY()));
    float duration = std::min(std::sqrt(dx * dx + dy * dy) / kMarkerSpeed, kMarkerWalkLimit);
    marker->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::MoveTo::create(duration, node->getPosition()),
                                 engine::CallFunc::create([this, marker, no] { ojisanMoveAfter(marker, no); })));
    drawPathSegment(no - 1, no);
    centreOn(node);
    zoomInOnWalk(marker->getPosition(), node->getPosition(), node->getContentSize());
}

void StoryMapScene::ojisanMoveAfter(engine::Node*, int stage)
{
    m_markerMoving = false;
    m_scrollView->setTouchEnabled(true);
    // The time error that came up during the walk is read first; the map's timer opens the stage after it.
    if (getChildByTag(kTagTimeError)) {
        m_pendingStagePopup = stage;
        return;
    }
    showStagePopup(stage);
}

void StoryMapScene::startFirstStage(float)
{
    engine::UserDefault::getInstance()->setIntegerForKey("stage_no", 1);
    engine::UserDefault::getInstance()->flush();
    // Answered, the refill brings stage 1's popup, whose start tells the story.
    if (offerRefillWithoutLife() || !prepareLeaving(true)) {
        return;
    }
    if (StoryScene* story = replaceSceneWith<StoryScene>(SceneTransition::RadialCCW)) {
        story->startStory(1, 1, 1, true);
    }
}
