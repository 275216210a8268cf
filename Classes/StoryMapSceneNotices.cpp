// The story map's timers, checks and notices: the lives countdown, the server clock check, the special-item notices
// and the two map tutorials.
#include "Classes/GameColors.h"
#include "Classes/StoryMapScene.h"

#include <cstdio>
#include <utility>

#include "Classes/ClearItem.h"
#include "Classes/LifeClock.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PopupLayout.h"
#include "Classes/ServerRequest.h"
#include "Classes/StageInfo.h"
#include "Classes/TimeChecker.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "Classes/Widgets.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

namespace {

const engine::Color3B& kBrown = GameColors::kCaption;
constexpr float kTutorialSlideTime = 0.3f;

// A brown caption of `design` points on the frame, boxed to `width` when one is given.
engine::Label* addText(const PopupLayout& layout, const std::string& text, float design, const engine::Point& at,
                       const char* font = "Helvetica-Bold", float width = 0,
                       engine::TextAlignment align = engine::TextAlignment::Center)
{
    // Only the font size is scaled here; a given width must already be in screen units. The box
    // height of 0 leaves the label free to take as many lines as the text needs.
    engine::RefPtr<engine::Label> label = width > 0
        ? engine::Label::create(text, font, layout.points(design), engine::Size(width, 0), align)
        : engine::Label::create(text, font, layout.points(design));
    label->setColor(kBrown);
    return layout.add(label, at, 1);
}

// Indexed by tutorial number less one; showTutorial passes the chosen text through tr() when it is
// displayed.
const char* const kTutorialTexts[2] = {
    trMark("根据关卡，通过目标分数后可以获得战利品。\n粉色的关卡是标志。\n收集成功可以从图鉴确认哦。"),
    trMark("全猪模式可以游玩了哦！"),
};

} // namespace

// The waiting popups are handled before the clock check can end the call. A time error comes up
// just when the clock has not been accepted, so behind that return it would never be shown.
void StoryMapScene::countdown(float)
{
    if (m_pendingTimeError != 0 && !getChildByTag(kTagPopup)) {
        showTimeError(m_pendingTimeError);
    }
    // The stage popup waits until both the time error and any other popup are gone. The number is
    // cleared before the call, so a value the call itself might store is not wiped out afterwards.
    if (m_pendingStagePopup != 0 && !getChildByTag(kTagTimeError) && !getChildByTag(kTagPopup)) {
        showStagePopup(std::exchange(m_pendingStagePopup, 0));
    }
    // This starts out true and only an OK answer clears it, so no lives are credited on an
    // unchecked clock.
    if (m_timeCheckPending) {
        return;
    }
    LifeClock::MapTick tick = LifeClock::runMapTick();
    // An empty text means there is nothing to update on the bars in this second, neither the timer
    // nor the count.
    if (tick.timerText.empty()) {
        return;
    }
    if (tick.lifeGained) {
        setLifeCountText(tick.life);
        removeLifePlus();
    }
    setTimerText(tick.timerText);
}

void StoryMapScene::setTimerText(const std::string& text)
{
    engine::Node* bar = getChildByTag(kTagBottomBar);
    if (auto* label = bar ? dynamic_cast<engine::Label*>(bar->getChildByTag(kTagRecoveryTimer)) : nullptr) {
        label->setString(text);
    }
}

void StoryMapScene::setLifeCountText(int life)
{
    engine::Node* bar = getChildByTag(kTagBottomBar);
    if (auto* label = bar ? dynamic_cast<engine::Label*>(bar->getChildByTag(kTagLifeCount)) : nullptr) {
        label->setString(std::to_string(life));
    }
}

// The refill is for a player with no life left: once a life is there, the offer goes.
void StoryMapScene::removeLifePlus()
{
    engine::Node* bar = getChildByTag(kTagBottomBar);
    engine::Node* lifeBar = bar ? bar->getChildByTag(kTagLifeBar) : nullptr;
    if (lifeBar) {
        lifeBar->removeChildByTag(kTagLifeMenu);
    }
}

void StoryMapScene::checkServerTime()
{
    ServerRequest::send(
        ServerRequest::kGetTime, {}, ServerRequest::kTagCheckTime, this,
        [this](engine::HttpClient* client, engine::HttpResponse* response) { checkServerTimeCB(client, response); });
}

