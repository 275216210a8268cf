// The title menu: story, endless mode with 4, 5 or 6 kinds, the world-open notice and the question to quit.
#include "Classes/MenuScene.h"
#include "Classes/GameColors.h"

#include "Classes/AppPlatform.h"
#include "Classes/LoadStoryMapScene.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PopupLayout.h"
#include "Classes/PuzzleScene.h"
#include "Classes/SceneChange.h"
#include "Classes/StoryScene.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "Classes/Widgets.h"
#include "Classes/WorldMapScene.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/AudioEngine.h"
#include "engine/BackKey.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

namespace {

// The narrator box is at depth 2, the notice and the leaving blocker at 3 (added later, so above a page).
constexpr int kPageDepth = 3;

const engine::Color3B& kBrown = GameColors::kCaption;
// Tint for the endless button while it is locked. The button stays pressable, so that a press can
// have the narrator explain why the mode is closed.
const engine::Color3B kLocked(120, 120, 120);
constexpr float kSlideTime = 0.5f;
// These five texts are kept untranslated here; each place that shows one passes it through tr() at
// that moment.
const char* const kModeText = trMark("请选择游戏模式。\n全猪模式可以尽情地练习哦。");
const char* const kEndlessText = trMark("进行大量练习掌握特别的猪的发动与连锁的窍门吧。\n猪的种类越多越困难哦。");
const char* const kLockedText = trMark("全猪模式还不能游玩。\n加油进行旅行模式后就可以玩了。");
const char* const kWorldOpenText = trMark("地图「世界」开放了哦。\n这之后的舞台是世界。");
const char* const kQuitText = trMark("要结束游戏吗？");

// A menu button: its pressed picture has "_select" before ".png".
engine::RefPtr<engine::MenuItemSprite> menuButton(const std::string& picture, int tag, MenuScene* scene)
{
    return Popup::button(picture, tag, scene, static_cast<engine::SEL_MenuHandler>(&MenuScene::menuBtnCB), "_select");
}

void playClick()
{
    if (Util::isSound())
        engine::AudioEngine::getInstance()->playEffect("click.mp3");
}

// The notice lives on the background picture, which may be larger than the screen.
Popup::Path noticePath(engine::Node* background, engine::Node* notice)
{
    return Popup::within(background, notice->getContentSize().height);
}
} // namespace

engine::RefPtr<engine::Scene> MenuScene::scene() { return sceneWithLayer<MenuScene>(); }

engine::RefPtr<MenuScene> MenuScene::create() { return createLayer<MenuScene>(); }

// Builds the menu from back to front: the background, the first page, then the narrator box.
// Everything but the question to quit hangs on the background, so m_background has to be set
// before slidePageIn() or any button handler runs.
bool MenuScene::init()
{
    if (!engine::Layer::init())
        return false;
    AppPlatform::showAdView();
    Util::setShowStoryMap(false);
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    // The scale is 1 on a window 704 points wide (640 times 1.1). A 640 point window gives about
    // 0.91, so offsets multiplied by m_scale shrink a little there.
    m_scale = win.width / 640.0f / 1.1f;
    engine::log("winSize =>%f, %f ", win.width, win.height);
    engine::log("winsize_rate =>%f ", m_scale);

    engine::RefPtr<engine::Sprite> background = engine::Sprite::create("menu_background.png");
    // Without the picture, an empty sprite of the window's size takes its place. The code below
    // and the handlers use m_background without checking it, and they take positions from its
    // size.
    if (!background) {
        background = engine::Sprite::create();
        background->setContentSize(win);
    }
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, 0, kTagBackground);
    // A plain pointer: the child list keeps the background alive once the local reference ends
    // with init().
    m_background = background.get();

    // The page may start before the narrator box exists, because the box is first looked up in
    // showMenuAfter(), when the slide has ended. By then the lines below have added it.
    slidePageIn(kMenuMode, false);

    engine::RefPtr<engine::Sprite> box = Widgets::picture("popupF.png");
    const engine::Size& bg = m_background->getContentSize();
    // Positions here are in the background's coordinates. The background is centred on the window,
    // so half of its extra height lies below the screen and must be added. With a background 1136
    // high on a 960 window, the screen's bottom edge is at y = 88.
    box->setPosition(win.width / 2, 50 * m_scale + box->getContentSize().height + (bg.height - win.height) / 2);
    m_background->addChild(box, 2, kTagNarratorBox);

    if (Util::isSound()) {
        engine::log("isSound is true");
        engine::AudioEngine::getInstance()->playBackgroundMusic("menu.mp3", true);
    }
    if (Util::isReviewShow())
        AppPlatform::requestReview();
    return true;
}

