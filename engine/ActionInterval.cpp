// Actions over time.
#include "engine/ActionInterval.h"

#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

namespace {

// Exact at the end; eased t may run past 1 (back eases overshoot) and must carry on past b.
float lerp(float a, float b, float t) { return t == 1 ? b : a + (b - a) * t; }

// The difference is taken in int, so values can also fall: 200 to 100 at t 0.25 gives 175. Eased t
// may leave 0..1, and the clamp keeps the result within a byte: 200 to 255 at t 1.2 computes 266
// and yields 255, where a bare cast would wrap to 10.
uint8_t lerpByte(uint8_t a, uint8_t b, float t)
{
    return t == 1 ? b : static_cast<uint8_t>(std::clamp(std::lround(a + (b - a) * t), 0L, 255L));
}

// Keeps the order and drops nulls. Spawn relies on this, because its constructor and
// longestDuration dereference every entry.
std::vector<FiniteTimeAction*> nonNull(std::initializer_list<FiniteTimeAction*> actions)
{
    std::vector<FiniteTimeAction*> out;
    for (auto* a : actions)
        if (a)
            out.push_back(a);
    return out;
}

} // namespace

// ---- Sequence

RefPtr<Sequence> Sequence::createWithList(std::initializer_list<FiniteTimeAction*> actions)
{
    return createWithVector(nonNull(actions));
}

// Nulls are allowed in the vector: totalDuration and the constructor both skip them, and must go
// on agreeing, or the start times would not fit the total duration.
RefPtr<Sequence> Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions)
{
    return RefPtr<Sequence>(new Sequence(actions));
}

static float totalDuration(const std::vector<FiniteTimeAction*>& actions)
{
    // Summed in double, as the start times are, so a long list of short actions does not pile up
    // float rounding.
    double sum = 0;
    for (auto* a : actions)
        if (a)
            sum += a->getDuration();
    return static_cast<float>(sum);
}

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions) : ActionInterval(totalDuration(actions))
{
    // Each start is the sum of the durations before it: actions of 1 s, 0 s and 2 s start at 0, 1
    // and 1.
    double start = 0;
    for (auto* a : actions) {
        if (!a)
            continue;
        actions_.emplace_back(a);
        starts_.push_back(start);
        start += a->getDuration();
    }
}

// No child starts here. update() starts each when its turn comes, so a MoveBy measures from where
// the action before it left the node.
void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

// Only the child under way can need stopping: earlier ones were stopped as they finished and later
// ones have not started. The child goes first, before the base class ends the sequence itself.
void Sequence::stop()
{
    if (current_ < actions_.size() && currentStarted_ && actions_[current_]->getTarget())
        actions_[current_]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t)
{
    // With actions of 1 s, 0 s and 2 s, a first update at t 0.5 gives 1.5 s: the first two are
    // started, finished and stopped in order, then the third gets (1.5 - 1) / 2 = 0.25.
    double now = t * static_cast<double>(duration_);
    // Each pass finishes the current action when its time is over, then moves on; a callback that stops
    // this sequence (or removes its node) clears the target and ends the walk.
    while (target_ && current_ < actions_.size()) {
        // This reference keeps the child alive while its own callback runs.
        RefPtr<FiniteTimeAction> action = actions_[current_];
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        double start = starts_[current_];
        double d = action->getDuration();
        // At t 1 the time comparison is bypassed, so rounding in the total cannot leave the last
        // child unfinished.
        if (t < 1 && now < start + d) {
            action->update(d > 0 ? static_cast<float>((now - start) / d) : 1.0f);
            return;
        }
        // A child whose end was stepped over still gets its final value, so a long frame skips no
        // callback or end position.
        action->update(1);
        // The update may have stopped the child already, through a callback that stopped this
        // sequence.
        if (action->getTarget())
            action->stop();
        ++current_;
        currentStarted_ = false;
    }
}

