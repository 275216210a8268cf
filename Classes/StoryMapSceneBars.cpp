// The story map's bars and their buttons: the bottom bar with lives, points and the scene buttons, the daily
// game's turning button, and where each button leads.
#include "Classes/GameColors.h"
#include "Classes/StoryMapScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Classes/AppPlatform.h"
#include "Classes/LifeClock.h"
#include "Classes/MenuScene.h"
#include "Classes/ModalLayer.h"
#include "Classes/OptionMenuScene.h"
#include "Classes/PigletGameScene.h"
#include "Classes/Popup.h"
#include "Classes/SceneChange.h"
#include "Classes/ShopScene.h"
#include "Classes/Util.h"
#include "Classes/Widgets.h"
#include "Classes/WorldMapScene.h"
#include "Classes/ZukanScene.h"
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

const engine::Color3B& kBrown = GameColors::kCaption;
const engine::Color3B kOnHeart(255, 255, 255); // the life count stands on the bar's red heart
// Seconds for a quarter turn. A flip runs four of them one after another (front out, back in, back
// out, front in), so it takes about 1 second and is over well before the next one is due.
constexpr float kPorvoTurn = 0.25f;
constexpr int kPorvoEvery = 5; // seconds between two flips
// Design units the life bar stands right of the point bar; the buttons' row starts right of both.
constexpr float kLifeBarStep = 20;

} // namespace

// The two bars are built first because the button row starts right of whichever reaches further.
// The layer is returned unattached. It has to be added to the scene under kTagBottomBar, since the
// porvo button and the countdown's label updates look it up by that tag.
engine::RefPtr<engine::Layer> StoryMapScene::createBottomMenuLayer()
{
    engine::RefPtr<engine::Layer> layer = engine::Layer::create();
    // With the anchor in use, the layer's position means its centre. addPorvoButton counts on this
    // when it takes position plus half the width as the bar's right edge.
    layer->ignoreAnchorPointForPosition(false);
    layer->setAnchorPoint(engine::Point(0.5f, 0.5f));
    float height = 100 * m_scale;
    // The width is provisional until the row has been measured; the height is already final, and
    // the parts place themselves by it.
    layer->setContentSize(engine::Size(300 * m_scale, height));
    const float lifeRight = addLifeBar(layer, height);
    const float pointRight = addPointBar(layer, height);
    // For example, at scale 1 with a point bar 200 wide and a life bar 190 wide, the life bar ends
    // at 20 + 190 = 210, so the row starts at 225.
    const float rowLeft = std::max(pointRight, lifeRight) + 15 * m_scale;
    layer->setContentSize(engine::Size(rowLeft + addMenuRow(layer, height, rowLeft), height));
    return layer;
}

