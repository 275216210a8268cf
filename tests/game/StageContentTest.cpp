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

// Checks that stage content survives a round trip through its text files and that an edit touches
// only the lines it must. Tests load the committed files or parse small texts, take a copy of a
// stage, change it, hand it back through setStage and compare the whole resulting text with the
// expected one. Comparing whole files is what shows that the other stages kept their bytes. Most
// edits are tried both on the kept text and on the text written afresh from the values, which have
// to agree. The last tests cover the row format and the errors for input that is refused.
std::optional<StageContent> committedContent()
{
    std::string error;
    std::optional<StageContent> content = StageContent::load(GRUMBO_CONTENT_DIR, error);
    EXPECT_TRUE(content) << error;
    return content;
}

// Binary mode keeps line endings as they are on disk, which a byte for byte comparison needs. A
// file that cannot be opened gives an empty string, so the comparison with it fails.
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
    // The heading and a blank line after its paragraph must both be in the text. The cut falls
    // between the two newlines: the block brings its own last newline, and the second one stays as
    // the blank line before the next block.
    size_t start = text.find(heading);
    size_t end = text.find("\n\n", start);
    return text.substr(0, start) + block + text.substr(end + 1);
}

// Compares the files three times: as loaded, written afresh from the values, and after every stage
// has been set to itself. The second shows that the format can be reproduced, the third that
// setStage does not rewrite what has not changed.
TEST(StageContent, ReadsAndWritesEveryCommittedStageByteForByte)
{
    std::optional<StageContent> loaded = committedContent();
    ASSERT_TRUE(loaded);
    StageContent& content = *loaded;
    const std::string stages = committedFile("stages.sql"), layouts = committedFile("layouts.sql"),
                      items = committedFile("items.sql");
    ASSERT_EQ(content.stageNumbers().size(), 99u);
    EXPECT_EQ(content.stagesSql(), stages);
    EXPECT_EQ(content.layoutsSql(), layouts);
    EXPECT_EQ(content.itemsSql(), items);
    EXPECT_EQ(content.translationsText(), committedFile("en.txt"));
    // The fields are the name, the reading, the item's name and the item's detail. Stage 8 has no
    // reading, so that one is empty.
    EXPECT_EQ(content.stage(8)->english,
              (StageEnglish{"Matsushima Bay", "", "Matsushima Scallop",
                            "A big scallop from the bay./Grilled, it smells great."}));
    // Every row, block and clear item written afresh from its values comes out as committed.
    EXPECT_EQ(content.stagesSqlRewritten(), stages);
    EXPECT_EQ(content.layoutsSqlRewritten(), layouts);
    EXPECT_EQ(content.itemsSqlRewritten(), items);
    // Setting every stage to what it holds is no change.
    int withItem = 0;
    for (int no : content.stageNumbers()) {
        // setStage returns false when it refuses a stage, so the result is checked as well as the
        // text.
        ASSERT_TRUE(content.setStage(*content.stage(no)));
        withItem += content.stage(no)->clearItem.has_value();
    }
    // With 41 of the 99 stages holding an item, the loop has covered both stages with one and
    // stages without.
    EXPECT_EQ(withItem, 41);
    EXPECT_EQ(content.stagesSql(), stages);
    EXPECT_EQ(content.layoutsSql(), layouts);
    EXPECT_EQ(content.itemsSql(), items);
    EXPECT_EQ(content.translationsText(), committedFile("en.txt"));
}