// Asks the child whose span holds `elapsed`, in that child's own time, and caps the answer at its
// end, where the next child takes over. 0.4 s into a leading 1 s delay this gives 0.6. Past the
// last end the answer is 0, meaning an update is due at once.
double Sequence::quietAfter(double elapsed) const
{
    for (size_t i = 0; i < actions_.size(); ++i) {
        double end = starts_[i] + actions_[i]->getDuration();
        if (elapsed < end)
            return std::min(actions_[i]->quietAfter(elapsed - starts_[i]), end - elapsed);
    }
    return 0;
}

// ---- Spawn

RefPtr<Spawn> Spawn::createWithList(std::initializer_list<FiniteTimeAction*> actions)
{
    return RefPtr<Spawn>(new Spawn(nonNull(actions)));
}

static float longestDuration(const std::vector<FiniteTimeAction*>& actions)
{
    float longest = 0;
    for (auto* a : actions)
        longest = std::max(longest, a->getDuration());
    return longest;
}

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions) : ActionInterval(longestDuration(actions))
{
    for (auto* a : actions)
        actions_.emplace_back(a);
    finished_.assign(actions_.size(), false);
}

// All children start together, before any is updated, so they record the same initial state of the
// node. The flags are reset so the spawn can run again, for example inside a Repeat.
void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_)
        a->startWithTarget(target);
}

// Finished children were already stopped by update(); the rest are cut short here.
void Spawn::stop()
{
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i] && actions_[i]->getTarget())
            actions_[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t)
{
    // The target is checked on every pass, because one child's callback may stop the whole spawn,
    // and its siblings must not be updated after that.
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i])
            continue;
        RefPtr<FiniteTimeAction> a = actions_[i];
        float d = a->getDuration();
        // Converts the spawn's progress to the child's own: in a 4 s spawn, t 0.25 is 1 s, which
        // is 0.5 for a 2 s child. Children without duration finish on the first update.
        float local = (t >= 1 || d <= 0) ? 1.0f : std::min(1.0f, t * duration_ / d);
        a->update(local);
        if (local >= 1) {
            // Without the flag a short child would get update(1) again on each later frame, and a
            // callback would fire repeatedly.
            finished_[i] = true;
            if (a->getTarget())
                a->stop();
        }
    }
}

double Spawn::quietAfter(double elapsed) const
{
    if (elapsed >= double(duration_))
        return 0;
    // Finished children have no say. Since the spawn lasts as long as its longest child, some
    // child is still running here and infinity is only the starting value for the minimum.
    double quiet = std::numeric_limits<double>::infinity();
    for (const auto& a : actions_)
        if (elapsed < a->getDuration())
            quiet = std::min(quiet, a->quietAfter(elapsed));
    return quiet;
}

// ---- Repeat

RefPtr<Repeat> Repeat::create(FiniteTimeAction* action, unsigned times)
{
    return action ? RefPtr<Repeat>(new Repeat(action, times)) : nullptr;
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * times), inner_(action), times_(times)
{
}

// With zero times the inner action is never started, so stop() and update() leave it alone as
// well.
void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    if (times_ > 0)
        inner_->startWithTarget(target);
}

void Repeat::stop()
{
    if (completed_ < times_ && inner_->getTarget())
        inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t)
{
    // Progress counted in rounds: 3 times at t 0.5 is 1.5, so one round is completed and the
    // second stands at 0.5. At t 1 it is exactly `times_`, free of rounding.
    double rounds = t >= 1 ? times_ : static_cast<double>(t) * times_;
    while (target_ && completed_ < times_ && completed_ + 1 <= rounds) {
        // Each round gets its final value and is stopped before the next one starts, even when
        // several end in one frame. The restart makes relative actions add up: a MoveBy of 10
        // repeated 3 times moves the node by 30.
        inner_->update(1);
        if (inner_->getTarget())
            inner_->stop();
        ++completed_;
        if (completed_ < times_ && target_)
            inner_->startWithTarget(target_);
    }
    if (target_ && completed_ < times_)
        inner_->update(static_cast<float>(rounds - completed_));
}

