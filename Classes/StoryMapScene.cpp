// The story map: building the map of a world (tiles, title bar, stage nodes, path, marker) and scrolling and
// zooming it; its bars, walk, popups and notices have files of their own.
#include "Classes/StoryMapScene.h"
#include "Classes/GameColors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Classes/Popup.h"
#include "Classes/SceneChange.h"
#include "Classes/ScoreUpload.h"
#include "Classes/StageInfo.h"
#include "Classes/Util.h"
#include "Classes/Widgets.h"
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

// Builds the scrolling map of one world and frames it on the player's progress. init only prepares
// state; createMap does the building, and its order matters because later steps look up what
// earlier ones added to the map layer by tag. Tiles create that layer, the scroll view wraps it,
// then come marker, path line and stage nodes, and from these the path, the marker's place and the
// first view are worked out. The highest cleared stage number decides how much is shown. Positions
// are in map layer coordinates, and view changes set the zoom before the offset.
const engine::Color3B& kBrown = GameColors::kCaption;
const engine::Color4F kPathColour(1, 1, 1, 1);
constexpr float kPathRadius = 2;
constexpr float kFirstStageDelay = 0.5f;
// Served before the scroll view, so a touch on a stage node never drags the map.
constexpr int kMapTouchPriority = -1;
// Design units between the window's left edge and the return and daily game buttons.
constexpr float kButtonMargin = 10;

// World 2, row 1, column 4 gives "map_2_1_4.png". The buffer holds even three full-length 32-bit
// integers, so the name is not cut.
std::string tileName(int world, int row, int column)
{
    char name[48];
    std::snprintf(name, sizeof name, "map_%d_%d_%d.png", world, row, column);
    return name;
}

} // namespace

engine::RefPtr<engine::Scene> StoryMapScene::scene() { return sceneWithLayer<StoryMapScene>(); }

engine::RefPtr<StoryMapScene> StoryMapScene::create() { return createLayer<StoryMapScene>(); }

// Leaves the map unbuilt: m_mapLayer and the title label exist only after createMap has run.
bool StoryMapScene::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    Util::setShowStoryMap(true);
    // Layout is written for a window 640 units wide; a 960-wide window gives a scale of 1.5.
    m_scale = engine::Director::getInstance()->getWinSize().width / 640;
    setTouchPriority(kMapTouchPriority);
    setTouchEnabled(true);
    m_newStage = 0;
    m_markerMoving = false;
    return true;
}

void StoryMapScene::createMap(int world)
{
    // Stored and flushed before building starts, so the chosen world survives a stop from here on.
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
    // One empty draw node collects the whole path. It must be on the layer before addPath, since
    // drawPathSegment finds it by tag and draws nothing without it.
    m_mapLayer->addChild(engine::DrawNode::create(), kZLine, kTagLine);

    int clear = Util::getClearStageNo();
    engine::log("clear stage => %d", clear);
    // Shows the cleared stages and the next one, but none past this world. With a last stage of
    // 12, clear 5 shows up to 6 and clear 20 shows up to 12.
    int lastShown = std::min(clear + 1, Util::getLastStageNo(world));
    // Nodes come first: the path, the marker and the scrolling all take their positions from them
    // through getStageNode.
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
    // Music that is already playing is left running, so entering the map does not restart the
    // tune.
    if (Util::isSound() && !audio->isBackgroundMusicPlaying()) {
        audio->playBackgroundMusic("map2.mp3", true);
    }
    m_timeCheckPending = true;
    m_timeErrorShown = false;
    checkServerTime();
    ScoreUpload::uploadWaitScores();
    // Comes after scrollToStage, whose centreOn sets the zoom back to 1 and would undo this one.
    zoomInOnView();
}

void StoryMapScene::addMapTiles(int world)
{
    // The first tile sets the size of the whole 4 by 4 grid, with 320 by 320 standing in when it
    // cannot be loaded. The loop reuses this sprite for row 1, column 1 instead of creating it
    // twice.
    engine::RefPtr<engine::Sprite> first = engine::Sprite::create(tileName(world, 1, 1));
    engine::Size tile = first ? first->getContentSize() : engine::Size(320, 320);
    m_mapLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), tile.width * 4, tile.height * 4);
    for (int row = 1; row <= 4; row++) {
        for (int column = 1; column <= 4; column++) {
            engine::RefPtr<engine::Sprite> piece =
                row == 1 && column == 1 ? first : engine::Sprite::create(tileName(world, row, column));
            // A tile that fails to load leaves a gap in the grid; the others keep their places.
            if (!piece) {
                continue;
            }
            // Rows count down from the top while y grows upwards, so the row is subtracted from
            // the full height. With 320-unit tiles, row 1, column 1 is centred at (160, 1120) and
            // row 4, column 1 at (160, 160).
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
    // Only a starting offset: scrollToStage replaces it when the stage it wants has a node.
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
    // The bar's centre lies one bar height below the top edge, which leaves a gap of half a bar
    // above it: a bar 100 high covers 50 to 150 below the top.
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
    // The piglet menu is a child of this layer, not of the bar, so the bar's left and bottom edges
    // are worked out in layer coordinates from its centre.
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
        // A plain node takes the batch's place when the sheet cannot be loaded, so the tag lookup
        // in getStageNode still works.
        batch = engine::Node::create();
    }
    m_mapLayer->addChild(batch, kZStageBatch, kTagStageBatch);
    // A stage without a record gets no node, and later steps must cope with getStageNode answering
    // null for it.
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
        // No stored score means no flag, only the node.
        if (best <= 0) {
            continue;
        }
        // The highest threshold is tested first. With a middle score of 5000 and a maximum of
        // 8000, a best of 8000 is red, 6000 yellow and 3000 green.
        const char* flagName = best >= info->getMaxScore() ? "flag_red.png"
            : best >= info->getMiddleScore()               ? "flag_yellow.png"
                                                           : "flag_green.png";
        engine::RefPtr<engine::Sprite> flag = Widgets::picture(flagName);
        const engine::Size& flagSize = flag->getContentSize();
        // Shifted by half its own size, so the flag rises up and to the right from the node's
        // centre instead of covering it.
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
    // Each cleared stage is joined to its successor, so the path reaches the open stage: clear 5
    // draws 1-2 up to 5-6. The bound s < last stops it from leaving the world.
    for (int s = first; s <= clear && s < last; s++) {
        drawPathSegment(s, s + 1);
    }
}