// Only an OK answer sets the countdown going. The other two outcomes leave the check pending and
// tell the player why. OK also drops a notice that was still waiting for a popup to close, as it
// no longer applies.
void StoryMapScene::checkServerTimeCB(engine::HttpClient*, engine::HttpResponse* response)
{
    std::string body = ServerRequest::logResponse(response);
    TimeChecker::Result result = TimeChecker::compareServerTime(response);
    switch (result.outcome) {
    case TimeChecker::Outcome::Unavailable:
        showTimeError(1);
        break;
    case TimeChecker::Outcome::ClockWrong:
        engine::log("server time=>%s", body.c_str());
        engine::log("Time ERROR!! past min %d", result.pastMinutes);
        showTimeError(2);
        break;
    case TimeChecker::Outcome::OK:
        engine::log("server time=>%s", body.c_str());
        engine::log("Time OK!! past min %d", result.pastMinutes);
        m_timeErrorShown = false;
        m_timeCheckPending = false;
        m_pendingTimeError = 0;
        break;
    }
}

// The shown flag is set only when the notice really opens. One put off behind another popup is
// therefore not counted as shown, and countdown can call again with the stored kind. If a second
// error arrives meanwhile, its kind replaces the first.
void StoryMapScene::showTimeError(int kind)
{
    if (m_timeErrorShown) {
        return;
    }
    // One popup at a time, in order: a notice or popup already up is read first, the map's timer brings this after.
    if (getChildByTag(kTagPopup)) {
        m_pendingTimeError = kind;
        return;
    }
    m_pendingTimeError = 0;
    m_timeErrorShown = true;
    PopupLayout layout(openPopup("popupF.png", kTagTimeError, kZTimeError), m_scale);
    const char* first = kind == 2 ? tr("手机时间没有设置正确。") : tr("没能从服务器取得时间\n请在信号良好的地方再试试");
    addText(layout, first, 28, engine::Point(layout.fromCentreX(), layout.atHeight(0.62f)));
    addText(layout, tr("(生命恢复计时不运作)"), 24, engine::Point(layout.fromCentreX(), layout.atHeight(0.22f)));
    // Its own tag: a tap takes exactly this popup away, never a notice that is still to lead on.
    static_cast<ModalLayer*>(layout.frame()->getParent())->setIsTouchEnd(true);
}

// Each call scans from world 1, area 1 and opens at most one notice. Closing that notice calls
// this again through removeSpItemPopupForRecover, until a scan finds nothing. For the chain to
// move on, checkGetSPItem must answer 0 for an area already shown.
void StoryMapScene::checkSPItem()
{
    for (int world = 1; world <= 4; world++) {
        for (int area = 1; area <= 9; area++) {
            // An area is asked about through its first stage; where there is no such stage, the
            // area is passed over.
            engine::RefPtr<StageInfo> first = Util::getStageInfo(world, area, 1);
            if (first && Util::checkGetSPItem(first->getNo()) != 0) {
                showSPItemMessage(world, area, true);
                return;
            }
        }
    }
}

// Without an item record the notice still opens, with just the ribbon and the area's name, and it
// closes the same way, so the sequence behind it is not held up.
void StoryMapScene::showSPItemMessage(int world, int area, bool forRecover)
{
    engine::RefPtr<ClearItem> item = Util::getSpecialItemInfo(world, area);
    PopupLayout layout(openPopup("popupA.png"), m_scale);
    layout.add(Widgets::picture("ribbon_getlimitpig.png"), engine::Point(layout.fromCentreX(), layout.fromTop(10)), 2);
    addText(layout, Util::getAreaName(world, area), 40, engine::Point(layout.fromCentreX(), layout.fromTop(110)));
    if (item) {
        char picture[32];
        // The number is padded to two digits: item 7 gives lmt_pig07_2.png.
        std::snprintf(picture, sizeof picture, "lmt_pig%02d_2.png", item->getItemNo());
        engine::Sprite* pig =
            layout.add(Widgets::picture(picture), engine::Point(layout.fromCentreX(), layout.fromCentreY(-10)), 1);
        // The name's middle 40 under the picture, where it reads as the picture's caption.
        addText(layout, item->getName(), 40, engine::Point(layout.fromCentreX(), layout.below(pig, 0, 40)),
                "Helvetica");
    }
    auto* layer = static_cast<ModalLayer*>(layout.frame()->getParent());
    // The two handlers differ only in what follows the notice: another scan for pending items, or
    // the rest of showNewStage.
    if (forRecover) {
        layer->setTouchCB(this, &StoryMapScene::onSpItemTouchedForRecover);
    } else {
        layer->setTouchCB(this, &StoryMapScene::onSpItemTouched);
    }
}