// The life bar's lower edge lies on the layer's middle line, with the point bar hanging below that
// line. The count and timer are children of the layer, not of the bar picture, so their positions
// are in layer coordinates and the notices code finds them directly under the bottom bar.
float StoryMapScene::addLifeBar(engine::Layer* layer, float height)
{
    engine::RefPtr<engine::Sprite> lifeBar = Widgets::picture("lifebar.png");
    const engine::Size& life = lifeBar->getContentSize();
    // Stepped in from the point bar below it, but no further than the buttons beside both allow.
    lifeBar->setPosition(life.width / 2 + kLifeBarStep * m_scale, height / 2 + life.height / 2);
    layer->addChild(lifeBar, 0, kTagLifeBar);
    // The refill button is offered only at zero lives. It hangs on the life bar itself, so
    // removeLifePlus has to go through the bar to take it off.
    if (Util::getLife() < 1) {
        engine::RefPtr<engine::MenuItemSprite> plus =
            Popup::button("plusbutton.png", kBtnLifePlus, this,
                          static_cast<engine::SEL_MenuHandler>(&StoryMapScene::menuBtnCB), "_select");
        engine::RefPtr<engine::Menu> plusMenu = engine::Menu::create(plus.get());
        // In the life bar's own coordinates this is its top left corner.
        plusMenu->setPosition(0, life.height);
        lifeBar->addChild(plusMenu, 1, kTagLifeMenu);
    }
    float lifeLeft = lifeBar->getPositionX() - life.width / 2;
    float lifeRight = lifeBar->getPositionX() + life.width / 2;

    char text[32];
    std::snprintf(text, sizeof text, "%d", Util::getLife());
    engine::RefPtr<engine::Label> count = engine::Label::create(text, "Helvetica", 25 * m_scale);
    count->setColor(kOnHeart);
    // Anchored at its left edge, so a longer number grows to the right and its first digit stays
    // put.
    count->setAnchorPoint(engine::Point(0, 0.5f));
    count->setPosition(lifeLeft + 20 * m_scale, lifeBar->getPositionY());
    layer->addChild(count, 1, kTagLifeCount);

    std::string remain = "MAX";
    // Below the maximum the label shows minutes and seconds, so 754 seconds read 12:34. A negative
    // remainder is shown as 00:00. With full lives nothing is recovering and MAX stays.
    if (Util::getLife() < LifeClock::kMaxLife) {
        int seconds = std::max(Util::getRemainTime(), 0);
        std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
        remain = text;
    }
    engine::log("printe remain => %s", remain.c_str());
    engine::RefPtr<engine::Label> timer = engine::Label::create(remain, "Helvetica", 25 * m_scale);
    timer->setColor(kBrown);
    // Anchored at its right edge, so the text keeps its distance from the bar's end when it
    // changes between MAX and a time.
    timer->setAnchorPoint(engine::Point(1, 0.5f));
    timer->setPosition(lifeRight - 10 * m_scale, lifeBar->getPositionY());
    layer->addChild(timer, 1, kTagRecoveryTimer);
    return lifeRight;
}

// The bar starts at the layer's left edge with its top on the middle line, which is why its plain
// width is also the right edge handed back.
float StoryMapScene::addPointBar(engine::Layer* layer, float height)
{
    engine::RefPtr<engine::Sprite> pointBar = Widgets::picture("pig_titlebar.png");
    const engine::Size& point = pointBar->getContentSize();
    pointBar->setPosition(point.width / 2, height / 2 - point.height / 2);
    layer->addChild(pointBar);
    char text[32];
    std::snprintf(text, sizeof text, "%d", Util::getPoint());
    engine::RefPtr<engine::Label> points = engine::Label::create(text, "Helvetica", 25 * m_scale);
    points->setColor(kBrown);
    points->setAnchorPoint(engine::Point(1, 0.5f));
    points->setPosition(point.width - 20 * m_scale, pointBar->getPositionY());
    layer->addChild(points, 1, kTagPointCount);
    return point.width;
}

// Unlike the two bars, this answers a width and not a right edge; the caller adds rowLeft to get
// the layer's full width.
float StoryMapScene::addMenuRow(engine::Layer* layer, float height, float rowLeft)
{
    auto handler = static_cast<engine::SEL_MenuHandler>(&StoryMapScene::menuBtnCB);
    engine::RefPtr<engine::MenuItemSprite> zukan =
        Popup::button("menu_zukan_btn.png", kBtnZukan, this, handler, "_select");
    engine::RefPtr<engine::MenuItemSprite> shop =
        Popup::button("menu_shop_btn.png", kBtnShop, this, handler, "_select");
    engine::RefPtr<engine::MenuItemSprite> option =
        Popup::button("menu_option_btn.png", kBtnOption, this, handler, "_select");
    engine::RefPtr<engine::Menu> row = engine::Menu::create(zukan.get(), shop.get(), option.get());
    float spacing = 5 * m_scale;
    row->alignItemsHorizontallyWithPadding(spacing);
    // Three buttons have two gaps between them. With buttons 80 wide at scale 1 the row is 240 +
    // 10 = 250. The spacing must be the one used for the alignment above, or the row no longer
    // fits the width given to the layer.
    float rowWidth =
        zukan->getContentSize().width + shop->getContentSize().width + option->getContentSize().width + 2 * spacing;
    // The aligned buttons spread evenly to both sides of the menu's position, so half the row's
    // width is added to bring the first button's left edge to rowLeft.
    row->setPosition(rowLeft + rowWidth / 2, height / 2);
    layer->addChild(row, 1);
    return rowWidth;
}

