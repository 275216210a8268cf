// The daily piglet game: once a calendar day, five piglets and five rewards.
#include "Classes/PigletGameScene.h"
#include "Classes/GameColors.h"
#include "Classes/LifeClock.h"
#include "Classes/SceneChange.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Classes/AppPlatform.h"
#include "Classes/ExtrasUi.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PopupLayout.h"
#include "Classes/ServerRequest.h"
#include "Classes/TimeChecker.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "Classes/Wallet.h"
#include "Classes/Widgets.h"
#include "engine/Action.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Touch.h"

namespace {

// Runs a one-pick prize game as a chain of callbacks. init lays out piglets and shuffled rewards
// and asks the server for the time; the answer opens a popup whose closing either reveals the
// guide or leaves. A touch then draws and books the prize, after which the walk, the prize popup,
// the remaining piglets and the end popup follow one another. m_playable decides what closing a
// text popup does, while m_picked and m_chosen stop a second pick. Piglets are numbered from 1 and
// rewards from 0, and both are found again by tag on the background.
const int kPopupDepth = 5;
// The walking animation repeats forever, so it carries a tag by which it can be stopped apart from
// the piglet's other actions.
const int kWalkAction = 77;
const float kLegTime = 1.5f;
const float kOthersTime = 2.0f;

// These texts are only marked here; tr is applied when a popup is opened.
const char* const kOpeningText = trMark("选择1头猪\n获得道具。\n1日1回挑战可能。");
const char* const kPlayedText = trMark("明天再加油吧！\n1日1回挑战可能。");
const char* const kNoTimeText = trMark("通信失败。\n请在信号良好的地方试试");
const char* const kClockText = trMark("手机的时间设定很奇怪哦。\n请正确设置手机的时间。");
const char* const kEndText = trMark("想获得道具？\n明天再来吧！");

engine::Color3B brown() { return GameColors::kCaption; }

// A pattern with one number ignores b. Results longer than 63 characters are cut off by snprintf,
// so this suits short file names only.
std::string format(const char* pattern, int a, int b = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// The life refill has a picture name of its own; item 5, for example, gives "item_button_5.png".
std::string buttonPicture(int item)
{
    return item == Wallet::kLifeItem ? "item_button_1_2.png" : format("item_button_%d.png", item);
}

} // namespace

engine::RefPtr<engine::Scene> PigletGameScene::scene() { return sceneWithLayer<PigletGameScene>(); }

engine::RefPtr<PigletGameScene> PigletGameScene::create() { return createLayer<PigletGameScene>(); }

bool PigletGameScene::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    Util::setShowStoryMap(false);
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    m_scale = win.width / 640 / 1.1f;
    AppPlatform::hideAdView();
    setTouchEnabled(true);

