// Scene changes over time: the incoming scene replaces the running one after a fixed duration, with touch
// input off until the swap is over. Fade, counter-clockwise radial wipe, in-out wipe and move-in from a side.
#pragma once

#include "engine/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    // How the two scenes are shown while the transition runs.
    enum class Style { Plain, Fade, RadialCCW, InOut, MoveInL, MoveInR };

    static RefPtr<TransitionScene> create(float duration, Scene* in);
    // The scene that will be running afterwards.
    Scene* getInScene() const { return in_.get(); }
    // The scene that was running when the transition started.
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }
    // Progress in [0, 1].
    float getProgress() const;
    Style getStyle() const { return style_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer* renderer, const AffineTransform& parentWorld, uint8_t parentOpacity) override;

    // Second creation step of the styled subclasses.
    bool initStyled(float duration, Scene* in, Style style) { return initWithDuration(duration, in, style); }

protected:
    bool initWithDuration(float duration, Scene* in, Style style);
    // Hands over to the incoming scene.
    void finish();

private:
    void drawFade(Renderer* renderer, const AffineTransform& world, uint8_t opacity, float p);
    void drawRadial(Renderer* renderer, const AffineTransform& world, uint8_t opacity, float p);
    void drawInOut(Renderer* renderer, const AffineTransform& world, uint8_t opacity, float p);
    void drawMoveIn(Renderer* renderer, const AffineTransform& world, uint8_t opacity, float p, float side);

    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    float duration_ = 0;
    double elapsed_ = 0;
    bool finished_ = false;
    bool cleanupOut_ = true;
    Style style_ = Style::Plain;
    Color3B fadeColor_ = Color3B::BLACK;
};

// Through a colour (black by default): the old scene fades out, then the new one fades in.
class TransitionFade : public TransitionScene {
public:
    static RefPtr<TransitionFade> create(float duration, Scene* in);
};

// The new scene is uncovered by a hand turning counter-clockwise from twelve o'clock.
class TransitionProgressRadialCCW : public TransitionScene {
public:
    static RefPtr<TransitionProgressRadialCCW> create(float duration, Scene* in);
};

// The new scene grows from the centre outwards.
class TransitionProgressInOut : public TransitionScene {
public:
    static RefPtr<TransitionProgressInOut> create(float duration, Scene* in);
};

// The new scene slides in from the left / right over the old one.
class TransitionMoveInL : public TransitionScene {
public:
    static RefPtr<TransitionMoveInL> create(float duration, Scene* in);
};

class TransitionMoveInR : public TransitionScene {
public:
    static RefPtr<TransitionMoveInR> create(float duration, Scene* in);
};

} // namespace engine
