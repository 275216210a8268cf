// The headless backend: no window, fixed steps of virtual time as fast as the CPU allows, and touches
// queued at game times (scripts and tests) fed to the dispatcher at the start of the frame they fall in.
#pragma once

#include "engine/Geometry.h"

#include <cstddef>
#include <deque>

namespace engine {

class HeadlessBackend {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct TouchEvent {
        double time; // game seconds since the director started
        Phase phase;
        int id;
        Point location; // design points
    };

    // Takes over the director's input pump and sets the window size in pixels.
    explicit HeadlessBackend(const Size& windowPixels = Size(640, 960));
    ~HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // Queues a touch event; events are delivered in time order (ties in the order queued).
    void queueTouch(double time, Phase phase, int id, const Point& location);
    // A whole tap: down and up at the same place, `hold` seconds apart.
    void queueTap(double time, const Point& location, double hold = 0.05);
    // Runs `seconds` of game time in steps of `step`; stops early when the director ends.
    void run(double seconds, double step = 1.0 / 60);
    // Events not yet delivered.
    size_t pendingEvents() const { return events_.size(); }

private:
    void deliverDueEvents();

    std::deque<TouchEvent> events_;
};

} // namespace engine
