// The story map's popups: the stage popup that starts a stage, and the buy and result popups of the life refill.
#include "Classes/GameColors.h"
#include "Classes/StoryMapScene.h"

#include <algorithm>
#include <cstdio>

#include "Classes/ClearItem.h"
#include "Classes/LifeClock.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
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

const engine::Color3B& kBrown = GameColors::kCaption;
const engine::Color3B& kRed = GameColors::kWarning;

// A label added to parent with its anchor at `at`.
engine::Label* addLabel(engine::Node* parent, const std::string& text, const char* font, float size,
                        const engine::Color3B& colour, const engine::Point& at,
                        const engine::Point& anchor = engine::Point(0.5f, 0.5f))
{
    engine::RefPtr<engine::Label> label = engine::Label::create(text, font, size);
    label->setColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label, 1);
    return label.get();
}

// What besides the target score a stage asks for, within its time when it has one.
const char* conditionText(kClearMethod method, bool timed)
{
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

std::string format(const char* pattern, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string itemPicture(int item) { return format("item_%d.png", item); }

void disableMenus(engine::Node* node)
{
    if (auto* menu = dynamic_cast<engine::Menu*>(node)) {
        menu->setEnabled(false);
    }
    for (const auto& child : node->getChildren()) {
        disableMenus(child.get());
    }
}

} // namespace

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

void StoryMapScene::lockPopup(engine::Node* popup)
{
    disableMenus(popup);
    if (auto* layer = dynamic_cast<ModalLayer*>(popup)) {
        layer->setTouchCB(nullptr, nullptr);
    }
}

void StoryMapScene::closePopup(std::function<void()> after)
{
    engine::Node* popup = getChildByTag(kTagPopup);
    if (!popup) {
        if (after) {
            after();
        }
        return;
    }
    lockPopup(popup);
    Popup::slideOut(popup, std::move(after));
}

void StoryMapScene::showStagePopup(int no)
{
    engine::RefPtr<StageInfo> info = Util::getStageInfo(no);
    if (!info || info->getNo() == 0) {
        return;
    }
    engine::log("%d:%d-%d:%s", no, info->getAreaNo(), info->getStageNo(), info->getName().c_str());
    m_titleLabel->setString(Util::getAreaName(info->getWorldNo(), info->getAreaNo()));

    engine::Sprite* frame = openPopup("popupD.png");
    const engine::Size& size = frame->getContentSize();
    const float s = m_scale;
    const float mid = size.width / 2;
    auto fromTop = [&](float design) { return size.height - design * s; };

    float nameTop = 45;
    if (!info->getNameKana().empty()) {
        engine::Label* kana = addLabel(frame, info->getNameKana(), "Helvetica-Bold", 25 * s, kBrown,
                                       engine::Point(mid, fromTop(25)), engine::Point(0.5f, 1));
        nameTop = 25 + kana->getContentSize().height / s;
    }
    engine::Label* name = addLabel(frame, info->getName(), "Helvetica-Bold", 48 * s, kBrown,
                                   engine::Point(mid, fromTop(nameTop)), engine::Point(0.5f, 1));
    float y = nameTop + name->getContentSize().height / s + 15;

    auto addLine = [&](float design) {
        engine::RefPtr<engine::Sprite> line = Widgets::picture("line2.png");
        line->setPosition(mid, fromTop(design));
        frame->addChild(line, 1);
    };
    addLine(y);

    // Target score on the left half, time limit on the right half.
    float rowTop = y + 20;
    for (int side = 0; side < 2; side++) {
        float left = side == 0 ? 40 : 320;
        engine::RefPtr<engine::Sprite> icon = Widgets::picture(side == 0 ? "flag_green.png" : "stopwatch.png");
        icon->setPosition((left + 30) * s, fromTop(rowTop + 45));
        frame->addChild(icon, 1);
        addLabel(frame, side == 0 ? tr("目标分数") : tr("制限时间"), "Helvetica", 25 * s, kBrown,
                 engine::Point((left + 70) * s, fromTop(rowTop + 20)), engine::Point(0, 0.5f));
        std::string value = side == 0
            ? format("%d", info->getMinScore())
            : (info->getTime() < 1 ? std::string(tr("无")) : trn("%d秒", "%d秒", info->getTime(), info->getTime()));
        addLabel(frame, value, "Helvetica-Bold", 40 * s, kRed, engine::Point((left + 70) * s, fromTop(rowTop + 62)),
                 engine::Point(0, 0.5f));
    }
    y = rowTop + 105;
    addLine(y);

    addLabel(frame, tr("通过条件"), "Helvetica-Bold", 28 * s, kBrown, engine::Point(mid, fromTop(y + 30)));
    engine::Label* condition =
        addLabel(frame, conditionText(info->getClearMethod(), info->getTime() >= 1), "Helvetica-Bold", 30 * s, kRed,
                 engine::Point(mid, fromTop(y + 55)), engine::Point(0.5f, 1));
    y += 55 + condition->getContentSize().height / s + 20;
    addLine(y);

    engine::RefPtr<ClearItem> clearItem =
        Util::getClearItemInfoByStageNo(info->getWorldNo(), info->getAreaNo(), info->getStageNo());
    std::string itemLine = trf("获得道具：%s", clearItem ? clearItem->getName().c_str() : tr("无"));
    int best = Util::getUserScore(info->getWorldNo(), info->getAreaNo(), info->getStageNo());
    const std::string lines[4] = {trf("初次通过奖励：%dpt", info->getBonusPoint()), itemLine,
                                  trf("黄旗：%d　红旗：%d", info->getMiddleScore(), info->getMaxScore()),
                                  trf("高分数：%d", best)};
    auto handler = static_cast<engine::SEL_MenuHandler>(&StoryMapScene::menuBtnCB);
    auto* layer = static_cast<ModalLayer*>(frame->getParent());
    engine::RefPtr<engine::MenuItemSprite> start = Popup::button("popup_button_start.png", kBtnStart, this, handler);
    // The three lines sit in the middle of the band between the last separator and the buttons.
    const float lineGap = 48;
    float band = (size.height - 1.5f * start->getContentSize().height) / s - y;
    float first = y + std::max(30.0f, (band - 3 * lineGap) / 2);
    for (int i = 0; i < 4; i++) {
        addLabel(frame, lines[i], "Helvetica", 28 * s, kBrown, engine::Point(70 * s, fromTop(first + lineGap * i)),
                 engine::Point(0, 0.5f));
    }
    engine::RefPtr<engine::MenuItemSprite> ranking =
        Popup::button("ranking_button.png", kBtnRanking, this, handler, "_select");
    engine::RefPtr<engine::MenuItemSprite> close = Popup::button("close_btn.png", kBtnClose, this, handler, "_select");
    // Start and ranking share the bottom row, each 50 inside its edge of the frame, so neither covers the other.
    float rowY = start->getContentSize().height;
    engine::RefPtr<engine::Menu> startMenu = engine::Menu::create(start.get());
    startMenu->setPosition(50 * s + start->getContentSize().width / 2, rowY);
    layer->addMenu(startMenu, frame);
    engine::RefPtr<engine::Menu> rankingMenu = engine::Menu::create(ranking.get());
    rankingMenu->setPosition(size.width - 50 * s - ranking->getContentSize().width / 2, rowY);
    layer->addMenu(rankingMenu, frame);
    engine::RefPtr<engine::Menu> closeMenu = engine::Menu::create(close.get());
    // On the corner, but inside the frame's right edge: the frame is nearly as wide as the window.
    closeMenu->setPosition(size.width - close->getContentSize().width / 2, size.height - 20 * s);
    layer->addMenu(closeMenu, frame);

    engine::UserDefault::getInstance()->setIntegerForKey("stage_no", no);
    engine::UserDefault::getInstance()->flush();
}

bool StoryMapScene::offerRefillWithoutLife()
{
    if (Util::getLife() >= 1) {
        return false;
    }
    m_buyItem = 1;
    offerLifeRefill();
    return true;
}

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
    auto story = Util::getStoryInfo(info->getWorldNo(), info->getAreaNo(), info->getStageNo(), true);
    if (!prepareLeaving(false)) {
        return;
    }
    // While lives are full the map's timer holds the recovery clock at now, but only once the clock check passed:
    // the life about to be spent starts its period here, or it would come back at once on the next map.
    if (Util::getLife() >= LifeClock::kMaxLife) {
        Util::setLastUpdateTime(static_cast<int>(Util::getSystemCurrentTimeSec()));
    }
    if (story.empty()) {
        engine::Director::getInstance()->replaceScene(
            makeTransition(SceneTransition::InOut, 0.3f, PuzzleScene::startedScene(false, 0).get()).get());
    } else if (StoryScene* scene = replaceSceneWith<StoryScene>(SceneTransition::RadialCCW)) {
        scene->startStory(info->getWorldNo(), info->getAreaNo(), info->getStageNo(), true);
    }
}