// The background's middle is also the window's middle, since init() centres it there. Pages rest
// 50 scaled points above that, whatever the height of the picture.
float MenuScene::pageY() const { return m_background->getContentSize().height / 2 + 50 * m_scale; }

// Adds a new page but does not remove an old one; menuBtnCB() does that first, so that kTagPage
// names a single node. The narrator stays silent until the slide has ended.
void MenuScene::slidePageIn(kMenuType type, bool fromLeft)
{
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    engine::RefPtr<engine::Layer> page = createMenuLayer(type);
    // The page is placed by its centre, so a full page width beyond the edge hides it with half a
    // width to spare. For a page and window both 640 wide it starts at x = -640 or x = 1280 and
    // comes to rest at 320.
    float startX = fromLeft ? -page->getContentSize().width : win.width + page->getContentSize().width;
    page->setPosition(startX, pageY());
    // Above the narrator box: the lowest of the endless page's three buttons reaches its top edge.
    m_background->addChild(page, kPageDepth, kTagPage);
    bool endless = type == kMenuEndless;
    // EaseBackOut runs slightly past the target and settles back, and only then does the sequence
    // call showMenuAfter(). The action belongs to the page: if the page is removed with cleanup in
    // mid-slide, the call never comes and the narrator does not explain a page that is gone.
    page->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::MoveTo::create(kSlideTime, engine::Point(win.width / 2, pageY()))),
        engine::CallFuncN::create([this, endless](engine::Node* node) { showMenuAfter(node, endless); })));
}

// Both pages share the title bar and differ in their buttons. The page is returned without a
// parent or a position; slidePageIn() gives it both.
engine::RefPtr<engine::Layer> MenuScene::createMenuLayer(kMenuType type)
{
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    engine::RefPtr<engine::Layer> page = engine::Layer::create();
    // Placed by its centre, like the pictures on it.
    page->ignoreAnchorPointForPosition(false);

    engine::RefPtr<engine::Sprite> bar = Widgets::picture("menu_titlebar.png");
    const engine::Size& barSize = bar->getContentSize();
    bar->setPosition(win.width / 2, win.height - barSize.height - 50 * m_scale);
    page->addChild(bar, 1);
    engine::RefPtr<engine::Label> title =
        engine::Label::create(type == kMenuMode ? tr("选择模式") : tr("全猪模式"), "Helvetica-Bold", 48 * m_scale);
    title->setColor(kBrown);
    title->setVerticalAlignment(engine::VerticalTextAlignment::Center);
    title->setPosition(barSize.width / 2, barSize.height / 2);
    bar->addChild(title, 1);

    engine::RefPtr<engine::Menu> menu;
    if (type == kMenuMode) {
        engine::RefPtr<engine::MenuItemSprite> story = menuButton("menu_story_btn.png", kTagStory, this);
        engine::RefPtr<engine::MenuItemSprite> endless = menuButton("menu_tokoton_btn.png", kTagEndless, this);
        // Only the colour changes. The lock itself is enforced in menuBtnCB(), which makes the
        // same check when the button is pressed.
        if (!Util::isFirstAreaClear())
            endless->setColor(kLocked);
        menu = engine::Menu::create(story, endless);
        menu->alignItemsHorizontallyWithPadding(20 * m_scale);
    } else {
        std::vector<engine::MenuItem*> items;
        // The items list has bare pointers, so these references keep the buttons alive until the
        // menu has taken them as children.
        std::vector<engine::RefPtr<engine::MenuItemSprite>> held;
        const char* const pictures[] = {"tokoton4_btn.png", "tokoton5_btn.png", "tokoton6_btn.png"};
        for (int i = 0; i < 3; ++i) {
            // Picture and tag go by the same index: 0, 1 and 2 give tags 17, 18 and 19 for 4, 5
            // and 6 kinds. The three tags must stay consecutive and in this order, as menuBtnCB()
            // works the number of kinds back out of them.
            held.push_back(menuButton(pictures[i], kTagEndless4 + i, this));
            items.push_back(held.back().get());
        }
        menu = engine::Menu::createWithArray(items);
        menu->alignItemsVerticallyWithPadding(10 * m_scale);

        engine::RefPtr<engine::MenuItemSprite> back = menuButton("returnbutton.png", kTagReturn, this);
        // The return button gets a menu of its own on the title bar, so the vertical alignment of
        // the three mode buttons does not move it.
        engine::RefPtr<engine::Menu> barMenu = engine::Menu::create(back);
        // Wholly on screen, the same margin from the edge as on the other title bars.
        barMenu->setPosition(back->getContentSize().width / 2 + 10 * m_scale, barSize.height / 2);
        bar->addChild(barMenu, 2);
    }
    menu->setPosition(win.width / 2, win.height / 2);
    page->addChild(menu, 1, kTagButtons);
    return page;
}

