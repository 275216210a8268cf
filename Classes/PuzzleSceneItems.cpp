// Items in play: the item bar, the confirmation, payment in stock or points, the announcement queue and each effect.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/GameColors.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PuzzleScene.h"
#include "Classes/SpecialLook.h"
#include "Classes/StageInfo.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "Classes/Wallet.h"
#include "Classes/Widgets.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

namespace {

const engine::Color3B& kCaptionBrown = GameColors::kCaption;
const engine::Color3B& kNumberRed = GameColors::kWarning;

std::string itemPicture(int itemNo) { return "item_" + std::to_string(itemNo) + ".png"; }

int barPosition(int itemNo)
{
    for (int i = 0; i < 5; i++) {
        if (PuzzleScene::kBarItems[i] == itemNo) {
            return i;
        }
    }
    return -1;
}

engine::RefPtr<engine::Label> brownLabel(const std::string& text, const char* font, float size)
{
    auto label = engine::Label::create(text, font, size);
    label->setColor(kCaptionBrown);
    label->setHorizontalAlignment(engine::TextAlignment::Center);
    return label;
}

} // namespace

void PuzzleScene::createItemBar()
{
    if (m_isEndless || (m_stageInfo->getWorldNo() <= 1 && m_stageInfo->getAreaNo() <= 1)) {
        return;
    }
    if (!engine::UserDefault::getInstance()->getBoolForKey("isItemPresent", false) && Wallet::giveStarterItems()) {
        m_items.markPresentGiven();
    }
    std::vector<engine::MenuItem*> buttons;
    std::vector<engine::RefPtr<engine::MenuItemSprite>> keep;
    for (int i = 0; i < 5; i++) {
        int item = kBarItems[i];
        if (item == 2 && !m_stageInfo->getUnchi()) {
            continue;
        }
        std::string icon = "item_icon_" + std::to_string(item) + ".png";
        auto button =
            Popup::button(icon, kTagItemButton + i, this, engine::menu_selector(&PuzzleScene::menuBtnCB), "_select");
        addItemBadge(button.get(), item);
        buttons.push_back(button.get());
        keep.push_back(button);
    }
    auto menu = engine::Menu::createWithArray(buttons);
    menu->alignItemsHorizontallyWithPadding(8);
    float width = 0;
    for (engine::MenuItem* b : buttons) {
        width += b->getContentSize().width;
    }
    width += 8.0f * static_cast<float>(buttons.size() - 1);
    float height = buttons.empty() ? 0 : buttons.front()->getContentSize().height;
    // The top right corner, beside the target bar and the clock, low enough for the badges on the buttons' top edge.
    float badgeHalf = Widgets::picture("badge_mini.png")->getContentSize().height / 2;
    float top = std::max(24 * m_uiScale, badgeHalf + 8 * m_uiScale);
    engine::Point at = m_background->convertToNodeSpace(
        engine::Point(m_winWidth - 12 * m_uiScale - width / 2, m_winHeight - top - height / 2));
    menu->setPosition(at);
    m_background->addChild(menu.get(), 16, kTagItemMenu);
}

void PuzzleScene::addItemBadge(engine::Node* button, int itemNo)
{
    int stock = Util::getUserItemSum(itemNo);
    auto badge = Widgets::picture(stock >= 1 ? "badge_mini.png" : "plusbutton.png");
    badge->setPosition(engine::Point(10 * m_uiScale, button->getContentSize().height));
    if (stock >= 1) {
        auto count = engine::Label::create(std::to_string(stock), "Helvetica-Bold", 20 * m_uiScale);
        count->setPosition(engine::Point(badge->getContentSize().width / 2, badge->getContentSize().height / 2));
        badge->addChild(count.get());
    }
    button->addChild(badge.get(), 1, kTagItemBadge);
}

void PuzzleScene::refreshItemBadge(int itemNo)
{
    int i = barPosition(itemNo);
    engine::Node* menu = m_background->getChildByTag(kTagItemMenu);
    engine::Node* button = menu && i >= 0 ? menu->getChildByTag(kTagItemButton + i) : nullptr;
    if (!button) {
        return;
    }
    button->removeChildByTag(kTagItemBadge);
    addItemBadge(button, itemNo);
}

int PuzzleScene::stockLeft(int itemNo) const { return m_items.stockLeft(itemNo, Util::getUserItemSum(itemNo)); }

