// Scroll views: dragging moves the container, a drag past the limits bounces back, pinching zooms within
// the limits about the view's centre, and touches outside the view are left alone.
#include "EngineFixture.h"

#include "engine/ScrollView.h"
#include "engine/TouchDispatcher.h"

using namespace engine;

namespace {

// Each test drives a 320x480 view over a 1000x1200 container, either through its setters or
// through touches sent to the shared dispatcher. The offset is where the container's corner sits
// in the view, so its limits run from view size minus content size up to zero. SetUp starts every
// test from the same offset at scale 1, and the expected numbers are counted from there.
class ScrollViewTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        view = ScrollView::create(Size(320, 480));
        view->setContentSize(Size(1000, 1200));
        view->setMinScale(0.6f);
        view->setMaxScale(1.5f);
        scene->addChild(view);
        // -300 lies inside both ranges, -680 to 0 across and -720 to 0 up, so the container can
        // move either way before a limit matters.
        view->setContentOffset({-300, -300});
        frames(1);
    }
    TouchDispatcher* touches() { return TouchDispatcher::getInstance(); }
    RefPtr<ScrollView> view;
};

TEST_F(ScrollViewTest, DragMovesAndBouncesBackInsideTheLimits)
{
    touches()->touchBegan(1, {100, 100});
    touches()->touchMoved(1, {130, 90});
    EXPECT_EQ(view->getContentOffset(), Point(-270, -310));
    EXPECT_TRUE(view->isTouchMoved());
    touches()->touchMoved(1, {500, 90}); // 100 points past the left limit
    EXPECT_EQ(view->getContentOffset(), Point(100, -310));
    touches()->touchEnded(1, {500, 90});
    // The overshoot is undone over the following frames. Only x was past its limit, so y stays at
    // -310.
    frames(12);
    EXPECT_EQ(view->getContentOffset(), Point(0, -310));
    EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewTest, WithoutBounceOffsetsStayInside)
{
    view->setBounceable(false);
    struct {
        Point asked;
        Point got;
    } cases[] = {
        {{50, 50}, {0, 0}},
        {{-5000, -5000}, {320 - 1000, 480 - 1200}},
        {{-100, -200}, {-100, -200}},
    };
    for (auto& c : cases) {
        view->setContentOffset(c.asked);
        EXPECT_EQ(view->getContentOffset(), c.got);
    }
}

TEST_F(ScrollViewTest, ZoomKeepsTheCentreAndItsLimits)
{
    // At offset -300 the view's centre (160, 240) is container point (460, 540); the zoom has to
    // shift the container to keep that point there.
    Point centreInMap = view->getContainer()->convertToNodeSpace(view->convertToWorldSpace({160, 240}));
    view->setZoomScale(1.5f);
    Point after = view->getContainer()->convertToNodeSpace(view->convertToWorldSpace({160, 240}));
    EXPECT_NEAR(after.x, centreInMap.x, 1e-3);
    EXPECT_NEAR(after.y, centreInMap.y, 1e-3);
    view->setZoomScale(9);
    EXPECT_EQ(view->getZoomScale(), 1.5f);
    view->setZoomScale(0.1f);
    EXPECT_EQ(view->getZoomScale(), 0.6f);
}

TEST_F(ScrollViewTest, TwoFingersPinchZoom)
{
    touches()->touchBegan(1, {100, 240});
    touches()->touchBegan(2, {200, 240});
    touches()->touchMoved(2, {250, 240}); // spread from 100 to 150 points
    EXPECT_NEAR(view->getZoomScale(), 1.5f, 1e-4);
    // Against the starting spread, 40 / 100 asks for 0.4, and the limit holds it at 0.6.
    touches()->touchMoved(2, {140, 240}); // pinch to 40 points: below the lower limit
    EXPECT_NEAR(view->getZoomScale(), 0.6f, 1e-4);
    touches()->touchEnded(2, {140, 240});
    touches()->touchEnded(1, {100, 240});
    EXPECT_FALSE(view->isTouchMoved());
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewAreNotTaken)
{
    view->setViewSize(Size(100, 100));
    // Read after the resize, so a shift the resize itself makes isn't taken for a drag.
    Point before = view->getContentOffset();
    touches()->touchBegan(1, {200, 200});
    touches()->touchMoved(1, {250, 250});
    touches()->touchEnded(1, {250, 250});
    EXPECT_EQ(view->getContentOffset(), before);
}

} // namespace
