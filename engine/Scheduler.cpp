// Timers per target. Callbacks may schedule and unschedule anything, themselves included: removed timers
// are flagged during an update and swept afterwards, so an update never reallocates under its own feet.
#include "engine/Scheduler.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
// Frame steps of 1/60 s never sum exactly to an interval; this keeps a 1 s timer on frame 60.
constexpr double kTimeSlack = 1e-6;
} // namespace

// One scheduled callback. Either sel is set, or sel is null and the timer is known by key and
// calls fn; runTimer and matches both branch on that.
struct Scheduler::Timer {
    SEL_SCHEDULE sel = nullptr;
    std::string key;
    // Shared so a running callback can be held without copying the function (no allocation per call).
    std::shared_ptr<const std::function<void(float)>> fn;
    double interval = 0;
    double delay = 0;
    double elapsed = 0;
    // Calls wanted after the first one, so 0 means a single call and kRepeatForever is never
    // counted down.
    unsigned repeat = kRepeatForever;
    unsigned timesRun = 0;
    bool waitingForDelay = false;
    // Set instead of erasing, so indexes into the timers stay valid while update walks them; sweep
    // does the erasing.
    bool removed = false;

    // A flagged timer matches nothing, so a callback can be scheduled afresh in the same update
    // that stopped it. Key lookups pass a null selector, which no selector timer equals.
    bool matches(SEL_SCHEDULE s, const std::string& k) const { return !removed && (sel ? sel == s : key == k); }
};

// All timers of one target. The RefPtr keeps the target alive for as long as the entry exists,
// which also keeps the raw pointer used as key in byTarget_ valid.
struct Scheduler::TargetEntry {
    RefPtr<Ref> target;
    std::vector<Timer> timers;
    bool paused = false;
    bool removed = false;
};

Scheduler::Scheduler() = default;
// Defined here because destroying the entries needs the complete TargetEntry type, which the
// header only declares.
Scheduler::~Scheduler() = default;

Scheduler::TargetEntry* Scheduler::findEntry(Ref* target) const
{
    auto it = byTarget_.find(target);
    return it == byTarget_.end() || it->second->removed ? nullptr : it->second;
}

// The paused argument counts only when the entry is created or revived; an entry already in use
// keeps its own pause state.
Scheduler::TargetEntry& Scheduler::entryFor(Ref* target, bool paused)
{
    if (TargetEntry* entry = findEntry(target))
        return *entry;
    auto it = byTarget_.find(target);
    if (it != byTarget_.end()) {
        // Flagged for removal in this update but wanted again: revive it in place.
        it->second->removed = false;
        it->second->paused = paused;
        return *it->second;
    }
    auto entry = std::make_unique<TargetEntry>();
    entry->target = target;
    entry->paused = paused;
    TargetEntry* raw = entry.get();
    // Entries live behind unique_ptr, so the raw pointers in byTarget_ and the reference held by
    // update survive growth of this vector.
    entries_.push_back(std::move(entry));
    byTarget_[target] = raw;
    return *raw;
}

Scheduler::Timer* Scheduler::findTimer(TargetEntry& entry, SEL_SCHEDULE sel, const std::string& key)
{
    for (Timer& t : entry.timers)
        if (t.matches(sel, key))
            return &t;
    return nullptr;
}

void Scheduler::addTimer(Ref* target, Timer&& timer, bool paused)
{
    if (!target)
        return;
    TargetEntry& entry = entryFor(target, paused);
    if (Timer* existing = findTimer(entry, timer.sel, timer.key)) {
        // Only the interval changes. Elapsed time, remaining repeats, delay and, for a keyed
        // timer, the old function all stay, so an elapsed time already past a shorter interval
        // fires on the next update.
        existing->interval = timer.interval;
        return;
    }
    entry.timers.push_back(std::move(timer));
}

void Scheduler::schedule(SEL_SCHEDULE sel, Ref* target, float interval, unsigned repeat, float delay, bool paused)
{
    Timer t;
    t.sel = sel;
    t.interval = std::max(0.0f, interval);
    t.repeat = repeat;
    t.delay = delay;
    // Without a positive delay the first call comes after one full interval. With interval 2 and
    // delay 5 the calls fall at about 5, 7 and 9 seconds; with delay 0 at 2, 4 and 6.
    t.waitingForDelay = delay > 0;
    addTimer(target, std::move(t), paused);
}

void Scheduler::schedule(std::function<void(float)> fn, Ref* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused)
{
    Timer t;
    t.key = key;
    t.fn = std::make_shared<const std::function<void(float)>>(std::move(fn));
    t.interval = std::max(0.0f, interval);
    t.repeat = repeat;
    t.delay = delay;
    t.waitingForDelay = delay > 0;
    addTimer(target, std::move(t), paused);
}

void Scheduler::unschedule(SEL_SCHEDULE sel, Ref* target)
{
    TargetEntry* entry = findEntry(target);
    if (!entry)
        return;
    if (Timer* t = findTimer(*entry, sel, {})) {
        t->removed = true;
        needsSweep_ = true;
    }
    // During an update the flag alone stops further calls, and update sweeps at its end. Outside
    // one the timer goes now, and the target is released if it was the last.
    if (!updating_)
        sweep();
}

void Scheduler::unschedule(const std::string& key, Ref* target)
{
    TargetEntry* entry = findEntry(target);
    if (!entry)
        return;
    if (Timer* t = findTimer(*entry, nullptr, key)) {
        t->removed = true;
        needsSweep_ = true;
    }
    if (!updating_)
        sweep();
}