// Two stages, the first with a clear item, and the English of their texts.
struct TinyContent {
    // Each section has a heading, and each line holds a text, one tab and its English. The item's
    // name is also the start of its detail, so a lookup that matched only the beginning of a line
    // would go wrong.
    static constexpr const char* kEnglish = "# Stage names\n甲\tAlpha\n乙\tBeta\n\n# Clear items\n物\tThing\n"
                                            "物/品\tThing/Stuff\n";
    StageContent content;
    // Parses the two rows with no layouts at all, then adds the English. The translations come
    // last because assigning the parsed content would replace them.
    TinyContent()
    {
        const std::string stages =
            "  (  1, '甲', '', 1, 1, 1, 2, 7, 1, 4, 0, 0, 0, 0, 0, 0, 0, 0, 20, 50, 1, 2, 3, 0, 0, 0),\n"
            "  (  2, '乙', '', 1, 1, 2, 1, 7, 1, 4, 0, 0, 0, 0, 0, 0, 0, 0, 20, 50, 1, 2, 3, 0, 0, 0);\n";
        const std::string items = "INSERT INTO clear_item(no, world_no, area_no, stage_no, kind, name, detail) "
                                  "VALUES\n( 1, 1, 1, 1, 1, '物', '物/品');\n";
        std::string error;
        std::optional<StageContent> parsed = StageContent::parse(stages, "", items, error);
        // A fatal assertion cannot be used in a constructor, so a failed parse is only reported
        // here and the copy below has to be guarded.
        EXPECT_TRUE(parsed) << error;
        if (parsed)
            content = *parsed;
        EXPECT_TRUE(content.setTranslations(kEnglish, error)) << error;
    }
    // Changes the name and its English in one step, as an editor would. An empty English means the
    // new name has no line in en.txt.
    void rename(int no, const std::string& chinese, const std::string& english)
    {
        EditedStage s = *content.stage(no);
        s.record.name = chinese;
        s.english.name = english;
        ASSERT_TRUE(content.setStage(s));
    }
};

// The rule behind the cases: a line stays while some stage reads its text. When the last reader
// moves on, the new text takes over the line in place, or the line goes if the new text has no
// English or already has a line.
TEST(StageContent, AChangedTextReplacesItsEnglishLineInPlace)
{
    using Edit = void (*)(TinyContent&);
    struct Case {
        const char* id;
        Edit edit;
        const char* english; // en.txt after it
    };
    const Case cases[] = {
        {"renamed with English", [](TinyContent& t) { t.rename(1, "丙", "Gamma"); },
         "# Stage names\n丙\tGamma\n乙\tBeta\n\n# Clear items\n物\tThing\n物/品\tThing/Stuff\n"},
        {"renamed without English", [](TinyContent& t) { t.rename(1, "丙", ""); },
         "# Stage names\n乙\tBeta\n\n# Clear items\n物\tThing\n物/品\tThing/Stuff\n"},
        {"English changed", [](TinyContent& t) { t.rename(1, "甲", "A1"); },
         "# Stage names\n甲\tA1\n乙\tBeta\n\n# Clear items\n物\tThing\n物/品\tThing/Stuff\n"},
        {"a new text at its section's end",
         [](TinyContent& t) {
             // The reading was empty before, so there is no old line to take over and the new one
             // goes to the end of the stage names.
             EditedStage s = *t.content.stage(1);
             s.record.nameKana = "じ";
             s.english.reading = "Ji";
             t.content.setStage(s);
         },
         "# Stage names\n甲\tAlpha\n乙\tBeta\nじ\tJi\n\n# Clear items\n物\tThing\n物/品\tThing/Stuff\n"},
        {"renamed to a text that has its English", [](TinyContent& t) { t.rename(2, "甲", "Alpha"); },
         "# Stage names\n甲\tAlpha\n\n# Clear items\n物\tThing\n物/品\tThing/Stuff\n"},
        {"the old text still read by another stage",
         [](TinyContent& t) {
             // The order matters. Stage 2 first joins stage 1 on the same name and its own old
             // line goes; when stage 1 then leaves, stage 2 still reads that name, so the line
             // stays and the new one is added after it.
             t.rename(2, "甲", "Alpha");
             t.rename(1, "丙", "Gamma");
         },
         "# Stage names\n甲\tAlpha\n丙\tGamma\n\n# Clear items\n物\tThing\n物/品\tThing/Stuff\n"},
        {"the item's detail",
         [](TinyContent& t) {
             // Only the detail changes, so the line of the item's name just above it has to stay.
             EditedStage s = *t.content.stage(1);
             s.clearItem->detail = "品/物";
             s.english.itemDetail = "Stuff/Thing";
             t.content.setStage(s);
         },
         "# Stage names\n甲\tAlpha\n乙\tBeta\n\n# Clear items\n物\tThing\n品/物\tStuff/Thing\n"},
    };
    for (const Case& c : cases) {
        // A new content for each case, so that no edit carries over into the next.
        TinyContent tiny;
        ASSERT_EQ(tiny.content.translationsText(), TinyContent::kEnglish) << c.id;
        c.edit(tiny);
        EXPECT_EQ(tiny.content.translationsText(), c.english) << c.id;
    }
    // A stage's English follows en.txt, and a text another stage reads now is found with its English.
    TinyContent tiny;
    EXPECT_EQ(tiny.content.stage(1)->english, (StageEnglish{"Alpha", "", "Thing", "Thing/Stuff"}));
    tiny.rename(2, "丁", "Delta");
    EXPECT_EQ(tiny.content.englishOf("丁"), "Delta");
    // The English of a name that no stage reads any more can still be looked up, while an unknown
    // text gives an empty string.
    EXPECT_EQ(tiny.content.englishOf("乙"), "Beta");
    EXPECT_EQ(tiny.content.englishOf("戊"), "");
    std::string error;
    // A space where the tab should be is refused, and the error counts lines from 1.
    EXPECT_FALSE(tiny.content.setTranslations("甲 Alpha\n", error));
    EXPECT_EQ(error, "line 1: needs the Chinese, one tab and the translation");
}

