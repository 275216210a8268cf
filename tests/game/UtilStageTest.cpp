// The stage catalogue: stage records from their rows, layout tags and maps, stage ranges and place names.
#include <gtest/gtest.h>

#include <filesystem>

#include "Classes/StageInfo.h"
#include "Classes/Util.h"
#include "engine/Log.h"
#include "tests/game/GameDataFixture.h"

namespace {

// Checks how Util turns rows of the game database into stage records, cell tags and block maps,
// and how it names worlds and areas. The fixture gives each of its tests the game tables; a test
// then inserts its rows with addStage or plain SQL and reads them back through Util's static
// calls. Cells travel as single integers, a base plus x * 100 + y, which the layout tests compare
// directly. The StageNames tests use no fixture, because ranges, names and tags are checked
// without any rows.
class StageCatalogue : public GameDataFixture {
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on
        // the tables being there.
        ASSERT_NO_FATAL_FAILURE(createGameTables());
    }
};

TEST_F(StageCatalogue, RecordTakesEveryColumnInOrder)
{
    // Neighbouring columns outside the flags hold different values, so reading one position too
    // far to either side shows up. The six flags are all 1 here and can't be told apart; the next
    // test does that.
    ASSERT_NO_FATAL_FAILURE(
        execData("INSERT INTO stage VALUES(12, '札幌', 'さっぽろ', 1, 2, 3, 2, 4, 3, 6, 1, 1, 1, 1, 1, 1,"
                 " 9, 2, 25, 150, 1200, 2400, 3600, 90, 300, 410)"));

    engine::RefPtr<StageInfo> s = Util::getStageInfo(12);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getNo(), 12);
    EXPECT_EQ(s->getName(), "札幌");
    EXPECT_EQ(s->getNameKana(), "さっぽろ");
    EXPECT_EQ(s->getWorldNo(), 1);
    EXPECT_EQ(s->getAreaNo(), 2);
    EXPECT_EQ(s->getStageNo(), 3);
    EXPECT_EQ(s->getStageKind(), 2);
    EXPECT_EQ(s->getStageSize(), 4);
    // The row stores 3 for the clear method, which is read as the enum value and not as a plain
    // number.
    EXPECT_EQ(s->getClearMethod(), kClearMethodDelPig);
    EXPECT_EQ(s->getBlockKind(), 6);
    EXPECT_TRUE(s->getFence() && s->getUnchi() && s->getOri() && s->getHardBlock() && s->getInfl() &&
                s->getBlankCell());
    EXPECT_EQ(s->getOldpigCount(), 9);
    EXPECT_EQ(s->getOldpigFallLimit(), 2);
    EXPECT_EQ(s->getMoveCount(), 25);
    EXPECT_EQ(s->getBonusPoint(), 150);
    EXPECT_EQ(s->getMinScore(), 1200);
    EXPECT_EQ(s->getMiddleScore(), 2400);
    EXPECT_EQ(s->getMaxScore(), 3600);
    EXPECT_EQ(s->getTime(), 90);
    EXPECT_EQ(s->getPosX(), 300);
    EXPECT_EQ(s->getPosY(), 410);
}

TEST_F(StageCatalogue, EachFlagColumnIsReadFromItsOwnPosition)
{
    // Columns 10..15 hold fence, unchi, ori, hard_block, infl, blank_cell: set exactly one per stage.
    for (int col = 0; col < 6; ++col) {
        int flags[6] = {0, 0, 0, 0, 0, 0};
        // Stage col + 1 gets its only 1 in column 10 + col; stage 4, for example, has it in column
        // 13, hard_block. Two swapped columns would therefore fail for both of their stages.
        flags[col] = 1;
        char sql[256];
        std::snprintf(sql, sizeof sql,
                      "INSERT INTO stage VALUES(%d, 'n', '', 1, 1, %d, 1, 1, 1, 5, %d, %d, %d, %d, %d, %d,"
                      " 0, 0, 20, 0, 1, 2, 3, 0, 0, 0)",
                      col + 1, col + 1, flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]);
        ASSERT_NO_FATAL_FAILURE(execData(sql));
    }
    struct {
        int no;
        bool fence, unchi, ori, hard, infl, blank;
    } cases[] = {
        {1, true, false, false, false, false, false}, {2, false, true, false, false, false, false},
        {3, false, false, true, false, false, false}, {4, false, false, false, true, false, false},
        {5, false, false, false, false, true, false}, {6, false, false, false, false, false, true},
    };
    for (const auto& c : cases) {
        engine::RefPtr<StageInfo> s = Util::getStageInfo(c.no);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->getFence(), c.fence) << c.no;
        EXPECT_EQ(s->getUnchi(), c.unchi) << c.no;
        EXPECT_EQ(s->getOri(), c.ori) << c.no;
        EXPECT_EQ(s->getHardBlock(), c.hard) << c.no;
        EXPECT_EQ(s->getInfl(), c.infl) << c.no;
        EXPECT_EQ(s->getBlankCell(), c.blank) << c.no;
    }
}