void Scheduler::unscheduleAllForTarget(Ref* target)
{
    TargetEntry* entry = findEntry(target);
    if (!entry)
        return;
    // The entry itself stays in place until the sweep finds it empty, so a timer added before then
    // joins it and keeps the target held.
    for (Timer& t : entry->timers)
        t.removed = true;
    needsSweep_ = true;
    if (!updating_)
        sweep();
}

void Scheduler::unscheduleAll()
{
    for (auto& entry : entries_)
        for (Timer& t : entry->timers)
            t.removed = true;
    needsSweep_ = true;
    if (!updating_)
        sweep();
}

bool Scheduler::isScheduled(SEL_SCHEDULE sel, Ref* target) const
{
    TargetEntry* entry = findEntry(target);
    return entry &&
        std::any_of(entry->timers.begin(), entry->timers.end(), [&](const Timer& t) { return t.matches(sel, {}); });
}

bool Scheduler::isScheduled(const std::string& key, Ref* target) const
{
    TargetEntry* entry = findEntry(target);
    return entry && std::any_of(entry->timers.begin(), entry->timers.end(), [&](const Timer& t) {
               return t.matches(nullptr, key);
           });
}

void Scheduler::pauseTarget(Ref* target)
{
    // A target without timers has no entry to mark, so pausing it is not remembered for timers
    // scheduled later.
    if (TargetEntry* entry = findEntry(target))
        entry->paused = true;
}

void Scheduler::resumeTarget(Ref* target)
{
    if (TargetEntry* entry = findEntry(target))
        entry->paused = false;
}

bool Scheduler::isTargetPaused(Ref* target) const
{
    TargetEntry* entry = findEntry(target);
    return entry && entry->paused;
}

// Adds the time step to one timer and calls it at most once, however many intervals have passed.
// With interval 1 and 2.5 seconds elapsed, the callback runs once and is told 2.5; nothing carries
// over to the next round.
void Scheduler::runTimer(TargetEntry& entry, size_t index, float dt)
{
    Timer& t = entry.timers[index];
    t.elapsed += dt;
    double due = t.waitingForDelay ? t.delay : t.interval;
    if (t.elapsed + kTimeSlack < due)
        return;
    float reported = static_cast<float>(t.elapsed);
    t.elapsed = 0;
    t.waitingForDelay = false;
    // Tested before timesRun is raised: with repeat 2 the calls see 0, 1 and 2, and the third is
    // the last.
    bool last = t.repeat != kRepeatForever && t.timesRun >= t.repeat;
    ++t.timesRun;
    if (last) {
        // Flagged before the call, so the callback already finds itself unscheduled and may
        // schedule itself again as a new timer.
        t.removed = true;
        needsSweep_ = true;
    }
    // The callback may add timers to this entry, so `t` is not touched after the call.
    if (t.sel) {
        SEL_SCHEDULE sel = t.sel;
        (entry.target.get()->*sel)(reported);
    } else {
        // Held so a callback that unschedules its own key cannot destroy the function it runs in.
        auto fn = t.fn;
        (*fn)(reported);
    }
}

void Scheduler::update(float dt)
{
    dt *= timeScale_;
    updating_ = true;
    // New targets and timers added by callbacks wait for the next update.
    size_t entryCount = entries_.size();
    for (size_t e = 0; e < entryCount; ++e) {
        TargetEntry& entry = *entries_[e];
        RefPtr<Ref> keepAlive = entry.target;
        // Fixed before the loop so that timers appended by callbacks are not reached; nothing is
        // erased meanwhile, so each index stays in range.
        size_t timerCount = entry.timers.size();
        for (size_t i = 0; i < timerCount; ++i) {
            // Checked again before each timer, because a callback may have paused its own target.
            if (entry.removed || entry.paused)
                break;
            if (!entry.timers[i].removed)
                runTimer(entry, i, dt);
        }
    }
    // Cleared before the sweep, since destructors that run as targets are released may unschedule
    // other timers, which must then be swept at once.
    updating_ = false;
    sweep();
}

double Scheduler::getTimeUntilNextTimer() const
{
    double soonest = std::numeric_limits<double>::infinity();
    // Time that stands still brings no timer due, and the division below needs a scale above zero.
    if (timeScale_ <= 0)
        return soonest;
    for (const auto& entry : entries_) {
        if (entry->removed || entry->paused)
            continue;
        for (const Timer& t : entry->timers) {
            if (t.removed)
                continue;
            double due = t.waitingForDelay ? t.delay : t.interval;
            // Timers count scaled time, so the rest is converted back to real seconds: interval 2
            // with 0.5 elapsed at scale 0.5 gives 1.5 / 0.5 = 3. An overdue timer counts as 0.
            soonest = std::min(soonest, std::max(0.0, due - t.elapsed) / timeScale_);
        }
    }
    return soonest;
}

void Scheduler::sweep()
{
    if (!needsSweep_)
        return;
    needsSweep_ = false;
    // Holds the dropped targets until the function returns, when both containers are consistent
    // again.
    std::vector<RefPtr<Ref>> released;
    for (auto& entry : entries_) {
        auto& timers = entry->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(), [](const Timer& t) { return t.removed; }),
                     timers.end());
        if (timers.empty())
            entry->removed = true;
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        if ((*it)->removed) {
            // Must come before the move below, which leaves the entry's target null.
            byTarget_.erase((*it)->target.get());
            // Released after the bookkeeping, because a destructor may unschedule again.
            released.push_back(std::move((*it)->target));
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