// Needs the bottom bar in the scene, already sized and positioned, because the button is placed
// from the bar's geometry. It also starts the once-a-second timer that flips the button.
void StoryMapScene::addPorvoButton()
{
    engine::Node* bar = getChildByTag(kTagBottomBar);
    engine::RefPtr<engine::MenuItemSprite> porvo = engine::MenuItemSprite::createWithTarget(
        Widgets::picture("porvo_button.png"), Widgets::picture("porvo_button.png"), nullptr, this,
        static_cast<engine::SEL_MenuHandler>(&StoryMapScene::menuBtnCB));
    porvo->setTag(kBtnPorvo);
    engine::RefPtr<engine::Menu> menu = engine::Menu::create(porvo.get());
    const engine::Size& button = porvo->getContentSize();
    const engine::Size& barSize = bar->getContentSize();
    // The button's right edge lines up with the bar's right edge, and its lower edge stands 20
    // design units above the bar's top.
    menu->setPosition(bar->getPositionX() + barSize.width / 2 - button.width / 2,
                      bar->getPositionY() + barSize.height / 2 + button.height / 2 + 20 * m_scale);
    addChild(menu, kZBottomBar, kTagPorvoMenu);
    m_porvoCounter = 0;
    schedule(&StoryMapScene::porvoTimer, 1.0f);
}

void StoryMapScene::playClick() const
{
    if (Util::isSound()) {
        engine::AudioEngine::getInstance()->playEffect("click.mp3");
    }
}

// The blocker is also the flag that a change of scene is under way. A second press finds it and
// gets false, so the caller does not replace the scene twice. Callers must change the scene after
// a true answer, as the blocker stays up.
bool StoryMapScene::prepareLeaving(bool stopMusic)
{
    if (getChildByTag(kTagLeaving)) {
        return false;
    }
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    engine::RefPtr<ModalLayer> blocker = ModalLayer::create();
    blocker->setPosition(win.width / 2, win.height / 2);
    addChild(blocker, kZPopup, kTagLeaving);
    if (stopMusic && Util::isSound()) {
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
    }
    return true;
}

void StoryMapScene::menuBtnCB(engine::Ref* sender)
{
    playClick();
    // A sender that is not a node counts as tag 0, which no case handles, so nothing follows but
    // the click.
    auto* button = dynamic_cast<engine::Node*>(sender);
    switch (button ? button->getTag() : 0) {
    case kBtnReturn:
        // Until the last stage of world 1 is cleared, the way back is the main menu; from then on
        // it is the world map. If that stage were number 20, 19 cleared stages would lead to the
        // menu and 20 to the map. The music is stopped only on the way to the menu.
        if (Util::getClearStageNo() < Util::getLastStageNo(1)) {
            if (prepareLeaving(true)) {
                replaceSceneWith<MenuScene>(SceneTransition::Fade);
            }
        } else if (prepareLeaving(false)) {
            replaceSceneWith<WorldMapScene>(SceneTransition::Fade);
        }
        break;
    case kBtnZukan:
        if (prepareLeaving(true)) {
            replaceSceneWith<ZukanScene>(SceneTransition::Fade);
        }
        break;
    case kBtnShop:
        if (prepareLeaving(true)) {
            replaceSceneWith<ShopScene>(SceneTransition::Fade);
        }
        break;
    case kBtnOption:
        if (prepareLeaving(true)) {
            replaceSceneWith<OptionMenuScene>(SceneTransition::Fade);
        }
        break;
    case kBtnPiglet:
        if (prepareLeaving(true)) {
            replaceSceneWith<PigletGameScene>(SceneTransition::Fade);
        }
        break;
    case kBtnPorvo:
        // No scene is replaced here, so prepareLeaving is not called; its blocker would stay over
        // the map.
        AppPlatform::gotoPorvo();
        break;
    case kBtnStart:
        startStage();
        break;
    case kBtnRanking:
        showRankingFromPopup();
        break;
    case kBtnClose:
        closeStagePopup();
        break;
    case kBtnLifePlus:
        // Set before the offer opens, so that the popup's later steps find the item already
        // chosen.
        m_buyItem = 1;
        offerLifeRefill();
        break;
    case kBtnBuyYes:
        answerBuyPopup(true);
        break;
    case kBtnBuyNo:
        answerBuyPopup(false);
        break;
    case kBtnResultOk:
        closeResultPopup();
        break;
    case kBtnBuyShop:
        goToShopFromBuyResult();
        break;
    case kBtnTutorialClose:
        closeTutorial();
        break;
    default:
        break;
    }
}

