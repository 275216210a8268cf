// Easing curves.
#include "engine/ActionEase.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
// Sets how far the back curves swing past their ends; with this value EaseBackIn dips to about
// -0.1.
constexpr float kBackOvershoot = 1.70158f;
}

// The duration is copied here, so changing the inner action's duration later does not alter the
// eased one. The pointer is dereferenced at once, which is why each create tests for null first.
ActionEase::ActionEase(ActionInterval* inner) : ActionInterval(inner->getDuration()), inner_(inner) { }

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The inner action needs its target, but this class drives it through update alone and never
    // steps it, so its own elapsed time stays at 0.
    inner_->startWithTarget(target);
}

void ActionEase::stop()
{
    // An inner action without a target is not running, so it is not stopped again.
    if (inner_->getTarget())
        inner_->stop();
    ActionInterval::stop();
}

// The end skips the curve, so rounding in pow or sin cannot leave the inner action just short of
// its final state.
void ActionEase::update(float t) { inner_->update(t >= 1 ? 1.0f : ease(t)); }

RefPtr<EaseIn> EaseIn::create(ActionInterval* a, float rate)
{
    return a ? RefPtr<EaseIn>(new EaseIn(a, rate)) : nullptr;
}

float EaseIn::ease(float t) const { return std::pow(t, rate_); }

RefPtr<EaseOut> EaseOut::create(ActionInterval* a, float rate)
{
    return a ? RefPtr<EaseOut>(new EaseOut(a, rate)) : nullptr;
}

float EaseOut::ease(float t) const { return std::pow(t, 1.0f / rate_); }

RefPtr<EaseInOut> EaseInOut::create(ActionInterval* a, float rate)
{
    return a ? RefPtr<EaseInOut>(new EaseInOut(a, rate)) : nullptr;
}

float EaseInOut::ease(float t) const
{
    // Each half of the time gets its own curve, and they meet at 0.5. With rate 2, progress 0.25
    // gives 0.125 and 0.75 gives 0.875.
    t *= 2;
    if (t < 1)
        return 0.5f * std::pow(t, rate_);
    return 1.0f - 0.5f * std::pow(2 - t, rate_);
}

RefPtr<EaseBackIn> EaseBackIn::create(ActionInterval* a) { return a ? RefPtr<EaseBackIn>(new EaseBackIn(a)) : nullptr; }

// Negative until t is about 0.63, so the inner action must accept progress below 0; at 0.5 the
// result is about -0.088.
float EaseBackIn::ease(float t) const { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }

RefPtr<EaseBackOut> EaseBackOut::create(ActionInterval* a)
{
    return a ? RefPtr<EaseBackOut>(new EaseBackOut(a)) : nullptr;
}

float EaseBackOut::ease(float t) const
{
    // Shifted to run from -1 to 0, this is EaseBackIn mirrored: 0.5 gives about 1.088, past the
    // end value.
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

RefPtr<EaseBackInOut> EaseBackInOut::create(ActionInterval* a)
{
    return a ? RefPtr<EaseBackInOut>(new EaseBackInOut(a)) : nullptr;
}

float EaseBackInOut::ease(float t) const
{
    // Each half is scaled down by 2, so the larger factor keeps the swing at about 0.1, as in the
    // one-sided curves.
    constexpr float o = kBackOvershoot * 1.525f;
    t *= 2;
    if (t < 1)
        return (t * t * ((o + 1) * t - o)) / 2;
    t -= 2;
    return (t * t * ((o + 1) * t + o)) / 2 + 1;
}

RefPtr<EaseSineOut> EaseSineOut::create(ActionInterval* a)
{
    return a ? RefPtr<EaseSineOut>(new EaseSineOut(a)) : nullptr;
}

float EaseSineOut::ease(float t) const { return std::sin(t * std::numbers::pi_v<float> / 2); }

RefPtr<EaseBounceOut> EaseBounceOut::create(ActionInterval* a)
{
    return a ? RefPtr<EaseBounceOut>(new EaseBounceOut(a)) : nullptr;
}

float EaseBounceOut::ease(float t) const
{
    // Four parabolas of equal steepness join at height 1, and each later one is shifted to its own
    // low point (0.75, 0.9375, 0.984375). For t = 0.5 the second applies and gives about 0.766.
    // The tests must stay in rising order.
    if (t < 1 / 2.75f)
        return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

} // namespace engine