void StoryMapScene::onSpItemTouched(engine::Node*) { showClearItemPopupGone(); }

void StoryMapScene::onSpItemTouchedForRecover(engine::Node*) { showClearItemPopupGoneForRecover(); }

void StoryMapScene::showClearItemPopupGone()
{
    // The closing is done by closePopup, so null is passed on: removeSpItemPopup then skips
    // removePopup and just carries on with the sequence.
    closePopup([this] { removeSpItemPopup(nullptr); });
}

void StoryMapScene::showClearItemPopupGoneForRecover()
{
    closePopup([this] { removeSpItemPopupForRecover(nullptr); });
}

void StoryMapScene::removeSpItemPopup(engine::Node* node)
{
    if (node) {
        removePopup(node);
    }
    // The walk to the new stage was put off for this notice. Entering again with the same number
    // lets showNewStage go on to whatever comes next.
    showNewStage(m_newStage);
}

void StoryMapScene::removeSpItemPopupForRecover(engine::Node* node)
{
    if (node) {
        removePopup(node);
    }
    checkSPItem();
}

void StoryMapScene::showTutorial(int n)
{
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Stored and flushed before the popup opens, so a tutorial counts as shown even if the app is
    // closed while it is still up.
    store->setIntegerForKey(n == 1 ? "tutorial1" : "tutorial2", n);
    store->flush();

    PopupLayout layout(openPopup("popupA.png"), m_scale);
    // Placed at the origin for now, because its final height depends on how tall the text turns
    // out.
    engine::Sprite* face = layout.add(Widgets::picture("menu_ojisan.png"), engine::Point(), 1);
    engine::Label* text =
        addText(layout, tr(kTutorialTexts[n == 1 ? 0 : 1]), 30, engine::Point(layout.fromCentreX(), 0),
                "Helvetica-Bold", layout.size().width - layout.points(80), engine::TextAlignment::Left);
    // The face and the text stand together in the middle of the frame, however short the text.
    const float gap = layout.points(30);
    float faceHeight = face->getContentSize().height;
    // This is the upper edge of face, gap and text centred as one block. In a frame 600 high, with
    // a face of 100, a gap of 30 and a text of 170, it is (600 + 300) / 2 = 450; the block reaches
    // down to 150, leaving 150 free above and below.
    float top = (layout.size().height + faceHeight + gap + text->getContentSize().height) / 2;
    face->setPosition(layout.fromCentreX(), top - faceHeight / 2);
    // Anchored at its top edge, the text hangs down from the gap whatever its number of lines.
    text->setAnchorPoint(engine::Point(0.5f, 1));
    text->setPosition(layout.fromCentreX(), top - faceHeight - gap);

    engine::RefPtr<engine::MenuItemSprite> close =
        Popup::button("close_btn.png", kBtnTutorialClose, this,
                      static_cast<engine::SEL_MenuHandler>(&StoryMapScene::menuBtnCB), "_select");
    layout.button(static_cast<ModalLayer*>(layout.frame()->getParent()), close,
                  engine::Point(layout.fromRight(10), layout.fromTop(10)));
}

void StoryMapScene::closeTutorial()
{
    engine::Node* popup = getChildByTag(kTagPopup);
    if (!popup) {
        return;
    }
    // Locked before the slide starts, so a second tap on the button during the slide cannot run
    // the closing steps twice.
    lockPopup(popup);
    Popup::Path path = Popup::onScreen(popup);
    path.time = kTutorialSlideTime;
    Popup::slideOut(popup, path, [this] {
        // With a stage set, the tutorial was part of showNewStage's sequence, which resumes here
        // once the slide is over. At 0 there is no stage to go on to.
        if (m_newStage > 0) {
            showNewStage(m_newStage);
        }
    });
}