// Runs after every page slide, also when the player comes back from the endless page. The stored
// isReleaseWorld flag is what keeps the notice from returning each time: showKobboMessage(1) sets
// it as soon as the notice is put up.
void MenuScene::showMenuAfter(engine::Node*, bool endless)
{
    setNarratorText(tr(endless ? kEndlessText : kModeText));
    if (Util::getClearStageNo() >= Util::getLastStageNo(1) &&
        !engine::UserDefault::getInstance()->getBoolForKey("isReleaseWorld", false))
        showKobboMessage(1);
}

void MenuScene::setNarratorText(const std::string& text)
{
    engine::Node* box = m_background->getChildByTag(kTagNarratorBox);
    // An existing label only gets new words, so the portrait below is not added a second time.
    // After a page change the box is empty, and both label and portrait are built anew.
    if (auto* label = dynamic_cast<engine::Label*>(box->getChildByTag(kTagNarratorLabel))) {
        label->setString(text);
        return;
    }
    const engine::Size& size = box->getContentSize();
    engine::RefPtr<engine::Label> label =
        engine::Label::create(text, "Helvetica", 27 * m_scale, engine::Size(size.width - 100 * m_scale, 0),
                              engine::TextAlignment::Left, engine::VerticalTextAlignment::Center);
    label->setColor(kBrown);
    label->setPosition(size.width / 2, size.height - 100 * m_scale);
    box->addChild(label, 1, kTagNarratorLabel);
    engine::RefPtr<engine::Sprite> face = Widgets::picture("menu_ojisan.png");
    face->setPosition(size.width - 30 * m_scale, 30 * m_scale);
    box->addChild(face, 2);
}

void MenuScene::showKobboMessage(int type)
{
    // One notice at a time. One that is still sliding away counts too, for as long as it remains
    // on the background.
    if (m_background->getChildByTag(kTagNotice))
        return;
    engine::RefPtr<ModalLayer> notice = Popup::createLayer();
    Popup::Path path = noticePath(m_background, notice);
    notice->setPosition(path.hidden);
    m_background->addChild(notice, 3, kTagNotice);
    PopupLayout layout(Popup::addFrame(notice, "popupA.png"), m_scale);
    engine::RefPtr<engine::Sprite> face = Widgets::picture("menu_ojisan.png");
    layout.add(face, engine::Point(layout.fromCentreX(), layout.belowTop(face->getContentSize().height, 30)), 1);
    // Only type 1 is remembered as shown; the picture and the text are the same for any type. The
    // flag is flushed at once, before the player presses OK, so closing the game with the notice
    // open does not bring it back.
    if (type == 1) {
        engine::UserDefault::getInstance()->setBoolForKey("isReleaseWorld", true);
        engine::UserDefault::getInstance()->flush();
    }
    engine::RefPtr<engine::Label> text =
        engine::Label::create(tr(kWorldOpenText), "Helvetica-Bold", layout.points(27),
                              engine::Size(layout.size().width - layout.points(60), 0), engine::TextAlignment::Left,
                              engine::VerticalTextAlignment::Center);
    text->setColor(kBrown);
    layout.add(text, layout.centre(), 1);
    engine::RefPtr<engine::MenuItemSprite> ok =
        Popup::button("popup_button_ok.png", kTagNoticeOk, this, &MenuScene::menuBtnCB);
    layout.buttons(notice, {ok.get()},
                   engine::Point(layout.fromCentreX(), layout.aboveBottom(ok->getContentSize().height, 30)),
                   Popup::kButtonGap);
    // Reopens the guard that menuBtnCB() closes on the first OK; without this a later notice could
    // not be dismissed.
    m_noticeClosing = false;
    Popup::slideIn(notice, path);
}

