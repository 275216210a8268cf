// Drawing through the software renderer: a tiny scene rendered offscreen, with known pixels checked.
#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"

#include "OffscreenFixture.h"
#include "TempDir.h"

#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/Transition.h"

#include <SDL.h>
#include <SDL_image.h>

#include <functional>

using namespace engine;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};
// Passed to setClearColor in SetUp, so a probe that finds it sees bare design area, while black
// means a side bar. The two differ by 40 per channel, well beyond the tolerance of 12 in near().
constexpr Color4B kGrey{40, 40, 40, 255};

// A PNG of w x h pixels whose colour at each pixel `paint` decides.
std::string writePng(const TempDir& dir, const std::string& name, int w, int h,
                     const std::function<Color4B(int, int)>& paint)
{
    // The surface belongs to this function and is freed once the PNG is saved, so callers get only
    // the path. SDL_MapRGBA packs the bytes for whatever format the surface has.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = paint(x, y);
            // The pitch is in bytes and may exceed w * 4, so the row offset comes from pitch / 4
            // and not from the width.
            static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
        }
    std::string path = dir.file(name);
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

// Red on the left half, blue on the right.
Color4B halves(int x, int, int w) { return x < w / 2 ? kRed : kBlue; }

// Compares red, green and blue separately and ignores alpha. With the default tolerance, 148
// accepts 136 to 160, which absorbs rounding in blends and scaling.
bool near(Color4B a, Color4B b, int tolerance = 12)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult pixelIs(const sdl::Offscreen& target, int x, int y, Color4B want)
{
    // Coordinates are output pixels counted from the top left, so design points go through px()
    // and py() first. The pixel reflects the last frame drawn, which is why the tests tick before
    // probing.
    Color4B got = target.pixel(x, y);
    if (near(got, want))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << int(got.r) << "," << int(got.g)
                                         << "," << int(got.b) << " want " << int(want.r) << "," << int(want.g) << ","
                                         << int(want.b);
}

// Draws whatever the test hands it, straight through the renderer.
class Painter : public Node {
public:
    // Must be set before the node is first drawn, since calling an empty std::function throws.
    std::function<void(Renderer*)> paint;
    // The node's transform and opacity are dropped, so moving or fading a Painter has no effect:
    // the callback's coordinates go to the renderer as they are.
    void draw(Renderer* renderer, const AffineTransform&, uint8_t) override { paint(renderer); }
};

} // namespace

class OffscreenRender : public OffscreenTest {
protected:
    void SetUp() override
    {
        OffscreenTest::SetUp();
        // A 200 x 100 window showing a 100 x 100 design area: one pixel per point, bars of 50 on each side.
        director()->setFrameSize(Size(200, 100));
        director()->setDesignResolutionSize(100, 100, ResolutionPolicy::ShowAll);
        director()->setClearColor(kGrey);
        // The same size as the frame set above, so that one frame unit is one output pixel and
        // px() and py() hold.
        target = sdl::Offscreen::create(200, 100);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // target without checking it.
        ASSERT_TRUE(target);
        director()->setRenderer(target->renderer());
    }
    // Design point to output pixel: the design area starts 50 pixels in, y grows downwards.
    static int px(float x) { return 50 + static_cast<int>(x); }
    // Valid for 0 <= y < 100: y 0 gives the bottom row 99 and y 99 gives row 0. Without the -1, y
    // 0 would land on row 100, outside the output.
    static int py(float y) { return 100 - 1 - static_cast<int>(y); }

    TempDir dir;
    std::unique_ptr<sdl::Offscreen> target;
};