int PuzzleScene::pointsLeft() const
{
    // Queued uses that the stock cannot cover will be paid in points: those points are spoken for.
    auto priceOf = [](int item) {
        std::string name, detail;
        int price = 0;
        Util::getItemInfo(item, &name, &price, &detail);
        return price;
    };
    return m_items.pointsLeft(Util::getPoint(), Util::getUserItemSum, priceOf);
}

std::string PuzzleScene::itemRefusal(int itemNo)
{
    if (m_end.isCleared() || m_end.isGameOver() || (m_turn.remainMove() == 0) ||
        (isTimed() && m_turn.remainTime() <= 0)) {
        return "the stage has ended";
    }
    // The item lesson ends by asking for this very tap; the item it confirms is queued until play starts.
    bool lessonTap = isItemLessonAwaitingTap();
    if (m_background->getChildByTag(kTagTutorialBox) && !lessonTap) {
        return "a tutorial is open";
    }
    // Play starts with the hint timer, after the introduction and any tutorial.
    if (!lessonTap && (!m_isPlaying || !isScheduled(&PuzzleScene::scanSameTypeBlockNextTimer))) {
        return "play has not started";
    }
    if (m_isItemInUse || !m_items.empty()) {
        return "another item is in use";
    }
    if (itemNo == 5 && m_isTapRemoveMode) {
        return "item 5 waits for its tap";
    }
    // Under the lesson's box the board is locked but still.
    if (m_isShuffling || (lessonTap ? m_isMoving || m_isRemoveExec : !isBoardIdle())) {
        return "the board is busy";
    }
    if (m_background->getChildByTag(kTagPopup)) {
        return "a popup is open";
    }
    if (itemNo == 2 && !firstUnflaggedPoop()) {
        return "no poop to collect";
    }
    if (itemNo >= 6 && itemNo <= 8 && !chooseItemPig()) {
        return "no pig to change";
    }
    return "";
}

std::string PuzzleScene::itemRefusalText(const std::string& refusal)
{
    static const std::pair<const char*, const char*> texts[] = {
        {"the stage has ended", trMark("关卡已经结束了。")},
        {"a tutorial is open", trMark("看完说明后再使用道具吧。")},
        {"play has not started", trMark("开始后才能使用道具哦。")},
        {"another item is in use", trMark("别的道具正在使用中。")},
        {"item 5 waits for its tap", trMark("先点击要消除的猪吧。")},
        {"the board is busy", trMark("猪停下来后再使用道具吧。")},
        {"a popup is open", trMark("先关闭窗口吧。")},
        {"no poop to collect", trMark("没有可以收集的粪。")},
        {"no pig to change", trMark("没有可以变化的猪。")},
    };
    for (const auto& [key, text] : texts) {
        if (refusal == key) {
            return tr(text);
        }
    }
    return tr("现在不能使用道具。");
}

void PuzzleScene::showShortNotice(const std::string& text)
{
    m_background->removeChildByTag(kTagShortNotice);
    float s = m_uiScale;
    auto line = engine::Label::create(text, "Helvetica-Bold", 24 * s);
    engine::Size textSize = line->getContentSize();
    // A dark strip keeps the line readable over the status bar and the pigs alike.
    engine::Size size(textSize.width + 24 * s, textSize.height + 10 * s);
    auto strip = engine::LayerColor::create(engine::Color4B(90, 52, 20, 215), size.width, size.height);
    line->setPosition(engine::Point(size.width / 2, size.height / 2));
    strip->addChild(line.get());
    // Under the bar, where the finger that tapped it is looking.
    engine::Point at(m_winWidth / 2, m_winHeight - 100 * s);
    if (engine::Node* bar = m_background->getChildByTag(kTagItemMenu)) {
        at = m_background->convertToWorldSpace(bar->getPosition());
        at.y -= 62 * s;
    }
    at.x = std::min(std::max(at.x, size.width / 2 + 4 * s), m_winWidth - size.width / 2 - 4 * s);
    strip->setPosition(m_background->convertToNodeSpace(engine::Point(at.x - size.width / 2, at.y - size.height / 2)));
    m_background->addChild(strip.get(), kZShortNotice, kTagShortNotice);
    strip->runAction(engine::Sequence::create(engine::DelayTime::create(1.5f), engine::RemoveSelf::create()));
}