void MenuScene::keyBackClicked()
{
    // The mode page has no return button: there the back key asks whether to quit.
    if (engine::BackKey::findButton(this, engine::MenuItem::KeyRole::Back))
        engine::Layer::keyBackClicked();
    else
        showQuitQuestion();
}

// The question is a child of this layer and not of the background, so it is looked up here by its
// tag. While it is up, or still sliding away, asking again does nothing.
void MenuScene::showQuitQuestion()
{
    if (getChildByTag(kTagQuit))
        return;
    engine::RefPtr<ModalLayer> question = Popup::createLayer();
    addChild(question, kQuitDepth, kTagQuit);
    PopupLayout layout(Popup::addFrame(question, "popupA.png"), m_scale);
    layout.label(tr(kQuitText), "Helvetica-Bold", 34, kBrown,
                 engine::Point(layout.fromCentreX(), layout.fromCentreY(30)), engine::Point(0.5f, 0.5f), 1);
    engine::RefPtr<engine::MenuItemSprite> yes =
        Popup::button("popup_button_yes.png", kTagQuitYes, this, &MenuScene::menuBtnCB);
    engine::RefPtr<engine::MenuItemSprite> no =
        Popup::button("popup_button_no.png", kTagQuitNo, this, &MenuScene::menuBtnCB);
    layout.buttons(question, {yes.get(), no.get()},
                   engine::Point(layout.fromCentreX(), layout.aboveBottom(yes->getContentSize().height, 30)),
                   Popup::kButtonGap);
    Popup::slideIn(question);
}

// The first answer counts. It disables the menu that holds both buttons, and a later press finds
// the menu disabled and returns, so the question is not slid out twice.
void MenuScene::answerQuitQuestion(engine::Node* button, bool quit)
{
    auto* menu = dynamic_cast<engine::Menu*>(button->getParent());
    engine::Node* question = getChildByTag(kTagQuit);
    if (!question || (menu && !menu->isEnabled()))
        return;
    if (menu)
        menu->setEnabled(false);
    if (quit)
        engine::Director::getInstance()->end();
    else
        Popup::slideOut(question);
}