TEST_F(OffscreenRender, ClearFillsOnlyTheDesignAreaAndLeavesBlackBars)
{
    // A tick of 0 renders a frame without advancing game time. The scene has nothing added to it
    // here, so only the clear is visible.
    director()->tick(0);
    // The bars take output columns 0 to 49 and 150 to 199, so 10 and 190 are probed directly and
    // not through px(), which starts at the design area.
    EXPECT_TRUE(pixelIs(*target, 10, 50, kBlack));
    EXPECT_TRUE(pixelIs(*target, 190, 50, kBlack));
    EXPECT_TRUE(pixelIs(*target, px(1), py(1), kGrey));
    EXPECT_TRUE(pixelIs(*target, px(98), py(98), kGrey));
}

TEST_F(OffscreenRender, SpritesKeepTheirPictureThroughFlipsRotationAndTint)
{
    std::string file = writePng(dir, "halves.png", 20, 10, [](int x, int y) { return halves(x, y, 20); });
    struct Case {
        const char* name;
        std::function<void(Sprite*)> setup;
        Point left, right; // design points probed, at 5 points either side of the centre (50, 50)
        Color4B atLeft, atRight;
    };
    // Unscaled, the picture covers x 40 to 60 and y 45 to 55. The probes at 33 and 67 therefore
    // hit it only when scale 2 widens it to 30 to 70. A green tint multiplies red and blue by 0,
    // leaving black. Opacity 128 over grey gives 255 * 128/255 + 40 * 127/255, about 148, in the
    // picture's own channel and about 20 in the others.
    const Case cases[] = {
        {"plain", [](Sprite*) {}, {45, 50}, {55, 50}, kRed, kBlue},
        {"flipX", [](Sprite* s) { s->setFlipX(true); }, {45, 50}, {55, 50}, kBlue, kRed},
        {"flipY keeps the halves", [](Sprite* s) { s->setFlipY(true); }, {45, 50}, {55, 50}, kRed, kBlue},
        // Clockwise by 90 degrees: the left half goes to the top.
        {"rotated 90", [](Sprite* s) { s->setRotation(90); }, {50, 55}, {50, 45}, kRed, kBlue},
        {"scaled 2 reaches further", [](Sprite* s) { s->setScale(2); }, {33, 50}, {67, 50}, kRed, kBlue},
        {"tinted green keeps only green",
         [](Sprite* s) { s->setColor(Color3B(0, 255, 0)); },
         {45, 50},
         {55, 50},
         Color4B{0, 0, 0, 255},
         Color4B{0, 0, 0, 255}},
        {"half opacity over grey",
         [](Sprite* s) { s->setOpacity(128); },
         {45, 50},
         {55, 50},
         Color4B{148, 20, 20, 255},
         Color4B{20, 20, 148, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Sprite> sprite = Sprite::create(file);
        ASSERT_TRUE(sprite);
        sprite->setPosition(50, 50);
        c.setup(sprite.get());
        scene->addChild(sprite.get());
        director()->tick(0);
        EXPECT_TRUE(pixelIs(*target, px(c.left.x), py(c.left.y), c.atLeft));
        EXPECT_TRUE(pixelIs(*target, px(c.right.x), py(c.right.y), c.atRight));
        // Outside the picture the background shows.
        EXPECT_TRUE(pixelIs(*target, px(50), py(80), kGrey));
        // Without this the sprite would still be drawn in the next case and could show through or
        // beside the new one.
        scene->removeChild(sprite.get());
    }
}

TEST_F(OffscreenRender, FrameStoredTurnedInTheSheetIsShownUpright)
{
    // The 20 x 10 picture (red left, blue right) stored turned clockwise: 10 wide, 20 high, red at the top.
    std::string file = writePng(dir, "sheet.png", 10, 20, [](int, int y) { return y < 10 ? kRed : kBlue; });
    Texture* texture = TextureCache::getInstance()->addImage(file);
    ASSERT_TRUE(texture);
    // The rectangle's 20 x 10 is the upright size, although the frame fills 10 x 20 pixels of the
    // sheet; the true argument says that it is stored turned.
    RefPtr<Sprite> sprite =
        Sprite::createWithSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 20, 10), true, {}, Size(20, 10)));
    ASSERT_TRUE(sprite);
    sprite->setPosition(50, 50);
    scene->addChild(sprite.get());
    director()->tick(0);
    // Upright, the picture spans x 40 to 60 and y 45 to 55. Drawn in its stored shape it would
    // span x 45 to 55 and y 40 to 60, so all three probes, each 7 points from the centre, would
    // come out wrong.
    EXPECT_TRUE(pixelIs(*target, px(43), py(50), kRed));
    EXPECT_TRUE(pixelIs(*target, px(57), py(50), kBlue));
    EXPECT_TRUE(pixelIs(*target, px(50), py(57), kGrey));
}

