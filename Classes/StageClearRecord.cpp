// The clear booked in one change, so a stop can never leave a stage marked cleared without its score, a score
// without the points it earned, or the points without the score that stops them being paid twice.
#include "Classes/StageClearRecord.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "Classes/ClearItem.h"
#include "Classes/LifeClock.h"
#include "Classes/Progress.h"
#include "Classes/StageInfo.h"
#include "Classes/Util.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

StageClearRecord::Outcome StageClearRecord::store(const StageInfo& stage, int stageNo, int score)
{
    int world = stage.getWorldNo(), area = stage.getAreaNo(), no = stage.getStageNo();
    Progress::settle();
    int best = Util::getUserScore(world, area, no);
    engine::log("current score => %d", best);
    engine::log("now score => %d", score);
    Outcome outcome;
    Progress change;
    outcome.highScore = score > best;
    if (outcome.highScore)
        change.addBestScore(world, area, no, score);
    // First-clear points go with the first stored score: a stage that holds a score is never paid again.
    outcome.firstClearPaid = best == 0 && outcome.highScore;
    if (outcome.firstClearPaid) {
        int64_t balance = std::max(Util::getPoint(), 0);
        change.setInt("point", static_cast<int>(std::min<int64_t>(balance + stage.getBonusPoint(), INT_MAX)));
    }
    outcome.clearItemNew = Util::getClearItemInfoByStageNo(world, area, no) && !Util::isUserClearItem(world, area, no);
    if (outcome.clearItemNew)
        change.addClearItem(world, area, no);
    // Replaying an old stage must not close any: the mark only moves up.
    if (engine::UserDefault::getInstance()->getIntegerForKey("clear_stage", 0) < stageNo)
        change.setInt("clear_stage", stageNo);
    // The life taken at the start comes back.
    int life = Util::getLife();
    if (life < LifeClock::kMaxLife)
        change.setInt("life", std::max(life, 0) + 1);
    if (!change.commit()) {
        engine::log("the clear of stage %d was not stored", stageNo);
        return Outcome{};
    }
    outcome.stored = true;
    return outcome;
}
