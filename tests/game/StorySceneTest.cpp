// The story scene on fixture scripts: who enters, leaves, speaks and is dimmed, bubbles, lines that go on at once,
// taps during movements, skip, and where each kind of story leads.
#include <algorithm>
#include <sqlite3.h>
#include <string>

#include "Classes/ModalLayer.h"
#include "Classes/MovieScene.h"
#include "Classes/PuzzleScene.h"
#include "Classes/StageInfo.h"
#include "Classes/StoryInfo.h"
#include "Classes/StoryMapScene.h"
#include "Classes/StoryScene.h"
#include "Classes/Translation.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "tests/game/SceneFlowFixture.h"
#include "tests/game/SceneTestKit.h"

using namespace engine;

namespace {

// One row of a fixture script, its columns in table order.
struct Line {
    // A row may leave off the picture, in which case addScript() derives it from the tag: 1 gives
    // chara01_1.png and 11 gives chara11_1.png.
    Line(int p, int mx, int mv, int tog, int t, int fuki, std::string msg, std::string img = "")
        : pos(p),
          marginX(mx),
          move(mv),
          together(tog),
          tag(t),
          fukidashi(fuki),
          message(std::move(msg)),
          image(std::move(img))
    {
    }
    // A pos of 0 stands left of the centre, 1 right of it. A move of 1 or 2 enters from the right
    // or left, 3 or 4 leaves to the right or left, and 0 stays put. With together at 1 the next
    // line follows without waiting. With fukidashi at 1 the message is the picture file of a
    // bubble instead of text.
    int pos, marginX, move, together, tag, fukidashi;
    std::string message;
    std::string image; // chara<tag>_1.png when empty
};

class StorySceneTest : public SceneFlowFixture {
protected:
    // Replaces every script with one script of these lines.
    void writeScript(int world, int area, int stage, bool isStart, const std::vector<Line>& lines)
    {
        // Empties the whole table, other stories included, so a test sees no line but its own.
        ASSERT_NO_FATAL_FAILURE(execData("DELETE FROM story"));
        ASSERT_NO_FATAL_FAILURE(addScript(world, area, stage, isStart, lines));
    }

    // Adds rows in the order given, which is the order of play. Names are made from the tag, so
    // tag 2 speaks as name2, and the vertical margin stays 0.
    void addScript(int world, int area, int stage, bool isStart, const std::vector<Line>& lines)
    {
        for (const Line& l : lines) {
            char image[32];
            std::snprintf(image, sizeof image, "chara%02d_1.png", l.tag);
            char sql[1024];
            // Texts go between the quotes unchanged, so a fixture message may not hold a single
            // quote, and the statement with its end mark has to fit the 1024 bytes.
            std::snprintf(sql, sizeof sql,
                          "INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type,"
                          " next_together, image_file, tag, name, fukidashi, message) VALUES"
                          "(%d, %d, %d, %d, %d, %d, 0, %d, %d, '%s', %d, 'name%d', %d, '%s')",
                          world, area, stage, isStart ? 1 : 0, l.pos, l.marginX, l.move, l.together,
                          l.image.empty() ? image : l.image.c_str(), l.tag, l.tag, l.fukidashi, l.message.c_str());
            ASSERT_NO_FATAL_FAILURE(execData(sql));
        }
    }

    StoryScene* start(int world, int area, int stage, bool isStart)
    {
        // An after-stage story follows the stage's clear, which raised "clear_stage" to at least that stage.
        RefPtr<StageInfo> info = Util::getStageInfo(world, area, stage);
        // Progress is raised but never lowered, so a test may store a higher one first. A stage
        // without a record gives no info and leaves the progress alone.
        if (!isStart && info && info->getNo() > storedInt("clear_stage"))
            storeInt("clear_stage", info->getNo());
        story = runLayer<StoryScene>();
        story->startStory(world, area, stage, isStart);
        // A step of no length, so the first checks see the scene before its walks and bubbles have
        // moved.
        Director::getInstance()->tick(0);
        return story.get();
    }

