// The puzzle's buttons: the one dispatcher, the stop button with its pause menu, the how-to and the end-game warning.
#include <string>

#include "Classes/AppPlatform.h"
#include "Classes/HowToPlay.h"
#include "Classes/MenuScene.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PuzzlePauseMenu.h"
#include "Classes/PuzzleScene.h"
#include "Classes/Util.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

// Routes button presses and the back key to the puzzle's actions and runs the pause menu's popups.
// A press goes to the play buttons, then the item buttons, then the stage-end buttons, and the
// first taker ends the search. Closing a popup and acting on its answer are two steps:
// slidePopupAway silences the popup and slides it out, and the handler passed along then removes
// it and goes on. The scene stays paused from stopButtonPressed through the menu, the how-to and
// the warning until resumeScene is called.
void PuzzleScene::menuBtnCB(engine::Ref* sender)
{
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) {
        return;
    }
    playSound("click.mp3");
    if (playButtonPressed(button) || itemButtonPressed(button)) {
        return;
    }
    switch (button->getTag()) {
    case kTagResultOk:
    case kTagResultRanking:
    case kTagShareTwitter:
    case kTagShareFacebook:
    case kTagShareLine:
    case kTagRetryYes:
    case kTagRetryNo:
    case kTagLifeRefill:
    case kTagLifeGiveUp:
        stageEndButtonPressed(button);
        break;
    default:
        engine::log("button %d does nothing here", button->getTag());
        break;
    }
}

// Returns true when the tag was one of its own, which stops menuBtnCB from offering the press
// further.
bool PuzzleScene::playButtonPressed(engine::Node* button)
{
    switch (button->getTag()) {
    case kTagCancelYes:
        slidePopupAway(popupOf(button), engine::callfuncN_selector(&PuzzleScene::doGameCancel));
        return true;
    case kTagCancelNo:
        slidePopupAway(popupOf(button), engine::callfuncN_selector(&PuzzleScene::stopGameCancel));
        return true;
    case kTagTutorialNext:
        showTutorial();
        return true;
    case kTagStopButton:
        stopButtonPressed();
        return true;
    default:
        return false;
    }
}

// One press does one thing: a press that drops a pick goes no further, so pausing then takes a
// second press.
void PuzzleScene::keyBackClicked()
{
    if (m_keys.unpick()) {
        return;
    }
    // Escape is the stop button, and like it is not heard while any popup or banner holds the screen.
    for (const auto& child : m_background ? m_background->getChildren() : std::vector<engine::RefPtr<engine::Node>>{}) {
        if (dynamic_cast<ModalLayer*>(child.get())) {
            return;
        }
    }
    if (m_background) {
        stopButtonPressed();
    }
}

// Unlike with the back key, a dropped pick does not use up the call, and ModalLayers are not
// looked for: only the tests in stopButtonPressed can refuse the pause.
void PuzzleScene::pauseForBackground()
{
    m_keys.unpick();
    if (m_background) {
        stopButtonPressed();
    }
}

bool PuzzleScene::keyPressed(const engine::KeyPress& press)
{
    return engine::Layer::keyPressed(press) || m_keys.keyPressed(press);
}

void PuzzleScene::stopButtonPressed()
{
    // Refusing while already paused keeps a second menu from being stacked on the first.
    // m_background must exist by now: the back key and pauseForBackground test it before they
    // call.
    if (m_end.isCleared() || m_end.isGameOver() || m_pauseMenu.isPaused() || m_background->getChildByTag(kTagPopup)) {
        return;
    }
    pauseScene();
    showMenuPopup();
}

void PuzzleScene::createPlayButtons()
{
    setKeypadEnabled(true);
    PuzzlePauseMenu::addStopButton(m_background, m_uiScale, this, engine::menu_selector(&PuzzleScene::menuBtnCB));
    createItemBar();
}

void PuzzleScene::pauseScene()
{
    stopBlink();
    m_pauseMenu.pause(this);
}

void PuzzleScene::resumeScene() { m_pauseMenu.resume(this); }

// Starts at the button itself and climbs until it meets a ModalLayer. A button outside any popup
// gives null, which slidePopupAway takes as nothing to do, so the follow-up does not run either.
ModalLayer* PuzzleScene::popupOf(engine::Node* button)
{
    for (engine::Node* node = button; node; node = node->getParent()) {
        if (auto* layer = dynamic_cast<ModalLayer*>(node)) {
            return layer;
        }
    }
    return nullptr;
}

