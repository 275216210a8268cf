// The story map: building the map of a world, scrolling it, the marker and its walk, the bars and their buttons.
#include "Classes/StoryMapScene.h"
#include "Classes/GameColors.h"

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
#include "Classes/ScoreUpload.h"
#include "Classes/ShopScene.h"
#include "Classes/StageInfo.h"
#include "Classes/StoryScene.h"
#include "Classes/Util.h"
#include "Classes/Widgets.h"
#include "Classes/WorldMapScene.h"
#include "Classes/ZukanScene.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"

namespace {

const engine::Color3B& kBrown = GameColors::kCaption;
const engine::Color3B kOnHeart(255, 255, 255); // the life count stands on the bar's red heart
const engine::Color4F kPathColour(1, 1, 1, 1);
constexpr float kPathRadius = 2;
constexpr float kMarkerSpeed = 50; // raw points a second
constexpr float kFirstStageDelay = 0.5f;
constexpr float kPorvoTurn = 0.25f;
constexpr int kPorvoEvery = 5; // seconds between two flips
// Served before the scroll view, so a touch on a stage node never drags the map.
constexpr int kMapTouchPriority = -1;
// Design units the life bar stands right of the point bar; the buttons' row starts right of both.
constexpr float kLifeBarStep = 20;
// Design units between the window's left edge and the return and daily game buttons.
constexpr float kButtonMargin = 10;

std::string tileName(int world, int row, int column)
{
    char name[48];
    std::snprintf(name, sizeof name, "map_%d_%d_%d.png", world, row, column);
    return name;
}

// A stage record that names a real stage (the catalogue answers a blank record for a missing one).
engine::RefPtr<StageInfo> stageRecord(int no)
{
    engine::RefPtr<StageInfo> info = Util::getStageInfo(no);
    return info && info->getNo() != 0 ? info : nullptr;
}

} // namespace

engine::RefPtr<engine::Scene> StoryMapScene::scene() { return sceneWithLayer<StoryMapScene>(); }

engine::RefPtr<StoryMapScene> StoryMapScene::create() { return createLayer<StoryMapScene>(); }

bool StoryMapScene::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    Util::setShowStoryMap(true);
    m_scale = engine::Director::getInstance()->getWinSize().width / 640;
    setTouchPriority(kMapTouchPriority);
    setTouchEnabled(true);
    m_newStage = 0;
    m_markerMoving = false;
    return true;
}

void StoryMapScene::createMap(int world)
{
    engine::UserDefault::getInstance()->setIntegerForKey("current_world", world);
    engine::UserDefault::getInstance()->flush();
    m_world = world;

    addMapTiles(world);
    addScrollView();
    addTitleBar();

    engine::RefPtr<engine::Sprite> marker = Widgets::picture("menu_ojisan.png");
    marker->setScale(0.5f);
    // The figure stands on its node instead of hiding it.
    marker->setAnchorPoint(engine::Point(0.5f, 0.15f));
    m_mapLayer->addChild(marker, kZMarker, kTagMarker);
    m_mapLayer->addChild(engine::DrawNode::create(), kZLine, kTagLine);

    int clear = Util::getClearStageNo();
    engine::log("clear stage => %d", clear);
    int lastShown = std::min(clear + 1, Util::getLastStageNo(world));
    addStageNodes(lastShown);
    addPath(clear);
    placeMarker(clear);
    scrollToStage(clear);

    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    engine::RefPtr<engine::Layer> bar = createBottomMenuLayer();
    bar->setPosition(win.width / 2, 120 * m_scale + bar->getContentSize().height / 2);
    addChild(bar, kZBottomBar, kTagBottomBar);
    schedule(&StoryMapScene::countdown, 1.0f);
    addPorvoButton();

    m_buyItem = 0;
    if (clear == 0) {
        scheduleOnce(&StoryMapScene::startFirstStage, kFirstStageDelay);
    }
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (Util::isSound() && !audio->isBackgroundMusicPlaying()) {
        audio->playBackgroundMusic("map2.mp3", true);
    }
    m_timeCheckPending = true;
    m_timeErrorShown = false;
    checkServerTime();
    ScoreUpload::uploadWaitScores();
    zoomInOnView();
}

