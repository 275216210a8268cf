// The puzzle's buttons: the one dispatcher, the stop button with its pause menu, the how-to and the end-game warning.
#include <string>

#include "Classes/AppPlatform.h"
#include "Classes/GameColors.h"
#include "Classes/HowToPlay.h"
#include "Classes/MenuScene.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PuzzleLesson.h"
#include "Classes/PuzzleScene.h"
#include "Classes/StageInfo.h"
#include "Classes/Translation.h"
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
#include "engine/UserDefault.h"

namespace {
const engine::Color3B& kCaptionBrown = GameColors::kCaption;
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
    case kTagTutorialNext:
        showTutorial();
        break;
    case kTagStopButton:
        stopButtonPressed();
        break;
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
    case kTagItem5Yes:
        showUseItemPopupGone(popupOf(button));
        break;
    case kTagItemButton:
    case kTagItemButton + 1:
    case kTagItemButton + 2:
    case kTagItemButton + 3:
    case kTagItemButton + 4:
        if (!m_end.isOver()) {
            showUseItemConfirmPopup(kBarItems[button->getTag() - kTagItemButton]);
        }
        break;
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
    if (m_end.isCleared() || m_end.isGameOver() || m_isPaused || m_background->getChildByTag(kTagPopup)) {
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
    auto stop =
        Popup::button("btn_stop.png", kTagStopButton, this, engine::menu_selector(&PuzzleScene::menuBtnCB), "_select");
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
} // namespace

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
    layer->setPosition(m_background->convertToNodeSpace(engine::Point(win.width / 2, win.height + win.height)));
    return layer;
}

void PuzzleScene::showPopup(ModalLayer* popup, int tag, int z, std::function<void(engine::Node*)> after)
{
    Popup::fitTexts(popup);
    m_background->addChild(popup, z, tag);
    // Popups must move while the scene is paused: their actions run on themselves, not on the scene.
    Popup::slideIn(popup, popupPath(popup),
                   after ? [popup, after = std::move(after)] { after(popup); } : std::function<void()>{});
}

