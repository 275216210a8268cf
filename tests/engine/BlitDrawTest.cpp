// The software renderer's blits: straight rectangles, scaled or not, are copied with the blitter, turned ones are
// rasterised as triangles, and both give the same picture within a texel and the rounding of blending; the
// pictures a frame needs first are decoded before it is drawn.
#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"

#include "OffscreenFixture.h"
#include "TempDir.h"

#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

using namespace engine;

namespace {

constexpr int kSide = 760; // large enough for rounding far from the origin

// A 30 x 20 picture whose every texel differs from its neighbours, with translucent and clear parts, so a
// texel out of place shows.
std::string writePicture(const TempDir& dir)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 32, SDL_PIXELFORMAT_ABGR8888);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            Uint8 alpha = x < 3 ? 0 : y < 4 ? 120 : 255;
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                SDL_MapRGBA(s->format, Uint8(x * 8), Uint8(y * 12), Uint8((x * 37 + y * 91) % 256), alpha);
        }
    std::string path = dir.file("picture.png");
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

} // namespace

class BlitDraw : public OffscreenTest {
public:
    void SetUp() override
    {
        OffscreenTest::SetUp();
        useSquareOutput(kSide);
        blitted = sdl::Offscreen::create(kSide, kSide);
        drawn = sdl::Offscreen::create(kSide, kSide);
        ASSERT_TRUE(blitted && drawn);
        drawn->renderer()->setBlits(false);
        picture = writePicture(dir);
    }

    // Draws the running scene on both targets.
    void drawBoth()
    {
        director()->setRenderer(drawn->renderer());
        director()->tick(0);
        director()->setRenderer(blitted->renderer());
        director()->tick(0);
    }

    // Whether every pixel of the triangle-drawn frame is, within the rounding of blending, the blitted frame's
    // pixel there or at most two pixels away: SDL's triangles sample some texels a little off (one or two, more
    // in a label's corners), the blit copies them exactly.
    ::testing::AssertionResult drawnCloseToBlitted() const
    {
        auto close = [](Color4B a, Color4B b) {
            return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
        };
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                bool found = close(drawn->pixel(x, y), blitted->pixel(x, y));
                for (int dy = -2; dy <= 2 && !found; ++dy)
                    for (int dx = -2; dx <= 2 && !found; ++dx)
                        found = close(drawn->pixel(x, y), blitted->pixel(x + dx, y + dy));
                if (!found) {
                    Color4B a = blitted->pixel(x, y), b = drawn->pixel(x, y);
                    return ::testing::AssertionFailure()
                        << "pixel (" << x << "," << y << ") blitted " << int(a.r) << "," << int(a.g) << "," << int(a.b)
                        << ", drawn " << int(b.r) << "," << int(b.g) << "," << int(b.b);
                }
            }
        return ::testing::AssertionSuccess();
    }

    void add(Node* node) { scene->addChild(node); }
    RefPtr<Sprite> sprite(float x, float y)
    {
        RefPtr<Sprite> s = Sprite::create(picture);
        s->setPosition(x, y);
        scene->addChild(s.get());
        return s;
    }

    TempDir dir;
    std::string picture;
    std::unique_ptr<sdl::Offscreen> blitted, drawn;
};

