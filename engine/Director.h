// Owns the frame: the scene stack, virtual time, the scheduler and action manager, the design resolution.
#pragma once

#include "engine/Geometry.h"
#include "engine/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class ActionManager;
class Renderer;
class Scene;
class Scheduler;

enum class ResolutionPolicy { ShowAll, ExactFit, NoBorder };

class Director {
public:
    static Director* getInstance();

    // ---- scenes (changes take effect at the start of the next frame's drawing step)
    // Starts the first scene.
    void runWithScene(Scene* scene);
    // Replaces the running scene (the old one is cleaned up).
    void replaceScene(Scene* scene);
    // Puts a scene over the running one, which pauses until popped.
    void pushScene(Scene* scene);
    // Goes back to the scene under the running one; with none left the director ends.
    void popScene();
    // The scene being shown (a transition while one runs), or null.
    Scene* getRunningScene() const { return running_.get(); }
    // How many scenes are on the stack.
    size_t getSceneCount() const { return stack_.size(); }
    // Whether the outgoing scene gets cleaned up at the pending switch (false for push).
    bool isSendCleanupToScene() const { return sendCleanup_; }
    // A finished transition hands over to its incoming scene (cleaning the old one up or not).
    void replaceSceneAfterTransition(Scene* in, bool cleanupOut);
    // Switches touch delivery on or off (off while a transition runs).
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }

    // ---- time
    // One frame of dt seconds: input, touches, timers, actions, the clock, HTTP replies, the frame pool,
    // the scene switch and drawing.
    void tick(double dt);
    // Ticks of `step` seconds until `seconds` of game time have passed (or the director ended).
    void runFor(double seconds, double step = 1.0 / 60);
    // Game time since start, and frames run.
    double getTotalTime() const { return totalTime_; }
    uint64_t getTotalFrames() const { return frames_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // Stops / restarts the frame loop (timers, actions and drawing); while stopped a tick only takes input.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // Seconds of game time until a frame has something to do: 0 while a per-frame timer, a scene switch or an
    // HTTP request is pending, or the last frame changed the picture; otherwise the time until the next timer
    // falls due or a running action next changes something (a delay ends, a blink toggles; 0 for a move or a
    // fade), infinity with neither. A window may sleep that long (or until input) and then tick once
    // for the whole time.
    double getIdleTime() const;
    // Asks the host loop to quit after this frame.
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }

    // ---- backend
    // The renderer the tree is drawn through (null: nothing is drawn, nothing is visited).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // Called first in every tick to feed input from the backend into the touch dispatcher.
    void setInputPump(std::function<void()> pump) { inputPump_ = std::move(pump); }
    void setClearColor(Color4B c) { clearColor_ = c; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // ---- resolution
    // The window size in pixels.
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frameSize_; }
    // The largest size the window can be given (its display's, for a window that can be resized or made
    // fullscreen); zero when unknown (headless), which means the frame size.
    void setReachableFrameSize(const Size& pixels) { reachableFrameSize_ = pixels; }
    Size getReachableFrameSize() const;
    // The design area the game lays out in, and how it maps onto the window.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size (what the game calls the window size).
    const Size& getWinSize() const { return designSize_; }
    // The design size in pixels of the assets: design size times the content scale factor.
    Size getWinSizeInPixels() const { return designSize_ * contentScaleFactor_; }
    // The part of the design area that is visible, and its origin (all of it under show-all).
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;
    // Asset pixels per design point ("HD" 2, "SD" 1).
    void setContentScaleFactor(float f) { contentScaleFactor_ = f; }
    float getContentScaleFactor() const { return contentScaleFactor_; }
    // The letterboxed viewport in window pixels, and window pixels per design point.
    const Rect& getViewportRect() const { return viewport_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // A window pixel (origin top-left, y down) in design points (origin bottom-left, y up).
    Point convertToGL(const Point& windowPixel) const;
    // A design point in window pixels.
    Point convertToUI(const Point& designPoint) const;

    // Drops every scene, timer, action and queued object: a clean start for tests and shutdown.
    void reset();

private:
    Director();
    ~Director();
    void setNextScene();
    void drawScene();
    void updateViewport();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    bool sendCleanup_ = true;
    bool animating_ = true;
    bool paused_ = false;
    bool ending_ = false;
    bool displayStats_ = false;
    bool touchEnabled_ = true;
    double totalTime_ = 0;
    uint64_t frames_ = 0;
    double animationInterval_ = 1.0 / 60;
    Renderer* renderer_ = nullptr;
    std::function<void()> inputPump_;
    Color4B clearColor_{0, 0, 0, 255};
    Size frameSize_{640, 960};
    Size reachableFrameSize_;
    Size designSize_{320, 480};
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    float contentScaleFactor_ = 1;
    Rect viewport_{0, 0, 640, 960};
    float scaleX_ = 2;
    float scaleY_ = 2;
};

} // namespace engine
