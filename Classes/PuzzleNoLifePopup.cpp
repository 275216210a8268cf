// The out-of-lives popup: its countdown, the refill bought for points, and the notice before the stage again.
#include "Classes/PuzzleNoLifePopup.h"

#include <algorithm>
#include <string>

#include "Classes/GameColors.h"
#include "Classes/LifeClock.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PopupLayout.h"
#include "Classes/PuzzleGameOverPopups.h"
#include "Classes/PuzzleScene.h"
#include "Classes/PuzzleStageEndHost.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "Classes/Wallet.h"
#include "Classes/Widgets.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace {
const engine::Color3B& kBrown = GameColors::kCaption;
const engine::Color3B& kRed = GameColors::kWarning;
const engine::Point kCentred(0.5f, 0.5f);
const engine::Point kLeft(0, 0.5f);
const engine::Point kRight(1, 0.5f);
} // namespace

// Item 1 is the life refill. Its price is read afresh on every call and its name and detail are
// dropped, so the check on the button and the purchase after the slide each use the price of that
// moment, not the one the popup printed.
int PuzzleNoLifePopup::refillPrice() const
{
    std::string name, detail;
    int price = 0;
    Util::getItemInfo(1, &name, &price, &detail);
    return price;
}

void PuzzleNoLifePopup::show()
{
    // Paired with close(), which sets this back to false and stops the timer started below. A new
    // way out of the popup has to go through close() as well.
    Util::setShowStoryMap(true);
    std::string name, detail;
    int price = 0;
    Util::getItemInfo(1, &name, &price, &detail);
    engine::Sprite* frame = nullptr;
    // createPopup hands back the frame through its second argument, and the layout below measures
    // from that frame. The frame's tag is what tick() later finds it by.
    auto popup = m_host.createPopup("popupD.png", frame, kTagNoLifeFrame);
    PopupLayout layout(frame, m_host.popupScale());
    float s = layout.scale();
    layout.label(tr("生命没有了哦。"), "Helvetica-Bold", 33, kBrown,
                 engine::Point(layout.fromCentreX(), layout.fromTop(60)), kCentred, 1);
    // From here y is a cursor that moves down the frame. Each section starts at the y the one
    // before left, so a taller section pushes the later ones down.
    float y = addCountdown(frame);
    y = PuzzleGameOverPopups::addRule(frame, y, 10 * s);
    auto item = Widgets::picture("item_1.png");
    // The picture is placed by its centre, so y drops half its height before placing it and the
    // other half, plus a gap of 10 units, afterwards.
    y -= item->getContentSize().height / 2;
    layout.add(item, engine::Point(layout.fromCentreX() - 80 * s, y), 1);
    layout.label(name, "Helvetica-Bold", 35, kBrown, engine::Point(layout.fromRight(80), y + 18 * s), kRight, 1);
    layout.label(std::to_string(price) + "pt", "Helvetica-Bold", 30, kRed,
                 engine::Point(layout.fromRight(80), y - 20 * s), kRight, 1);
    y -= item->getContentSize().height / 2 + 10 * s;
    y = PuzzleGameOverPopups::addRule(frame, y, 25 * s);
    layout.label(trf("%s买来继续吗？", name.c_str()), "Helvetica-Bold", 35, kBrown,
                 engine::Point(layout.fromCentreX(), y), kCentred, 1);
    addBalance(frame, y - 42 * s, price);

    auto yes = m_host.stageEndButton("popup_button_yes.png", kTagLifeRefill, "_");
    auto no = m_host.stageEndButton("popup_button_no.png", kTagLifeGiveUp, "_");
    layout.buttons(popup.get(), {yes.get(), no.get()}, engine::Point(layout.fromCentreX(), 40 * s + 30 * s),
                   Popup::kButtonGap);
    m_host.runLifeTimer(true);
    m_host.showPopup(popup.get(), kTagNoLifePopup, PuzzleScene::kZPopup, {});
}

// Returns the y at which the next section may start, 15 units under the taller of the two
// pictures. With a bar 40 high and a no-life picture 60 high at scale 1, that is barY - 30 - 15 =
// barY - 45.
float PuzzleNoLifePopup::addCountdown(engine::Node* frame)
{
    PopupLayout layout(frame, m_host.popupScale());
    float s = layout.scale();
    auto* until = layout.label(tr("离生命恢复还有"), "Helvetica-Bold", 30, kBrown,
                               engine::Point(layout.fromLeft(200), layout.fromTop(120)), kCentred, 1);
    auto bar = Widgets::picture("lifebar.png");
    float barY =
        until->getPosition().y - until->getContentSize().height / 2 - 10 * s - bar->getContentSize().height / 2;
    layout.add(bar, engine::Point(200 * s, barY), 1);
    // A remaining time below zero is shown as zero. tick() replaces this first text as the seconds
    // pass.
    auto* countdown = layout.label(LifeClock::formatRemain(std::max(Util::getRemainTime(), 0)), "Helvetica", 25, kBrown,
                                   engine::Point(200 * s + 20 * s, barY), kCentred, 2);
    // tick() looks for this tag among the direct children of the frame, so the label must not move
    // into a nested node.
    countdown->setTag(kTagLifeCountdown);
    auto noLife = Widgets::picture("nolife.png");
    layout.add(noLife, engine::Point(layout.fromRight(60) - noLife->getContentSize().width / 2, barY), 1);
    return barY - std::max(bar->getContentSize().height, noLife->getContentSize().height) / 2 - 15 * s;
}

