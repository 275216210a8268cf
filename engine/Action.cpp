// Action bases: the clock of interval actions, instant actions, RepeatForever and Speed.
#include "engine/Action.h"

#include "engine/Node.h"

namespace engine {

namespace {
// Frame steps do not sum exactly to a duration; within this an action counts as finished.
constexpr double kTimeSlack = 1e-6;
} // namespace

void Action::startWithTarget(Node* target)
{
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

// A negative duration becomes 0, and such an action is finished on its first step.
ActionInterval::ActionInterval(float duration) { duration_ = duration > 0 ? duration : 0; }

void ActionInterval::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt)
{
    elapsed_ += dt;
    bool finished = elapsed_ + kTimeSlack >= duration_;
    // The finished test comes first, so a zero duration is not divided by on a forward step, and
    // the last update gets exactly 1 however far the clock ran over. 0.5 s into a 2 s action gives
    // 0.25.
    update(finished ? 1.0f : static_cast<float>(elapsed_ / duration_));
}

bool ActionInterval::isDone() const { return elapsed_ + kTimeSlack >= duration_; }

void ActionInstant::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    // Clearing the flag lets the same action run again after it has finished.
    done_ = false;
}

void ActionInstant::step(float)
{
    // Set before update, so code run from there already sees the action as done.
    done_ = true;
    update(1);
}

RefPtr<RepeatForever> RepeatForever::create(ActionInterval* action)
{
    return action ? RefPtr<RepeatForever>(new RepeatForever(action)) : nullptr;
}

RepeatForever::RepeatForever(ActionInterval* action) : inner_(action) { }

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop()
{
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt)
{
    // If this step leads to stop() on this action, target_ is null, and the checks below keep the
    // inner action from being restarted.
    inner_->step(dt);
    // An empty round would loop forever; it simply restarts on the next frame.
    while (target_ && inner_->isDone() && inner_->getDuration() > 0) {
        // Time past the end goes into the next round. With a 0.5 s inner action at 1.2 s, 0.7 s is
        // carried, that round ends too, and the third starts 0.2 s in.
        double over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // The slack in isDone can end a round slightly early; a negative rest must not be stepped,
        // or the new round's clock would start below 0.
        if (over <= 0)
            break;
        inner_->step(static_cast<float>(over));
    }
    if (target_ && inner_->isDone() && inner_->getDuration() <= 0) {
        inner_->stop();
        inner_->startWithTarget(target_);
    }
}

RefPtr<Speed> Speed::create(Action* action, float speed)
{
    return action ? RefPtr<Speed>(new Speed(action, speed)) : nullptr;
}

Speed::Speed(Action* action, float speed) : inner_(action), speed_(speed) { }

void Speed::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop()
{
    inner_->stop();
    Action::stop();
}

// The factor is read on each step, so setSpeed acts from the next one: at 2, a 0.1 s step advances
// the inner action by 0.2 s, and at 0 it stands still.
void Speed::step(float dt) { inner_->step(dt * speed_); }

bool Speed::isDone() const { return inner_->isDone(); }

} // namespace engine
