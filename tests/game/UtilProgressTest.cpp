// Player progress: item stock, clear and special items, the special-item award, best scores and waiting uploads.
#include <gtest/gtest.h>

#include "Classes/ClearItem.h"
#include "Classes/ScoreInfo.h"
#include "Classes/Util.h"
#include "engine/Log.h"
#include "tests/game/GameDataFixture.h"

namespace {

// Checks what Util stores and answers about a player, using two databases: catalogue and stage
// rows go into data.db through execData() and addStage(), player rows into app.db. The tests write
// through Util and read back through it, and turn to plain SQL where the number of rows or the
// upload mark matters. The special-item award joins both sides, comparing the stored best scores
// with the top scores of the stage table.
class Progress : public GameDataFixture {
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(createGameTables());
        ASSERT_NO_FATAL_FAILURE(createUserTables());
    }

    // Reads the mark straight from the table. With three numbers of eleven characters each the
    // query needs 109 bytes with its end, so 160 are enough.
    int isUpload(int world, int area, int stage)
    {
        char sql[160];
        std::snprintf(sql, sizeof sql,
                      "SELECT is_upload FROM user_score WHERE world_no=%d AND area_no=%d AND stage_no=%d", world, area,
                      stage);
        return queryInt(writable + "app.db", sql);
    }
};

// The second argument is a change and not a new total: 0 + 1 = 1, 1 + 2 = 3, 3 - 5 = -2. The
// result may go below zero, so a caller has to check the stock before spending. All three calls
// share one row.
TEST_F(Progress, ItemStockInsertsThenUpdatesAndIsNotClamped)
{
    EXPECT_EQ(Util::getUserItemSum(3), 0);
    Util::setUserItem(3, 1);
    EXPECT_EQ(Util::getUserItemSum(3), 1);
    Util::setUserItem(3, 2);
    EXPECT_EQ(Util::getUserItemSum(3), 3);
    Util::setUserItem(3, -5);
    EXPECT_EQ(Util::getUserItemSum(3), -2);
    EXPECT_EQ(queryInt(writable + "app.db", "SELECT count(*) FROM user_item WHERE item_no=3"), 1);
    EXPECT_EQ(Util::getUserItemSum(4), 0);
}

// Reading and writing must agree on the same row. The last one holds 4 and becomes 5, while the
// first, row no 1, keeps its 1.
TEST_F(Progress, ItemStockUpdatesTheLastOfDuplicateRows)
{
    ASSERT_NO_FATAL_FAILURE(
        execUser("INSERT INTO user_item(item_no,sum) VALUES(6, 1); INSERT INTO user_item(item_no,sum) VALUES(6, 4);"));
    EXPECT_EQ(Util::getUserItemSum(6), 4);
    Util::setUserItem(6, 1);
    EXPECT_EQ(Util::getUserItemSum(6), 5);
    EXPECT_EQ(queryInt(writable + "app.db", "SELECT sum FROM user_item WHERE no=1"), 1);
}

// Of two rows with the same number the last one wins. For an unknown number the outputs are left
// as they were and nothing is returned to tell, so a caller must set defaults first.
TEST_F(Progress, ItemCatalogueFillsOutputsOrLeavesThem)
{
    ASSERT_NO_FATAL_FAILURE(
        execData("INSERT INTO item VALUES(2, '锤子', 120, 'a/b'); INSERT INTO item VALUES(2, '锤子二', 130, 'c');"));
    std::string name = "keep";
    int price = -1;
    std::string detail = "keep";
    Util::getItemInfo(2, &name, &price, &detail);
    EXPECT_EQ(name, "锤子二");
    EXPECT_EQ(price, 130);
    EXPECT_EQ(detail, "c");

    std::string name2 = "keep";
    int price2 = -1;
    std::string detail2 = "keep";
    Util::getItemInfo(9, &name2, &price2, &detail2);
    EXPECT_EQ(name2, "keep");
    EXPECT_EQ(price2, -1);
    EXPECT_EQ(detail2, "keep");
}

