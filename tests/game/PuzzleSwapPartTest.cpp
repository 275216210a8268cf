// The swap as a part on a stand-in scene: a board drawn as text on a layer of its own, real touches on it, and what
// the part asks of the scene noted: the verdict on each swap, the guided swap and the idle hint's clock.
#include <gtest/gtest.h>

#include <string>

#include "Classes/PuzzleStageEnd.h"
#include "Classes/PuzzleSwap.h"
#include "Classes/PuzzleTurn.h"
#include "engine/Touch.h"
#include "tests/game/PartBoard.h"

using namespace boardtest;

namespace {

// The fixture is itself the host that the swap part calls back. drag() sends a touch through
// began, moved and ended, then lets game time pass. The part judges the swap by asking the host,
// which answers from flags the test has set and counts the calls. Tests then compare those counts
// with the pigs' cells. m_moving is shared both ways: the part writes it through setBoardMoving(),
// and the busy tests set it by hand.
class SwapPart : public PartBoard, public PuzzleSwapHost {
public:
    void SetUp() override
    {
        // A fatal failure in a called function only returns from that function, so it is checked
        // here. Otherwise the swap would be built over a board that was never drawn.
        ASSERT_NO_FATAL_FAILURE(PartBoard::SetUp());
        ASSERT_NO_FATAL_FAILURE(draw(kPlainPigs));
        m_turn.reset();
        m_swap = new PuzzleSwap(*this, m_board);
    }

    // The finger over a cell, in the world's points.
    engine::Point fingerAt(int x, int y) const { return m_layer->convertToWorldSpace(centreOf(x, y)); }
    // Drags the pig at one cell onto another, lifts the finger and lets the 0.2 s swap arrive.
    void drag(int x1, int y1, int x2, int y2)
    {
        auto touch = engine::Touch::create(1, fingerAt(x1, y1));
        // This leaves drag() only, not the test, so callers wrap drag() in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(m_swap->onTouchBegan(touch.get())) << "the touch was refused";
        touch->setLocation(fingerAt(x2, y2));
        m_swap->onTouchMoved(touch.get());
        m_swap->onTouchEnded(touch.get());
        // 0.25 s covers the 0.2 s swap and its verdict, but not the way back of a refused one.
        // Tests that look at the cells after a refusal run another 0.25 s first.
        run(0.25);
    }
    int blinking() const
    {
        int n = 0;
        // An empty cell gives a null pig, so the pointer is tested before its actions are asked
        // for.
        for (PositionIndex c : PuzzleBoard::grid())
            n += at(c.x, c.y) && at(c.x, c.y)->getActionByTag(PuzzleSwap::kActionTagBlink) != nullptr;
        return n;
    }

    const StageInfo& playedStage() const override { return *m_stage; }
    PuzzleTurn& turn() override { return m_turn; }
    PuzzleStageEnd& stageEnd() override { return m_end; }
    engine::Node* popupParent() const override { return m_background.get(); }
    engine::Layer* getBoardLayer() const override { return m_layer.get(); }
    engine::Point getPosition(int x, int y) const override { return centreOf(x, y); }
    bool isBoardMoving() const override { return m_moving; }
    void setBoardMoving(bool moving) override { m_moving = moving; }
    bool isRemoveExec() const override { return m_removeExec; }
    bool isBoardLocked() const override { return m_locked; }
    bool isItemInUse() const override { return m_itemInUse; }
    bool isRemoveBlocks() override { return false; }
    bool isBlockMoving() override
    {
        // The item and removal flags are not part of this answer. The part can learn of them only
        // through isItemInUse() and isRemoveExec(), so a busy test on either flag proves that the
        // part asks for it.
        return m_moving || m_locked || m_board.isAnyBlockMoving(PuzzleSwap::kActionTagBlink);
    }
    bool scanSameTypeBlock() override { return m_lineMade; }
    // Only counted: no pig is taken away and nothing clears m_moving afterwards. This is why a
    // kept swap can still be checked pig by pig in its new cells.
    void removeBlock(float) override { m_removals++; }
    bool scanSameTypeBlockNext(bool blink) override
    {
        // A call with blink false adds nothing, so m_hints counts hints shown and not mere
        // searches.
        m_hints += blink;
        return true;
    }
    bool fireSwappedSpecial(BlockSprite*, BlockSprite*, bool vertical) override
    {
        // The direction is noted even when the answer is no, so it can be checked for refused
        // swaps too.
        m_firedVertically = vertical;
        m_specialAsked++;
        return m_fires;
    }
    bool tapRemove(int, kBlock) override { return false; }
    void showTutorial() override { }
    bool isSwapGuided() const override { return m_guided; }
    bool getTutorialSwap(int& x1, int& y1, int& x2, int& y2) const override
    {
        // Without a guide the four coordinates stay unset, so the caller may read them only after
        // true.
        if (!m_guided)
            return false;
        x1 = 3, y1 = 3, x2 = 2, y2 = 3;
        return true;
    }
    // Clearing the flag also makes getTutorialSwap() return false from here on.
    void endSwapGuide() override { m_guided = false; }
    void showNotice(const std::string& text) override { m_notice = text; }
    // Counted here only; m_turn is not told, so its remaining moves say nothing in these tests.
    void spendMove() override { m_movesSpent++; }
    void runHintTimer(bool) override { }

