// Stage end: cleared or lost. The result, continue and game-over screens are not built yet; each call is recorded and
// ends the stage with a plain banner, so a stage can be played to its end.
#include <string>

#include "Classes/PuzzleScene.h"
#include "Classes/StageInfo.h"
#include "engine/Label.h"
#include "engine/Log.h"

namespace {
const engine::Color3B kBannerRed{255, 0, 0};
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
    stopBlink();
    m_isCleared = true;
    showStageEndBanner("关卡通过！！");
    if (m_remainMove > 0) {
        doClearBonus();
    } else if (!doClearBonusSP()) {
        showClearPopup(true);
    }
}

void PuzzleScene::doClearBonus()
{
    // Bonus matches are not built: the moves left are not turned into matches and the result follows at once.
    recordStageEnd("doClearBonus");
    showClearPopup(true);
}

void PuzzleScene::showClearPopup(bool)
{
    recordStageEnd("showClearPopup");
    showStageEndBanner("关卡通过！！\n" + std::to_string(m_score));
}

void PuzzleScene::showOverLabel(kGameOver reason)
{
    recordStageEnd("showOverLabel " + std::to_string(reason));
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
    showGameOver(itemNo == 4 ? kGameOverTimeUp : kGameOverNoMove, false);
}

void PuzzleScene::showGameOver(kGameOver reason, bool)
{
    recordStageEnd("showGameOver " + std::to_string(reason));
    m_isGameOver = true;
    const char* line = reason == kGameOverNoMove ? "没有移动回数了哦！"
                       : reason == kGameOverTimeUp ? "没时间了哦！"
                       : reason == kGameOverNoPossibleMove ? "没有可以移动的猪哦！"
                                                           : "游戏结束了哟！";
    showStageEndBanner(line);
}
