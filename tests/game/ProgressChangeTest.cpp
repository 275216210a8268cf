// One change of the player's state across the store and app.db: all of it or none of it, whichever file refuses,
// and a change a stop interrupted is finished once at the next start.
#include <gtest/gtest.h>

#include "Classes/Progress.h"
#include "Classes/SaveNotice.h"
#include "Classes/StageClearRecord.h"
#include "Classes/StageInfo.h"
#include "Classes/Util.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "tests/game/GameDataFixture.h"
#include "tests/game/StageRow.h"

namespace {

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

// Installed as the FileUtils write hook, its false makes the store's save fail while app.db stays
// able to take its rows.
bool refuseEveryWrite(const char*, const std::string&) { return false; }

class ProgressChange : public GameDataFixture {
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(createUserTables());
        store()->setIntegersForKeys({{"point", 100}, {"clear_stage", 1}});
        // The number is a change, not a total: a later call with -1 brings the sum from 2 to 1.
        Util::setUserItem(3, 2);
        // The notice is kept outside the fixture, so a failure told in one test would otherwise
        // still count as told in the next.
        SaveNotice::clear();
    }
    void TearDown() override
    {
        // The hook belongs to FileUtils and not to the fixture; left in place it would refuse the
        // writes of later tests.
        engine::FileUtils::setWriteHook(nullptr);
        GameDataFixture::TearDown();
    }
    // The stage-end change of stage 2 with a score of 700 and 40 points.
    static Progress stageTwoCleared()
    {
        // Nothing is written while the change is being put together; that waits for commit(). The
        // points are the new total, 100 + 40 = 140.
        Progress change;
        change.setInt("point", 140).setInt("clear_stage", 2).addBestScore(1, 1, 2, 700).addClearItem(1, 1, 2);
        return change;
    }
    // Acts as a restart for the store: going to another file and back makes it read
    // UserDefault.txt again, so a value that was in memory only does not survive.
    engine::UserDefault* reload()
    {
        engine::UserDefault::setPath(writable + "other.txt");
        engine::UserDefault::setPath(writable + "UserDefault.txt");
        return store();
    }
    void expectBefore(const char* why)
    {
        EXPECT_EQ(store()->getIntegerForKey("point"), 100) << why;
        EXPECT_EQ(store()->getIntegerForKey("clear_stage"), 1) << why;
        EXPECT_EQ(Util::getUserScore(1, 1, 2), 0) << why;
        EXPECT_FALSE(Util::isUserClearItem(1, 1, 2)) << why;
    }
    // The pending record must be gone as well, since a finished change has nothing left for the
    // next start.
    void expectAfter(const char* why)
    {
        EXPECT_EQ(store()->getIntegerForKey("point"), 140) << why;
        EXPECT_EQ(store()->getIntegerForKey("clear_stage"), 2) << why;
        EXPECT_EQ(Util::getUserScore(1, 1, 2), 700) << why;
        EXPECT_TRUE(Util::isUserClearItem(1, 1, 2)) << why;
        EXPECT_FALSE(store()->hasKey("pending_change")) << why;
    }
};

TEST_F(ProgressChange, CommitReachesBothFiles)
{
    EXPECT_TRUE(stageTwoCleared().commit());
    expectAfter("in memory");
    reload();
    expectAfter("after a restart");
    EXPECT_FALSE(SaveNotice::isTold());
}

TEST_F(ProgressChange, RefusedByAppDbLeavesBothFilesAndMemoryAsBefore)
{
    // Only the clear mark is refused. The score goes to another table that would accept it, so a
    // score found afterwards would show a change that went in by half.
    ASSERT_NO_FATAL_FAILURE(
        execUser("CREATE TRIGGER refuse BEFORE INSERT ON user_clear_item BEGIN SELECT RAISE(ABORT, 'full'); END;"));
    // Compared with the count at this point, so notices shown by earlier tests do not matter.
    int shown = SaveNotice::shownCount();
    EXPECT_FALSE(stageTwoCleared().commit());
    expectBefore("in memory");
    // A record left behind would let settle() bring in, at the next start, a change that was
    // reported as failed.
    EXPECT_FALSE(store()->hasKey("pending_change"));
    reload();
    expectBefore("after a restart");
    EXPECT_TRUE(SaveNotice::isTold());
    EXPECT_FALSE(stageTwoCleared().commit());
    EXPECT_EQ(SaveNotice::shownCount(), shown + 1) << "told once, not at every failed save";
}

TEST_F(ProgressChange, RefusedByTheStoreLeavesBothFilesAndMemoryAsBefore)
{
    engine::FileUtils::setWriteHook(refuseEveryWrite);
    EXPECT_FALSE(stageTwoCleared().commit());
    engine::FileUtils::setWriteHook(nullptr);
    expectBefore("in memory");
    reload();
    expectBefore("after a restart");
    EXPECT_TRUE(SaveNotice::isTold());
    EXPECT_TRUE(Progress().setInt("point", 5).commit());
    EXPECT_FALSE(SaveNotice::isTold()) << "a save that works ends the failure";
}

