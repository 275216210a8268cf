// Lives in the puzzle: a retry without lives checks the clock with the server, then the out-of-lives popup counts
// down to the next life and offers the refill for points.
#include <string>

#include "Classes/AppPlatform.h"
#include "Classes/GameColors.h"
#include "Classes/LifeClock.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PuzzleScene.h"
#include "Classes/SceneChange.h"
#include "Classes/ServerRequest.h"
#include "Classes/StageInfo.h"
#include "Classes/StoryMapScene.h"
#include "Classes/TimeChecker.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "Classes/Wallet.h"
#include "Classes/Widgets.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/AudioEngine.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

namespace {
const engine::Color3B& kBrown = GameColors::kCaption;
const engine::Color3B& kRed = GameColors::kWarning;
// The layer that holds the scene while the time check is out.
const int kTagTimeCheckBlocker = 92;

engine::RefPtr<engine::Label> brown(const std::string& text, const char* font, float size)
{
    auto label = engine::Label::create(text, font, size);
    label->setColor(kBrown);
    return label;
}
} // namespace

void PuzzleScene::checkServerTime()
{
    if (m_isCheckingTime) {
        return;
    }
    m_isCheckingTime = true;
    // Nothing is touched while the answer is out: the board, the stop button and the buttons all wait.
    auto blocker = ModalLayer::create();
    blocker->setContentSize(m_background->getContentSize());
    blocker->setPosition(
        engine::Point(m_background->getContentSize().width / 2, m_background->getContentSize().height / 2));
    m_background->addChild(blocker.get(), kZPopup, kTagTimeCheckBlocker);
    AppPlatform::showIndicator();
    scheduleOnce(&PuzzleScene::timeCheckGaveUp, kTimeCheckLimit);
    ServerRequest::send(
        ServerRequest::kGetTime, {}, ServerRequest::kTagCheckTime, this,
        [this](engine::HttpClient* client, engine::HttpResponse* response) { checkServerTimeCB(client, response); });
}

void PuzzleScene::endTimeCheck()
{
    m_isCheckingTime = false;
    unschedule(&PuzzleScene::timeCheckGaveUp);
    AppPlatform::hideIndicator();
    m_background->removeChildByTag(kTagTimeCheckBlocker);
}

void PuzzleScene::checkServerTimeCB(engine::HttpClient*, engine::HttpResponse* response)
{
    // A reply after the wait was given up finds the scene already on its way out.
    if (!m_isCheckingTime) {
        return;
    }
    std::string body = ServerRequest::logResponse(response);
    endTimeCheck();
    TimeChecker::Result result = TimeChecker::compareServerTime(response);
    switch (result.outcome) {
    case TimeChecker::Outcome::OK:
        engine::log("Time OK!! past min %d", result.pastMinutes);
        showNoLifePopup();
        break;
    case TimeChecker::Outcome::ClockWrong:
        engine::log("Time ERROR!! past min %d", result.pastMinutes);
        leaveAfterFailedTimeCheck();
        break;
    case TimeChecker::Outcome::Unavailable:
        leaveAfterFailedTimeCheck();
        break;
    }
}

void PuzzleScene::timeCheckGaveUp(float)
{
    engine::log("no time from the server after %.0f s", kTimeCheckLimit);
    endTimeCheck();
    leaveAfterFailedTimeCheck();
}

void PuzzleScene::leaveAfterFailedTimeCheck()
{
    if (!beginLeaving()) {
        return;
    }
    if (Util::isSound()) {
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
    }
    if (StoryMapScene* map = replaceSceneWith<StoryMapScene>(SceneTransition::Fade)) {
        map->createMap(m_stageInfo->getWorldNo());
    }
}