    Node* background() const { return story->getChildByTag(StoryScene::kTagBackground); }
    // Null for a tag that never got a picture, so lit(), dimmed() and width() need a character
    // that is on screen.
    Node* character(int tag) const { return background()->getChildByTag(StoryScene::kTagCharacter + tag); }
    Node* box() const { return background()->getChildByTag(StoryScene::kTagMessageBox); }
    std::string message() const { return labelText(box()->getChildByTag(StoryScene::kTagMessageLabel)); }
    Node* arrowMenu() const { return box()->getChildByTag(StoryScene::kTagArrowMenu); }
    Node* skipButton() const
    {
        return background()->getChildByTag(StoryScene::kTagSkipMenu)->getChildByTag(StoryScene::kTagSkipButton);
    }
    void tapBox() { tap(box()); }
    bool lit(int tag) const { return character(tag)->getColor() == Color3B(255, 255, 255); }
    // 102 is 40 percent of 255 on each channel, the darkened colour of those who are not speaking.
    bool dimmed(int tag) const { return character(tag)->getColor() == Color3B(102, 102, 102); }
    float bgWidth() const { return background()->getContentSize().width; }
    float width(int tag) const { return character(tag)->getContentSize().width; }
    // In a window 320 wide this is 320 / 640 / 1.1, about 0.4545, so a script margin of 30 moves a
    // character by about 13.6 points.
    float scale() const { return Director::getInstance()->getWinSize().width / 640 / 1.1f; }
    // Where a character rests on its side.
    float restX(int tag, int pos, int marginX = 0) const
    {
        // A character 100 wide at scale 0.4545 rests 50 + 9.1 = 59.1 from the background's centre,
        // to the right for pos 1 and to the left for pos 0. The margin is added after that, so a
        // positive one moves right on both sides.
        float side = width(tag) / 2 + 20 * scale();
        return bgWidth() / 2 + (pos == 1 ? side : -side) + marginX * scale();
    }

    // Runs until the scene change is over; answers the class of the scene then running.
    std::string settle()
    {
        run(0.5);
        return settledSceneName();
    }

    // Held, so the scene can be looked at after it has been replaced.
    RefPtr<StoryScene> story;
};

const char* kFirst = "第一句";

} // namespace

TEST_F(StorySceneTest, CharactersEnterAndLeaveOnBothSidesAndTapsWaitForTheirMoves)
{
    ASSERT_NO_FATAL_FAILURE(writeScript(1, 1, 1, true,
                                        {{0, 0, 2, 0, 1, 0, ""}, // enters from the left
                                         {1, 0, 1, 0, 2, 0, ""}, // enters from the right
                                         {1, 0, 0, 0, 2, 0, "来了"},
                                         {0, 0, 4, 0, 1, 0, ""},                 // leaves to the left
                                         {1, 0, 3, 0, 2, 0, ""},                 // leaves to the right
                                         {0, 30, 0, 0, 3, 0, "我一直在这里"}})); // never moved: starts where it rests
    start(1, 1, 1, true);
    // A right entrance starts one character width beyond the window, while the right exit further
    // down ends one width beyond the background. The two are measured from different widths.
    const float winWidth = Director::getInstance()->getWinSize().width;
    EXPECT_FLOAT_EQ(character(1)->getPositionX(), -restX(1, 0)) << "a left entrance starts at the mirror of its rest";
    EXPECT_FLOAT_EQ(character(2)->getPositionX(), winWidth + width(2));
    EXPECT_FLOAT_EQ(character(3)->getPositionX(), restX(3, 0, 30));
    EXPECT_FALSE(arrowMenu()->isVisible());

    // Taps on the box while someone walks in do nothing: the walk itself moves the script on.
    run(0.6);
    ASSERT_NO_FATAL_FAILURE(tapBox());
    ASSERT_NO_FATAL_FAILURE(tapBox());
    // Six lines less the entrance now playing leaves five; a tap that got through would have used
    // up more.
    EXPECT_EQ(story->getRemainingLineCount(), 5u);
    // With the 0.6 before, 1.6 seconds have passed, enough for one walk to finish and the next to
    // begin.
    run(1.0);
    EXPECT_FLOAT_EQ(character(1)->getPositionX(), restX(1, 0));
    EXPECT_EQ(story->getRemainingLineCount(), 4u) << "the second entrance started by itself";
    ASSERT_NO_FATAL_FAILURE(tapBox());
    run(1.6);
    EXPECT_FLOAT_EQ(character(2)->getPositionX(), restX(2, 1));
    EXPECT_EQ(message(), "name2：\n来了");
    EXPECT_TRUE(box()->isVisible());
    EXPECT_TRUE(arrowMenu()->isVisible());
    EXPECT_EQ(story->getRemainingLineCount(), 3u);

    // Starts the first exit. When that ends the second follows without a tap, and then the last
    // line speaks, so this one tap plays three rows.
    ASSERT_NO_FATAL_FAILURE(tapBox());
    EXPECT_FALSE(box()->isVisible()) << "an exit hides the message box";
    EXPECT_EQ(message(), "");
    run(1.6);
    EXPECT_FLOAT_EQ(character(1)->getPositionX(), -width(1));
    run(1.6);
    EXPECT_FLOAT_EQ(character(2)->getPositionX(), bgWidth() + width(2));
    EXPECT_EQ(message(), "name3：\n我一直在这里");
    EXPECT_FALSE(story->isEnded());
    // The last line waits as well: the story ends on the tap after it, not when its text appears.
    ASSERT_NO_FATAL_FAILURE(tapBox());
    EXPECT_TRUE(story->isEnded());
    EXPECT_EQ(settle(), "PuzzleScene");
}