TEST_F(OffscreenRender, ClipsNestAndHideWhatFallsOutside)
{
    RefPtr<Painter> painter = makeRef<Painter>();
    painter->paint = [](Renderer* r) {
        Point outer[4] = {{10, 10}, {60, 10}, {60, 60}, {10, 60}};
        Point inner[3] = {{30, 0}, {100, 0}, {100, 100}}; // everything right of and below the diagonal from (30,0)
        Point all[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
        // Clips form a stack: the second push narrows the first instead of replacing it, and each
        // push needs its own pop or the clip would still hold for the last polygon.
        r->pushClip(outer, 4);
        r->fillPolygon(all, 4, kRed);
        r->pushClip(inner, 3);
        r->fillPolygon(all, 4, kBlue);
        r->popClip();
        r->popClip();
        Point corner[4] = {{80, 80}, {95, 80}, {95, 95}, {80, 95}};
        r->fillPolygon(corner, 4, kRed);
    };
    scene->addChild(painter.get());
    director()->tick(0);
    EXPECT_TRUE(pixelIs(*target, px(15), py(50), kRed));  // outer only
    // At y 12 the triangle's slanted edge is at x 30 + 0.7 * 12 = 38.4, so 55 and 80 are both
    // inside it. Only 55 is also inside the outer square, which ends at 60; that shows the two
    // clips being intersected.
    EXPECT_TRUE(pixelIs(*target, px(55), py(12), kBlue)); // outer and inner
    EXPECT_TRUE(pixelIs(*target, px(5), py(5), kGrey));   // outside both
    EXPECT_TRUE(pixelIs(*target, px(80), py(12), kGrey)); // inside inner, outside outer
    // (88, 88) is outside the outer square and also left of the triangle's edge, which is at 91.6
    // there. Either clip left in force would hide this polygon.
    EXPECT_TRUE(pixelIs(*target, px(88), py(88), kRed));  // after the pops nothing is clipped
}

TEST_F(OffscreenRender, SegmentsHaveRoundEndsOfTheirRadius)
{
    RefPtr<Painter> painter = makeRef<Painter>();
    // The radius is half the thickness: the bar covers y 45 to 55, and its ends reach 5 points
    // beyond the two end points, to x 15 and 85.
    painter->paint = [](Renderer* r) { r->drawSegment({20, 50}, {80, 50}, 5, kBlue); };
    scene->addChild(painter.get());
    director()->tick(0);
    EXPECT_TRUE(pixelIs(*target, px(50), py(53), kBlue));
    EXPECT_TRUE(pixelIs(*target, px(17), py(50), kBlue)); // inside the round end
    EXPECT_TRUE(pixelIs(*target, px(50), py(57), kGrey));
    // The distance from (20, 50) is the root of 4 * 4 + 4 * 4, about 5.7, just over the radius,
    // while a square end would cover x 15 to 20 and y 45 to 55 and so include this point.
    EXPECT_TRUE(pixelIs(*target, px(16), py(54), kGrey)); // the corner of a square end would be here
}

TEST_F(OffscreenRender, LabelTextStaysInsideItsBoxAndFollowsAlignment)
{
    struct Case {
        TextAlignment align;
        int inkFrom, inkTo; // where the ink of a short word may lie, in design x
    };
    const Case cases[] = {{TextAlignment::Left, 0, 40}, {TextAlignment::Right, 60, 100}};
    for (const Case& c : cases) {
        RefPtr<Label> label = Label::create("猪猪", "Helvetica", 16, Size(100, 30), c.align);
        ASSERT_TRUE(label);
        // With the anchor at the lower left corner, the position below puts the 100 x 30 box at x
        // 0 to 100 and y 40 to 70.
        label->setAnchorPoint({0, 0});
        label->setPosition(0, 40);
        scene->addChild(label.get());
        director()->tick(0);
        int ink = 0, stray = 0;
        // Here y is already an output row while x is a design column, so only x goes through px().
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                // The grey background has red 40, far below the threshold. Faint edge pixels of a
                // glyph up to 150 count neither as ink nor as stray.
                bool bright = target->pixel(px(float(x)), y).r > 150;
                // Rows run downwards, so the top of the box has the smaller number: py(70) is 29
                // and py(40) is 59, which leaves rows 30 to 59, exactly the box's 30 points.
                bool inside = x >= c.inkFrom && x < c.inkTo && y > py(70) && y <= py(40);
                (inside ? ink : stray) += bright ? 1 : 0;
            }
        // The lower bound keeps the stray check meaningful, as a label that drew nothing would
        // have no stray pixels either.
        EXPECT_GT(ink, 20) << "alignment " << int(c.align);
        EXPECT_EQ(stray, 0) << "alignment " << int(c.align);
        scene->removeChild(label.get());
    }
}