void PuzzleScene::showNoLifePopup()
{
    Util::setShowStoryMap(true);
    std::string name, detail;
    int price = 0;
    Util::getItemInfo(1, &name, &price, &detail);
    float s = m_uiScale;
    engine::Sprite* frame = nullptr;
    auto popup = createPopup("popupD.png", frame, kTagNoLifeFrame);
    engine::Size size = frame->getContentSize();

    auto title = brown(tr("生命没有了哦。"), "Helvetica-Bold", 33 * s);
    title->setPosition(engine::Point(size.width / 2, size.height - 60 * s));
    frame->addChild(title.get(), 1);

    auto until = brown(tr("离生命恢复还有"), "Helvetica-Bold", 30 * s);
    until->setPosition(engine::Point(200 * s, size.height - 120 * s));
    frame->addChild(until.get(), 1);
    auto bar = Widgets::picture("lifebar.png");
    float barY =
        until->getPosition().y - until->getContentSize().height / 2 - 10 * s - bar->getContentSize().height / 2;
    bar->setPosition(engine::Point(200 * s, barY));
    frame->addChild(bar.get(), 1);
    auto countdown =
        engine::Label::create(LifeClock::formatRemain(std::max(Util::getRemainTime(), 0)), "Helvetica", 25 * s);
    countdown->setColor(kBrown);
    countdown->setPosition(engine::Point(200 * s + 20 * s, barY));
    frame->addChild(countdown.get(), 2, kTagLifeCountdown);
    auto noLife = Widgets::picture("nolife.png");
    noLife->setPosition(engine::Point(size.width - 60 * s - noLife->getContentSize().width / 2, barY));
    frame->addChild(noLife.get(), 1);

    float y = barY - std::max(bar->getContentSize().height, noLife->getContentSize().height) / 2 - 15 * s;
    auto line = Widgets::picture("line2.png");
    y -= line->getContentSize().height / 2;
    line->setPosition(engine::Point(size.width / 2, y));
    frame->addChild(line.get(), 1);
    y -= line->getContentSize().height / 2 + 10 * s;

    auto item = Widgets::picture("item_1.png");
    y -= item->getContentSize().height / 2;
    item->setPosition(engine::Point(size.width / 2 - 80 * s, y));
    frame->addChild(item.get(), 1);
    float right = size.width - 80 * s;
    auto itemName = brown(name, "Helvetica-Bold", 35 * s);
    itemName->setAnchorPoint(engine::Point(1, 0.5f));
    itemName->setPosition(engine::Point(right, y + 18 * s));
    frame->addChild(itemName.get(), 1);
    auto priceLabel = engine::Label::create(std::to_string(price) + "pt", "Helvetica-Bold", 30 * s);
    priceLabel->setColor(kRed);
    priceLabel->setAnchorPoint(engine::Point(1, 0.5f));
    priceLabel->setPosition(engine::Point(right, y - 20 * s));
    frame->addChild(priceLabel.get(), 1);
    y -= item->getContentSize().height / 2 + 10 * s;

    auto line2 = Widgets::picture("line2.png");
    y -= line2->getContentSize().height / 2;
    line2->setPosition(engine::Point(size.width / 2, y));
    frame->addChild(line2.get(), 1);
    y -= line2->getContentSize().height / 2 + 25 * s;

    auto question = brown(trf("%s买来继续吗？", name.c_str()), "Helvetica-Bold", 35 * s);
    question->setPosition(engine::Point(size.width / 2, y));
    frame->addChild(question.get(), 1);
    y -= 42 * s;
    auto cost = brown(trf("(%dpt消费了。)", price), "Helvetica-Bold", 30 * s);
    cost->setPosition(engine::Point(size.width / 2, y));
    frame->addChild(cost.get(), 1);
    y -= 42 * s;
    auto caption = brown(tr("现在的点数 【"), "Helvetica-Bold", 30 * s);
    caption->setAnchorPoint(engine::Point(0, 0.5f));
    caption->setPosition(engine::Point(60 * s, y));
    frame->addChild(caption.get(), 1);
    auto balance = engine::Label::create(trf("%dpt】", Util::getPoint()), "Helvetica-Bold", 30 * s);
    balance->setColor(kRed);
    balance->setAnchorPoint(engine::Point(1, 0.5f));
    balance->setPosition(engine::Point(size.width - 60 * s, y));
    frame->addChild(balance.get(), 1, kTagPointsLabel);

    auto yes = Popup::button("popup_button_yes.png", kTagLifeRefill, this, &PuzzleScene::menuBtnCB);
    auto no = Popup::button("popup_button_no.png", kTagLifeGiveUp, this, &PuzzleScene::menuBtnCB);
    Popup::addButtons(popup.get(), frame, {yes.get(), no.get()}, engine::Point(size.width / 2, 40 * s + 30 * s));
    schedule(&PuzzleScene::lifeTimerCountdown, 1.0f);
    showPopup(popup.get(), kTagNoLifePopup);
}