TEST_F(StageCatalogue, StoredClearMethodMapsToTheKnownFourOrScore)
{
    // Only 2, 3 and 4 select a method of their own. Anything else, negative or too large included,
    // falls back to score, so an unknown value in a row still gives a usable stage.
    struct {
        int stored;
        kClearMethod expected;
    } cases[] = {
        {0, kClearMethodScore}, {1, kClearMethodScore}, {2, kClearMethodOri},   {3, kClearMethodDelPig},
        {4, kClearMethodFence}, {5, kClearMethodScore}, {9, kClearMethodScore}, {-2, kClearMethodScore},
    };
    // Each case gets its own stage number, so the lookup can't return the row of an earlier case.
    int no = 1;
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(addStage({.no = no, .stage = no, .clearMethod = c.stored}));
        engine::RefPtr<StageInfo> s = Util::getStageInfo(no);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->getClearMethod(), c.expected) << "stored " << c.stored;
        ++no;
    }
}

TEST_F(StageCatalogue, FlagsAreTrueOnlyForOne)
{
    // The columns are compared with 1 rather than tested for non-zero, which is why 2 and -1 read
    // as false.
    struct {
        int stored;
        bool expected;
    } cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
    int no = 1;
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(addStage({.no = no,
                                          .stage = no,
                                          .fence = c.stored,
                                          .unchi = c.stored,
                                          .ori = c.stored,
                                          .hardBlock = c.stored,
                                          .infl = c.stored,
                                          .blankCell = c.stored}));
        engine::RefPtr<StageInfo> s = Util::getStageInfo(no);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->getFence(), c.expected) << c.stored;
        EXPECT_EQ(s->getBlankCell(), c.expected) << c.stored;
        ++no;
    }
}

TEST_F(StageCatalogue, NumberLookupGivesNullBelowOneAndBlankForMissing)
{
    ASSERT_NO_FATAL_FAILURE(addStage({.no = 1}));
    EXPECT_FALSE(Util::getStageInfo(0));
    EXPECT_FALSE(Util::getStageInfo(-4));

    // A number that is valid but has no row gives a record, not null, so callers must look at
    // getNo() == 0 to notice the miss; checking the pointer catches only numbers below one.
    engine::RefPtr<StageInfo> missing = Util::getStageInfo(100);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->getNo(), 0);
    EXPECT_EQ(missing->getName(), "");
}

TEST_F(StageCatalogue, RowWithNumberZeroIsABlankRecord)
{
    ASSERT_NO_FATAL_FAILURE(addStage({.no = 0, .name = "ghost"}));
    // The two lookups report a miss differently: by number comes a blank record without the name
    // "ghost", by position comes null.
    engine::RefPtr<StageInfo> byNo = Util::getStageInfo(1);
    ASSERT_TRUE(byNo);
    EXPECT_EQ(byNo->getName(), "");
    EXPECT_FALSE(Util::getStageInfo(1, 1, 1));
}

TEST_F(StageCatalogue, UnreadableGameDatabaseGivesBlankRecordAndLogs)
{
    // A directory in place of the database file makes opening fail whatever rights the test runs
    // with, which changed file permissions would not do for an administrator.
    std::filesystem::remove(writable + "data.db");
    std::filesystem::create_directories(writable + "data.db");

    engine::LogCapture log;
    engine::RefPtr<StageInfo> s = Util::getStageInfo(3);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getNo(), 0);
    EXPECT_TRUE(log.contains("db_open_failed"));
    // The position lookup has no blank record to offer and answers null on a failed open, as it
    // does for a missing row.
    EXPECT_FALSE(Util::getStageInfo(1, 1, 1));
}