    engine::RefPtr<engine::Sprite> background = ExtrasUi::backgroundFile("bg_daily.png");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background.get(), 0, kTagBackground);
    m_background = background.get();
    ExtrasUi::addTitleBar(this, 4, tr("每日奖励"), 48 * m_scale, 20 * m_scale, kTagReturn, this,
                          static_cast<engine::SEL_MenuHandler>(&PigletGameScene::menuBtnCB));

    // Seeded before makeOffer, since its shuffle and the later draws all take their numbers from
    // lrand48.
    srand48(static_cast<long>(Util::getSystemCurrentTimeSec()));
    makeOffer();

    // Five across, never wider than the window.
    engine::RefPtr<engine::Sprite> sample = Widgets::picture("piglet1_1.png");
    // In a window 640 wide the limit is 630 / 5 = 126, so piglets 120 wide stand 126 apart instead
    // of the 140 they would like. Piglet 3 is in the middle, and d - 3 runs from -2 to 2.
    float pigletStep = std::min(sample->getContentSize().width + 20, (win.width - 10) / kPiglets);
    for (int d = 1; d <= kPiglets; d++) {
        engine::RefPtr<engine::Sprite> piglet = Widgets::picture(format("piglet%d_1.png", d));
        piglet->setPosition(onBackground(engine::Point(win.width / 2 + (d - 3) * pigletStep, 100)));
        m_background->addChild(piglet.get(), 3, kTagPigletBase + d);
    }
    for (int i = 0; i < kPiglets; i++) {
        engine::RefPtr<engine::Sprite> button = Widgets::picture(buttonPicture(m_offer[i]));
        button->setScale(0.5f);
        // The content size ignores the scale of 0.5, so half of it is the width as drawn.
        float step = std::min(button->getContentSize().width / 2 + 20, (win.width - 10) / kPiglets);
        button->setPosition(
            onBackground(engine::Point(win.width / 2 + (i - 2) * step, win.height / 2 + 300 * m_scale)));
        m_background->addChild(button.get(), 2, kTagItemBase + i);
    }
    m_chosen = 0;
    m_target = 0;
    ExtrasUi::playMusic("piglet_Short.mp3");

    // The guide sits at the background's origin, so positions in background space can be used for
    // its children unchanged. It is built after the piglets because each arrow takes its place
    // from one of them.
    engine::RefPtr<engine::Node> guide = engine::Node::create();
    guide->setContentSize(m_background->getContentSize());
    for (int d = 1; d <= kPiglets; d++) {
        engine::Node* piglet = m_background->getChildByTag(kTagPigletBase + d);
        engine::RefPtr<engine::Sprite> arrow = Widgets::picture("arrow_down.png");
        arrow->setScale(0.5f);
        arrow->setPosition(piglet->getPosition().x, piglet->getPosition().y + piglet->getContentSize().height);
        arrow->runAction(engine::RepeatForever::create(engine::Blink::create(1.5f, 2)));
        guide->addChild(arrow.get());
    }
    engine::RefPtr<engine::Label> hint = engine::Label::create(tr("选择1个猪点击！"), "Helvetica-Bold", 40 * m_scale);
    hint->setColor(brown());
    hint->setPosition(onBackground(engine::Point(win.width / 2, win.height / 2)));
    guide->addChild(hint.get());
    // Hidden until popupGone shows it, which happens only when the day's game may be played.
    guide->setVisible(false);
    m_background->addChild(guide.get(), 4, kTagGuide);

    checkServerTime();
    m_picked = false;
    return true;
}

// Converts through the node's own transform, so the background must have been placed before the
// first call.
engine::Point PigletGameScene::onBackground(const engine::Point& window) const
{
    return m_background->convertToNodeSpace(window);
}

// Items 1 to 9, the life refill only while a life is missing, shuffled; item 9 is always among the five shown.
void PigletGameScene::makeOffer()
{
    m_offer.clear();
    for (int item = 1; item <= Wallet::kPointsItem; item++) {
        // With full lives the refill is left out, which leaves eight items, still more than the
        // five shown.
        if (item == Wallet::kLifeItem && Util::getLife() >= LifeClock::kMaxLife) {
            continue;
        }
        m_offer.push_back(item);
    }
    // Fisher-Yates shuffle: each place from the last down to 1 swaps with a random place from 0 up
    // to itself. The unsigned size() - 1 needs a list that is not empty.
    for (size_t i = m_offer.size() - 1; i > 0; i--) {
        size_t j = static_cast<size_t>(lrand48() % static_cast<long>(i + 1));
        std::swap(m_offer[i], m_offer[j]);
    }
    for (int item : m_offer) {
        engine::log("it => %d", item);
    }
    // Reversing moves place p to size - 1 - p. With nine items the places 5 to 8 become 3 to 0,
    // and with eight items 5 to 7 become 2 to 0, so the points item lands among the first five.
    // With more than ten items this would no longer be certain.
    if (std::find(m_offer.begin(), m_offer.begin() + kPiglets, Wallet::kPointsItem) == m_offer.begin() + kPiglets) {
        std::reverse(m_offer.begin(), m_offer.end());
    }
}