// Reduces the time to a position within the current round. The round's end caps the answer,
// because there the inner action starts over. With 2 s rounds, 5 s elapsed is 1 s into the third,
// so the result is at most 1.
double Repeat::quietAfter(double elapsed) const
{
    double round = inner_->getDuration();
    if (round <= 0 || elapsed >= double(duration_))
        return 0;
    double within = std::fmod(elapsed, round);
    return std::min(inner_->quietAfter(within), round - within);
}

// ---- DelayTime

RefPtr<DelayTime> DelayTime::create(float duration) { return RefPtr<DelayTime>(new DelayTime(duration)); }

// ---- MoveTo / MoveBy

RefPtr<MoveTo> MoveTo::create(float duration, const Point& position)
{
    return RefPtr<MoveTo>(new MoveTo(duration, position));
}

MoveTo::MoveTo(float duration, const Point& end) : ActionInterval(duration), end_(end) { }

// The start is read here rather than at creation, so the move begins wherever the node is when its
// turn comes.
void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t)
{
    if (target_)
        target_->setPosition(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t));
}

RefPtr<MoveBy> MoveBy::create(float duration, const Point& delta)
{
    return RefPtr<MoveBy>(new MoveBy(duration, delta));
}

// The end passed to MoveTo is a placeholder; startWithTarget() computes the real one.
MoveBy::MoveBy(float duration, const Point& delta) : MoveTo(duration, {}), delta_(delta) { }

void MoveBy::startWithTarget(Node* target)
{
    MoveTo::startWithTarget(target);
    // Must follow the base call, which reads `start_`. Recomputing it at each start lets the same
    // action run again from a new place.
    end_ = start_ + delta_;
}

// ---- ScaleTo / ScaleBy

RefPtr<ScaleTo> ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

RefPtr<ScaleTo> ScaleTo::create(float duration, float sx, float sy)
{
    return RefPtr<ScaleTo>(new ScaleTo(duration, sx, sy));
}

ScaleTo::ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) { }

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t)
{
    if (target_)
        target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

RefPtr<ScaleBy> ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

RefPtr<ScaleBy> ScaleBy::create(float duration, float sx, float sy)
{
    return RefPtr<ScaleBy>(new ScaleBy(duration, sx, sy));
}

// The 1, 1 end scale is a placeholder until the start scale is known.
ScaleBy::ScaleBy(float duration, float sx, float sy) : ScaleTo(duration, 1, 1), factorX_(sx), factorY_(sy) { }

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    // Factors multiply the scale found at the start: 0.5 with a factor of 2 ends at 1. A start
    // scale of 0 stays 0.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// ---- RotateTo / RotateBy

RefPtr<RotateTo> RotateTo::create(float duration, float degrees)
{
    return RefPtr<RotateTo>(new RotateTo(duration, degrees));
}

RotateTo::RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) { }

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // The short way round; the last step lands on the goal itself, which is the same angle.
    diff_ = std::fmod(end_ - start_, 360.0f);
    // fmod leaves a value between -360 and 360, and these steps bring it to at most half a turn.
    // From 350 to 10 it is -340, which becomes 20, so the node turns forward through 360.
    if (diff_ > 180)
        diff_ -= 360;
    if (diff_ < -180)
        diff_ += 360;
}

void RotateTo::update(float t)
{
    if (target_)
        target_->setRotation(t == 1 ? end_ : start_ + diff_ * t);
}

RefPtr<RotateBy> RotateBy::create(float duration, float degrees)
{
    return RefPtr<RotateBy>(new RotateBy(duration, degrees));
}

RotateBy::RotateBy(float duration, float degrees) : RotateTo(duration, 0), delta_(degrees) { }

