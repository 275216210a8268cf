// The first-time lessons on their own: which lesson a start is due, the steps of its messages, the cells it lights,
// what it records as taught and the guided swap after it.
#include "Classes/PuzzleLesson.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/StageInfo.h"
#include "engine/UserDefault.h"

#include "tests/game/GameDataFixture.h"

namespace {

using Lesson = PuzzleLesson::kLesson;

// A stage in world 1: its number, then the features its row marks (o cages, u poop, i flu, f fences, c countdown
// pigs, d pigs to remove).
engine::RefPtr<StageInfo> stageOf(int no, const std::string& features, int area = 2, int stageInArea = 3)
{
    // Features are looked up letter by letter, so "uo" and "ou" describe the same stage. Area 2,
    // stage 3 is the default place, which keeps a stage off the first item stage unless a test
    // asks for it.
    auto stage = StageInfo::create();
    stage->setNo(no);
    stage->setWorldNo(1);
    stage->setAreaNo(area);
    stage->setStageNo(stageInArea);
    stage->setOri(features.find('o') != std::string::npos);
    stage->setUnchi(features.find('u') != std::string::npos);
    stage->setInfl(features.find('i') != std::string::npos);
    stage->setFence(features.find('f') != std::string::npos);
    // Countdown pigs are marked by a count and not by a flag: 3 when the letter is given, 0 when
    // it is not.
    stage->setOldpigCount(features.find('c') != std::string::npos ? 3 : 0);
    // Without the letter the stage keeps the clear method that create() gave it.
    if (features.find('d') != std::string::npos) {
        stage->setClearMethod(kClearMethodDelPig);
    }
    return stage;
}

class PuzzleLessonTest : public GameDataFixture {
protected:
    // One case switches the lessons off; the game has them on.
    void TearDown() override
    {
        // The switch is static and outlives the fixture. Setting it back here works even when a
        // test stops early, as TearDown still runs then.
        PuzzleLesson::setEnabled(true);
        GameDataFixture::TearDown();
    }
    static void taught(const char* key) { engine::UserDefault::getInstance()->setBoolForKey(key, true); }
    // A player who was never taught anything.
    static void forgetAll()
    {
        // Every stored key goes, not just the lessons' own, so a key written for one case cannot
        // decide the next.
        auto* store = engine::UserDefault::getInstance();
        for (const std::string& key : store->keys()) {
            store->deleteValueForKey(key);
        }
    }
};

TEST_F(PuzzleLessonTest, DueLessonFollowsTheStageAndWhatWasTaught)
{
    // Each row starts from an empty store plus at most one key. Stage 20 with "uo" shows the
    // order: with nothing stored the cages win, and once "ori" is stored the same stage is due the
    // poop lesson. For the special pigs the key speaks of the pig having been made, so "inoshishi"
    // silences the boar lesson at stage 3.
    const struct {
        const char* name;
        int no;
        const char* features;
        const char* taughtKey; // stored before the start, or null
        bool presentGiven;
        Lesson due;
    } cases[] = {
        {"stage 1 every time", 1, "", nullptr, false, PuzzleLesson::kLessonStage1},
        {"boar while never made", 3, "", nullptr, false, PuzzleLesson::kLessonBoar},
        {"boar once made", 3, "", "inoshishi", false, PuzzleLesson::kLessonNone},
        {"big black pig", 4, "", nullptr, false, PuzzleLesson::kLessonBomb},
        {"golden pot once made", 5, "", "kinchoki", false, PuzzleLesson::kLessonNone},
        {"cages before poop", 20, "uo", nullptr, false, PuzzleLesson::kLessonOri},
        {"poop once cages were taught", 20, "uo", "ori", false, PuzzleLesson::kLessonUnchi},
        {"flu", 21, "i", nullptr, false, PuzzleLesson::kLessonInfl},
        {"pigs to remove", 28, "d", nullptr, false, PuzzleLesson::kLessonDelpig},
        {"fences", 36, "f", nullptr, false, PuzzleLesson::kLessonFence},
        {"countdown pigs", 41, "c", nullptr, false, PuzzleLesson::kLessonOldpig},
        {"a feature lesson goes before the items'", 41, "c", nullptr, true, PuzzleLesson::kLessonOldpig},
        {"items with the gift", 12, "", nullptr, true, PuzzleLesson::kLessonItems},
        {"nothing new", 12, "", nullptr, false, PuzzleLesson::kLessonNone},
    };
    for (const auto& c : cases) {
        forgetAll();
        // Most rows store nothing, and a null key must not reach the store.
        if (c.taughtKey) {
            taught(c.taughtKey);
        }
        auto stage = stageOf(c.no, c.features);
        // Both calls see the same stage, store and gift; only the endless flag differs, so the
        // second result is down to that flag.
        EXPECT_EQ(PuzzleLesson::dueAt(stage.get(), false, c.presentGiven), c.due) << c.name;
        EXPECT_EQ(PuzzleLesson::dueAt(stage.get(), true, c.presentGiven), PuzzleLesson::kLessonNone)
            << c.name << ": never in the endless mode";
    }
    // Stage 1 is due its lesson every time in the table above, so the missing lesson on the next
    // line comes from the switch.
    PuzzleLesson::setEnabled(false);
    EXPECT_EQ(PuzzleLesson::dueAt(stageOf(1, "").get(), false, true), PuzzleLesson::kLessonNone);
    EXPECT_EQ(PuzzleLesson::dueAt(nullptr, false, true), PuzzleLesson::kLessonNone);
}

TEST_F(PuzzleLessonTest, StepsThroughTheMessagesToTheClosingStep)
{
    PuzzleLesson lesson;
    auto stage = stageOf(1, "", 1, 1);
    // The calls have a fixed order: open names the lesson, begin lets the messages flow, close
    // stops them and finish forgets the lesson. The test checks the state between each two of
    // them.
    lesson.open(PuzzleLesson::kLessonStage1);
    EXPECT_EQ(lesson.nextMessage(*stage), nullptr) << "no message before the box is up";
    lesson.begin();
    const auto& messages = PuzzleLesson::messages(PuzzleLesson::kLessonStage1);
    ASSERT_EQ(messages.size(), 3u);
    for (size_t i = 0; i < messages.size(); i++) {
        // Asked before the message is taken, because nextMessage moves the step on: after the
        // third message the lesson already stands at its closing step.
        EXPECT_FALSE(lesson.isAtClosingStep());
        EXPECT_STREQ(lesson.nextMessage(*stage), messages[i]) << i;
    }
    EXPECT_TRUE(lesson.isAtClosingStep());
    EXPECT_EQ(lesson.nextMessage(*stage), nullptr);
    // Three messages have been handed out, so the step is 3 + 1 = 4, and the null answer just
    // above did not raise it to 5.
    EXPECT_EQ(lesson.step(), 4) << "the closing step does not move on by itself";
    lesson.close();
    // close resets the step but keeps the lesson's name; only finish clears that.
    EXPECT_EQ(lesson.step(), -1);
    EXPECT_EQ(lesson.nextMessage(*stage), nullptr);
    EXPECT_EQ(lesson.lesson(), PuzzleLesson::kLessonStage1) << "on show until the box has gone";
    lesson.finish();
    EXPECT_EQ(lesson.lesson(), PuzzleLesson::kLessonNone);
}

TEST_F(PuzzleLessonTest, ItemsLessonOpensOtherwiseAfterTheFirstItemStage)
{
    for (bool firstItemStage : {true, false}) {
        PuzzleLesson lesson;
        // Both stages lie in area 2: number 7 is its stage 1, number 12 its stage 6.
        auto stage = stageOf(firstItemStage ? 7 : 12, "", 2, firstItemStage ? 1 : 6);
        lesson.open(PuzzleLesson::kLessonItems);
        lesson.begin();
        const char* first = lesson.nextMessage(*stage);
        if (firstItemStage) {
            EXPECT_STREQ(first, PuzzleLesson::messages(PuzzleLesson::kLessonItems)[0]);
        } else {
            // A reminder to try an item now and then takes the place of the first message. The
            // second message is the same on both stages.
            EXPECT_STREQ(first, "偶尔试试道具如何？");
        }
        EXPECT_STREQ(lesson.nextMessage(*stage), PuzzleLesson::messages(PuzzleLesson::kLessonItems)[1]);
    }
}

TEST_F(PuzzleLessonTest, SpecialPigLessonsLightTheirMoveAndOthersNone)
{
    // The pig's cell is one end of the guided swap tested further down: (2, 3) for the boar and
    // the pot, (3, 5) for the big black pig. For the lit cells only their number is checked.
    const struct {
        Lesson lesson;
        PositionIndex pig;
        bool arrowBelow;
        size_t lit;
    } cases[] = {
        {PuzzleLesson::kLessonBoar, {2, 3}, false, 5},
        {PuzzleLesson::kLessonBomb, {3, 5}, true, 6},
        {PuzzleLesson::kLessonPot, {2, 3}, false, 5},
    };
    for (const auto& c : cases) {
        PuzzleLesson::Highlight highlight;
        // The fields below mean something only after a true answer, so a false one ends the test
        // before they are read.
        ASSERT_TRUE(PuzzleLesson::highlightOf(c.lesson, highlight)) << c.lesson;
        EXPECT_EQ(highlight.pig.x, c.pig.x) << c.lesson;
        EXPECT_EQ(highlight.pig.y, c.pig.y) << c.lesson;
        EXPECT_EQ(highlight.arrowBelow, c.arrowBelow) << c.lesson;
        EXPECT_EQ(highlight.lit.size(), c.lit) << c.lesson;
    }
    PuzzleLesson::Highlight none;
    for (Lesson lesson : {PuzzleLesson::kLessonStage1, PuzzleLesson::kLessonOri, PuzzleLesson::kLessonItems}) {
        EXPECT_FALSE(PuzzleLesson::highlightOf(lesson, none)) << lesson;
    }
}

TEST_F(PuzzleLessonTest, ClosingRecordsTheFeatureLessonsOnly)
{
    // A null key means that closing this lesson must store none of the keys listed below.
    const struct {
        Lesson lesson;
        const char* key;
    } cases[] = {
        {PuzzleLesson::kLessonOri, "ori"},     {PuzzleLesson::kLessonUnchi, "unchi"},
        {PuzzleLesson::kLessonInfl, "infl"},   {PuzzleLesson::kLessonDelpig, "delpig"},
        {PuzzleLesson::kLessonFence, "fence"}, {PuzzleLesson::kLessonOldpig, "oldpig"},
        {PuzzleLesson::kLessonBoar, nullptr},  {PuzzleLesson::kLessonStage1, nullptr},
        {PuzzleLesson::kLessonItems, nullptr},
    };
    // "inoshishi" is looked at although no lesson here should store it. A start takes that key as
    // a sign that the boar was already made, so closing the boar lesson must leave it alone.
    const char* keys[] = {"ori", "unchi", "infl", "delpig", "fence", "oldpig", "inoshishi"};
    for (const auto& c : cases) {
        forgetAll();
        PuzzleLesson::recordTaught(c.lesson);
        for (const char* key : keys) {
            // The null check comes first because a std::string cannot be built from a null
            // pointer. The keys are then compared by their text and not by address.
            bool expected = c.key && std::string(c.key) == key;
            EXPECT_EQ(engine::UserDefault::getInstance()->getBoolForKey(key, false), expected)
                << c.lesson << " " << key;
        }
    }
}

TEST_F(PuzzleLessonTest, GuidedSwapOnlyAfterASpecialPigLessonAndOnlyOnce)
{
    // From the first cell to the second: stage 4 moves the pig at (3, 4) up to (3, 5), as y grows
    // towards the top. The last two rows have no guided swap, so their zeros are never compared.
    const struct {
        int stageNo;
        bool guided;
        int x1, y1, x2, y2;
    } cases[] = {{3, true, 2, 3, 3, 3},
                 {4, true, 3, 4, 3, 5},
                 {5, true, 2, 3, 3, 3},
                 {1, false, 0, 0, 0, 0},
                 {8, false, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        PuzzleLesson lesson;
        int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
        EXPECT_FALSE(lesson.guidedSwap(c.stageNo, x1, y1, x2, y2)) << c.stageNo << ": before any lesson";
        // Closing is what turns guiding on, even though no lesson was opened on this object. Which
        // swap it is, if any, then depends on the stage number alone: stages 1 and 8 are guiding
        // too but have no swap to offer.
        lesson.close();
        EXPECT_TRUE(lesson.isGuiding());
        ASSERT_EQ(lesson.guidedSwap(c.stageNo, x1, y1, x2, y2), c.guided) << c.stageNo;
        if (c.guided) {
            EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{c.x1, c.y1, c.x2, c.y2})) << c.stageNo;
        }
        // After this the same stage number gets no swap again, so the player is free to move as he
        // likes.
        lesson.endGuiding();
        EXPECT_FALSE(lesson.guidedSwap(c.stageNo, x1, y1, x2, y2)) << c.stageNo << ": once made";
    }
}

} // namespace
