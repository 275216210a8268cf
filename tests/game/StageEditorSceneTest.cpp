// The stage editor on a copy of the committed content: painting and undoing, the record's bounds, saving through the
// content check, trying a stage in the real puzzle, and difficulty figures equal to --simulate's.
#include "host/StageEditorScene.h"

#include "Classes/GameApplication.h"
#include "Classes/LoadingScene.h"
#include "Classes/PuzzleScene.h"
#include "Classes/Translation.h"
#include "engine/BackKey.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TouchDispatcher.h"
#include "engine/UserDefault.h"
#include "host/AutoPlay.h"
#include "host/SceneProbe.h"
#include "host/StageContent.h"
#include "tests/FrameWait.h"
#include "tests/game/GeneratedAssets.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <sys/wait.h>

namespace {

using Tool = StageEditorScene::Tool;
using engine::Director;

// Opened in binary, so comparisons of two results are byte for byte. A file that cannot be opened
// reads as an empty string, which makes two absent files look equal.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every test works in a directory of its own: `content` holds the copied content files, `data`
// what the game writes, `work` is handed to the editor. The tests save and even damage the
// content, so nothing here may point the editor at GRUMBO_CONTENT_DIR itself.
class StageEditorTest : public ::testing::Test {
protected:
    // A skip or a failed assertion here leaves SetUp early. The test body is then not run, but
    // TearDown still is, so TearDown has to cope with a half-built fixture.
    void SetUp() override
    {
        const char* assets = std::getenv("GRUMBO_ASSETS");
        if (!assets || !std::filesystem::exists(std::string(assets) + "/data.db"))
            GTEST_SKIP() << "no generated assets";
        // mkdtemp writes the chosen name over the X characters in place, so this must be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/grumbo-editor-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        std::filesystem::create_directories(dir + "/content");
        std::filesystem::create_directories(dir + "/data");
        // Only the .sql and .txt files of the top level are copied, as the iterator does not
        // descend. A content file of another type would have to be added here before the editor
        // could find it in the copy.
        for (const auto& file : std::filesystem::directory_iterator(GRUMBO_CONTENT_DIR))
            if (file.path().extension() == ".sql" || file.path().extension() == ".txt")
                std::filesystem::copy_file(file.path(), dir + "/content/" + file.path().filename().string());
        testassets::startDesign(320, 480, 2, "HD");
        engine::FileUtils::getInstance()->setAssetRoot(assets);
        // Settings and other written data go to the temporary directory too, so a run neither
        // reads nor changes those of an installed game.
        engine::FileUtils::getInstance()->setWritablePath(dir + "/data");
        engine::UserDefault::setPath(dir + "/data/UserDefault.xml");
        for (const char* sheet : GameApplication::kSpriteSheets)
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        LoadingScene::loadSheets();
        // These are only defaults for start(), which is what hands them over. A test that needs
        // other values, such as the difficulty test with its plays and jobs, must set them before
        // it calls start().
        options.contentDir = dir + "/content";
        options.stage = 8;
        options.binary = GRUMBO_BINARY;
        options.assets = assets;
        options.workDir = dir + "/work";
    }
    void TearDown() override
    {
        testassets::forgetPictures();
        // `dir` is still empty when SetUp skipped for want of assets.
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }

    // An editor running as the scene, as the binary starts it.
    StageEditorScene* start()
    {
        // EXPECT with an early return, because gtest's ASSERT macros work only in functions
        // returning void. Callers therefore check the pointer themselves before using it.
        std::string error;
        engine::RefPtr<engine::Scene> scene = StageEditorScene::scene(options, error);
        EXPECT_TRUE(scene) << error;
        if (!scene)
            return nullptr;
        // The local RefPtr lets go of the scene on return, so from here on the director keeps it
        // alive and the tests hold a plain pointer. A frame of zero length is run before the
        // editor is asked for, so no game time has passed when a test begins.
        Director::getInstance()->runWithScene(scene.get());
        Director::getInstance()->tick(0);
        return StageEditorScene::running();
    }

    // One call is one stroke, and so one undo step. `cells` must not be empty, since its first
    // cell is read unconditionally. That cell is passed twice, to beginStroke and again to
    // continueStroke: with {{3, 3}} the layer must go on once and stay, not be toggled off by the
    // repeat.
    void paint(StageEditorScene& editor, Tool tool, std::initializer_list<std::pair<int, int>> cells)
    {
        editor.selectTool(tool);
        auto first = *cells.begin();
        editor.beginStroke(first.first, first.second);
        for (auto cell : cells)
            editor.continueStroke(cell.first, cell.second);
        editor.endStroke();
    }

    // Reads the file as it is on disk now, so a copy taken before a save can be compared with a
    // call after it.
    std::string content(const char* file) const { return readFile(dir + "/content/" + file); }

