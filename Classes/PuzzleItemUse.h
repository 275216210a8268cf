// The items in play: the confirmation a bar button opens, Yes and No, the announcement of each confirmed item in
// turn, the payment at the moment it takes effect, each item's effect on the board and the limits, and the tap
// item 5 waits for.
#pragma once

#include <functional>
#include <string>

#include "Classes/BlockKind.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Selectors.h"

namespace engine {
class Node;
class Sprite;
} // namespace engine
class BlockSprite;
class ModalLayer;
class PuzzleBoard;
class PuzzleItemBar;
class PuzzleItemQueue;
class PuzzleStageEnd;
class PuzzleTurn;
class StageInfo;
struct SpecialLook;

// What the items ask of the puzzle scene they are used in.
class PuzzleItemUseHost {
public:
    virtual ~PuzzleItemUseHost() = default;

    // The stage in play (its time limit), how it goes, and won or lost.
    virtual const StageInfo& playedStage() const = 0;
    virtual PuzzleTurn& turn() = 0;
    virtual PuzzleStageEnd& stageEnd() = 0;
    // Does the stage run on a clock?
    virtual bool isTimed() const = 0;
    // The pig kinds the stage deals.
    virtual int blockKindCount() const = 0;
    // Has play started (the introduction, and any lesson, are over)?
    virtual bool isPlaying() const = 0;
    // Is the item lesson showing its last message, the one that asks for a tap on an item?
    virtual bool isItemLessonAwaitingTap() const = 0;
    // The tutorial box's next message.
    virtual void showTutorial() = 0;

    // The board's busy flags: a swap or effect under way, a removal pass, a shuffle.
    virtual bool isBoardMoving() const = 0;
    virtual void setBoardMoving(bool moving) = 0;
    virtual bool isRemoveExec() const = 0;
    virtual bool isShuffling() const = 0;
    // Is the board at rest: no swap, no pending cascade step, nothing moving or flagged?
    virtual bool isBoardIdle() = 0;
    // Is any block flagged for removal?
    virtual bool isRemoveBlocks() = 0;
    // Starts a removal pass.
    virtual void removeBlock(float dt) = 0;
    // Is a swap possible? With blink the two pigs of the first one found blink.
    virtual bool scanSameTypeBlockNext(bool blink) = 0;
    // Tells the player the board is stuck, then shuffles it.
    virtual void showShuffleMessage() = 0;
    // Ends the hint blink on every block.
    virtual void stopBlink() = 0;
    // Starts or stops the idle hint's timer; is it running (play has started)?
    virtual void runHintTimer(bool on) = 0;
    virtual bool isHintTimerRunning() const = 0;
    // Schedules the stage's clock once a second (a running clock keeps its place).
    virtual void startClock() = 0;
    // The clock and the moves label show what is left.
    virtual void updateClockLabel() = 0;
    virtual void showRemainMove() = 0;
    // The effect ends (useItemAnimationEndAfter) after this many seconds of the scene's time.
    virtual void endItemEffectAfter(float delay) = 0;

    // The first poop not yet marked for removal, or null.
    virtual BlockSprite* firstUnflaggedPoop() = 0;
    // The poop collector flies to the next poop, or off the screen when none is left.
    virtual void moveFunba(engine::Node* node) = 0;
    // Counts one removed block of a kind towards the stage's goal.
    virtual void delPigCounUp(kBlock kind) = 0;
    // Sends the truck to take the pig at tag away.
    virtual void doTrack(int tag) = 0;
    // Gives a block its new kind and picture.
    virtual void changeBlockKind(BlockSprite* block, kBlock kind, const char* frame) = 0;
    // The particles of a special's look on the block.
    virtual void addLookEffects(BlockSprite* block, const SpecialLook& look, int z) = 0;
    // Plays a sound when sound is on.
    virtual void playSound(const char* name) const = 0;