void StoryMapScene::porvoTimer(float)
{
    m_porvoCounter += 1;
    // Calls are counted, not the time passed: four calls return here, the fifth starts the counter
    // again and goes on to the flip.
    if (m_porvoCounter < kPorvoEvery) {
        return;
    }
    m_porvoCounter = 0;
    engine::Node* menu = getChildByTag(kTagPorvoMenu);
    // A front sprite still in the scene means a flip is running; starting another would put a
    // second pair under the same tags.
    if (!menu || getChildByTag(kTagPorvoFront)) {
        return;
    }
    // Two sprites take the button's place for the turn. The real menu returns in porvoRotateAfter,
    // at the end of the chain of callbacks.
    menu->setVisible(false);
    engine::RefPtr<engine::Sprite> front = Widgets::picture("porvo_button.png");
    engine::RefPtr<engine::Sprite> back = Widgets::picture("porvo_back_button.png");
    front->setPosition(menu->getPosition());
    back->setPosition(menu->getPosition());
    back->setVisible(false);
    addChild(front, kZBottomBar, kTagPorvoFront);
    addChild(back, kZBottomBar, kTagPorvoBack);
    // The front turns from 0 to 90 degrees, where it is seen edge-on, and is hidden there so that
    // the back can take over unnoticed.
    front->runAction(engine::Sequence::create(engine::OrbitCamera::create(kPorvoTurn, 1, 0, 0, 90, 0, 0),
                                              engine::Hide::create(),
                                              engine::CallFuncN::create(this, &StoryMapScene::porvoFrontRotateAfter)));
}

void StoryMapScene::porvoFrontRotateAfter(engine::Node*)
{
    if (engine::Node* back = getChildByTag(kTagPorvoBack)) {
        // The back comes in from 270 to 360 degrees, from edge-on to facing the player, which
        // continues the front's turn in the same direction.
        back->runAction(engine::Sequence::create(
            engine::Show::create(), engine::OrbitCamera::create(kPorvoTurn, 1, 0, 270, 90, 0, 0),
            engine::CallFuncN::create(this, &StoryMapScene::porvoBackRotateAfter)));
    }
}

void StoryMapScene::porvoBackRotateAfter(engine::Node* back)
{
    back->runAction(
        engine::Sequence::create(engine::OrbitCamera::create(kPorvoTurn, 1, 0, 0, 90, 0, 0), engine::Hide::create(),
                                 engine::CallFuncN::create(this, &StoryMapScene::porvoBackToFrontRotateAfter)));
}

void StoryMapScene::porvoBackToFrontRotateAfter(engine::Node*)
{
    // This is the sprite from the first quarter turn, hidden since then and now shown again for
    // the last one.
    if (engine::Node* front = getChildByTag(kTagPorvoFront)) {
        front->runAction(engine::Sequence::create(engine::Show::create(),
                                                  engine::OrbitCamera::create(kPorvoTurn, 1, 0, 270, 90, 0, 0),
                                                  engine::CallFuncN::create(this, &StoryMapScene::porvoRotateAfter)));
    }
}

void StoryMapScene::porvoRotateAfter(engine::Node*)
{
    // Taking the front sprite away also clears the way for the next flip, since porvoTimer refuses
    // to start while it is there.
    removeChildByTag(kTagPorvoFront);
    removeChildByTag(kTagPorvoBack);
    if (engine::Node* menu = getChildByTag(kTagPorvoMenu)) {
        menu->setVisible(true);
    }
}