    // Empty until the temporary directory exists; TearDown relies on that.
    std::string dir;
    StageEditorScene::Options options;
};

// Two strokes make two undo steps. The first undo takes only the fence, Ctrl+Z then takes all
// three poops at once, and a third undo finds nothing and returns false.
TEST_F(StageEditorTest, AStrokePaintsItsCellsAndOneUndoTakesItBack)
{
    StageEditorScene* editor = start();
    ASSERT_TRUE(editor);
    paint(*editor, Tool::Poop, {{3, 3}, {4, 3}, {5, 3}});
    paint(*editor, Tool::Fence, {{0, 6}});
    EXPECT_EQ(editor->stage().layout.at(4, 3).obstacle, CellLayers::Obstacle::Poop);
    EXPECT_TRUE(editor->stage().layout.at(0, 6).fence);
    // Nobody typed this flag: it is 1 because the layout now holds poop, and it must fall back to
    // 0 when the last poop is undone.
    EXPECT_EQ(editor->stage().record.unchi, 1); // the flag follows the layer
    ASSERT_TRUE(editor->undo());
    EXPECT_FALSE(editor->stage().layout.at(0, 6).fence);
    EXPECT_EQ(editor->stage().layout.at(5, 3).obstacle, CellLayers::Obstacle::Poop);
    // Ctrl+Z and Ctrl+Y are the same steps.
    EXPECT_TRUE(editor->keyPressed({static_cast<engine::Key>('z'), true, false, false}));
    EXPECT_TRUE(editor->stage().layout.at(3, 3).empty());
    EXPECT_EQ(editor->stage().record.unchi, 0);
    EXPECT_FALSE(editor->undo());
    // The last step undone is the first redone, so this brings back the poops and leaves the fence
    // stroke still waiting to be redone.
    EXPECT_TRUE(editor->keyPressed({static_cast<engine::Key>('y'), true, false, false}));
    EXPECT_EQ(editor->stage().layout.at(3, 3).obstacle, CellLayers::Obstacle::Poop);
    // A stroke that starts on the tool's layer takes it off; a new edit drops what could be redone.
    paint(*editor, Tool::Poop, {{4, 3}, {3, 3}, {2, 3}});
    // The stroke began on (4, 3), which held poop, so the whole stroke removes poop: (3, 3) is
    // emptied as well, while (5, 3), which it did not touch, keeps its own.
    EXPECT_TRUE(editor->stage().layout.at(3, 3).empty());
    EXPECT_EQ(editor->stage().layout.at(5, 3).obstacle, CellLayers::Obstacle::Poop);
    // The fence stroke undone earlier was still redoable until this stroke, so a false here shows
    // that the new edit dropped it.
    EXPECT_FALSE(editor->redo());
    // A right click clears every layer of its cell: here a cage (1, 0).
    ASSERT_EQ(editor->stage().layout.at(1, 0).obstacle, CellLayers::Obstacle::Cage);
    editor->clearCell(1, 0);
    EXPECT_TRUE(editor->stage().layout.at(1, 0).empty());
    EXPECT_TRUE(editor->undo());
    EXPECT_EQ(editor->stage().layout.at(1, 0).obstacle, CellLayers::Obstacle::Cage);
}

// Each case paints two tools on the same cell and compares all of its layers. The expected values
// read obstacle, fence, hole, fixed pig kind, with 0 for no fixed kind.
TEST_F(StageEditorTest, LayersOfOneCellGiveWayAsInPlay)
{
    StageEditorScene* editor = start();
    ASSERT_TRUE(editor);
    struct Case {
        const char* id;
        Tool first, second;
        CellLayers expected;
    };
    using O = CellLayers::Obstacle;
    const Case cases[] = {
        {"1", Tool::Cage, Tool::Poop, {O::Poop, false, false, 0}},  // one obstacle per cell
        {"2", Tool::Poop, Tool::Fence, {O::Poop, true, false, 0}},  // a fence goes over anything
        {"3", Tool::Kind1, Tool::Cage, {O::Cage, false, false, 1}}, // a caged pig of a fixed kind
        {"4", Tool::Poop, Tool::Kind1, {O::None, false, false, 1}}, // a fixed kind makes the poop a pig
        {"5", Tool::Fence, Tool::Hole, {O::None, false, true, 0}},  // a hole holds nothing
        {"6", Tool::Hole, Tool::Flu, {O::Flu, false, false, 0}},    // painting on a hole fills it
        {"7", Tool::Countdown, Tool::Erase, {}},
    };
    for (const Case& c : cases) {
        // Without this the cases would leak into each other. Case 1 leaves poop in the cell, and
        // case 2 starts by painting poop: that stroke would begin on its own layer and take it
        // off, leaving a bare fence.
        editor->clearCell(3, 5);
        paint(*editor, c.first, {{3, 5}});
        paint(*editor, c.second, {{3, 5}});
        EXPECT_EQ(editor->stage().layout.at(3, 5), c.expected) << c.id;
    }
}

// The cases run in order on one editor and accepted values stay. Cases 11 to 13 thus build the
// state checked after the loop: 15 moves are accepted, the time of 90 then sets the moves to 0,
// and the goal is added last.
TEST_F(StageEditorTest, ATypedValueOutsideTheBoundsIsRefusedWithItsReason)
{
    StageEditorScene* editor = start();
    ASSERT_TRUE(editor);
    using F = StageEditorScene;
    struct Case {
        const char* id;
        int field;
        const char* text;
        const char* refusal; // "" = accepted
    };
    // A bound may depend on values not typed: 30000 for the lowest score is refused only because
    // this stage's next score is 23700. Goal fields count from 0 and pig kinds from 1, so
    // kGoalField + 5 is reported as kind 6 and kGoalField + 1 ends up as goal {2, 12}.
    const Case cases[] = {
        {"1", F::kMoves, "60", "moves: move_count must be 5..50"},
        {"2", F::kKinds, "7", "kinds: 7 pig kinds, expected 3 to 6"},
        {"3", F::kMin, "30000", "min: scores 30000 < 23700 < 42100 must rise strictly from above 0"},
        {"4", F::kSize, "6", "size: board size 6, expected 5 or 7"},
        {"5", F::kMoves, "ten", "moves: 'ten' is not a whole number"},
        {"6", F::kName, "", "name: no name"},
        {"7", F::kBonus, "0", "bonus: no first-clear points"},
        {"8", F::kGoalField + 5, "10", "goal kind 6: the stage does not deal this kind"},
        {"9", F::kClear, "5", "clear: clear method 5"},
        {"10", F::kTime, "20", "time: timed stage must have move_count 0 and 30..300 s"},
        {"11", F::kMoves, "15", ""},
        {"12", F::kTime, "90", ""}, // a time ends the move limit
        {"13", F::kGoalField + 1, "12", ""},
    };
    for (const Case& c : cases) {
        // A copy, not a reference: it is what shows that a refused value left the record
        // untouched.
        StageRecord before = editor->stage().record;
        bool accepted = editor->enterField(c.field, c.text);
        EXPECT_EQ(accepted, std::string(c.refusal).empty()) << c.id;
        // Checked for accepted values too, where it must be empty: an accepted value clears the
        // refusal of the case before it.
        EXPECT_EQ(editor->refusal(), c.refusal) << c.id;
        if (!accepted) {
            EXPECT_EQ(editor->stage().record, before) << c.id;
            // Shown under the boxes, in one line.
            EXPECT_EQ(editor->messageText(), std::string("refused: ") + c.refusal) << c.id;
        }
    }
    EXPECT_EQ(editor->stage().record.time, 90);
    EXPECT_EQ(editor->stage().record.moveCount, 0);
    EXPECT_EQ(editor->stage().layout.goals, (std::map<int, int>{{2, 12}}));
    // A refusal stays shown until the next edit.
    ASSERT_FALSE(editor->enterField(F::kMoves, "99"));
    paint(*editor, Tool::Poop, {{3, 3}});
    EXPECT_EQ(editor->refusal(), "");
    EXPECT_EQ(editor->messageText(), "");
    std::string dump = editor->dumpFields();
    EXPECT_NE(dump.find("\"moves\": 0, \"time\": 90"), std::string::npos) << dump;
}

// Holds the editor to writing files back exactly as it read them, with their spacing and comments,
// so that a save shows up as a change only where something was edited.
TEST_F(StageEditorTest, SavingWithoutEditsChangesNoByte)
{
    StageEditorScene* editor = start();
    ASSERT_TRUE(editor);
    const std::string stages = content("stages.sql"), layouts = content("layouts.sql"), items = content("items.sql"),
                      english = content("en.txt");
    EXPECT_FALSE(editor->hasUnsavedEdits());
    // gtest evaluates the streamed text only when the check fails. A failed save could still have
    // left no message, and front() on an empty vector is undefined, hence the test for empty.
    EXPECT_TRUE(editor->save()) << (editor->saveMessages().empty() ? "" : editor->saveMessages().front());
    // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print both files whole.
    EXPECT_TRUE(content("stages.sql") == stages);
    EXPECT_TRUE(content("layouts.sql") == layouts);
    EXPECT_TRUE(content("items.sql") == items);
    EXPECT_TRUE(content("en.txt") == english);
    // Undone edits are no edits either.
    paint(*editor, Tool::Flu, {{3, 3}});
    EXPECT_TRUE(editor->hasUnsavedEdits());
    editor->undo();
    // So the question is whether the stage differs from what was loaded or saved, not whether it
    // was ever touched.
    EXPECT_FALSE(editor->hasUnsavedEdits());
}

// Follows one heavily edited stage through the three outcomes of a save: refused for a fault
// however often it is tried, held back once for pacing, and written on the second try.
TEST_F(StageEditorTest, OneOfEachLayerPaintedIsSavedAsThatStagesRowsOnly)
{
    StageEditorScene* editor = start();
    ASSERT_TRUE(editor);
    const std::string stages = content("stages.sql"), layouts = content("layouts.sql");
    // This number is saved in the stage's row, where it is expected below as oldpigCount 6.
    ASSERT_TRUE(editor->enterField(StageEditorScene::kCountdown, "6"));
    paint(*editor, Tool::Poop, {{3, 3}});
    paint(*editor, Tool::Flu, {{5, 5}});
    paint(*editor, Tool::Countdown, {{0, 3}});
    // (2, 4) holds one of the committed cages, so the fence has to be added to it; the layout
    // expected below has both layers in that cell.
    paint(*editor, Tool::Fence, {{6, 6}, {2, 4}});
    paint(*editor, Tool::Hole, {{6, 0}});
    paint(*editor, Tool::Kind1, {{4, 5}});
    paint(*editor, Tool::Cage, {{1, 0}}); // takes the cage off
    // Accepted as a value of its own, for pig kind 3. That it clashes with the clear method comes
    // out only in the content check of a save.
    ASSERT_TRUE(editor->enterField(StageEditorScene::kGoalField + 2, "9"));

    // Pigs to remove belong to stages cleared by removing pigs: refused, and nothing is written.
    EXPECT_FALSE(editor->save());
    EXPECT_EQ(editor->saveMessages(),
              std::vector<std::string>{"stage 8 (1-2-2): pig targets and clear method disagree"});
    // Saving twice gets past pacing findings only, so the repeat must be refused as well.
    EXPECT_FALSE(editor->save());
    EXPECT_TRUE(content("layouts.sql") == layouts);
    EXPECT_EQ(editor->messageText(),
              "not saved, the content check says:\nstage 8 (1-2-2): pig targets and clear method disagree");
    // Empty text removes the goal altogether. With the fault gone, only the pacing finding is left
    // to stop the next save.
    ASSERT_TRUE(editor->enterField(StageEditorScene::kGoalField + 2, ""));

    // Stage 8 now brings poop, flu pigs and fences with its cages: the check calls that pacing, shown first.
    EXPECT_FALSE(editor->save());
    ASSERT_FALSE(editor->saveMessages().empty());
    EXPECT_NE(editor->saveMessages().front().find("stage 8: introduces both"), std::string::npos)
        << ::testing::PrintToString(editor->saveMessages());
    // The first save on a pacing finding only warns, and must not have written anything yet.
    EXPECT_TRUE(content("stages.sql") == stages);
    // One line says that this is pacing only, what a second save does and what keeps guarding the content.
    std::string shown = editor->messageText();
    EXPECT_EQ(shown.substr(0, shown.find('\n')),
              "pacing only: a second Ctrl+S saves; ctest -R dbcheck still fails on it");
    // Nothing may be edited between the two saves here: this one passes because the same finding
    // has just been shown.
    EXPECT_TRUE(editor->save()) << editor->saveMessages().front();
    EXPECT_FALSE(editor->hasUnsavedEdits());
    shown = editor->messageText();
    EXPECT_NE(shown.find("`ctest -R dbcheck` will still report: stage 8: introduces both"), std::string::npos) << shown;

    // The files are the committed ones with stage 8's row and block replaced by what was painted.
    std::string error;
    // Parsed from the texts read before any save, not from disk, where the files have changed by
    // now. Applying the same edits to them gives the complete expected files, so a change to any
    // other stage's row shows up too.
    auto committed = StageContent::parse(stages, layouts, error);
    ASSERT_TRUE(committed) << error;
    EditedStage expected = *committed->stage(8);
    using O = CellLayers::Obstacle;
    expected.record.oldpigCount = 6;
    expected.layout.set(1, 0, {});
    expected.layout.set(3, 3, {O::Poop, false, false, 0});
    expected.layout.set(5, 5, {O::Flu, false, false, 0});
    expected.layout.set(0, 3, {O::Countdown, false, false, 0});
    expected.layout.set(6, 6, {O::None, true, false, 0});
    // The cage was in the committed layout and the fence was painted over it.
    expected.layout.set(2, 4, {O::Cage, true, false, 0});
    expected.layout.set(6, 0, {O::None, false, true, 0});
    expected.layout.set(4, 5, {O::None, false, false, 1});
    ASSERT_TRUE(committed->setStage(expected));
    EXPECT_TRUE(content("stages.sql") == committed->stagesSql());
    EXPECT_TRUE(content("layouts.sql") == committed->layoutsSql());
    // The expected files above are written by StageContent itself, so these literal rows pin the
    // text as well. Against the committed row, four columns go from 0 to 1 and one from 0 to 6,
    // while the 13 after them stays.
    EXPECT_NE(content("stages.sql")
                  .find("  (  8, '松岛海湾',          ''  , 1, 2,  2,   2,   7,    2,   5,  1,  1,  1,  0,"
                        "  1,  1,  6,  0,   13,"),
              std::string::npos);
    // The row names its stage by world, area and number, 1-2-2, and not by 8. The painted cell (4,
    // 5) and its kind 1 follow.
    EXPECT_NE(content("layouts.sql")
                  .find("INSERT INTO pigpos(world_no, area_no, stage_no, x, y, kind) VALUES (1,2,2, "
                        "4,5, 1);\n"),
              std::string::npos);
}

// Covers the clear item's Chinese fields, which end up in items.sql, and its English ones, which
// end up in en.txt. Accepted values stay from case to case, and the state after the last one is
// what gets saved.
TEST_F(StageEditorTest, TheClearItemIsHeldToTheChecksBoundsAndSavedAsItsOwnRow)
{
    StageEditorScene* editor = start();
    ASSERT_TRUE(editor);
    const std::string stages = content("stages.sql"), layouts = content("layouts.sql"), items = content("items.sql"),
                      english = content("en.txt");
    using F = StageEditorScene;
    struct Case {
        const char* id;
        int field;
        const char* text;
        const char* refusal; // "" = accepted
    };
    const Case cases[] = {
        {"1", F::kItemKind, "3", "item kind: clear_item 3: kind 3, expected 1 (object) or 2 (pig)"},
        {"2", F::kItemDetail, "没有换行", "item detail: clear_item 3: needs a name and a detail with a / line break"},
        {"3", F::kItemName, "", "item name: clear_item 3: needs a name and a detail with a / line break"},
        {"4", F::kItemKind, "two", "item kind: 'two' is not a whole number"},
        {"5", F::kItemName, "扇贝小猪", ""},
        {"6", F::kItemKind, "2", ""},
        {"7", F::kItemDetail, "一/二", ""},
        {"8", F::kItemNameEnglish, "Scallop\tPig", "item name in English: no tabs"},
        {"9", F::kItemNameEnglish, "Scallop Pig", ""},
        {"10", F::kItemDetailEnglish, "One/Two", ""},
    };
    for (const Case& c : cases) {
        // The whole stage is copied, not just its record, because the item and the English texts
        // are kept beside the record.
        EditedStage before = editor->stage();
        bool accepted = editor->enterField(c.field, c.text);
        EXPECT_EQ(accepted, std::string(c.refusal).empty()) << c.id;
        EXPECT_EQ(editor->refusal(), c.refusal) << c.id;
        if (!accepted) {
            EXPECT_EQ(editor->stage(), before) << c.id;
        }
    }
    // The item keeps its number 3; only its kind, name and detail were typed.
    EXPECT_EQ(editor->stage().clearItem, (ClearItemRecord{3, 2, "扇贝小猪", "一/二"}));
    EXPECT_EQ(editor->stage().english.itemName, "Scallop Pig");
    ASSERT_TRUE(editor->save()) << editor->saveMessages().front();
    // items.sql changes in stage 8's item row only; the stage files keep every byte.
    const std::string oldRow = "( 3, 1, 2, 2, 1, '松岛扇贝',     '海湾里捞上来的大扇贝。/烤一烤香喷喷。'),";
    // Asserted first because replace() with npos as its position throws. A failure here means that
    // the committed row was changed and this test's copy of it must follow.
    ASSERT_NE(items.find(oldRow), std::string::npos);
    std::string expected = items;
    // Old and new name are both four characters long, so the padding after the name stays the
    // same.
    expected.replace(items.find(oldRow), oldRow.size(), "( 3, 1, 2, 2, 2, '扇贝小猪',     '一/二'),");
    EXPECT_EQ(content("items.sql"), expected);
    EXPECT_TRUE(content("stages.sql") == stages);
    EXPECT_TRUE(content("layouts.sql") == layouts);
    // en.txt changes in the item's two lines, where they stood.
    std::string expectedEnglish = english;
    // Each line of en.txt is the Chinese text, a tab and the English. Both halves change, but the
    // line keeps its place in the file.
    for (auto [was, is] :
         {std::pair<std::string, std::string>{"松岛扇贝\tMatsushima Scallop\n", "扇贝小猪\tScallop Pig\n"},
          {"海湾里捞上来的大扇贝。/烤一烤香喷喷。\tA big scallop from the bay./Grilled, it smells great.\n",
           "一/二\tOne/Two\n"}}) {
        ASSERT_NE(expectedEnglish.find(was), std::string::npos) << was;
        expectedEnglish.replace(expectedEnglish.find(was), was.size(), is);
    }
    EXPECT_EQ(content("en.txt"), expectedEnglish);
    // The item edits undo like the others.
    for (int i = 0; i < 5; i++)
        editor->undo();
    EXPECT_EQ(editor->stage().clearItem->name, "松岛扇贝");
    // The files now hold the saved edits, so going back to the original text is itself an unsaved
    // change.
    EXPECT_TRUE(editor->hasUnsavedEdits());
    // A stage without a clear item does not get one by typing.
    ASSERT_TRUE(editor->openStage(7));
    EXPECT_FALSE(editor->enterField(F::kItemName, "新东西"));
    EXPECT_EQ(editor->refusal(), "item name: stage 7 hands out no clear item");
    EXPECT_FALSE(editor->stage().clearItem);
}

// Here a single field can be refused because of another stage: a node's distance is measured to
// its neighbour, and its area and number are checked against the stages around it.
TEST_F(StageEditorTest, TheMapNodeIsHeldToTheChecksBoundsAndSavedInTheStagesRow)
{
    StageEditorScene* editor = start();
    ASSERT_TRUE(editor);
    const std::string stages = content("stages.sql"), layouts = content("layouts.sql"), items = content("items.sql");
    using F = StageEditorScene;
    // For case 1, moving stage 8 to y 330 leaves it 36 across and 20 down from stage 7, about 41
    // apart and under the 90 required. The accepted position (2300, 600) is 90 across and 290
    // down, well clear of it.
    struct Case {
        const char* id;
        int field;
        const char* text;
        const char* refusal; // "" = accepted
    };
    // Stage 7 (1-2-1) stands at (2210, 310), stage 8 at (2246, 558).
    const Case cases[] = {
        {"1", F::kMapY, "330",
         "map y: stage 7 (1-2-1) and stage 8 (1-2-2): nodes (2210,310) and (2246,330) are closer than 90 on the map"},
        {"2", F::kMapX, "2600", "map x: stage 8 (1-2-2): map position (2600,558) outside 0..2560"},
        {"3", F::kMapX, "-1", "map x: stage 8 (1-2-2): map position (-1,558) outside 0..2560"},
        {"4", F::kNodeKind, "1", "node kind: stage 8 (1-2-2): has a clear item but is not a pink node"},
        {"5", F::kNodeKind, "3", "node kind: stage_kind 3, expected 1 or 2"},
        {"6", F::kWorld, "2", "world: stage 8 (2-2-2): world 2, expected 1"},
        {"7", F::kArea, "3", "area: stage 8 (1-3-2): stage_no should be 1"},
        {"8", F::kStageNumber, "3", "stage no: stage 8 (1-2-3): stage_no should be 2"},
        {"9", F::kMapX, "2300", ""},
        {"10", F::kMapY, "600", ""},
    };
    for (const Case& c : cases) {
        EditedStage before = editor->stage();
        bool accepted = editor->enterField(c.field, c.text);
        // The refusals quote the stage as it would have become, such as (2-2-2) for world 2,
        // although the value is then dropped.
        EXPECT_EQ(accepted, std::string(c.refusal).empty()) << c.id;
        EXPECT_EQ(editor->refusal(), c.refusal) << c.id;
        if (!accepted) {
            EXPECT_EQ(editor->stage(), before) << c.id;
        }
    }
    ASSERT_TRUE(editor->save()) << editor->saveMessages().front();
    // stages.sql changes in stage 8's row only, in its last two columns; the other files keep every byte.
    const std::string oldRow = "  (  8, '松岛海湾',          ''  , 1, 2,  2,   2,   7,    2,   5,  0,  0,  1,  0,  0,"
                               "  0,  0,  0,   13,   40,   5200,  23700,  42100,   0, 2246,  558),";
    // Must match the committed row to the space, for the comparison below covers the whole file
    // including its column alignment.
    ASSERT_NE(stages.find(oldRow), std::string::npos);
    std::string expected = stages;
    expected.replace(stages.find(oldRow), oldRow.size(),
                     "  (  8, '松岛海湾',          ''  , 1, 2,  2,   2,   7,    2,   5,  0,  0,  1,  0,  0,"
                     "  0,  0,  0,   13,   40,   5200,  23700,  42100,   0, 2300,  600),");
    EXPECT_EQ(content("stages.sql"), expected);
    EXPECT_TRUE(content("layouts.sql") == layouts);
    EXPECT_TRUE(content("items.sql") == items);
    EXPECT_NE(editor->dumpFields().find("\"node_kind\": 2, \"map\": [2300, 600]"), std::string::npos);
}

// Both ways of refusing meet here: clear method 4 is accepted as a field and refused by the save,
// while 99 moves is refused at once.
TEST_F(StageEditorTest, ASaveTheCheckRefusesWritesNothingAndSaysWhy)
{
    StageEditorScene* editor = start();
    ASSERT_TRUE(editor);
    const std::string stages = content("stages.sql");
    // Breaking fences on a stage without fences; a refusal before it gives way to what the save found.
    ASSERT_TRUE(editor->enterField(StageEditorScene::kClear, "4"));
    ASSERT_FALSE(editor->enterField(StageEditorScene::kMoves, "99"));
    EXPECT_FALSE(editor->save());
    // The message line had been showing the refused 99 moves. The result of the save has to
    // replace it, or the reader would correct the wrong thing.
    EXPECT_EQ(editor->messageText(), "not saved, the content check says:\nstage 8 (1-2-2): breaks fences but has none");
    EXPECT_FALSE(editor->save()); // no second save past a fault
    // One message after two saves: each save starts its list afresh instead of adding to the last
    // one.
    ASSERT_EQ(editor->saveMessages().size(), 1u);
    EXPECT_EQ(editor->saveMessages()[0], "stage 8 (1-2-2): breaks fences but has none");
    EXPECT_TRUE(content("stages.sql") == stages);
    EXPECT_TRUE(editor->hasUnsavedEdits());
}

// The content tools the build and `ctest -R dbcheck` run, on the content files in `dir`: dbcheck's exit status, its
// output in `out`.
int buildAndCheck(const std::string& dir, const std::string& work, std::string& out)
{
#if defined(GRUMBO_DBGEN) && defined(GRUMBO_DBCHECK)
    // Returns -2 when the tools are not part of this build and -1 when the database cannot be
    // built or dbcheck ends abnormally, so neither can be taken for dbcheck's own 0 or 1. `out` is
    // filled only once dbcheck has run.
    std::string sql;
    for (const char* file : {"schema.sql", "stages.sql", "layouts.sql", "items.sql", "stories.sql"})
        sql += " " + dir + "/" + file;
    std::string build = std::string(GRUMBO_DBGEN) + " " + work + "/data.db" + sql + " --translation en " + dir +
        "/en.txt --movies " + dir + "/movies.txt " + work + "/movies.txt";
    if (std::system(build.c_str()) != 0)
        return -1;
    // The variable is set whenever this runs, as SetUp skips the test without it.
    std::string check = std::string(GRUMBO_DBCHECK) + " " + work + "/data.db --movies " + work + "/movies.txt" +
        " --gallery " + std::getenv("GRUMBO_ASSETS") + "/gallery.txt > " + work + "/dbcheck.txt";
    int status = std::system(check.c_str());
    out = readFile(work + "/dbcheck.txt");
    // system() returns a wait status, not an exit code: an exit with 1 typically arrives as 256.
    // WEXITSTATUS means something only if the process exited by itself, so a killed one gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#else
    (void)dir, (void)work, (void)out;
    return -2;
#endif
}

// Compares the editor's own check with the build's tools: what the editor refuses they must refuse
// with the same words, and what it saves they must accept.
TEST_F(StageEditorTest, ARenameIsSavedWithItsEnglishOnlyAndTheContentToolsPassOnTheResult)
{
    StageEditorScene* editor = start();
    ASSERT_TRUE(editor);
    const std::string stages = content("stages.sql"), english = content("en.txt");
    using F = StageEditorScene;
    // A new name does not keep the old one's English.
    ASSERT_TRUE(editor->enterField(F::kName, "松岛海湾之夜"));
    // Emptied together with the rename, so that a translation of the old name cannot pass
    // unnoticed as one of the new.
    EXPECT_EQ(editor->stage().english.name, "");
    struct Case {
        const char* id;
        const char* english; // typed first; null: none
        const char* finding;
    };
    const Case refused[] = {
        {"none", nullptr, "translation en: stage 8 name '松岛海湾之夜' has none"},
        {"still Chinese", "松岛之夜", "translation en: '松岛海湾之夜' is still Chinese: '松岛之夜'"},
    };
    // Order matters: the first case relies on the English still being empty, the second then types
    // a text that has not been translated.
    for (const Case& c : refused) {
        if (c.english) {
            ASSERT_TRUE(editor->enterField(F::kNameEnglish, c.english)) << c.id;
        }
        EXPECT_FALSE(editor->save()) << c.id;
        EXPECT_EQ(editor->saveMessages(), std::vector<std::string>{c.finding}) << c.id;
        EXPECT_TRUE(content("stages.sql") == stages) << c.id;
        EXPECT_TRUE(content("en.txt") == english) << c.id;
    }
    ASSERT_TRUE(editor->enterField(F::kNameEnglish, "Matsushima by Night"));
    ASSERT_TRUE(editor->save()) << editor->saveMessages().front();
    // en.txt differs in the one line, where it stood.
    std::string expected = english;
    const std::string line = "松岛海湾\tMatsushima Bay\n";
    ASSERT_NE(english.find(line), std::string::npos);
    expected.replace(english.find(line), line.size(), "松岛海湾之夜\tMatsushima by Night\n");
    EXPECT_EQ(content("en.txt"), expected);
    EXPECT_FALSE(editor->hasUnsavedEdits());

    // The build's own tools take the saved files; with the committed en.txt beside them, they refuse the rename.
    std::string work = dir + "/check";
    // The tools write their database and report here, apart from the content files they read.
    std::filesystem::create_directories(work);
    std::string report;
    int status = buildAndCheck(options.contentDir, work, report);
    // Only the comparison with the tools is skipped; the checks on the saved files above have run
    // by now.
    if (status == -2)
        GTEST_SKIP() << "no content tools in this build";
    EXPECT_EQ(status, 0) << report;
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the tools read it. Opening it this way also replaces the saved content instead of adding to
    // it.
    std::ofstream(options.contentDir + "/en.txt", std::ios::binary) << english;
    // 1 and not -1: the database still builds without the translation, and it is dbcheck that
    // objects.
    EXPECT_EQ(buildAndCheck(options.contentDir, work, report), 1);
    EXPECT_NE(report.find("translation en: stage 8 name '松岛海湾之夜' has none\n"), std::string::npos) << report;
}

TEST_F(StageEditorTest, ALeftOverEnglishLineRefusesASave)
{
    // A line for a text the content no longer has, as a hand edit of the files could leave.
    std::ofstream(dir + "/content/en.txt", std::ios::binary | std::ios::app) << "不存在\tNothing\n";
    StageEditorScene* editor = start();
    ASSERT_TRUE(editor);
    // Stage 8 has cages already, so one more brings in nothing new and no pacing finding joins the
    // one expected below.
    paint(*editor, Tool::Cage, {{3, 3}});
    EXPECT_FALSE(editor->save());
    EXPECT_EQ(editor->saveMessages(),
              std::vector<std::string>{"translation en: '不存在' translates no text of the content"});
}

// The tried stage must not take its texts from the database the editor was started on. The new
// name exists only in the editor, as nothing is saved here, so its English can only come from the
// edits.
TEST_F(StageEditorTest, TryShowsTheEditedEnglish)
{
    StageEditorScene* editor = start();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->enterField(StageEditorScene::kName, "松岛海湾之夜"));
    ASSERT_TRUE(editor->enterField(StageEditorScene::kNameEnglish, "Matsushima by Night"));
    Translation::setLocaleDir(GRUMBO_LOCALE_DIR);
    ASSERT_TRUE(Translation::setLanguage("en"));
    EXPECT_EQ(Translation::content("松岛海湾"), "Matsushima Bay"); // the database the editor started on
    ASSERT_TRUE(editor->tryStage());
    // Changing the scene takes a frame, both on the way into the puzzle here and on the way back
    // after the back key.
    Director::getInstance()->tick(1.0 / 60);
    EXPECT_EQ(Translation::content("松岛海湾之夜"), "Matsushima by Night");
    EXPECT_TRUE(engine::BackKey::press());
    Director::getInstance()->tick(1.0 / 60);
    // The locale directory is a static setting and would otherwise carry over into the tests that
    // run after this one.
    Translation::setLocaleDir("");
    EXPECT_EQ(StageEditorScene::running(), editor);
}