TEST_F(OffscreenRender, ScreenshotWritesTheFinishedFrame)
{
    std::string file = writePng(dir, "halves.png", 20, 10, [](int x, int y) { return halves(x, y, 20); });
    RefPtr<Sprite> sprite = Sprite::create(file);
    sprite->setPosition(50, 50);
    scene->addChild(sprite.get());
    std::string shot = dir.file("shot.png");
    // The request is made before the tick because the picture is taken from the frame that tick
    // draws; the result can be asked for only afterwards.
    target->renderer()->requestScreenshot(shot);
    director()->tick(0);
    ASSERT_TRUE(target->renderer()->lastScreenshotOk());
    SDL_Surface* image = IMG_Load(shot.c_str());
    ASSERT_TRUE(image);
    // The shot has the size of the whole output, bars included, not of the 100 x 100 design area.
    EXPECT_EQ(image->w, 200);
    EXPECT_EQ(image->h, 100);
    // IMG_Load picks a pixel format to suit the file. Converting to a 32-bit one makes it valid to
    // read the pixels as uint32_t below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_ARGB8888, 0);
    auto at = [&](int x, int y) {
        uint8_t r, g, b, a;
        SDL_GetRGBA(static_cast<uint32_t*>(rgba->pixels)[y * rgba->pitch / 4 + x], rgba->format, &r, &g, &b, &a);
        return Color4B{r, g, b, a};
    };
    EXPECT_TRUE(near(at(px(45), py(50)), kRed));
    EXPECT_TRUE(near(at(px(55), py(50)), kBlue));
    EXPECT_TRUE(near(at(5, 5), kBlack));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(image);
}

TEST_F(OffscreenRender, ScreenshotIntoAMissingFolderFailsWithoutCrashing)
{
    // The path's folders are not created in the temporary directory, so writing must fail. The
    // failure shows up only as the flag read after the frame, not at the request.
    target->renderer()->requestScreenshot(dir.file("no/such/folder/shot.png"));
    director()->tick(0);
    EXPECT_FALSE(target->renderer()->lastScreenshotOk());
}

