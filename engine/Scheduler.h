// Timers per target: repeating callbacks with an interval, one-shot delays, pause and resume per target.
#pragma once

#include "engine/Ref.h"
#include "engine/Selectors.h"

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = UINT_MAX - 1;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls target->*sel every `interval` seconds (0 = every frame), `repeat` more times after the first
    // (kRepeatForever for no end), the first call `delay` seconds from now. Scheduling a callback that is
    // already scheduled only changes its interval. The target is retained while it has timers.
    void schedule(SEL_SCHEDULE sel, Ref* target, float interval, unsigned repeat = kRepeatForever, float delay = 0,
                  bool paused = false);
    // The same for a function, told apart from the target's other timers by `key`.
    void schedule(std::function<void(float)> fn, Ref* target, const std::string& key, float interval,
                  unsigned repeat = kRepeatForever, float delay = 0, bool paused = false);
    // Stops one timer; unknown timers are ignored.
    void unschedule(SEL_SCHEDULE sel, Ref* target);
    void unschedule(const std::string& key, Ref* target);
    // Stops every timer of the target and releases it.
    void unscheduleAllForTarget(Ref* target);
    // Stops every timer of every target.
    void unscheduleAll();
    // Whether the timer is scheduled (and not yet finished).
    bool isScheduled(SEL_SCHEDULE sel, Ref* target) const;
    bool isScheduled(const std::string& key, Ref* target) const;

    // Freezes the target's timers (they keep their elapsed time) until resumeTarget. `paused` in schedule
    // applies to a target that has no timers yet; Node passes its own pause state.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    // Whether the target's timers are paused (false for a target without timers).
    bool isTargetPaused(Ref* target) const;

    // Multiplies the time every timer sees (1 = real time).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Advances every timer by dt seconds, calling those that are due.
    void update(float dt);
    // Seconds until the first running timer falls due: 0 with a per-frame timer, infinity with none. A loop
    // with nothing else to do may sleep that long and then advance by the whole time in one update.
    double getTimeUntilNextTimer() const;

private:
    struct Timer;
    struct TargetEntry;

    TargetEntry& entryFor(Ref* target, bool paused);
    TargetEntry* findEntry(Ref* target) const;
    Timer* findTimer(TargetEntry& entry, SEL_SCHEDULE sel, const std::string& key);
    void addTimer(Ref* target, Timer&& timer, bool paused);
    void runTimer(TargetEntry& entry, size_t index, float dt);
    void sweep();

    std::vector<std::unique_ptr<TargetEntry>> entries_;
    std::unordered_map<Ref*, TargetEntry*> byTarget_;
    float timeScale_ = 1;
    bool updating_ = false;
    bool needsSweep_ = false;
};

} // namespace engine