// The path is 8, 9, 8, 7 and back to 8. The poop painted at the start must survive all of it
// without a save.
TEST_F(StageEditorTest, PageKeysAndTheJumpBoxChangeStageAndKeepItsEdits)
{
    StageEditorScene* editor = start();
    ASSERT_TRUE(editor);
    paint(*editor, Tool::Poop, {{3, 3}});
    EXPECT_TRUE(editor->keyPressed({engine::Key::PageDown}));
    EXPECT_EQ(editor->stageNo(), 9);
    EXPECT_FALSE(editor->undo()); // undo is per stage
    EXPECT_TRUE(editor->keyPressed({engine::Key::PageUp}));
    EXPECT_TRUE(editor->keyPressed({engine::Key::PageUp}));
    EXPECT_EQ(editor->stageNo(), 7);
    EXPECT_TRUE(editor->openStage(8));
    EXPECT_EQ(editor->stage().layout.at(3, 3).obstacle, CellLayers::Obstacle::Poop);
    // Undo on stage 9 found nothing, yet stage 8's own step is still there: each stage keeps its
    // history while another is open.
    EXPECT_TRUE(editor->undo());
    // 99 is the last stage. Past it, both the jump and Page Down return false.
    EXPECT_FALSE(editor->openStage(100));
    EXPECT_TRUE(editor->openStage(99));
    EXPECT_FALSE(editor->keyPressed({engine::Key::PageDown}));
}

