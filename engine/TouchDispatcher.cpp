// Touch delivery. Changes to the delegate list made by a delegate while a touch is delivered are queued and
// applied once the event is over, except that a removed delegate is skipped at once.
#include "engine/TouchDispatcher.h"

#include "engine/Touch.h"

#include <algorithm>
#include <set>

namespace engine {

// Passes touch events to the registered delegates in ascending priority, taking either lists of
// Touch objects or finger ids, which moveFinger turns into Touch objects kept in fingers_. Both
// routes end in dispatch, which walks a snapshot of the handlers; deliver offers a new touch to
// the delegate and sends later phases only where the handler has recorded a claim. While
// dispatching_ is above zero, edits to the list wait in changes_, and applyChanges replays them in
// order when the outermost dispatch ends. Delegates are held as raw pointers, so one must be
// removed before it is destroyed.
struct TouchDispatcher::Handler {
    TouchDelegate* delegate = nullptr;
    int priority = 0;
    bool swallows = false;
    // Set at once by the remove methods, so a snapshot that still holds this handler skips it.
    bool removed = false;
    // The references keep a claimed Touch alive between events, until its end or cancel erases the
    // claim.
    std::set<RefPtr<Touch>> claimed;
};

// One queued edit. Remove and RemoveAll ignore the priority and swallows fields, and SetPriority
// ignores swallows.
struct TouchDispatcher::Change {
    enum class Kind { Add, Remove, RemoveAll, SetPriority } kind;
    TouchDelegate* delegate;
    int priority;
    bool swallows;
};

TouchDispatcher* TouchDispatcher::getInstance()
{
    static TouchDispatcher instance;
    return &instance;
}

TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::insert(TouchDelegate* delegate, int priority, bool swallows)
{
    if (!delegate || hasDelegate(delegate))
        return;
    // Stopping at the first equal or higher priority puts the newcomer ahead of its equals: adding
    // a 5 to 0, 5, 10 gives 0, new 5, old 5, 10.
    auto at = std::find_if(handlers_.begin(), handlers_.end(), [&](const auto& h) { return h->priority >= priority; });
    auto handler = std::make_shared<Handler>();
    handler->delegate = delegate;
    handler->priority = priority;
    handler->swallows = swallows;
    handlers_.insert(at, std::move(handler));
}

void TouchDispatcher::erase(TouchDelegate* delegate)
{
    std::erase_if(handlers_, [&](const auto& h) { return h->delegate == delegate; });
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches)
{
    if (dispatching_)
        changes_.push_back({Change::Kind::Add, delegate, priority, swallowsTouches});
    else
        insert(delegate, priority, swallowsTouches);
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate)
{
    // The flag works even inside a running event, where the erase itself has to wait in changes_.
    for (auto& h : handlers_)
        if (h->delegate == delegate)
            h->removed = true;
    if (dispatching_)
        changes_.push_back({Change::Kind::Remove, delegate, 0, false});
    else
        erase(delegate);
}

void TouchDispatcher::removeAllDelegates()
{
    for (auto& h : handlers_)
        h->removed = true;
    if (dispatching_)
        changes_.push_back({Change::Kind::RemoveAll, nullptr, 0, false});
    else
        handlers_.clear();
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate)
{
    if (dispatching_) {
        changes_.push_back({Change::Kind::SetPriority, delegate, priority, false});
        return;
    }
    auto it = std::find_if(handlers_.begin(), handlers_.end(), [&](const auto& h) { return h->delegate == delegate; });
    if (it == handlers_.end() || (*it)->removed)
        return;
    // The same Handler object is moved, so its claims on touches in progress survive the new
    // priority. This pointer keeps it alive between the erase and the insert.
    std::shared_ptr<Handler> handler = *it;
    handlers_.erase(it);
    handler->priority = priority;
    auto at = std::find_if(handlers_.begin(), handlers_.end(), [&](const auto& h) { return h->priority >= priority; });
    handlers_.insert(at, handler);
}

bool TouchDispatcher::hasDelegate(TouchDelegate* delegate) const
{
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [&](const auto& h) { return h->delegate == delegate && !h->removed; });
}