// Edits the item of one committed stage in several ways and expects the file to differ in that
// single row, with the column padding kept.
TEST(StageContent, AnEditedClearItemRewritesOnlyItsOwnRow)
{
    std::optional<StageContent> loaded = committedContent();
    ASSERT_TRUE(loaded);
    StageContent& content = *loaded;
    const std::string items = committedFile("items.sql");
    EditedStage stage = *content.stage(8);
    ASSERT_TRUE(stage.clearItem);
    EXPECT_EQ(*stage.clearItem, (ClearItemRecord{3, 1, "松岛扇贝", "海湾里捞上来的大扇贝。/烤一烤香喷喷。"}));
    const std::string oldRow = "( 3, 1, 2, 2, 1, '松岛扇贝',     '海湾里捞上来的大扇贝。/烤一烤香喷喷。'),\n";
    // The row is located again in the loop, and replacing at a position that was not found would
    // throw, so the test stops here if the committed row has changed.
    ASSERT_NE(items.find(oldRow), std::string::npos);
    struct Case {
        const char* id;
        ClearItemRecord item;
        const char* row; // as written, its comma and newline after it
    };
    // The name is padded to 14 columns with its quotes, a Chinese character counting as two. Four
    // characters take 8 + 2 = 10, so four spaces of padding and the separating one follow the
    // comma; six characters fill the width exactly. Eight characters overflow it and get just the
    // separating space. In the second case the doubled quote counts towards the width: 7 columns,
    // so 7 + 1 spaces.
    const Case cases[] = {
        {"1", {3, 2, "扇贝小猪", "一/二"}, "( 3, 1, 2, 2, 2, '扇贝小猪',     '一/二'),\n"},
        {"2", {3, 1, "It's", "a/b"}, "( 3, 1, 2, 2, 1, 'It''s',        'a/b'),\n"},
        {"3", {3, 1, "七个字的名字", "a/b"}, "( 3, 1, 2, 2, 1, '七个字的名字', 'a/b'),\n"}, // the widest
        {"4", {3, 1, "八个字的长名字呀", "a/b"}, "( 3, 1, 2, 2, 1, '八个字的长名字呀', 'a/b'),\n"},
    };
    for (const Case& c : cases) {
        stage.clearItem = c.item;
        ASSERT_TRUE(content.setStage(stage)) << c.id;
        // The expected text starts from the committed file each time, although the stage keeps
        // being edited, so it also shows that an edit leaves nothing behind of the one before.
        std::string expected = items;
        expected.replace(items.find(oldRow), oldRow.size(), c.row);
        EXPECT_EQ(content.itemsSql(), expected) << c.id;
        EXPECT_EQ(content.itemsSqlRewritten(), expected) << c.id;
        // The item is kept in items.sql alone, so the stage rows must not move.
        EXPECT_EQ(content.stagesSql(), committedFile("stages.sql")) << c.id;
    }
    // Which stages hand out an item is not changed one stage at a time: the items are numbered in stage order.
    stage.clearItem.reset();
    EXPECT_FALSE(content.setStage(stage));
    EditedStage seven = *content.stage(7);
    seven.clearItem = ClearItemRecord{3, 1, "x", "a/b"};
    EXPECT_FALSE(content.setStage(seven));
    // Back to what it held, the file is the committed one.
    stage.clearItem = ClearItemRecord{3, 1, "松岛扇贝", "海湾里捞上来的大扇贝。/烤一烤香喷喷。"};
    ASSERT_TRUE(content.setStage(stage));
    EXPECT_EQ(content.itemsSql(), items);
}