void StoryMapScene::addMapTiles(int world)
{
    engine::RefPtr<engine::Sprite> first = engine::Sprite::create(tileName(world, 1, 1));
    engine::Size tile = first ? first->getContentSize() : engine::Size(320, 320);
    m_mapLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), tile.width * 4, tile.height * 4);
    for (int row = 1; row <= 4; row++) {
        for (int column = 1; column <= 4; column++) {
            engine::RefPtr<engine::Sprite> piece =
                row == 1 && column == 1 ? first : engine::Sprite::create(tileName(world, row, column));
            if (!piece) {
                continue;
            }
            piece->setPosition((column - 1) * tile.width + tile.width / 2,
                               4 * tile.height - ((row - 1) * tile.height + tile.height / 2));
            m_mapLayer->addChild(piece);
        }
    }
}

void StoryMapScene::addScrollView()
{
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    engine::RefPtr<engine::ScrollView> view = engine::ScrollView::create(win, m_mapLayer.get());
    m_scrollView = view.get();
    m_scrollView->setContentSize(m_mapLayer->getContentSize());
    m_scrollView->setPosition(0, 0);
    m_scrollView->setContentOffset(engine::Point(-900, -950));
    m_scrollView->setMinScale(0.6f);
    m_scrollView->setMaxScale(1.5f);
    m_scrollView->setDelegate(this);
    addChild(m_scrollView, kZScrollView);
}

void StoryMapScene::addTitleBar()
{
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    engine::RefPtr<engine::Sprite> bar = Widgets::picture("menu_titlebar.png");
    const engine::Size& barSize = bar->getContentSize();
    bar->setPosition(win.width / 2, win.height - barSize.height);
    addChild(bar, kZTitleBar, kTagTitleBar);

    engine::RefPtr<engine::Label> title = engine::Label::create("", "Helvetica-Bold", 48 * m_scale);
    title->setColor(kBrown);
    title->setPosition(barSize.width / 2, barSize.height / 2);
    bar->addChild(title, 1, kTagTitleLabel);
    m_titleLabel = title.get();

    engine::RefPtr<engine::MenuItemSprite> back =
        Popup::button("returnbutton.png", kBtnReturn, this,
                      static_cast<engine::SEL_MenuHandler>(&StoryMapScene::menuBtnCB), "_select");
    engine::RefPtr<engine::Menu> backMenu = engine::Menu::create(back.get());
    backMenu->setPosition(back->getContentSize().width / 2 + kButtonMargin * m_scale, barSize.height / 2);
    bar->addChild(backMenu, 2);

    engine::RefPtr<engine::MenuItemSprite> piglet =
        Popup::button("piglet_button.png", kBtnPiglet, this,
                      static_cast<engine::SEL_MenuHandler>(&StoryMapScene::menuBtnCB), "_select");
    const engine::Size& pigletSize = piglet->getContentSize();
    engine::RefPtr<engine::Menu> pigletMenu = engine::Menu::create(piglet.get());
    float barLeft = bar->getPositionX() - barSize.width / 2;
    float barBottom = bar->getPositionY() - barSize.height / 2;
    pigletMenu->setPosition(barLeft + pigletSize.width / 2 + kButtonMargin * m_scale,
                            barBottom - pigletSize.height / 2 - 30 * m_scale);
    addChild(pigletMenu, kZTitleBar, kTagPigletMenu);
}

