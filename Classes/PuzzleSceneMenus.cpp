// The puzzle's buttons: the one dispatcher, the stop button with its pause menu, the how-to and the end-game warning.
#include <string>

#include "Classes/AppPlatform.h"
#include "Classes/GameColors.h"
#include "Classes/HowToPlay.h"
#include "Classes/MenuScene.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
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

bool PuzzleScene::s_tutorialsEnabled = true;

void PuzzleScene::setTutorialsEnabled(bool enabled) { s_tutorialsEnabled = enabled; }

namespace {

// Each lesson's messages in order; the step after the last closes the box.
const std::vector<const char*>& lessonMessages(PuzzleScene::kLesson lesson)
{
    static const std::vector<const char*> none;
    static const std::vector<const char*> stage1 = {trMark("说明一下这个游戏的玩法"),
                                                    trMark("凑齐3个同种类的猪就可以消去。\n横着竖着都可以。"),
                                                    trMark("移动回数(MOVE)变0前通过目标分数吧。\n那么，开始！！")};
    static const std::vector<const char*> boar = {
        trMark("说明一下特别的猪"), trMark("凑齐4个同种类的猪消去后。\n会出现野猪哦。"),
        trMark("野猪竖着移动的话就将竖1列，横着移动的话就将横1列的猪一气消除！！")};
    static const std::vector<const char*> bomb = {trMark("说明一下新的特别的猪"),
                                                  trMark("消去L字或T字型的同种类的猪后。\n会出现大黑哦。"),
                                                  trMark("移动大黑的话，可以一气消除周围的猪！！")};
    static const std::vector<const char*> pot = {trMark("说明一下新的特别的猪"),
                                                 trMark("凑齐5个同种类的猪消去后。\n会出现金罐哦。"),
                                                 trMark("移动金罐的话，可以将交换对象的同种猪一气消灭！！")};
    static const std::vector<const char*> ori = {
        trMark("这个关卡会出现关在笼子里的猪哦。"), trMark("笼子里的猪和同种类的猪凑在一起后能够从笼子里出来哦。"),
        trMark("将关在笼子里的猪都放出来就算通过。"), trMark("将关在笼子里的猪放出来吧！")};
    static const std::vector<const char*> unchi = {trMark("这个关卡会出现粪。"), trMark("凑齐3个粪后也不会消除。"),
                                                   trMark("粪在旁边的猪消除后会一起消除。"),
                                                   trMark("加油不要输给粪！")};
    static const std::vector<const char*> infl = {
        trMark("这个关卡会出现流感猪哦。"), trMark("流感猪凑齐3个后也不会消除。"),
        trMark("而且，流感猪有个1匹的话，会不断地增长……。"), trMark("流感猪在旁边的猪消除后会一起消除。")};
    static const std::vector<const char*> delpig = {trMark("这个关卡要消除指定的猪。"),
                                                    trMark("画面的下方应该表示着消除的猪与数量才对。"),
                                                    trMark("将指定的猪消除指定的数量便算通过。")};
    static const std::vector<const char*> fence = {trMark("这个关卡会出现栅栏哦。"),
                                                   trMark("在栅栏后猪消除了的话，栅栏也会一起消除。"),
                                                   trMark("消除全部的栅栏便算通过。")};
    static const std::vector<const char*> oldpig = {
        trMark("这个关卡会出现带有数字的猪哦。"), trMark("数字到0后那个猪会变成老猪"),
        trMark("老猪凑齐3个后，旁边的猪消失后，也不会消失。"), trMark("只能通过野猪和大黑来消除……"),
        trMark("在数字到达0之前，快点消除吧！")};
    static const std::vector<const char*> items = {
        trMark("从这个关卡起可以使用道具哦。"), trMark("右上方应该表示着可以使用的道具。"),
        trMark("使用道具的话可以让过关变得轻松些。"), trMark("这次特别送你了各1个道具。"), trMark("点击试试看吧！")};
    switch (lesson) {
    case PuzzleScene::kLessonStage1:
        return stage1;
    case PuzzleScene::kLessonBoar:
        return boar;
    case PuzzleScene::kLessonBomb:
        return bomb;
    case PuzzleScene::kLessonPot:
        return pot;
    case PuzzleScene::kLessonOri:
        return ori;
    case PuzzleScene::kLessonUnchi:
        return unchi;
    case PuzzleScene::kLessonInfl:
        return infl;
    case PuzzleScene::kLessonDelpig:
        return delpig;
    case PuzzleScene::kLessonFence:
        return fence;
    case PuzzleScene::kLessonOldpig:
        return oldpig;
    case PuzzleScene::kLessonItems:
        return items;
    default:
        return none;
    }
}

engine::RefPtr<engine::Action> blinkForever()
{
    auto blink = engine::RepeatForever::create(engine::Blink::create(0.75f, 2));
    blink->setTag(PuzzleScene::kActionTagBlink);
    return blink;
}

} // namespace

