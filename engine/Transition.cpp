// Scene transitions: a timed swap, drawn as a fade, a wipe or a slide when a renderer is attached.
#include "engine/Transition.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// Runs a scene change as a scene of its own, holding the running scene as out_ and the new one as
// in_. onEnter enters in_ and starts the updates, update adds up the time, and finish asks the
// Director to put in_ in place. onExit and cleanup then pass on the calls that out_ has been owed
// since the start, so it stays entered while it is still being drawn. In between, visit turns
// getProgress into a picture chosen by style_. Creation gives null when there is no incoming
// scene.
RefPtr<TransitionScene> TransitionScene::create(float duration, Scene* in)
{
    RefPtr<TransitionScene> t = makeRef<TransitionScene>();
    return t->initWithDuration(duration, in, Style::Plain) ? t : nullptr;
}

bool TransitionScene::initWithDuration(float duration, Scene* in, Style style)
{
    if (!in || !Scene::init())
        return false;
    // A negative duration becomes 0, which getProgress reports as complete and the first update
    // finishes.
    duration_ = std::max(0.0f, duration);
    in_ = in;
    // Taken at creation, not in onEnter, so the scene to be replaced must already be running by
    // now. out_ may be null, and the uses below allow for that.
    out_ = Director::getInstance()->getRunningScene();
    style_ = style;
    return true;
}

float TransitionScene::getProgress() const
{
    // The zero test avoids a division by zero, and the cap absorbs the last frame's overshoot: 2.1
    // s of a 2 s transition gives 1, not 1.05.
    return duration_ <= 0 ? 1.0f : static_cast<float>(std::min(1.0, elapsed_ / duration_));
}

void TransitionScene::onEnter()
{
    Scene::onEnter();
    // Touches stay off until onExit turns them on again.
    Director::getInstance()->setTouchEnabled(false);
    // Read once and used twice: finish hands it back to the Director, and cleanup uses it to
    // decide whether out_ is cleaned up too.
    cleanupOut_ = Director::getInstance()->isSendCleanupToScene();
    if (out_)
        out_->onExitTransitionDidStart();
    // The new scene is entered at the start because it is drawn during the transition; its
    // onEnterTransitionDidFinish waits for onExit.
    in_->onEnter();
    scheduleUpdate();
}

void TransitionScene::update(float dt)
{
    elapsed_ += dt;
    // The small margin absorbs rounding in the summed steps: with a duration of 1, a sum of
    // 0.9999995 finishes now instead of one frame later.
    if (!finished_ && elapsed_ + 1e-6 >= duration_)
        finish();
}

void TransitionScene::finish()
{
    // Set before the handover, so a further update cannot start a second one.
    finished_ = true;
    unscheduleUpdate();
    Director::getInstance()->replaceSceneAfterTransition(in_.get(), cleanupOut_);
}

void TransitionScene::onExit()
{
    Scene::onExit();
    if (out_)
        out_->onExit();
    in_->onEnterTransitionDidFinish();
    Director::getInstance()->setTouchEnabled(true);
}

void TransitionScene::cleanup()
{
    Scene::cleanup();
    // When cleanupOut_ is false, the old scene is released without its cleanup call.
    if (out_ && cleanupOut_)
        out_->cleanup();
    // The old scene is done with; dropping it here breaks the transition <-> scene references.
    out_ = nullptr;
}

void TransitionScene::visit(Renderer* renderer, const AffineTransform& parentWorld, uint8_t parentOpacity)
{
    float p = getProgress();
    switch (style_) {
    case Style::Fade:
        drawFade(renderer, parentWorld, parentOpacity, p);
        break;
    case Style::RadialCCW:
        drawRadial(renderer, parentWorld, parentOpacity, p);
        break;
    case Style::InOut:
        drawInOut(renderer, parentWorld, parentOpacity, p);
        break;
    case Style::MoveInL:
        drawMoveIn(renderer, parentWorld, parentOpacity, p, -1);
        break;
    case Style::MoveInR:
        drawMoveIn(renderer, parentWorld, parentOpacity, p, 1);
        break;
    case Style::Plain:
        if (out_)
            out_->visit(renderer, parentWorld, parentOpacity);
        in_->visit(renderer, parentWorld, parentOpacity);
        break;
    }
}

// The corners run around the rectangle in order, so the four points form a convex outline rather
// than a crossed one, whatever the world transform rotates.
static void screenQuad(const AffineTransform& world, float x0, float y0, float x1, float y1, Point out[4])
{
    out[0] = world.apply({x0, y0});
    out[1] = world.apply({x1, y0});
    out[2] = world.apply({x1, y1});
    out[3] = world.apply({x0, y1});
}

