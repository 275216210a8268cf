// Items in play: the item bar, the confirmation, payment in stock or points, the announcement queue and each effect.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/GameColors.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PopupLayout.h"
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
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

namespace {

constexpr int kMaxItemDraws = 1000; // random cells tried for items 6 to 8 before a scan

const engine::Color3B& kCaptionBrown = GameColors::kCaption;

std::string itemPicture(int itemNo) { return "item_" + std::to_string(itemNo) + ".png"; }

engine::RefPtr<engine::Label> brownLabel(const std::string& text, const char* font, float size)
{
    auto label = engine::Label::create(text, font, size);
    label->setColor(kCaptionBrown);
    label->setHorizontalAlignment(engine::TextAlignment::Center);
    return label;
}

// The item's picture at the top (item 5's raised for its longer text) and, under it, that it is used.
void addAnnouncement(const PopupLayout& layout, int item)
{
    std::string name, detail;
    int price = 0;
    Util::getItemInfo(item, &name, &price, &detail);
    auto picture = Widgets::picture(itemPicture(item));
    float pictureHeight = picture->getContentSize().height;
    float pictureY = layout.fromTop(20) - pictureHeight / 2 + (item == 5 ? layout.points(30) : 0);
    layout.add(picture, engine::Point(layout.fromCentreX(), pictureY));
    std::string text =
        item == 5 ? trf("%s使用了！\n可以消除点击的\n猪哦。", name.c_str()) : trf("%s\n使用了！", name.c_str());
    auto label = brownLabel(text, "Helvetica", layout.points(30));
    label->setAnchorPoint(engine::Point(0.5f, 1));
    layout.add(label, engine::Point(layout.fromCentreX(), pictureY - pictureHeight / 2 - layout.points(20)));
}

} // namespace

void PuzzleScene::createItemBar()
{
    m_itemBar.attach(m_background, m_uiScale);
    if (m_isEndless || (m_stageInfo->getWorldNo() <= 1 && m_stageInfo->getAreaNo() <= 1)) {
        return;
    }
    if (!engine::UserDefault::getInstance()->getBoolForKey("isItemPresent", false) && Wallet::giveStarterItems()) {
        m_items.markPresentGiven();
    }
    m_itemBar.build(m_stageInfo->getUnchi(), this, engine::menu_selector(&PuzzleScene::menuBtnCB));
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
    if (m_isShuffling || (lessonTap ? m_isMoving || m_cascade->isRemoveExec() : !isBoardIdle())) {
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

bool PuzzleScene::itemButtonPressed(engine::Node* button)
{
    switch (button->getTag()) {
    case kTagItemYes:
        if (canPayForSelectedItem(popupOf(button))) {
            slidePopupAway(popupOf(button), [this](engine::Node*) { useItem(); });
        }
        return true;
    case kTagItemNo:
        slidePopupAway(popupOf(button), engine::callfuncND_selector(&PuzzleScene::useItemNoAfter), nullptr);
        return true;
    case kTagContinueNo:
        slidePopupAway(popupOf(button), engine::callfuncND_selector(&PuzzleScene::useItemNoAfter), this);
        return true;
    case kTagItem5Yes:
        showUseItemPopupGone(popupOf(button));
        return true;
    default:
        break;
    }
    int item = PuzzleItemBar::itemOfButton(button->getTag());
    if (item && !m_end.isOver()) {
        showUseItemConfirmPopup(item);
    }
    return item != 0;
}

void PuzzleScene::showUseItemConfirmPopup(int itemNo)
{
    std::string refusal = itemRefusal(itemNo);
    if (!refusal.empty()) {
        engine::log("item %d refused: %s", itemNo, refusal.c_str());
        m_itemBar.showNotice(PuzzleItemBar::refusalText(refusal));
        return;
    }
    m_itemBar.hideNotice();
    stopBlink();
    m_items.select(itemNo);
    engine::Sprite* frame = nullptr;
    auto popup = createPopup("popupE.png", frame, kTagItemFrame);
    m_itemBar.fillConfirmation(popup.get(), frame, itemNo, this, engine::menu_selector(&PuzzleScene::menuBtnCB));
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
    if (!m_itemBar.canPay(item)) {
        engine::log("item %d: not enough points", item);
        return;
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
    if (item <= 0 || m_itemBar.canPay(item)) {
        return item > 0;
    }
    // The popup stays open, and says why Yes did nothing.
    m_itemBar.warnPointsShort(popup);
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
    engine::Sprite* frame = nullptr;
    auto popup = createPopup("popupA.png", frame);
    PopupLayout layout(frame, m_uiScale);
    addAnnouncement(layout, m_items.front());
    if (withButton) {
        auto yes = Popup::button("popup_button_yes.png", kTagItem5Yes, this, &PuzzleScene::menuBtnCB);
        layout.buttons(popup.get(), {yes.get()}, engine::Point(layout.fromCentreX(), layout.fromBottom(35)),
                       Popup::kButtonGap);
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

bool PuzzleScene::payForUse(int itemNo) { return Wallet::payForUse(itemNo, PuzzleItemBar::priceOf(itemNo)); }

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
    m_itemBar.refreshBadge(item);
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
        m_hud.showMoves("5");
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