TEST_F(StageCatalogue, PositionLookup)
{
    ASSERT_NO_FATAL_FAILURE(addStage({.no = 14, .world = 1, .area = 2, .stage = 3}));
    engine::RefPtr<StageInfo> found = Util::getStageInfo(1, 2, 3);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->getNo(), 14);
    // No row has this position. The two checks below put 0 in the area and then the stage, which
    // also gives null.
    EXPECT_FALSE(Util::getStageInfo(1, 2, 4));
    EXPECT_FALSE(Util::getStageInfo(1, 0, 3));
    EXPECT_FALSE(Util::getStageInfo(1, 2, 0));
}

TEST_F(StageCatalogue, EnemyBlankAndFenceTagsKeepRowOrderAndSkipKeyZero)
{
    // The columns are key, world, area, stage, x, y. Of the ori rows, the one with key 0 is
    // skipped and the one for stage 3 doesn't match, which leaves (3, 6) and (0, 0).
    ASSERT_NO_FATAL_FAILURE(
        execData("INSERT INTO ori VALUES(1, 1, 1, 2, 3, 6); INSERT INTO ori VALUES(2, 1, 1, 2, 0, 0);"
                 "INSERT INTO ori VALUES(0, 1, 1, 2, 5, 5); INSERT INTO ori VALUES(3, 1, 1, 3, 4, 4);"
                 "INSERT INTO infl VALUES(1, 1, 1, 2, 6, 1);"
                 "INSERT INTO blankcell VALUES(1, 1, 1, 2, 0, 6); INSERT INTO blankcell VALUES(2, 1, 1, 2, 6, 6);"
                 "INSERT INTO fence VALUES(1, 1, 1, 2, 3, 6);"));

    // A cell tag is 10000 + x * 100 + y, so (3, 6) gives 10306 and the corner (0, 0) gives 10000,
    // which is a real cell and not an empty result.
    EXPECT_EQ(Util::getEnemyTag(1, 1, 2, "ori"), (std::vector<int>{10306, 10000}));
    EXPECT_EQ(Util::getEnemyTag(1, 1, 2, "infl"), (std::vector<int>{10601}));
    EXPECT_TRUE(Util::getEnemyTag(1, 1, 2, "unchi").empty());
    EXPECT_EQ(Util::getBlankCellTag(1, 1, 2), (std::vector<int>{10006, 10606}));

    engine::LogCapture log;
    // Fences use the base 1000 instead: 1000 + 3 * 100 + 6 = 1306. The same position thus has
    // different tags as a fence and as a cell.
    EXPECT_EQ(Util::getFenceInfo(1, 1, 2), (std::vector<int>{1306}));
    EXPECT_TRUE(log.contains("fence => x:3, y:6"));
}

TEST_F(StageCatalogue, EnemyTagsReadOnlyTheFourCellTables)
{
    // This row matches the position asked for below, so the empty answer comes from refusing the
    // table name and not from a lack of data.
    ASSERT_NO_FATAL_FAILURE(execData("INSERT INTO fence VALUES(1, 1, 1, 2, 3, 6);"));
    engine::LogCapture log;
    EXPECT_TRUE(Util::getEnemyTag(1, 1, 2, "fence").empty());
    // The name has to match as a whole; text that merely begins with a known table is refused like
    // any other unknown name.
    EXPECT_TRUE(Util::getEnemyTag(1, 1, 2, "ori WHERE 1=1 UNION SELECT * FROM fence --").empty());
    EXPECT_TRUE(Util::getEnemyTag(1, 1, 2, nullptr).empty());
    EXPECT_TRUE(log.contains("unknown layout table fence"));
}

TEST_F(StageCatalogue, DelPigKindsMapToPicturesAndLastRowWins)
{
    ASSERT_NO_FATAL_FAILURE(
        execData("INSERT INTO del_pig VALUES(1, 1, 3, 1, 1, 10);"   // kind 1 -> pig 0
                 "INSERT INTO del_pig VALUES(2, 1, 3, 1, 8, 12);"   // kind 8 -> pig 0 too, replaces 10
                 "INSERT INTO del_pig VALUES(3, 1, 3, 1, 2, 5);"    // pig2.png -> kind 1
                 "INSERT INTO del_pig VALUES(4, 1, 3, 1, 7, 6);"    // pig7.png -> kind 6
                 "INSERT INTO del_pig VALUES(5, 1, 3, 1, 2, 9);")); // replaces 5

    engine::LogCapture log;
    // Rows that map to the same block replace each other and are not added up: kinds 1 and 8 both
    // mean kBlockPig1, and the result is 12, not 22. Row order therefore matters.
    std::map<kBlock, int> counts = Util::getDelPigTag(1, 3, 1);

    std::map<kBlock, int> expected = {{kBlockPig1, 12}, {kBlockPig2, 9}, {kBlockPig7, 6}};
    EXPECT_EQ(counts, expected);
    // The log shows the kind as stored, 8, before it is mapped to a block.
    EXPECT_TRUE(log.contains("del_pig stage:1 => kind:8, num:12"));
}