void PuzzleScene::showUseItemConfirmPopup(int itemNo)
{
    std::string refusal = itemRefusal(itemNo);
    if (!refusal.empty()) {
        engine::log("item %d refused: %s", itemNo, refusal.c_str());
        showShortNotice(itemRefusalText(refusal));
        return;
    }
    m_background->removeChildByTag(kTagShortNotice);
    int stock = stockLeft(itemNo);
    stopBlink();
    m_items.select(itemNo);
    std::string name, detail;
    int price = 0;
    Util::getItemInfo(itemNo, &name, &price, &detail);

    engine::Sprite* frame = nullptr;
    auto popup = createPopup("popupE.png", frame, kTagItemFrame);
    engine::Size size = frame->getContentSize();
    float s = m_uiScale;
    auto picture = Widgets::picture(itemPicture(itemNo));
    picture->setPosition(engine::Point(size.width / 2, size.height - 70 * s));
    frame->addChild(picture.get());
    if (stock >= 1) {
        auto badge = Widgets::picture("badge.png");
        badge->setPosition(engine::Point(0, size.height));
        auto count = engine::Label::create(std::to_string(stock), "Helvetica-Bold", 20 * s);
        count->setPosition(engine::Point(badge->getContentSize().width / 2, badge->getContentSize().height / 2));
        badge->addChild(count.get());
        frame->addChild(badge.get(), 2);
    }
    float y = size.height - 70 * s - picture->getContentSize().height / 2 - 30 * s;
    auto title = brownLabel(name, "Helvetica-Bold", 40 * s);
    title->setPosition(engine::Point(size.width / 2, y));
    frame->addChild(title.get());
    y -= 30 * s;
    auto details = engine::Label::create(detail, "Helvetica", 25 * s, engine::Size(size.width - 70 * s, 0),
                                         engine::TextAlignment::Center);
    details->setColor(kCaptionBrown);
    details->setAnchorPoint(engine::Point(0.5f, 1));
    details->setPosition(engine::Point(size.width / 2, y));
    frame->addChild(details.get());
    // The question and its cost stand on the buttons, the item on top: the detail has the middle to itself.
    y = 250 * s;
    auto question = brownLabel(tr("使用道具吗？"), "Helvetica-Bold", 35 * s);
    question->setPosition(engine::Point(size.width / 2, y));
    frame->addChild(question.get());
    y -= 42 * s;
    std::string cost = stock >= 1 ? std::string(tr("(消费1个道具。)")) : trf("(%dpt消费了。)", price);
    auto costLine = brownLabel(cost, "Helvetica", 30 * s);
    costLine->setPosition(engine::Point(size.width / 2, y));
    frame->addChild(costLine.get());
    if (stock < 1) {
        y -= 42 * s;
        auto caption = brownLabel(tr("现在的点数【"), "Helvetica-Bold", 30 * s);
        caption->setAnchorPoint(engine::Point(0, 0.5f));
        caption->setPosition(engine::Point(40 * s, y));
        frame->addChild(caption.get());
        auto balance = engine::Label::create(trf("%dpt】", pointsLeft()), "Helvetica-Bold", 30 * s);
        balance->setColor(kNumberRed);
        balance->setAnchorPoint(engine::Point(1, 0.5f));
        balance->setPosition(engine::Point(size.width - 40 * s, y));
        frame->addChild(balance.get(), 0, kTagPointsLabel);
    }
    auto yes = Popup::button("popup_button_yes.png", kTagItemYes, this, &PuzzleScene::menuBtnCB);
    auto no = Popup::button("popup_button_no.png", kTagItemNo, this, &PuzzleScene::menuBtnCB);
    Popup::addButtons(popup.get(), frame, {yes.get(), no.get()}, engine::Point(size.width / 2, 50 * s));
    showPopup(popup.get());
}

void PuzzleScene::useItem()
{
    int item = m_items.selected();
    m_background->removeChildByTag(kTagPopup);
    m_items.select(0);
    if (item <= 0) {
        return;
    }
    if (stockLeft(item) < 1) {
        std::string name, detail;
        int price = 0;
        Util::getItemInfo(item, &name, &price, &detail);
        if (pointsLeft() < price) {
            engine::log("item %d: not enough points", item);
            return;
        }
    }
    // Nothing is paid yet: the points or the stock go at the moment the item takes effect, in one write.
    m_items.push(item);
    if (!m_isPlaying) {
        finishItemLesson(); // the item waits in the queue for play to start
        return;
    }
    showUseItemPopup(item == 5);
}

void PuzzleScene::finishItemLesson()
{
    if (isItemLessonAwaitingTap()) {
        showTutorial();
    }
}