void StoryMapScene::addStageNodes(int lastShown)
{
    engine::RefPtr<engine::Node> batch = engine::SpriteBatchNode::create("parts2.png");
    if (!batch) {
        batch = engine::Node::create();
    }
    m_mapLayer->addChild(batch, kZStageBatch, kTagStageBatch);
    for (int s = Util::getFirstStageNo(m_world); s <= lastShown; s++) {
        engine::RefPtr<StageInfo> info = stageRecord(s);
        if (!info) {
            continue;
        }
        engine::RefPtr<engine::Sprite> node =
            Widgets::picture(info->getStageKind() == 1 ? "stage1_1.png" : "stage2_1.png");
        node->setScale(0.5f);
        engine::Point at(info->getPosX() * m_scale, info->getPosY() * m_scale);
        node->setPosition(at);
        batch->addChild(node, 0, kTagStageNode + s);

        int best = Util::getUserScore(info->getWorldNo(), info->getAreaNo(), info->getStageNo());
        if (best <= 0) {
            continue;
        }
        const char* flagName = best >= info->getMaxScore() ? "flag_red.png"
            : best >= info->getMiddleScore()               ? "flag_yellow.png"
                                                           : "flag_green.png";
        engine::RefPtr<engine::Sprite> flag = Widgets::picture(flagName);
        const engine::Size& flagSize = flag->getContentSize();
        flag->setPosition(at.x + flagSize.width / 2, at.y + flagSize.height / 2);
        m_mapLayer->addChild(flag, kZFlag, kTagFlag + s);
    }
}

void StoryMapScene::addPath(int clear)
{
    int first = Util::getFirstStageNo(m_world);
    int last = Util::getLastStageNo(m_world);
    if (first > clear) {
        return;
    }
    for (int s = first; s <= clear && s < last; s++) {
        drawPathSegment(s, s + 1);
    }
}

void StoryMapScene::drawPathSegment(int from, int to)
{
    engine::Node* a = getStageNode(from);
    engine::Node* b = getStageNode(to);
    auto* line = static_cast<engine::DrawNode*>(m_mapLayer->getChildByTag(kTagLine));
    if (a && b && line) {
        line->drawSegment(a->getPosition(), b->getPosition(), kPathRadius, kPathColour);
    }
}

void StoryMapScene::placeMarker(int clear)
{
    int first = Util::getFirstStageNo(m_world);
    int last = Util::getLastStageNo(m_world);
    int at = clear >= last ? last : (first <= clear ? clear + 1 : first);
    if (engine::Node* node = getStageNode(at)) {
        m_mapLayer->getChildByTag(kTagMarker)->setPosition(node->getPosition());
    }
}

void StoryMapScene::scrollToStage(int clear)
{
    int sn = engine::UserDefault::getInstance()->getIntegerForKey("stage_no", 0);
    int first = Util::getFirstStageNo(m_world);
    int last = Util::getLastStageNo(m_world);
    if (sn < first) {
        sn = clear + 1;
    }
    if (sn >= last) {
        sn = last;
    }
    engine::log("current_stage_no=>%d, tag=>%d", sn, kTagStageNode + sn);
    centreOn(getStageNode(sn));
    setTitleForStage(sn);
}

void StoryMapScene::setTitleForStage(int no)
{
    engine::RefPtr<StageInfo> info = Util::getStageInfo(no);
    if (!info) {
        return;
    }
    engine::log("worldNo:%d,areaNo:%d,stageNo:%d", info->getWorldNo(), info->getAreaNo(), info->getStageNo());
    const char* name = Util::getAreaName(info->getWorldNo(), info->getAreaNo());
    engine::log("area name = %s", name);
    m_titleLabel->setString(name);
}

void StoryMapScene::centreOn(engine::Node* node)
{
    if (!node) {
        return;
    }
    const engine::Point& at = node->getPosition();
    m_scrollView->setZoomScale(1.0f);
    m_scrollView->setContentOffset(engine::Point(std::trunc(200 - at.x), std::trunc(300 - at.y)));
}

void StoryMapScene::zoomInOnView()
{
    m_scrollView->setZoomScale(1.5f);
    keepMapCoveringView(m_scrollView->getContentOffset());
}

