// Partial redraws on the offscreen target: a frame redraws only where its drawing changed, and what it leaves
// on the target equals a full redraw of the same frame pixel for pixel.
#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"

#include "OffscreenFixture.h"
#include "TempDir.h"

#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/Transition.h"

#include <SDL.h>
#include <SDL_image.h>

#include <functional>

using namespace engine;

namespace {

// Draws the same scene into two offscreen targets, one free to redraw only parts of itself and one
// set to redraw everything, and compares them. The fixture builds the scene and draws a first
// frame on the partial target, so that later frames have something to differ from. A test then
// changes nodes, ticks the director once and reads either the redrawn rectangles or the pixels.
// The comparison lends the director the other renderer for one tick of zero time and hands the
// first one back, so the tests can go on frame by frame.
constexpr int kSide = 200; // window pixels = design points, both ways

// A 40 x 20 sheet: a red-to-yellow left cell and a blue right cell with a white dot.
std::string writeSheet(const TempDir& dir)
{
    // Each pixel is one 32-bit value, which is what lets the loop below write whole Uint32 values;
    // the pitch is in bytes, hence the division by 4.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ABGR8888);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            // The green ramp ends at 19 * 12 = 228, so it fits a Uint8. The dot is the pixels less
            // than 3 from (30, 10), so its middle row runs from x = 28 to 32. The blue is
            // translucent, so what lies under that cell shows in the result.
            Uint32 c = x < 20                                   ? SDL_MapRGBA(s->format, 255, Uint8(x * 12), 0, 255)
                : (x - 30) * (x - 30) + (y - 10) * (y - 10) < 9 ? SDL_MapRGBA(s->format, 255, 255, 255, 255)
                                                                : SDL_MapRGBA(s->format, 0, 0, 200, 160);
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = c;
        }
    std::string path = dir.file("sheet.png");
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

// A design rectangle as output pixels (y down), grown by the redraw's rounding margin.
sdl::PixelRect toPixels(const Rect& r, int margin = 2)
{
    // Floor and ceil round outwards, so a partly covered pixel counts as covered. Rect(100, 90,
    // 80, 40) gives left 98, right 182, top 200 - 130 - 2 = 68 and bottom 200 - 90 + 2 = 112, that
    // is {98, 68, 84, 44}.
    int left = int(std::floor(r.getMinX())) - margin, right = int(std::ceil(r.getMaxX())) + margin;
    int top = kSide - int(std::ceil(r.getMaxY())) - margin, bottom = kSide - int(std::floor(r.getMinY())) + margin;
    return {left, top, right - left, bottom - top};
}

bool contains(const sdl::PixelRect& outer, const sdl::PixelRect& inner)
{
    // Shared edges count as inside, so a rectangle contains itself.
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
        inner.y + inner.h <= outer.y + outer.h;
}

} // namespace

// Its members are public because the change functions in the case table are plain lambdas that
// reach into the fixture from outside.
class DirtyRedraw : public OffscreenTest {
public:
    void SetUp() override
    {
        OffscreenTest::SetUp();
        useSquareOutput(kSide);
        partial = sdl::Offscreen::create(kSide, kSide);
        full = sdl::Offscreen::create(kSide, kSide);
        // A fatal failure here keeps the test body from running, and stops the lines below from
        // using a null target.
        ASSERT_TRUE(partial && full);
        full->renderer()->setAlwaysFull(true);
        // The sheet has to be on disk before build() makes sprites from its path.
        sheet = writeSheet(dir);
        build(scene.get());
        director()->setRenderer(partial->renderer());
        // The first frame on the partial target, the one later frames are measured against.
        director()->tick(0);
    }

    // A translucent backdrop, two pigs, a score label and a scrolled strip of three pigs.
    void build(Scene* into)
    {
        into->addChild(LayerColor::create(Color4B(30, 60, 90, 200)));
        pig = Sprite::create(sheet);
        pig->setTextureRect(Rect(0, 0, 20, 20));
        pig->setPosition(40, 40);
        into->addChild(pig.get());
        // No texture rectangle is set here, so this one shows the whole 40 x 20 sheet, both cells.
        other = Sprite::create(sheet);
        other->setPosition(160, 30);
        into->addChild(other.get());
        label = Label::create("分数 100", "Helvetica", 16);
        label->setPosition(100, 170);
        into->addChild(label.get());
        auto strip = Layer::create();
        // Wider than the 80-point view below, so part of the strip is cut off and there is room to
        // scroll.
        strip->setContentSize(Size(150, 40));
        for (int i = 0; i < 3; ++i) {
            auto inStrip = Sprite::create(sheet);
            inStrip->setPosition(25 + 50 * i, 20);
            strip->addChild(inStrip.get());
        }
        view = ScrollView::create(Size(80, 40), strip.get());
        view->setPosition(100, 90);
        into->addChild(view.get());
    }