TEST_F(StorySceneTest, TheSpeakerIsLitAndEveryoneElseDimmed)
{
    ASSERT_NO_FATAL_FAILURE(writeScript(
        1, 1, 1, true,
        {{0, 0, 0, 0, 1, 0, "一"}, {1, 0, 0, 0, 2, 0, "二"}, {1, 140, 0, 0, 11, 0, "三"}, {0, 0, 0, 0, 1, 0, ""}}));
    start(1, 1, 1, true);
    // What the box reads after a step and which of the three characters are lit. The others have
    // to carry the exact dimmed colour, not merely be unlit.
    struct Step {
        const char* message;
        bool lit1, lit2, lit11;
    };
    const Step steps[] = {{"name1：\n一", true, false, false},
                          {"name2：\n二", false, true, false},
                          {"name11：\n三", false, false, true},
                          // An empty line lights its character and leaves the others and the text as they were.
                          {"name11：\n三", true, false, true}};
    // Checks the state first and then taps to the next line, so the fourth tap finds no line left
    // and ends the story.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.message);
        EXPECT_EQ(message(), s.message);
        EXPECT_TRUE(s.lit1 ? lit(1) : dimmed(1));
        EXPECT_TRUE(s.lit2 ? lit(2) : dimmed(2));
        EXPECT_TRUE(s.lit11 ? lit(11) : dimmed(11));
        ASSERT_NO_FATAL_FAILURE(tapBox());
    }
    EXPECT_TRUE(story->isEnded());
    // Who stands in front: the hero over the crow over the mother.
    EXPECT_GT(character(1)->getZOrder(), character(11)->getZOrder());
    EXPECT_GT(character(11)->getZOrder(), character(2)->getZOrder());
}

TEST_F(StorySceneTest, LinesThatGoOnTogetherPlayAtOnceThenTheSceneWaits)
{
    ASSERT_NO_FATAL_FAILURE(writeScript(1, 1, 1, true,
                                        {{0, 0, 0, 1, 1, 0, "甲"},
                                         {1, 0, 0, 1, 2, 0, "乙"},
                                         {1, 140, 0, 0, 11, 0, "丙"},
                                         {1, 140, 3, 1, 11, 0, ""}, // leaves while the next line is already showing
                                         {0, 0, 0, 0, 1, 0, "丁"},
                                         {0, 0, 0, 0, 1, 0, "戊"}}));
    // The first two rows go on at once, so start() already stops at the third, with three of the
    // six left.
    start(1, 1, 1, true);
    EXPECT_EQ(message(), "name11：\n丙");
    EXPECT_EQ(story->getRemainingLineCount(), 3u);
    // Far longer than a walk, to show that no timer moves a spoken line on.
    run(3.0);
    EXPECT_EQ(story->getRemainingLineCount(), 3u) << "the third line waits for a tap";
    // One tap plays two rows: the exit goes on at once and the line of name1 shows beside it,
    // which leaves one row.
    ASSERT_NO_FATAL_FAILURE(tapBox());
    EXPECT_EQ(message(), "name1：\n丁");
    EXPECT_TRUE(box()->isVisible());
    // The exit is still running here, yet it does not hold up the script.
    EXPECT_FALSE(story->isWaitingForAction());
    run(1.6);
    EXPECT_FLOAT_EQ(character(11)->getPositionX(), bgWidth() + width(11)) << "the exit ran on its own";
    EXPECT_EQ(story->getRemainingLineCount(), 1u) << "an exit that goes on at once never moves the script";
    ASSERT_NO_FATAL_FAILURE(tapBox());
    EXPECT_EQ(message(), "name1：\n戊");
}