void PuzzleScene::runLifeTimer(bool on)
{
    if (on) {
        schedule(&PuzzleScene::lifeTimerCountdown, 1.0f);
    } else {
        unschedule(&PuzzleScene::lifeTimerCountdown);
    }
}

void PuzzleScene::closeNoLifePopup()
{
    unschedule(&PuzzleScene::lifeTimerCountdown);
    // Leaving the popup ends the back-to-title rule of the background it set.
    Util::setShowStoryMap(false);
}

void PuzzleScene::lifeTimerCountdown(float)
{
    LifeClock::PopupTick tick = LifeClock::runPopupTick();
    engine::Node* popup = m_background->getChildByTag(kTagNoLifePopup);
    if (tick.step == LifeClock::PopupTick::Step::Countdown) {
        engine::Node* frame = popup ? popup->getChildByTag(kTagNoLifeFrame) : nullptr;
        if (auto* label = frame ? dynamic_cast<engine::Label*>(frame->getChildByTag(kTagLifeCountdown)) : nullptr) {
            label->setString(tick.timerText);
        }
        return;
    }
    closeNoLifePopup();
    if (popup) {
        popup->removeFromParentAndCleanup(true);
    }
    showGameOver(kGameOverLifeReturned, false);
}

void PuzzleScene::noLifeButtonPressed(int tag)
{
    engine::Node* popup = m_background->getChildByTag(kTagNoLifePopup);
    if (!popup) {
        return;
    }
    if (tag == kTagLifeGiveUp) {
        closeNoLifePopup();
        slidePopupAway(popup, engine::callfuncN_selector(&PuzzleScene::retryNoAfter));
        return;
    }
    std::string name, detail;
    int price = 0;
    Util::getItemInfo(1, &name, &price, &detail);
    if (Util::getPoint() < price) {
        engine::log("refill: %d points, %d needed", Util::getPoint(), price);
        return;
    }
    closeNoLifePopup();
    slidePopupAway(popup, engine::callfuncN_selector(&PuzzleScene::buyLifeYesAfter));
}

void PuzzleScene::buyLifeYesAfter(engine::Node* node)
{
    node->removeFromParentAndCleanup(true);
    std::string name, detail;
    int price = 0;
    Util::getItemInfo(1, &name, &price, &detail);
    // The points and the lives they buy are one change: a stop at any moment keeps both or neither.
    if (Wallet::buyLives(price) != Wallet::Purchase::Bought) {
        engine::log("refill not bought: %d points", Util::getPoint());
        leaveUncleared();
        return;
    }
    showBuyLifePopup();
}

void PuzzleScene::showBuyLifePopup()
{
    m_background->removeChildByTag(kTagPopup);
    float s = m_uiScale;
    engine::Sprite* frame = nullptr;
    auto notice = createPopup("popupF.png", frame);
    engine::Size size = frame->getContentSize();
    auto item = Widgets::picture("item_1.png");
    auto text = brown(tr("生命\n购入了"), "Helvetica-Bold", 34 * s);
    float rowWidth = item->getContentSize().width + 20 * s + text->getContentSize().width;
    float left = (size.width - rowWidth) / 2;
    item->setPosition(engine::Point(left + item->getContentSize().width / 2, size.height / 2));
    text->setAnchorPoint(engine::Point(0, 0.5f));
    text->setPosition(engine::Point(left + item->getContentSize().width + 20 * s, size.height / 2));
    frame->addChild(item.get(), 1);
    frame->addChild(text.get(), 1);
    showPopup(notice.get(), kTagBuyLifeNotice, kZStageTitle,
              [this](engine::Node* node) { showBuyLifePopupAfter(node); });
}

void PuzzleScene::showBuyLifePopupAfter(engine::Node* node)
{
    node->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                             engine::CallFuncN::create(this, &PuzzleScene::showBuyLifePopupGone)));
}

void PuzzleScene::showBuyLifePopupGone(engine::Node* node)
{
    slidePopupAway(node, engine::callfuncN_selector(&PuzzleScene::showBuyLifePopupGoneAfter));
}

void PuzzleScene::showBuyLifePopupGoneAfter(engine::Node* node)
{
    node->removeFromParentAndCleanup(true);
    restartStage(SceneTransition::MoveInR);
}
