// The world map and the map loading still: which world opens its story or its map by progress, one press, taps
// beside the icons, the return to the menu, and the still that hands over to the story map.
#include <algorithm>
#include <cmath>
#include <string>

#include "Classes/LoadStoryMapScene.h"
#include "Classes/StoryMapScene.h"
#include "Classes/StoryScene.h"
#include "Classes/WorldMapScene.h"
#include "engine/LayerColor.h"
#include "tests/game/SceneFlowFixture.h"

using namespace engine;

namespace {

// Drives the world map and the loading still with simulated touches and time, then checks which
// scene is running and what was stored. A test sets progress and lives first and opens the map
// afterwards, since the choice of scene depends on them. The fixture holds a counted reference to
// the opened map, so its nodes can still be looked up while scenes change. Most checks follow a
// run of simulated seconds, because transitions and the loading still need time to pass.
class WorldMapSceneTest : public SceneFlowFixture {
protected:
    WorldMapScene* open()
    {
        map = runLayer<WorldMapScene>();
        run(0.1);
        return map.get();
    }
    Node* icon(int world) const { return map->getMapLayer()->getChildByTag(WorldMapScene::kTagWorldIcon + world); }

    RefPtr<WorldMapScene> map;
};

} // namespace

// One row of the entry table: the stored progress, the icon pressed and the lives left, then the
// scene expected and the stage_no expected afterwards.
struct EntryCase {
    int cleared;
    int world;
    int lives;
    const char* scene;
    int stageNo;
};

// Without a life the story of a world not entered, which leads into its first stage, waits behind the refill.
const EntryCase kEntryCases[] = {{58, 1, 5, "LoadStoryMapScene", 30}, {58, 2, 5, "StoryScene", 59},
                                 {58, 2, 0, "LoadStoryMapScene", 59}, {59, 1, 5, "LoadStoryMapScene", 30},
                                 {59, 2, 5, "LoadStoryMapScene", 30}, {99, 2, 0, "LoadStoryMapScene", 30}};

class WorldMapEntry : public WorldMapSceneTest, public ::testing::WithParamInterface<EntryCase> { };

TEST_P(WorldMapEntry, AWorldNotEnteredStartsItsStoryAndAnEnteredOneItsMap)
{
    const EntryCase& c = GetParam();
    storeInt("clear_stage", c.cleared);
    Util::setLife(c.lives);
    // The stored stage starts at 30, so a result of 30 means the press left it alone, and 59 means
    // world 2 was entered for the first time.
    storeInt("stage_no", 30);
    open();
    EXPECT_TRUE(Util::isShowStoryMap());
    // Two taps stand for an impatient press. The scene count of 1 below shows that the second one
    // stacked no further scene.
    ASSERT_NO_FATAL_FAILURE(doubleTap(icon(c.world)));
    // This must stay shorter than the loading still's wait, or the rows that expect
    // LoadStoryMapScene would already find the story map.
    run(0.35);
    EXPECT_EQ(settledSceneName(), c.scene);
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 1u);
    EXPECT_EQ(storedInt("stage_no"), c.stageNo);
    if (auto* loading = running<LoadStoryMapScene>()) {
        EXPECT_EQ(loading->getWorld(), c.world);
        EXPECT_FALSE(Util::isShowStoryMap());
    }
    if (auto* story = running<StoryScene>()) {
        EXPECT_GT(story->getRemainingLineCount(), 0u) << "the story of world 2, area 1, stage 1";
    }
    // True for one row only, {58, 2, 0}. The row {99, 2, 0} has no lives either, but its stage_no
    // stays 30 because world 2 was entered before, so no refill is due.
    bool offered = c.lives == 0 && c.stageNo == 59;
    // Lets the loading still run out. In the rows that open a story no story map is running then,
    // the pointer is null, and the comparison below expects false.
    run(LoadStoryMapScene::kWait + 0.4);
    auto* storyMap = running<StoryMapScene>();
    EXPECT_EQ(storyMap && storyMap->getBuyItem() == 1, offered) << "the refill is offered on the map";
}

INSTANTIATE_TEST_SUITE_P(Progress, WorldMapEntry, ::testing::ValuesIn(kEntryCases),
                         [](const ::testing::TestParamInfo<EntryCase>& info) {
                             // Builds names such as Cleared58World2Lives0. They must be unique and
                             // free of punctuation for the test framework, so a new row needs its
                             // own mix of these three values.
                             return "Cleared" + std::to_string(info.param.cleared) + "World" +
                                 std::to_string(info.param.world) + "Lives" + std::to_string(info.param.lives);
                         });

