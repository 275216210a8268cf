// The world map: one icon per world, leading to its story or its map.
#include "Classes/WorldMapScene.h"
#include "Classes/GameColors.h"

#include <cstdio>

#include "Classes/LoadStoryMapScene.h"
#include "Classes/MenuScene.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/SceneChange.h"
#include "Classes/StoryScene.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

using namespace engine;

namespace {

const Color3B& kBrown = GameColors::kCaption;
constexpr int kWorlds = 2;
// Where the icons stand on the map, in design units.
const Point kIconAt[kWorlds] = {Point(1550, 880), Point(1050, 980)};

RefPtr<Sprite> frameOrBlank(const std::string& name)
{
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName(name);
    return sprite ? sprite : Sprite::create();
}

} // namespace

RefPtr<Scene> WorldMapScene::scene() { return sceneWithLayer<WorldMapScene>(); }

RefPtr<WorldMapScene> WorldMapScene::create() { return createLayer<WorldMapScene>(); }

bool WorldMapScene::init()
{
    if (!Layer::init())
        return false;
    Util::setShowStoryMap(true);
    const Size& win = Director::getInstance()->getWinSize();
    m_scale = win.width / 640.0f;
    // Before the scroll view, so a touch on an icon is seen before a drag.
    setTouchPriority(-1);
    setTouchEnabled(true);

    RefPtr<Sprite> first = Sprite::create("map_world_1_1.png");
    Size tile = first ? first->getContentSize() : Size(win.width, win.width);
    RefPtr<LayerColor> map = LayerColor::create(Color4B(0, 0, 0, 0), 4 * tile.width, 2 * tile.height);
    m_mapLayer = map.get();
    for (int row = 1; row <= 2; ++row) {
        for (int column = 1; column <= 4; ++column) {
            char name[32];
            std::snprintf(name, sizeof name, "map_world_%d_%d.png", row, column);
            RefPtr<Sprite> piece = Sprite::create(name);
            if (!piece)
                continue;
            piece->setPosition((column - 1) * tile.width + tile.width / 2,
                               2 * tile.height - ((row - 1) * tile.height + tile.height / 2));
            m_mapLayer->addChild(piece, 2);
        }
    }
    for (int world = 1; world <= kWorlds; ++world) {
        char name[32];
        std::snprintf(name, sizeof name, "world_icon_%d.png", world);
        RefPtr<Sprite> icon = frameOrBlank(name);
        icon->setPosition(kIconAt[world - 1].x * m_scale, kIconAt[world - 1].y * m_scale);
        m_mapLayer->addChild(icon, 3, kTagWorldIcon + world);
    }

    RefPtr<ScrollView> view = ScrollView::create(win, m_mapLayer);
    view->setPosition(0, 0);
    view->setDelegate(this);
    view->setContentOffset(Point(-500, -150));
    view->setMinScale(0.65f);
    view->setMaxScale(1.5f);
    view->setZoomScale(0.7f);
    addChild(view, 1, kTagScrollView);
    m_scrollView = view.get();

    RefPtr<Sprite> bar = frameOrBlank("menu_titlebar.png");
    const Size& barSize = bar->getContentSize();
    bar->setPosition(win.width / 2, win.height - barSize.height);
    addChild(bar, 5, kTagTitleBar);
    RefPtr<Label> title = Label::create(tr("世界"), "Helvetica-Bold", 48 * m_scale);
    title->setColor(kBrown);
    title->setVerticalAlignment(VerticalTextAlignment::Center);
    title->setPosition(barSize.width / 2, barSize.height / 2);
    bar->addChild(title, 1);
    RefPtr<MenuItemSprite> back = Popup::button("returnbutton.png", kTagReturn, this,
                                                static_cast<SEL_MenuHandler>(&WorldMapScene::menuBtnCB), "_select");
    RefPtr<Menu> menu = Menu::create(back);
    // Wholly on screen, the same margin from the edge as on the other title bars.
    menu->setPosition(back->getContentSize().width / 2 + 10 * m_scale, barSize.height / 2);
    bar->addChild(menu, 2);

    if (Util::isSound())
        AudioEngine::getInstance()->playBackgroundMusic("map2.mp3", true);
    return true;
}

void WorldMapScene::scrollViewDidZoom(ScrollView*) { log("zoom!"); }

int WorldMapScene::worldAt(Touch* touch) const
{
    Point at = m_mapLayer->convertTouchToNodeSpace(touch);
    for (int world = 1; world <= kWorlds; ++world) {
        Node* icon = m_mapLayer->getChildByTag(kTagWorldIcon + world);
        if (icon && icon->boundingBox().containsPoint(at))
            return world;
    }
    return 0;
}

bool WorldMapScene::onTouchBegan(Touch* touch) { return !m_leaving && worldAt(touch) != 0; }

void WorldMapScene::onTouchEnded(Touch* touch)
{
    log("touch end");
    int world = worldAt(touch);
    if (m_leaving || world == 0)
        return;
    m_leaving = true;
    blockTouches(4);
    if (Util::getClearStageNo() < Util::getFirstStageNo(world)) {
        UserDefault::getInstance()->setIntegerForKey("stage_no", Util::getFirstStageNo(world));
        UserDefault::getInstance()->flush();
        if (Util::isSound())
            AudioEngine::getInstance()->stopBackgroundMusic();
        if (StoryScene* story = replaceSceneWith<StoryScene>(SceneTransition::RadialCCW))
            story->startStory(world, 1, 1, true);
        return;
    }
    if (LoadStoryMapScene* loading = replaceSceneWith<LoadStoryMapScene>(SceneTransition::Fade))
        loading->createMap(world);
}

void WorldMapScene::menuBtnCB(Ref*)
{
    if (m_leaving)
        return;
    m_leaving = true;
    if (Util::isSound())
        AudioEngine::getInstance()->playEffect("click.mp3");
    blockTouches(6);
    if (Util::isSound())
        AudioEngine::getInstance()->stopBackgroundMusic();
    replaceSceneWith<MenuScene>(SceneTransition::Fade);
}

void WorldMapScene::blockTouches(int z)
{
    const Size& win = Director::getInstance()->getWinSize();
    RefPtr<ModalLayer> blocker = ModalLayer::create();
    blocker->setContentSize(win);
    blocker->setPosition(win.width / 2, win.height / 2);
    addChild(blocker, z, kTagBlocker);
}