PuzzleScene::kLesson PuzzleScene::tutorialLesson() const
{
    if (!s_tutorialsEnabled || m_isEndless || !m_stageInfo) {
        return kLessonNone;
    }
    // One list serves the box and its lesson, so a box never opens on one condition to teach another.
    auto* store = engine::UserDefault::getInstance();
    int no = m_stageInfo->getNo();
    if (no == 1)
        return kLessonStage1;
    if (no == 3 && !store->getBoolForKey("inoshishi", false))
        return kLessonBoar;
    if (no == 4 && !store->getBoolForKey("bom", false))
        return kLessonBomb;
    if (no == 5 && !store->getBoolForKey("kinchoki", false))
        return kLessonPot;
    if (Util::isFirstOriStage() && m_stageInfo->getOri())
        return kLessonOri;
    if (Util::isFirstUnchiStage() && m_stageInfo->getUnchi())
        return kLessonUnchi;
    if (Util::isFirstInflStage() && m_stageInfo->getInfl())
        return kLessonInfl;
    if (Util::isFirstDelpigStage() && m_stageInfo->getClearMethod() == kClearMethodDelPig)
        return kLessonDelpig;
    if (Util::isFirstFenceStage() && m_stageInfo->getFence())
        return kLessonFence;
    if (Util::isFirstOldpigStage() && (m_stageInfo->getOldpigCount() > 0 || m_stageInfo->getOldpigFallLimit() > 0)) {
        return kLessonOldpig;
    }
    if (m_items.isPresentGiven())
        return kLessonItems;
    return kLessonNone;
}

void PuzzleScene::showTutorialMessageBox()
{
    m_tutorialLesson = tutorialLesson();
    if (m_tutorialLesson == kLessonNone) {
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
    engine::Size size = box->getContentSize();
    float s = m_uiScale;
    auto text = engine::Label::create("", "Helvetica", 27 * s, engine::Size(size.width - 100 * s, 0),
                                      engine::TextAlignment::Left);
    text->setColor(kCaptionBrown);
    text->setPosition(engine::Point(size.width / 2 - 20 * s, size.height - 100 * s));
    box->addChild(text.get(), 1, kTagTutorialText);
    auto narrator = engine::Sprite::createWithSpriteFrameName("menu_ojisan.png");
    if (narrator) {
        narrator->setPosition(engine::Point(size.width - 30 * s, 30 * s));
        box->addChild(narrator.get(), 2);
    }
    auto next = Popup::button("arrow_down.png", kTagTutorialNext, this, engine::menu_selector(&PuzzleScene::menuBtnCB),
                              "_select");
    next->setKeyRole(engine::MenuItem::KeyRole::Default);
    // It blinks by dimming: a button that vanished half the time could be missed by the finger. Dim and bright
    // are held, not faded between, so the window draws four times a second instead of every frame.
    next->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(0, 60), engine::DelayTime::create(0.25f),
                                 engine::FadeTo::create(0, 255), engine::DelayTime::create(0.25f))));
    auto menu = engine::Menu::create(next.get());
    menu->setPosition(engine::Point(size.width / 2, 10 * s + next->getContentSize().height / 2));
    menu->setVisible(false);
    box->addChild(menu.get(), 3, kTagTutorialArrowMenu);
    m_tutorialStep = 1;
    showTutorial();
}