// The last argument gives or takes away. Each lookup next to an owned item differs in a single
// number, so a query that ignored that column would be caught.
TEST_F(Progress, ClearAndSpecialItemsOwnedAndForgotten)
{
    EXPECT_FALSE(Util::isUserClearItem(1, 2, 3));
    Util::setUserClearItem(1, 2, 3, true);
    EXPECT_TRUE(Util::isUserClearItem(1, 2, 3));
    EXPECT_FALSE(Util::isUserClearItem(1, 2, 4));
    Util::setUserClearItem(1, 2, 3, false);
    EXPECT_FALSE(Util::isUserClearItem(1, 2, 3));

    EXPECT_FALSE(Util::isUserSPItem(2, 1));
    Util::setUserSPItem(2, 1, true);
    EXPECT_TRUE(Util::isUserSPItem(2, 1));
    EXPECT_FALSE(Util::isUserSPItem(1, 1));
    Util::setUserSPItem(2, 1, false);
    EXPECT_FALSE(Util::isUserSPItem(2, 1));
}

// Both lookups must build the same item from one row. A slash in the stored detail becomes a line
// break, and an unknown number or stage gives a null pointer.
TEST_F(Progress, ClearItemCatalogueByNumberAndByStage)
{
    ASSERT_NO_FATAL_FAILURE(execData("INSERT INTO clear_item VALUES(4, 1, 2, 3, 1, '雪人', 'one/two/three');"));

    engine::RefPtr<ClearItem> byNo = Util::getClearItemInfoByItemNo(4);
    ASSERT_TRUE(byNo);
    EXPECT_EQ(byNo->getItemNo(), 4);
    EXPECT_EQ(byNo->getWorldNo(), 1);
    EXPECT_EQ(byNo->getAreaNo(), 2);
    EXPECT_EQ(byNo->getStageNo(), 3);
    EXPECT_EQ(byNo->getKind(), 1);
    EXPECT_EQ(byNo->getName(), "雪人");
    EXPECT_EQ(byNo->getDetail(), "one\ntwo\nthree");
    EXPECT_FALSE(byNo->getSpecial());

    engine::RefPtr<ClearItem> byStage = Util::getClearItemInfoByStageNo(1, 2, 3);
    ASSERT_TRUE(byStage);
    EXPECT_EQ(byStage->getItemNo(), 4);
    EXPECT_EQ(byStage->getStageNo(), 3);
    EXPECT_EQ(byStage->getDetail(), "one\ntwo\nthree");

    EXPECT_FALSE(Util::getClearItemInfoByItemNo(5));
    EXPECT_FALSE(Util::getClearItemInfoByStageNo(1, 2, 4));
}

// Special items belong to an area, so stage and kind read 0 and getSpecial() is what tells them
// from clear items. Number 0 stands for no item: the lookup by area must answer 7 although a row
// numbered 0 has the same world and area.
TEST_F(Progress, SpecialItemCatalogue)
{
    ASSERT_NO_FATAL_FAILURE(execData(
        "INSERT INTO sp_item VALUES(7, 2, 3, '熊猫猪', 'a/b/c'); INSERT INTO sp_item VALUES(0, 2, 3, 'x', 'y');"));

    engine::RefPtr<ClearItem> byNo = Util::getSpecialItemInfoByItemNo(7);
    ASSERT_TRUE(byNo);
    EXPECT_EQ(byNo->getWorldNo(), 2);
    EXPECT_EQ(byNo->getAreaNo(), 3);
    EXPECT_EQ(byNo->getStageNo(), 0);
    EXPECT_EQ(byNo->getKind(), 0);
    EXPECT_TRUE(byNo->getSpecial());
    EXPECT_EQ(byNo->getDetail(), "a\nb\nc");

    // Capturing begins after the lookup by number, so the lines checked below come from the lookup
    // by area.
    engine::LogCapture log;
    engine::RefPtr<ClearItem> byArea = Util::getSpecialItemInfo(2, 3);
    ASSERT_TRUE(byArea);
    EXPECT_EQ(byArea->getItemNo(), 7);
    EXPECT_EQ(byArea->getName(), "熊猫猪");
    EXPECT_TRUE(byArea->getSpecial());
    EXPECT_TRUE(log.contains("sp item target world:2  area:3"));
    EXPECT_TRUE(log.contains("clear item No.7 name:熊猫猪"));
    EXPECT_TRUE(log.contains("no match data"));

    EXPECT_FALSE(Util::getSpecialItemInfo(2, 4));
    EXPECT_FALSE(Util::getSpecialItemInfoByItemNo(8));
}

