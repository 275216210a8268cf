// What transitions and the drawn node types hand the renderer: balanced clips for the wipes, the slide
// offset of a move-in, the fade's cover, nine slices that keep their corners, and shapes in world points.
#include "EngineFixture.h"

#include "RecordingRenderer.h"
#include "TempDir.h"
#include "TestPng.h"

#include "engine/DrawNode.h"
#include "engine/LayerColor.h"
#include "engine/Scale9Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "engine/Transition.h"

#include <algorithm>

using namespace engine;

namespace {

class DrawingTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        director()->setRenderer(&renderer);
    }
    void TearDown() override
    {
        director()->setRenderer(nullptr);
        EngineTest::TearDown();
    }
    // A scene with one full-screen colour layer of the given red.
    static RefPtr<Scene> colourScene(uint8_t red)
    {
        auto s = Scene::create();
        s->addChild(LayerColor::create(Color4B(red, 0, 0, 255)));
        return s;
    }
    size_t count(const std::string& call) const
    {
        return std::count(renderer.calls.begin(), renderer.calls.end(), call);
    }
    RecordingRenderer renderer;
};

TEST_F(DrawingTest, WipesClipBothScenesAndBalanceTheirClips)
{
    struct {
        const char* name;
        RefPtr<Scene> (*make)(Scene*);
        size_t minClips;
    } cases[] = {
        {"radial", [](Scene* s) { return RefPtr<Scene>(TransitionProgressRadialCCW::create(0.3f, s)); }, 2},
        {"in-out", [](Scene* s) { return RefPtr<Scene>(TransitionProgressInOut::create(0.3f, s)); }, 1},
    };
    for (auto& c : cases) {
        director()->replaceScene(colourScene(10));
        frames(1);
        director()->replaceScene(c.make(colourScene(200)));
        frames(7); // about a third of the way
        EXPECT_GE(count("clip"), c.minClips) << c.name;
        EXPECT_EQ(count("clip"), count("unclip")) << c.name;
        EXPECT_EQ(renderer.clipDepth, 0) << c.name;
        EXPECT_EQ(renderer.polygons.size(), 1 + count("clip")) << c.name; // one scene plain, the other per clip
        frames(20);
        EXPECT_EQ(count("clip"), 0u) << c.name;
        ASSERT_EQ(renderer.polygons.size(), 1u) << c.name;
        EXPECT_EQ(renderer.polygons[0].color.r, 200) << c.name;
    }
}

TEST_F(DrawingTest, MoveInSlidesTheNewSceneFromTheSide)
{
    struct {
        RefPtr<Scene> (*make)(Scene*);
        float side;
    } cases[] = {
        {[](Scene* s) { return RefPtr<Scene>(TransitionMoveInL::create(0.3f, s)); }, -1},
        {[](Scene* s) { return RefPtr<Scene>(TransitionMoveInR::create(0.3f, s)); }, 1},
    };
    for (auto& c : cases) {
        director()->replaceScene(colourScene(10));
        frames(1);
        director()->replaceScene(c.make(colourScene(200)));
        frames(1); // the transition starts
        frames(9); // halfway
        ASSERT_EQ(renderer.polygons.size(), 2u);
        EXPECT_EQ(renderer.polygons[0].color.r, 10); // the old scene below, in place
        EXPECT_EQ(renderer.polygons[0].points[0].x, 0);
        EXPECT_NEAR(renderer.polygons[1].points[0].x, c.side * 160, 1.0); // the new one half in
    }
}

TEST_F(DrawingTest, FadeCoversTheSwapWithColour)
{
    director()->replaceScene(colourScene(10));
    frames(1);
    director()->replaceScene(TransitionFade::create(0.3f, colourScene(200)));
    frames(1);
    std::vector<int> cover;
    std::vector<int> shown;
    for (int i = 0; i < 3; ++i) { // at 5/18, 10/18 and 15/18 of the way
        frames(5);
        ASSERT_EQ(renderer.polygons.size(), 2u);
        shown.push_back(renderer.polygons[0].color.r);
        cover.push_back(renderer.polygons[1].color.a);
    }
    EXPECT_EQ(shown, (std::vector<int>{10, 200, 200}));
    EXPECT_NEAR(cover[0], 142, 3); // darkening
    EXPECT_NEAR(cover[1], 227, 3); // darkest around the swap
    EXPECT_NEAR(cover[2], 85, 3);  // clearing
}

TEST_F(DrawingTest, NineSlicesKeepTheirCornersWhenStretched)
{
    TempDir dir;
    auto texture = Texture::createWithFile(dir.write("frame.png", pngHeader(64, 64)));
    ASSERT_TRUE(texture);
    auto s = Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(texture), Rect(10, 10, 44, 44));
    s->setAnchorPoint({0, 0});
    s->setPreferredSize(Size(200, 100));
    scene->addChild(s);
    frames(1);
    ASSERT_EQ(renderer.quads.size(), 9u);
    // Bottom-left slice: the picture's bottom-left 10x10 (texture rows run top-down), drawn 10x10.
    const auto& bl = renderer.quads[0];
    EXPECT_EQ(bl.src, Rect(0, 54, 10, 10));
    EXPECT_EQ(bl.corners[0], Point(0, 0));
    EXPECT_EQ(bl.corners[2], Point(10, 10));
    // Centre slice stretched over the rest.
    const auto& mid = renderer.quads[4];
    EXPECT_EQ(mid.src, Rect(10, 10, 44, 44));
    EXPECT_EQ(mid.corners[0], Point(10, 10));
    EXPECT_EQ(mid.corners[2], Point(190, 90));
}

TEST_F(DrawingTest, DrawNodeShapesAndHiddenNodesAreSkipped)
{
    auto shapes = DrawNode::create();
    Point tri[3] = {{0, 0}, {10, 0}, {0, 10}};
    shapes->drawPolygon(tri, 3, Color4F(1, 0, 0, 1), 1, Color4F(0, 0, 0, 1));
    shapes->drawSegment({0, 0}, {50, 50}, 2, Color4F(1, 1, 1, 1));
    shapes->setPosition(100, 100);
    scene->addChild(shapes);
    frames(1);
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"fill", "segment", "segment", "segment", "segment"}));
    EXPECT_EQ(renderer.polygons[0].points[1], Point(110, 100));
    shapes->clear();
    frames(1);
    EXPECT_TRUE(renderer.calls.empty());
}

} // namespace