// Escape opens the question and a second Escape answers it with staying, so the calls below
// alternate between the two. With no unsaved edits left, the same key ends the program without
// asking.
TEST_F(StageEditorTest, LeavingWithUnsavedEditsAsksFirst)
{
    StageEditorScene* editor = start();
    ASSERT_TRUE(editor);
    paint(*editor, Tool::Poop, {{3, 3}});
    editor->keyBackClicked();
    EXPECT_FALSE(Director::getInstance()->isEnding());
    EXPECT_TRUE(editor->getChildByTag(StageEditorScene::kTagAskDiscard));
    // The question's buttons lie over record boxes, which take no touch while it is up.
    auto* box =
        static_cast<engine::Layer*>(editor->getChildByTag(StageEditorScene::kTagField + StageEditorScene::kReading));
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isTouchEnabled());
    editor->keyBackClicked(); // Escape again: stay
    EXPECT_FALSE(editor->getChildByTag(StageEditorScene::kTagAskDiscard));
    EXPECT_TRUE(box->isTouchEnabled());
    EXPECT_FALSE(Director::getInstance()->isEnding());
    // Closing the window asks the same.
    EXPECT_FALSE(editor->mayClose());
    EXPECT_TRUE(editor->getChildByTag(StageEditorScene::kTagAskDiscard));
    editor->keyBackClicked();
    // Undoing the only stroke leaves nothing unsaved, so from here on neither way out may ask.
    editor->undo();
    EXPECT_TRUE(editor->mayClose());
    editor->keyBackClicked();
    EXPECT_TRUE(Director::getInstance()->isEnding());
}