void PigletGameScene::checkServerTime()
{
    engine::RefPtr<ModalLayer> waiting = Popup::createLayer();
    PopupLayout layout(Popup::addFrame(waiting, "popupF.png"), m_scale);
    layout.label(tr("通信中..."), "Helvetica-Bold", 25, brown(), layout.centre());
    waiting->setPosition(Popup::centre());
    addChild(waiting.get(), kPopupDepth, kTagWaiting);
    // The request may be answered late, so the callback holds a reference that keeps this layer
    // alive until then.
    engine::RefPtr<PigletGameScene> keep(this);
    ServerRequest::send(ServerRequest::kGetTime, {}, ServerRequest::kTagCheckTime, this,
                        [keep](engine::HttpClient* client, engine::HttpResponse* response) {
                            keep->checkServerTimeCB(client, response);
                        });
}

void PigletGameScene::checkServerTimeCB(engine::HttpClient*, engine::HttpResponse* response)
{
    if (engine::Node* waiting = getChildByTag(kTagWaiting)) {
        waiting->removeFromParentAndCleanup(true);
    }
    // An answer that comes after the player has left opens no popup.
    if (!response || m_leaving) {
        return;
    }
    std::string body = ServerRequest::logResponse(response);
    TimeChecker::Result result = TimeChecker::compareServerTime(response);
    if (result.outcome == TimeChecker::Outcome::Unavailable || body == "-999") {
        // A server in maintenance has no time to give either.
        showTimerError(1);
    } else if (result.outcome == TimeChecker::Outcome::ClockWrong) {
        engine::log("Time ERROR!! past min %d", result.pastMinutes);
        showTimerError(2);
    } else {
        engine::log("Time OK!! past min %d", result.pastMinutes);
        showTutorial();
    }
}

// Shared by the opening, error and end texts. Touching the popup leads to popupGone, which finds
// out from m_playable what comes next, so callers set that flag before they call this.
void PigletGameScene::addPopup(const std::string& text, bool leftAligned)
{
    engine::RefPtr<ModalLayer> layer = Popup::createLayer();
    PopupLayout layout(Popup::addFrame(layer, "popupA.png"), m_scale);
    engine::RefPtr<engine::Sprite> face = Widgets::picture("menu_ojisan.png");
    const float faceHeight = face->getContentSize().height;
    layout.add(face, engine::Point(layout.fromCentreX(), layout.belowTop(faceHeight, 20)));
    // Wrapped well inside the frame's dashed border, so a left-aligned line does not run along it.
    engine::RefPtr<engine::Label> label = engine::Label::create(
        text, "Helvetica-Bold", layout.points(34), engine::Size(layout.size().width - layout.points(140), 0),
        leftAligned ? engine::TextAlignment::Left : engine::TextAlignment::Center);
    label->setColor(brown());
    // In the middle of the room under the face.
    layout.add(label, engine::Point(layout.fromCentreX(), (layout.size().height - faceHeight - layout.points(20)) / 2));
    layer->setTouchCB(this, &PigletGameScene::popupGone);
    addChild(layer.get(), kPopupDepth, kTagPopup);
    Popup::slideIn(layer);
}

void PigletGameScene::showTimerError(int kind)
{
    // With this flag off, closing the error popup leaves the scene.
    m_playable = false;
    addPopup(tr(kind == 2 ? kClockText : kNoTimeText), true);
}

// Only now, with the server's clock behind the device's, is the calendar date believed.
void PigletGameScene::showTutorial()
{
    // One answer settles both the text shown and whether closing the popup starts the game or
    // leaves.
    m_playable = Util::isPigletCheck();
    addPopup(tr(m_playable ? kOpeningText : kPlayedText), false);
}

