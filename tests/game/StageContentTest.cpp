// The content files as the stage editor reads and writes them: unchanged stages keep their bytes, a changed stage
// rewrites only its own row and block, in the committed format.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/StageContent.h"

namespace {

std::optional<StageContent> committedContent()
{
    std::string error;
    std::optional<StageContent> content = StageContent::load(GRUMBO_CONTENT_DIR, error);
    EXPECT_TRUE(content) << error;
    return content;
}

std::string committedFile(const std::string& name)
{
    std::ifstream in(std::string(GRUMBO_CONTENT_DIR) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// `text` with the paragraph that starts with `heading` replaced by `block`.
std::string withBlockReplaced(const std::string& text, const std::string& heading, const std::string& block)
{
    size_t start = text.find(heading);
    size_t end = text.find("\n\n", start);
    return text.substr(0, start) + block + text.substr(end + 1);
}

TEST(StageContent, ReadsAndWritesEveryCommittedStageByteForByte)
{
    std::optional<StageContent> loaded = committedContent();
    ASSERT_TRUE(loaded);
    StageContent& content = *loaded;
    const std::string stages = committedFile("stages.sql"), layouts = committedFile("layouts.sql");
    ASSERT_EQ(content.stageNumbers().size(), 99u);
    EXPECT_EQ(content.stagesSql(), stages);
    EXPECT_EQ(content.layoutsSql(), layouts);
    // Every row and block written afresh from its values comes out as committed.
    EXPECT_EQ(content.stagesSqlRewritten(), stages);
    EXPECT_EQ(content.layoutsSqlRewritten(), layouts);
    // Setting every stage to what it holds is no change.
    for (int no : content.stageNumbers())
        ASSERT_TRUE(content.setStage(*content.stage(no)));
    EXPECT_EQ(content.stagesSql(), stages);
    EXPECT_EQ(content.layoutsSql(), layouts);
}

TEST(StageContent, ReadsTheLayersOfACommittedStage)
{
    std::optional<StageContent> loaded = committedContent();
    ASSERT_TRUE(loaded);
    StageContent& content = *loaded;
    // 99 亚洲大团圆 has cages, poop, flu pigs, fences and countdown pigs.
    EditedStage stage = *content.stage(99);
    EXPECT_EQ(stage.record.name, "亚洲大团圆");
    EXPECT_EQ(stage.record.maxScore, 49100);
    EXPECT_EQ(stage.layout.at(1, 2).obstacle, CellLayers::Obstacle::Cage);
    EXPECT_EQ(stage.layout.at(3, 1).obstacle, CellLayers::Obstacle::Poop);
    EXPECT_TRUE(stage.layout.at(0, 0).fence);
    EXPECT_TRUE(stage.layout.at(3, 3).fence);
    EXPECT_TRUE(stage.layout.at(0, 3).empty());
    // 28 伏见稻荷 has only pigs to remove: kinds 1 and 2, 15 each.
    EXPECT_EQ(content.stage(28)->layout.goals, (std::map<int, int>{{1, 15}, {2, 15}}));
    EXPECT_TRUE(content.stage(28)->layout.cells.empty());
    EXPECT_FALSE(content.stage(100));
}

TEST(StageContent, OneOfEachLayerPaintedWritesOnlyThatStagesRows)
{
    std::optional<StageContent> loaded = committedContent();
    ASSERT_TRUE(loaded);
    StageContent& content = *loaded;
    const std::string stages = committedFile("stages.sql"), layouts = committedFile("layouts.sql");
    // Stage 8 holds three cages; every other layer is added once.
    EditedStage stage = *content.stage(8);
    auto put = [&](int x, int y, auto change) {
        CellLayers cell = stage.layout.at(x, y);
        change(cell);
        stage.layout.set(x, y, cell);
    };
    put(3, 3, [](CellLayers& c) { c.obstacle = CellLayers::Obstacle::Poop; });
    put(5, 5, [](CellLayers& c) { c.obstacle = CellLayers::Obstacle::Flu; });
    put(0, 3, [](CellLayers& c) { c.obstacle = CellLayers::Obstacle::Countdown; });
    put(6, 6, [](CellLayers& c) { c.fence = true; });
    put(2, 4, [](CellLayers& c) { c.fence = true; }); // over a cage
    put(6, 0, [](CellLayers& c) { c.hole = true; });
    put(4, 5, [](CellLayers& c) { c.kind = 3; });
    stage.layout.goals[2] = 12;
    stage.record.oldpigCount = 6;
    stage.record.moveCount = 15;
    ASSERT_TRUE(content.setStage(stage));

    const std::string expectedBlock = "-- 8 松岛海湾 (1-2-2)\n"
                                      "--   . . . . . . =\n"
                                      "--   . . . . 3 F .\n"
                                      "--   . . c . . . .\n"
                                      "--   O . . U . . .\n"
                                      "--   . . . . C . .\n"
                                      "--   . . . . . . .\n"
                                      "--   . C . . . . #\n"
                                      "INSERT INTO ori(world_no, area_no, stage_no, x, y) VALUES (1,2,2, 1,0), "
                                      "(1,2,2, 2,4), (1,2,2, 4,2);\n"
                                      "INSERT INTO unchi(world_no, area_no, stage_no, x, y) VALUES (1,2,2, 3,3);\n"
                                      "INSERT INTO infl(world_no, area_no, stage_no, x, y) VALUES (1,2,2, 5,5);\n"
                                      "INSERT INTO oldpig(world_no, area_no, stage_no, x, y) VALUES (1,2,2, 0,3);\n"
                                      "INSERT INTO fence(world_no, area_no, stage_no, x, y) VALUES (1,2,2, 2,4), "
                                      "(1,2,2, 6,6);\n"
                                      "INSERT INTO blankcell(world_no, area_no, stage_no, x, y) VALUES (1,2,2, 6,0);\n"
                                      "INSERT INTO pigpos(world_no, area_no, stage_no, x, y, kind) VALUES (1,2,2, 4,5, "
                                      "3);\n"
                                      "INSERT INTO del_pig(world_no, area_no, stage_no, kind, num) VALUES (1,2,2, "
                                      "2,12);\n";
    EXPECT_EQ(content.layoutsSql(), withBlockReplaced(layouts, "-- 8 松岛海湾", expectedBlock));
    // The row's flags follow the layers: fence, poop, cage, flu and hole are all 1 now.
    const std::string oldRow = "  (  8, '松岛海湾',          ''  , 1, 2,  2,   2,   7,    2,   5,  0,  0,  1,  0,  0,"
                               "  0,  0,  0,   13,   40,   5200,  23700,  42100,   0, 2246,  558),";
    const std::string newRow = "  (  8, '松岛海湾',          ''  , 1, 2,  2,   2,   7,    2,   5,  1,  1,  1,  0,  1,"
                               "  1,  6,  0,   15,   40,   5200,  23700,  42100,   0, 2246,  558),";
    ASSERT_NE(stages.find(oldRow), std::string::npos);
    std::string expectedStages = stages;
    expectedStages.replace(stages.find(oldRow), oldRow.size(), newRow);
    EXPECT_EQ(content.stagesSql(), expectedStages);
    EXPECT_EQ(content.stagesSqlRewritten(), content.stagesSql());
    EXPECT_EQ(content.layoutsSqlRewritten(), content.layoutsSql());
}

TEST(StageContent, ABlockComesAndGoesInStageOrder)
{
    std::optional<StageContent> loaded = committedContent();
    ASSERT_TRUE(loaded);
    StageContent& content = *loaded;
    // Stage 9 had no block: its new one goes between stage 8's and stage 10's.
    EditedStage nine = *content.stage(9);
    nine.layout.set(3, 3, CellLayers{CellLayers::Obstacle::Poop, false, false, 0});
    content.setStage(nine);
    std::string text = content.layoutsSql();
    size_t at8 = text.find("-- 8 "), at9 = text.find("-- 9 青森苹果园 (1-2-3)\n"), at10 = text.find("-- 10 ");
    ASSERT_NE(at9, std::string::npos);
    EXPECT_LT(at8, at9);
    EXPECT_LT(at9, at10);
    // A 5 x 5 board is drawn with its five columns and rows only.
    EXPECT_NE(text.find("-- 9 青森苹果园 (1-2-3)\n--   . . . . .\n--   . . . . .\n--   . . U . .\n"),
              std::string::npos);
    EXPECT_EQ(text.substr(at9 - 1, 1), "\n");
    // Emptied again, the file is the committed one.
    nine.layout = StageLayout();
    content.setStage(nine);
    EXPECT_EQ(content.layoutsSql(), committedFile("layouts.sql"));
    EXPECT_EQ(content.stagesSql(), committedFile("stages.sql"));
}

TEST(StageContent, NamesWithQuotesAndWideTextsKeepTheColumns)
{
    StageRecord r;
    r.no = 12;
    r.name = "It's";
    r.worldNo = r.areaNo = r.stageNo = 1;
    r.minScore = 1, r.middleScore = 2, r.maxScore = 3;
    EXPECT_EQ(StageContent::formatStageRow(r),
              "  ( 12, 'It''s',             ''  , 1, 1,  1,   1,   7,    1,   5,  0,  0,"
              "  0,  0,  0,  0,  0,  0,   20,   50,      1,      2,      3,   0,    0,"
              "    0)");
    std::string error;
    auto parsed = StageContent::parse(StageContent::formatStageRow(r) + ";\n", "", error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->stage(12)->record, r);
}

TEST(StageContent, RefusesFilesItCannotWriteBack)
{
    const std::string row =
        "  (  1, 'a', '', 1, 1, 1, 1, 7, 1, 4, 0, 0, 0, 0, 0, 0, 0, 0, 20, 50, 1, 2, 3, 0, 0, 0);\n";
    struct Case {
        const char* id;
        std::string stages, layouts;
        const char* error;
    };
    const Case cases[] = {
        {"1", "-- nothing\n", "", "stages.sql holds no stage rows"},
        {"2", "  (  1, 'a', 1);\n", "", "stages.sql line 1: not a stage row"},
        {"3", row, "-- 2 b (1-1-2)\nINSERT INTO ori(world_no, area_no, stage_no, x, y) VALUES (1,1,2, 1,1);\n",
         "layouts.sql line 1: block of an unknown stage"},
        {"4", row, "-- 1 a (1-1-1)\nINSERT INTO ori(world_no, area_no, stage_no, x, y) VALUES (1,1,2, 1,1);\n",
         "layouts.sql line 2: a row that is not stage 1's ori row"},
        {"5", row, "-- 1 a (1-1-1)\nINSERT INTO hard_block(world_no, area_no, stage_no, x, y) VALUES (1,1,1, 1,1);\n",
         "layouts.sql line 2: not an insert into a layout table"},
        {"6", row, "-- 1 a (1-1-1)\nDELETE FROM ori;\n", "layouts.sql line 2: not an insert into a layout table"},
        {"7", row, "-- 1 a (1-1-1)\n", "layouts.sql does not end with a newline"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::string layouts = c.layouts;
        if (std::string(c.id) == "7")
            layouts.pop_back();
        EXPECT_FALSE(StageContent::parse(c.stages, layouts, error)) << c.id;
        EXPECT_EQ(error, c.error) << c.id;
    }
}

} // namespace