TEST_F(StorySceneTest, ABubbleHidesTheBoxForItsTimeThenTheNextLineFollowsWithoutATap)
{
    ASSERT_NO_FATAL_FAILURE(writeScript(
        1, 1, 1, true, {{0, 0, 0, 0, 1, 0, "先"}, {0, 0, 0, 0, 1, 1, "fukidashi01.png"}, {0, 0, 0, 0, 1, 0, "后"}}));
    start(1, 1, 1, true);
    ASSERT_NO_FATAL_FAILURE(tapBox());
    // The bubble hangs on its speaker as the character's single child, so it can be counted there
    // and its place measured from the character.
    ASSERT_EQ(character(1)->getChildrenCount(), 1u);
    auto* bubble = dynamic_cast<Sprite*>(character(1)->getChildren().front().get());
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(box()->isVisible());
    // Enough for the bubble to settle, 20 scaled points below the top of its character.
    run(0.3);
    EXPECT_FLOAT_EQ(bubble->getPositionY(), character(1)->getContentSize().height - 20 * scale());
    ASSERT_NO_FATAL_FAILURE(tapBox());
    ASSERT_NO_FATAL_FAILURE(tapBox());
    EXPECT_EQ(story->getRemainingLineCount(), 1u) << "taps during a bubble do nothing";
    // 2.3 seconds after the tap the bubble is over, and its end has played the last row. That row
    // still waits for a tap of its own, so the story has not ended.
    run(2.0);
    EXPECT_EQ(character(1)->getChildrenCount(), 0u);
    EXPECT_TRUE(box()->isVisible());
    EXPECT_EQ(message(), "name1：\n后");
    EXPECT_EQ(story->getRemainingLineCount(), 0u);
    EXPECT_FALSE(story->isEnded());
}

TEST_F(StorySceneTest, ABubbleThatGoesOnAtOnceNeverMovesTheScriptWhenItEnds)
{
    ASSERT_NO_FATAL_FAILURE(
        writeScript(1, 1, 1, true, {{0, 0, 0, 1, 4, 1, "fukidashi09.png"}, {1, 0, 0, 0, 1, 0, "最后一句"}}));
    start(1, 1, 1, true);
    EXPECT_EQ(message(), "name1：\n最后一句");
    // Outlasts the bubble. If its end moved the script on, no row would be left and the story
    // would end by itself.
    run(3.0);
    EXPECT_EQ(character(4)->getChildrenCount(), 0u) << "the bubble went";
    EXPECT_FALSE(story->isEnded()) << "the last line still waits for its tap";
    EXPECT_EQ(message(), "name1：\n最后一句");
    ASSERT_NO_FATAL_FAILURE(tapBox());
    EXPECT_TRUE(story->isEnded());
}