// Reads known cells of committed stages to pin down how the tables map to layers, x before y,
// which a round trip alone would not show.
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
    // A cell with no layer reads as empty instead of being an error.
    EXPECT_TRUE(stage.layout.at(0, 3).empty());
    // 28 伏见稻荷 has only pigs to remove: kinds 1 and 2, 15 each.
    EXPECT_EQ(content.stage(28)->layout.goals, (std::map<int, int>{{1, 15}, {2, 15}}));
    EXPECT_TRUE(content.stage(28)->layout.cells.empty());
    // A number past the last of the 99 stages gives no value.
    EXPECT_FALSE(content.stage(100));
}

// Adds each layer to a stage that has only cages, then checks the drawing, the inserts and the
// flags in the stage row against text written out in full.
TEST(StageContent, OneOfEachLayerPaintedWritesOnlyThatStagesRows)
{
    std::optional<StageContent> loaded = committedContent();
    ASSERT_TRUE(loaded);
    StageContent& content = *loaded;
    const std::string stages = committedFile("stages.sql"), layouts = committedFile("layouts.sql");
    // Stage 8 holds three cages; every other layer is added once.
    EditedStage stage = *content.stage(8);
    // Reads the cell, changes one layer and writes it back, so whatever else is on the cell stays.
    // That is how (2, 4) keeps its cage when it gets a fence.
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
    // The count of countdown pigs and the move count are plain values of the record, set by hand.
    // The flags are not set here: setStage has to work them out from the layout.
    stage.record.oldpigCount = 6;
    stage.record.moveCount = 15;
    ASSERT_TRUE(content.setStage(stage));

    // The drawing starts at the top row y = 6. A cage is C, and c when it also has a fence, as on
    // (2, 4); a fence alone is =. Each table gets one insert with its cells ordered by x and then
    // y, so the cages run (1,0), (2,4), (4,2). The leading 1,2,2 are the world, area and stage
    // from the heading.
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
    // Besides the flags, the 6 is the count of countdown pigs and the 15 replaces 13 moves. The
    // scores and the other numbers keep their values and their columns.
    const std::string newRow = "  (  8, '松岛海湾',          ''  , 1, 2,  2,   2,   7,    2,   5,  1,  1,  1,  0,  1,"
                               "  1,  6,  0,   15,   40,   5200,  23700,  42100,   0, 2246,  558),";
    ASSERT_NE(stages.find(oldRow), std::string::npos);
    std::string expectedStages = stages;
    expectedStages.replace(stages.find(oldRow), oldRow.size(), newRow);
    EXPECT_EQ(content.stagesSql(), expectedStages);
    // The edited text and the text written afresh must match, or the next full rewrite would
    // change rows nobody had touched.
    EXPECT_EQ(content.stagesSqlRewritten(), content.stagesSql());
    EXPECT_EQ(content.layoutsSqlRewritten(), content.layoutsSql());
}