    // The node the popups are added to, the window in points, and design units to points on the popups.
    virtual engine::Node* popupParent() const = 0;
    virtual engine::Size windowSize() const = 0;
    virtual float popupScale() const = 0;
    // A new modal popup with a frame, waiting above the screen.
    virtual engine::RefPtr<ModalLayer> createPopup(const char* frameName, engine::Sprite*& frame, int frameTag) = 0;
    // Adds the popup and slides it to the centre, then runs after with it (if any).
    virtual void showPopup(ModalLayer* popup, int tag, int z, std::function<void(engine::Node*)> after) = 0;
    // Disables the popup and slides it above the screen, then runs after with it (which removes it).
    virtual void slidePopupAway(engine::Node* popup, std::function<void(engine::Node*)> after) = 0;
    // The scene's one button handler and its object: it plays the click and hands the button back by its tag.
    virtual engine::Ref* buttonTarget() = 0;
    virtual engine::SEL_MenuHandler buttonHandler() const = 0;
    // No to the continue offer of this item: the game-over popup, for the time or the moves that ran out.
    virtual void showGameOverAfterOffer(int itemNo) = 0;
};

class PuzzleItemUse : public engine::Ref {
public:
    // The items go through the queue and are paid from what the bar says is free to spend.
    PuzzleItemUse(PuzzleItemUseHost& host, PuzzleBoard& board, PuzzleItemQueue& items, PuzzleItemBar& bar)
        : m_host(host), m_board(board), m_items(items), m_itemBar(bar)
    {
    }

    // No item in use and none waiting for a tap, as at a stage's start.
    void reset();
    // The confirmation of an item of the bar, when the item can be used now.
    void showUseItemConfirmPopup(int itemNo);
    // Yes on the confirmation or the continue offer: the item is queued and announced.
    void useItem();
    // No on the confirmation (declined false) or the continue offer (declined true) has slid the popup away.
    void useItemNoAfter(engine::Node* node, void* declined);
    // Announces the first queued item; with a Yes button for item 5 during play.
    void showUseItemPopup(bool withButton);
    // The announcement has arrived: it stays a second.
    void showUseItemPopupAfter(engine::Node* node);
    // The announcement leaves.
    void showUseItemPopupGone(engine::Node* node);
    // The announcement is gone: the item is paid, consumed and takes effect.
    void showuseItemPopupGoneAfter(engine::Node* node);
    // The end of an effect, 0.75 s after it started.
    void useItemAnimationEndAfter(float dt);
    // An item's effect has ended: free the board, and remove or shuffle as needed.
    void useItemAnimationEnd();
    // Can the item under the popup be paid (stock, or points not spoken for)? If not the popup says so and stays.
    bool canPayForSelectedItem(engine::Node* popup);
    // Why the item cannot be used now ("" when it can): busy board, ended stage, no target.
    std::string itemRefusal(int itemNo);
    // Item 5 waiting for its tap takes this touch: a plain pig is carried off, anything else leaves the wait on.
    // False when no item waits for a tap.
    bool tapRemove(int tag, kBlock kind);

    // Is an announcement or an effect running (the board takes no touch, the hint rests)?
    bool isItemInUse() const { return m_isItemInUse; }
    // Is item 5 waiting for the tap on a pig?
    bool isTapRemoveMode() const { return m_isTapRemoveMode; }

private:
    // The item lesson asked for a tap on an item and got its answer: the lesson closes.
    void finishItemLesson();
    bool payForUse(int itemNo);
    void applyItem(int itemNo);
    void flyCollector();
    // A random plain pig of the stage's kinds, uncaged and not flagged; null when the board has none.
    BlockSprite* chooseItemPig();
    bool isItemPig(BlockSprite* block) const;
    void turnIntoItemSpecial(BlockSprite* block, int itemNo);

    PuzzleItemUseHost& m_host;
    PuzzleBoard& m_board;
    PuzzleItemQueue& m_items;
    PuzzleItemBar& m_itemBar;
    bool m_isItemInUse = false;
    bool m_isTapRemoveMode = false;
};