TEST_F(StorySceneTest, SlashesBreakLinesAndStoredBreaksAndQuotesGo)
{
    // The rows are written by hand, since writeScript() sets no row number and makes the name from
    // the tag.
    ASSERT_NO_FATAL_FAILURE(execData("DELETE FROM story"));
    ASSERT_NO_FATAL_FAILURE(
        execData("INSERT INTO story VALUES(7, 1, 1, 1, 1, 0, 0, 0, 0, 0, 'chara01_1.png', 1, '噗噗', 0,"
                 " '一行/二行' || char(10) || '\"三\"行')"));
    ASSERT_NO_FATAL_FAILURE(
        execData("INSERT INTO story VALUES(8, 1, 1, 1, 0, 0, 0, 0, 0, 0, 'chara01_1.png', 1, '噗噗', 0, 'after')"));
    // The slash turns into a line break, while the stored break, char(10), and the double quotes
    // are dropped, so the parts around them join into one line. Row 8 has isStart 0 and so belongs
    // to the other script of this stage.
    std::vector<RefPtr<StoryInfo>> lines = Util::getStoryInfo(1, 1, 1, true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->getMessage(), "一行\n二行三行");
    EXPECT_EQ(lines[0]->getNo(), 7);
    EXPECT_TRUE(lines[0]->getStart());
    EXPECT_EQ(lines[0]->getName(), "噗噗");
    EXPECT_FALSE(lines[0]->getShow());
    start(1, 1, 1, true);
    EXPECT_EQ(message(), "噗噗：\n一行\n二行三行");
    // The name takes a line of its own above the two lines of the message.
    EXPECT_EQ(dynamic_cast<Label*>(box()->getChildByTag(StoryScene::kTagMessageLabel))->getLineCount(), 3u);
    EXPECT_EQ(Util::getStoryInfo(1, 1, 1, false).size(), 1u);
    EXPECT_TRUE(Util::getStoryInfo(1, 1, 2, true).empty());
}

TEST_F(StorySceneTest, ScriptsAreReadInTableOrderWithEveryColumnAndRowsNumberedZeroAreLeftOut)
{
    ASSERT_NO_FATAL_FAILURE(execData("DELETE FROM story"));
    ASSERT_NO_FATAL_FAILURE(execData(
        "INSERT INTO story VALUES(3, 2, 4, 6, 0, 1, -40, 12, 3, 1, 'chara05_2.png', 5, '黑豆', 1, 'fukidashi02.png')"));
    ASSERT_NO_FATAL_FAILURE(
        execData("INSERT INTO story VALUES(0, 2, 4, 6, 0, 0, 0, 0, 0, 0, 'chara01_1.png', 1, '噗噗', 0, 'row zero')"));
    ASSERT_NO_FATAL_FAILURE(
        execData("INSERT INTO story VALUES(9, 2, 4, 6, 0, 0, 0, 0, 0, 0, 'chara01_1.png', 1, '噗噗', 0, 'last')"));
    // Has to exist before the read, since the entries looked for at the end are logged during it.
    LogCapture log;
    std::vector<RefPtr<StoryInfo>> lines = Util::getStoryInfo(2, 4, 6, false);
    // Three rows match the story, but the one numbered 0 is dropped, which leaves 3 and 9.
    ASSERT_EQ(lines.size(), 2u);
    const StoryInfo& a = *lines[0];
    // Compared as one list so that a failure shows the whole row. The values are mostly different
    // from each other, so columns read in the wrong order stand out.
    EXPECT_EQ(std::vector<int>({a.getNo(), a.getWorldNo(), a.getAreaNo(), a.getStageNo(), a.getPos(), a.getMarginX(),
                                a.getMarginY(), a.getMoveType(), a.getTag()}),
              std::vector<int>({3, 2, 4, 6, 1, -40, 12, 3, 5}));
    EXPECT_FALSE(a.getStart());
    EXPECT_TRUE(a.getNextTogether());
    EXPECT_TRUE(a.getFukidashi());
    EXPECT_EQ(a.getImageFile(), "chara05_2.png");
    EXPECT_EQ(lines[1]->getMessage(), "last");
    EXPECT_TRUE(log.contains("check story isStart=>0 : world=>2,area=>4,stage=>6"));
    EXPECT_TRUE(log.contains("area=>4 stage=>6 isStart=>0 file=>chara05_2.png, tag=>5, 黑豆[fukidashi02.png]"));
}

namespace {

struct SkipCase {
    int id;
    int world, area, stage;
    bool isStart;
    const char* scene;
};

// One story before a stage and three after one. Of those three, 1-2-6 returns to the map, while
// 1-9-6 and 2-5-9 go on to a movie.
const SkipCase kSkipCases[] = {{1, 1, 1, 1, true, "PuzzleScene"},
                               {2, 1, 2, 6, false, "StoryMapScene"},
                               {3, 1, 9, 6, false, "MovieScene"},
                               {4, 2, 5, 9, false, "MovieScene"}};

class StorySkip : public StorySceneTest, public ::testing::WithParamInterface<SkipCase> { };

} // namespace

