// Easing wrappers: run an interval action with its progress bent by a curve. Every curve starts at 0 and
// ends exactly at 1, so eased actions keep exact end values.
#pragma once

#include "engine/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    explicit ActionEase(ActionInterval* inner);
    // The curve: progress in, bent progress out.
    virtual float ease(float t) const = 0;
    RefPtr<ActionInterval> inner_;
};

// Starts slow: t^rate.
class EaseIn : public ActionEase {
public:
    static RefPtr<EaseIn> create(ActionInterval* action, float rate);

protected:
    float ease(float t) const override;

private:
    EaseIn(ActionInterval* a, float rate) : ActionEase(a), rate_(rate) { }
    float rate_;
};

// Ends slow: t^(1/rate).
class EaseOut : public ActionEase {
public:
    static RefPtr<EaseOut> create(ActionInterval* action, float rate);

protected:
    float ease(float t) const override;

private:
    EaseOut(ActionInterval* a, float rate) : ActionEase(a), rate_(rate) { }
    float rate_;
};

// Slow at both ends.
class EaseInOut : public ActionEase {
public:
    static RefPtr<EaseInOut> create(ActionInterval* action, float rate);

protected:
    float ease(float t) const override;

private:
    EaseInOut(ActionInterval* a, float rate) : ActionEase(a), rate_(rate) { }
    float rate_;
};

// Pulls back a little before going (popups leaving).
class EaseBackIn : public ActionEase {
public:
    static RefPtr<EaseBackIn> create(ActionInterval* action);

protected:
    float ease(float t) const override;

private:
    using ActionEase::ActionEase;
};

// Overshoots a little and settles (popups arriving).
class EaseBackOut : public ActionEase {
public:
    static RefPtr<EaseBackOut> create(ActionInterval* action);

protected:
    float ease(float t) const override;

private:
    using ActionEase::ActionEase;
};

class EaseBackInOut : public ActionEase {
public:
    static RefPtr<EaseBackInOut> create(ActionInterval* action);

protected:
    float ease(float t) const override;

private:
    using ActionEase::ActionEase;
};

class EaseSineOut : public ActionEase {
public:
    static RefPtr<EaseSineOut> create(ActionInterval* action);

protected:
    float ease(float t) const override;

private:
    using ActionEase::ActionEase;
};

// Bounces at the end like a dropped ball.
class EaseBounceOut : public ActionEase {
public:
    static RefPtr<EaseBounceOut> create(ActionInterval* action);

protected:
    float ease(float t) const override;

private:
    using ActionEase::ActionEase;
};

} // namespace engine