// The y passed in is the centre of the first line, and the balance stands 42 units below it. The
// balance is read once here, and nothing in this class refreshes it while the popup is up.
void PuzzleNoLifePopup::addBalance(engine::Node* frame, float y, int price)
{
    PopupLayout layout(frame, m_host.popupScale());
    float s = layout.scale();
    layout.label(trf("(%dpt消费了。)", price), "Helvetica-Bold", 30, kBrown, engine::Point(layout.fromCentreX(), y),
                 kCentred, 1);
    y -= 42 * s;
    layout.label(tr("现在的点数 【"), "Helvetica-Bold", 30, kBrown, engine::Point(layout.fromLeft(60), y), kLeft, 1);
    auto* balance = layout.label(trf("%dpt】", Util::getPoint()), "Helvetica-Bold", 30, kRed,
                                 engine::Point(layout.fromRight(60), y), kRight, 1);
    balance->setTag(PuzzleScene::kTagPointsLabel);
}

// Ends the popup's state but leaves its node alone: tick() removes the node at once, while the
// buttons let it slide away first. Because the timer stops here, before the slide, the countdown
// does not run on under a leaving popup.
void PuzzleNoLifePopup::close()
{
    m_host.runLifeTimer(false);
    // Leaving the popup ends the back-to-title rule of the background it set.
    Util::setShowStoryMap(false);
}

// Any step other than Countdown is taken as a life having come back. In that case the popup's
// state is closed and the host told even if the popup node is already gone, whereas a countdown
// text without its label is simply skipped.
void PuzzleNoLifePopup::tick()
{
    LifeClock::PopupTick tick = LifeClock::runPopupTick();
    engine::Node* popup = m_host.popupParent()->getChildByTag(kTagNoLifePopup);
    if (tick.step == LifeClock::PopupTick::Step::Countdown) {
        engine::Node* frame = popup ? popup->getChildByTag(kTagNoLifeFrame) : nullptr;
        auto* label = frame ? dynamic_cast<engine::Label*>(frame->getChildByTag(kTagLifeCountdown)) : nullptr;
        if (label) {
            label->setString(tick.timerText);
        }
        return;
    }
    close();
    if (popup) {
        popup->removeFromParentAndCleanup(true);
    }
    m_host.showLifeReturned();
}

// With no popup on the parent a press does nothing. Any tag but kTagLifeGiveUp counts as the
// refill.
void PuzzleNoLifePopup::buttonPressed(int tag)
{
    engine::Node* popup = m_host.popupParent()->getChildByTag(kTagNoLifePopup);
    if (!popup) {
        return;
    }
    if (tag == kTagLifeGiveUp) {
        close();
        // The stage is left only once the slide has ended and the node is removed.
        m_host.slidePopupAway(popup, [this](engine::Node* node) {
            node->removeFromParentAndCleanup(true);
            m_host.leaveUncleared();
        });
        return;
    }
    // With a price of 100, a balance of 99 leaves the popup open and its countdown running, while
    // exactly 100 goes on to the purchase.
    if (Util::getPoint() < refillPrice()) {
        engine::log("refill: %d points, %d needed", Util::getPoint(), refillPrice());
        return;
    }
    close();
    m_host.slidePopupAway(popup, [this](engine::Node* node) { buyAfterSlide(node); });
}

// The balance check in buttonPressed only decides whether to slide. Wallet has the final word
// here, and since the popup is already gone, any result but Bought leaves the stage instead of
// offering the choice again.
void PuzzleNoLifePopup::buyAfterSlide(engine::Node* popup)
{
    popup->removeFromParentAndCleanup(true);
    // The points and the lives they buy are one change: a stop at any moment keeps both or neither.
    if (Wallet::buyLives(refillPrice()) != Wallet::Purchase::Bought) {
        engine::log("refill not bought: %d points", Util::getPoint());
        m_host.leaveUncleared();
        return;
    }
    showBought();
}

// First link of a chain in which each step starts the next: the notice arrives, boughtShown waits,
// boughtGone slides it out, and boughtGoneAfter removes it and retries the stage. A step that
// fails to call on would leave the player on the notice.
void PuzzleNoLifePopup::showBought()
{
    m_host.popupParent()->removeChildByTag(PuzzleScene::kTagPopup);
    engine::Sprite* frame = nullptr;
    auto notice = m_host.createPopup("popupF.png", frame, -1);
    PopupLayout layout(frame, m_host.popupScale());
    auto item = Widgets::picture("item_1.png");
    auto text = Widgets::label(tr("生命\n购入了"), "Helvetica-Bold", layout.points(34), kBrown);
    text->setAnchorPoint(kLeft);
    layout.mixedRow({item.get(), text.get()}, 20, layout.size().height / 2, 1);
    m_host.showPopup(notice.get(), kTagBuyLifeNotice, kZNotice, [this](engine::Node* node) { boughtShown(node); });
}

void PuzzleNoLifePopup::boughtShown(engine::Node* notice)
{
    notice->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                               engine::CallFuncN::create(this, &PuzzleNoLifePopup::boughtGone)));
}

void PuzzleNoLifePopup::boughtGone(engine::Node* notice)
{
    m_host.slidePopupAway(notice, [this](engine::Node* node) { boughtGoneAfter(node); });
}

// Comes last so that the notice is off its parent before the host starts the stage again.
void PuzzleNoLifePopup::boughtGoneAfter(engine::Node* notice)
{
    notice->removeFromParentAndCleanup(true);
    m_host.retryStage();
}
