// Stored settings and counters: points, lives and their clock, first-time flags, progress marks, the user number.
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "Classes/StageInfo.h"
#include "Classes/Util.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace {

// Two days between review requests.
const int kReviewInterval = 172800;
// The review request is offered only from this cleared stage on.
const int kReviewFirstStage = 14;

// Held in memory only, unlike the stored settings below, so it is false again each time the
// program starts.
bool showStoryMap = false;

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

int readInt(const char* key, int def = 0) { return store()->getIntegerForKey(key, def); }

// Progress counters are kept in memory only as stored: a failed write leaves the old value.
bool writeCounter(const char* key, int value) { return store()->commit({{key, engine::UserDefault::textOf(value)}}); }

bool readBool(const char* key, bool def = false) { return store()->getBoolForKey(key, def); }

void writeBool(const char* key, bool value)
{
    store()->setBoolForKey(key, value);
    store()->flush();
}

std::string hex(unsigned value)
{
    // A 32-bit value needs at most eight hex digits and the closing zero, so 16 bytes leave room
    // to spare.
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

int now() { return static_cast<int>(Util::getSystemCurrentTimeSec()); }

} // namespace

int Util::getPoint() { return readInt("point"); }

bool Util::setPoint(int point) { return writeCounter("point", std::max(point, 0)); }

int Util::getLife() { return readInt("life"); }

bool Util::setLife(int life) { return writeCounter("life", std::max(life, 0)); }

bool Util::setLastUpdateTime(int seconds) { return writeCounter("last_update_time", seconds); }

// This getter can write. A stored time of 0 or less means the life clock has not started, so the
// first call starts it now and later calls return that same moment.
int Util::getLastUpdateTime()
{
    int last = readInt("last_update_time");
    if (last > 0)
        return last;
    last = now();
    setLastUpdateTime(last);
    return last;
}

int Util::getRemainTime() { return getLastUpdateTime() + 1800 - now(); }

bool Util::isSound() { return readBool("sound", true); }

void Util::setSound(bool on) { writeBool("sound", on); }

// A missing key reads as false, so each of these six checks is true for a new player until the
// matching setter below stores true.
bool Util::isFirstOriStage() { return !readBool("ori"); }
bool Util::isFirstDelpigStage() { return !readBool("delpig"); }
bool Util::isFirstUnchiStage() { return !readBool("unchi"); }
bool Util::isFirstInflStage() { return !readBool("infl"); }
bool Util::isFirstFenceStage() { return !readBool("fence"); }
bool Util::isFirstOldpigStage() { return !readBool("oldpig"); }
void Util::setOriStage() { writeBool("ori", true); }
void Util::setDelpigStage() { writeBool("delpig", true); }
void Util::setUnchiStage() { writeBool("unchi", true); }
void Util::setInflStage() { writeBool("infl", true); }
void Util::setFenceStage() { writeBool("fence", true); }
void Util::setOldpigStage() { writeBool("oldpig", true); }

int Util::getClearStageNo() { return readInt("clear_stage"); }

bool Util::isFirstAreaClear()
{
    // The first stage of the second area (Aomori) tells how many stages the first area has.
    engine::RefPtr<StageInfo> aomori = getStageInfo(1, 2, 1);
    int aomoriNo = aomori ? aomori->getNo() : 0;
    int cleared = getClearStageNo();
    engine::log("clear stage = %d , aomori = %d", cleared, aomoriNo);
    // Clearing the stage just before the second area is enough: if that area began at number 7,
    // stage 6 would do. Without the test for 0, a failed lookup would count as cleared for
    // everybody.
    return aomoriNo > 0 && cleared >= aomoriNo - 1;
}

bool Util::isReviewShow()
{
    if (getClearStageNo() < kReviewFirstStage)
        return false;
    int last = readInt("review_last_time");
    int current = now();
    if (last > 0) {
        engine::log("diff=>%d, 2daysec=>%d", current - last, kReviewInterval);
        if (current - last < kReviewInterval)
            return false;
    }
    writeCounter("review_last_time", current);
    return true;
}

void Util::setPigletDate()
{
    int64_t current = getSystemCurrentTimeSec();
    std::time_t t = static_cast<std::time_t>(current);
    std::tm local{};
    localtime_r(&t, &local);
    store()->setIntegersForKeys(
        {{"piglet_last_date", static_cast<int>(current)}, {"piglet_last_zone", static_cast<int>(local.tm_gmtoff)}});
}

bool Util::isPigletCheck()
{
    int last = readInt("piglet_last_date");
    if (!isOneDayCourse(last))
        return false;
    // The day is read again in the zone it was played in, so moving the device to another zone opens no
    // second game on the same day.
    if (last == 0 || !store()->hasKey("piglet_last_zone"))
        return true;
    int64_t zone = readInt("piglet_last_zone");
    // Integer division rounds toward zero, so a negative remainder takes one more day off to round
    // down. In zone 32400, time 50000 falls on day 0 and time 54000 on day 1.
    auto day = [zone](int64_t t) { return (t + zone) / 86400 - ((t + zone) % 86400 < 0 ? 1 : 0); };
    return day(last) != day(now());
}

std::string Util::getUserID()
{
    int uno = readInt("uno");
    engine::log("%d", uno);
    // The number is counted down from 1000000000 before it is turned into hex, so user number 0
    // gives "3b9aca00" and 1 gives "3b9ac9ff". getUserID2 writes the same number directly.
    return hex(static_cast<unsigned>(1000000000 - uno));
}

std::string Util::getUserID2() { return hex(static_cast<unsigned>(readInt("uno"))); }

void Util::setShowStoryMap(bool showing) { showStoryMap = showing; }

bool Util::isShowStoryMap() { return showStoryMap; }
