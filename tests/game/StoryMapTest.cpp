// The story map itself: which nodes progress opens and their flags, the path and the marker, the view, taps on nodes,
// the marker's walk to a new stage, the first visit and the keys and buttons that lead away.
#include "tests/game/StoryMapFixture.h"

#include <set>

#include "Classes/MenuScene.h"
#include "Classes/StoryScene.h"
#include "Classes/WorldMapScene.h"
#include "Classes/ZukanScene.h"
#include "engine/DrawNode.h"

namespace {

// Builds the map from stored progress and compares what stands on it with that progress. The key
// "clear_stage" decides what is open and "stage_no" what is chosen, so a test writes the ones it
// needs before buildMap(). The helpers look things up by tag or stage number, and positions are
// compared unscaled, as the map holds them. The timed tests call run() around known moments, such
// as the half second before a walk or the five seconds between two flips, and check the state on
// each side.
class StoryMapTest : public StoryMapFixture {
protected:
    // Asks for each number from 1 to 99, the span of both worlds, so a node of the wrong world or
    // beyond the progress shows up in the set as well.
    std::set<int> shownStages() const
    {
        std::set<int> shown;
        for (int no = 1; no <= 99; no++) {
            if (m_map->getStageNode(no)) {
                shown.insert(no);
            }
        }
        return shown;
    }

    // Each piece of the path is one shape of the line node. A missing line node counts as 0
    // pieces, the same as a line with nothing drawn.
    size_t segments() const
    {
        auto* line = dynamic_cast<engine::DrawNode*>(m_map->getMapLayer()->getChildByTag(StoryMapScene::kTagLine));
        return line ? line->getShapes().size() : 0;
    }

    engine::Point markerAt() const
    {
        return m_map->getMapLayer()->getChildByTag(StoryMapScene::kTagMarker)->getPosition();
    }

    // The flag picture of a stage, or "" when it has none.
    std::string flagOf(int no) const
    {
        auto* flag = dynamic_cast<engine::Sprite*>(m_map->getMapLayer()->getChildByTag(StoryMapScene::kTagFlag + no));
        if (!flag) {
            return "";
        }
        // Compares the picture with each known one in turn. A flag that matches none gives "?",
        // which keeps a wrong picture apart from a missing flag.
        for (const char* name : {"flag_red.png", "flag_yellow.png", "flag_green.png"}) {
            if (flag->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->spriteFrameByName(name))) {
                return name;
            }
        }
        return "?";
    }
};

// Both ends are included: range(59, 99) holds 41 numbers. A start above the end gives an empty
// set.
std::set<int> range(int from, int to)
{
    std::set<int> out;
    for (int i = from; i <= to; i++) {
        out.insert(i);
    }
    return out;
}

