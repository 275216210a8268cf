// The heads-up display on its own: what it shows at the start of a stage, the clock's text, the score keeping its
// right edge as it grows, and the score line's length.
#include "Classes/PuzzleHud.h"

#include <gtest/gtest.h>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"

#include "tests/game/PartFixture.h"

namespace {

// Gives the display a 320 by 480 background on the part fixture's scene, with the pictures of
// parts.plist loaded. Each test builds the display itself, as the starting values differ, and then
// reads the nodes back by tag.
class PuzzleHudTest : public PartFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startWith({"parts.plist"}));
        background = engine::Node::create();
        background->setContentSize(engine::Size(320, 480));
        scene->addChild(background);
    }

    // Searches the background's direct children; null means that the tag is missing or belongs to
    // something other than a label.
    engine::Label* label(int tag) const { return dynamic_cast<engine::Label*>(background->getChildByTag(tag)); }
    engine::Label* clockLabel() const
    {
        // The clock's text sits one level deeper, inside the clock node, so it takes two lookups,
        // and null comes back if either fails.
        engine::Node* clock = background->getChildByTag(PuzzleHud::kTagClock);
        return clock ? dynamic_cast<engine::Label*>(clock->getChildByTag(PuzzleHud::kTagClockLabel)) : nullptr;
    }
    // The right edge of the score on the background.
    float scoreRight() const
    {
        engine::Label* score = label(PuzzleHud::kTagScoreLabel);
        // The position marks the anchor, so the part of the width right of it is added. An anchor
        // of 0.5 at x = 100 with a width of 40 gives 120; an anchor of 1 gives the position
        // itself. The result holds even if the display uses another anchor.
        return score->getPositionX() + (1 - score->getAnchorPoint().x) * score->getContentSize().width;
    }

    engine::RefPtr<engine::Node> background;
    PuzzleHud hud;
};

TEST_F(PuzzleHudTest, StartShowsTheStagesLimitsAndHidesWhatItHasNot)
{
    // The text for the moves is handed in ready made and must appear unchanged, whether it is a
    // number or "Free".
    const struct {
        bool endless, timed;
        const char* moves;
    } cases[] = {{false, false, "20"}, {false, true, "Free"}, {true, false, "0"}};
    for (const auto& c : cases) {
        // Clears the round before. Its nodes carry the same tags, and a lookup could otherwise
        // return an old one.
        background->removeAllChildren();
        hud.build(background.get(), 0.5f, PuzzleHud::Start{7000, c.endless, c.timed, c.moves, 0});
        ASSERT_NE(label(PuzzleHud::kTagMoveLabel), nullptr);
        EXPECT_EQ(label(PuzzleHud::kTagMoveLabel)->getString(), c.moves);
        EXPECT_EQ(label(PuzzleHud::kTagScoreLabel)->getString(), "0");
        // The clock is expected to exist in untimed stages too, hidden rather than left out.
        EXPECT_EQ(background->getChildByTag(PuzzleHud::kTagClock)->isVisible(), c.timed) << c.moves;
        int targets = 0;
        for (const auto& child : background->getChildren()) {
            for (const auto& grandchild : child->getChildren()) {
                auto* text = dynamic_cast<engine::Label*>(grandchild.get());
                // The target is found by its text, one level down. A label under a hidden parent
                // does not count, so the endless mode may hide the target or omit it. Adding up
                // the matches would also show a target drawn twice.
                targets += text && text->getString() == "7000" && child->isVisible();
            }
        }
        EXPECT_EQ(targets, c.endless ? 0 : 1) << "the target shows outside the endless mode only";
        ASSERT_NE(background->getChildByTag(PuzzleHud::kTagStatusBar)->getChildByTag(PuzzleHud::kTagScoreLine),
                  nullptr);
    }
}

TEST_F(PuzzleHudTest, ClockReadsMinutesAndSeconds)
{
    hud.build(background.get(), 0.5f, PuzzleHud::Start{100, false, true, "Free", 0});
    // 90 seconds are one minute and 30 seconds, "01:30". Both fields are padded to two digits,
    // which 5 and 0 show, and 600 fills the minutes with "10".
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{90, "01:30"}, {30, "00:30"}, {5, "00:05"}, {0, "00:00"}, {600, "10:00"}};
    for (const auto& c : cases) {
        hud.showTime(c.seconds);
        ASSERT_NE(clockLabel(), nullptr);
        EXPECT_EQ(clockLabel()->getString(), c.text) << c.seconds;
    }
}

TEST_F(PuzzleHudTest, ScoreKeepsItsRightEdgeAndShrinksOnlyWhenVeryLong)
{
    hud.build(background.get(), 0.5f, PuzzleHud::Start{100, false, false, "20", 0});
    // Taken while the score still reads "0", as the edge that the longer scores must keep.
    float right = scoreRight();
    float size = label(PuzzleHud::kTagScoreLabel)->getFontSize();
    // Seven digits still have the full 17. The eighth takes off 1.5, giving 15.5, and the ninth
    // another 1.5, giving 14. The pair 9999999 and 10000000 pins the place where shrinking begins.
    const struct {
        int score;
        float fontSize; // at half scale
    } cases[] = {{120, 17}, {9999999, 17}, {10000000, 15.5f}, {123456789, 14}};
    EXPECT_FLOAT_EQ(size, 17);
    for (const auto& c : cases) {
        hud.showScore(c.score);
        EXPECT_EQ(label(PuzzleHud::kTagScoreLabel)->getString(), std::to_string(c.score));
        EXPECT_FLOAT_EQ(label(PuzzleHud::kTagScoreLabel)->getFontSize(), c.fontSize) << c.score;
        EXPECT_NEAR(scoreRight(), right, 0.01f) << c.score;
    }
}

TEST_F(PuzzleHudTest, ScoreLineGrowsByWholeUnitsOfItsPicture)
{
    hud.build(background.get(), 0.5f, PuzzleHud::Start{100, false, false, "20", 0});
    engine::Node* line = background->getChildByTag(PuzzleHud::kTagStatusBar)->getChildByTag(PuzzleHud::kTagScoreLine);
    ASSERT_NE(line, nullptr);
    // The unit is read from the picture itself, so the test holds when the picture's width
    // changes.
    float unit = engine::SpriteFrameCache::getInstance()->spriteFrameByName("scorebar.png")->getOriginalSize().width;
    float before = line->getContentSize().width;
    hud.showScoreLine(0);
    EXPECT_EQ(line->getContentSize().width, before) << "no units leave the line alone";
    hud.showScoreLine(3);
    EXPECT_FLOAT_EQ(line->getContentSize().width, 3 * unit);
    // Following 3 with 7 must give 7 units, not 10: the argument is the whole length and not an
    // addition.
    hud.showScoreLine(7);
    EXPECT_FLOAT_EQ(line->getContentSize().width, 7 * unit);
}

} // namespace