// The caller gets the same null as for a missing item; only the log tells the two apart. The text
// is matched with its spelling as logged, so both places must change together.
TEST_F(Progress, SpecialItemCatalogueWithoutTableLogsPrepareFailure)
{
    ASSERT_NO_FATAL_FAILURE(execData("DROP TABLE sp_item;"));
    engine::LogCapture log;
    EXPECT_FALSE(Util::getSpecialItemInfo(1, 1));
    EXPECT_TRUE(log.contains("qery prepara failed"));
}

// Only a higher score replaces the best: after 500, both 500 and 499 are refused and 501 is taken.
// A stage without a score reads 0. A new best also puts the upload mark back to 0, so that it is
// sent again, while a refused one must leave the mark alone.
TEST_F(Progress, BestScoreRule)
{
    EXPECT_EQ(Util::getUserScore(1, 1, 1), 0);
    EXPECT_TRUE(Util::setUserScore(1, 1, 1, 500));
    EXPECT_EQ(Util::getUserScore(1, 1, 1), 500);
    Util::setUserScoreUpload(1, 1, 1, true);
    EXPECT_EQ(isUpload(1, 1, 1), 1);

    EXPECT_FALSE(Util::setUserScore(1, 1, 1, 500)) << "equal is not a new best";
    EXPECT_FALSE(Util::setUserScore(1, 1, 1, 499));
    EXPECT_EQ(isUpload(1, 1, 1), 1) << "a refused score leaves the upload mark";

    engine::LogCapture log;
    EXPECT_TRUE(Util::setUserScore(1, 1, 1, 501));
    EXPECT_EQ(Util::getUserScore(1, 1, 1), 501);
    EXPECT_EQ(isUpload(1, 1, 1), 0);
    EXPECT_EQ(queryInt(writable + "app.db", "SELECT count(*) FROM user_score"), 1);
    EXPECT_TRUE(log.contains("current score => 500"));
    EXPECT_TRUE(log.contains("now score => 501"));
    EXPECT_TRUE(log.contains("insert area->1,stage->1,score=>501"));
}

TEST_F(Progress, FailedInsertKeepsTheOldBest)
{
    ASSERT_TRUE(Util::setUserScore(1, 2, 3, 800));
    // The trigger makes every insert into the table fail, and with it the storing of the new best.
    // The old row has to come through this, so its removal and the insert must succeed or fail
    // together.
    ASSERT_NO_FATAL_FAILURE(
        execUser("CREATE TRIGGER refuse BEFORE INSERT ON user_score BEGIN SELECT RAISE(ABORT, 'full'); END;"));

    engine::LogCapture log;
    EXPECT_FALSE(Util::setUserScore(1, 2, 3, 900)) << "a rolled-back best is not a new best";

    EXPECT_TRUE(log.contains("sql error => "));
    EXPECT_EQ(Util::getUserScore(1, 2, 3), 800);
}

// Three bests are stored and the second is marked as accepted, so the list holds the first and the
// third, in the order they were stored. Marking these two as well leaves it empty.
TEST_F(Progress, WaitingUploadsAreTheUnacceptedBests)
{
    Util::setUserScore(1, 1, 1, 100);
    Util::setUserScore(1, 1, 2, 200);
    Util::setUserScore(2, 3, 4, 300);
    Util::setUserScoreUpload(1, 1, 2, true);

    std::vector<engine::RefPtr<ScoreInfo>> waiting = Util::getWaitUploadScoreInfo();
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0]->getStageNo(), 1);
    EXPECT_EQ(waiting[0]->getScore(), 100);
    EXPECT_EQ(waiting[1]->getWorldNo(), 2);
    EXPECT_EQ(waiting[1]->getAreaNo(), 3);
    EXPECT_EQ(waiting[1]->getStageNo(), 4);
    EXPECT_EQ(waiting[1]->getScore(), 300);
    EXPECT_GT(waiting[1]->getNo(), 0);

    Util::setUserScoreUpload(1, 1, 1, true);
    Util::setUserScoreUpload(2, 3, 4, true);
    EXPECT_TRUE(Util::getWaitUploadScoreInfo().empty());
}