void StoryMapScene::zoomInOnWalk(const engine::Point& from, const engine::Point& to, const engine::Size& node)
{
    // Zoomed in as far as still shows the stage left and the stage reached whole, the walk's middle in the middle.
    const engine::Size& view = m_scrollView->getViewSize();
    float margin = 12 * m_scale;
    float across = std::fabs(to.x - from.x) + node.width + 2 * margin;
    float up = std::fabs(to.y - from.y) + node.height + 2 * margin;
    float zoom = std::clamp(std::min(view.width / across, view.height * 0.6f / up), 0.5f, 1.5f);
    m_scrollView->setZoomScale(zoom);
    engine::Point middle((from.x + to.x) / 2, (from.y + to.y) / 2);
    keepMapCoveringView(engine::Point(view.width / 2 - middle.x * zoom, view.height * 0.55f - middle.y * zoom));
}

void StoryMapScene::keepMapCoveringView(const engine::Point& offset)
{
    // A node near the map's edge would leave a band of nothing inside the view: keep the map covering it.
    engine::Point low = m_scrollView->minContainerOffset();
    engine::Point high = m_scrollView->maxContainerOffset();
    m_scrollView->setContentOffset(
        engine::Point(std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)));
}

engine::RefPtr<engine::Layer> StoryMapScene::createBottomMenuLayer()
{
    engine::RefPtr<engine::Layer> layer = engine::Layer::create();
    layer->ignoreAnchorPointForPosition(false);
    layer->setAnchorPoint(engine::Point(0.5f, 0.5f));
    float height = 100 * m_scale;
    layer->setContentSize(engine::Size(300 * m_scale, height));

    engine::RefPtr<engine::Sprite> lifeBar = Widgets::picture("lifebar.png");
    const engine::Size& life = lifeBar->getContentSize();
    // Stepped in from the point bar below it, but no further than the buttons beside both allow.
    lifeBar->setPosition(life.width / 2 + kLifeBarStep * m_scale, height / 2 + life.height / 2);
    layer->addChild(lifeBar, 0, kTagLifeBar);
    if (Util::getLife() < 1) {
        engine::RefPtr<engine::MenuItemSprite> plus =
            Popup::button("plusbutton.png", kBtnLifePlus, this,
                          static_cast<engine::SEL_MenuHandler>(&StoryMapScene::menuBtnCB), "_select");
        engine::RefPtr<engine::Menu> plusMenu = engine::Menu::create(plus.get());
        plusMenu->setPosition(0, life.height);
        lifeBar->addChild(plusMenu, 1, kTagLifeMenu);
    }
    float lifeLeft = lifeBar->getPositionX() - life.width / 2;
    float lifeRight = lifeBar->getPositionX() + life.width / 2;

    char text[32];
    std::snprintf(text, sizeof text, "%d", Util::getLife());
    engine::RefPtr<engine::Label> count = engine::Label::create(text, "Helvetica", 25 * m_scale);
    count->setColor(kOnHeart);
    count->setAnchorPoint(engine::Point(0, 0.5f));
    count->setPosition(lifeLeft + 20 * m_scale, lifeBar->getPositionY());
    layer->addChild(count, 1, kTagLifeCount);

    std::string remain = "MAX";
    if (Util::getLife() < LifeClock::kMaxLife) {
        int seconds = std::max(Util::getRemainTime(), 0);
        std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
        remain = text;
    }
    engine::log("printe remain => %s", remain.c_str());
    engine::RefPtr<engine::Label> timer = engine::Label::create(remain, "Helvetica", 25 * m_scale);
    timer->setColor(kBrown);
    timer->setAnchorPoint(engine::Point(1, 0.5f));
    timer->setPosition(lifeRight - 10 * m_scale, lifeBar->getPositionY());
    layer->addChild(timer, 1, kTagRecoveryTimer);

    engine::RefPtr<engine::Sprite> pointBar = Widgets::picture("pig_titlebar.png");
    const engine::Size& point = pointBar->getContentSize();
    pointBar->setPosition(point.width / 2, height / 2 - point.height / 2);
    layer->addChild(pointBar);
    std::snprintf(text, sizeof text, "%d", Util::getPoint());
    engine::RefPtr<engine::Label> points = engine::Label::create(text, "Helvetica", 25 * m_scale);
    points->setColor(kBrown);
    points->setAnchorPoint(engine::Point(1, 0.5f));
    points->setPosition(point.width - 20 * m_scale, pointBar->getPositionY());
    layer->addChild(points, 1, kTagPointCount);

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
    float rowWidth =
        zukan->getContentSize().width + shop->getContentSize().width + option->getContentSize().width + 2 * spacing;
    float rowLeft = std::max(point.width, lifeRight) + 15 * m_scale;
    row->setPosition(rowLeft + rowWidth / 2, height / 2);
    layer->addChild(row, 1);

    layer->setContentSize(engine::Size(rowLeft + rowWidth, height));
    return layer;
}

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
    menu->setPosition(bar->getPositionX() + barSize.width / 2 - button.width / 2,
                      bar->getPositionY() + barSize.height / 2 + button.height / 2 + 20 * m_scale);
    addChild(menu, kZBottomBar, kTagPorvoMenu);
    m_porvoCounter = 0;
    schedule(&StoryMapScene::porvoTimer, 1.0f);
}

