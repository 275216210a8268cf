// The puzzle's buttons: the one dispatcher, the stop button with its pause menu, the how-to and the end-game warning.
#include <string>

#include "Classes/AppPlatform.h"
#include "Classes/HowToPlay.h"
#include "Classes/MenuScene.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PuzzleScene.h"
#include "Classes/Util.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {
const engine::Color3B kCaptionBrown{125, 82, 36};
}

void PuzzleScene::menuBtnCB(engine::Ref* sender)
{
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) {
        return;
    }
    playSound("click.mp3");
    switch (button->getTag()) {
    case kTagCancelYes:
        slidePopupAway(popupOf(button), engine::callfuncN_selector(&PuzzleScene::doGameCancel));
        break;
    case kTagCancelNo:
        slidePopupAway(popupOf(button), engine::callfuncN_selector(&PuzzleScene::stopGameCancel));
        break;
    case kTagStopButton: stopButtonPressed(); break;
    case kTagItemYes:
        if (canPayForSelectedItem(popupOf(button))) {
            slidePopupAway(popupOf(button), [this](engine::Node*) { useItem(); });
        }
        break;
    case kTagItemNo:
        slidePopupAway(popupOf(button), engine::callfuncND_selector(&PuzzleScene::useItemNoAfter), nullptr);
        break;
    case kTagContinueNo:
        slidePopupAway(popupOf(button), engine::callfuncND_selector(&PuzzleScene::useItemNoAfter), this);
        break;
    case kTagItem5Yes: showUseItemPopupGone(popupOf(button)); break;
    case kTagItemButton:
    case kTagItemButton + 1:
    case kTagItemButton + 2:
    case kTagItemButton + 3:
    case kTagItemButton + 4:
        if (!m_isCleared && !m_isGameOver) {
            showUseItemConfirmPopup(kBarItems[button->getTag() - kTagItemButton]);
        }
        break;
    case kTagResultOk:
    case kTagResultRanking:
    case kTagShareTwitter:
    case kTagShareFacebook:
    case kTagShareLine: stageEndButtonPressed(button); break;
    default:
        engine::log("button %d does nothing here", button->getTag());
        break;
    }
}

void PuzzleScene::keyBackClicked()
{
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

void PuzzleScene::stopButtonPressed()
{
    if (m_isCleared || m_isGameOver || m_isPaused || m_background->getChildByTag(kTagPopup)) {
        return;
    }
    pauseScene();
    showMenuPopup();
}

void PuzzleScene::createPlayButtons()
{
    setKeypadEnabled(true);
    engine::Size bg = m_background->getContentSize();
    float top = (bg.height + m_winHeight) / 2;
    float leftEdge = (bg.width - m_winWidth) / 2;
    auto stop = Popup::button("btn_stop.png", kTagStopButton, this, engine::menu_selector(&PuzzleScene::menuBtnCB), "_select");
    // The corner above the target bar is 70 high: the button fits in it with a little air.
    float height = stop->getContentSize().height;
    float scale = height > 62 * m_uiScale ? 62 * m_uiScale / height : 1;
    stop->setScale(scale);
    stop->setPosition(engine::Point(leftEdge + 8 * m_uiScale + stop->getContentSize().width * scale / 2,
                                    top - 4 * m_uiScale - height * scale / 2));
    auto menu = engine::Menu::create(stop.get());
    menu->setPosition(engine::Point(0, 0));
    m_background->addChild(menu.get(), 16);
    createItemBar();
}

void PuzzleScene::pauseScene()
{
    m_isPaused = true;
    stopBlink();
    pauseSchedulerAndActions();
}

void PuzzleScene::resumeScene()
{
    m_isPaused = false;
    resumeSchedulerAndActions();
}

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
}  // namespace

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

namespace {
// The slide that takes a popup to (width / 2, height + its height), whatever its own anchor and parent.
engine::RefPtr<engine::FiniteTimeAction> slideAbove(engine::Node* popup)
{
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    const engine::Size& size = popup->getContentSize();
    engine::Point now = popup->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
    engine::Point delta(win.width / 2 - now.x, win.height + size.height - now.y);
    return engine::EaseBackIn::create(engine::MoveBy::create(Popup::kSlideTime, delta));
}
}  // namespace

void PuzzleScene::slidePopupAway(engine::Node* popup, engine::SEL_CallFuncN after)
{
    if (!popup) {
        return;
    }
    disablePopup(popup);
    popup->runAction(engine::Sequence::create(slideAbove(popup), engine::CallFuncN::createWithSelector(this, after)));
}