    // Draws the running frame whole on the other target and compares every pixel.
    ::testing::AssertionResult equalsFullRedraw()
    {
        director()->setRenderer(full->renderer());
        // Zero time passes, so actions and transitions stay where the partial frame left them and
        // both targets show the same moment.
        director()->tick(0);
        // Later ticks in the test must draw on the partial target again.
        director()->setRenderer(partial->renderer());
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                Color4B a = partial->pixel(x, y), b = full->pixel(x, y);
                // Alpha is left out of the comparison; only the visible colour has to match.
                if (a.r != b.r || a.g != b.g || a.b != b.b)
                    return ::testing::AssertionFailure()
                        << "pixel (" << x << "," << y << ") is " << int(a.r) << "," << int(a.g) << "," << int(a.b)
                        << ", full redraw " << int(b.r) << "," << int(b.g) << "," << int(b.b);
            }
        return ::testing::AssertionSuccess();
    }

    TempDir dir;
    std::string sheet;
    std::unique_ptr<sdl::Offscreen> partial, full;
    RefPtr<Sprite> pig, other;
    RefPtr<Label> label;
    RefPtr<ScrollView> view;
};

namespace {

struct RedrawCase {
    int id;
    const char* change;
    // Makes the change and answers the design rectangles it may redraw (empty: the whole output).
    std::function<std::vector<Rect>(DirtyRedraw&)> apply;
};

// Where a change moves or resizes something, the old box is read before the change, since the old
// place has to be redrawn too.
const RedrawCase kRedrawCases[] = {
    {1, "move",
     [](DirtyRedraw& t) {
         Rect before = t.pig->getBoundingBox();
         t.pig->setPosition(120, 150);
         // Two separate boxes: one redraw rectangle spanning both would also cover the untouched
         // space between them and fail the test.
         return std::vector<Rect>{before, t.pig->getBoundingBox()};
     }},
    {2, "frame",
     [](DirtyRedraw& t) {
         // The new cell is 20 x 20 like the old one, so the box read afterwards covers both
         // pictures.
         t.pig->setTextureRect(Rect(20, 0, 20, 20));
         return std::vector<Rect>{t.pig->getBoundingBox()};
     }},
    {3, "hide",
     [](DirtyRedraw& t) {
         t.other->setVisible(false);
         return std::vector<Rect>{t.other->getBoundingBox()};
     }},
    {4, "fade",
     [](DirtyRedraw& t) {
         t.pig->setOpacity(90);
         return std::vector<Rect>{t.pig->getBoundingBox()};
     }},
    {5, "colour",
     [](DirtyRedraw& t) {
         t.other->setColor(Color3B(0, 255, 0));
         return std::vector<Rect>{t.other->getBoundingBox()};
     }},
    {6, "label text",
     [](DirtyRedraw& t) {
         Rect before = t.label->getBoundingBox();
         t.label->setString("分数 123400");
         Rect after = t.label->getBoundingBox();
         float left = std::min(before.getMinX(), after.getMinX()), bottom = std::min(before.getMinY(), after.getMinY());
         // One box around the old and new text, since the two overlap and may be redrawn as one
         // area.
         return std::vector<Rect>{Rect(left, bottom, std::max(before.getMaxX(), after.getMaxX()) - left,
                                       std::max(before.getMaxY(), after.getMaxY()) - bottom)};
     }},
    {7, "scroll",
     [](DirtyRedraw& t) {
         t.view->setContentOffset(Point(-35, 0));
         // The view's own window rather than the strip's box: the content moves 35 points, but
         // what shows of it stays within these 80 x 40.
         return std::vector<Rect>{Rect(100, 90, 80, 40)};
     }},
    {8, "transition",
     [](DirtyRedraw& t) {
         RefPtr<Scene> next = Scene::create();
         t.build(next.get());
         Director::getInstance()->replaceScene(TransitionFade::create(1, next.get()));
         Director::getInstance()->tick(0);
         // Half of the one-second fade; the test's own tick of 1/60 s then still falls within it.
         Director::getInstance()->tick(0.5);
         return std::vector<Rect>{};
     }},
};

class DirtyRedrawChange : public DirtyRedraw, public ::testing::WithParamInterface<RedrawCase> { };

} // namespace

