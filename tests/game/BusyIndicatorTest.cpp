// The busy spinner drawn offscreen: a dark square at the centre whose bright spoke goes round clockwise.
#include "host/BusyIndicator.h"

#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(BusyIndicator, BrightSpokeTurnsClockwiseOverADarkSquare)
{
    Director* d = Director::getInstance();
    d->setFrameSize(Size(320, 480));
    d->setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
    auto target = sdl::Offscreen::create(320, 480);
    ASSERT_TRUE(target);
    auto frameAt = [&](double seconds) {
        target->renderer()->beginFrame(Color4B(100, 100, 100, 255));
        BusyIndicator::draw(*target->renderer(), seconds);
        target->renderer()->endFrame();
    };
    // Window pixels of the centre (160, 240) and of points 18 above and 18 right of it.
    const int cx = 160, cy = 240;
    frameAt(0);
    EXPECT_GT(target->pixel(cx, cy - 18).r, 230);      // twelve o'clock is the bright spoke
    EXPECT_LT(target->pixel(cx + 18, cy).r, 180);      // three o'clock is fading
    EXPECT_LT(target->pixel(cx - 32, cy - 32).r, 60);  // the square darkens the game under it
    EXPECT_EQ(target->pixel(cx - 60, cy - 60).r, 100); // and nothing outside it
    frameAt(0.25);
    EXPECT_GT(target->pixel(cx + 18, cy).r, 230);                               // a quarter second: three o'clock
    EXPECT_LT(target->pixel(cx, cy - 18).r, target->pixel(cx + 18, cy).r - 30); // twelve has begun to fade
    d->setFrameSize(Size(640, 960));
}