namespace {

struct RectCase {
    int id;
    const char* what;
    std::function<void(BlitDraw&)> build;
    int blits; // polygons of the frame drawn as blits
};

const RectCase kRectCases[] = {
    {1, "sprite on whole pixels", [](BlitDraw& t) { t.sprite(40, 40); }, 1},
    {2, "sprite a quarter pixel off", [](BlitDraw& t) { t.sprite(40.25f, 39.75f); }, 1},
    {3, "sprite half a pixel off", [](BlitDraw& t) { t.sprite(40.5f, 40.5f); }, 1},
    {4, "sprite three quarters off", [](BlitDraw& t) { t.sprite(40.75f, 41.3f); }, 1},
    {5, "flipped both ways",
     [](BlitDraw& t) {
         RefPtr<Sprite> s = t.sprite(50.25f, 60);
         s->setFlipX(true);
         s->setFlipY(true);
     },
     1},
    {6, "tinted and faded",
     [](BlitDraw& t) {
         RefPtr<Sprite> s = t.sprite(60, 60.5f);
         s->setColor(Color3B(255, 128, 40));
         s->setOpacity(150);
     },
     1},
    {7, "translucent fill", [](BlitDraw& t) { t.add(LayerColor::create(Color4B(200, 30, 90, 130), 70, 50).get()); }, 1},
    {8, "fill half a pixel off",
     [](BlitDraw& t) {
         RefPtr<LayerColor> fill = LayerColor::create(Color4B(20, 230, 90, 255), 33.5f, 21.25f);
         fill->setPosition(10.5f, 7.75f);
         t.add(fill.get());
     },
     1},
    {9, "label",
     [](BlitDraw& t) {
         RefPtr<Label> label = Label::create("分数 12", "Helvetica", 14);
         label->setPosition(60, 90);
         label->setColor(Color3B(90, 40, 10));
         t.add(label.get());
     },
     1},
    {16, "sprite far from the origin", [](BlitDraw& t) { t.sprite(700.25f, 30.5f); }, 1},
    {10, "rotated sprite", [](BlitDraw& t) { t.sprite(60, 60)->setRotation(30); }, 0},
    {11, "quarter turn", [](BlitDraw& t) { t.sprite(60, 60)->setRotation(90); }, 0},
    {12, "grown sprite", [](BlitDraw& t) { t.sprite(60, 60)->setScale(1.5f); }, 1},
    {13, "frame stored turned in its sheet",
     [](BlitDraw& t) {
         Texture* texture = TextureCache::getInstance()->addImage(t.picture);
         RefPtr<SpriteFrame> frame = SpriteFrame::create(texture, Rect(4, 2, 12, 18), true, Point(), Size(18, 12));
         RefPtr<Sprite> s = Sprite::createWithSpriteFrame(frame.get());
         s->setPosition(50, 50);
         t.add(s.get());
     },
     0},
    {14, "sprite cut by a scroll view",
     [](BlitDraw& t) {
         auto strip = Layer::create();
         strip->setContentSize(Size(90, 20));
         for (int i = 0; i < 3; ++i) {
             RefPtr<Sprite> s = Sprite::create(t.picture);
             s->setPosition(15 + 30 * i, 10);
             strip->addChild(s.get());
         }
         RefPtr<ScrollView> view = ScrollView::create(Size(47.5f, 20), strip.get());
         view->setPosition(20, 30);
         view->setContentOffset(Point(-7.25f, 0));
         t.add(view.get());
     },
     2},
};

class BlitDrawRect : public BlitDraw, public ::testing::WithParamInterface<RectCase> { };

} // namespace

TEST_P(BlitDrawRect, StraightRectanglesAreBlittedAndLookAsDrawn)
{
    const RectCase& c = GetParam();
    SCOPED_TRACE(c.what);
    c.build(*this);
    drawBoth();
    EXPECT_TRUE(drawnCloseToBlitted()) << "case " << c.id;
    EXPECT_EQ(blitted->renderer()->lastBlitCount(), c.blits) << "case " << c.id;
    EXPECT_EQ(drawn->renderer()->lastBlitCount(), 0) << "case " << c.id;
}

INSTANTIATE_TEST_SUITE_P(Cases, BlitDrawRect, ::testing::ValuesIn(kRectCases),
                         [](const ::testing::TestParamInfo<RectCase>& info) {
                             return "case" + std::to_string(info.param.id);
                         });

namespace {

// Sprite centres and the output pixel of the picture's top-left texel: the first pixel whose centre it covers.
struct TexelCase {
    int id;
    float x, y;
    int left, top;
};

const TexelCase kTexelCases[] = {
    {1, 40, 40, 25, 710},         {2, 40.25f, 40.25f, 25, 710}, {3, 40.5f, 39.5f, 25, 710},
    {4, 40.75f, 39.25f, 26, 711}, {5, 39.6f, 40.6f, 25, 709},   {6, 700.25f, 40.5f, 685, 709},
};

class BlitDrawTexel : public BlitDraw, public ::testing::WithParamInterface<TexelCase> { };

} // namespace