void TransitionScene::drawFade(Renderer* renderer, const AffineTransform& world, uint8_t opacity, float p)
{
    // First half: the old scene darkens; second half: the new one comes out of the colour.
    Scene* shown = p < 0.5f ? out_.get() : in_.get();
    if (shown)
        shown->visit(renderer, world, opacity);
    // The cover rises to full at the midpoint and falls again: p = 0.25 gives 0.5 (alpha 128), p =
    // 0.5 gives 1 (alpha 255), p = 0.75 gives 0.5. The scenes are therefore swapped behind a solid
    // colour.
    float cover = p < 0.5f ? p * 2 : (1 - p) * 2;
    Size s = Director::getInstance()->getWinSize();
    Point quad[4];
    screenQuad(world, 0, 0, s.width, s.height, quad);
    renderer->fillPolygon(quad, 4, Color4B(fadeColor_, static_cast<uint8_t>(std::lround(cover * 255))));
}

void TransitionScene::drawRadial(Renderer* renderer, const AffineTransform& world, uint8_t opacity, float p)
{
    in_->visit(renderer, world, opacity);
    if (!out_ || p >= 1)
        return;
    // What is left of the old scene is the sector from twelve o'clock counter-clockwise over (1 - p) of a
    // turn; drawn in convex pieces of at most a quarter turn.
    Size s = Director::getInstance()->getWinSize();
    Point centre(s.width / 2, s.height / 2);
    // The whole diagonal is twice the distance from the centre to a corner, so the pieces reach
    // past the screen edges.
    float radius = std::hypot(s.width, s.height);
    float sweep = (1 - p) * 2 * std::numbers::pi_v<float>;
    float start = std::numbers::pi_v<float> / 2;
    constexpr float quarter = std::numbers::pi_v<float> / 2;
    // At p = 0.6 the sweep is 144 degrees, drawn as one piece of 90 and one of 54. The old scene
    // is visited once for each piece, up to four times a frame.
    for (float done = 0; done < sweep; done += quarter) {
        float a0 = start + done;
        float a1 = start + std::min(sweep, done + quarter);
        Point piece[4] = {world.apply(centre), world.apply(centre + Point(std::cos(a0), std::sin(a0)) * radius),
                          world.apply(centre + Point(std::cos((a0 + a1) / 2), std::sin((a0 + a1) / 2)) * radius * 1.5f),
                          world.apply(centre + Point(std::cos(a1), std::sin(a1)) * radius)};
        renderer->pushClip(piece, 4);
        out_->visit(renderer, world, opacity);
        renderer->popClip();
    }
}

void TransitionScene::drawInOut(Renderer* renderer, const AffineTransform& world, uint8_t opacity, float p)
{
    if (out_)
        out_->visit(renderer, world, opacity);
    Size s = Director::getInstance()->getWinSize();
    // Half the size of the opening: on an 800 wide screen, p = 0.25 gives 100, so the clip runs
    // from x = 300 to 500.
    float hw = s.width * p / 2;
    float hh = s.height * p / 2;
    Point clip[4];
    screenQuad(world, s.width / 2 - hw, s.height / 2 - hh, s.width / 2 + hw, s.height / 2 + hh, clip);
    renderer->pushClip(clip, 4);
    in_->visit(renderer, world, opacity);
    renderer->popClip();
}

void TransitionScene::drawMoveIn(Renderer* renderer, const AffineTransform& world, uint8_t opacity, float p, float side)
{
    if (out_)
        out_->visit(renderer, world, opacity);
    // With side -1, a width of 800 and p = 0.25 the new scene sits at -600, and it reaches 0 when
    // p is 1.
    float offset = side * (1 - p) * Director::getInstance()->getWinSize().width;
    in_->visit(renderer, world.translate(offset, 0), opacity);
}

// Goes through the public initStyled because initWithDuration is protected and out of reach for a
// free function.
template <class T> static RefPtr<T> makeTransition(float duration, Scene* in, TransitionScene::Style style)
{
    RefPtr<T> t = makeRef<T>();
    return t->initStyled(duration, in, style) ? t : nullptr;
}

RefPtr<TransitionFade> TransitionFade::create(float duration, Scene* in)
{
    return makeTransition<TransitionFade>(duration, in, Style::Fade);
}

RefPtr<TransitionProgressRadialCCW> TransitionProgressRadialCCW::create(float duration, Scene* in)
{
    return makeTransition<TransitionProgressRadialCCW>(duration, in, Style::RadialCCW);
}

RefPtr<TransitionProgressInOut> TransitionProgressInOut::create(float duration, Scene* in)
{
    return makeTransition<TransitionProgressInOut>(duration, in, Style::InOut);
}

RefPtr<TransitionMoveInL> TransitionMoveInL::create(float duration, Scene* in)
{
    return makeTransition<TransitionMoveInL>(duration, in, Style::MoveInL);
}

RefPtr<TransitionMoveInR> TransitionMoveInR::create(float duration, Scene* in)
{
    return makeTransition<TransitionMoveInR>(duration, in, Style::MoveInR);
}

} // namespace engine