void PuzzleScene::showMenuPopup()
{
    engine::Sprite* frame = nullptr;
    auto popup = createPopup("popupE.png", frame, kTagMenuFrame);
    auto item = [this](const char* picture, int tag) {
        return Popup::button(picture, tag, this, engine::menu_selector(&PuzzleScene::menuPopupCB), "_select");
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
    case kTagMenuResume:
        resumeScene();
        break;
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
    engine::Size size = frame->getContentSize();
    auto text = engine::Label::create(m_isEndless ? tr("要结束吗？") : tr("要结束吗？\n(减少1个生命)"),
                                      "Helvetica-Bold", 25 * m_uiScale);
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

// ---- First-time lessons

void PuzzleScene::setTutorialsEnabled(bool enabled) { PuzzleLesson::setEnabled(enabled); }

namespace {

engine::RefPtr<engine::Action> blinkForever()
{
    auto blink = engine::RepeatForever::create(engine::Blink::create(0.75f, 2));
    blink->setTag(PuzzleScene::kActionTagBlink);
    return blink;
}

} // namespace

PuzzleScene::kLesson PuzzleScene::tutorialLesson() const
{
    return PuzzleLesson::dueAt(m_stageInfo.get(), m_isEndless, m_items.isPresentGiven());
}

void PuzzleScene::showTutorialMessageBox()
{
    m_lesson.open(tutorialLesson());
    if (m_lesson.lesson() == kLessonNone) {
        return;
    }
    auto box = engine::Sprite::createWithSpriteFrameName("popupF.png");
    if (!box) {
        box = engine::Sprite::create();
    }
    float h = box->getContentSize().height;
    box->setPosition(m_background->convertToNodeSpace(engine::Point(m_winWidth / 2, -h / 2)));
    m_background->addChild(box.get(), kZTutorialBox, kTagTutorialBox);
    m_isBoardLocked = true;
    engine::Point rest = m_background->convertToNodeSpace(engine::Point(m_winWidth / 2, m_winHeight / 2 - h));
    box->runAction(
        engine::Sequence::create(engine::EaseBackOut::create(engine::MoveTo::create(0.2f, rest)),
                                 engine::CallFuncN::create(this, &PuzzleScene::showTutorialMessageBoxAfter)));
}

void PuzzleScene::showTutorialMessageBoxAfter(engine::Node* box)
{
    PuzzleLesson::fillBox(box, m_uiScale, this, engine::menu_selector(&PuzzleScene::menuBtnCB));
    m_lesson.begin();
    showTutorial();
}

void PuzzleScene::showTutorial()
{
    engine::Node* box = m_background->getChildByTag(kTagTutorialBox);
    engine::Node* menu = box ? box->getChildByTag(kTagTutorialArrowMenu) : nullptr;
    auto* text = box ? dynamic_cast<engine::Label*>(box->getChildByTag(kTagTutorialText)) : nullptr;
    if (m_lesson.step() == -1 || !menu || !text) {
        return;
    }
    menu->setVisible(false);
    kLesson lesson = m_lesson.lesson();
    int step = m_lesson.step();
    PuzzleLesson::Highlight highlight;
    bool highlights = PuzzleLesson::highlightOf(lesson, highlight);
    if (const char* message = m_lesson.nextMessage(*m_stageInfo)) {
        text->setString(tr(message));
        schedule(&PuzzleScene::showTutorialNextBtn, 1.0f);
        if (step == 2 && highlights) {
            highlightCells(highlight);
        }
        if (lesson == kLessonItems && step == 1) {
            showItemArrow();
        }
        return;
    }
    if (highlights) {
        undoHighlight(highlight.pig);
    }
    PuzzleLesson::recordTaught(lesson);
    if (lesson == kLessonItems) {
        m_background->removeChildByTag(kTagItemArrow);
    }
    closeTutorial();
}

bool PuzzleScene::isItemLessonAwaitingTap() const
{
    return m_lesson.lesson() == kLessonItems && m_background->getChildByTag(kTagTutorialBox) &&
        m_lesson.isAtClosingStep();
}

void PuzzleScene::showTutorialNextBtn(float)
{
    engine::Node* box = m_background->getChildByTag(kTagTutorialBox);
    if (engine::Node* menu = box ? box->getChildByTag(kTagTutorialArrowMenu) : nullptr) {
        menu->setVisible(m_lesson.step() != -1);
    }
}

void PuzzleScene::highlightCells(const PuzzleLesson::Highlight& highlight)
{
    const std::vector<PositionIndex>& lit = highlight.lit;
    PositionIndex pig = highlight.pig;
    for (int x = m_board.xStart(); x < m_board.xEnd(); x++) {
        for (int y = m_board.yStart(); y < m_board.yEnd(); y++) {
            if (BlockSprite* block = blockAt(x, y)) {
                bool on = false;
                for (const PositionIndex& cell : lit) {
                    on = on || (cell.x == x && cell.y == y);
                }
                block->setColor(on ? engine::Color3B{255, 255, 255} : engine::Color3B{82, 82, 82});
            }
        }
    }
    BlockSprite* block = blockAt(pig.x, pig.y);
    if (!block) {
        return;
    }
    block->runAction(blinkForever());
    auto arrow = engine::Sprite::createWithSpriteFrameName(highlight.arrowFrame);
    if (arrow) {
        arrow->setScale(0.5f);
        engine::Size size = block->getContentSize();
        arrow->setPosition(highlight.arrowBelow
                               ? engine::Point(size.width / 2, -arrow->getContentSize().height / 4)
                               : engine::Point(size.width + arrow->getContentSize().width / 4, size.height / 2));
        block->addChild(arrow.get(), kZEffect, kTagPigArrow);
    }
}

void PuzzleScene::undoHighlight(PositionIndex blinking)
{
    for (int x = m_board.xStart(); x < m_board.xEnd(); x++) {
        for (int y = m_board.yStart(); y < m_board.yEnd(); y++) {
            if (BlockSprite* block = blockAt(x, y)) {
                block->setColor(engine::Color3B{255, 255, 255});
                block->removeChildByTag(kTagPigArrow);
            }
        }
    }
    // The pig of the guided swap keeps blinking until the player touches the board; the hint then blinks its pair.
    if (BlockSprite* block = blockAt(blinking.x, blinking.y)) {
        startBlink(block);
    }
}

void PuzzleScene::showItemArrow()
{
    engine::Node* bar = m_background->getChildByTag(kTagItemMenu);
    auto arrow = engine::Sprite::createWithSpriteFrameName("arrow_down_select.png");
    if (!bar || !arrow) {
        return;
    }
    arrow->setScale(0.5f);
    arrow->setRotation(180);
    arrow->setPosition(engine::Point(bar->getPosition().x, bar->getPosition().y - 50 * m_uiScale));
    arrow->runAction(engine::RepeatForever::create(engine::Blink::create(0.75f, 2)));
    m_background->addChild(arrow.get(), 17, kTagItemArrow);
}

void PuzzleScene::closeTutorial()
{
    m_lesson.close();
    unschedule(&PuzzleScene::showTutorialNextBtn);
    engine::Node* box = m_background->getChildByTag(kTagTutorialBox);
    if (engine::Node* menu = box ? box->getChildByTag(kTagTutorialArrowMenu) : nullptr) {
        menu->setVisible(false);
    }
    m_isBoardLocked = false;
    if (!box) {
        showTutorialMessageBoxGoneAfter(nullptr);
        return;
    }
    engine::Point out = m_background->convertToNodeSpace(engine::Point(m_winWidth / 2, -box->getContentSize().height));
    out.x = box->getPosition().x;
    box->runAction(
        engine::Sequence::create(engine::EaseBackIn::create(engine::MoveTo::create(0.5f, out)),
                                 engine::CallFuncN::create(this, &PuzzleScene::showTutorialMessageBoxGoneAfter)));
}

void PuzzleScene::showTutorialMessageBoxGoneAfter(engine::Node* box)
{
    if (box) {
        box->removeFromParentAndCleanup(true);
    }
    m_lesson.finish();
    startPlay();
}

bool PuzzleScene::getTutorialSwap(int& x1, int& y1, int& x2, int& y2) const
{
    return m_stageInfo && m_lesson.guidedSwap(m_stageInfo->getNo(), x1, y1, x2, y2);
}
