// Life recovery on the story map and in the puzzle's out-of-lives popup.
#include "Classes/LifeClock.h"

#include <algorithm>
#include <cstdio>

#include "Classes/Progress.h"
#include "Classes/Util.h"
#include "engine/Log.h"

// Life recovery is worked out by functions that depend only on the lives, the period start and the
// current time they are given. The run functions feed them the stored values and write back what
// the tick changed. Both rules rest on remainTime, where zero or less means a period has
// completed.
int LifeClock::remainTime(int64_t lastUpdateTime, int64_t now)
{
    return static_cast<int>(lastUpdateTime + kLifeAddTime - now);
}

std::string LifeClock::formatRemain(int seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

int64_t LifeClock::periodStart(int64_t lastUpdateTime, int64_t now) { return std::min(lastUpdateTime, now); }

LifeClock::MapTick LifeClock::mapTick(int life, int64_t lastUpdateTime, int64_t now)
{
    lastUpdateTime = periodStart(lastUpdateTime, now);
    MapTick tick;
    tick.life = life;
    tick.lastUpdateTime = lastUpdateTime;
    if (life >= kMaxLife) {
        // While full the clock stands at now, so a new period starts only when a life is spent.
        tick.lastUpdateTime = now;
        return tick;
    }
    tick.remain = remainTime(lastUpdateTime, now);
    if (tick.remain > 0) {
        tick.timerText = formatRemain(tick.remain);
        return tick;
    }
    int overdue = -tick.remain;
    tick.periodsElapsed = overdue / kLifeAddTime;
    tick.life = std::min(life + tick.periodsElapsed + 1, kMaxLife);
    tick.lifeGained = true;
    tick.lastUpdateTime = tick.life >= kMaxLife ? now : now - overdue % kLifeAddTime;
    tick.timerText = tick.life >= kMaxLife ? "MAX" : formatRemain(remainTime(tick.lastUpdateTime, now));
    return tick;
}

LifeClock::PopupTick LifeClock::popupTick(int life, int64_t lastUpdateTime, int64_t now)
{
    lastUpdateTime = periodStart(lastUpdateTime, now);
    PopupTick tick;
    tick.life = life;
    tick.lastUpdateTime = lastUpdateTime;
    if (life >= 1) {
        tick.step = PopupTick::Step::HandOver;
        return tick;
    }
    int remain = remainTime(lastUpdateTime, now);
    if (remain > 0) {
        tick.timerText = formatRemain(remain);
        return tick;
    }
    tick.step = PopupTick::Step::LifeBack;
    tick.life = life + 1;
    tick.lastUpdateTime = now;
    return tick;
}

LifeClock::MapTick LifeClock::runMapTick()
{
    int64_t last = Util::getLastUpdateTime();
    MapTick tick = mapTick(Util::getLife(), last, Util::getSystemCurrentTimeSec());
    if (!tick.lifeGained && tick.lastUpdateTime == last)
        return tick;
    // Lives and their clock in one change: a life credited twice or a period lost is never stored.
    Progress change;
    if (tick.lifeGained)
        change.setInt("life", tick.life);
    change.setInt("last_update_time", static_cast<int>(tick.lastUpdateTime));
    if (!change.commit()) {
        // Shown as stored, so the count on screen never runs ahead of the files.
        MapTick stored;
        stored.life = Util::getLife();
        stored.lastUpdateTime = last;
        stored.remain = tick.remain;
        stored.timerText = stored.life >= kMaxLife ? "" : formatRemain(std::max(tick.remain, 0));
        return stored;
    }
    if (tick.lifeGained)
        engine::log("remain:%d - LIFE_ADD_TIME:%d = add_life:%d", tick.remain, kLifeAddTime, tick.periodsElapsed);
    return tick;
}

LifeClock::PopupTick LifeClock::runPopupTick()
{
    int64_t last = Util::getLastUpdateTime();
    PopupTick tick = popupTick(Util::getLife(), last, Util::getSystemCurrentTimeSec());
    if (tick.step == PopupTick::Step::Countdown && tick.lastUpdateTime == last)
        return tick;
    Progress change;
    change.setInt("last_update_time", static_cast<int>(tick.lastUpdateTime));
    if (tick.step == PopupTick::Step::LifeBack)
        change.setInt("life", tick.life);
    if (tick.step != PopupTick::Step::HandOver && !change.commit()) {
        tick.step = PopupTick::Step::Countdown;
        tick.life = Util::getLife();
    }
    return tick;
}

bool LifeClock::spendStartLife()
{
    int life = Util::getLife();
    if (life < 1)
        return true;
    Progress change;
    change.setInt("life", life - 1);
    // The first life spent from full starts its recovery period now, in the same change.
    if (life >= kMaxLife)
        change.setInt("last_update_time", static_cast<int>(Util::getSystemCurrentTimeSec()));
    return change.commit();
}