// A block exists only while its stage has something in its layout: the first layer creates it at
// its place by stage number, and emptying the layout removes it without a trace.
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
    // The heading has to start a line of its own, not follow on from the block before it.
    EXPECT_EQ(text.substr(at9 - 1, 1), "\n");
    // Emptied again, the file is the committed one.
    nine.layout = StageLayout();
    content.setStage(nine);
    EXPECT_EQ(content.layoutsSql(), committedFile("layouts.sql"));
    EXPECT_EQ(content.stagesSql(), committedFile("stages.sql"));
}

// Pins the row format for a record mostly left at its defaults, then parses the result back to the
// same record. The doubled quote takes up width: the name is 7 columns against 10 for a name of
// four Chinese characters, and gets three more spaces so that the next column lines up.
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
    // formatStageRow leaves out the end of the row, as it may be a comma or a semicolon; the
    // semicolon and newline are added here.
    auto parsed = StageContent::parse(StageContent::formatStageRow(r) + ";\n", "", error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->stage(12)->record, r);
}

// A file is refused as a whole, with an error naming the file and usually the line, counted from
// 1. The content returned is empty in that case, so nothing half read could be written back.
TEST(StageContent, RefusesFilesItCannotWriteBack)
{
    const std::string row =
        "  (  1, 'a', '', 1, 1, 1, 1, 7, 1, 4, 0, 0, 0, 0, 0, 0, 0, 0, 20, 50, 1, 2, 3, 0, 0, 0);\n";
    struct Case {
        const char* id;
        // The item cases further down use the layouts field for the text of items.sql.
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
        // Case 7 is written with its newline like the others and loses it here, which leaves a
        // block that is valid but for its end.
        if (std::string(c.id) == "7")
            layouts.pop_back();
        EXPECT_FALSE(StageContent::parse(c.stages, layouts, error)) << c.id;
        EXPECT_EQ(error, c.error) << c.id;
    }
    // Clear items: only the clear_item table's rows are read, and each must name one stage once.
    const std::string head = "INSERT INTO clear_item(no, world_no, area_no, stage_no, kind, name, detail) VALUES\n";
    // An empty error marks the case that must parse. In case 11 the row of another table before
    // the clear items and the stray row after the closing semicolon are both passed over.
    const Case itemCases[] = {
        {"8", row, head + "( 1, 1, 1, 2, 1, 'a', 'b/c');\n", "items.sql line 2: a clear item of no stage"},
        {"9", row, head + "( 1, 1, 1, 1, 1, 'a', 'b/c'),\n( 2, 1, 1, 1, 1, 'a', 'b/c');\n",
         "items.sql line 3: a second clear item for stage 1"},
        {"10", row, head + "( 1, 1, 1, 1, 'a', 'b/c');\n", "items.sql line 2: not a clear item row"},
        {"11", row,
         "INSERT INTO item(no, name, price, detail) VALUES\n(1, 'a', 150, 'b');\n" + head +
             "( 1, 1, 1, 1, 2, 'a', 'b/c');\n(9, 'x');\n",
         ""},
    };
    for (const Case& c : itemCases) {
        std::string error;
        std::optional<StageContent> parsed = StageContent::parse(c.stages, "", c.layouts, error);
        // Ties the result to the message: content comes back exactly when no error is expected.
        EXPECT_EQ(parsed.has_value(), std::string(c.error).empty()) << c.id;
        EXPECT_EQ(error, c.error) << c.id;
        if (parsed) {
            EXPECT_EQ(parsed->stage(1)->clearItem, (ClearItemRecord{1, 2, "a", "b/c"})) << c.id;
            // The rows that were passed over are still part of the text, so writing the file back
            // does not lose them.
            EXPECT_EQ(parsed->itemsSql(), c.layouts) << c.id;
        }
    }
}

} // namespace
