// A sprite shown in part: a radial sweep from twelve o'clock or a bar growing from a midpoint, by percentage.
#pragma once

#include "engine/Action.h"
#include "engine/Node.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    static RefPtr<ProgressTimer> create(Sprite* sprite);
    ~ProgressTimer() override;

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // How much is shown, 0 to 100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    // Radial: counter-clockwise instead of clockwise.
    void setReverseDirection(bool on) { reverse_ = on; }
    bool isReverseDirection() const { return reverse_; }
    // Bar: the point (0..1 of the size) the bar grows from, and which axes it grows along (1 = grows).
    void setMidpoint(const Point& p) { midpoint_ = p; }
    const Point& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Point& rate) { barChangeRate_ = rate; }
    const Point& getBarChangeRate() const { return barChangeRate_; }
    Sprite* getSprite() const { return sprite_.get(); }

    void draw(Renderer* renderer, const AffineTransform& world, uint8_t opacity) override;

private:
    ProgressTimer();
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0;
    bool reverse_ = false;
    Point midpoint_{0.5f, 0.5f};
    Point barChangeRate_{1, 1};
};

// Moves a progress timer's percentage to a value (from where it is, or from a given start).
class ProgressTo : public ActionInterval {
public:
    static RefPtr<ProgressTo> create(float duration, float percentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTo(float duration, float to) : ActionInterval(duration), to_(to) { }
    float from_ = 0;
    float to_;
};

class ProgressFromTo : public ProgressTo {
public:
    static RefPtr<ProgressFromTo> create(float duration, float fromPercentage, float toPercentage);
    void startWithTarget(Node* target) override;

private:
    ProgressFromTo(float duration, float from, float to) : ProgressTo(duration, to), start_(from) { }
    float start_;
};

} // namespace engine
