// The base of every timed or instant change run on a node, and the speed wrapper.
#pragma once

#include "engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Binds the action to the node it changes and restarts its clock.
    virtual void startWithTarget(Node* target);
    // Ends the action early or after it is done; the node keeps its current state.
    virtual void stop();
    // Advances by dt seconds (the action manager calls this every frame).
    virtual void step(float dt) = 0;
    // Applies progress t in [0, 1].
    virtual void update(float t) = 0;
    // Whether the action has finished.
    virtual bool isDone() const = 0;
    // Seconds of game time before this action next changes what it drives: 0 when it may change it every
    // frame (a move, a fade), the rest of the wait for a delay, the time to the next toggle for a blink. The
    // loop may sleep that long and then step the action by the whole time.
    virtual double getTimeUntilChange() const { return 0; }

    // The node the action runs on (null once stopped).
    Node* getTarget() const { return target_; }
    // The node the action was started on, kept after stop.
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action that ends after a known time (zero for instant actions).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    // Seconds without change from `elapsed` seconds into the action (see getTimeUntilChange); composites ask
    // their parts at the parts' own time.
    virtual double quietAfter(double elapsed) const
    {
        (void)elapsed;
        return 0;
    }

protected:
    float duration_ = 0;
};

// An action over a duration: step accumulates time and calls update with the progress.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getTimeUntilChange() const override { return quietAfter(elapsed_); }
    // Seconds run so far.
    float getElapsed() const { return static_cast<float>(elapsed_); }

protected:
    explicit ActionInterval(float duration);
    double elapsed_ = 0;
};

// An action that happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

private:
    bool done_ = false;
};

// Runs another action forever; restarts it the moment it ends and carries the overshoot into the next round.
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float) override { }
    bool isDone() const override { return false; }
    double getTimeUntilChange() const override { return inner_->quietAfter(inner_->getElapsed()); }
    ActionInterval* getInnerAction() const { return inner_.get(); }

private:
    explicit RepeatForever(ActionInterval* action);
    RefPtr<ActionInterval> inner_;
};

// Runs another action with time scaled by a factor.
class Speed : public Action {
public:
    static RefPtr<Speed> create(Action* action, float speed);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float) override { }
    bool isDone() const override;
    float getSpeed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }

private:
    Speed(Action* action, float speed);
    RefPtr<Action> inner_;
    float speed_;
};

} // namespace engine