TEST_P(BlitDrawTexel, ABlitShowsEachTexelOnceOnThePixelsTheSpriteCovers)
{
    const TexelCase& c = GetParam();
    sprite(c.x, c.y);
    drawBoth();
    ASSERT_EQ(blitted->renderer()->lastBlitCount(), 1) << "case " << c.id;
    // The opaque texels carry their own column and row in red and green.
    for (int ty = 4; ty < 20; ++ty)
        for (int tx = 3; tx < 30; ++tx) {
            Color4B p = blitted->pixel(c.left + tx, c.top + ty);
            ASSERT_TRUE(p.r == tx * 8 && p.g == ty * 12) << "case " << c.id << ": texel " << tx << "," << ty
                                                         << " shows " << int(p.r / 8) << "," << int(p.g / 12);
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, BlitDrawTexel, ::testing::ValuesIn(kTexelCases),
                         [](const ::testing::TestParamInfo<TexelCase>& info) {
                             return "case" + std::to_string(info.param.id);
                         });

// Runs 0 and 1 sit near the left edge, 2 and 3 near the right; the odd ones are flipped.
class BlitDrawShrunk : public BlitDraw, public ::testing::WithParamInterface<int> { };

TEST_P(BlitDrawShrunk, AShrunkBlitShowsTheNearestTexelWithinOne)
{
    // Shrunk as the board's pigs are, off the pixel grid: the blit's ends sample exactly, its middle may drop a
    // different column than a perfect sampler would, never more than one texel away.
    constexpr float scale = 10.0f / 11;
    const int run = GetParam();
    bool flip = run % 2 == 1;
    float cx = run < 2 ? 60.3f : 690.3f, cy = 59.6f;
    SCOPED_TRACE(flip ? "flipped" : "unflipped");
    SCOPED_TRACE(cx);
    RefPtr<Sprite> s = sprite(cx, cy);
    s->setScale(scale);
    s->setFlipX(flip);
    drawBoth();
    ASSERT_EQ(blitted->renderer()->lastBlitCount(), 1);
    float x0 = cx - 15 * scale, top = kSide - cy - 10 * scale;
    int opaque = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            float tx = (x + 0.5f - x0) / scale, ty = (y + 0.5f - top) / scale;
            if (flip)
                tx = 30 - tx;
            // Only pixels well inside the opaque texels: there a texel's colour names it.
            if (tx < 4 || tx > 29 || ty < 5 || ty > 19)
                continue;
            Color4B p = blitted->pixel(x, y);
            ++opaque;
            ASSERT_LE(std::abs(p.r / 8 - int(tx)), 1) << "pixel (" << x << "," << y << ")";
            ASSERT_LE(std::abs(p.g / 12 - int(ty)), 1) << "pixel (" << x << "," << y << ")";
        }
    EXPECT_GT(opaque, 250);
}

INSTANTIATE_TEST_SUITE_P(Runs, BlitDrawShrunk, ::testing::Range(0, 4));

TEST_F(BlitDraw, PicturesFirstNeededInAFrameAllShowAndADamagedOneShowsNothing)
{
    // Seven new pictures in one frame decode side by side; the damaged one keeps its header, loses its body.
    std::vector<Color4B> colours;
    for (int i = 0; i < 7; ++i) {
        Color4B c(Uint8(30 + 30 * i), Uint8(200 - 25 * i), Uint8(60 + 20 * i), 255);
        colours.push_back(c);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_ABGR8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        std::string path = dir.file("p" + std::to_string(i) + ".png");
        IMG_SavePNG(s, path.c_str());
        SDL_FreeSurface(s);
        if (i == 3)
            std::filesystem::resize_file(path, 40);
        RefPtr<Sprite> sprite = Sprite::create(path);
        ASSERT_TRUE(sprite) << i;
        sprite->setPosition(10 + 15 * i, 60);
        add(sprite.get());
    }
    drawBoth();
    for (int i = 0; i < 7; ++i) {
        Color4B want = i == 3 ? Color4B(40, 40, 40, 255) : colours[size_t(i)];
        for (sdl::Offscreen* target : {blitted.get(), drawn.get()}) {
            Color4B got = target->pixel(10 + 15 * i, kSide - 60);
            EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b)
                << "picture " << i << " shows " << int(got.r) << "," << int(got.g) << "," << int(got.b);
        }
    }
    // Drawn again, nothing changed: the damaged picture is not tried again and the frame is not redrawn.
    director()->tick(0);
    EXPECT_TRUE(blitted->renderer()->lastRedrawn().empty());
}