void PigletGameScene::popupGone(engine::Node* node)
{
    auto* layer = dynamic_cast<ModalLayer*>(node);
    if (!layer || layer->getTag() != kTagPopup) {
        return;
    }
    engine::log("popup gone!!");
    // Dropping the tag and the callback makes a second touch during the slide-out fail the check
    // above, so the closing step runs once.
    layer->setTag(engine::Node::kInvalidTag);
    layer->setTouchCB(nullptr, nullptr);
    engine::RefPtr<PigletGameScene> keep(this);
    Popup::slideOut(layer, [keep] {
        if (keep->m_playable) {
            // The guide may already have been removed by onTouchBegan, hence the check.
            if (engine::Node* guide = keep->m_background->getChildByTag(kTagGuide)) {
                guide->setVisible(true);
            }
        } else {
            keep->leave();
        }
    });
}

void PigletGameScene::menuBtnCB(engine::Ref* sender)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || node->getTag() != kTagReturn || m_leaving) {
        return;
    }
    ExtrasUi::playClick();
    leave();
}

void PigletGameScene::leave()
{
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    // The ad view hidden in init comes back here only for windows up to 960 high; a window of 1136
    // leaves without it.
    if (engine::Director::getInstance()->getWinSize().height <= 960) {
        AppPlatform::showAdView();
    }
    ExtrasUi::blockInput(this, kPopupDepth);
    ExtrasUi::stopMusic();
    ExtrasUi::returnToMap();
}

engine::Node* PigletGameScene::pigletAt(const engine::Point& point) const
{
    // Bounding boxes are given in the parent's space, so the touch is first brought into that of
    // the background. Where two boxes overlap, the piglet with the lower number wins.
    engine::Point local = m_background->convertToNodeSpace(point);
    for (int d = 1; d <= kPiglets; d++) {
        engine::Node* piglet = m_background->getChildByTag(kTagPigletBase + d);
        if (piglet && piglet->getBoundingBox().containsPoint(local)) {
            return piglet;
        }
    }
    return nullptr;
}

bool PigletGameScene::onTouchBegan(engine::Touch* touch)
{
    // A touch counts only once the clock and date checks have passed, and not after a prize has
    // been booked or the scene is being left.
    if (!m_playable || m_chosen != 0 || m_picked || m_leaving) {
        return false;
    }
    engine::Node* piglet = pigletAt(touch->getLocation());
    if (!piglet) {
        return false;
    }
    ExtrasUi::playClick();
    if (engine::Node* guide = m_background->getChildByTag(kTagGuide)) {
        guide->removeFromParentAndCleanup(true);
    }
    // Kept apart from m_chosen, which is set only when the prize has been booked. Taking off the
    // base gives 1 to 5, so 0 can mean no piglet.
    m_touched = piglet->getTag() - kTagPigletBase;
    return true;
}