engine::Node* StoryMapScene::getStageNode(int no) const
{
    engine::Node* batch = m_mapLayer ? m_mapLayer->getChildByTag(kTagStageBatch) : nullptr;
    return batch ? batch->getChildByTag(kTagStageNode + no) : nullptr;
}

std::string StoryMapScene::getTitle() const { return m_titleLabel ? m_titleLabel->getString() : ""; }

void StoryMapScene::playClick() const
{
    if (Util::isSound()) {
        engine::AudioEngine::getInstance()->playEffect("click.mp3");
    }
}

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
    auto* button = dynamic_cast<engine::Node*>(sender);
    switch (button ? button->getTag() : 0) {
    case kBtnReturn:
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

int StoryMapScene::stageAt(engine::Touch* touch) const
{
    engine::Node* batch = m_mapLayer ? m_mapLayer->getChildByTag(kTagStageBatch) : nullptr;
    if (!batch) {
        return 0;
    }
    engine::Point at = batch->convertTouchToNodeSpace(touch);
    for (int s = Util::getFirstStageNo(m_world); s <= Util::getLastStageNo(m_world); s++) {
        engine::Node* node = batch->getChildByTag(kTagStageNode + s);
        if (node && node->boundingBox().containsPoint(at)) {
            return s;
        }
    }
    return 0;
}

bool StoryMapScene::onTouchBegan(engine::Touch* touch)
{
    if (m_markerMoving || getChildByTag(kTagPopup)) {
        return false;
    }
    int s = stageAt(touch);
    if (s == 0) {
        return false;
    }
    engine::log("touch tag : %d", kTagStageNode + s);
    return true;
}

void StoryMapScene::onTouchEnded(engine::Touch* touch)
{
    engine::log("touch end");
    if (m_markerMoving || getChildByTag(kTagPopup)) {
        return;
    }
    if (int s = stageAt(touch)) {
        showStagePopup(s);
    }
}

void StoryMapScene::showNewStage(int no)
{
    engine::Node* marker = m_mapLayer ? m_mapLayer->getChildByTag(kTagMarker) : nullptr;
    if (!marker) {
        return;
    }
    int clear = Util::getClearStageNo();
    if (clear < no) {
        if (engine::Node* cleared = getStageNode(clear)) {
            marker->setPosition(cleared->getPosition());
        }
    }
    m_newStage = no;

    // The item belongs to the area just completed, the one of stage no - 1: stage no may lie in the next world or,
    // after the last stage, not exist at all.
    if (int sp = Util::checkGetSPItem(no - 1); sp > 0) {
        showSPItemMessage(Util::getStageInfo(no - 1)->getWorldNo(), sp, false);
        return;
    }
    if (no <= clear) {
        return;
    }
    if (engine::RefPtr<StageInfo> info = stageRecord(no); info && info->getWorldNo() == 1) {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        if (info->getAreaNo() == 1 && info->getStageNo() == 5 && store->getIntegerForKey("tutorial1", 0) < 1) {
            showTutorial(1);
            return;
        }
        if (info->getAreaNo() == 2 && info->getStageNo() == 1 && store->getIntegerForKey("tutorial2", 0) < 1) {
            showTutorial(2);
            return;
        }
    }
    engine::Node* node = getStageNode(no);
    if (!node) {
        return;
    }
    marker->stopAllActions();
    m_markerMoving = true;
    m_scrollView->setTouchEnabled(false);
    float dx = std::trunc(std::fabs(marker->getPositionX() - node->getPositionX()));
    float dy = std::trunc(std::fabs(marker->getPositionY() - node->getPositionY()));
    float duration = std::min(std::sqrt(dx * dx + dy * dy) / kMarkerSpeed, kMarkerWalkLimit);
    marker->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::MoveTo::create(duration, node->getPosition()),
                                 engine::CallFunc::create([this, marker, no] { ojisanMoveAfter(marker, no); })));
    drawPathSegment(no - 1, no);
    centreOn(node);
    zoomInOnWalk(marker->getPosition(), node->getPosition(), node->getContentSize());
}

