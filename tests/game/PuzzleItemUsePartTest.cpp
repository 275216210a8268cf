// The items as a part on a stand-in scene: why an item is refused, each reason against a board and a stage that
// would otherwise take it, and the exceptions the item lesson's last tap makes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Classes/ModalLayer.h"
#include "Classes/PuzzleItemBar.h"
#include "Classes/PuzzleItemQueue.h"
#include "Classes/PuzzleItemUse.h"
#include "Classes/PuzzleLesson.h"
#include "Classes/PuzzleScene.h"
#include "Classes/PuzzleStageEnd.h"
#include "Classes/PuzzleTurn.h"
#include "engine/MenuItem.h"
#include "tests/game/PartBoard.h"

using namespace boardtest;

namespace {

// A stage in play and at rest that would take any item; each case spoils one thing.
class ItemPart : public PartBoard, public PuzzleItemUseHost {
public:
    void SetUp() override
    {
        // ASSERT macros return only from the function they stand in, so the wrapper is what stops
        // this set-up when the base fixture or the drawing fails.
        ASSERT_NO_FATAL_FAILURE(PartBoard::SetUp());
        ASSERT_NO_FATAL_FAILURE(draw(kPlainPigs));
        m_turn.reset();
        m_turn.setRemainMove(20);
        // The host answers firstUnflaggedPoop with this pointer and does not search the board, so
        // whichever block stands at (0, 0) can play the poop.
        m_poop = at(0, 0);
        m_bar.attach(m_background.get(), 1);
        // The part gets the fixture itself as its host. A case can therefore change a field after
        // this point and the next question to the host already sees it.
        m_use = new PuzzleItemUse(*this, m_board, m_items, m_bar);
    }

    // Seven rows alike.
    void drawRows(const std::string& row)
    {
        // With kSize at 7, a row such as "K X K X K X K" gives seven equal lines, each closed by a
        // line break. No row differs, so the order in which they are read does not matter.
        std::string picture;
        for (int y = 0; y < PuzzleBoard::kSize; y++)
            picture += row + "\n";
        draw(picture);
    }
    // The cases put up an open tutorial or popup as an empty node; the tag is what tells the two
    // apart.
    void addToBackground(int tag) { m_background->addChild(engine::Node::create().get(), 23, tag); }

    const StageInfo& playedStage() const override { return *m_stage; }
    PuzzleTurn& turn() override { return m_turn; }
    PuzzleStageEnd& stageEnd() override { return m_end; }
    bool isTimed() const override { return m_timed; }
    int blockKindCount() const override { return m_kinds; }
    bool isPlaying() const override { return m_playing; }
    bool isItemLessonAwaitingTap() const override { return m_lessonTap; }
    void showTutorial() override { }
    bool isBoardMoving() const override { return m_moving; }
    void setBoardMoving(bool moving) override { m_moving = moving; }
    bool isRemoveExec() const override { return false; }
    bool isShuffling() const override { return m_shuffling; }
    // Moving pigs also make the board not idle, but clearing m_idle alone leaves isBoardMoving
    // false. The two lesson cases at the end of the table depend on that difference.
    bool isBoardIdle() override { return m_idle && !m_moving; }
    bool isRemoveBlocks() override { return false; }
    void removeBlock(float) override { }
    bool scanSameTypeBlockNext(bool) override { return true; }
    void showShuffleMessage() override { }
    void stopBlink() override { }
    void runHintTimer(bool on) override { m_hintRunning = on; }
    bool isHintTimerRunning() const override { return m_hintRunning; }
    void startClock() override { }
    void updateClockLabel() override { }
    void showRemainMove() override { }
    void endItemEffectAfter(float) override { }
    BlockSprite* firstUnflaggedPoop() override { return m_poop; }
    void moveFunba(engine::Node*) override { }
    void delPigCounUp(kBlock) override { }
    void doTrack(int) override { }
    void changeBlockKind(BlockSprite* block, kBlock kind, const char* frame) override { giveKind(block, kind, frame); }
    void addLookEffects(BlockSprite*, const SpecialLook&, int) override { }
    void playSound(const char*) const override { }
    engine::Node* popupParent() const override { return m_background.get(); }
    engine::Size windowSize() const override { return engine::Size(320, 480); }
    float popupScale() const override { return 1; }
    // No popup is ever built here. The tests ask the part for its refusal and never carry an item
    // out, so the callbacks for effects, sounds and popups can stay empty.
    engine::RefPtr<ModalLayer> createPopup(const char*, engine::Sprite*&, int) override { return nullptr; }
    void showPopup(ModalLayer*, int, int, std::function<void(engine::Node*)>) override { }
    void slidePopupAway(engine::Node*, std::function<void(engine::Node*)>) override { }
    engine::Ref* buttonTarget() override { return nullptr; }
    engine::SEL_MenuHandler buttonHandler() const override { return nullptr; }
    void showGameOverAfterOffer(int) override { }