void PigletGameScene::onTouchEnded(engine::Touch*)
{
    if (m_picked || m_touched == 0) {
        return;
    }
    // The draw depends neither on the piglet touched nor on where the finger is lifted: it picks
    // one of the five shown places, 0 to 4.
    int target = static_cast<int>(lrand48() % kPiglets);
    int item = m_offer[target];
    engine::log("target=>%d, itemNo=>%d", target, item);
    // The prize and the day are booked together before anything moves: stopping the game now changes nothing, and
    // a prize that could not be stored is not shown as won.
    if (!Wallet::bookPigletPrize(item)) {
        return;
    }
    m_picked = true;
    m_target = target;
    m_chosen = m_touched;

    engine::Node* piglet = m_background->getChildByTag(kTagPigletBase + m_chosen);
    walk(piglet, m_chosen);
    engine::Point start = piglet->getPosition();
    engine::Size size = piglet->getContentSize();
    float width = m_background->getContentSize().width;
    engine::Point leftEdge = m_background->convertToNodeSpace(engine::Point(0, 0));
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    engine::Point rightEdge = m_background->convertToNodeSpace(engine::Point(win.width, win.height));
    // legs holds plain pointers for createWithVector, while keep owns the actions until the
    // sequence has been made.
    std::vector<engine::FiniteTimeAction*> legs;
    std::vector<engine::RefPtr<engine::FiniteTimeAction>> keep;
    // Four legs climb one piglet height each and swing one width left or right of the start. As x
    // is measured from the start and not from the last leg, the path cannot drift away sideways.
    for (int k = 1; k <= 4; k++) {
        float x = start.x + (lrand48() % 2 == 0 ? -size.width : size.width);
        // The piglet's side plus a margin of 10 must stay inside. With a width of 100, a start at
        // 150 and the edge at 0, going left gives 50 - 50 - 10 = -10, so it turns right to 250.
        if (x - size.width / 2 - 10 <= leftEdge.x) {
            x = start.x + size.width;
        } else if (x + size.width / 2 + 10 >= std::min(width, rightEdge.x)) {
            x = start.x - size.width;
        }
        keep.push_back(engine::MoveTo::create(kLegTime, engine::Point(x, start.y + k * size.height)));
        legs.push_back(keep.back().get());
    }
    // The fifth leg ends half a piglet height below the centre of the prize, which makes the whole
    // walk 5 * 1.5 = 7.5 seconds. pigletMoveAfter follows as the last step of the sequence.
    engine::Node* won = m_background->getChildByTag(kTagItemBase + m_target);
    keep.push_back(
        engine::MoveTo::create(kLegTime, engine::Point(won->getPosition().x, won->getPosition().y - size.height / 2)));
    legs.push_back(keep.back().get());
    keep.push_back(engine::CallFunc::create(this, &PigletGameScene::pigletMoveAfter));
    legs.push_back(keep.back().get());
    piglet->runAction(engine::Sequence::createWithVector(legs));
}

void PigletGameScene::walk(engine::Node* piglet, int kind)
{
    std::vector<engine::SpriteFrame*> frames;
    // Pictures 2 and 3 are the steps and picture 1 is the standing pose. At 0.375 seconds each,
    // one leg of 1.5 seconds shows two full cycles.
    for (int f = 2; f <= 3; f++) {
        if (engine::SpriteFrame* frame =
                engine::SpriteFrameCache::getInstance()->spriteFrameByName(format("piglet%d_%d.png", kind, f))) {
            frames.push_back(frame);
        }
    }
    // Without step pictures the piglet still travels, only without moving its feet.
    if (frames.empty()) {
        return;
    }
    engine::RefPtr<engine::Animation> animation = engine::Animation::createWithSpriteFrames(frames, 0.375f);
    engine::RefPtr<engine::Action> walking = engine::RepeatForever::create(engine::Animate::create(animation));
    walking->setTag(kWalkAction);
    piglet->runAction(walking);
}

void PigletGameScene::pigletMoveAfter()
{
    auto* piglet = dynamic_cast<engine::Sprite*>(m_background->getChildByTag(kTagPigletBase + m_chosen));
    piglet->stopActionByTag(kWalkAction);
    // Stopping the animation leaves its latest step picture on show, so the standing one is put
    // back.
    if (engine::SpriteFrame* still =
            engine::SpriteFrameCache::getInstance()->spriteFrameByName(format("piglet%d_1.png", m_chosen))) {
        piglet->setDisplayFrame(still);
    }
    engine::Node* won = m_background->getChildByTag(kTagItemBase + m_target);
    // The prize lifts for half a second before itemMoveAfter opens its popup.
    won->runAction(engine::Sequence::create(engine::MoveBy::create(0.5f, engine::Point(0, 50 * m_scale)),
                                            engine::CallFunc::create(this, &PigletGameScene::itemMoveAfter)));
}