TEST_F(BlitDraw, OurBlendsAndCopiesWriteSdlsVeryPixels)
{
    // The same frames through SDL's blitter alone: every byte of every pixel, the target's alpha included, must
    // match, in a full redraw and in the partial ones after a sprite moves.
    std::unique_ptr<sdl::Offscreen> reference = sdl::Offscreen::create(kSide, kSide);
    ASSERT_TRUE(reference);
    reference->renderer()->setOwnBlends(false);
    SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, 50, 30, 24, SDL_PIXELFORMAT_RGB24);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x) {
            auto* p = static_cast<Uint8*>(plain->pixels) + y * plain->pitch + 3 * x;
            p[0] = Uint8(x * 5), p[1] = Uint8(y * 8), p[2] = Uint8(x * y);
        }
    std::string opaque = dir.file("opaque.png");
    IMG_SavePNG(plain, opaque.c_str());
    SDL_FreeSurface(plain);
    RefPtr<Sprite> ground = Sprite::create(opaque);
    ground->setPosition(45, 45);
    add(ground.get());
    add(LayerColor::create(Color4B(200, 30, 90, 130), 70, 50).get());
    RefPtr<Sprite> moving = sprite(40.25f, 39.75f);
    sprite(52, 47.5f);
    sprite(30.5f, 50)->setFlipX(true);
    sprite(60, 30)->setOpacity(150);
    // Shrunk and grown as the board's pigs are, one reaching past the target's edge.
    sprite(44.5f, 42)->setScale(10.0f / 11);
    sprite(70.25f, 45)->setScale(1.3f);
    sprite(4, 60)->setScale(1.4f);
    auto strip = Layer::create();
    strip->setContentSize(Size(90, 20));
    for (int i = 0; i < 3; ++i) {
        RefPtr<Sprite> s = Sprite::create(picture);
        s->setPosition(15 + 30 * i, 10);
        strip->addChild(s.get());
    }
    RefPtr<ScrollView> view = ScrollView::create(Size(47.5f, 20), strip.get());
    view->setPosition(20, 30);
    view->setContentOffset(Point(-7.25f, 0));
    add(view.get());
    // Labels tinted, and tinted and faded, over the ground and the sprites.
    RefPtr<Label> score = Label::create("分数 12", "Helvetica", 14);
    score->setPosition(48, 44);
    score->setColor(Color3B(90, 40, 10));
    add(score.get());
    RefPtr<Label> fading = Label::create("+300", "Helvetica-Bold", 18);
    fading->setPosition(41.5f, 52);
    fading->setColor(Color3B(250, 200, 30));
    fading->setOpacity(120);
    add(fading.get());
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        moving->setPosition(40.25f + 9 * frame, 39.75f + 2 * frame);
        fading->setOpacity(static_cast<uint8_t>(120 - 50 * frame));
        director()->setRenderer(reference.get()->renderer());
        director()->tick(0);
        director()->setRenderer(blitted->renderer());
        director()->tick(0);
        EXPECT_EQ(reference->renderer()->lastOwnBlendCount(), 0);
        // The ground's copy, the straight translucent sprites and the labels, or what lies where one moved.
        EXPECT_GE(blitted->renderer()->lastOwnBlendCount(), frame == 0 ? 8 : 1);
        if (frame > 0) {
            EXPECT_NE(blitted->renderer()->lastRedrawn().front(), (sdl::PixelRect{0, 0, kSide, kSide}));
        }
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                Color4B a = reference->pixel(x, y), b = blitted->pixel(x, y);
                ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a)
                    << "pixel (" << x << "," << y << ") SDL " << int(a.r) << "," << int(a.g) << "," << int(a.b) << ","
                    << int(a.a) << ", ours " << int(b.r) << "," << int(b.g) << "," << int(b.b) << "," << int(b.a);
            }
        }
    }
}