void StoryMapScene::showRankingFromPopup()
{
    closePopup([this] { removeStagePopupAndShowRankingPopup(nullptr); });
}

void StoryMapScene::closeStagePopup()
{
    engine::UserDefault::getInstance()->setIntegerForKey("stage_no", 0);
    engine::UserDefault::getInstance()->flush();
    closePopup({});
}

void StoryMapScene::offerLifeRefill()
{
    if (getChildByTag(kTagPopup)) {
        closePopup([this] { removePopupAndBuyPopup(nullptr); });
    } else {
        showBuyPopup(m_buyItem);
    }
}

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

    engine::Sprite* frame = openPopup("popupA.png");
    const engine::Size& size = frame->getContentSize();
    const float s = m_scale;
    engine::RefPtr<engine::Sprite> picture = Widgets::picture(itemPicture(item));
    picture->setPosition(150 * s, size.height - 130 * s);
    frame->addChild(picture, 1);
    addLabel(frame, name, "Helvetica-Bold", 36 * s, kBrown, engine::Point(260 * s, size.height - 100 * s),
             engine::Point(0, 0.5f));
    addLabel(frame, format("%dpt", price), "Helvetica-Bold", 36 * s, kRed,
             engine::Point(260 * s, size.height - 155 * s), engine::Point(0, 0.5f));
    engine::RefPtr<engine::Label> description = engine::Label::create(
        detail, "Helvetica", 26 * s, engine::Size(size.width - 100 * s, 0), engine::TextAlignment::Left);
    description->setColor(kBrown);
    description->setAnchorPoint(engine::Point(0.5f, 1));
    description->setPosition(size.width / 2, size.height - 230 * s);
    frame->addChild(description, 1);
    addLabel(frame, tr("要购入吗？"), "Helvetica-Bold", 32 * s, kBrown, engine::Point(size.width / 2, 175 * s));

    auto handler = static_cast<engine::SEL_MenuHandler>(&StoryMapScene::menuBtnCB);
    engine::RefPtr<engine::MenuItemSprite> yes = Popup::button("popup_button_yes.png", kBtnBuyYes, this, handler);
    engine::RefPtr<engine::MenuItemSprite> no = Popup::button("popup_button_no.png", kBtnBuyNo, this, handler);
    Popup::addButtons(static_cast<ModalLayer*>(frame->getParent()), frame, {yes.get(), no.get()},
                      engine::Point(size.width / 2, 85 * s));
}

