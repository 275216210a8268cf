// Actions over time: sequences, spawns, repeats, delays, moves, scales, rotations, fades, tints, blinks and
// the card-turn used for flipping buttons. End values are exact: a MoveTo ends on its target.
#pragma once

#include "engine/Action.h"
#include "engine/Geometry.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace engine {

// Runs actions one after the other; instant ones in the list happen in order at their point in time.
class Sequence : public ActionInterval {
public:
    // Takes actions or RefPtrs to them; null entries are skipped.
    template <class... Actions> static RefPtr<Sequence> create(const Actions&... actions)
    {
        return createWithList({static_cast<FiniteTimeAction*>(actions)...});
    }
    static RefPtr<Sequence> createWithList(std::initializer_list<FiniteTimeAction*> actions);
    static RefPtr<Sequence> createWithVector(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    double quietAfter(double elapsed) const override;

private:
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> starts_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs actions side by side; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <class... Actions> static RefPtr<Spawn> create(const Actions&... actions)
    {
        return createWithList({static_cast<FiniteTimeAction*>(actions)...});
    }
    static RefPtr<Spawn> createWithList(std::initializer_list<FiniteTimeAction*> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    double quietAfter(double elapsed) const override;

private:
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

// Runs an action a number of times in a row.
class Repeat : public ActionInterval {
public:
    static RefPtr<Repeat> create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    double quietAfter(double elapsed) const override;

private:
    Repeat(FiniteTimeAction* action, unsigned times);
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned completed_ = 0;
};

// Waits.
class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration);
    void update(float) override { }
    double quietAfter(double elapsed) const override { return std::max(0.0, double(duration_) - elapsed); }

private:
    using ActionInterval::ActionInterval;
};

// Moves to a position / by an offset.
class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(float duration, const Point& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo(float duration, const Point& end);
    Point start_;
    Point end_;
};

class MoveBy : public MoveTo {
public:
    static RefPtr<MoveBy> create(float duration, const Point& delta);
    void startWithTarget(Node* target) override;

private:
    MoveBy(float duration, const Point& delta);
    Point delta_;
};

// Scales to factors / by factors of the scale at the start.
class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float duration, float scale);
    static RefPtr<ScaleTo> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float duration, float sx, float sy);
    float startX_ = 1, startY_ = 1;
    float endX_, endY_;
};

class ScaleBy : public ScaleTo {
public:
    static RefPtr<ScaleBy> create(float duration, float scale);
    static RefPtr<ScaleBy> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;

private:
    ScaleBy(float duration, float sx, float sy);
    float factorX_, factorY_;
};

// Turns to an angle the short way round / by a number of degrees (clockwise positive).
class RotateTo : public ActionInterval {
public:
    static RefPtr<RotateTo> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo(float duration, float degrees);
    float start_ = 0;
    float end_;
    float diff_ = 0;
};

class RotateBy : public RotateTo {
public:
    static RefPtr<RotateBy> create(float duration, float degrees);
    void startWithTarget(Node* target) override;

private:
    RotateBy(float duration, float degrees);
    float delta_;
};

// Changes the opacity from its value at the start to a target; FadeIn ends at 255, FadeOut at 0.
class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, uint8_t opacity);
    uint8_t start_ = 255;
    uint8_t end_;
};

class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float duration);

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) { }
};

class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float duration);

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) { }
};

// Changes the colour tint to a target.
class TintTo : public ActionInterval {
public:
    static RefPtr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintTo(float duration, Color3B to);
    Color3B start_;
    Color3B end_;
};

// Toggles visibility `times` times over the duration; the visibility from before comes back at the end.
class Blink : public ActionInterval {
public:
    static RefPtr<Blink> create(float duration, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    double quietAfter(double elapsed) const override;

private:
    Blink(float duration, unsigned times);
    unsigned times_;
    bool originalVisible_ = true;
};

// A card turning about the vertical axis, drawn as a horizontal squeeze: the angle goes from `angleZ` by
// `deltaAngleZ` degrees (0 faces the viewer, 90 is edge-on). The radius and x-angle arguments of a camera
// orbit are accepted for familiarity and have no effect.
class OrbitCamera : public ActionInterval {
public:
    static RefPtr<OrbitCamera> create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                      float angleX, float deltaAngleX);
    void update(float t) override;

private:
    OrbitCamera(float duration, float angleZ, float deltaAngleZ);
    float angleZ_;
    float deltaAngleZ_;
};

} // namespace engine