void TouchDispatcher::applyChanges()
{
    std::vector<Change> changes;
    changes.swap(changes_);
    for (const Change& c : changes) {
        switch (c.kind) {
        case Change::Kind::Add:
            insert(c.delegate, c.priority, c.swallows);
            break;
        case Change::Kind::Remove:
            erase(c.delegate);
            break;
        case Change::Kind::RemoveAll:
            handlers_.clear();
            break;
        case Change::Kind::SetPriority:
            // dispatching_ is back to 0 here, so the call edits the list directly instead of
            // queueing itself again.
            setPriority(c.priority, c.delegate);
            break;
        }
    }
}

void TouchDispatcher::deliver(Handler& handler, std::vector<Touch*>& touches, Phase phase)
{
    // The iterator advances only past touches that stay. A swallowed one is erased from the shared
    // list, which hides it from the handlers dispatch visits next.
    for (auto it = touches.begin(); it != touches.end();) {
        // Tested before each touch, because the callback for the previous one may have removed
        // this delegate.
        if (handler.removed)
            return;
        Touch* touch = *it;
        bool claimed = false;
        if (phase == Phase::Began) {
            claimed = handler.delegate->onTouchBegan(touch);
            if (claimed)
                handler.claimed.insert(touch);
        } else if (handler.claimed.count(touch)) {
            claimed = true;
            // The claim is erased before the callback runs, so this reference holds the Touch
            // until the callback returns.
            RefPtr<Touch> keep = touch;
            if (phase != Phase::Moved)
                handler.claimed.erase(keep);
            if (phase == Phase::Moved)
                handler.delegate->onTouchMoved(touch);
            else if (phase == Phase::Ended)
                handler.delegate->onTouchEnded(touch);
            else
                handler.delegate->onTouchCancelled(touch);
        }
        if (claimed && handler.swallows)
            it = touches.erase(it);
        else
            ++it;
    }
}

void TouchDispatcher::dispatch(const std::vector<Touch*>& touches, Phase phase)
{
    // Events that arrive while delivery is off are dropped, not saved up, though moveFinger still
    // updates its finger table.
    if (!dispatchEvents_ || touches.empty())
        return;
    // A working copy, since deliver erases swallowed touches from it.
    std::vector<Touch*> remaining = touches;
    std::vector<RefPtr<Touch>> keepAlive(touches.begin(), touches.end());
    // A snapshot: handlers added during the event wait for the next one, removed ones are skipped by their flag.
    std::vector<std::shared_ptr<Handler>> snapshot = handlers_;
    ++dispatching_;
    for (const auto& handler : snapshot) {
        if (remaining.empty())
            break;
        if (!handler->removed)
            deliver(*handler, remaining, phase);
    }
    // A count rather than a flag: if a callback triggers another event, the inner dispatch only
    // goes from 2 to 1, and the queued edits wait for the outer one.
    if (--dispatching_ == 0)
        applyChanges();
}

void TouchDispatcher::touchesBegan(const std::vector<Touch*>& touches) { dispatch(touches, Phase::Began); }

void TouchDispatcher::touchesMoved(const std::vector<Touch*>& touches) { dispatch(touches, Phase::Moved); }

void TouchDispatcher::touchesEnded(const std::vector<Touch*>& touches) { dispatch(touches, Phase::Ended); }

void TouchDispatcher::touchesCancelled(const std::vector<Touch*>& touches) { dispatch(touches, Phase::Cancelled); }

void TouchDispatcher::moveFinger(int id, const Point& location, Phase phase)
{
    RefPtr<Touch> touch;
    if (phase == Phase::Began) {
        touch = Touch::create(id, location);
        fingers_[id] = touch;
    } else {
        // A move or end for an id that has no touchBegan on record is ignored.
        auto it = fingers_.find(id);
        if (it == fingers_.end())
            return;
        touch = it->second;
        touch->setLocation(location);
        // The finger leaves the table before delivery, so a callback may begin the same id anew;
        // the local reference keeps this Touch alive until dispatch returns.
        if (phase != Phase::Moved)
            fingers_.erase(it);
    }
    dispatch({touch.get()}, phase);
}

void TouchDispatcher::touchBegan(int id, const Point& location) { moveFinger(id, location, Phase::Began); }

void TouchDispatcher::touchMoved(int id, const Point& location) { moveFinger(id, location, Phase::Moved); }

void TouchDispatcher::touchEnded(int id, const Point& location) { moveFinger(id, location, Phase::Ended); }

void TouchDispatcher::touchCancelled(int id, const Point& location) { moveFinger(id, location, Phase::Cancelled); }

} // namespace engine