TEST_F(StoryMapTest, ClearStageOpensNodesPathAndMarker)
{
    // World 1 holds stages 1 to 58 and world 2 stages 59 to 99. The stage after the highest clear
    // is open too: 20 clears give 21 nodes joined by 20 pieces, with the marker on 21. At 58 or 70
    // clears world 1 stays at 58 nodes and 57 pieces, since the next stage is not on its map.
    struct {
        int id;
        int world;
        int clear;
        std::set<int> nodes;
        size_t segments;
        int marker;
    } cases[] = {
        {1, 1, 0, {1}, 0, 1},
        {2, 1, 1, {1, 2}, 1, 2},
        {3, 1, 20, range(1, 21), 20, 21},
        {4, 1, 58, range(1, 58), 57, 58},
        {5, 1, 70, range(1, 58), 57, 58},
        {6, 2, 58, {59}, 0, 59},
        {7, 2, 59, {59, 60}, 1, 60},
        {8, 2, 99, range(59, 99), 40, 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        store()->setIntegerForKey("clear_stage", c.clear);
        buildMap(c.world);
        EXPECT_EQ(shownStages(), c.nodes);
        EXPECT_EQ(segments(), c.segments);
        EXPECT_EQ(markerAt(), m_map->getStageNode(c.marker)->getPosition());
        EXPECT_EQ(store()->getIntegerForKey("current_world"), c.world);
        engine::Director::getInstance()->reset();
    }
}

TEST_F(StoryMapTest, FlagColourFollowsTheBestScore)
{
    // Six clears open stage 7. Stage 5 gets no score below, so being cleared is not enough for a
    // flag.
    store()->setIntegerForKey("clear_stage", 6);
    setBest(1, 3000); // the top score
    setBest(2, 2999);
    setBest(3, 2000); // the middle score
    setBest(4, 1);
    setBest(6, 4000);
    buildMap(1);
    EXPECT_EQ(flagOf(1), "flag_red.png");
    EXPECT_EQ(flagOf(2), "flag_yellow.png");
    EXPECT_EQ(flagOf(3), "flag_yellow.png");
    EXPECT_EQ(flagOf(4), "flag_green.png");
    EXPECT_EQ(flagOf(5), "");
    EXPECT_EQ(flagOf(6), "flag_red.png");
    EXPECT_EQ(flagOf(7), "");
    // The flag's lower left corner sits on the node's centre.
    auto* flag = m_map->getMapLayer()->getChildByTag(StoryMapScene::kTagFlag + 1);
    engine::Rect box = flag->boundingBox();
    EXPECT_EQ(engine::Point(box.origin.x, box.origin.y), m_map->getStageNode(1)->getPosition());
}

TEST_F(StoryMapTest, ViewAndTitleFollowTheChosenStage)
{
    struct {
        int id;
        int clear;
        int stageNo;
        int shown;
        const char* title;
    } cases[] = {
        {1, 30, 0, 31, "关西"}, // nothing chosen: the stage after the highest clear
        {2, 30, 9, 9, "东北"},
        {3, 58, 80, 58, "冲绳"}, // beyond the world: its last stage
        {4, 58, 1, 1, "北海道"}, // at the map's corner, the map still fills the view
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        store()->setIntegerForKey("clear_stage", c.clear);
        store()->setIntegerForKey("stage_no", c.stageNo);
        buildMap(1);
        EXPECT_EQ(m_map->getTitle(), c.title);
        EXPECT_FLOAT_EQ(m_map->getScrollView()->getZoomScale(), 1.5f);
        // The chosen node is on screen, below the title bar and above the bottom bar.
        ASSERT_TRUE(m_map->getStageNode(c.shown));
        engine::Point at = taptest::centreOf(m_map->getStageNode(c.shown));
        EXPECT_GT(at.x, 0);
        EXPECT_LT(at.x, 320);
        EXPECT_GT(at.y, 130);
        EXPECT_LT(at.y, 400);
        engine::ScrollView* view = m_map->getScrollView();
        engine::Point offset = view->getContentOffset();
        // The offset runs from the smallest container offset up to 0. Outside that range the view
        // would show space beyond the map's edge, as centring a stage in the corner could do.
        EXPECT_GE(offset.x, view->minContainerOffset().x);
        EXPECT_GE(offset.y, view->minContainerOffset().y);
        EXPECT_LE(offset.x, 0);
        EXPECT_LE(offset.y, 0);
        engine::Director::getInstance()->reset();
    }
}

TEST_F(StoryMapTest, NodeTapOpensItsPopupOnceAndOnlyShownNodesAnswer)
{
    store()->setIntegerForKey("clear_stage", 4);
    buildMap(1);
    ASSERT_TRUE(tapStage(5));
    EXPECT_EQ(popupCount(), 1);
    EXPECT_EQ(store()->getIntegerForKey("stage_no"), 5);
    run(0.6);
    ASSERT_TRUE(tapStage(4));
    ASSERT_TRUE(tapStage(5));
    EXPECT_EQ(popupCount(), 1);
    // The tap on stage 4 must not reach the node behind the popup, or the chosen stage would now
    // be 4.
    EXPECT_EQ(store()->getIntegerForKey("stage_no"), 5);
    EXPECT_TRUE(shows("关卡5"));
    EXPECT_FALSE(m_map->getStageNode(6));
}

TEST_F(StoryMapTest, DragOnTheMapScrollsButNeverOpensAPopup)
{
    store()->setIntegerForKey("clear_stage", 10);
    buildMap(1);
    engine::Point before = m_map->getScrollView()->getContentOffset();
    auto* touches = engine::TouchDispatcher::getInstance();
    touches->touchBegan(7, engine::Point(40, 200));
    // Two steps of (20, 30) add up to a drag of (40, 60), far enough to scroll and not to count as
    // a tap.
    touches->touchMoved(7, engine::Point(60, 230));
    touches->touchMoved(7, engine::Point(80, 260));
    touches->touchEnded(7, engine::Point(80, 260));
    EXPECT_NE(m_map->getScrollView()->getContentOffset(), before);
    EXPECT_EQ(popupCount(), 0);
}

TEST_F(StoryMapTest, NewStageWalksTheMarkerThenOpensItsPopup)
{
    // Two clears already open stage 3, so the built map has its marker there. showNewStage() puts
    // it back on stage 2 to walk the last piece.
    store()->setIntegerForKey("clear_stage", 2);
    buildMap(1);
    m_map->showNewStage(3);
    EXPECT_EQ(markerAt(), m_map->getStageNode(2)->getPosition());
    EXPECT_TRUE(m_map->isMarkerMoving());
    // Touches are refused while it walks, drags too.
    run(0.3);
    ASSERT_TRUE(tapStage(1));
    EXPECT_EQ(popupCount(), 0);
    // Taken after the walk began, so a view change made at its start is not mistaken for the
    // drag's.
    engine::Point view = m_map->getScrollView()->getContentOffset();
    auto* touches = engine::TouchDispatcher::getInstance();
    touches->touchBegan(8, engine::Point(40, 200));
    touches->touchMoved(8, engine::Point(90, 260));
    touches->touchEnded(8, engine::Point(90, 260));
    EXPECT_EQ(m_map->getScrollView()->getContentOffset(), view);
    // With the 0.3 before, 2.6 seconds have passed: more than the 0.5 of waiting plus the longest
    // walk of 2.
    run(2.3);
    EXPECT_FALSE(m_map->isMarkerMoving());
    EXPECT_EQ(markerAt(), m_map->getStageNode(3)->getPosition());
    EXPECT_EQ(popupCount(), 1);
    EXPECT_EQ(store()->getIntegerForKey("stage_no"), 3);
}

// The update puts stages 1 to 4 at x 100, 400, 700 and 1000, with y swinging between 350 and 300.
// At zoom 1.5 a gap of 300 becomes 450 points, so the view has to zoom out for both nodes to fit.
TEST_F(StoryMapTest, TheWalkKeepsTheStageLeftAndTheStageReachedInSight)
{
    // Nodes about 300 apart, as the first area's are: at 1.5 times the walk would not fit in the window.
    ASSERT_NO_FATAL_FAILURE(
        execData("UPDATE stage SET pos_x = 100 + (no - 1) * 300, pos_y = 300 + (no % 2) * 50 WHERE no <= 4"));
    for (int clear = 1; clear <= 3; clear++) {
        SCOPED_TRACE(clear);
        store()->setIntegerForKey("clear_stage", clear);
        buildMap(1);
        m_map->showNewStage(clear + 1);
        // Still within the wait before the walk, so both ends must be in view before the marker
        // sets off.
        run(0.1);
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        for (int no : {clear, clear + 1}) {
            engine::Node* node = m_map->getStageNode(no);
            ASSERT_NE(node, nullptr);
            engine::Rect box = scenekit::screenBox(node);
            EXPECT_GE(box.getMinX(), 0) << "stage " << no;
            EXPECT_LE(box.getMaxX(), win.width) << "stage " << no;
            EXPECT_GE(box.getMinY(), 0) << "stage " << no;
            EXPECT_LE(box.getMaxY(), win.height) << "stage " << no;
        }
        engine::Director::getInstance()->reset();
    }
}

// The two stages lie 2300 apart on both axes, about 3250 in a straight line, which is some 65
// seconds at 50 a second.
TEST_F(StoryMapTest, MarkerWalkTakesAtMostTwoSecondsWhateverTheDistance)
{
    // Stage 4 on the far side of the map: at 50 points a second the walk would take over 20 s.
    ASSERT_NO_FATAL_FAILURE(
        execData("UPDATE stage SET pos_x = 2400, pos_y = 2400 WHERE no = 4; UPDATE stage SET pos_x = 100, pos_y = 100"
                 " WHERE no = 3"));
    store()->setIntegerForKey("clear_stage", 3);
    buildMap(1);
    m_map->showNewStage(4);
    run(1.5);
    EXPECT_TRUE(m_map->isMarkerMoving());
    run(1.1); // 0.5 s of waiting and 2 s of walking
    EXPECT_FALSE(m_map->isMarkerMoving());
    EXPECT_EQ(markerAt(), m_map->getStageNode(4)->getPosition());
    EXPECT_EQ(popupCount(), 1);
}

TEST_F(StoryMapTest, ReplayedStageOpensNoWalk)
{
    store()->setIntegerForKey("clear_stage", 9);
    buildMap(1);
    m_map->showNewStage(5);
    EXPECT_FALSE(m_map->isMarkerMoving());
    // Longer than the 2.5 seconds a wait and a walk can last, so a walk that started late would be
    // seen.
    run(3);
    EXPECT_EQ(popupCount(), 0);
    EXPECT_EQ(markerAt(), m_map->getStageNode(10)->getPosition());
}

TEST_F(StoryMapTest, NothingClearedLeavesForTheFirstStoryAfterHalfASecond)
{
    store()->setIntegerForKey("clear_stage", 0);
    // A leftover choice that must not survive, since the first story belongs to stage 1.
    store()->setIntegerForKey("stage_no", 7);
    buildMap(1);
    run(0.4);
    EXPECT_FALSE(leavingFor<StoryScene>());
    run(0.2);
    engine::TransitionScene::Style style;
    EXPECT_TRUE(leavingFor<StoryScene>(&style));
    EXPECT_EQ(style, engine::TransitionScene::Style::RadialCCW);
    EXPECT_EQ(store()->getIntegerForKey("stage_no"), 1);
}

TEST_F(StoryMapTest, NothingClearedWithoutALifeOffersTheRefillInsteadOfTheFirstStory)
{
    store()->setIntegerForKey("clear_stage", 0);
    // The way to the first story does not pass the start button, so the lives have to be looked at
    // here too.
    Util::setLife(0);
    buildMap(1);
    run(0.7);
    EXPECT_FALSE(leavingFor<StoryScene>()) << "stage 1 would be played for free";
    EXPECT_EQ(m_map->getBuyItem(), 1);
    EXPECT_TRUE(shows("要购入吗？"));
    EXPECT_EQ(store()->getIntegerForKey("stage_no"), 1) << "the refill's answer brings stage 1 back";
}

TEST_F(StoryMapTest, ReturnLeadsToTheMenuOrOnceWorldOneIsDoneTheWorldMap)
{
    struct {
        int id;
        int clear;
        bool worldMap;
    } cases[] = {{1, 12, false}, {2, 57, false}, {3, 58, true}, {4, 80, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        store()->setIntegerForKey("clear_stage", c.clear);
        // With 58 clears the map shown is still world 1's, so the exit has to follow the progress
        // and not the world on screen.
        buildMap(c.clear > 58 ? 2 : 1);
        ASSERT_TRUE(tap(StoryMapScene::kBtnReturn));
        ASSERT_TRUE(tap(StoryMapScene::kBtnZukan)); // swallowed by the blocker the first press put up
        engine::Director::getInstance()->tick(0);
        EXPECT_EQ(leavingFor<WorldMapScene>() != nullptr, c.worldMap);
        EXPECT_EQ(leavingFor<MenuScene>() != nullptr, !c.worldMap);
        EXPECT_FALSE(leavingFor<ZukanScene>());
        engine::Director::getInstance()->reset();
    }
}

// Adds up the actions of a node and of the whole tree below it, so 0 means nothing in that tree is
// animating. Scheduled callbacks are not counted; the test asks for those with isScheduled().
int runningActions(engine::Node* node)
{
    int n = static_cast<int>(node->numberOfRunningActions());
    for (const auto& child : node->getChildren()) {
        n += runningActions(child.get());
    }
    return n;
}

TEST_F(StoryMapTest, IdleMapRunsNothingBetweenItsTimers)
{
    store()->setIntegerForKey("clear_stage", 58);
    buildMap(1);
    run(1.0);
    EXPECT_EQ(runningActions(root()), 0);
    EXPECT_TRUE(m_map->isScheduled(&StoryMapScene::countdown));
    EXPECT_TRUE(m_map->isScheduled(&StoryMapScene::porvoTimer));
    // Only the porvo flip moves, and only for its second in five.
    run(4.2);
    // At 5.2 seconds the flip that began at 5 is under way; at 6.2 it has ended.
    EXPECT_GT(runningActions(root()), 0);
    run(1.0);
    EXPECT_EQ(runningActions(root()), 0);
}

TEST_F(StoryMapTest, PorvoButtonFlipsEveryFiveSeconds)
{
    store()->setIntegerForKey("clear_stage", 5);
    buildMap(1);
    run(4.5);
    EXPECT_FALSE(m_map->getChildByTag(StoryMapScene::kTagPorvoFront));
    run(1.0);
    EXPECT_TRUE(m_map->getChildByTag(StoryMapScene::kTagPorvoFront));
    // The flipping card stands in for the button, so the real menu is hidden meanwhile and must
    // come back afterwards.
    EXPECT_FALSE(m_map->getChildByTag(StoryMapScene::kTagPorvoMenu)->isVisible());
    run(1.0); // four turns of 0.25 s
    EXPECT_FALSE(m_map->getChildByTag(StoryMapScene::kTagPorvoFront));
    EXPECT_TRUE(m_map->getChildByTag(StoryMapScene::kTagPorvoMenu)->isVisible());
}

} // namespace