void StoryMapScene::showBuyItemResult(int item)
{
    m_buyItem = 0;
    std::string name;
    std::string detail;
    int price = 0;
    Util::getItemInfo(item, &name, &price, &detail);

    engine::Sprite* frame = openPopup("popupA.png");
    const engine::Size& size = frame->getContentSize();
    const float s = m_scale;
    engine::RefPtr<engine::Sprite> picture = Widgets::picture(itemPicture(item));
    picture->setPosition(size.width / 2, size.height - 150 * s);
    frame->addChild(picture, 1);
    addLabel(frame, name, "Helvetica-Bold", 36 * s, kBrown, engine::Point(size.width / 2, size.height - 270 * s));

    // Points, lives and their clock (or the stock) are one change: a stop at any moment keeps all or none.
    Wallet::Purchase result = item == Wallet::kLifeItem ? Wallet::buyLives(price) : Wallet::buy(item, price);
    if (result == Wallet::Purchase::Bought) {
        if (item == Wallet::kLifeItem) {
            refillLives();
        }
        updatePointCount();
    }
    bool bought = result == Wallet::Purchase::Bought;
    bool tooFew = result == Wallet::Purchase::NotEnoughPoints;
    const char* verdict = bought ? tr("购入了") : tooFew ? tr("点数不足") : tr("没能购入");
    addLabel(frame, verdict, "Helvetica-Bold", 40 * s, bought ? kBrown : kRed, engine::Point(size.width / 2, 190 * s));

    auto handler = static_cast<engine::SEL_MenuHandler>(&StoryMapScene::menuBtnCB);
    engine::RefPtr<engine::MenuItemSprite> ok = Popup::button("popup_button_yes.png", kBtnResultOk, this, handler);
    std::vector<engine::MenuItem*> buttons{ok.get()};
    // Too few points: the shop, where points can be had, is one press away.
    engine::RefPtr<engine::MenuItemSprite> shop;
    if (tooFew) {
        shop = Popup::button("menu_shop_btn.png", kBtnBuyShop, this, handler, "_select");
        buttons.push_back(shop.get());
    }
    Popup::addButtons(static_cast<ModalLayer*>(frame->getParent()), frame, buttons,
                      engine::Point(size.width / 2, 85 * s));
}

void StoryMapScene::goToShopFromBuyResult()
{
    if (engine::Node* popup = getChildByTag(kTagPopup)) {
        lockPopup(popup);
    }
    if (prepareLeaving(true)) {
        replaceSceneWith<ShopScene>(SceneTransition::Fade);
    }
}

void StoryMapScene::refillLives()
{
    setLifeCountText(LifeClock::kMaxLife);
    setTimerText("MAX");
    removeLifePlus();
    engine::Node* bar = getChildByTag(kTagBottomBar);
    engine::Node* count = bar ? bar->getChildByTag(kTagLifeCount) : nullptr;
    if (count) {
        if (engine::RefPtr<engine::ParticleSystem> burst = engine::ParticleSystem::create("burst.plist")) {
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
    if (auto* label = bar ? dynamic_cast<engine::Label*>(bar->getChildByTag(kTagPointCount)) : nullptr) {
        label->setString(format("%d", Util::getPoint()));
    }
}
