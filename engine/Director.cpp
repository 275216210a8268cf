// The frame loop, the scene stack and the design resolution.
#include "engine/Director.h"

#include "engine/ActionManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/Clock.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TouchDispatcher.h"
#include "engine/Transition.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// Runs the game one frame at a time and decides which scene is on show. The scene calls only edit
// the stack and leave the incoming scene in next_; tick makes the switch later, after timers,
// actions and HTTP replies have run, so a scene can ask to be replaced from its own callback and
// still finish it. Separately, updateViewport turns frame size, design size and policy into the
// scale and viewport that the coordinate conversions read, so it has to run after a change to any
// of the three.
Director* Director::getInstance()
{
    static Director director;
    return &director;
}

Director::Director() : scheduler_(std::make_unique<Scheduler>()), actionManager_(std::make_unique<ActionManager>())
{
    updateViewport();
}

Director::~Director() = default;

// ---- scenes

void Director::runWithScene(Scene* scene)
{
    // A scene already running or pending makes this a no-op; replaceScene comes here only when
    // there is neither.
    if (!scene || running_ || next_)
        return;
    pushScene(scene);
}

void Director::replaceScene(Scene* scene)
{
    if (!scene)
        return;
    if (!running_ && !next_) {
        runWithScene(scene);
        return;
    }
    sendCleanup_ = true;
    // The top entry is overwritten at once, so the stack depth stays the same. The old scene lives
    // on through running_ until setNextScene has taken it out.
    if (stack_.empty())
        stack_.emplace_back(scene);
    else
        stack_.back() = scene;
    next_ = scene;
}

void Director::replaceSceneAfterTransition(Scene* in, bool cleanupOut)
{
    if (!in)
        return;
    sendCleanup_ = cleanupOut;
    if (!stack_.empty())
        stack_.back() = in;
    next_ = in;
}

void Director::pushScene(Scene* scene)
{
    if (!scene)
        return;
    // The covered scene exits but is not cleaned up, and its stack entry keeps it alive for
    // popScene to return to.
    sendCleanup_ = false;
    stack_.emplace_back(scene);
    next_ = scene;
}

void Director::popScene()
{
    if (stack_.empty())
        return;
    stack_.pop_back();
    // Popping the last scene only raises the ending flag. running_ stays set, so the scene can
    // still be drawn in the frame that is under way.
    if (stack_.empty()) {
        end();
        return;
    }
    sendCleanup_ = true;
    next_ = stack_.back();
}

void Director::setTouchEnabled(bool on)
{
    touchEnabled_ = on;
    TouchDispatcher::getInstance()->setDispatchEvents(on);
}