void StoryMapScene::drawPathSegment(int from, int to)
{
    engine::Node* a = getStageNode(from);
    engine::Node* b = getStageNode(to);
    auto* line = static_cast<engine::DrawNode*>(m_mapLayer->getChildByTag(kTagLine));
    // A segment with a missing end is skipped, leaving a gap in the path rather than failing.
    if (a && b && line) {
        line->drawSegment(a->getPosition(), b->getPosition(), kPathRadius, kPathColour);
    }
}

void StoryMapScene::placeMarker(int clear)
{
    int first = Util::getFirstStageNo(m_world);
    int last = Util::getLastStageNo(m_world);
    // The marker stands on the stage to play next, kept within this world. For stages 13 to 24,
    // clear 15 gives 16, clear 30 gives 24 and clear 5 gives 13.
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
    // A remembered stage from an earlier world gives way to the one after the last cleared, and a
    // number past this world is cut to its last stage. For stages 13 to 24 with clear 15, a stored
    // 5 becomes 16 and a stored 40 becomes 24.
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
    // At zoom 1 map units equal view units, so the offset below needs no scaling. A node at (500,
    // 700) gives (-300, -400), which puts it at (200, 300) in the view; fractions are dropped.
    m_scrollView->setZoomScale(1.0f);
    m_scrollView->setContentOffset(engine::Point(std::trunc(200 - at.x), std::trunc(300 - at.y)));
}

void StoryMapScene::zoomInOnView()
{
    m_scrollView->setZoomScale(1.5f);
    // The offset is applied again because its allowed range depends on the zoom just set.
    keepMapCoveringView(m_scrollView->getContentOffset());
}

void StoryMapScene::zoomInOnWalk(const engine::Point& from, const engine::Point& to, const engine::Size& node)
{
    // Zoomed in as far as still shows the stage left and the stage reached whole, the walk's middle in the middle.
    const engine::Size& view = m_scrollView->getViewSize();
    float margin = 12 * m_scale;
    float across = std::fabs(to.x - from.x) + node.width + 2 * margin;
    float up = std::fabs(to.y - from.y) + node.height + 2 * margin;
    // The tighter direction decides, with the walk limited to 60 % of the view's height. In a 640
    // by 960 view at scale 1, going from (100, 100) to (300, 600) with a 60 by 60 node needs 284
    // across and 584 up; 576 / 584 is the smaller ratio, so the zoom is about 0.99.
    float zoom = std::clamp(std::min(view.width / across, view.height * 0.6f / up), 0.5f, 1.5f);
    m_scrollView->setZoomScale(zoom);
    engine::Point middle((from.x + to.x) / 2, (from.y + to.y) / 2);
    // A map point p appears at offset + p * zoom; solved for the offset, this puts the walk's
    // middle at half the view's width and 55 % of its height, unless the map's edge prevents it.
    keepMapCoveringView(engine::Point(view.width / 2 - middle.x * zoom, view.height * 0.55f - middle.y * zoom));
}

// Call it after setting the zoom, since the limits are read from the view as it stands. With
// limits of -1280 and 0, an offset of 50 becomes 0. std::clamp requires low not to exceed high on
// either axis.
void StoryMapScene::keepMapCoveringView(const engine::Point& offset)
{
    // A node near the map's edge would leave a band of nothing inside the view: keep the map covering it.
    engine::Point low = m_scrollView->minContainerOffset();
    engine::Point high = m_scrollView->maxContainerOffset();
    m_scrollView->setContentOffset(
        engine::Point(std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)));
}

// Turns a record numbered 0, the mark of a missing stage, into null, so callers have a single case
// to test.
engine::RefPtr<StageInfo> StoryMapScene::stageRecord(int no)
{
    engine::RefPtr<StageInfo> info = Util::getStageInfo(no);
    return info && info->getNo() != 0 ? info : nullptr;
}

// Answers null before the map is built and for stages not shown. The node stays owned by the
// batch.
engine::Node* StoryMapScene::getStageNode(int no) const
{
    engine::Node* batch = m_mapLayer ? m_mapLayer->getChildByTag(kTagStageBatch) : nullptr;
    return batch ? batch->getChildByTag(kTagStageNode + no) : nullptr;
}

// Empty until addTitleBar has created the label.
std::string StoryMapScene::getTitle() const { return m_titleLabel ? m_titleLabel->getString() : ""; }
