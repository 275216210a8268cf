// The wheel zooms the scroll view under the pointer (the top one where views overlap), scrolls a list that does not
// zoom, and scrolls the gallery.
#include "host/WheelInput.h"

#include "host/GalleryScene.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

// Each test starts from a reset Director with a 320 x 480 design size, builds its views or gallery
// under `scene`, and calls start() last, so the wheel meets a tree that is already running.
class WheelInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::getInstance()->reset();
        Director::getInstance()->setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
        scene = Scene::create();
    }
    void TearDown() override { Director::getInstance()->reset(); }
    // A view of 100 x 100 points at `origin` over a 400 x 400 container, zoom 0.5 to 2.
    ScrollView* addView(Point origin, int z = 0)
    {
        RefPtr<ScrollView> view = ScrollView::create(Size(100, 100));
        view->setContentSize(Size(400, 400));
        view->setMinScale(0.5f);
        view->setMaxScale(2);
        view->setPosition(origin);
        scene->addChild(view.get(), z);
        // The local reference ends here, so the returned pointer stays good only while the scene
        // keeps the view as its child.
        return view.get();
    }
    void start()
    {
        Director::getInstance()->runWithScene(scene.get());
        Director::getInstance()->tick(0);
    }

    RefPtr<Scene> scene;
};

TEST_F(WheelInputTest, ZoomsOnlyTheViewUnderThePointerWithinItsLimits)
{
    ScrollView* left = addView({0, 0});
    ScrollView* right = addView({200, 0});
    start();
    const struct {
        int id;
        float steps;
        Point at;
        float leftZoom, rightZoom; // after this step
    } cases[] = {
        {1, 1, {50, 50}, 1.1f, 1},          {2, -2, {250, 50}, 1.1f, 1 / 1.21f},
        {3, 1, {150, 50}, 1.1f, 1 / 1.21f}, // between the views: nothing
        {4, 1, {50, 150}, 1.1f, 1 / 1.21f}, // above them
        {5, 20, {50, 50}, 2, 1 / 1.21f},    // held at the largest zoom
        {6, -40, {250, 50}, 2, 0.5f},       // and at the smallest
    };
    for (const auto& c : cases) {
        WheelInput::apply(c.steps, c.at);
        EXPECT_NEAR(left->getZoomScale(), c.leftZoom, 1e-4) << "case " << c.id;
        EXPECT_NEAR(right->getZoomScale(), c.rightZoom, 1e-4) << "case " << c.id;
    }
}

TEST_F(WheelInputTest, OverlappingViewsGiveTheWheelToTheOneOnTopUnlessItIsHidden)
{
    ScrollView* below = addView({0, 0}, 0);
    ScrollView* above = addView({50, 0}, 1);
    start();
    // The views share x from 50 to 100, so x = 75 lies in both and x = 25 only in the lower one.
    EXPECT_EQ(WheelInput::scrollViewAt(scene.get(), {75, 50}), above);
    EXPECT_EQ(WheelInput::scrollViewAt(scene.get(), {25, 50}), below);
    above->setVisible(false);
    EXPECT_EQ(WheelInput::scrollViewAt(scene.get(), {75, 50}), below);
}

TEST_F(WheelInputTest, AListThatDoesNotZoomScrollsWithinItsContent)
{
    // A ranking list: 100 points of view over 400 of rows, its top row shown first.
    RefPtr<ScrollView> list = ScrollView::create(Size(100, 100));
    list->setContentSize(Size(100, 400));
    list->setDirection(ScrollView::Direction::Vertical);
    scene->addChild(list.get());
    start();
    list->setContentOffset(list->minContainerOffset());
    ASSERT_FLOAT_EQ(list->getContentOffset().y, -300);
    const struct {
        int id;
        float steps;
        float offsetY; // after this step
    } cases[] = {
        {1, -2, -300 + 2 * WheelInput::kScrollStep}, // down: the rows further down come up
        {2, 1, -300 + WheelInput::kScrollStep},
        {3, -20, 0},   // held at the last row
        {4, 50, -300}, // and at the first
    };
    for (const auto& c : cases) {
        WheelInput::apply(c.steps, {50, 50});
        EXPECT_FLOAT_EQ(list->getContentOffset().y, c.offsetY) << "case " << c.id;
        EXPECT_FLOAT_EQ(list->getZoomScale(), 1) << "case " << c.id;
    }
}

TEST_F(WheelInputTest, WheelScrollsTheGallery)
{
    std::vector<GalleryScene::Entry> entries(60, {"file", "missing.png"});
    RefPtr<GalleryScene> gallery = GalleryScene::create(entries);
    scene->addChild(gallery.get());
    start();
    // The gallery needs room for two full steps, or the end of its range would decide the values
    // below instead of the wheel.
    ASSERT_GT(gallery->getMaxScroll(), 2 * WheelInput::kScrollStep);
    WheelInput::apply(-2, {10, 10});
    EXPECT_FLOAT_EQ(gallery->getScroll(), 2 * WheelInput::kScrollStep);
    WheelInput::apply(1, {10, 10});
    EXPECT_FLOAT_EQ(gallery->getScroll(), WheelInput::kScrollStep);
}