void Director::setNextScene()
{
    // Casting a null scene gives null, so with nothing running both flags can be false and the
    // first scene simply enters.
    bool runningIsTransition = dynamic_cast<TransitionScene*>(running_.get()) != nullptr;
    bool nextIsTransition = dynamic_cast<TransitionScene*>(next_.get()) != nullptr;
    // This reference keeps the old scene alive through its exit calls and the reassignment of
    // running_, even when the stack has already let go of it.
    RefPtr<Scene> old = running_;
    // A transition takes over the old scene's exit itself; everything else leaves here.
    if (old && (!nextIsTransition || runningIsTransition)) {
        old->onExitTransitionDidStart();
        old->onExit();
        if (sendCleanup_)
            old->cleanup();
    }
    running_ = std::move(next_);
    next_ = nullptr;
    // The incoming scene of a finished transition has entered already.
    if (running_ && !runningIsTransition) {
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
}

// ---- time

void Director::tick(double dt)
{
    // Read before the input pump runs, because input may restart the loop; that tick then goes on
    // with a step of zero.
    bool wasStopped = !animating_;
    if (inputPump_)
        inputPump_();
    if (!animating_)
        return;
    // The frame that restarts the loop (back from the background) covers the time it stood still: timers and
    // actions get none of it, so nothing counts down while the game is away.
    float step = wasStopped ? 0.0f : static_cast<float>(dt);
    if (!paused_) {
        scheduler_->update(step);
        actionManager_->update(step);
    }
    // The clock and the total time get the full dt even while paused or on a restarting frame,
    // unlike timers and actions.
    Clock::advance(dt);
    HttpClient::getInstance()->dispatchResponses();
    AutoreleasePool::getInstance()->drain();
    // Switching before drawing means the new scene already appears in this frame.
    if (next_)
        setNextScene();
    drawScene();
    totalTime_ += dt;
    ++frames_;
}

double Director::getIdleTime() const
{
    if (next_ || HttpClient::getInstance()->pendingCount() > 0 || (renderer_ && renderer_->lastFrameChanged()))
        return 0;
    if (!animating_ || paused_)
        return std::numeric_limits<double>::infinity();
    return std::min(actionManager_->getTimeUntilChange(), scheduler_->getTimeUntilNextTimer());
}

void Director::runFor(double seconds, double step)
{
    if (step <= 0)
        return;
    // Rounded to the nearest whole frame: 1 second in steps of 1/60 gives 60 ticks even if the
    // division lands just below 60, and 0.04 seconds gives 2.
    auto frames = static_cast<uint64_t>(std::llround(seconds / step));
    for (uint64_t i = 0; i < frames && !ending_; ++i)
        tick(step);
}

void Director::drawScene()
{
    if (!renderer_)
        return;
    renderer_->beginFrame(clearColor_);
    if (running_)
        running_->visit(renderer_, AffineTransform::IDENTITY, 255);
    renderer_->endFrame();
}

// ---- resolution

Size Director::getReachableFrameSize() const
{
    return reachableFrameSize_.width > 0 && reachableFrameSize_.height > 0 ? reachableFrameSize_ : frameSize_;
}

void Director::setFrameSize(const Size& pixels)
{
    if (pixels.width <= 0 || pixels.height <= 0) {
        // Every later point would divide by the empty frame.
        log("setFrameSize refused: %g x %g pixels is no frame", pixels.width, pixels.height);
        return;
    }
    frameSize_ = pixels;
    updateViewport();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (width <= 0 || height <= 0)
        return;
    designSize_ = Size(width, height);
    policy_ = policy;
    updateViewport();
}

void Director::updateViewport()
{
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    switch (policy_) {
    case ResolutionPolicy::ShowAll:
        // With a 1000 x 960 frame and a 320 x 480 design, sx is 3.125 and sy is 2. ShowAll takes
        // 2, giving a 640 x 960 viewport starting at x = 180; NoBorder takes 3.125, giving one
        // 1500 high that starts at y = -270.
        scaleX_ = scaleY_ = std::min(sx, sy);
        break;
    case ResolutionPolicy::NoBorder:
        scaleX_ = scaleY_ = std::max(sx, sy);
        break;
    case ResolutionPolicy::ExactFit:
        scaleX_ = sx;
        scaleY_ = sy;
        break;
    }
    float w = designSize_.width * scaleX_;
    float h = designSize_.height * scaleY_;
    viewport_ = Rect((frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h);
}

Size Director::getVisibleSize() const
{
    if (policy_ != ResolutionPolicy::NoBorder)
        return designSize_;
    // In the NoBorder example above 960 / 3.125 = 307.2 points of the height are visible, and the
    // visible origin lies at y = (480 - 307.2) / 2 = 86.4.
    return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
}

Point Director::getVisibleOrigin() const
{
    if (policy_ != ResolutionPolicy::NoBorder)
        return {};
    Size visible = getVisibleSize();
    return {(designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2};
}

Point Director::convertToGL(const Point& px) const
{
    // Window y counts down while the viewport and design y count up, hence the flip. In the
    // ShowAll example, pixel (180, 0) becomes design point (0, 480), the top left corner.
    return {(px.x - viewport_.origin.x) / scaleX_, (frameSize_.height - px.y - viewport_.origin.y) / scaleY_};
}

Point Director::convertToUI(const Point& pt) const
{
    return {pt.x * scaleX_ + viewport_.origin.x, frameSize_.height - (pt.y * scaleY_ + viewport_.origin.y)};
}

// ---- reset

void Director::reset()
{
    if (running_) {
        RefPtr<Scene> old = running_;
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    // The running scene is on the stack too, and was cleaned up above.
    for (auto& scene : stack_)
        if (scene != running_)
            scene->cleanup();
    // The renderer, the input pump and the resolution settings are left as they are; only scenes,
    // queued work and run state are reset.
    running_ = nullptr;
    next_ = nullptr;
    stack_.clear();
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    AutoreleasePool::getInstance()->drain();
    TouchDispatcher::getInstance()->removeAllDelegates();
    setTouchEnabled(true);
    animating_ = true;
    paused_ = false;
    ending_ = false;
    // Game time starts again as in a new process, so timed input replays the same after a reset.
    totalTime_ = 0;
    frames_ = 0;
}

} // namespace engine
