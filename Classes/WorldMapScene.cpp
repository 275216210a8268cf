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
#include "Classes/Widgets.h"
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

namespace {

const engine::Color3B& kBrown = GameColors::kCaption;
// Sizes the icon table and bounds the loops that place and find the icons, so another world needs
// a position in the table and a picture of its own.
constexpr int kWorlds = 2;
// Where the icons stand on the map, in design units.
const engine::Point kIconAt[kWorlds] = {engine::Point(1550, 880), engine::Point(1050, 980)};

} // namespace

engine::RefPtr<engine::Scene> WorldMapScene::scene() { return sceneWithLayer<WorldMapScene>(); }

engine::RefPtr<WorldMapScene> WorldMapScene::create() { return createLayer<WorldMapScene>(); }

bool WorldMapScene::init()
{
    if (!engine::Layer::init())
        return false;
    Util::setShowStoryMap(true);
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    // Positions and font sizes are given for a screen 640 wide. On a window 1280 wide the scale is
    // 2, and the first icon, at 1550, 880, stands at 3100, 1760.
    m_scale = win.width / 640.0f;
    // Before the scroll view, so a touch on an icon is seen before a drag.
    setTouchPriority(-1);
    setTouchEnabled(true);

    // The layer has to exist before the scroll view, which takes it as its content. The title bar
    // is added to the scene itself, so it stays put while the map moves.
    engine::RefPtr<engine::LayerColor> map = createMapLayer(win);
    engine::RefPtr<engine::ScrollView> view = engine::ScrollView::create(win, map.get());
    view->setPosition(0, 0);
    view->setDelegate(this);
    view->setContentOffset(engine::Point(-500, -150));
    view->setMinScale(0.65f);
    view->setMaxScale(1.5f);
    view->setZoomScale(0.7f);
    addChild(view, 1, kTagScrollView);
    m_scrollView = view.get();

    addTitleBar(win);

    if (Util::isSound())
        engine::AudioEngine::getInstance()->playBackgroundMusic("map2.mp3", true);
    return true;
}

// Builds the map from two rows of four pieces and puts the icons above them. The size of the first
// piece is used for all eight; if it cannot be loaded, squares as wide as the window take its
// place.
engine::RefPtr<engine::LayerColor> WorldMapScene::createMapLayer(const engine::Size& win)
{
    engine::RefPtr<engine::Sprite> first = engine::Sprite::create("map_world_1_1.png");
    engine::Size tile = first ? first->getContentSize() : engine::Size(win.width, win.width);
    engine::RefPtr<engine::LayerColor> map =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), 4 * tile.width, 2 * tile.height);
    m_mapLayer = map.get();
    for (int row = 1; row <= 2; ++row) {
        for (int column = 1; column <= 4; ++column) {
            char name[32];
            std::snprintf(name, sizeof name, "map_world_%d_%d.png", row, column);
            engine::RefPtr<engine::Sprite> piece = engine::Sprite::create(name);
            // A missing piece leaves a gap and nothing else moves, since each position comes from
            // the row and column alone.
            if (!piece)
                continue;
            // Rows are numbered from the top but y grows upwards. With pieces 512 high, row 1 is
            // centred at 1024 - 256 = 768 and row 2 at 256.
            piece->setPosition((column - 1) * tile.width + tile.width / 2,
                               2 * tile.height - ((row - 1) * tile.height + tile.height / 2));
            m_mapLayer->addChild(piece, 2);
        }
    }
    for (int world = 1; world <= kWorlds; ++world) {
        char name[32];
        std::snprintf(name, sizeof name, "world_icon_%d.png", world);
        engine::RefPtr<engine::Sprite> icon = Widgets::picture(name);
        icon->setPosition(kIconAt[world - 1].x * m_scale, kIconAt[world - 1].y * m_scale);
        // The tag is how worldAt finds the icon again, so both must add the world number in the
        // same way.
        m_mapLayer->addChild(icon, 3, kTagWorldIcon + world);
    }
    return map;
}