    engine::RefPtr<PuzzleSwap> m_swap;
    PuzzleTurn m_turn;
    PuzzleStageEnd m_end;
    bool m_moving = false, m_removeExec = false, m_locked = false, m_itemInUse = false;
    bool m_lineMade = false, m_fires = false, m_guided = false;
    bool m_firedVertically = false;
    int m_removals = 0, m_hints = 0, m_specialAsked = 0, m_movesSpent = 0;
    std::string m_notice;
};

struct VerdictCase {
    const char* name;
    bool line, fires;
    int x2, y2; // where the pig at (3, 3) is dragged
    // True in the rows where line or fires is true: either one alone is enough to keep the swap.
    bool kept;
};

class SwapPartVerdict : public SwapPart, public ::testing::WithParamInterface<VerdictCase> { };

TEST_P(SwapPartVerdict, AKeptSwapStartsTheRemovalOrLeavesItToTheSpecialAndCountsOnce)
{
    const VerdictCase& c = GetParam();
    m_lineMade = c.line;
    m_fires = c.fires;
    // Holding both pigs lets the test tell them apart by identity after the cells have changed
    // hands, whichever way the verdict goes.
    engine::RefPtr<BlockSprite> dragged(at(3, 3)), other(at(c.x2, c.y2));
    ASSERT_NO_FATAL_FAILURE(drag(3, 3, c.x2, c.y2));
    // The special is asked exactly once in each case, even when a line alone would keep the swap.
    EXPECT_EQ(m_specialAsked, 1);
    // Vertical means that x did not change: (3, 3) to (3, 4) is vertical, (3, 3) to (4, 3) is not.
    EXPECT_EQ(m_firedVertically, c.x2 == 3) << "the boar runs along the swap";
    // The removal follows the line alone. With "special" nothing is removed from here, while
    // "specialAndLine" both fires and removes once.
    EXPECT_EQ(m_removals, c.line ? 1 : 0);
    // One move is spent however many reasons there were to keep the swap, and a refused swap is
    // free.
    EXPECT_EQ(m_movesSpent, c.kept ? 1 : 0);
    EXPECT_EQ(m_swap->touchedTag(), 0);
    EXPECT_EQ(m_swap->touchedBlock(), nullptr);
    // A kept swap leaves the board busy for the cascade or the special; a refused one frees it.
    EXPECT_EQ(m_moving, c.kept);
    // Time for a refused pair to slide home, so that cells and drawn positions agree again before
    // they are compared.
    run(0.25);
    EXPECT_EQ(at(3, 3), c.kept ? other.get() : dragged.get());
    EXPECT_EQ(at(c.x2, c.y2), c.kept ? dragged.get() : other.get());
    EXPECT_EQ(dragged->getPosition(), c.kept ? centreOf(c.x2, c.y2) : centreOf(3, 3));
}

// The rows drag right, up, down, left and up again, so each direction is tried at least once.
INSTANTIATE_TEST_SUITE_P(Swaps, SwapPartVerdict,
                         ::testing::Values(VerdictCase{"line", true, false, 4, 3, true},
                                           VerdictCase{"special", false, true, 3, 4, true},
                                           VerdictCase{"specialAndLine", true, true, 3, 2, true},
                                           VerdictCase{"neither", false, false, 2, 3, false},
                                           VerdictCase{"neitherUpwards", false, false, 3, 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwapPart, WhileGuidedOnlyTheLessonsPairIsJudgedAndAnyOtherSlidesBackExplained)
{
    m_guided = true;
    // A line is promised on purpose: with it the swap would be kept, so only the guide can be the
    // reason for the refusal.
    m_lineMade = true;
    engine::RefPtr<BlockSprite> dragged(at(3, 3));
    ASSERT_NO_FATAL_FAILURE(drag(3, 3, 3, 4));
    EXPECT_EQ(m_specialAsked, 0) << "not judged at all";
    EXPECT_EQ(m_movesSpent, 0);
    EXPECT_FALSE(m_moving);
    EXPECT_EQ(m_notice, "移动闪烁的猪试试看吧！");
    EXPECT_TRUE(at(3, 3)->getActionByTag(PuzzleSwap::kActionTagBlink)) << "the lesson's pair blinks";
    EXPECT_TRUE(at(2, 3)->getActionByTag(PuzzleSwap::kActionTagBlink));
    EXPECT_EQ(blinking(), 2);
    run(0.25);
    EXPECT_EQ(at(3, 3), dragged.get());
    EXPECT_TRUE(m_guided);

    m_swap->stopBlink();
    // The host names the pair as (3, 3) to (2, 3); dragging from (2, 3) to (3, 3) must count as
    // the same swap.
    ASSERT_NO_FATAL_FAILURE(drag(2, 3, 3, 3)); // the lesson's pair, the other way round
    EXPECT_FALSE(m_guided) << "the guide ends";
    // This one call belongs to the second drag, as the first was never judged.
    EXPECT_EQ(m_specialAsked, 1);
    EXPECT_EQ(m_movesSpent, 1);
}

class SwapPartBusy : public SwapPart, public ::testing::WithParamInterface<const char*> { };

// Five ticks of the once-a-second timer reach five seconds, not more: the sixth shows the hint.
TEST_P(SwapPartBusy, HintComesOnTheSixthStillSecondAndABusyTickStartsOver)
{
    std::string busy = GetParam();
    // The parameter picks which flag is raised for one tick; a name not listed falls through to
    // m_moving.
    bool* flag = busy == "locked" ? &m_locked
        : busy == "item"          ? &m_itemInUse
        : busy == "removal"       ? &m_removeExec
                                  : &m_moving;
    // Four still ticks, one busy tick, then five still ones. If the busy tick only paused the
    // count, the second tick of the last loop would be the sixth and the hint would show too
    // early.
    for (int i = 0; i < 4; i++)
        m_swap->scanSameTypeBlockNextTimer(1.0f);
    *flag = true;
    m_swap->scanSameTypeBlockNextTimer(1.0f);
    *flag = false;
    for (int i = 0; i < 5; i++)
        m_swap->scanSameTypeBlockNextTimer(1.0f);
    EXPECT_EQ(m_hints, 0);
    m_swap->scanSameTypeBlockNextTimer(1.0f);
    EXPECT_EQ(m_hints, 1);
    for (int i = 0; i < 5; i++)
        m_swap->scanSameTypeBlockNextTimer(1.0f);
    EXPECT_EQ(m_hints, 1) << "the hint starts the count again";
}

INSTANTIATE_TEST_SUITE_P(Flags, SwapPartBusy, ::testing::Values("locked", "item", "removal", "moving"));

TEST_F(SwapPart, DuringTheGuidedSwapTheHintShowsTheLessonsPairOnly)
{
    m_guided = true;
    // Six still ticks are what the ordinary hint needs, so the guided one keeps the same clock.
    for (int i = 0; i < 6; i++)
        m_swap->scanSameTypeBlockNextTimer(1.0f);
    EXPECT_EQ(m_hints, 0) << "no other move is searched";
    EXPECT_EQ(blinking(), 2);
    EXPECT_TRUE(at(3, 3)->getActionByTag(PuzzleSwap::kActionTagBlink));
    EXPECT_TRUE(at(2, 3)->getActionByTag(PuzzleSwap::kActionTagBlink));
    m_swap->stopBlink();
    EXPECT_EQ(blinking(), 0);
    // A blink hides and shows the pig in turn, so stopping it halfway must not leave the pig
    // hidden.
    EXPECT_TRUE(at(3, 3)->isVisible());
}

} // namespace
