// The scene's side of the items: the item bar and its starter gift, the buttons it hands on, and what the items ask
// of the scene.
#include "Classes/ModalLayer.h"
#include "Classes/PuzzleScene.h"
#include "Classes/StageInfo.h"
#include "Classes/Wallet.h"
#include "engine/UserDefault.h"

// Connects the item bar and its popups with the scene. A press on an item opens a confirm popup,
// and the answer slides that popup away before the item is used or declined. The remaining methods
// let the items start the scene's timers or end the game.
void PuzzleScene::createItemBar()
{
    m_itemBar.attach(m_background, m_uiScale);
    // Endless play and the first stages leave the bar attached but without buttons, and the gift
    // is not tried there.
    if (m_isEndless || (m_stageInfo->getWorldNo() <= 1 && m_stageInfo->getAreaNo() <= 1)) {
        return;
    }
    // The gift is attempted only while the stored flag is unset, and it is marked as given only if
    // the wallet reports success.
    if (!engine::UserDefault::getInstance()->getBoolForKey("isItemPresent", false) && Wallet::giveStarterItems()) {
        m_items.markPresentGiven();
    }
    m_itemBar.build(m_stageInfo->getUnchi(), this, engine::menu_selector(&PuzzleScene::menuBtnCB));
}

// Returns true when the button belonged to the items, even if nothing came of the press, such as a
// Yes that cannot be paid for.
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
    // Shares its callback with the plain No; the scene pointer in place of null is what tells the
    // two apart.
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

bool PuzzleScene::isHintTimerRunning() const { return isScheduled(&PuzzleScene::scanSameTypeBlockNextTimer); }

void PuzzleScene::startClock() { schedule(&PuzzleScene::countDown, 1.0f); }

void PuzzleScene::endItemEffectAfter(float delay) { scheduleOnce(&PuzzleScene::useItemAnimationEndAfter, delay); }

void PuzzleScene::showGameOverAfterOffer(int itemNo)
{
    showGameOver(itemNo == 4 ? kGameOverTimeUp : kGameOverNoMove, false);
}