// The three ways through one story are compared with each other, so each starts from the same fresh world: the
// fixture is set up again before each.
TEST_P(StorySkip, SkipAtAnyMomentLandsOnTheSameSceneWithTheSameStoredKeys)
{
    const SkipCase& c = GetParam();
    // Holds entrances from both sides, spoken lines and a bubble, so that reading and skipping
    // pass through different kinds of rows.
    const std::vector<Line> script = {{0, 0, 2, 0, 1, 0, ""},
                                      {0, 0, 0, 0, 1, 0, kFirst},
                                      {1, 0, 1, 0, 2, 0, ""},
                                      {1, 0, 0, 0, 2, 0, "中间"},
                                      {1, 0, 0, 0, 2, 1, "fukidashi03.png"},
                                      {0, 0, 0, 0, 1, 0, "最后"}};
    // Keys that the ways through a story are compared by. A skip that left out a stored step of
    // the normal ending would differ from way 0 in one of them.
    const char* keys[] = {"stage_no", "clear_stage", "current_world", "life", "point", "uno"};
    std::vector<std::string> endings;
    std::vector<std::vector<int>> stored;
    // 0 reads every line, 1 skips at the first line, 2 skips during an entrance in the middle.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(testing::Message() << "case " << c.id << " way " << way);
        // The framework has set the fixture up before the body and will tear it down after it.
        // Tearing down first and then setting up keeps those calls paired.
        TearDown();
        SetUp();
        storeInt("stage_no", Util::getStageInfo(c.world, c.area, c.stage)->getNo());
        ASSERT_NO_FATAL_FAILURE(writeScript(c.world, c.area, c.stage, c.isStart, script));
        start(c.world, c.area, c.stage, c.isStart);
        if (way == 1) {
            // Early in the first entrance, before the first text has been shown.
            run(0.2);
            ASSERT_NO_FATAL_FAILURE(tap(skipButton()));
        } else {
            run(1.6);
            ASSERT_EQ(message(), std::string("name1：\n") + kFirst);
            ASSERT_NO_FATAL_FAILURE(tapBox());
            if (way == 2) {
                // The tap above began the second entrance, and this stops while it is still
                // walking.
                run(1.2);
                ASSERT_NO_FATAL_FAILURE(tap(skipButton()));
            } else {
                // Two rounds are enough: the first tap leaves the middle line for the bubble,
                // which passes during the next wait, and the second tap ends the last line. The
                // limit of 5 keeps a stuck story from looping for ever.
                for (int i = 0; i < 5 && !story->isEnded(); ++i) {
                    run(2.5);
                    ASSERT_NO_FATAL_FAILURE(tapBox());
                }
            }
        }
        EXPECT_TRUE(story->isEnded());
        run(2.0);
        endings.push_back(settledSceneName());
        std::vector<int> values;
        for (const char* key : keys)
            values.push_back(storedInt(key));
        stored.push_back(values);
    }
    EXPECT_EQ(endings, std::vector<std::string>(3, c.scene));
    // Way 0, the story read to its end, is the measure for both skips.
    EXPECT_EQ(stored[1], stored[0]);
    EXPECT_EQ(stored[2], stored[0]);
}

INSTANTIATE_TEST_SUITE_P(Stories, StorySkip, ::testing::ValuesIn(kSkipCases),
                         [](const ::testing::TestParamInfo<SkipCase>& info) {
                             return "case" + std::to_string(info.param.id);
                         });

TEST_F(StorySceneTest, SkipDuringAnEntranceLeavesOnceAndTheEntranceNeverMovesOn)
{
    ASSERT_NO_FATAL_FAILURE(writeScript(1, 1, 1, true, {{0, 0, 2, 0, 1, 0, ""}, {0, 0, 0, 0, 1, 0, kFirst}}));
    storeInt("stage_no", 1);
    start(1, 1, 1, true);
    run(0.5);
    ASSERT_NO_FATAL_FAILURE(tap(skipButton()));
    EXPECT_TRUE(story->isEnded());
    ASSERT_NE(background()->getChildByTag(StoryScene::kTagEndBlocker), nullptr);
    // Runs past the moment the entrance would have finished, so a callback left over from it would
    // get its chance. A second start of the puzzle would leave 3 lives instead of 4.
    run(2.0);
    EXPECT_EQ(settledSceneName(), "PuzzleScene");
    EXPECT_EQ(storedInt("life"), 4) << "one puzzle, one life";
}