// Adds the stages of an area that can be won. checkGetSPItem() takes a stage number, finds the
// area from it and answers the area's number when the item is newly won, otherwise 0.
class SpecialAward : public Progress {
protected:
    // World 1, area 2 has five stages (numbers 10 to 14) with top scores 1000, 1100, ... 1400.
    void SetUp() override
    {
        Progress::SetUp();
        for (int s = 1; s <= 5; ++s)
            ASSERT_NO_FATAL_FAILURE(
                addStage({.no = 9 + s, .world = 1, .area = 2, .stage = s, .maxScore = 900 + 100 * s}));
        // A stage of the next area that never gets a score. A check that ran on past area 2 would
        // meet it and refuse the award.
        ASSERT_NO_FATAL_FAILURE(addStage({.no = 15, .world = 1, .area = 3, .stage = 1, .maxScore = 100}));
    }
    // Gives each stage its top score, except that stage 3 falls short by the given points: with 1
    // it gets 1199 of 1200.
    void scoreAll(int below)
    {
        for (int s = 1; s <= 5; ++s)
            Util::setUserScore(1, 2, s, 900 + 100 * s - (s == 3 ? below : 0));
    }
};

// Stage 12 is the middle of the area, so the check has to begin at stage 1 and not at the stage it
// was given. The second call finds the item owned, answers 0 and adds no row.
TEST_F(SpecialAward, AllStagesAtTopScoreAwardsOnce)
{
    scoreAll(0);
    EXPECT_EQ(Util::checkGetSPItem(12), 2);
    EXPECT_TRUE(Util::isUserSPItem(1, 2));
    EXPECT_EQ(Util::checkGetSPItem(12), 0) << "already owned";
    EXPECT_EQ(queryInt(writable + "app.db", "SELECT count(*) FROM user_sp_item"), 1);
}

TEST_F(SpecialAward, OnePointShortAwardsNothing)
{
    scoreAll(1);
    EXPECT_EQ(Util::checkGetSPItem(10), 0);
    EXPECT_FALSE(Util::isUserSPItem(1, 2));
}

// A stage without a score reads 0, and 0 would reach a top score of 0. The award therefore has to
// ask for a real clear as well. The other four stages are far above their tops, so stage 4 alone
// decides, first without a row and then with a stored 0.
TEST_F(SpecialAward, StageNeverClearedAwardsNothingEvenWithZeroTop)
{
    ASSERT_NO_FATAL_FAILURE(execData("UPDATE stage SET max_score=0 WHERE no=13;"));
    for (int s = 1; s <= 5; ++s)
        if (s != 4)
            Util::setUserScore(1, 2, s, 5000);
    EXPECT_EQ(Util::checkGetSPItem(10), 0);
    ASSERT_NO_FATAL_FAILURE(
        execUser("INSERT INTO user_score(world_no,area_no,stage_no,score,is_upload) VALUES(1, 2, 4, 0, 0);"));
    EXPECT_EQ(Util::checkGetSPItem(10), 0) << "a stored 0 is no clear";
}

// Stages 4 and 5 are still in the table and have no score, yet the award is given, because the
// walk over the area ends at the gap. Stage numbers within an area must therefore run without gaps
// for all of them to count.
TEST_F(SpecialAward, StopsAtTheFirstMissingStage)
{
    // Stage 3 is missing: only stages 1 and 2 count.
    ASSERT_NO_FATAL_FAILURE(execData("DELETE FROM stage WHERE no=12;"));
    Util::setUserScore(1, 2, 1, 1000);
    Util::setUserScore(1, 2, 2, 1100);
    EXPECT_EQ(Util::checkGetSPItem(10), 2);
}

// The scores of area 2 are complete, so the refusal comes from the numbers alone: 0 and 77 are not
// in the stage table. Without a stage there is no area to award, and no row may be written.
TEST_F(SpecialAward, MissingStageAwardsNothing)
{
    scoreAll(0);
    EXPECT_EQ(Util::checkGetSPItem(0), 0);
    EXPECT_EQ(Util::checkGetSPItem(77), 0);
    EXPECT_EQ(queryInt(writable + "app.db", "SELECT count(*) FROM user_sp_item"), 0) << "no area 0 item";
}

} // namespace