TEST_F(StageCatalogue, FixedPigPositionsLastRowPerCellWins)
{
    ASSERT_NO_FATAL_FAILURE(execData("INSERT INTO pigpos VALUES(1, 2, 1, 4, 1, 1, 3);"
                                     "INSERT INTO pigpos VALUES(2, 2, 1, 4, 2, 5, 0);"
                                     "INSERT INTO pigpos VALUES(3, 2, 1, 4, 1, 1, 6);"));

    // The last column is the stored kind. Cell (1, 1) is given twice, so kind 6 replaces 3 under
    // tag 10101; kind 0 at (2, 5) becomes kBlockPig1.
    std::map<int, kBlock> expected = {{10101, kBlockPig6}, {10205, kBlockPig1}};
    EXPECT_EQ(Util::getSpecicPigPosTag(2, 1, 4), expected);
}

TEST_F(StageCatalogue, StoredKindToBlock)
{
    // Stored kinds count from 1, and values outside 1 to 7 become kBlockPig1, so a bad row still
    // yields a block that exists.
    struct {
        int stored;
        kBlock expected;
    } cases[] = {{0, kBlockPig1}, {1, kBlockPig1}, {2, kBlockPig2}, {4, kBlockPig4},
                 {7, kBlockPig7}, {8, kBlockPig1}, {-3, kBlockPig1}};
    for (const auto& c : cases)
        EXPECT_EQ(Util::blockFromStoredKind(c.stored), c.expected) << c.stored;
}

TEST_F(StageCatalogue, LayoutReadsOnMissingTablesAreEmpty)
{
    // With the tables gone the queries can't succeed, and the callers get an empty container
    // instead of an error.
    ASSERT_NO_FATAL_FAILURE(execData("DROP TABLE fence; DROP TABLE pigpos;"));
    EXPECT_TRUE(Util::getFenceInfo(1, 1, 1).empty());
    EXPECT_TRUE(Util::getSpecicPigPosTag(1, 1, 1).empty());
}

TEST(StageNames, WorldRangesAndNames)
{
    EXPECT_EQ(Util::getFirstStageNo(1), 1);
    EXPECT_EQ(Util::getLastStageNo(1), 58);
    EXPECT_EQ(Util::getFirstStageNo(2), 59);
    EXPECT_EQ(Util::getLastStageNo(2), 99);
    // An unknown world starts at 1, like world 1.
    EXPECT_EQ(Util::getFirstStageNo(7), 1);
    EXPECT_STREQ(Util::getWorldName(2), "亚洲");
    EXPECT_STREQ(Util::getWorldName(3), "日本");
    // The two name functions number places differently: 3 is Japan for getWorldName but Europe
    // here, so their arguments can't be exchanged.
    EXPECT_STREQ(Util::getCountoryName(3), "欧洲");
    EXPECT_STREQ(Util::getCountoryName(0), "日本");
}

TEST(StageNames, AreaNames)
{
    // An area outside its world's list falls back to the first name: 10 in world 1, 6 in world 2.
    // A world without areas gives an empty string, never null in these rows, and STREQ compares
    // the text rather than the pointers.
    struct {
        int world, area;
        const char* name;
    } cases[] = {
        {1, 1, "北海道"},     {1, 2, "东北"},       {1, 9, "冲绳"},       {1, 10, "北海道"},
        {1, 0, "北海道"},     {2, 1, "华北・东北"}, {2, 2, "华中・华南"}, {2, 5, "东南亚"},
        {2, 6, "华北・东北"}, {2, 9, "华北・东北"}, {3, 2, ""},           {0, 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(Util::getAreaName(c.world, c.area), c.name) << c.world << "," << c.area;
}

TEST(StageNames, Tags)
{
    EXPECT_EQ(Util::getBlockTag(3, 6), 10306);
    EXPECT_EQ(Util::getFenceTag(3, 6), 1306);
}

} // namespace