// Serves the page's buttons, the notice's OK and the answers to the question to quit. While the
// blocker is up the menu is leaving, and every press is dropped before it can make a sound or
// start a second scene change.
void MenuScene::menuBtnCB(engine::Ref* sender)
{
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item || m_background->getChildByTag(kTagBlocker))
        return;
    playClick();
    switch (item->getTag()) {
    case kTagStory:
        startStory();
        break;
    case kTagEndless:
    case kTagReturn: {
        // A locked press changes the narrator's words and leaves the page where it is.
        if (item->getTag() == kTagEndless && !Util::isFirstAreaClear()) {
            setNarratorText(tr(kLockedText));
            break;
        }
        // Empties the narrator box but keeps the box, so the old explanation does not stand beside
        // the incoming page. showMenuAfter() fills it again when the slide ends.
        m_background->getChildByTag(kTagNarratorBox)->removeAllChildrenWithCleanup(true);
        m_background->removeChildByTag(kTagPage, true);
        bool toEndless = item->getTag() == kTagEndless;
        // The endless page enters from the right and the mode page from the left, so going back
        // looks like the reverse of going in.
        slidePageIn(toEndless ? kMenuEndless : kMenuMode, !toEndless);
        break;
    }
    case kTagEndless4:
    case kTagEndless5:
    case kTagEndless6:
        // Turns the tag into the number of kinds: kTagEndless5 is 18, and 4 + 18 - 17 gives 5.
        startEndless(4 + item->getTag() - kTagEndless4);
        break;
    case kTagQuitYes:
    case kTagQuitNo:
        answerQuitQuestion(item, item->getTag() == kTagQuitYes);
        break;
    case kTagNoticeOk: {
        engine::Node* notice = m_background->getChildByTag(kTagNotice);
        // The notice is still there while it slides out, so its tag alone would let a second press
        // start another slide. The flag stops that.
        if (!notice || m_noticeClosing)
            break;
        m_noticeClosing = true;
        Popup::slideOut(notice, noticePath(m_background, notice));
        break;
    }
    default:
        break;
    }
}

void MenuScene::blockTouches()
{
    engine::RefPtr<ModalLayer> blocker = ModalLayer::create();
    const engine::Size& bg = m_background->getContentSize();
    // The blocker is sized and centred by the background, its parent, so it covers the whole
    // picture even where that is larger than the screen.
    blocker->setContentSize(bg);
    blocker->setPosition(bg.width / 2, bg.height / 2);
    m_background->addChild(blocker, 3, kTagBlocker);
}

// Progress picks the next scene. With nothing cleared, a player with a life gets the opening story
// and one without gets the story map. From the first cleared stage up to the one before area 1's
// last it is the story map, and from the last stage on the world map.
void MenuScene::startStory()
{
    int cleared = Util::getClearStageNo();
    engine::log("clear stage=>%d", cleared);
    // Put up before any scene is replaced, so a second press during the transition cannot start
    // another one.
    blockTouches();
    if (Util::isSound())
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
    if (cleared == 0 && Util::getLife() < 1) {
        // The story leads straight into stage 1, which needs a life: the map's first visit offers the refill.
        if (LoadStoryMapScene* loading = replaceSceneWith<LoadStoryMapScene>(SceneTransition::Fade))
            loading->createMap(1);
    } else if (cleared == 0) {
        // Stage 1 is stored and flushed before the story scene is created.
        engine::UserDefault::getInstance()->setIntegerForKey("stage_no", 1);
        engine::UserDefault::getInstance()->flush();
        if (StoryScene* story = replaceSceneWith<StoryScene>(SceneTransition::RadialCCW))
            story->startStory(1, 1, 1, true);
    } else if (cleared < Util::getLastStageNo(1)) {
        if (LoadStoryMapScene* loading = replaceSceneWith<LoadStoryMapScene>(SceneTransition::Fade))
            loading->createMap(1);
    } else {
        replaceSceneWith<WorldMapScene>(SceneTransition::Fade);
    }
}

void MenuScene::startEndless(int kinds)
{
    // Until the game pops back, nothing on the menu can be pressed: a second press would push a second game.
    blockTouches();
    // The menu stays on the scene stack under the game with its blocker still on; onEnter() or
    // resumeScene() takes it off.
    engine::Director::getInstance()->pushScene(PuzzleScene::startedScene(true, kinds));
}

// onEnter() also removes the blocker but leaves the music alone, so a return that skips this call
// brings back a menu without its music restarted.
void MenuScene::resumeScene()
{
    m_background->removeChildByTag(kTagBlocker, true);
    if (Util::isSound())
        engine::AudioEngine::getInstance()->playBackgroundMusic("menu.mp3", true);
}

// Also runs when the menu first appears, not just after a game. The background is still null if
// init() stopped at its first check.
void MenuScene::onEnter()
{
    engine::Layer::onEnter();
    // Back from an endless game the menu takes touches again, whoever popped it.
    if (m_background)
        m_background->removeChildByTag(kTagBlocker, true);
}