TEST_P(DirtyRedrawChange, AFrameRedrawsOnlyWhatChangedAndMatchesAFullRedraw)
{
    const RedrawCase& c = GetParam();
    SCOPED_TRACE(c.change);
    director()->tick(1.0 / 60);
    // Also shows that the first frame has settled, so whatever the next frame redraws comes from
    // the change.
    EXPECT_TRUE(partial->renderer()->lastRedrawn().empty()) << "case " << c.id << ": an unchanged frame redrew";
    std::vector<Rect> allowed = c.apply(*this);
    director()->tick(1.0 / 60);
    const std::vector<sdl::PixelRect>& redrawn = partial->renderer()->lastRedrawn();
    // Without this an empty list would pass the loop below unchecked.
    ASSERT_FALSE(redrawn.empty()) << "case " << c.id;
    if (allowed.empty()) {
        const std::vector<sdl::PixelRect> whole = {{0, 0, kSide, kSide}};
        EXPECT_EQ(redrawn, whole) << "case " << c.id;
    } else {
        // Every redrawn rectangle must fit within a single allowed one, margin included; lying
        // across two of them is not enough.
        for (const sdl::PixelRect& r : redrawn) {
            bool inside = false;
            for (const Rect& a : allowed)
                inside = inside || contains(toPixels(a), r);
            EXPECT_TRUE(inside) << "case " << c.id << ": redrew " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        }
    }
    // The check above catches redrawing too much; this one catches redrawing too little, which
    // leaves stale pixels.
    EXPECT_TRUE(equalsFullRedraw()) << "case " << c.id;
}

INSTANTIATE_TEST_SUITE_P(Cases, DirtyRedrawChange, ::testing::ValuesIn(kRedrawCases),
                         [](const ::testing::TestParamInfo<RedrawCase>& info) {
                             // Test names may not hold spaces, as "label text" does, so the id is
                             // used.
                             return "case" + std::to_string(info.param.id);
                         });

TEST_F(DirtyRedraw, ManyFramesOfMovingPigsStayEqualToFullRedraws)
{
    // Pigs crossing each other and the backdrop, a frame at a time.
    RefPtr<Sprite> faller = Sprite::create(sheet);
    scene->addChild(faller.get(), -1);
    for (int frame = 0; frame < 12; ++frame) {
        // Fractional steps put edges between pixels. The two meet around frame 7, with the pig at
        // (106.5, 90.75) and the faller at (104.5, 99).
        pig->setPosition(40 + 9.5f * frame, 40 + 7.25f * frame);
        faller->setPosition(150 - 6.5f * frame, 190 - 13.0f * frame);
        other->setRotation(15.0f * frame);
        director()->tick(1.0 / 60);
        ASSERT_TRUE(equalsFullRedraw()) << "frame " << frame;
    }
}

TEST_F(DirtyRedraw, AnOpaqueBackdropHidesWhatLiesUnderItAndTheClearColourShowsPastItsEdge)
{
    // An opaque green picture over the lower 120 points, a pig under it, the fixture's translucent layer over it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, 120, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 150, 0, 255));
    std::string file = dir.file("backdrop.png");
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    // Design height 150, above the picture's top edge at 120, read before the picture is added; it
    // must not change later.
    Color4B aboveBefore = partial->pixel(20, kSide - 150);
    RefPtr<Sprite> backdrop = Sprite::create(file);
    backdrop->setPosition(kSide / 2.0f, 60);
    scene->addChild(backdrop.get(), -2);
    RefPtr<Sprite> hidden = Sprite::create(sheet);
    hidden->setPosition(40, 100);
    scene->addChild(hidden.get(), -3);
    director()->tick(0); // decodes the backdrop
    struct Step {
        int id;
        Point pig; // the fixture's pig: within the backdrop, across its edge, above it
    };
    // The pig keeps to x = 50 and above, clear of the columns 20 and 40 that are sampled below.
    const Step steps[] = {{1, {60, 40}}, {2, {62, 45}}, {3, {60, 118}}, {4, {60, 150}}, {5, {60, 40}}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.id);
        pig->setPosition(step.pig);
        // Swaps between 40 and 41, so each step also changes something under the opaque picture.
        hidden->setPositionX(hidden->getPositionX() == 40 ? 41 : 40);
        director()->tick(1.0 / 60);
        // Heights 100 and 80: the hidden sprite covers only 90 to 110, so equal colours mean it
        // does not show through.
        Color4B onHidden = partial->pixel(40, kSide - 100), onBackdrop = partial->pixel(40, kSide - 80);
        EXPECT_TRUE(onHidden.r == onBackdrop.r && onHidden.g == onBackdrop.g && onHidden.b == onBackdrop.b);
        // The layer alone has more blue than green. Blended over the picture, green is about 150 *
        // 55/255 + 60 * 200/255 = 79 against a blue of 71.
        EXPECT_GT(onBackdrop.g, onBackdrop.b); // the green shows through the layer
        Color4B above = partial->pixel(20, kSide - 150);
        EXPECT_TRUE(above.r == aboveBefore.r && above.g == aboveBefore.g && above.b == aboveBefore.b);
        ASSERT_TRUE(equalsFullRedraw());
    }
}