void StoryMapScene::ojisanMoveAfter(engine::Node*, int stage)
{
    m_markerMoving = false;
    m_scrollView->setTouchEnabled(true);
    // The time error that came up during the walk is read first; the map's timer opens the stage after it.
    if (getChildByTag(kTagTimeError)) {
        m_pendingStagePopup = stage;
        return;
    }
    showStagePopup(stage);
}

void StoryMapScene::startFirstStage(float)
{
    engine::UserDefault::getInstance()->setIntegerForKey("stage_no", 1);
    engine::UserDefault::getInstance()->flush();
    // Answered, the refill brings stage 1's popup, whose start tells the story.
    if (offerRefillWithoutLife() || !prepareLeaving(true)) {
        return;
    }
    if (StoryScene* story = replaceSceneWith<StoryScene>(SceneTransition::RadialCCW)) {
        story->startStory(1, 1, 1, true);
    }
}

void StoryMapScene::porvoTimer(float)
{
    m_porvoCounter += 1;
    if (m_porvoCounter < kPorvoEvery) {
        return;
    }
    m_porvoCounter = 0;
    engine::Node* menu = getChildByTag(kTagPorvoMenu);
    if (!menu || getChildByTag(kTagPorvoFront)) {
        return;
    }
    menu->setVisible(false);
    engine::RefPtr<engine::Sprite> front = Widgets::picture("porvo_button.png");
    engine::RefPtr<engine::Sprite> back = Widgets::picture("porvo_back_button.png");
    front->setPosition(menu->getPosition());
    back->setPosition(menu->getPosition());
    back->setVisible(false);
    addChild(front, kZBottomBar, kTagPorvoFront);
    addChild(back, kZBottomBar, kTagPorvoBack);
    front->runAction(engine::Sequence::create(engine::OrbitCamera::create(kPorvoTurn, 1, 0, 0, 90, 0, 0),
                                              engine::Hide::create(),
                                              engine::CallFuncN::create(this, &StoryMapScene::porvoFrontRotateAfter)));
}

void StoryMapScene::porvoFrontRotateAfter(engine::Node*)
{
    if (engine::Node* back = getChildByTag(kTagPorvoBack)) {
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
    if (engine::Node* front = getChildByTag(kTagPorvoFront)) {
        front->runAction(engine::Sequence::create(engine::Show::create(),
                                                  engine::OrbitCamera::create(kPorvoTurn, 1, 0, 270, 90, 0, 0),
                                                  engine::CallFuncN::create(this, &StoryMapScene::porvoRotateAfter)));
    }
}

void StoryMapScene::porvoRotateAfter(engine::Node*)
{
    removeChildByTag(kTagPorvoFront);
    removeChildByTag(kTagPorvoBack);
    if (engine::Node* menu = getChildByTag(kTagPorvoMenu)) {
        menu->setVisible(true);
    }
}