void PuzzleScene::showTutorial()
{
    engine::Node* box = m_background->getChildByTag(kTagTutorialBox);
    engine::Node* menu = box ? box->getChildByTag(kTagTutorialArrowMenu) : nullptr;
    auto* text = box ? dynamic_cast<engine::Label*>(box->getChildByTag(kTagTutorialText)) : nullptr;
    if (m_tutorialStep == -1 || !menu || !text) {
        return;
    }
    menu->setVisible(false);
    const std::vector<const char*>& messages = lessonMessages(m_tutorialLesson);
    int step = m_tutorialStep;
    if (step <= static_cast<int>(messages.size())) {
        const char* message = messages[static_cast<size_t>(step - 1)];
        bool firstItemStage =
            m_stageInfo->getWorldNo() == 1 && m_stageInfo->getAreaNo() == 2 && m_stageInfo->getStageNo() == 1;
        if (m_tutorialLesson == kLessonItems && step == 1 && !firstItemStage) {
            message = trMark("偶尔试试道具如何？");
        }
        text->setString(tr(message));
        m_tutorialStep++;
        schedule(&PuzzleScene::showTutorialNextBtn, 1.0f);
        if (step == 2) {
            if (m_tutorialLesson == kLessonBoar) {
                highlightCells("arrow_right_select.png", {2, 3}, false, {{2, 3}, {3, 2}, {3, 3}, {3, 4}, {3, 5}});
            } else if (m_tutorialLesson == kLessonBomb) {
                highlightCells("arrow_down_select.png", {3, 5}, true, {{3, 2}, {3, 3}, {3, 4}, {3, 5}, {2, 4}, {4, 4}});
            } else if (m_tutorialLesson == kLessonPot) {
                highlightCells("arrow_right_select.png", {2, 3}, false, {{2, 3}, {3, 1}, {3, 2}, {3, 4}, {3, 5}});
            }
        }
        if (m_tutorialLesson == kLessonItems && step == 1) {
            showItemArrow();
        }
        return;
    }
    switch (m_tutorialLesson) {
    case kLessonBoar:
    case kLessonPot:
        undoHighlight({2, 3});
        break;
    case kLessonBomb:
        undoHighlight({3, 5});
        break;
    case kLessonOri:
        Util::setOriStage();
        break;
    case kLessonUnchi:
        Util::setUnchiStage();
        break;
    case kLessonInfl:
        Util::setInflStage();
        break;
    case kLessonDelpig:
        Util::setDelpigStage();
        break;
    case kLessonFence:
        Util::setFenceStage();
        break;
    case kLessonOldpig:
        Util::setOldpigStage();
        break;
    case kLessonItems:
        m_background->removeChildByTag(kTagItemArrow);
        break;
    default:
        break;
    }
    closeTutorial();
}

bool PuzzleScene::isItemLessonAwaitingTap() const
{
    return m_tutorialLesson == kLessonItems && m_background->getChildByTag(kTagTutorialBox) &&
        m_tutorialStep == static_cast<int>(lessonMessages(kLessonItems).size()) + 1;
}

void PuzzleScene::showTutorialNextBtn(float)
{
    engine::Node* box = m_background->getChildByTag(kTagTutorialBox);
    if (engine::Node* menu = box ? box->getChildByTag(kTagTutorialArrowMenu) : nullptr) {
        menu->setVisible(m_tutorialStep != -1);
    }
}

void PuzzleScene::highlightCells(const char* arrowFrame, PositionIndex pig, bool arrowBelow,
                                 const std::vector<PositionIndex>& lit)
{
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
    auto arrow = engine::Sprite::createWithSpriteFrameName(arrowFrame);
    if (arrow) {
        arrow->setScale(0.5f);
        engine::Size size = block->getContentSize();
        arrow->setPosition(arrowBelow ? engine::Point(size.width / 2, -arrow->getContentSize().height / 4)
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
    m_tutorialStep = -1;
    unschedule(&PuzzleScene::showTutorialNextBtn);
    engine::Node* box = m_background->getChildByTag(kTagTutorialBox);
    if (engine::Node* menu = box ? box->getChildByTag(kTagTutorialArrowMenu) : nullptr) {
        menu->setVisible(false);
    }
    m_isBoardLocked = false;
    m_isTutorialSwap = true;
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
    m_tutorialLesson = kLessonNone;
    startPlay();
}

bool PuzzleScene::getTutorialSwap(int& x1, int& y1, int& x2, int& y2) const
{
    if (!m_isTutorialSwap || !m_stageInfo) {
        return false;
    }
    int no = m_stageInfo->getNo();
    if (no == 3 || no == 5) {
        x1 = 2, y1 = 3, x2 = 3, y2 = 3;
        return true;
    }
    if (no == 4) {
        x1 = 3, y1 = 4, x2 = 3, y2 = 5;
        return true;
    }
    return false;
}