// The states a stop between the files can leave: the store took the change, app.db did or did not.
TEST_F(ProgressChange, StopBetweenTheFilesIsFinishedOnceAtTheNextStart)
{
    struct {
        int tn;
        bool rowsAlreadyIn;
    } cases[] = {{1, false}, {2, true}};
    for (const auto& c : cases) {
        // The second case must not find the rows the first one settled.
        ASSERT_NO_FATAL_FAILURE(
            execUser("DELETE FROM user_score; DELETE FROM user_clear_item; DELETE FROM user_item;"));
        ASSERT_TRUE(Util::setUserItem(3, 2));
        // The store side of the change is in and the record names the rows still due. The "s"
        // entry gives item 3 a final stock of 1, not a difference: from 2 it takes one away, and
        // where the stock is already 1 it changes nothing.
        store()->commit(
            {{"point", "140"}, {"clear_stage", "2"}, {"pending_change", "b 1 1 2 700;c 1 1 2 0;s 3 1 0 0;"}});
        if (c.rowsAlreadyIn) {
            ASSERT_TRUE(Util::setUserScore(1, 1, 2, 700));
            ASSERT_TRUE(Util::setUserClearItem(1, 1, 2, true));
            ASSERT_TRUE(Util::setUserItem(3, -1));
        }
        reload();
        EXPECT_TRUE(Progress::settle()) << c.tn;
        // A second call finds no record and still reports success, without taking another item.
        EXPECT_TRUE(Progress::settle()) << c.tn;
        expectAfter("settled");
        EXPECT_EQ(Util::getUserItemSum(3), 1) << c.tn;
        // One row even where the mark was there before settling: finishing must not add a second
        // one.
        EXPECT_EQ(queryInt(writable + "app.db", "SELECT count(*) FROM user_clear_item"), 1) << c.tn;
        EXPECT_EQ(queryInt(writable + "app.db", "SELECT count(*) FROM user_score"), 1) << c.tn;
    }
}

TEST_F(ProgressChange, ChangeIsRefusedWhileAnEarlierOneCannotBeFinished)
{
    // Settling this record needs user_item, so dropping that table keeps it pending.
    store()->commit({{"pending_change", "s 3 7 0 0;"}});
    ASSERT_NO_FATAL_FAILURE(execUser("DROP TABLE user_item"));
    // The stock lives in app.db, so this change has to wait for the earlier one. Its points are
    // held back with it, although the store alone could have taken them.
    EXPECT_FALSE(Progress().setInt("point", 1).setStock(4, 1).commit());
    EXPECT_EQ(store()->getIntegerForKey("point"), 100);
    EXPECT_TRUE(Progress().setInt("life", 3).commit()) << "a change of the store alone does not wait";
    EXPECT_TRUE(store()->hasKey("pending_change"));
}

TEST_F(ProgressChange, UnreadablePendingRecordIsDropped)
{
    // An unknown letter, too few numbers, and a complete entry with text after it. The last would
    // set the stock to 1 if its readable part were used, so a sum of 2 shows that it was dropped
    // whole.
    for (const char* record : {"x 1 2 3 4;", "b 1 1;", "s 3 1 0 0 junk;"}) {
        store()->commit({{"pending_change", record}});
        // Dropping counts as settled; otherwise a record nobody can read would hold up each later
        // change of app.db.
        EXPECT_TRUE(Progress::settle()) << record;
        EXPECT_FALSE(store()->hasKey("pending_change")) << record;
        EXPECT_EQ(Util::getUserItemSum(3), 2) << record;
    }
}

// A best score is a floor: finishing an old record never lowers a better score stored since.
TEST_F(ProgressChange, BestScoreIsNeverLowered)
{
    ASSERT_TRUE(Util::setUserScore(1, 1, 2, 900));
    // Keeping the better score is no failure: commit() still reports success.
    EXPECT_TRUE(Progress().addBestScore(1, 1, 2, 700).commit());
    EXPECT_EQ(Util::getUserScore(1, 1, 2), 900);
}

class StageClear : public ProgressChange {
protected:
    // The 40 is what the first clear pays, which takes the starting 100 points to 140.
    static engine::RefPtr<StageInfo> stageTwo() { return heldStage(1, 1, 2, 40); }
};

TEST_F(StageClear, FirstClearBooksScorePointsMarkAndLifeTogether)
{
    Util::setLife(3);
    StageClearRecord::Outcome first = StageClearRecord::store(*stageTwo(), 2, 700);
    EXPECT_TRUE(first.stored && first.highScore && first.firstClearPaid);
    EXPECT_EQ(Util::getPoint(), 140);
    EXPECT_EQ(Util::getClearStageNo(), 2);
    EXPECT_EQ(Util::getLife(), 4);
    // A lower score on a stage already cleared is still stored successfully, but it brings no high
    // score, no points and no life.
    StageClearRecord::Outcome replay = StageClearRecord::store(*stageTwo(), 2, 600);
    EXPECT_TRUE(replay.stored);
    EXPECT_FALSE(replay.highScore || replay.firstClearPaid);
    EXPECT_EQ(Util::getPoint(), 140) << "a stage is paid once";
    EXPECT_EQ(Util::getUserScore(1, 1, 2), 700);
}

// app.db locked or damaged: nothing is paid, so replays cannot pay the first clear again and again.
TEST_F(StageClear, UnstoredClearPaysNothingOnAnyReplay)
{
    Util::setLife(3);
    ASSERT_NO_FATAL_FAILURE(
        execUser("CREATE TRIGGER refuse BEFORE INSERT ON user_score BEGIN SELECT RAISE(ABORT, 'locked'); END;"));
    // Points, clear stage and life are in the store, which accepts writes here. They must stay put
    // on each pass because the score they belong to was refused.
    for (int replay = 0; replay < 3; ++replay) {
        StageClearRecord::Outcome outcome = StageClearRecord::store(*stageTwo(), 2, 700);
        EXPECT_FALSE(outcome.stored || outcome.highScore || outcome.firstClearPaid) << replay;
        EXPECT_EQ(Util::getPoint(), 100) << replay;
        EXPECT_EQ(Util::getClearStageNo(), 1) << replay;
        EXPECT_EQ(Util::getLife(), 3) << replay;
    }
}

} // namespace