TEST_F(OffscreenRender, ClippedPictureKeepsItsTextureWhereItShows)
{
    std::string file = writePng(dir, "halves.png", 20, 10, [](int x, int y) { return halves(x, y, 20); });
    RefPtr<Sprite> sprite = Sprite::create(file);
    sprite->setPosition(50, 50);
    sprite->setScale(2); // covers x 30..70, red up to 50
    RefPtr<Painter> clipper = makeRef<Painter>();
    clipper->paint = [](Renderer* r) {
        // The clip starts at x 45, left of the picture's colour seam at 50, so a strip of red
        // stays visible beside the blue.
        Point rightOfCentre[4] = {{45, 0}, {100, 0}, {100, 100}, {45, 100}};
        r->pushClip(rightOfCentre, 4);
    };
    RefPtr<Painter> unclipper = makeRef<Painter>();
    unclipper->paint = [](Renderer* r) { r->popClip(); };
    // The z orders 0, 1 and 2 put the push before the sprite's draw and the pop after it. In
    // another order the sprite would be drawn unclipped.
    scene->addChild(clipper.get(), 0);
    scene->addChild(sprite.get(), 1);
    scene->addChild(unclipper.get(), 2);
    director()->tick(0);
    EXPECT_TRUE(pixelIs(*target, px(40), py(50), kGrey));
    EXPECT_TRUE(pixelIs(*target, px(47), py(50), kRed));
    // A texture that began at the clip edge, at the same scale, would have its seam at 65 and show
    // red here; blue proves that clipping leaves the texture coordinates in place.
    EXPECT_TRUE(pixelIs(*target, px(60), py(50), kBlue));
}

