// Items in play: when an item is refused, the confirmation and its answers, the announcement queue, payment in stock
// or points at the moment of use, each item's effect and the tap of item 5.
#include "Classes/PuzzleItemUse.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/BlockSprite.h"
#include "Classes/GameColors.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PopupLayout.h"
#include "Classes/PuzzleBoard.h"
#include "Classes/PuzzleItemBar.h"
#include "Classes/PuzzleItemQueue.h"
#include "Classes/PuzzleScene.h"
#include "Classes/PuzzleStageEnd.h"
#include "Classes/PuzzleTurn.h"
#include "Classes/SpecialLook.h"
#include "Classes/StageInfo.h"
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

void PuzzleItemUse::reset()
{
    m_isItemInUse = false;
    m_isTapRemoveMode = false;
}

std::string PuzzleItemUse::itemRefusal(int itemNo)
{
    PuzzleStageEnd& end = m_host.stageEnd();
    const PuzzleTurn& turn = m_host.turn();
    if (end.isCleared() || end.isGameOver() || (turn.remainMove() == 0) ||
        (m_host.isTimed() && turn.remainTime() <= 0)) {
        return "the stage has ended";
    }
    // The item lesson ends by asking for this very tap; the item it confirms is queued until play starts.
    bool lessonTap = m_host.isItemLessonAwaitingTap();
    engine::Node* background = m_host.popupParent();
    if (background->getChildByTag(PuzzleScene::kTagTutorialBox) && !lessonTap) {
        return "a tutorial is open";
    }
    // Play starts with the hint timer, after the introduction and any tutorial.
    if (!lessonTap && (!m_host.isPlaying() || !m_host.isHintTimerRunning())) {
        return "play has not started";
    }
    if (m_isItemInUse || !m_items.empty()) {
        return "another item is in use";
    }
    if (itemNo == 5 && m_isTapRemoveMode) {
        return "item 5 waits for its tap";
    }
    // Under the lesson's box the board is locked but still.
    if (m_host.isShuffling() || (lessonTap ? m_host.isBoardMoving() || m_host.isRemoveExec() : !m_host.isBoardIdle())) {
        return "the board is busy";
    }
    if (background->getChildByTag(PuzzleScene::kTagPopup)) {
        return "a popup is open";
    }
    if (itemNo == 2 && !m_host.firstUnflaggedPoop()) {
        return "no poop to collect";
    }
    if (itemNo >= 6 && itemNo <= 8 && !chooseItemPig()) {
        return "no pig to change";
    }
    return "";
}

void PuzzleItemUse::showUseItemConfirmPopup(int itemNo)
{
    std::string refusal = itemRefusal(itemNo);
    if (!refusal.empty()) {
        engine::log("item %d refused: %s", itemNo, refusal.c_str());
        m_itemBar.showNotice(PuzzleItemBar::refusalText(refusal));
        return;
    }
    m_itemBar.hideNotice();
    m_host.stopBlink();
    m_items.select(itemNo);
    engine::Sprite* frame = nullptr;
    auto popup = m_host.createPopup("popupE.png", frame, PuzzleScene::kTagItemFrame);
    m_itemBar.fillConfirmation(popup.get(), frame, itemNo, m_host.buttonTarget(), m_host.buttonHandler());
    m_host.showPopup(popup.get(), PuzzleScene::kTagPopup, PuzzleScene::kZPopup, {});
}

void PuzzleItemUse::useItem()
{
    int item = m_items.selected();
    m_host.popupParent()->removeChildByTag(PuzzleScene::kTagPopup);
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
    if (!m_host.isPlaying()) {
        finishItemLesson(); // the item waits in the queue for play to start
        return;
    }
    showUseItemPopup(item == 5);
}

void PuzzleItemUse::finishItemLesson()
{
    if (m_host.isItemLessonAwaitingTap()) {
        m_host.showTutorial();
    }
}

bool PuzzleItemUse::canPayForSelectedItem(engine::Node* popup)
{
    int item = m_items.selected();
    if (item <= 0 || m_itemBar.canPay(item)) {
        return item > 0;
    }
    // The popup stays open, and says why Yes did nothing.
    m_itemBar.warnPointsShort(popup);
    m_host.playSound("buzzer.mp3");
    return false;
}

void PuzzleItemUse::useItemNoAfter(engine::Node* node, void* declined)
{
    if (node) {
        node->removeFromParentAndCleanup(true);
    }
    if (declined) {
        m_host.showGameOverAfterOffer(m_items.selected());
    }
    m_items.select(0);
    finishItemLesson(); // a No answers the lesson's tap as well as a Yes
}

void PuzzleItemUse::showUseItemPopup(bool withButton)
{
    if (m_items.empty()) {
        return;
    }
    m_isItemInUse = true;
    m_host.popupParent()->removeChildByTag(PuzzleScene::kTagPopup);
    engine::Sprite* frame = nullptr;
    auto popup = m_host.createPopup("popupA.png", frame, -1);
    PopupLayout layout(frame, m_host.popupScale());
    addAnnouncement(layout, m_items.front());
    if (withButton) {
        auto yes = Popup::button("popup_button_yes.png", PuzzleScene::kTagItem5Yes, m_host.buttonTarget(),
                                 m_host.buttonHandler());
        layout.buttons(popup.get(), {yes.get()}, engine::Point(layout.fromCentreX(), layout.fromBottom(35)),
                       Popup::kButtonGap);
    }
    m_host.showPopup(popup.get(), PuzzleScene::kTagPopup, PuzzleScene::kZPopup, {});
    if (!withButton) {
        popup->runAction(
            engine::Sequence::create(engine::DelayTime::create(Popup::kSlideTime),
                                     engine::CallFuncN::create(this, &PuzzleItemUse::showUseItemPopupAfter)));
    }
}