void PuzzleScene::slidePopupAway(engine::Node* popup, engine::SEL_CallFuncND after, void* data)
{
    if (!popup) {
        return;
    }
    disablePopup(popup);
    popup->runAction(
        engine::Sequence::create(slideAbove(popup), engine::CallFuncND::createWithSelector(this, after, data)));
}

void PuzzleScene::slidePopupAway(engine::Node* popup, std::function<void(engine::Node*)> after)
{
    if (!popup) {
        return;
    }
    disablePopup(popup);
    popup->runAction(engine::Sequence::create(slideAbove(popup), engine::CallFuncN::create(std::move(after))));
}

engine::RefPtr<ModalLayer> PuzzleScene::createPopup(const char* frameName, engine::Sprite*& frame, int frameTag)
{
    auto layer = ModalLayer::create();
    frame = Popup::addFrame(layer, frameName);
    if (frameTag >= 0) {
        frame->setTag(frameTag);
    }
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    layer->setPosition(m_background->convertToNodeSpace(engine::Point(win.width / 2, win.height + win.height)));
    return layer;
}

void PuzzleScene::showPopup(ModalLayer* popup, int tag, int z, std::function<void(engine::Node*)> after)
{
    m_background->addChild(popup, z, tag);
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    engine::Point centre = m_background->convertToNodeSpace(engine::Point(win.width / 2, win.height / 2));
    // Popups must move while the scene is paused: their actions run on themselves, not on the scene.
    auto slide = engine::EaseBackOut::create(engine::MoveTo::create(Popup::kSlideTime, centre));
    if (after) {
        popup->runAction(engine::Sequence::create(slide, engine::CallFuncN::create(std::move(after))));
    } else {
        popup->runAction(slide);
    }
}

void PuzzleScene::showMenuPopup()
{
    engine::Sprite* frame = nullptr;
    auto popup = createPopup("popupE.png", frame, kTagMenuFrame);
    auto item = [this](const char* picture, int tag) {
        auto button = engine::MenuItemSprite::createWithTarget(
            engine::Sprite::createWithSpriteFrameName(picture),
            engine::Sprite::createWithSpriteFrameName(Popup::pressedName(picture, "_select")), nullptr, this,
            engine::menu_selector(&PuzzleScene::menuPopupCB));
        button->setTag(tag);
        return button;
    };
    auto resume = item("popup_menu_button_resume.png", kTagMenuResume);
    auto howto = item("popup_menu_button_howto.png", kTagMenuHowto);
    auto exit = item("popup_menu_button_exitgame.png", kTagMenuExit);
    auto menu = engine::Menu::create(resume.get(), howto.get(), exit.get());
    menu->alignItemsVerticallyWithPadding(15);
    menu->setPosition(engine::Point(frame->getContentSize().width / 2, frame->getContentSize().height / 2));
    popup->addMenu(menu.get(), frame);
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
    case kTagMenuResume: resumeScene(); break;
    case kTagMenuExit: showGameCancelWaring(); break;
    case kTagMenuHowto: showHowto(1); break;
    default: break;
    }
}

void PuzzleScene::showHowto(int page)
{
    if (page != 1) {
        return;
    }
    HowToPlay::show(m_background, [this] { removeHowtoPopup(nullptr); }, HowToPlay::kPuzzleLook);
}

void PuzzleScene::removeHowtoPopup(engine::Node*)
{
    showMenuPopup();
}

void PuzzleScene::showGameCancelWaring()
{
    engine::Sprite* frame = nullptr;
    auto popup = createPopup("popupB.png", frame);
    engine::Size size = frame->getContentSize();
    auto text = engine::Label::create(m_isEndless ? "要结束吗？" : "要结束吗？\n(减少1个生命)", "Helvetica-Bold",
                                      25 * m_uiScale);
    text->setHorizontalAlignment(engine::TextAlignment::Center);
    text->setColor(kCaptionBrown);
    text->setPosition(engine::Point(size.width / 2, size.height - 100 * m_uiScale));
    frame->addChild(text.get());
    auto yes = Popup::button("popup_button_yes.png", kTagCancelYes, this, &PuzzleScene::menuBtnCB);
    auto no = Popup::button("popup_button_no.png", kTagCancelNo, this, &PuzzleScene::menuBtnCB);
    Popup::addButtons(popup.get(), frame, {yes.get(), no.get()}, engine::Point(size.width / 2, 50 * m_uiScale));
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
    bool menuBelow = director->getSceneCount() > 1;
    director->popScene();
    if (!menuBelow) {
        return;
    }
    // The menu runs again from the next frame: tell it then, when it is the running scene.
    auto waiter = engine::makeRef<engine::Ref>();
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