// Passes over RotateTo::startWithTarget() on purpose: its shortening would turn a delta of 270
// into -90 and drop full turns such as 720.
void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    end_ = start_ + delta_;
    diff_ = delta_;
}

// ---- fades and tints

RefPtr<FadeTo> FadeTo::create(float duration, uint8_t opacity) { return RefPtr<FadeTo>(new FadeTo(duration, opacity)); }

FadeTo::FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) { }

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (target_)
        target_->setOpacity(lerpByte(start_, end_, t));
}

// Starts from the current opacity, so a node that should appear from nothing must be at 0
// beforehand.
RefPtr<FadeIn> FadeIn::create(float duration) { return RefPtr<FadeIn>(new FadeIn(duration)); }

RefPtr<FadeOut> FadeOut::create(float duration) { return RefPtr<FadeOut>(new FadeOut(duration)); }

RefPtr<TintTo> TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b)
{
    return RefPtr<TintTo>(new TintTo(duration, Color3B(r, g, b)));
}

TintTo::TintTo(float duration, Color3B to) : ActionInterval(duration), end_(to) { }

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t)
{
    if (target_)
        target_->setColor(
            {lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)});
}

// ---- Blink

RefPtr<Blink> Blink::create(float duration, unsigned times) { return RefPtr<Blink>(new Blink(duration, times)); }

// At least one blink, because update() and quietAfter() divide by `times_`.
Blink::Blink(float duration, unsigned times) : ActionInterval(duration), times_(std::max(1u, times)) { }

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

// Restores the visibility even when the blink is cut short in a hidden half; this needs the
// target, so it comes before the base call.
void Blink::stop()
{
    if (target_)
        target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

void Blink::update(float t)
{
    if (!target_)
        return;
    // Each of the `times` slices is hidden in its first half and shown in its second.
    float slice = 1.0f / times_;
    float within = std::fmod(t, slice);
    // The end is a case of its own, since the remainder at t 1 is about 0 and would hide the node.
    target_->setVisible(t >= 1 ? originalVisible_ : within > slice / 2);
}

double Blink::quietAfter(double elapsed) const
{
    // At its start it hides the node at once.
    double half = double(duration_) / times_ / 2;
    if (half <= 0 || elapsed <= 0 || elapsed >= double(duration_))
        return 0;
    // Wake just past the toggle: exactly on it the picture is still the half before.
    double next = (std::floor(elapsed / half) + 1) * half;
    // For 2 blinks in 2 s a half lasts 0.5 s: at 0.7 s the next toggle is at 1.0, so the result is
    // 0.301.
    return std::min(next, double(duration_)) - elapsed + 1e-3;
}

// ---- OrbitCamera

RefPtr<OrbitCamera> OrbitCamera::create(float duration, float, float, float angleZ, float deltaAngleZ, float, float)
{
    return RefPtr<OrbitCamera>(new OrbitCamera(duration, angleZ, deltaAngleZ));
}

OrbitCamera::OrbitCamera(float duration, float angleZ, float deltaAngleZ)
    : ActionInterval(duration), angleZ_(angleZ), deltaAngleZ_(deltaAngleZ)
{
}

void OrbitCamera::update(float t)
{
    if (!target_)
        return;
    float degrees = angleZ_ + deltaAngleZ_ * t;
    // The cosine is the visible width of the turned card: 1 at 0 degrees, 0.5 at 60, 0 at 90, and
    // negative beyond that, up to -1 at 180.
    float factor = std::cos(degrees * std::numbers::pi_v<float> / 180.0f);
    // Edge-on and face-on must land exactly, or a turned card keeps a sliver or a slight squeeze.
    if (std::fabs(factor) < 1e-4f)
        factor = 0;
    if (std::fabs(std::fabs(factor) - 1) < 1e-4f)
        factor = factor > 0 ? 1.0f : -1.0f;
    target_->setOrbitFactor(factor);
}

} // namespace engine