void PuzzleItemUse::showUseItemPopupAfter(engine::Node* node)
{
    node->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                             engine::CallFuncN::create(this, &PuzzleItemUse::showUseItemPopupGone)));
}

void PuzzleItemUse::showUseItemPopupGone(engine::Node* node)
{
    m_host.slidePopupAway(node, [this](engine::Node* popup) { showuseItemPopupGoneAfter(popup); });
}

bool PuzzleItemUse::payForUse(int itemNo) { return Wallet::payForUse(itemNo, PuzzleItemBar::priceOf(itemNo)); }

void PuzzleItemUse::showuseItemPopupGoneAfter(engine::Node* node)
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
    bool hasTarget = !(item == 2 && !m_host.firstUnflaggedPoop()) && !(item >= 6 && item <= 8 && !chooseItemPig());
    if (!hasTarget || !payForUse(item)) {
        engine::log("item %d not used: %s", item, hasTarget ? "not enough points" : "nothing to act on");
        useItemAnimationEnd();
        return;
    }
    applyItem(item);
    m_itemBar.refreshBadge(item);
}

void PuzzleItemUse::applyItem(int itemNo)
{
    switch (itemNo) {
    case 2:
        flyCollector(); // its flight ends the effect
        return;
    case 3:
        m_host.turn().setRemainMove(5);
        m_host.showRemainMove();
        break;
    case 4:
        m_host.turn().setRemainTime(30);
        m_host.updateClockLabel();
        m_host.startClock();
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
    m_host.endItemEffectAfter(0.75f);
}

void PuzzleItemUse::flyCollector()
{
    engine::Node* background = m_host.popupParent();
    engine::Size win = m_host.windowSize();
    auto picture = Widgets::picture("item_2.png");
    picture->setPosition(
        background->convertToNodeSpace(engine::Point(win.width / 2, win.height + picture->getContentSize().height)));
    background->addChild(picture.get(), 22, PuzzleScene::kTagFunba);
    engine::Point centre = background->convertToNodeSpace(engine::Point(win.width / 2, win.height / 2));
    picture->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.7f, centre),
                                 engine::CallFuncN::create([this](engine::Node* node) { m_host.moveFunba(node); })));
}

bool PuzzleItemUse::isItemPig(BlockSprite* block) const
{
    // Only a plain pig of this stage's kinds: never a special, a poop, a flu or an old pig, nor one in a cage.
    return block && static_cast<int>(block->getBlockType()) < m_host.blockKindCount() &&
        block->getBlockType() <= kBlockPig7 && !block->getOri() && !block->isRemove();
}

BlockSprite* PuzzleItemUse::chooseItemPig()
{
    for (int draw = 0; draw < kMaxItemDraws; draw++) {
        int x = static_cast<int>(lrand48() % m_board.xEnd());
        int y = static_cast<int>(lrand48() % m_board.yEnd());
        BlockSprite* block = m_board.isInside(x, y) ? m_board.blockAt(x, y) : nullptr;
        if (isItemPig(block)) {
            return block;
        }
    }
    // So many misses: the board has few such pigs or none; pick among those there are.
    std::vector<BlockSprite*> pigs;
    for (PositionIndex cell : m_board.cells()) {
        if (isItemPig(m_board.blockAt(cell.x, cell.y))) {
            pigs.push_back(m_board.blockAt(cell.x, cell.y));
        }
    }
    return pigs.empty() ? nullptr : pigs[static_cast<size_t>(lrand48()) % pigs.size()];
}

void PuzzleItemUse::turnIntoItemSpecial(BlockSprite* block, int itemNo)
{
    m_host.delPigCounUp(block->getBlockType());
    kBlock kind = itemNo == 6 ? kBlockInoshishi : itemNo == 7 ? kBlockBomb : kBlockKinchoki;
    const SpecialLook& look = *specialLook(kind);
    m_host.changeBlockKind(block, kind, look.frame);
    m_host.playSound(look.sound);
    // An item's big black pig comes without smoke, and an item's boar stays level with its neighbours.
    if (kind != kBlockBomb) {
        m_host.addLookEffects(block, look,
                              kind == kBlockInoshishi ? PuzzleScene::kZRaisedBlock : PuzzleScene::kZEffect);
    }
    if (block->getOldpig()) {
        block->setOldpig(false);
        block->setCountdown(0);
        block->removeChildByTag(PuzzleScene::kTagCountdownBadge);
    }
}

void PuzzleItemUse::useItemAnimationEndAfter(float) { useItemAnimationEnd(); }

void PuzzleItemUse::useItemAnimationEnd()
{
    if (m_items.empty()) {
        m_host.setBoardMoving(false);
        m_isItemInUse = false;
        // Play may have started with items queued and no hint timer: it starts now that they are done.
        if (!m_host.stageEnd().isOver()) {
            m_host.runHintTimer(true);
        }
    } else {
        showUseItemPopup(false);
    }
    if (m_host.playedStage().getTime() > 0) {
        m_host.startClock();
    }
    m_host.turn().resetShuffles();
    if (m_host.isRemoveBlocks()) {
        m_host.removeBlock(0);
    } else if (!m_host.scanSameTypeBlockNext(false)) {
        m_host.showShuffleMessage();
    }
}

bool PuzzleItemUse::tapRemove(int tag, kBlock kind)
{
    if (!m_isTapRemoveMode) {
        return false;
    }
    // Only a plain pig can be carried off; anything else leaves the mode on.
    if (kind <= kBlockPig7) {
        m_isTapRemoveMode = false;
        m_host.doTrack(tag);
    }
    return true;
}