TEST_F(StageEditorTest, TryPlaysTheStageAsEditedAndEscapeComesBack)
{
    StageEditorScene* editor = start();
    ASSERT_TRUE(editor);
    paint(*editor, Tool::Poop, {{3, 3}});
    ASSERT_TRUE(editor->tryStage());
    Director::getInstance()->tick(1.0 / 60);
    PuzzleScene* puzzle = PuzzleScene::running();
    ASSERT_TRUE(puzzle);
    // This is the block at the painted cell (3, 3). The edit was never saved, so it can have come
    // only from the editor.
    BlockSprite* poop = puzzle->getBlock(10303);
    ASSERT_TRUE(poop);
    EXPECT_EQ(poop->getBlockType(), kBlockUnchi);
    Director::getInstance()->runFor(2);
    EXPECT_TRUE(engine::BackKey::press());
    Director::getInstance()->tick(1.0 / 60);
    EXPECT_FALSE(PuzzleScene::running());
    // The same object as before and not a new editor, so the edits and their undo steps survive a
    // try.
    EXPECT_EQ(StageEditorScene::running(), editor);
}

// Plays a stage to its end, won or lost, whichever comes first. Either way the editor has to come
// back, because a try is not part of the game's progress over the map.
TEST_F(StageEditorTest, ATriedStageThatEndsGoesBackToTheEditorNotToTheMap)
{
    StageEditorScene* editor = start();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->tryStage());
    Director* director = Director::getInstance();
    director->tick(1.0 / 60);
    PuzzleScene* puzzle = PuzzleScene::running();
    ASSERT_TRUE(puzzle);
    AutoPlay player;
    player.start(7);
    // Time is counted by hand in steps of 1/60 s, so the limit of 300 is game time, up to 18000
    // frames, and does not depend on how fast the machine is.
    double now = 0;
    while (now < 300 && !puzzle->isCleared() && !puzzle->isGameOver()) {
        player.frame(now);
        director->tick(1.0 / 60);
        now += 1.0 / 60;
    }
    // Tells a finished stage from a loop that only ran out of time, for which the rest of the test
    // would prove nothing.
    ASSERT_TRUE(puzzle->isCleared() || puzzle->isGameOver());
    // Whatever the end popups would lead to, a click anywhere comes back.
    director->runFor(3);
    // The middle of the 320 by 480 design. Any other point should do as well.
    engine::TouchDispatcher::getInstance()->touchBegan(1, engine::Point(160, 240));
    engine::TouchDispatcher::getInstance()->touchEnded(1, engine::Point(160, 240));
    director->runFor(1);
    EXPECT_EQ(StageEditorScene::running(), editor);
    EXPECT_FALSE(PuzzleScene::running());
}