TEST_F(OffscreenRender, OpaquePicturesCoverAndSeeThroughTexelsStillShowWhatLiesBelow)
{
    // A 20 x 10 picture over a red square, drawn texel for texel: its left half is the case's texel, the right
    // half opaque blue.
    struct Case {
        const char* name;
        Color4B leftTexel;
        uint8_t opacity;
        Color4B atLeft, atRight;
    };
    // Alpha 128 of blue over red leaves 255 * 127/255 = 127 red and adds 128 blue, whether the 128
    // comes from the texel or from the sprite's opacity. The clear texel keeps blue in its colour
    // bytes, so wrongly ignoring alpha would show as blue.
    const Case cases[] = {
        {"opaque", kBlue, 255, kBlue, kBlue},
        {"clear texels", Color4B{0, 0, 255, 0}, 255, kRed, kBlue},
        {"half-clear texels", Color4B{0, 0, 255, 128}, 255, Color4B{127, 0, 128, 255}, kBlue},
        {"opaque at half opacity", kBlue, 128, Color4B{127, 0, 128, 255}, Color4B{127, 0, 128, 255}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter gives each case its own file name, so a picture cached under an earlier
        // case's path cannot be picked up.
        std::string file = writePng(dir, "pic" + std::to_string(n++) + ".png", 20, 10,
                                    [&](int x, int) { return x < 10 ? c.leftTexel : kBlue; });
        // The square covers x and y 30 to 70, so it lies under the whole picture and also under
        // the probe at (50, 65), above the picture.
        RefPtr<LayerColor> under = LayerColor::create(Color4B(kRed), 40, 40);
        under->setPosition(30, 30);
        RefPtr<Sprite> sprite = Sprite::create(file);
        ASSERT_TRUE(sprite);
        // Starting 2 points higher makes the second frame differ from the first. Both positions
        // are whole points, which keeps texels aligned with pixels.
        sprite->setPosition(50, 52);
        sprite->setOpacity(c.opacity);
        scene->addChild(under.get());
        scene->addChild(sprite.get());
        // The first frame decodes the picture; the next draws it knowing what it is.
        director()->tick(0);
        sprite->setPosition(50, 50);
        director()->tick(0);
        EXPECT_TRUE(pixelIs(*target, px(45), py(50), c.atLeft));
        EXPECT_TRUE(pixelIs(*target, px(55), py(50), c.atRight));
        EXPECT_TRUE(pixelIs(*target, px(50), py(65), kRed));
        scene->removeChild(sprite.get());
        scene->removeChild(under.get());
    }
}

TEST_F(OffscreenRender, APictureNotDrawnForAWhileGivesBackItsPixelsAndShowsAgainWhenDrawn)
{
    std::string kept = writePng(dir, "kept.png", 20, 10, [](int x, int y) { return halves(x, y, 20); });
    // Mirrored from kept.png, blue on the left: column 5 asks halves for 15 and gets blue, column
    // 15 asks for 5 and gets red. The colours therefore tell which picture came back later.
    std::string hidden = writePng(dir, "hidden.png", 20, 10, [](int x, int y) { return halves(20 - x, y, 20); });
    sdl::SdlRenderer* renderer = target->renderer();
    RefPtr<Sprite> always = Sprite::create(kept);
    RefPtr<Sprite> once = Sprite::create(hidden);
    ASSERT_TRUE(always && once);
    always->setPosition(50, 80);
    once->setPosition(50, 50);
    scene->addChild(always.get());
    scene->addChild(once.get());
    director()->tick(0);
    EXPECT_EQ(renderer->residentPictures(), 2u);
    // The sprite stays in the scene and is still held by `once`, so being undrawn is the only
    // thing that can make the renderer let its pixels go.
    once->setVisible(false);
    // Drawn last at game time 0; the unchanged frames that follow still draw the other one.
    const double unused = sdl::SdlRenderer::kUnusedPictureSeconds;
    // The clock goes to unused - 1, then unused - 0.5, still short of the limit, and the later
    // tick(1) takes it to unused + 0.5. The other sprite is drawn throughout, so its own idle time
    // does not build up.
    director()->tick(unused - 1);
    director()->tick(0.5);
    EXPECT_EQ(renderer->residentPictures(), 2u) << "kept while not yet unused for long";
    director()->tick(1);
    director()->tick(0);
    EXPECT_EQ(renderer->residentPictures(), 1u) << "the hidden one let go, the shown one kept";
    EXPECT_TRUE(pixelIs(*target, px(45), py(80), kRed));
    once->setVisible(true);
    director()->tick(0);
    EXPECT_EQ(renderer->residentPictures(), 2u);
    EXPECT_TRUE(pixelIs(*target, px(45), py(50), kBlue));
    EXPECT_TRUE(pixelIs(*target, px(55), py(50), kRed));
    EXPECT_TRUE(pixelIs(*target, px(45), py(80), kRed));
}

TEST_F(OffscreenRender, AdditiveDrawsAddOntoThePictureUntilSwitchedBack)
{
    RefPtr<Painter> painter = makeRef<Painter>();
    painter->paint = [](Renderer* r) {
        Point left[4] = {{0, 0}, {50, 0}, {50, 100}, {0, 100}};
        Point right[4] = {{50, 0}, {100, 0}, {100, 100}, {50, 100}};
        // The blend mode is renderer state that outlasts the draw call, so it is switched back
        // before the right half is filled.
        r->setAdditiveBlend(true);
        r->fillPolygon(left, 4, Color4B(200, 0, 0, 255));
        r->setAdditiveBlend(false);
        r->fillPolygon(right, 4, Color4B(200, 0, 0, 255));
    };
    scene->addChild(painter.get());
    director()->tick(0);
    // Added to the clear colour, the left half becomes 200 + 40, 0 + 40, 0 + 40. On the right the
    // opaque fill replaces the grey altogether.
    EXPECT_TRUE(pixelIs(*target, px(25), py(50), Color4B(240, 40, 40, 255)));
    EXPECT_TRUE(pixelIs(*target, px(75), py(50), Color4B(200, 0, 0, 255)));
}

TEST_F(OffscreenRender, OnScreenAnUnchangedFrameIsNotDrawnAgain)
{
    target->renderer()->setPresents(true); // behave like a window
    std::string file = writePng(dir, "halves.png", 20, 10, [](int x, int y) { return halves(x, y, 20); });
    RefPtr<Sprite> sprite = Sprite::create(file);
    sprite->setPosition(50, 50);
    scene->addChild(sprite.get());
    director()->tick(0);
    ASSERT_TRUE(pixelIs(*target, px(45), py(50), kRed));
    // Scribble on the output: a frame that is drawn again paints over the mark, a skipped one leaves it.
    auto mark = [&] {
        // Drawing through the raw SDL renderer bypasses the engine, so the mark is not a scene
        // change that would itself cause a redraw.
        SDL_Renderer* r = target->renderer()->sdlRenderer();
        SDL_SetRenderDrawColor(r, 0, 255, 0, 255);
        SDL_RenderDrawPoint(r, px(45), py(50));
    };
    mark();
    director()->tick(1.0 / 60);
    EXPECT_TRUE(pixelIs(*target, px(45), py(50), Color4B(0, 255, 0, 255))) << "unchanged frame was drawn";
    sprite->setPositionX(51);
    director()->tick(1.0 / 60);
    EXPECT_TRUE(pixelIs(*target, px(46), py(50), kRed)) << "changed frame was skipped";
    mark();
    // Nothing in the scene has changed since the last frame, so the mark can vanish only because
    // of this call. The sprite, now centred on 51, is red from 41 to 51 and so still covers 45.
    target->renderer()->invalidate();
    director()->tick(1.0 / 60);
    EXPECT_TRUE(pixelIs(*target, px(45), py(50), kRed)) << "invalidated frame was skipped";
    mark();
    target->renderer()->requestScreenshot(dir.file("again.png"));
    director()->tick(1.0 / 60);
    EXPECT_TRUE(pixelIs(*target, px(45), py(50), kRed)) << "a screenshot needs the frame drawn";
}

TEST_F(OffscreenRender, TransitionsShowEachSceneWhereItBelongsHalfWay)
{
    // The old scene is red, the new one blue; each transition takes 1 s and is looked at after 0.5 s.
    struct Case {
        const char* name;
        std::function<RefPtr<Scene>(Scene*)> make;
        Point redAt, blueAt;
    };
    // Half way, the in-out scene covers 25 to 75 in both directions, which leaves (10, 10) to the
    // old one. The move-in scene covers x 0 to 50.
    const Case cases[] = {
        // What is left of the old scene runs counter-clockwise from twelve o'clock: the left half.
        {"radial",
         [](Scene* in) { return RefPtr<Scene>(TransitionProgressRadialCCW::create(1, in)); },
         {25, 50},
         {75, 50}},
        // The new scene grows from the centre: half the size by now.
        {"in-out", [](Scene* in) { return RefPtr<Scene>(TransitionProgressInOut::create(1, in)); }, {10, 10}, {50, 50}},
        // Coming in from the left: the new scene's right edge is at the middle.
        {"move-in left", [](Scene* in) { return RefPtr<Scene>(TransitionMoveInL::create(1, in)); }, {75, 50}, {25, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director()->reset();
        RefPtr<Scene> old = Scene::create();
        old->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 100, 100).get());
        director()->runWithScene(old.get());
        // Lets the old scene run for a frame before it is replaced.
        director()->tick(0);
        RefPtr<Scene> in = Scene::create();
        in->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 100, 100).get());
        director()->replaceScene(c.make(in.get()).get());
        director()->tick(0);
        // The tick before this loop begins the transition with no time passed; 30 steps of 1/60 s
        // then bring it to 0.5 s of its 1 s.
        for (int i = 0; i < 30; ++i)
            director()->tick(1.0 / 60);
        EXPECT_TRUE(pixelIs(*target, px(c.redAt.x), py(c.redAt.y), kRed));
        EXPECT_TRUE(pixelIs(*target, px(c.blueAt.x), py(c.blueAt.y), kBlue));
    }
}

