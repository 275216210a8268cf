// The story map's popups: the stage popup that starts a stage, and the buy and result popups of the life refill.
#include "Classes/GameColors.h"
#include "Classes/StoryMapScene.h"

#include <algorithm>
#include <cstdio>

#include "Classes/ClearItem.h"
#include "Classes/LifeClock.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PopupLayout.h"
#include "Classes/PuzzleScene.h"
#include "Classes/RankingPopup.h"
#include "Classes/SceneChange.h"
#include "Classes/ShopScene.h"
#include "Classes/StageInfo.h"
#include "Classes/StoryInfo.h"
#include "Classes/StoryScene.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "Classes/Wallet.h"
#include "Classes/Widgets.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

namespace {

// Both names are references to the shared palette, so a colour set there is the one these popups
// use, with no second value to keep in step.
const engine::Color3B& kBrown = GameColors::kCaption;
const engine::Color3B& kRed = GameColors::kWarning;

// What besides the target score a stage asks for, within its time when it has one.
const char* conditionText(kClearMethod method, bool timed)
{
    // Each text includes the target score; the three listed methods put a further demand on a line
    // before it. A method without a case of its own falls to the default and shows the score
    // alone. The number of lines therefore varies, which is why addStageCondition measures the
    // finished label.
    switch (method) {
    case kClearMethodOri:
        return timed ? tr("时间内放出笼子里的猪\n时间内通过目标分数") : tr("放出笼子里的猪\n通过目标分数");
    case kClearMethodDelPig:
        return timed ? tr("时间内消除指定数量的猪\n时间内通过目标分数") : tr("消除指定数量的猪\n通过目标分数");
    case kClearMethodFence:
        return timed ? tr("时间内消除全部的栅栏\n时间内通过目标分数") : tr("消除全部的栅栏\n通过目标分数");
    default:
        return timed ? tr("时间内通过目标分数") : tr("通过目标分数");
    }
}

// The pattern must consume exactly one int; any other conversion in it is undefined behaviour.
// Text beyond 63 characters is cut off rather than written past the buffer, and the return copies
// the buffer into a string before it goes out of scope.
std::string format(const char* pattern, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Item 3 has its picture in item_3.png; the buy popup and the result popup both find it this way.
std::string itemPicture(int item) { return format("item_%d.png", item); }

// Walks down the whole tree, because a menu may hang at any depth below the popup. A menu's own
// children are visited too, and nodes that are not menus are left as they are.
void disableMenus(engine::Node* node)
{
    if (auto* menu = dynamic_cast<engine::Menu*>(node)) {
        menu->setEnabled(false);
    }
    for (const auto& child : node->getChildren()) {
        disableMenus(child.get());
    }
}

// A dotted separator across the frame at the column's cursor.
void addSeparator(const PopupLayout& layout, const PopupColumn& column)
{
    // The cursor stays where it is, so the section that follows has to skip its own distance
    // before it places anything.
    layout.add(Widgets::picture("line2.png"), engine::Point(layout.fromCentreX(), column.y()), 1);
}

// The stage's name (under its reading, when it has one), then a separator.
void addStageName(const PopupLayout& layout, PopupColumn& column, const StageInfo& info)
{
    // Anchored at the top centre, each label hangs down from the cursor. The label's position is
    // worked out before pass receives the label, so it still uses the cursor as it was.
    const engine::Point top(0.5f, 1);
    if (!info.getNameKana().empty()) {
        column.pass(layout.label(info.getNameKana(), "Helvetica-Bold", 25, kBrown,
                                 engine::Point(layout.fromCentreX(), column.y()), top, 1));
    } else {
        // Without a reading, a gap of 20 takes the place of its line and keeps the name off the
        // frame's top.
        column.skip(20);
    }
    column.pass(layout.label(info.getName(), "Helvetica-Bold", 48, kBrown,
                             engine::Point(layout.fromCentreX(), column.y()), top, 1));
    column.skip(15);
    addSeparator(layout, column);
}

// Target score on the left half, time limit on the right half, then a separator.
void addStageTargets(const PopupLayout& layout, PopupColumn& column, const StageInfo& info)
{
    column.skip(20);
    for (int side = 0; side < 2; side++) {
        // Icon and texts are offsets from this left edge: the score's icon sits at 70 and its
        // texts at 110, the time's at 350 and 390. Both sides measure down from the same cursor,
        // so it may move only after the loop.
        float left = side == 0 ? 40 : 320;
        layout.add(Widgets::picture(side == 0 ? "flag_green.png" : "stopwatch.png"),
                   engine::Point(layout.fromLeft(left + 30), column.y(45)), 1);
        layout.label(side == 0 ? tr("目标分数") : tr("制限时间"), "Helvetica", 25, kBrown,
                     engine::Point(layout.fromLeft(left + 70), column.y(20)), engine::Point(0, 0.5f), 1);
        // A time below 1 means no limit. addStageCondition tests the same boundary for its timed
        // texts, and the two must stay in agreement.
        std::string value = side == 0
            ? format("%d", info.getMinScore())
            : (info.getTime() < 1 ? std::string(tr("无")) : trn("%d秒", "%d秒", info.getTime(), info.getTime()));
        layout.label(value, "Helvetica-Bold", 40, kRed, engine::Point(layout.fromLeft(left + 70), column.y(62)),
                     engine::Point(0, 0.5f), 1);
    }
    column.skip(105);
    addSeparator(layout, column);
}

// What clears the stage, then a separator.
void addStageCondition(const PopupLayout& layout, PopupColumn& column, const StageInfo& info)
{
    layout.label(tr("通过条件"), "Helvetica-Bold", 28, kBrown, engine::Point(layout.fromCentreX(), column.y(30)),
                 engine::Point(0.5f, 0.5f), 1);
    // Hung from its top edge, so a text of two lines grows downwards, away from the heading.
    engine::Label* condition =
        layout.label(conditionText(info.getClearMethod(), info.getTime() >= 1), "Helvetica-Bold", 30, kRed,
                     engine::Point(layout.fromCentreX(), column.y(55)), engine::Point(0.5f, 1), 1);
    // The 55 repeats the offset of the label's top. The label's height is in scaled units while
    // the column counts unscaled ones, hence the division: at scale 2 a label 120 high counts as
    // 60, and the cursor moves 55 + 60 + 20 = 135.
    column.skip(55 + condition->getContentSize().height / layout.scale() + 20);
    addSeparator(layout, column);
}

// Bonus, clear item, flags and best score, in the middle of the band between the last separator and the buttons.
void addStageFacts(const PopupLayout& layout, const PopupColumn& column, const StageInfo& info, float buttonHeight)
{
    // Null when the stage gives no item; the line then says so instead of naming one.
    engine::RefPtr<ClearItem> clearItem =
        Util::getClearItemInfoByStageNo(info.getWorldNo(), info.getAreaNo(), info.getStageNo());
    std::string itemLine = trf("获得道具：%s", clearItem ? clearItem->getName().c_str() : tr("无"));
    int best = Util::getUserScore(info.getWorldNo(), info.getAreaNo(), info.getStageNo());
    const std::string lines[4] = {trf("初次通过奖励：%dpt", info.getBonusPoint()), itemLine,
                                  trf("黄旗：%d　红旗：%d", info.getMiddleScore(), info.getMaxScore()),
                                  trf("高分数：%d", best)};
    const float lineGap = 48;
    const float y = column.cursor();
    // The buttons' centres lie one button height above the frame's bottom, so their top edge is at
    // one and a half. What remains above that, turned into column units, less the cursor, is the
    // free band.
    float band = (layout.size().height - 1.5f * buttonHeight) / layout.scale() - y;
    // Four lines span three gaps, 144 in all. A band of 300 leaves (300 - 144) / 2 = 78 above the
    // first line; a band of 180 would leave 18, so the minimum of 30 applies and keeps the text
    // off the separator.
    float first = y + std::max(30.0f, (band - 3 * lineGap) / 2);
    for (int i = 0; i < 4; i++) {
        layout.label(lines[i], "Helvetica", 28, kBrown,
                     engine::Point(layout.fromLeft(70), layout.fromTop(first + lineGap * i)), engine::Point(0, 0.5f),
                     1);
    }
}

// Start and ranking share the bottom row, each 50 inside its edge of the frame, so neither covers the other; close
// sits on the corner, but inside the frame's right edge: the frame is nearly as wide as the window.
void addStageButtons(const PopupLayout& layout, engine::MenuItemSprite* start, engine::MenuItemSprite* ranking,
                     engine::MenuItemSprite* close)
{
    // The cast relies on openPopup, which hangs the frame directly in the popup's ModalLayer.
    auto* layer = static_cast<ModalLayer*>(layout.frame()->getParent());
    // The start button's height sets the row for both buttons. addStageFacts reserves its room
    // from the same height, so a change here has to be made there as well.
    float rowY = start->getContentSize().height;
    layout.button(layer, start, engine::Point(layout.fromLeft(50) + start->getContentSize().width / 2, rowY));
    layout.button(layer, ranking, engine::Point(layout.fromRight(50) - ranking->getContentSize().width / 2, rowY));
    layout.button(layer, close,
                  engine::Point(layout.size().width - close->getContentSize().width / 2, layout.fromTop(20)));
}

} // namespace

// The layer is built and its frame tagged before the layer joins the map, and it slides in last.
// The map's child list keeps the layer alive once the local reference is gone, so the returned
// frame stays valid for as long as the popup is on the map. The tag given here is how the popup is
// found again: closePopup looks for kTagPopup.
engine::Sprite* StoryMapScene::openPopup(const std::string& frameName, int tag, int z)
{
    engine::RefPtr<ModalLayer> layer = Popup::createLayer();
    engine::Sprite* frame = Popup::addFrame(layer, frameName);
    frame->setTag(kTagPopupFrame);
    layer->reorderChild(frame, 10);
    addChild(layer, z, tag);
    Popup::slideIn(layer);
    return frame;
}

// Input reaches a popup by two ways, its menus and the touch callbacks of its layer, and both have
// to be shut. A node that is no ModalLayer has its menus disabled and nothing more.
void StoryMapScene::lockPopup(engine::Node* popup)
{
    disableMenus(popup);
    if (auto* layer = dynamic_cast<ModalLayer*>(popup)) {
        layer->setTouchCB(nullptr, nullptr);
    }
}

// Callers need not check whether a popup is open: without one, the follow-up runs at once,
// otherwise it is handed to the slide-out. An empty function means that nothing follows. The
// follow-ups used here pass on a null node, so they do not remove the popup themselves.
void StoryMapScene::closePopup(std::function<void()> after)
{
    engine::Node* popup = getChildByTag(kTagPopup);
    if (!popup) {
        if (after) {
            after();
        }
        return;
    }
    // Locked before it starts to move, so a second press during the slide can't begin another
    // close or another purchase.
    lockPopup(popup);
    Popup::slideOut(popup, std::move(after));
}

// The sections are laid out from top to bottom with one shared column, each starting where the
// last one left the cursor, so their order here is their order on screen. The same method serves a
// tap on the map and the return from the ranking or the refill.
void StoryMapScene::showStagePopup(int no)
{
    engine::RefPtr<StageInfo> info = Util::getStageInfo(no);
    // A record numbered 0 counts as no stage. Nothing has been changed yet at this point, neither
    // the title nor the stored stage.
    if (!info || info->getNo() == 0) {
        return;
    }
    engine::log("%d:%d-%d:%s", no, info->getAreaNo(), info->getStageNo(), info->getName().c_str());
    m_titleLabel->setString(Util::getAreaName(info->getWorldNo(), info->getAreaNo()));

    PopupLayout layout(openPopup("popupD.png"), m_scale);
    PopupColumn column(layout, 25);
    addStageName(layout, column, *info);
    addStageTargets(layout, column, *info);
    addStageCondition(layout, column, *info);
    auto handler = static_cast<engine::SEL_MenuHandler>(&StoryMapScene::menuBtnCB);
    // Created ahead of the other buttons because addStageFacts needs its height to know where the
    // free band ends.
    engine::RefPtr<engine::MenuItemSprite> start = Popup::button("popup_button_start.png", kBtnStart, this, handler);
    addStageFacts(layout, column, *info, start->getContentSize().height);
    addStageButtons(layout, start, Popup::button("ranking_button.png", kBtnRanking, this, handler, "_select"),
                    Popup::button("close_btn.png", kBtnClose, this, handler, "_select"));

    // The stored number is the link between the popups: startStage reads the stage from here, and
    // the ranking and result popups use it to find their way back.
    engine::UserDefault::getInstance()->setIntegerForKey("stage_no", no);
    engine::UserDefault::getInstance()->flush();
}

// True means that the refill offer has taken over and the caller must stop; startStage and
// startFirstStage both return on it.
bool StoryMapScene::offerRefillWithoutLife()
{
    if (Util::getLife() >= 1) {
        return false;
    }
    // Set before the offer, since both ways through offerLifeRefill read the item from this field.
    m_buyItem = 1;
    offerLifeRefill();
    return true;
}

// The checks that can still turn the player back come first, before the popup is locked or the
// music stopped. The stage comes from the store, where showStagePopup put it, and not from the
// popup.
void StoryMapScene::startStage()
{
    if (offerRefillWithoutLife()) {
        return;
    }
    int no = engine::UserDefault::getInstance()->getIntegerForKey("stage_no", 0);
    engine::RefPtr<StageInfo> info = Util::getStageInfo(no);
    if (!info || info->getNo() == 0) {
        engine::log("no stage %d to start", no);
        return;
    }
    if (engine::Node* popup = getChildByTag(kTagPopup)) {
        lockPopup(popup);
    }
    if (Util::isSound()) {
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
    }
    // The last argument asks for the script told before the stage, not the one after it.
    auto story = Util::getStoryInfo(info->getWorldNo(), info->getAreaNo(), info->getStageNo(), true);
    if (!prepareLeaving(false)) {
        return;
    }
    // While lives are full the map's timer holds the recovery clock at now, but only once the clock check passed:
    // the life about to be spent starts its period here, or it would come back at once on the next map.
    if (Util::getLife() >= LifeClock::kMaxLife) {
        Util::setLastUpdateTime(static_cast<int>(Util::getSystemCurrentTimeSec()));
    }
    // A stage without a script goes straight to the puzzle. With one, the story scene comes
    // between, and its endStory starts the puzzle instead.
    if (story.empty()) {
        engine::Director::getInstance()->replaceScene(
            makeTransition(SceneTransition::InOut, 0.3f, PuzzleScene::startedScene(false, 0).get()).get());
    } else if (StoryScene* scene = replaceSceneWith<StoryScene>(SceneTransition::RadialCCW)) {
        scene->startStory(info->getWorldNo(), info->getAreaNo(), info->getStageNo(), true);
    }
}

// The stored stage is kept, unlike in closeStagePopup, so that the stage popup can come back after
// the ranking.
void StoryMapScene::showRankingFromPopup()
{
    closePopup([this] { removeStagePopupAndShowRankingPopup(nullptr); });
}

// Zero stands for no stage chosen. It keeps a later refill from reopening the popup that was
// closed here.
void StoryMapScene::closeStagePopup()
{
    engine::UserDefault::getInstance()->setIntegerForKey("stage_no", 0);
    engine::UserDefault::getInstance()->flush();
    closePopup({});
}

// m_buyItem must be set beforehand. It is read when the follow-up runs, after an open popup has
// slid out.
void StoryMapScene::offerLifeRefill()
{
    if (getChildByTag(kTagPopup)) {
        closePopup([this] { removePopupAndBuyPopup(nullptr); });
    } else {
        showBuyPopup(m_buyItem);
    }
}

// A yes does not buy yet: the purchase is made by showBuyItemResult, once this popup has slid out.
void StoryMapScene::answerBuyPopup(bool yes)
{
    if (yes) {
        closePopup([this] { removePopupAndBuyResultPopup(nullptr); });
    } else {
        closePopup({});
    }
}

void StoryMapScene::closeResultPopup()
{
    closePopup([this] { removeBuyPopup(nullptr, true); });
}

// A null node stands for whatever popup hangs under kTagPopup.
void StoryMapScene::removePopup(engine::Node* node)
{
    if (node) {
        node->removeFromParentAndCleanup(true);
    } else {
        removeChildByTag(kTagPopup);
    }
}

void StoryMapScene::removePopupAndBuyPopup(engine::Node* node)
{
    if (node) {
        removePopup(node);
    }
    showBuyPopup(m_buyItem);
}

void StoryMapScene::removePopupAndBuyResultPopup(engine::Node* node)
{
    if (node) {
        removePopup(node);
    }
    showBuyItemResult(m_buyItem);
}

// With reopen set, the player returns to the stage popup the refill was started from; a stored 0
// means there was none, and the map stays bare.
void StoryMapScene::removeBuyPopup(engine::Node* node, bool reopen)
{
    if (node) {
        removePopup(node);
    }
    int no = engine::UserDefault::getInstance()->getIntegerForKey("stage_no", 0);
    if (reopen && no != 0) {
        showStagePopup(no);
    }
}

void StoryMapScene::removeStagePopupAndShowRankingPopup(engine::Node* node)
{
    if (node) {
        removePopup(node);
    }
    // The ranking popup gets the way back as its callback. When it can't be shown, the same way is
    // taken at once, so the stage popup returns in either case.
    if (!RankingPopup::show(this, RankingPopup::kStoryMapTags, [this] { removeRankingPopupAndStagePopup(nullptr); })) {
        removeRankingPopupAndStagePopup(nullptr);
    }
}

void StoryMapScene::removeRankingPopupAndStagePopup(engine::Node*)
{
    int no = engine::UserDefault::getInstance()->getIntegerForKey("stage_no", 0);
    if (no != 0) {
        showStagePopup(no);
    }
}

void StoryMapScene::showBuyPopup(int item)
{
    std::string name;
    std::string detail;
    int price = 0;
    Util::getItemInfo(item, &name, &price, &detail);

    PopupLayout layout(openPopup("popupA.png"), m_scale);
    const engine::Point left(0, 0.5f);
    layout.add(Widgets::picture(itemPicture(item)), engine::Point(layout.fromLeft(150), layout.fromTop(130)), 1);
    layout.label(name, "Helvetica-Bold", 36, kBrown, engine::Point(layout.fromLeft(260), layout.fromTop(100)), left, 1);
    layout.label(format("%dpt", price), "Helvetica-Bold", 36, kRed,
                 engine::Point(layout.fromLeft(260), layout.fromTop(155)), left, 1);
    // Width is fixed and height left open, so a long description wraps and grows downwards from
    // its top anchor. At scale 1 a frame 600 wide leaves lines of 500.
    engine::RefPtr<engine::Label> description =
        engine::Label::create(detail, "Helvetica", layout.points(26),
                              engine::Size(layout.size().width - layout.points(100), 0), engine::TextAlignment::Left);
    description->setColor(kBrown);
    description->setAnchorPoint(engine::Point(0.5f, 1));
    layout.add(description, engine::Point(layout.fromCentreX(), layout.fromTop(230)), 1);
    layout.label(tr("要购入吗？"), "Helvetica-Bold", 32, kBrown,
                 engine::Point(layout.fromCentreX(), layout.fromBottom(175)), engine::Point(0.5f, 0.5f), 1);

    auto handler = static_cast<engine::SEL_MenuHandler>(&StoryMapScene::menuBtnCB);
    engine::RefPtr<engine::MenuItemSprite> yes = Popup::button("popup_button_yes.png", kBtnBuyYes, this, handler);
    engine::RefPtr<engine::MenuItemSprite> no = Popup::button("popup_button_no.png", kBtnBuyNo, this, handler);
    layout.buttons(static_cast<ModalLayer*>(layout.frame()->getParent()), {yes.get(), no.get()},
                   engine::Point(layout.fromCentreX(), layout.fromBottom(85)), Popup::kButtonGap);
}

void StoryMapScene::showBuyItemResult(int item)
{
    // The order is used up here, before the purchase; the item itself lives on in the parameter,
    // which is a copy.
    m_buyItem = 0;
    std::string name;
    std::string detail;
    int price = 0;
    Util::getItemInfo(item, &name, &price, &detail);

    PopupLayout layout(openPopup("popupA.png"), m_scale);
    layout.add(Widgets::picture(itemPicture(item)), engine::Point(layout.fromCentreX(), layout.fromTop(150)), 1);
    layout.label(name, "Helvetica-Bold", 36, kBrown, engine::Point(layout.fromCentreX(), layout.fromTop(270)),
                 engine::Point(0.5f, 0.5f), 1);
    // Opening this popup is what makes the purchase, so it must be called once for each yes. The
    // result is needed before the verdict and the buttons can be chosen.
    Wallet::Purchase result = buyItem(item, price);
    bool bought = result == Wallet::Purchase::Bought;
    bool tooFew = result == Wallet::Purchase::NotEnoughPoints;
    // Every result other than bought and too few points shares the last text.
    const char* verdict = bought ? tr("购入了") : tooFew ? tr("点数不足") : tr("没能购入");
    layout.label(verdict, "Helvetica-Bold", 40, bought ? kBrown : kRed,
                 engine::Point(layout.fromCentreX(), layout.fromBottom(190)), engine::Point(0.5f, 0.5f), 1);

    auto handler = static_cast<engine::SEL_MenuHandler>(&StoryMapScene::menuBtnCB);
    engine::RefPtr<engine::MenuItemSprite> ok = Popup::button("popup_button_yes.png", kBtnResultOk, this, handler);
    std::vector<engine::MenuItem*> buttons{ok.get()};
    // Too few points: the shop, where points can be had, is one press away.
    engine::RefPtr<engine::MenuItemSprite> shop;
    // The button's reference is declared outside this block because the list holds plain pointers:
    // it has to live until layout.buttons has taken them.
    if (tooFew) {
        shop = Popup::button("menu_shop_btn.png", kBtnBuyShop, this, handler, "_select");
        buttons.push_back(shop.get());
    }
    layout.buttons(static_cast<ModalLayer*>(layout.frame()->getParent()), buttons,
                   engine::Point(layout.fromCentreX(), layout.fromBottom(85)), Popup::kButtonGap);
}

// Points, lives and their clock (or the stock) are one change: a stop at any moment keeps all or none.
Wallet::Purchase StoryMapScene::buyItem(int item, int price)
{
    // The display is touched only after a completed purchase; any other result leaves the counters
    // as they were.
    Wallet::Purchase result = item == Wallet::kLifeItem ? Wallet::buyLives(price) : Wallet::buy(item, price);
    if (result == Wallet::Purchase::Bought) {
        if (item == Wallet::kLifeItem) {
            refillLives();
        }
        updatePointCount();
    }
    return result;
}

// The popup is locked first, so its buttons can't be pressed again while the scene changes.
void StoryMapScene::goToShopFromBuyResult()
{
    if (engine::Node* popup = getChildByTag(kTagPopup)) {
        lockPopup(popup);
    }
    if (prepareLeaving(true)) {
        replaceSceneWith<ShopScene>(SceneTransition::Fade);
    }
}

// Changes the display alone; the lives themselves were already granted by the wallet. That is why
// the full count is written without being read back.
void StoryMapScene::refillLives()
{
    setLifeCountText(LifeClock::kMaxLife);
    setTimerText("MAX");
    removeLifePlus();
    engine::Node* bar = getChildByTag(kTagBottomBar);
    engine::Node* count = bar ? bar->getChildByTag(kTagLifeCount) : nullptr;
    if (count) {
        if (engine::RefPtr<engine::ParticleSystem> burst = engine::ParticleSystem::create("burst.plist")) {
            // Count and burst are both children of the bar, so the position can be taken over
            // without conversion.
            burst->setPosition(count->getPosition());
            burst->setAutoRemoveOnFinish(true);
            bar->addChild(burst, 5);
        }
    }
    if (Util::isSound()) {
        engine::AudioEngine::getInstance()->playEffect("shine01.mp3");
    }
}

void StoryMapScene::updatePointCount()
{
    engine::Node* bar = getChildByTag(kTagBottomBar);
    // A missing bar, or a child of another type under this tag, gives null and the text is left
    // alone.
    if (auto* label = bar ? dynamic_cast<engine::Label*>(bar->getChildByTag(kTagPointCount)) : nullptr) {
        label->setString(format("%d", Util::getPoint()));
    }
}
