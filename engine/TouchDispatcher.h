// One-by-one touch delivery to targeted delegates in priority order, with claiming and swallowing.
#pragma once

#include "engine/Geometry.h"
#include "engine/Ref.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class Touch;

// What receives touches. Returning true from onTouchBegan claims the touch: its moves and its end come here.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    virtual bool onTouchBegan(Touch*) { return false; }
    virtual void onTouchMoved(Touch*) { }
    virtual void onTouchEnded(Touch*) { }
    virtual void onTouchCancelled(Touch*) { }
};

class TouchDispatcher {
public:
    // The one dispatcher.
    static TouchDispatcher* getInstance();

    // Registers a delegate: lower priorities are served first, and among equal priorities the newest first. A
    // swallowing delegate that claims a touch hides it from every delegate after it. Registering twice does nothing.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    // Unregisters a delegate; it is never called again, even later in the dispatch under way.
    void removeDelegate(TouchDelegate* delegate);
    // Unregisters every delegate.
    void removeAllDelegates();
    // Moves a delegate to another priority (as the newest of that priority).
    void setPriority(int priority, TouchDelegate* delegate);
    // True when the delegate is registered (and not removed).
    bool hasDelegate(TouchDelegate* delegate) const;
    // Turns all delivery off (scene transitions) and on again.
    void setDispatchEvents(bool on) { dispatchEvents_ = on; }
    bool isDispatchEvents() const { return dispatchEvents_; }

    // Touch events from the backend. Several touches may start, move or end in one event.
    void touchesBegan(const std::vector<Touch*>& touches);
    void touchesMoved(const std::vector<Touch*>& touches);
    void touchesEnded(const std::vector<Touch*>& touches);
    void touchesCancelled(const std::vector<Touch*>& touches);

    // One finger by id, for backends and scripted input: the dispatcher keeps the Touch between the calls.
    void touchBegan(int id, const Point& location);
    void touchMoved(int id, const Point& location);
    void touchEnded(int id, const Point& location);
    void touchCancelled(int id, const Point& location);

    ~TouchDispatcher();

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Handler;
    struct Change;

    TouchDispatcher() = default;
    void dispatch(const std::vector<Touch*>& touches, Phase phase);
    void deliver(Handler& handler, std::vector<Touch*>& touches, Phase phase);
    void insert(TouchDelegate* delegate, int priority, bool swallows);
    void erase(TouchDelegate* delegate);
    void applyChanges();
    void moveFinger(int id, const Point& location, Phase phase);

    std::vector<std::shared_ptr<Handler>> handlers_;
    std::vector<Change> changes_;
    int dispatching_ = 0;
    bool dispatchEvents_ = true;
    std::map<int, RefPtr<Touch>> fingers_;
};

} // namespace engine