void WorldMapScene::addTitleBar(const engine::Size& win)
{
    engine::RefPtr<engine::Sprite> bar = Widgets::picture("menu_titlebar.png");
    const engine::Size& barSize = bar->getContentSize();
    bar->setPosition(win.width / 2, win.height - barSize.height);
    addChild(bar, 5, kTagTitleBar);
    engine::RefPtr<engine::Label> title = engine::Label::create(tr("世界"), "Helvetica-Bold", 48 * m_scale);
    title->setColor(kBrown);
    title->setVerticalAlignment(engine::VerticalTextAlignment::Center);
    title->setPosition(barSize.width / 2, barSize.height / 2);
    bar->addChild(title, 1);
    engine::RefPtr<engine::MenuItemSprite> back =
        Popup::button("returnbutton.png", kTagReturn, this,
                      static_cast<engine::SEL_MenuHandler>(&WorldMapScene::menuBtnCB), "_select");
    engine::RefPtr<engine::Menu> menu = engine::Menu::create(back);
    // Wholly on screen, the same margin from the edge as on the other title bars.
    menu->setPosition(back->getContentSize().width / 2 + 10 * m_scale, barSize.height / 2);
    bar->addChild(menu, 2);
}

void WorldMapScene::scrollViewDidZoom(engine::ScrollView*) { engine::log("zoom!"); }

// Gives the world whose icon lies under the touch, or 0 for none. The touch is converted into the
// map layer's own space, where the icons' boxes are measured, so the answer holds at any scroll
// position and zoom.
int WorldMapScene::worldAt(engine::Touch* touch) const
{
    engine::Point at = m_mapLayer->convertTouchToNodeSpace(touch);
    for (int world = 1; world <= kWorlds; ++world) {
        engine::Node* icon = m_mapLayer->getChildByTag(kTagWorldIcon + world);
        if (icon && icon->boundingBox().containsPoint(at))
            return world;
    }
    return 0;
}

// Claims a touch only over an icon, so that a drag starting elsewhere is left to the scroll view.
bool WorldMapScene::onTouchBegan(engine::Touch* touch) { return !m_leaving && worldAt(touch) != 0; }

void WorldMapScene::onTouchEnded(engine::Touch* touch)
{
    engine::log("touch end");
    // The icon is looked up again where the finger lifts, so sliding off it cancels the choice,
    // and lifting over the other icon chooses that one.
    int world = worldAt(touch);
    if (m_leaving || world == 0)
        return;
    // Set before any scene change starts, because this scene can still receive touches during the
    // transition; the flag keeps a second touch or the return button from starting another change.
    m_leaving = true;
    // Depth 4 lies above the map at 1 and below the title bar at 5, so the return button is held
    // back by m_leaving instead.
    blockTouches(4);
    // A world counts as entered once its first stage is cleared: with 58 stages cleared, world 2,
    // which starts at 59, is still new.
    bool notEntered = Util::getClearStageNo() < Util::getFirstStageNo(world);
    if (notEntered && Util::getLife() < 1) {
        // Its story leads straight into its first stage, which needs a life: the map offers the refill first.
        engine::UserDefault::getInstance()->setIntegerForKey("stage_no", Util::getFirstStageNo(world));
        engine::UserDefault::getInstance()->flush();
        if (LoadStoryMapScene* loading = replaceSceneWith<LoadStoryMapScene>(SceneTransition::Fade))
            loading->createMap(world, true);
        return;
    }
    // The player has a life here, so the new world opens with the story before its first stage.
    // The music is stopped only on this way out; both ways to the map leave it playing.
    if (notEntered) {
        engine::UserDefault::getInstance()->setIntegerForKey("stage_no", Util::getFirstStageNo(world));
        engine::UserDefault::getInstance()->flush();
        if (Util::isSound())
            engine::AudioEngine::getInstance()->stopBackgroundMusic();
        if (StoryScene* story = replaceSceneWith<StoryScene>(SceneTransition::RadialCCW))
            story->startStory(world, 1, 1, true);
        return;
    }
    // For a world already entered, the stored stage_no is left as it is.
    if (LoadStoryMapScene* loading = replaceSceneWith<LoadStoryMapScene>(SceneTransition::Fade))
        loading->createMap(world);
}

// Shares m_leaving with the icons, so whichever is used first decides where the scene goes.
void WorldMapScene::menuBtnCB(engine::Ref*)
{
    if (m_leaving)
        return;
    m_leaving = true;
    if (Util::isSound())
        engine::AudioEngine::getInstance()->playEffect("click.mp3");
    // Depth 6 puts the blocker above the title bar as well, unlike the one used for the icons.
    blockTouches(6);
    if (Util::isSound())
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
    replaceSceneWith<MenuScene>(SceneTransition::Fade);
}

// Covers the whole window; the depth passed in decides which parts of the scene lie beneath it.
void WorldMapScene::blockTouches(int z)
{
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    engine::RefPtr<ModalLayer> blocker = ModalLayer::create();
    blocker->setContentSize(win);
    blocker->setPosition(win.width / 2, win.height / 2);
    addChild(blocker, z, kTagBlocker);
}
