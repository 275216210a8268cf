// Sprites and what the tree draws: sizes from frames in points, trimmed frames placed by their offset,
// flips, drawing order and skipped hidden subtrees, and frame animations over time.
#include "EngineFixture.h"

#include "RecordingRenderer.h"
#include "TempDir.h"
#include "TestPng.h"

#include "engine/Animation.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Runs sprites through the scene and checks the quads that reach a RecordingRenderer, or the frame
// a sprite shows after a number of steps. Tests build sprites from trimmedFrame(), add them to the
// fixture's scene and call frames(n) to advance it. The recorder holds the quads of the latest
// frame, so index 0 can be read again after each step. The tests set it on the Director, and
// TearDown takes it off again.
class SpriteTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        texture = Texture::createWithFile(dir.write("sheet.png", pngHeader(256, 128)));
        // A fatal failure in SetUp keeps the test body from running, so the tests use the texture
        // without checking it.
        ASSERT_TRUE(texture);
    }
    void TearDown() override
    {
        // The renderers are locals of the test bodies, while the Director lives on and would keep
        // the pointer.
        director()->setRenderer(nullptr);
        EngineTest::TearDown();
    }
    // A 40x20 picture trimmed to 30x10, shifted 3 right and 2 down from the centre, at pixel x.
    RefPtr<SpriteFrame> trimmedFrame(float x)
    {
        return SpriteFrame::create(texture, Rect(x, 0, 30, 10), false, Point(3, -2), Size(40, 20));
    }

    TempDir dir;
    RefPtr<Texture> texture;
};

TEST_F(SpriteTest, SizeIsTheUntrimmedFrameInPoints)
{
    auto sd = Sprite::createWithSpriteFrame(trimmedFrame(0));
    EXPECT_EQ(sd->getContentSize(), Size(40, 20));
    director()->setContentScaleFactor(2);
    auto hd = Sprite::createWithSpriteFrame(trimmedFrame(0));
    EXPECT_EQ(hd->getContentSize(), Size(20, 10));
    director()->setContentScaleFactor(1);
    // An unknown frame name or file gives a null sprite, not an empty one.
    EXPECT_FALSE(Sprite::createWithSpriteFrameName("no-such-frame.png"));
    EXPECT_FALSE(Sprite::create("no-such-file.png"));
}

TEST_F(SpriteTest, TrimmedPictureIsPlacedByItsOffsetAndFlipMirrorsIt)
{
    RecordingRenderer renderer;
    director()->setRenderer(&renderer);
    auto s = Sprite::createWithSpriteFrame(trimmedFrame(64));
    s->setPosition(100, 100); // centre anchor: the untrimmed box spans (80, 90)-(120, 110)
    s->setColor(Color3B(255, 0, 0));
    s->setOpacity(128);
    scene->addChild(s);
    frames(1);
    ASSERT_EQ(renderer.quads.size(), 1u);
    auto q = renderer.quads[0];
    EXPECT_EQ(q.texture, texture.get());
    EXPECT_EQ(q.src, Rect(64, 0, 30, 10));
    // From the untrimmed corner (80, 90), half the trimmed margin is (40 - 30) / 2 = 5 across and
    // (20 - 10) / 2 = 5 in height. Adding the offset (3, -2) gives (88, 93).
    EXPECT_EQ(q.corners[0], Point(80 + 5 + 3, 90 + 5 - 2));
    EXPECT_EQ(q.corners[2], Point(80 + 5 + 3 + 30, 90 + 5 - 2 + 10));
    EXPECT_EQ(q.tint, Color4B(255, 0, 0, 128));
    s->setFlipX(true);
    frames(1);
    q = renderer.quads[0];
    EXPECT_TRUE(q.flipX);
    // The flip mirrors the offset as well as the picture: 3 right becomes 3 left, so x is 82 while
    // y stays 93.
    EXPECT_EQ(q.corners[0], Point(80 + 5 - 3, 90 + 5 - 2));
}

TEST_F(SpriteTest, DrawOrderFollowsZAndHiddenSubtreesAreSkipped)
{
    RecordingRenderer renderer;
    director()->setRenderer(&renderer);
    // The rect's x, 0, 100 or 200, tells the three sprites apart in the recorded quads.
    auto parent = Sprite::createWithSpriteFrame(trimmedFrame(0));
    auto below = Sprite::createWithSpriteFrame(trimmedFrame(100));
    auto above = Sprite::createWithSpriteFrame(trimmedFrame(200));
    // Added in the opposite order to their z, so insertion order cannot pass for z order. The
    // child at -1 is drawn before its own parent.
    parent->addChild(above, 1);
    parent->addChild(below, -1);
    scene->addChild(parent);
    frames(1);
    ASSERT_EQ(renderer.quads.size(), 3u);
    EXPECT_EQ(renderer.quads[0].src.origin.x, 100);
    EXPECT_EQ(renderer.quads[1].src.origin.x, 0);
    EXPECT_EQ(renderer.quads[2].src.origin.x, 200);
    parent->setVisible(false);
    frames(1);
    EXPECT_TRUE(renderer.quads.empty());
    EXPECT_EQ(renderer.clipDepth, 0);
}

TEST_F(SpriteTest, AnimateStepsThroughFramesAndCanRestoreTheFirst)
{
    auto original = trimmedFrame(0);
    std::vector<RefPtr<SpriteFrame>> frames3 = {trimmedFrame(50), trimmedFrame(100), trimmedFrame(150)};
    auto s = Sprite::createWithSpriteFrame(original);
    scene->addChild(s);
    auto animation = Animation::createWithSpriteFrames({frames3[0], frames3[1], frames3[2]}, 0.25f, 2);
    EXPECT_FLOAT_EQ(animation->getDuration(), 1.5f);
    s->runAction(Animate::create(animation));
    std::vector<SpriteFrame*> seen;
    for (int i = 0; i < 6; ++i) {
        // After the first step, every 15 steps move on by one picture, so two loops of three give
        // six entries.
        frames(i == 0 ? 1 : 15);
        seen.push_back(s->displayFrame());
    }
    std::vector<SpriteFrame*> expected = {frames3[0], frames3[1], frames3[2], frames3[0], frames3[1], frames3[2]};
    EXPECT_EQ(seen, expected);
    frames(15);
    EXPECT_EQ(s->displayFrame(), frames3[2].get()); // the last frame stays
    animation->setRestoreOriginalFrame(true);
    animation->setLoops(1);
    // The restored frame is the one on show when the action starts, so the original has to be put
    // back first.
    s->setDisplayFrame(original);
    s->runAction(Animate::create(animation));
    // Three pictures of 15 steps plus the first step: just past the end of the single loop.
    frames(46);
    EXPECT_EQ(s->displayFrame(), original.get());
}

} // namespace
