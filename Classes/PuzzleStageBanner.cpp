// The banners of a stage's end: how one is built and where it rests, its stay, and the step each one hands on to.
#include "Classes/PuzzleStageBanner.h"

#include <string>

#include "Classes/GameColors.h"
#include "Classes/ModalLayer.h"
#include "Classes/PuzzleScene.h"
#include "Classes/PuzzleStageEnd.h"
#include "Classes/Translation.h"
#include "Classes/Widgets.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

// Runs two chains of steps, one for a cleared stage and one for a lost one, which share the
// building, the path and the slide-out of a banner. Each step starts an action or slide on the
// banner, and its completion calls the next step. The steps up to the slide-out receive the
// banner's frame, while the last receives the modal layer around it, removes it and hands control
// back to the host. A loss is also noted in the host's PuzzleStageEnd before its banner appears.
void PuzzleStageBanner::showClearLabel()
{
    engine::Node* banner = addStageBanner(tr("关卡通过！！"));
    Popup::slideIn(banner, bannerPath(), [this, banner] { clearLabelShowAfter(banner); });
}

engine::Node* PuzzleStageBanner::addStageBanner(const char* text)
{
    engine::Node* background = m_host.popupParent();
    engine::Size win = engine::Director::getInstance()->getWinSize();
    auto layer = m_host.createModalLayer();
    auto frame = Widgets::picture("popupF.png");
    layer->addChild(frame.get());
    auto label = Widgets::label(text, "Helvetica-Bold", 40 * m_host.popupScale(), GameColors::kWarning);
    label->setPosition(engine::Point(frame->getContentSize().width / 2, frame->getContentSize().height / 2));
    frame->addChild(label.get());
    Popup::fitFrame(frame.get());
    // The start is one frame height above the window's top edge: a window 960 high and a frame 200
    // high put y at 1160 before conversion.
    frame->setPosition(
        background->convertToNodeSpace(engine::Point(win.width / 2, win.height + frame->getContentSize().height)));
    background->addChild(layer.get(), kZBanner);
    return frame.get();
}

// Worked out afresh for each slide; the resting point must come first and the exit second. A
// window 960 high at scale 1 gives an exit y of 1060.
Popup::Path PuzzleStageBanner::bannerPath() const
{
    engine::Node* background = m_host.popupParent();
    engine::Size win = engine::Director::getInstance()->getWinSize();
    return Popup::Path{
        background->convertToNodeSpace(engine::Point(win.width / 2, win.height / 2)),
        background->convertToNodeSpace(engine::Point(win.width / 2, win.height + 100 * m_host.popupScale()))};
}

void PuzzleStageBanner::slideBannerAway(engine::Node* banner, void (PuzzleStageBanner::*after)(engine::Node*))
{
    // The banner leaves its layer; the layer, still holding the screen, goes in the step after.
    engine::RefPtr<engine::Node> layer(banner->getParent());
    // The parent is fetched before the slide and held by the lambda, so the layer outlives the
    // banner's leaving it.
    Popup::slideOut(banner, bannerPath(), [this, layer, after] { (this->*after)(layer.get()); });
}

void PuzzleStageBanner::clearLabelShowAfter(engine::Node* node)
{
    // The wait runs on the banner itself, and CallFuncN passes that same node on to
    // clearLabelGone.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(2.0f),
                                             engine::CallFuncN::create(this, &PuzzleStageBanner::clearLabelGone)));
}

void PuzzleStageBanner::clearLabelGone(engine::Node* node)
{
    slideBannerAway(node, &PuzzleStageBanner::clearLabelGoneAfter);
}

void PuzzleStageBanner::clearLabelGoneAfter(engine::Node* layer)
{
    if (layer) {
        layer->removeFromParentAndCleanup(true);
    }
    m_host.startClearBonusPhase();
}

void PuzzleStageBanner::showOverLabel(int reason)
{
    m_host.recordStageEnd("showOverLabel " + std::to_string(reason));
    m_host.stopHint();
    // The reason is stored here because the later steps pass only nodes; overLabelGoneAfter reads
    // it back to choose the offer.
    m_host.stageEnd().announceLoss(reason);
    engine::Node* banner =
        addStageBanner(reason == PuzzleScene::kGameOverTimeUp ? tr("时间到！！") : tr("没有移动回数了！"));
    Popup::slideIn(banner, bannerPath(), [this, banner] { overLabelShowAfter(banner); });
}

void PuzzleStageBanner::overLabelShowAfter(engine::Node* node)
{
    node->runAction(engine::Sequence::create(engine::DelayTime::create(2.0f),
                                             engine::CallFuncN::create(this, &PuzzleStageBanner::overLabelGone)));
}

void PuzzleStageBanner::overLabelGone(engine::Node* node)
{
    slideBannerAway(node, &PuzzleStageBanner::overLabelGoneAfter);
}

void PuzzleStageBanner::overLabelGoneAfter(engine::Node* layer)
{
    if (layer) {
        layer->removeFromParentAndCleanup(true);
    }
    // Leftover specials fire first; their cascade comes back through the turn end.
    if (!m_host.doClearBonusSP()) {
        // Reached only when no special fired: 4 offers time after a time-up, and 3 offers moves
        // after any other loss.
        m_host.showUseItemPopupAtGameOver(m_host.stageEnd().lossReason() == PuzzleScene::kGameOverTimeUp ? 4 : 3);
    }
}