bool PuzzleScene::canPayForSelectedItem(engine::Node* popup)
{
    int item = m_items.selected();
    if (item <= 0 || stockLeft(item) >= 1) {
        return item > 0;
    }
    std::string name, detail;
    int price = 0;
    Util::getItemInfo(item, &name, &price, &detail);
    if (pointsLeft() >= price) {
        return true;
    }
    // The popup stays open, and says why Yes did nothing.
    engine::Node* frame = popup ? popup->getChildByTag(kTagItemFrame) : nullptr;
    if (!frame && popup && !popup->getChildren().empty()) {
        frame = popup->getChildren().front().get();
    }
    if (frame && !frame->getChildByTag(kTagPointsShort)) {
        auto warning = engine::Label::create(tr("点数不够哦！"), "Helvetica-Bold", 28 * m_uiScale);
        warning->setColor(kNumberRed);
        warning->setPosition(engine::Point(frame->getContentSize().width / 2, 118 * m_uiScale));
        frame->addChild(warning.get(), 3, kTagPointsShort);
    }
    playSound("buzzer.mp3");
    return false;
}

void PuzzleScene::useItemNoAfter(engine::Node* node, void* declined)
{
    if (node) {
        node->removeFromParentAndCleanup(true);
    }
    if (declined) {
        showGameOver(m_items.selected() == 4 ? kGameOverTimeUp : kGameOverNoMove, false);
    }
    m_items.select(0);
    finishItemLesson(); // a No answers the lesson's tap as well as a Yes
}

void PuzzleScene::showUseItemPopup(bool withButton)
{
    if (m_items.empty()) {
        return;
    }
    m_isItemInUse = true;
    m_background->removeChildByTag(kTagPopup);
    int item = m_items.front();
    std::string name, detail;
    int price = 0;
    Util::getItemInfo(item, &name, &price, &detail);

    engine::Sprite* frame = nullptr;
    auto popup = createPopup("popupA.png", frame);
    engine::Size size = frame->getContentSize();
    float s = m_uiScale;
    auto picture = Widgets::picture(itemPicture(item));
    float pictureY = size.height - 20 * s - picture->getContentSize().height / 2 + (item == 5 ? 30 * s : 0);
    picture->setPosition(engine::Point(size.width / 2, pictureY));
    frame->addChild(picture.get());
    std::string text =
        item == 5 ? trf("%s使用了！\n可以消除点击的\n猪哦。", name.c_str()) : trf("%s\n使用了！", name.c_str());
    auto label = brownLabel(text, "Helvetica", 30 * s);
    label->setAnchorPoint(engine::Point(0.5f, 1));
    label->setPosition(engine::Point(size.width / 2, pictureY - picture->getContentSize().height / 2 - 20 * s));
    frame->addChild(label.get());
    if (withButton) {
        auto yes = Popup::button("popup_button_yes.png", kTagItem5Yes, this, &PuzzleScene::menuBtnCB);
        Popup::addButtons(popup.get(), frame, {yes.get()}, engine::Point(size.width / 2, 35 * s));
    }
    showPopup(popup.get());
    if (!withButton) {
        popup->runAction(
            engine::Sequence::create(engine::DelayTime::create(Popup::kSlideTime),
                                     engine::CallFuncN::create(this, &PuzzleScene::showUseItemPopupAfter)));
    }
}

void PuzzleScene::showUseItemPopupAfter(engine::Node* node)
{
    node->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                             engine::CallFuncN::create(this, &PuzzleScene::showUseItemPopupGone)));
}

void PuzzleScene::showUseItemPopupGone(engine::Node* node)
{
    slidePopupAway(node, engine::callfuncN_selector(&PuzzleScene::showuseItemPopupGoneAfter));
}

bool PuzzleScene::payForUse(int itemNo)
{
    std::string name, detail;
    int price = 0;
    Util::getItemInfo(itemNo, &name, &price, &detail);
    return Wallet::payForUse(itemNo, price);
}

void PuzzleScene::showuseItemPopupGoneAfter(engine::Node* node)
{
    if (node) {
        node->removeFromParentAndCleanup(true);
    }
    if (m_items.empty()) {
        useItemAnimationEnd();
        return;
    }
    int item = m_items.pop();
    // An item is paid for only when it has something to act on.
    bool hasTarget = !(item == 2 && !firstUnflaggedPoop()) && !(item >= 6 && item <= 8 && !chooseItemPig());
    if (!hasTarget || !payForUse(item)) {
        engine::log("item %d not used: %s", item, hasTarget ? "not enough points" : "nothing to act on");
        useItemAnimationEnd();
        return;
    }
    applyItem(item);
    refreshItemBadge(item);
}