    // The cases' lambdas stand outside the class and change these fields directly, so they have to
    // be public.
    PuzzleTurn m_turn;
    PuzzleStageEnd m_end;
    PuzzleItemQueue m_items;
    // Built from m_items, so it is declared after it: members are initialised in the order of
    // their declaration.
    PuzzleItemBar m_bar{m_items};
    engine::RefPtr<PuzzleItemUse> m_use;
    BlockSprite* m_poop = nullptr;
    // Together with the 20 moves from SetUp these defaults describe a stage that refuses nothing.
    // A changed default would give many cases a second reason and hide the one they are about.
    bool m_timed = false, m_playing = true, m_lessonTap = false, m_moving = false, m_shuffling = false;
    bool m_idle = true, m_hintRunning = true;
    int m_kinds = 5;
};

struct RefusalCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    int item;
    // Runs after SetUp and before the question, on a fixture made anew for each case, so nothing
    // spoiled here reaches the next one.
    std::function<void(ItemPart&)> spoil;
    const char* refusal; // "" when the item is taken
};

class ItemPartRefusal : public ItemPart, public ::testing::WithParamInterface<RefusalCase> { };

TEST_P(ItemPartRefusal, ItemIsRefusedForTheFirstReasonThatHolds)
{
    const RefusalCase& c = GetParam();
    // Some cases redraw the board; if that fails, the test stops here and does not judge a
    // half-drawn picture.
    ASSERT_NO_FATAL_FAILURE(c.spoil(*this));
    EXPECT_EQ(m_use->itemRefusal(c.item), c.refusal);
}

// Reasons expected by several cases. A reason reworded in the part has to be reworded here as
// well.
const char* kEnded = "the stage has ended";
const char* kBusy = "the board is busy";
const char* kNotStarted = "play has not started";

// The first two cases spoil nothing and expect the item to be taken, which shows that the refusals
// below come from what each case changes. Where several reasons hold at once, the expected text
// also fixes which of them is reported.
INSTANTIATE_TEST_SUITE_P(
    Reasons, ItemPartRefusal,
    ::testing::Values(
        RefusalCase{"taken", 6, [](ItemPart&) {}, ""}, RefusalCase{"poopToCollect", 2, [](ItemPart&) {}, ""},
        RefusalCase{"cleared", 6, [](ItemPart& p) { p.m_end.clear(); }, kEnded},
        RefusalCase{"lost", 6, [](ItemPart& p) { p.m_end.announceLoss(1); }, kEnded},
        RefusalCase{"noMovesLeft", 6, [](ItemPart& p) { p.m_turn.setRemainMove(0); }, kEnded},
        RefusalCase{"timeUp", 6,
                    [](ItemPart& p) {
                        // Twenty moves are still left, so the end comes from the clock alone: the
                        // stage becomes a timed one and its time is set to 0.
                        p.m_timed = true;
                        p.m_turn.setRemainTime(0);
                    },
                    kEnded},
        RefusalCase{"endedBeforeAnyOtherReason", 6,
                    [](ItemPart& p) {
                        // Three reasons hold at the same time here: a cleared stage, a queued item
                        // and an open popup. The end of the stage has to be the one named.
                        p.m_end.clear();
                        p.m_items.push(7);
                        p.addToBackground(PuzzleScene::kTagPopup);
                    },
                    kEnded},
        RefusalCase{"tutorialOpen", 6, [](ItemPart& p) { p.addToBackground(PuzzleLessonTags::kTagTutorialBox); },
                    "a tutorial is open"},
        RefusalCase{"beforePlay", 6, [](ItemPart& p) { p.m_playing = false; }, kNotStarted},
        RefusalCase{"hintTimerNotYetRunning", 6, [](ItemPart& p) { p.m_hintRunning = false; }, kNotStarted},
        RefusalCase{"anotherQueued", 6, [](ItemPart& p) { p.m_items.push(7); }, "another item is in use"},
        RefusalCase{"shuffling", 6, [](ItemPart& p) { p.m_shuffling = true; }, kBusy},
        RefusalCase{"boardNotAtRest", 6, [](ItemPart& p) { p.m_idle = false; }, kBusy},
        RefusalCase{"popupOpen", 6, [](ItemPart& p) { p.addToBackground(PuzzleScene::kTagPopup); }, "a popup is open"},
        RefusalCase{"noPoop", 2, [](ItemPart& p) { p.m_poop = nullptr; }, "no poop to collect"},
        RefusalCase{"onlySpecials", 7, [](ItemPart& p) { p.drawRows("K X K X K X K"); }, "no pig to change"},
        RefusalCase{"onlyPigsOfKindsTheStageDoesNotDeal", 8,
                    [](ItemPart& p) {
                        // The board is full of pigs, but of kinds 3, 4 and 5 while the stage now
                        // deals two kinds, so none of them may be changed.
                        p.drawRows("3 4 5 3 4 5 3");
                        p.m_kinds = 2;
                    },
                    "no pig to change"},
        // The lesson's last message asks for this tap under its own box, before play and on a locked board.
        RefusalCase{"lessonTapUnderItsBox", 6,
                    [](ItemPart& p) {
                        // Without the lesson's flag three other reasons would hold: the open
                        // tutorial box, play that has not started and a board that is not at rest.
                        // The empty refusal shows that the flag lifts them all.
                        p.m_lessonTap = true;
                        p.m_playing = false;
                        p.m_hintRunning = false;
                        p.m_idle = false;
                        p.addToBackground(PuzzleLessonTags::kTagTutorialBox);
                    },
                    ""},
        RefusalCase{"lessonTapWhilePigsMove", 6,
                    [](ItemPart& p) {
                        // The case before had a board that was merely not idle and the tap was
                        // taken. Here pigs really move, and that refuses even the lesson's tap.
                        p.m_lessonTap = true;
                        p.m_moving = true;
                    },
                    kBusy}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