struct LeadCase {
    int id;
    int world, area, stage;
    bool isStart;
    const char* scene;
    int movie; // for a movie
};

// Stage 1-9-6 appears twice: the story after it leads to movie 2, the one before it to the puzzle,
// so the stage alone does not decide where a story goes.
const LeadCase kLeadCases[] = {{1, 1, 1, 3, true, "PuzzleScene", 0},    {2, 1, 1, 6, false, "StoryMapScene", 0},
                               {3, 2, 1, 8, false, "StoryMapScene", 0}, {4, 1, 9, 6, false, "MovieScene", 2},
                               {5, 2, 5, 9, false, "MovieScene", 3},    {6, 1, 9, 6, true, "PuzzleScene", 0}};

class StoryEnd : public StorySceneTest, public ::testing::WithParamInterface<LeadCase> { };

TEST_P(StoryEnd, WhereEachStoryLeads)
{
    const LeadCase& c = GetParam();
    // Turns world, area and stage into the single running number that "stage_no" holds.
    int no = Util::getStageInfo(c.world, c.area, c.stage)->getNo();
    storeInt("stage_no", no);
    // The committed scripts, played to the end by tapping.
    start(c.world, c.area, c.stage, c.isStart);
    // An empty script would end at once and still lead on, so the story must have lines for the
    // rest to prove anything.
    EXPECT_GT(story->getRemainingLineCount(), 0u);
    // The wait of 2.5 seconds outlasts a walk or a bubble, so each tap finds a line that is
    // waiting. After 40 rounds the loop gives up, and the check below it then fails.
    for (int i = 0; i < 40 && !story->isEnded(); ++i) {
        run(2.5);
        ASSERT_NO_FATAL_FAILURE(tapBox());
    }
    EXPECT_TRUE(story->isEnded());
    run(0.5);
    EXPECT_EQ(settledSceneName(), c.scene);
    // A movie of 0 marks the cases that lead to none.
    if (c.movie) {
        EXPECT_EQ(running<MovieScene>()->getMovie(), c.movie);
    }
    if (c.isStart) {
        EXPECT_EQ(storedInt("stage_no"), no);
        EXPECT_EQ(storedInt("life"), 4) << "the puzzle started its stage";
    }
}

INSTANTIATE_TEST_SUITE_P(Stories, StoryEnd, ::testing::ValuesIn(kLeadCases),
                         [](const ::testing::TestParamInfo<LeadCase>& info) { return std::to_string(info.param.id); });

TEST_F(StorySceneTest, AnEmptyScriptGoesStraightOn)
{
    ASSERT_NO_FATAL_FAILURE(execData("DELETE FROM story"));
    storeInt("stage_no", 1);
    start(1, 1, 1, true);
    // With no line to wait for, the story ends inside start(), yet its background is still built.
    EXPECT_TRUE(story->isEnded());
    ASSERT_NE(background(), nullptr);
    EXPECT_EQ(settle(), "PuzzleScene");
    // The same for a story after a stage, which goes to the map instead of the puzzle.
    start(1, 2, 6, false);
    EXPECT_TRUE(story->isEnded());
    EXPECT_EQ(settle(), "StoryMapScene");
}

TEST_F(StorySceneTest, MissingPicturesAndAbsentSpeakersAreSkippedAndTheStoryStillEnds)
{
    ASSERT_NO_FATAL_FAILURE(writeScript(1, 1, 1, true,
                                        {{0, 0, 0, 0, 1, 0, "在"},
                                         {0, 0, 0, 0, 7, 0, "没有图", "nosuch.png"},   // no picture: never on screen
                                         {0, 0, 0, 0, 7, 0, "还是没有", "nosuch.png"}, // so its lines are passed over
                                         {0, 0, 0, 0, 1, 1, "nosuch_bubble.png"},      // a bubble without its picture
                                         {0, 0, 0, 0, 1, 0, "换不了脸", "nosuch.png"}})); // keeps the picture it has
    LogCapture log;
    start(1, 1, 1, true);
    EXPECT_EQ(message(), "name1：\n在");
    // A single tap passes three rows: both lines of the character without a picture and the bubble
    // without one. The fifth row is played, since its speaker is already on screen.
    ASSERT_NO_FATAL_FAILURE(tapBox());
    EXPECT_EQ(message(), "name1：\n换不了脸");
    EXPECT_NE(dynamic_cast<Sprite*>(character(1))->displayFrame(), nullptr);
    EXPECT_EQ(story->getRemainingLineCount(), 0u);
    const std::vector<std::string> logged = log.lines();
    // One entry for each of the three rows passed over; the picture that could not be changed adds
    // none.
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [](const std::string& l) { return l.find("line skipped") != std::string::npos; }),
              3);
    ASSERT_NO_FATAL_FAILURE(tapBox());
    EXPECT_EQ(settle(), "PuzzleScene");
}