namespace {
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

// Called as the slide starts, so a second tap on a moving popup cannot launch the follow-up twice.
void PuzzleScene::disablePopup(engine::Node* popup)
{
    if (!popup) {
        return;
    }
    disableMenus(popup);
    if (auto* layer = dynamic_cast<ModalLayer*>(popup)) {
        layer->setTouchCB(nullptr, nullptr);
        layer->setIsTouchEnd(false);
    }
}

Popup::Path PuzzleScene::popupPath(engine::Node* popup) const
{
    // Rest at the window's centre and leave to just above it, whatever the background's size and the popup's anchor.
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    const engine::Size& size = popup->getContentSize();
    engine::Point now = popup->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
    // In a 640 by 960 window, a popup 600 high with its centre at (320, 480) moves by (0, 1080) on
    // an unscaled background: the centre ends at 1560 and the lower edge at 1260, clear of the
    // window.
    engine::Point above = popup->getPosition() + engine::Point(win.width / 2 - now.x, win.height + size.height - now.y);
    return Popup::Path{m_background->convertToNodeSpace(engine::Point(win.width / 2, win.height / 2)), above};
}

void PuzzleScene::slidePopupAway(engine::Node* popup, engine::SEL_CallFuncN after)
{
    slidePopupAway(popup, [this, after](engine::Node* node) { (this->*after)(node); });
}

void PuzzleScene::slidePopupAway(engine::Node* popup, engine::SEL_CallFuncND after, void* data)
{
    slidePopupAway(popup, [this, after, data](engine::Node* node) { (this->*after)(node, data); });
}

void PuzzleScene::slidePopupAway(engine::Node* popup, std::function<void(engine::Node*)> after)
{
    if (!popup) {
        return;
    }
    disablePopup(popup);
    // The handlers take the popup off its parent, which may drop the last other reference; this
    // one keeps the node valid until the handler returns.
    engine::RefPtr<engine::Node> kept(popup);
    Popup::slideOut(popup, popupPath(popup), [kept, after = std::move(after)] { after(kept.get()); });
}

engine::RefPtr<ModalLayer> PuzzleScene::createPopup(const char* frameName, engine::Sprite*& frame, int frameTag)
{
    auto layer = ModalLayer::create();
    frame = Popup::addFrame(layer, frameName);
    if (frameTag >= 0) {
        frame->setTag(frameTag);
    }
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    // Parks the popup a full window height above the top edge, at y 1920 for a window 960 high, so
    // it is out of sight until the slide starts.
    layer->setPosition(m_background->convertToNodeSpace(engine::Point(win.width / 2, win.height + win.height)));
    return layer;
}

void PuzzleScene::showPopup(ModalLayer* popup, int tag, int z, std::function<void(engine::Node*)> after)
{
    Popup::fitTexts(popup);
    // Attach before asking for the path: popupPath goes through the popup's parents to reach world
    // space and would measure wrongly without them.
    m_background->addChild(popup, z, tag);
    // Popups must move while the scene is paused: their actions run on themselves, not on the scene.
    Popup::slideIn(popup, popupPath(popup),
                   after ? [popup, after = std::move(after)] { after(popup); } : std::function<void()>{});
}

void PuzzleScene::showMenuPopup()
{
    engine::Sprite* frame = nullptr;
    auto popup = createPopup("popupE.png", frame, kTagMenuFrame);
    PuzzlePauseMenu::fillMenu(popup.get(), frame, this, engine::menu_selector(&PuzzleScene::menuPopupCB));
    showPopup(popup.get());
}

void PuzzleScene::menuPopupCB(engine::Ref* sender)
{
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) {
        return;
    }
    playSound("click.mp3");
    // The tag travels in the pointer: it is all the next step needs.
    slidePopupAway(popupOf(button), engine::callfuncND_selector(&PuzzleScene::showMenuPopupArfer),
                   reinterpret_cast<void*>(static_cast<intptr_t>(button->getTag())));
}

void PuzzleScene::showMenuPopupArfer(engine::Node* node, void* tag)
{
    node->removeFromParentAndCleanup(true);
    switch (static_cast<int>(reinterpret_cast<intptr_t>(tag))) {
    case kTagMenuResume:
        resumeScene();
        break;
    // Neither this nor the how-to resumes the scene: the warning's answers do that, and the how-to
    // comes back to this menu when closed.
    case kTagMenuExit:
        showGameCancelWaring();
        break;
    case kTagMenuHowto:
        showHowto(1);
        break;
    default:
        break;
    }
}

void PuzzleScene::showHowto(int page)
{
    if (page != 1) {
        return;
    }
    HowToPlay::show(
        m_background, [this] { removeHowtoPopup(nullptr); }, HowToPlay::kPuzzleLook);
}

void PuzzleScene::removeHowtoPopup(engine::Node*) { showMenuPopup(); }

void PuzzleScene::showGameCancelWaring()
{
    engine::Sprite* frame = nullptr;
    auto popup = createPopup("popupB.png", frame);
    PuzzlePauseMenu::fillWarning(popup.get(), frame, m_uiScale, m_isEndless, this,
                                 engine::menu_selector(&PuzzleScene::menuBtnCB));
    showPopup(popup.get());
}

void PuzzleScene::stopGameCancel(engine::Node* node)
{
    node->removeFromParentAndCleanup(true);
    resumeScene();
}

void PuzzleScene::doGameCancel(engine::Node* node)
{
    node->removeFromParentAndCleanup(true);
    // The game-over popup starts timers of its own: the scene must run again first.
    resumeScene();
    if (m_isEndless) {
        leaveEndless();
        return;
    }
    showGameOver(kGameOverCancel, false);
}

void PuzzleScene::leaveEndless()
{
    if (Util::isSound()) {
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
    }
    engine::Director* director = engine::Director::getInstance();
    // Counted before the pop, which changes the number. With no scene below there is no menu to
    // wake, and the ad is skipped too.
    bool menuBelow = director->getSceneCount() > 1;
    director->popScene();
    if (!menuBelow) {
        return;
    }
    // The menu runs again from the next frame: tell it then, when it is the running scene.
    auto waiter = engine::makeRef<engine::Ref>();
    // The waiter only serves as the timer's target, because this scene is leaving. The lambda
    // holds a reference to it, so it lives as long as the timer entry, and captures nothing of the
    // scene itself. Interval 0 with repeat 0 makes it fire once.
    director->getScheduler()->schedule(
        [waiter](float) {
            engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
            for (const auto& child : scene ? scene->getChildren() : std::vector<engine::RefPtr<engine::Node>>{}) {
                if (auto* menu = dynamic_cast<MenuScene*>(child.get())) {
                    menu->resumeScene();
                }
            }
        },
        waiter.get(), "resume menu", 0, 0);
    AppPlatform::showAdView();
}