// Runs the edited stage twice, inside the editor and through the command line, and compares the
// result rows as text. The editor splits its plays among three jobs and the command uses one, so
// the figures must not depend on how the plays are shared out.
TEST_F(StageEditorTest, DifficultyFiguresAreTheSimulatorsForTheSameSeeds)
{
    const int plays = 10;
    // Set before start(), which passes the options on to the editor.
    options.plays = plays;
    options.jobs = 3;
    StageEditorScene* editor = start();
    ASSERT_TRUE(editor);
    paint(*editor, Tool::Poop, {{3, 3}, {3, 4}});
    // The editor's plays of the edited stage, three workers of a few plays each...
    ASSERT_TRUE(editor->startDifficulty());
    EXPECT_TRUE(editor->saveMessages().empty());
    // The summary carries the tag a script waits on only once every play is in.
    const auto done = [] {
        return SceneProbe::topmostWithTag(SceneProbe::currentScene(), StageEditorScene::kTagDifficultyDone) != nullptr;
    };
    // Taken right after the start, this shows that the tag is not there from the beginning, or
    // waiting for it would prove nothing.
    EXPECT_FALSE(done());
    // The plays run as processes of their own: 24000 looks 5 ms apart leave them at least two minutes.
    EXPECT_TRUE(framewait::runUntil("every play of the difficulty run", 2400, done,
                                    {.step = 0.1, .pause = std::chrono::milliseconds(5)}));
    editor->difficulty().wait();
    // Asserted before the count, so that a failed run reports its own reason and not merely too
    // few plays.
    ASSERT_EQ(editor->difficulty().failure(), "");
    ASSERT_EQ(editor->difficulty().playsDone(), plays);
    std::vector<int> histogram = editor->difficulty().histogram(10);
    // Each play falls into one bar of the histogram, so the bars add up to the plays; none is lost
    // or counted twice.
    EXPECT_EQ(std::accumulate(histogram.begin(), histogram.end(), 0), plays);

    // ...against --simulate in one process on the same stage saved.
    editor->save();
    ASSERT_TRUE(editor->save()) << editor->saveMessages().front();
    std::string csv = dir + "/simulate.csv";
    std::string command = std::string(GRUMBO_BINARY) + " --headless --simulate 8 --plays " + std::to_string(plays) +
        " --jobs 1 --content " + options.contentDir + " --assets " + options.assets + " --data-dir " + dir +
        "/simulate --out " + csv + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(csv);
    std::string header, row;
    // One stage was simulated, so its figures are the single row below the header.
    ASSERT_TRUE(std::getline(in, header) && std::getline(in, row));
    EXPECT_EQ(editor->difficulty().report().csvRow(), row);

    // The committed stage 8 plays to other figures: the plays were the edited stage's.
    command = std::string(GRUMBO_BINARY) + " --headless --simulate 8 --plays " + std::to_string(plays) +
        " --jobs 1 --content " + GRUMBO_CONTENT_DIR + " --assets " + options.assets + " --data-dir " + dir +
        "/committed --out " + csv + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The second run writes to the same path, so the file is opened anew; the earlier stream still
    // belongs to the first run.
    std::ifstream committed(csv);
    ASSERT_TRUE(std::getline(committed, header) && std::getline(committed, row));
    // Without this, the equality above would also hold if both sides had ignored the edit and
    // played the committed stage.
    EXPECT_NE(editor->difficulty().report().csvRow(), row);
}

// The dump is searched for pieces of text, so new members can be added to it freely, while the
// names, spacing and order within each piece are fixed by this test.
TEST_F(StageEditorTest, TheDumpHoldsTheStageAndItsLayers)
{
    StageEditorScene* editor = start();
    ASSERT_TRUE(editor);
    paint(*editor, Tool::Fence, {{0, 6}});
    std::string path = dir + "/dump.json";
    ASSERT_TRUE(editor->writeDump(path, "\"scene\": \"StageEditorScene\", \"texts\": [], "));
    std::string dump = readFile(path);
    EXPECT_NE(dump.find("\"stage\": {\"no\": 8, \"name\": \"松岛海湾\""), std::string::npos) << dump;
    // The three committed cages of stage 8, listed by cell as x and y. The fence painted at (0, 6)
    // appears under its own layer only.
    EXPECT_NE(dump.find("\"cage\": [[1, 0], [2, 4], [4, 2]]"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"fence\": [[0, 6]]"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"clear_item\": {\"no\": 3, \"kind\": 1, \"name\": \"松岛扇贝\""), std::string::npos) << dump;
    // True because of the fence stroke, which was not saved.
    EXPECT_NE(dump.find("\"unsaved\": true"), std::string::npos) << dump;
}

} // namespace