TEST_F(OffscreenRender, ASheetDecodesOnlyTheFramesSpritesHoldAndKeepsThemWhileItIsDrawn)
{
    // Four 10 x 10 frames side by side: red, blue, red, blue.
    std::string file = writePng(dir, "sheet4.png", 40, 10, [](int x, int) { return (x / 10) % 2 ? kBlue : kRed; });
    Texture* texture = TextureCache::getInstance()->addImage(file);
    ASSERT_TRUE(texture);
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = 0; i < 4; ++i)
        cache->addSpriteFrame(SpriteFrame::create(texture, Rect(10.0f * i, 0, 10, 10), false, {}, Size(10, 10)).get(),
                              "cell" + std::to_string(i));
    sdl::SdlRenderer* renderer = target->renderer();
    // Both sprites are created before the first frame. The renderer counts the frames of a sheet
    // separately, so one sheet can stand for several resident pictures.
    RefPtr<Sprite> shown = Sprite::createWithSpriteFrameName("cell0");
    RefPtr<Sprite> pressed = Sprite::createWithSpriteFrameName("cell1"); // held, never drawn: a button's other look
    ASSERT_TRUE(shown && pressed);
    shown->setPosition(30, 50);
    scene->addChild(shown.get());
    director()->tick(0);
    EXPECT_EQ(renderer->residentPictures(), 2u) << "the drawn frame and the held one; frames 2 and 3 stay encoded";
    EXPECT_TRUE(pixelIs(*target, px(30), py(50), kRed));

    // Drawing the held frame decodes nothing more.
    pressed->setPosition(60, 50);
    scene->addChild(pressed.get());
    director()->tick(0);
    EXPECT_EQ(renderer->residentPictures(), 2u);
    EXPECT_TRUE(pixelIs(*target, px(60), py(50), kBlue));
    // Leaves the scene but not memory: `pressed` still refers to the sprite, and the sprite to its
    // frame.
    scene->removeChild(pressed.get());

    // Long undrawn, the held frame stays while its sheet is drawn; let go by its sprite, it goes.
    const double unused = sdl::SdlRenderer::kUnusedPictureSeconds;
    director()->tick(unused + 1);
    director()->tick(1);
    EXPECT_EQ(renderer->residentPictures(), 2u);
    // Drops the last reference to the sprite. SpriteFrameCache still has cell1 under its name, so
    // it is a sprite's hold, not a cache entry, that keeps the pixels decoded.
    pressed = nullptr;
    director()->tick(1);
    EXPECT_EQ(renderer->residentPictures(), 1u);

    // A frame seen for the first time later is decoded then, from the same file.
    RefPtr<Sprite> third = Sprite::createWithSpriteFrameName("cell3");
    ASSERT_TRUE(third);
    third->setPosition(80, 50);
    scene->addChild(third.get());
    director()->tick(0);
    EXPECT_EQ(renderer->residentPictures(), 2u);
    EXPECT_TRUE(pixelIs(*target, px(80), py(50), kBlue));
    EXPECT_TRUE(pixelIs(*target, px(30), py(50), kRed));
    // The cache is a singleton that outlives this test, so its frames are removed lest they remain
    // for later ones.
    cache->removeSpriteFrames();
}

TEST_F(OffscreenRender, APictureWhollyOffTheOutputIsNeitherDrawnNorDecodedUntilItComesIntoView)
{
    std::string file = writePng(dir, "far.png", 20, 10, [](int x, int y) { return halves(x, y, 20); });
    sdl::SdlRenderer* renderer = target->renderer();
    RefPtr<Sprite> sprite = Sprite::create(file);
    ASSERT_TRUE(sprite);
    sprite->setPosition(50, 400); // far above the 100-point design area and the window
    scene->addChild(sprite.get());
    director()->tick(0);
    // Creating the sprite and adding it to the scene decodes nothing; at y 395 to 405 it lies far
    // above the output's top row, so the frame skips it.
    EXPECT_EQ(renderer->residentPictures(), 0u);
    sprite->setPosition(50, 50);
    director()->tick(0);
    EXPECT_EQ(renderer->residentPictures(), 1u);
    EXPECT_TRUE(pixelIs(*target, px(45), py(50), kRed));
    EXPECT_TRUE(pixelIs(*target, px(55), py(50), kBlue));
}