TEST_F(WorldMapSceneTest, TilesAndIconsLieOnTheMapAsLaidOut)
{
    open();
    LayerColor* layer = map->getMapLayer();
    const Size size = layer->getContentSize();
    // The map is cut into four columns and two rows, which gives the eight tiles counted below.
    const Size tile(size.width / 4, size.height / 2);
    int tiles = 0;
    for (const auto& child : layer->getChildren()) {
        // The tiles are recognised by their z order of 2, so another child placed at that depth
        // would be counted as a tile.
        if (child->getZOrder() != 2)
            continue;
        ++tiles;
        EXPECT_EQ(child->getContentSize(), tile);
        float x = child->getPositionX(), y = child->getPositionY();
        // Tile centres lie half a tile in from a column edge. With a width of 100 they are 50,
        // 150, 250 and 350, and taking off 50 leaves a multiple of 100.
        EXPECT_FLOAT_EQ(std::fmod(x - tile.width / 2, tile.width), 0) << x;
        EXPECT_TRUE(y == tile.height / 2 || y == 1.5f * tile.height) << y;
    }
    EXPECT_EQ(tiles, 8);
    // Icon positions are given for a window 640 wide, so at a width of 320 the 1550 becomes 775.
    const float scale = Director::getInstance()->getWinSize().width / 640;
    EXPECT_FLOAT_EQ(icon(1)->getPositionX(), 1550 * scale);
    EXPECT_FLOAT_EQ(icon(2)->getPositionY(), 980 * scale);
    auto* view = dynamic_cast<ScrollView*>(map->getChildByTag(WorldMapScene::kTagScrollView));
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.7f);
    EXPECT_FLOAT_EQ(view->getMinScale(), 0.65f);
    EXPECT_FLOAT_EQ(view->getMaxScale(), 1.5f);
}

TEST_F(WorldMapSceneTest, ATapBesideTheIconsOnlyScrolls)
{
    storeInt("clear_stage", 70);
    open();
    Point one = SceneProbe::centreInWorld(icon(1));
    Point two = SceneProbe::centreInWorld(icon(2));
    // Halfway between the icons and 60 below the lower centre, so that neither is hit.
    touchAt(Point((one.x + two.x) / 2, std::min(one.y, two.y) - 60));
    run(0.5);
    EXPECT_EQ(settledSceneName(), "WorldMapScene");
    auto* view = dynamic_cast<ScrollView*>(map->getChildByTag(WorldMapScene::kTagScrollView));
    Point before = view->getContentOffset();
    TouchDispatcher::getInstance()->touchBegan(1, Point(200, 200));
    // Moves the finger from x 200 to x 150 in five steps of 10, one frame apart, as a real drag
    // would arrive.
    for (int i = 1; i <= 5; ++i) {
        TouchDispatcher::getInstance()->touchMoved(1, Point(200 - 10 * i, 200));
        run(1.0 / 60);
    }
    TouchDispatcher::getInstance()->touchEnded(1, Point(150, 200));
    run(0.5);
    EXPECT_NE(view->getContentOffset().x, before.x) << "the drag scrolled the map";
    EXPECT_EQ(settledSceneName(), "WorldMapScene");
}

TEST_F(WorldMapSceneTest, ReturnGoesToTheTitleMenuOnce)
{
    open();
    Node* bar = map->getChildByTag(WorldMapScene::kTagTitleBar);
    // The second tap must not trigger another return. The blocker checked next is on the map as
    // soon as the press has been taken.
    ASSERT_NO_FATAL_FAILURE(doubleTap(SceneProbe::topmostWithTag(bar, WorldMapScene::kTagReturn)));
    EXPECT_NE(map->getChildByTag(WorldMapScene::kTagBlocker), nullptr);
    run(0.4);
    EXPECT_EQ(settledSceneName(), "MenuScene");
    EXPECT_FALSE(Util::isShowStoryMap());
}

TEST_F(WorldMapSceneTest, TheLoadingStillReadsAndGivesWayToTheStoryMapHalfASecondLater)
{
    // Set by hand so that the check after creation proves the loading still clears the flag
    // itself.
    Util::setShowStoryMap(true);
    RefPtr<LoadStoryMapScene> loading = runLayer<LoadStoryMapScene>();
    EXPECT_FALSE(Util::isShowStoryMap());
    EXPECT_EQ(loading->getWorld(), 1);
    bool shown = false;
    for (const std::string& t : texts())
        shown = shown || t == "读取中....";
    EXPECT_TRUE(shown);
    loading->createMap(2);
    EXPECT_EQ(loading->getWorld(), 2);
    // The checks fall at 0.45 and 0.85 seconds, so the change to the story map has to happen
    // between them.
    run(0.45);
    EXPECT_EQ(settledSceneName(), "LoadStoryMapScene");
    run(0.4);
    EXPECT_EQ(settledSceneName(), "StoryMapScene");
}

TEST_F(WorldMapSceneTest, TheMapCoversTheWholeWindowAtTheStartAndAtTheSmallestZoom)
{
    const Size windows[] = {{640, 960}, {320, 480}, {640, 1136}};
    for (const Size& window : windows) {
        SCOPED_TRACE(testing::Message() << window.width << "x" << window.height);
        // The window size is set before opening because the scene is laid out for the size it
        // finds.
        useWindow(int(window.width), int(window.height));
        open();
        auto* view = dynamic_cast<ScrollView*>(map->getChildByTag(WorldMapScene::kTagScrollView));
        ASSERT_NE(view, nullptr);
        const Size win = Director::getInstance()->getWinSize();
        const Point at = map->getMapLayer()->getPosition();
        const Size size = map->getMapLayer()->getContentSize();
        const float zoom = view->getZoomScale();
        // The lower left corner may not lie inside the window, and the zoomed far edges below must
        // reach its right and top. Together these leave no uncovered strip.
        EXPECT_LE(at.x, 0);
        EXPECT_LE(at.y, 0);
        EXPECT_GE(at.x + size.width * zoom, win.width);
        EXPECT_GE(at.y + size.height * zoom, win.height) << "no band above the map as it opens";
        // Zoomed out all the way, the map bounces back inside the window only if it is still as large.
        EXPECT_GE(size.width * view->getMinScale(), win.width);
        EXPECT_GE(size.height * view->getMinScale(), win.height);
    }
}
