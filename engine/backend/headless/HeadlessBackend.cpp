// The headless backend.
#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/Director.h"
#include "engine/TouchDispatcher.h"

#include <algorithm>

namespace engine {

// Touches wait in a deque sorted by time until the director calls the input pump installed here,
// which hands the due ones to the touch dispatcher. `run` only drives the director, so delivery
// happens inside its frames. The pump holds a plain `this`, which is why the destructor takes it
// out again.
HeadlessBackend::HeadlessBackend(const Size& windowPixels)
{
    Director* d = Director::getInstance();
    d->setFrameSize(windowPixels);
    d->setRenderer(nullptr);
    d->setInputPump([this] { deliverDueEvents(); });
}

HeadlessBackend::~HeadlessBackend() { Director::getInstance()->setInputPump(nullptr); }

void HeadlessBackend::queueTouch(double time, Phase phase, int id, const Point& location)
{
    TouchEvent e{time, phase, id, location};
    // upper_bound lands after events of equal time, so a tap with hold 0 still has its Began ahead
    // of its Ended.
    auto pos = std::upper_bound(events_.begin(), events_.end(), time,
                                [](double t, const TouchEvent& ev) { return t < ev.time; });
    events_.insert(pos, e);
}

void HeadlessBackend::queueTap(double time, const Point& location, double hold)
{
    queueTouch(time, Phase::Began, 1, location);
    queueTouch(time + hold, Phase::Ended, 1, location);
}

void HeadlessBackend::run(double seconds, double step) { Director::getInstance()->runFor(seconds, step); }

void HeadlessBackend::deliverDueEvents()
{
    // The frame about to run starts at the director's current time.
    double now = Director::getInstance()->getTotalTime() + 1e-9;
    TouchDispatcher* dispatcher = TouchDispatcher::getInstance();
    // The 1e-9 margin absorbs rounding: an event at 0.5 is due when the total time reads
    // 0.4999999999, not one frame later.
    while (!events_.empty() && events_.front().time <= now) {
        // Copied and popped before dispatch, so a handler that queues another touch cannot disturb
        // the event being delivered.
        TouchEvent e = events_.front();
        events_.pop_front();
        switch (e.phase) {
        case Phase::Began:
            dispatcher->touchBegan(e.id, e.location);
            break;
        case Phase::Moved:
            dispatcher->touchMoved(e.id, e.location);
            break;
        case Phase::Ended:
            dispatcher->touchEnded(e.id, e.location);
            break;
        case Phase::Cancelled:
            dispatcher->touchCancelled(e.id, e.location);
            break;
        }
    }
}

} // namespace engine