// Only shows the prize, which onTouchEnded has already booked. This popup gets no touch callback
// and closes by itself through showGetItemPopupAfter.
void PigletGameScene::itemMoveAfter()
{
    int item = m_offer[m_target];
    std::string name;
    int price = 0;
    std::string detail;
    Util::getItemInfo(item, &name, &price, &detail);
    engine::RefPtr<ModalLayer> layer = Popup::createLayer();
    PopupLayout layout(Popup::addFrame(layer, "popupA.png"), m_scale);
    layout.add(Widgets::picture(item == Wallet::kLifeItem ? "item_1_2.png" : format("item_%d.png", item)),
               layout.at(0.62f));
    // The life refill is announced by a fixed text instead of its item name.
    engine::RefPtr<engine::Label> text =
        engine::Label::create(trf("%s\n获得了！", item == Wallet::kLifeItem ? tr("生命MAX") : name.c_str()),
                              "Helvetica", layout.points(30), engine::Size(), engine::TextAlignment::Center);
    text->setColor(brown());
    layout.add(text, layout.at(0.28f));
    addChild(layer.get(), kPopupDepth, kTagPopup);
    engine::RefPtr<PigletGameScene> keep(this);
    Popup::slideIn(layer, [keep] { keep->showGetItemPopupAfter(); });
}

void PigletGameScene::showGetItemPopupAfter()
{
    // The popup stays for 1.5 seconds, counted from the end of its slide-in.
    runAction(engine::Sequence::create(engine::DelayTime::create(1.5f),
                                       engine::CallFunc::create(this, &PigletGameScene::showGetItemPopupGone)));
}

void PigletGameScene::showGetItemPopupGone()
{
    engine::Node* popup = getChildByTag(kTagPopup);
    if (!popup) {
        return;
    }
    // Clears the tag so that the end popup, which uses the same one, cannot be confused with this
    // popup while it slides out.
    popup->setTag(engine::Node::kInvalidTag);
    engine::RefPtr<PigletGameScene> keep(this);
    Popup::slideOut(popup, [keep] { keep->showGetItemPopupGoneAfter(); });
}

void PigletGameScene::showGetItemPopupGoneAfter()
{
    // Collects the four piglets that were not chosen and shuffles them, so that which one walks to
    // which reward is left to chance.
    std::vector<int> others;
    for (int d = 1; d <= kPiglets; d++) {
        if (d != m_chosen) {
            others.push_back(d);
        }
    }
    for (size_t i = others.size() - 1; i > 0; i--) {
        std::swap(others[i], others[static_cast<size_t>(lrand48() % static_cast<long>(i + 1))]);
    }
    size_t next = 0;
    // One reward is skipped just as one piglet was, so next runs from 0 to 3 and stays inside the
    // list. If piglet 2 won reward 0, piglets 1, 3, 4 and 5 share rewards 1 to 4.
    for (int i = 0; i < kPiglets; i++) {
        if (i == m_target) {
            continue;
        }
        engine::Node* piglet = m_background->getChildByTag(kTagPigletBase + others[next++]);
        engine::Node* button = m_background->getChildByTag(kTagItemBase + i);
        walk(piglet, piglet->getTag() - kTagPigletBase);
        engine::Point to(button->getPosition().x, button->getPosition().y - piglet->getContentSize().height / 2);
        piglet->runAction(
            engine::Sequence::create(engine::MoveTo::create(kOthersTime, to),
                                     engine::CallFuncN::create(this, &PigletGameScene::other_pigletMoveAfter)));
    }
}

void PigletGameScene::other_pigletMoveAfter(engine::Node* node)
{
    auto* piglet = dynamic_cast<engine::Sprite*>(node);
    if (!piglet) {
        return;
    }
    piglet->stopActionByTag(kWalkAction);
    int kind = piglet->getTag() - kTagPigletBase;
    if (engine::SpriteFrame* still =
            engine::SpriteFrameCache::getInstance()->spriteFrameByName(format("piglet%d_1.png", kind))) {
        piglet->setDisplayFrame(still);
    }
    // The four piglets arrive after the same two seconds and each calls this method; the flag lets
    // the first one alone schedule the end popup, one second later.
    if (!m_endShown) {
        m_endShown = true;
        scheduleOnce(&PigletGameScene::showEndPopup, 1.0f);
    }
}

void PigletGameScene::showEndPopup(float)
{
    // The game is over, so closing this popup has to lead popupGone to leave rather than to the
    // guide.
    m_playable = false;
    addPopup(tr(kEndText), false);
}