TEST_F(StorySceneTest, AnAfterStageStoryWithoutItsStageRecordStillEndsOnItsWorldsMap)
{
    ASSERT_NO_FATAL_FAILURE(writeScript(2, 3, 8, false, {{0, 0, 0, 0, 1, 0, "完"}}));
    ASSERT_NO_FATAL_FAILURE(execData("DELETE FROM stage WHERE world_no = 2 AND area_no = 3 AND stage_no = 8"));
    // start() cannot raise the progress once the stage's record is gone, so it is stored by hand.
    storeInt("clear_stage", 80);
    LogCapture log;
    start(2, 3, 8, false);
    ASSERT_NO_FATAL_FAILURE(tapBox());
    EXPECT_EQ(settle(), "StoryMapScene");
    EXPECT_TRUE(log.contains("story end: no stage 2-3-8; back to the map of world 2"));
}

// Every line of the shipped stories, as its bubble shows it, stays inside the message box in both languages.
TEST_F(StorySceneTest, EveryShippedLineFitsTheMessageBoxInBothLanguages)
{
    // Reads the data.db under the asset root over a read-only connection of its own, since the
    // loop below empties and refills the story table through execData().
    sqlite3* shipped = nullptr;
    ASSERT_EQ(sqlite3_open_v2((FileUtils::getInstance()->getAssetRoot() + "/data.db").c_str(), &shipped,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    std::vector<std::pair<std::string, std::string>> lines;
    sqlite3_stmt* stmt = nullptr;
    // Rows with a bubble are left out because their message is a file name, and rows without text
    // because they leave the box as it was. DISTINCT saves building the same scene twice.
    ASSERT_EQ(sqlite3_prepare_v2(shipped,
                                 "SELECT DISTINCT name, message FROM story WHERE fukidashi = 0 AND message <> ''", -1,
                                 &stmt, nullptr),
              SQLITE_OK);
    // SQLite's text pointers hold only until the next step, so each name and message is copied
    // into strings at once.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        lines.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                           reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
    sqlite3_finalize(stmt);
    sqlite3_close(shipped);
    // Without this, a query that found nothing would skip the loop over the lines and pass.
    ASSERT_GT(lines.size(), 100u);

    Translation::setLocaleDir(GRUMBO_LOCALE_DIR);
    for (const char* language : {"zh", "en"}) {
        // Set before start(), so that the scene is built in the language under test.
        ASSERT_TRUE(Translation::setLanguage(language));
        for (const auto& [name, text] : lines) {
            ASSERT_NO_FATAL_FAILURE(execData("DELETE FROM story"));
            ASSERT_NO_FATAL_FAILURE(
                execData("INSERT INTO story VALUES(1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 'chara01_1.png', 1, '" + name +
                         "', 0, '" + text + "')"));
            start(1, 1, 1, true);
            // Both boxes are taken in screen coordinates, so they can be compared although the
            // label is a child of the box.
            const Rect inside = scenekit::screenBox(box());
            const Rect label = scenekit::screenBox(box()->getChildByTag(StoryScene::kTagMessageLabel));
            // The label may touch an edge of the box but not pass it, on any of the four sides.
            EXPECT_TRUE(label.origin.x >= inside.origin.x && label.origin.y >= inside.origin.y &&
                        label.origin.x + label.size.width <= inside.origin.x + inside.size.width &&
                        label.origin.y + label.size.height <= inside.origin.y + inside.size.height)
                << language << ": " << message();
        }
    }
    Translation::setLocaleDir("");
}
