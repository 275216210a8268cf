// Progress timers: the sprite is drawn through a clip shaped by the percentage.
#include "engine/ProgressTimer.h"

#include "engine/Renderer.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// Shows part of a sprite by drawing it through renderer clips, and animates how much is shown with
// two interval actions. The sprite is held in `sprite_`, and `draw` visits it inside each clip.
// The actions write through `setPercentage`, whose clamp keeps what `draw` reads within 0 to 100.
ProgressTimer::ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }
ProgressTimer::~ProgressTimer() = default;

RefPtr<ProgressTimer> ProgressTimer::create(Sprite* sprite)
{
    if (!sprite)
        return nullptr;
    RefPtr<ProgressTimer> p(new ProgressTimer);
    p->init();
    p->sprite_ = sprite;
    // Anchor and position are zeroed so the sprite fills the box from (0,0) to the content size,
    // the same box `draw` computes its clips in.
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(0, 0);
    p->setContentSize(sprite->getContentSize());
    return p;
}

void ProgressTimer::setPercentage(float percentage) { percentage_ = std::clamp(percentage, 0.0f, 100.0f); }

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& world, uint8_t opacity)
{
    if (percentage_ <= 0)
        return;
    const Size& s = getContentSize();
    float f = percentage_ / 100;
    if (type_ == Type::Bar) {
        // A rate is only tested for being above zero. With size 200x20, 25 percent, rate (1,0) and
        // midpoint x 0.5, w is 50, h stays 20 and x0 is 75, so the bar grows both ways from the
        // middle.
        float w = s.width * (barChangeRate_.x > 0 ? f : 1);
        float h = s.height * (barChangeRate_.y > 0 ? f : 1);
        float x0 = (s.width - w) * midpoint_.x;
        float y0 = (s.height - h) * midpoint_.y;
        Point clip[4] = {world.apply({x0, y0}), world.apply({x0 + w, y0}), world.apply({x0 + w, y0 + h}),
                         world.apply({x0, y0 + h})};
        renderer->pushClip(clip, 4);
        sprite_->visit(renderer, world, opacity);
        renderer->popClip();
        return;
    }
    // Radial: a sweep from twelve o'clock, in convex pieces of at most a quarter turn.
    Point centre(s.width / 2, s.height / 2);
    // The full diagonal is twice the distance from centre to corner, so the outer edges of each
    // piece stay outside the rectangle.
    float radius = std::hypot(s.width, s.height);
    float sweep = f * 2 * std::numbers::pi_v<float>;
    float dir = reverse_ ? 1.0f : -1.0f;
    constexpr float quarter = std::numbers::pi_v<float> / 2;
    // At 60 percent the sweep is 216 degrees: pieces of 90, 90 and 36, with the sprite visited
    // once in each.
    for (float done = 0; done < sweep; done += quarter) {
        float a0 = std::numbers::pi_v<float> / 2 + dir * done;
        float a1 = std::numbers::pi_v<float> / 2 + dir * std::min(sweep, done + quarter);
        float mid = (a0 + a1) / 2;
        Point piece[4] = {world.apply(centre), world.apply(centre + Point(std::cos(a0), std::sin(a0)) * radius),
                          world.apply(centre + Point(std::cos(mid), std::sin(mid)) * radius * 1.5f),
                          world.apply(centre + Point(std::cos(a1), std::sin(a1)) * radius)};
        renderer->pushClip(piece, 4);
        sprite_->visit(renderer, world, opacity);
        renderer->popClip();
    }
}

RefPtr<ProgressTo> ProgressTo::create(float duration, float percentage)
{
    return RefPtr<ProgressTo>(new ProgressTo(duration, percentage));
}

void ProgressTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    // Read at start rather than at creation, so the move begins from the percentage shown at that
    // moment.
    from_ = timer ? timer->getPercentage() : 0;
}

void ProgressTo::update(float t)
{
    // The end value is assigned directly at t == 1, so rounding cannot leave it slightly off.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_))
        timer->setPercentage(t == 1 ? to_ : from_ + (to_ - from_) * t);
}

RefPtr<ProgressFromTo> ProgressFromTo::create(float duration, float from, float to)
{
    return RefPtr<ProgressFromTo>(new ProgressFromTo(duration, from, to));
}

void ProgressFromTo::startWithTarget(Node* target)
{
    ProgressTo::startWithTarget(target);
    // Must follow the base call, which sets `from_` from the timer.
    from_ = start_;
}

} // namespace engine