void PuzzleScene::applyItem(int itemNo)
{
    switch (itemNo) {
    case 2: {
        auto picture = Widgets::picture("item_2.png");
        picture->setPosition(m_background->convertToNodeSpace(
            engine::Point(m_winWidth / 2, m_winHeight + picture->getContentSize().height)));
        m_background->addChild(picture.get(), 22, kTagFunba);
        engine::Point centre = m_background->convertToNodeSpace(engine::Point(m_winWidth / 2, m_winHeight / 2));
        picture->runAction(engine::Sequence::create(engine::MoveTo::create(0.7f, centre),
                                                    engine::CallFuncN::create(this, &PuzzleScene::moveFunba)));
        return;
    }
    case 3:
        m_turn.setRemainMove(5);
        if (auto* label = dynamic_cast<engine::Label*>(m_background->getChildByTag(kTagMoveLabel))) {
            label->setString("5");
        }
        break;
    case 4:
        m_turn.setRemainTime(30);
        updateClockLabel();
        schedule(&PuzzleScene::countDown, 1.0f);
        break;
    case 5:
        m_isTapRemoveMode = true;
        break;
    case 6:
    case 7:
    case 8:
        if (BlockSprite* pig = chooseItemPig()) {
            turnIntoItemSpecial(pig, itemNo);
        }
        break;
    default:
        break;
    }
    scheduleOnce(&PuzzleScene::useItemAnimationEndAfter, 0.75f);
}

bool PuzzleScene::isItemPig(BlockSprite* block) const
{
    // Only a plain pig of this stage's kinds: never a special, a poop, a flu or an old pig, nor one in a cage.
    return block && static_cast<int>(block->getBlockType()) < m_blockKindCount && block->getBlockType() <= kBlockPig7 &&
        !block->getOri() && !block->isRemove();
}

BlockSprite* PuzzleScene::chooseItemPig()
{
    for (int draw = 0; draw < kMaxItemDraws; draw++) {
        int x = static_cast<int>(lrand48() % m_board.xEnd());
        int y = static_cast<int>(lrand48() % m_board.yEnd());
        BlockSprite* block = isInside(x, y) ? blockAt(x, y) : nullptr;
        if (isItemPig(block)) {
            return block;
        }
    }
    // So many misses: the board has few such pigs or none; pick among those there are.
    std::vector<BlockSprite*> pigs;
    for (int x = m_board.xStart(); x < m_board.xEnd(); x++) {
        for (int y = m_board.yStart(); y < m_board.yEnd(); y++) {
            if (isItemPig(blockAt(x, y))) {
                pigs.push_back(blockAt(x, y));
            }
        }
    }
    return pigs.empty() ? nullptr : pigs[static_cast<size_t>(lrand48()) % pigs.size()];
}

void PuzzleScene::turnIntoItemSpecial(BlockSprite* block, int itemNo)
{
    delPigCounUp(block->getBlockType());
    kBlock kind = itemNo == 6 ? kBlockInoshishi : itemNo == 7 ? kBlockBomb : kBlockKinchoki;
    const SpecialLook& look = *specialLook(kind);
    changeBlockKind(block, kind, look.frame);
    playSound(look.sound);
    // An item's big black pig comes without smoke, and an item's boar stays level with its neighbours.
    if (kind != kBlockBomb) {
        addLookEffects(block, look, kind == kBlockInoshishi ? kZRaisedBlock : kZEffect);
    }
    if (block->getOldpig()) {
        block->setOldpig(false);
        block->setCountdown(0);
        block->removeChildByTag(kTagCountdownBadge);
    }
}

void PuzzleScene::useItemAnimationEndAfter(float) { useItemAnimationEnd(); }

void PuzzleScene::useItemAnimationEnd()
{
    if (m_items.empty()) {
        m_isMoving = false;
        m_isItemInUse = false;
        // Play may have started with items queued and no hint timer: it starts now that they are done.
        if (!m_end.isOver()) {
            schedule(&PuzzleScene::scanSameTypeBlockNextTimer, 1.0f);
        }
    } else {
        showUseItemPopup(false);
    }
    if (m_stageInfo->getTime() > 0) {
        schedule(&PuzzleScene::countDown, 1.0f);
    }
    m_turn.resetShuffles();
    if (isRemoveBlocks()) {
        removeBlock();
    } else if (!scanSameTypeBlockNext(false)) {
        showShuffleMessage();
    }
}
