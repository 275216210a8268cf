// The puzzle scene: one stage's board, its swaps and cascades, and the play around it.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Classes/BlockKind.h"
#include "Classes/BlockSprite.h"
#include "Classes/BoardKeys.h"
#include "Classes/Popup.h"
#include "Classes/PuzzleBoard.h"
#include "Classes/PuzzleCascade.h"
#include "Classes/PuzzleClearBonus.h"
#include "Classes/PuzzleGameOverPopups.h"
#include "Classes/PuzzleHud.h"
#include "Classes/PuzzleItemBar.h"
#include "Classes/PuzzleItemQueue.h"
#include "Classes/PuzzleItemUse.h"
#include "Classes/PuzzleLesson.h"
#include "Classes/PuzzleLineScan.h"
#include "Classes/PuzzleNoLifePopup.h"
#include "Classes/PuzzleObstacles.h"
#include "Classes/PuzzlePauseMenu.h"
#include "Classes/PuzzleResultPopup.h"
#include "Classes/PuzzleShuffle.h"
#include "Classes/PuzzleSpecials.h"
#include "Classes/PuzzleStageBanner.h"
#include "Classes/PuzzleStageEnd.h"
#include "Classes/PuzzleStageEndHost.h"
#include "Classes/PuzzleStageIntro.h"
#include "Classes/PuzzleStageSetup.h"
#include "Classes/PuzzleSwap.h"
#include "Classes/PuzzleTurn.h"
#include "engine/Action.h"
#include "engine/Animation.h"
#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/Selectors.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Node;
class Scene;
class Sprite;
class Touch;
struct Point;
} // namespace engine
class ModalLayer;
class StageInfo;
struct SpecialLook;
enum class SceneTransition;

class PuzzleScene : public engine::Layer,
                    public PuzzleItemTags,
                    public PuzzleLessonTags,
                    public PuzzleMenuTags,
                    public PuzzleHudTags,
                    public PuzzleStageEndTags,
                    public PuzzleObstacleTags,
                    public PuzzleSwapTags,
                    private PuzzleStageEndHost,
                    private PuzzleShuffleHost,
                    private PuzzleStageIntroHost,
                    private PuzzleStageBannerHost,
                    private PuzzleClearBonusHost,
                    private PuzzleObstaclesHost,
                    private PuzzleLineScanHost,
                    private PuzzleSpecialsHost,
                    private PuzzleSwapHost,
                    private PuzzleStageSetupHost,
                    private PuzzleCascadeHost,
                    private PuzzleItemUseHost {
public:
    // Why a stage was lost.
    enum kGameOver {
        kGameOverNoMove = 1,
        kGameOverTimeUp = 2,
        kGameOverNoPossibleMove = 3,
        kGameOverCancel = 4,
        kGameOverLifeReturned = 5,
    };
    // Which way a boar runs.
    using kDirection = PuzzleSpecials::kDirection;
    using enum PuzzleSpecials::kDirection;

    // Node tags on the scene layer and the background.
    static constexpr int kTagBackground = 1;
    static constexpr int kTagPopup = 18;
    static constexpr int kTagBoardView = 31;
    static constexpr int kTagShuffleMessage = PuzzleShuffle::kTagShuffleMessage;

    // Draw order on the board layer.
    static constexpr int kZCell = PuzzleBoard::kZCell;
    static constexpr int kZBlock = PuzzleBoard::kZBlock;
    static constexpr int kZLine = PuzzleBoard::kZLine;
    static constexpr int kZRaisedBlock = PuzzleBoard::kZRaisedBlock;
    static constexpr int kZEffect = PuzzleBoard::kZEffect;
    static constexpr int kZFence = PuzzleBoard::kZFence;

    // A new engine scene holding one new puzzle layer.
    static engine::RefPtr<engine::Scene> scene();
    // A new puzzle scene that has started the stage under "stage_no" or the endless mode (designers, tools, tests).
    static engine::RefPtr<engine::Scene> startedScene(bool endless, int kinds);
    // The puzzle layer of the running scene, or null when the puzzle is not showing.
    static PuzzleScene* running();
    // A new puzzle layer, set up and taking touches.
    static engine::RefPtr<PuzzleScene> create();
    // Sets up the layer: scale, touches; false when the engine refuses.
    bool init() override;

    // Starts the stage under "stage_no", or the endless mode with 4, 5 or 6 kinds.
    void startGame(bool endless, int kinds);

    // The block tag of a cell.
    int getTag(int x, int y) const;
    using engine::Layer::getPosition;
    // The centre of a cell on the board layer.
    engine::Point getPosition(int x, int y) const override;
    // The cell of a block tag.
    PositionIndex getPositionIndex(int tag) const;
    // The cell of a fence tag.
    PositionIndex getFencePositionIndex(int tag) const;

    // Resets every per-stage value.
    void initForValues();
    // ---- The stage's board as it opens: frame, deal, fixed content (each step said in PuzzleStageSetup.h)
    void createFrameLayer() { adoptBoardLayer(m_setup.createFrameLayer()); }
    void showBlock() { m_setup.showBlock(); }
    bool initScanSameTypeBlock(int x, int y, kBlock kind) { return m_setup.initScanSameTypeBlock(x, y, kind); }
    void setStageInit() { m_setup.setStageInit(); }

    // ---- The swap: touches, the swap kept or slid back, the idle hint (each step said in PuzzleSwap.h)
    // A finger's touch also puts the keyboard's ring away.
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override { m_swap->onTouchMoved(touch); }
    void onTouchEnded(engine::Touch* touch) override { m_swap->onTouchEnded(touch); }
    void onTouchCancelled(engine::Touch* touch) override { m_swap->onTouchEnded(touch); }
    void getTouchBlockTag(const engine::Point& point, int& tag, kBlock& kind)
    {
        m_swap->getTouchBlockTag(point, tag, kind);
    }
    void blockMoveDone(engine::Node* node) { m_swap->blockMoveDone(node); }
    void stopBlink() override { m_swap->stopBlink(); }
    void stopHint() override { m_swap->stopHint(); }
    void scanSameTypeBlockNextTimer(float dt) { m_swap->scanSameTypeBlockNextTimer(dt); }

    // ---- The line scan: runs, flags and where specials are born (each step said in PuzzleLineScan.h)
    bool scanSameTypeBlock() override { return m_scan.scanSameTypeBlock(); }
    void getSameTypeBlockHorizontal(int x, int y, std::list<int>& line, kBlock kind)
    {
        m_scan.getSameTypeBlockHorizontal(x, y, line, kind);
    }
    void getSameTypeBlockVertical(int x, int y, std::list<int>& line, kBlock kind)
    {
        m_scan.getSameTypeBlockVertical(x, y, line, kind);
    }
    void setRemoveFlag(std::list<int> line) { m_scan.setRemoveFlag(line); }
    std::vector<int> getAroundBlockTags(int tag) override { return m_scan.getAroundBlockTags(tag); }
    bool scanSameTypeBlockNext(bool blink) override { return m_scan.scanSameTypeBlockNext(blink); }
    bool scanSameTypeBlockNextCheck(int tag, int otherTag, bool blink)
    {
        return m_scan.scanSameTypeBlockNextCheck(tag, otherTag, blink);
    }

    // ---- The cascade: removal, fall, refill (each step said in PuzzleCascade.h)
    void removeBlock(float dt = 0) override { m_cascade->removeBlock(dt); }
    void removeBlockExec() { m_cascade->removeBlockExec(); }
    void removingBlock(engine::Node* node) { m_cascade->removingBlock(node); }
    void searchNewPosition(float dt = 0) { m_cascade->searchNewPosition(dt); }
    void moveBlocks() { m_cascade->moveBlocks(); }
    void checkBlankBlockSpace(float dt = 0) { m_cascade->checkBlankBlockSpace(dt); }
    bool nanameMove() { return m_cascade->nanameMove(); }
    void addNewBlocks() { m_cascade->addNewBlocks(); }
    void moveBlocksAfter_addNewBlocks() { m_cascade->moveBlocksAfter_addNewBlocks(); }
    void allMoveAfter(float dt = 0) { m_cascade->allMoveAfter(dt); }
    void movedBlock(engine::Node* node) { m_cascade->movedBlock(node); }
    bool isRemoveBlocks() override { return m_cascade->isRemoveBlocks(); }
    bool isBlockMoving() override { return m_cascade->isBlockMoving(); }
    bool isBlankBlock() { return m_cascade->isBlankBlock(); }
    bool isBoardIdle() override { return m_cascade->isBoardIdle(); }
    void removeScoreLabel(engine::Node* node) { m_cascade->removeScoreLabel(node); }

    // ---- Obstacles and goal pigs: goal counts, flu, countdowns, collector, truck (each step said in
    // PuzzleObstacles.h)
    void delPigCounUp(kBlock kind) override { m_obstacles->delPigCounUp(kind); }
    bool isOriPig() { return m_obstacles->isOriPig(); }
    bool isFence() { return m_obstacles->isFence(); }
    bool isDelPig() { return m_obstacles->isDelPig(); }
    void checkInfl() { m_obstacles->checkInfl(); }
    void checkOldpig() { m_obstacles->checkOldpig(); }
    void moveFunba(engine::Node* node) override { m_obstacles->moveFunba(node); }
    void moveFunbaAfter(engine::Node* node) { m_obstacles->moveFunbaAfter(node); }
    void unchiMoveAfter(engine::Node* node) { m_obstacles->unchiMoveAfter(node); }
    void doTrack(int tag) override { m_obstacles->doTrack(tag); }
    void arriveTrack(engine::Node* node, int tag) { m_obstacles->arriveTrack(node, tag); }
    void ridePigOnTrack(engine::Node* node, int tag) { m_obstacles->ridePigOnTrack(node, tag); }
    void goTrackAfter(engine::Node* node, int tag) { m_obstacles->goTrackAfter(node, tag); }

    // ---- The special pigs: boar, big black pig, golden pot (each step said in PuzzleSpecials.h)
    void doInoshishi(int tag, int otherTag, kDirection dir) { m_specials->doInoshishi(tag, otherTag, dir); }
    void startInoshishi(engine::Node* node) { m_specials->startInoshishi(node); }
    void changeInoshishi(engine::Node* node) { m_specials->changeInoshishi(node); }
    void doBomb(int tag, int otherTag) { m_specials->doBomb(tag, otherTag); }
    void startBomb(engine::Node* node) { m_specials->startBomb(node); }
    void doBombAfter(engine::Node* node) { m_specials->doBombAfter(node); }
    void changeBomb(engine::Node* node) { m_specials->changeBomb(node); }
    void doKinchoki(int tag, int otherTag) { m_specials->doKinchoki(tag, otherTag); }
    void doKinchokiAndKinchoki(int tag, int otherTag) { m_specials->doKinchokiAndKinchoki(tag, otherTag); }
    void doKinchokiCircleAfter(engine::Node* node) { m_specials->doKinchokiCircleAfter(node); }
    bool doReserveSP() { return m_specials->doReserveSP(); }
    bool doClearBonusSP() { return m_specials->doClearBonusSP(); }
    static engine::RefPtr<engine::Action> ScaleToRepeat() { return PuzzleSpecials::ScaleToRepeat(); }
    static engine::RefPtr<engine::Animate> animationOf(const std::vector<std::string>& frames, float perFrame,
                                                       unsigned loops)
    {
        return PuzzleSpecials::animationOf(frames, perFrame, loops);
    }

    // The decision taken each time the board comes to rest.
    void turnEnd();
    // The clock of a timed stage, once a second.
    void countDown(float dt);
    // Stretches the score line to the score against the stage's three thresholds.
    void drawScoreLine();
    // The score line's width in units of its picture for a score.
    int scoreLineUnits(int score) const;

    // ---- The shuffle of a stuck board (each step said in PuzzleShuffle.h)
    void showShuffleMessage() override { m_shuffle->showShuffleMessage(); }
    void shuffleMessageShowAfter(engine::Node* node) { m_shuffle->shuffleMessageShowAfter(node); }
    void shuffleMessageGone(engine::Node* node) { m_shuffle->shuffleMessageGone(node); }
    void shuffleMessageGoneAfter(engine::Node* node) { m_shuffle->shuffleMessageGoneAfter(node); }
    void shuffle() { m_shuffle->shuffle(); }
    void shuffleMoveAfter(float dt = 0) { m_shuffle->shuffleMoveAfter(dt); }

    // The goal is reached: input stops, the board speeds up, the rewards are booked and the banner shows.
    void doClear();
    // The result of a cleared stage: stores the score (once), then the popup slides in; animated from the bonus
    // phase, at once when rebuilt after the ranking.
    void showClearPopup(bool animate) override;
    // The game-over popup: every timer of the scene stops; retry or leave.
    void showGameOver(kGameOver reason, bool unused);
    // The offer to continue with an item (3 more moves, 4 more time).
    void showUseItemPopupAtGameOver(int itemNo);
    // Every stage-end call made so far, with its argument ("showOverLabel 1").
    const std::vector<std::string>& getStageEndCalls() const { return m_end.calls(); }

    // ---- The stage's banners: cleared, out of moves, time up (each step said in PuzzleStageBanner.h)
    void showClearLabel() { m_banner->showClearLabel(); }
    void clearLabelShowAfter(engine::Node* node) { m_banner->clearLabelShowAfter(node); }
    void clearLabelGone(engine::Node* node) { m_banner->clearLabelGone(node); }
    void clearLabelGoneAfter(engine::Node* layer) { m_banner->clearLabelGoneAfter(layer); }
    void showOverLabel(kGameOver reason) { m_banner->showOverLabel(reason); }
    void overLabelShowAfter(engine::Node* node) { m_banner->overLabelShowAfter(node); }
    void overLabelGone(engine::Node* node) { m_banner->overLabelGone(node); }
    void overLabelGoneAfter(engine::Node* layer) { m_banner->overLabelGoneAfter(layer); }

    // ---- The clear bonus (each step said in PuzzleClearBonus.h)
    void doClearBonus() { m_clearBonus->doClearBonus(); }
    void doClearBounsChangeAfter(engine::Node* node) { m_clearBonus->doClearBounsChangeAfter(node); }

    // ---- Items in play: the confirmation, the announcement, the effect (each step said in PuzzleItemUse.h)
    // Builds the item bar, after giving the starter items once (normal stages outside world 1 area 1).
    void createItemBar();
    void showUseItemConfirmPopup(int itemNo) { m_itemUse->showUseItemConfirmPopup(itemNo); }
    void useItem() { m_itemUse->useItem(); }
    void useItemNoAfter(engine::Node* node, void* declined) { m_itemUse->useItemNoAfter(node, declined); }
    void showUseItemPopup(bool withButton) { m_itemUse->showUseItemPopup(withButton); }
    void showUseItemPopupAfter(engine::Node* node) { m_itemUse->showUseItemPopupAfter(node); }
    void showUseItemPopupGone(engine::Node* node) { m_itemUse->showUseItemPopupGone(node); }
    void showuseItemPopupGoneAfter(engine::Node* node) { m_itemUse->showuseItemPopupGoneAfter(node); }
    void useItemAnimationEndAfter(float dt) { m_itemUse->useItemAnimationEndAfter(dt); }
    void useItemAnimationEnd() override { m_itemUse->useItemAnimationEnd(); }
    bool canPayForSelectedItem(engine::Node* popup) { return m_itemUse->canPayForSelectedItem(popup); }
    std::string itemRefusal(int itemNo) { return m_itemUse->itemRefusal(itemNo); }
    bool isTapRemoveMode() const { return m_itemUse->isTapRemoveMode(); }
    // Is the item lesson showing its last message, the one that asks for a tap on an item?
    bool isItemLessonAwaitingTap() const override;
    // The item under the confirmation or the offer, 0 for none.
    int getSelectedItemNo() const { return m_items.selected(); }
    // Items confirmed and waiting for their effect.
    size_t getUseItemQueueSize() const { return m_items.size(); }
    // Were the starter items given at this start?
    bool isItemPresentGiven() const { return m_items.isPresentGiven(); }

    // ---- Stage introduction (each step said in PuzzleStageIntro.h)
    static constexpr int kTagStageTitle = PuzzleStageIntro::kTagStageTitle;
    void showStageTitle(float dt = 0) { m_intro->showStageTitle(dt); }
    void stageTitleShowAfter(engine::Node* node) { m_intro->stageTitleShowAfter(node); }
    void stageTitleGone(engine::Node* node) { m_intro->stageTitleGone(node); }
    void stageTitleGoneAfter(engine::Node* node) { m_intro->stageTitleGoneAfter(node); }
    void puzzleLayerShowAfter(engine::Node* node) { m_intro->puzzleLayerShowAfter(node); }
    void oriClosed(engine::Node* node) { m_intro->oriClosed(node); }

    // Play starts: the hint timer, the possible-move check with its shuffle, and on a timed stage the clock; items
    // confirmed before are announced first.
    void startPlay() override;
    // Has play started (the introduction, and any tutorial, are over)?
    bool isPlaying() const override { return m_isPlaying; }

    // ---- The result and the reward after it (each step said in PuzzleResultPopup.h)
    void showClearPopupAfter(engine::Node* node, void* animate) { m_result->arrived(node, animate != nullptr); }
    void showClearPopupScoreTimer(float) { m_result->countUpStep(); }
    void showFlagAfter(engine::Ref*, void* step)
    {
        m_result->lightFlags(static_cast<int>(reinterpret_cast<intptr_t>(step)));
    }
    void updateScoreAfter(engine::Node* node) { m_result->badgeLanded(node); }
    void showClearPopupGone() { m_result->close(); }
    void showClearPopupGoneAfter(engine::Node* node) { m_result->closed(node); }
    void showClearItemPopup() { m_result->showReward(); }
    void showClearItemPopupGone(engine::Node* node) { m_result->rewardTapped(node); }
    void showClearItemPopupGoneAfter(engine::Node* node) { m_result->rewardGone(node); }
    void showRanking() { m_result->openRanking(); }

    // ---- Clear and results (PuzzleSceneResults.cpp)
    // Shares the result: 1 Twitter, 2 Facebook, 3 LINE.
    void sendSns(int service);
    // The share text of a stage and score.
    static std::string snsText(const std::string& stageName, int score);
    // Leaves the scene (once): to the story scene after a clear with a story, else the story map.
    void backMap() override;
    // The first call marks the scene as leaving and puts up a layer that swallows every touch; false afterwards.
    bool beginLeaving();
    // The buttons of the result, game-over and out-of-lives popups (the scene's dispatcher hands them here).
    void stageEndButtonPressed(engine::Node* button);
    // Was this result the stored best?
    bool isHighScore() const { return m_end.isHighScore(); }
    // The score the result shows now.
    int getDisplayScore() const { return m_end.displayScore(); }

    // ---- Game over and continue (PuzzleSceneResults.cpp)
    // Yes on the game-over popup has slid it away: the stage starts again (through the lives check).
    void retryYesAfter(engine::Node* node);
    // No on the game-over popup has slid it away: back to the map, or to the title menu from the endless mode.
    void retryNoAfter(engine::Node* node);
    // Why the stage was lost, as the banner said.
    kGameOver getGameOverReason() const { return static_cast<kGameOver>(m_end.lossReason()); }

    // ---- Lives in the puzzle (PuzzleSceneLives.cpp)
    // Seconds the retry waits for the server's time before it gives up on it.
    static constexpr float kTimeCheckLimit = 10.0f;
    // A retry without lives: asks the server's time before the out-of-lives popup; the scene is held meanwhile.
    void checkServerTime();
    // The time reply (or its failure): the popup when the clocks agree, else back to the map.
    void checkServerTimeCB(engine::HttpClient* client, engine::HttpResponse* response);
    // The out-of-lives popup: its countdown, the refill, the notice of the bought lives (said in PuzzleNoLifePopup.h).
    void showNoLifePopup() { m_noLife->show(); }
    void lifeTimerCountdown(float) { m_noLife->tick(); }
    void buyLifeYesAfter(engine::Node* node) { m_noLife->buyAfterSlide(node); }
    void showBuyLifePopup() { m_noLife->showBought(); }
    void showBuyLifePopupAfter(engine::Node* node) { m_noLife->boughtShown(node); }
    void showBuyLifePopupGone(engine::Node* node) { m_noLife->boughtGone(node); }
    void showBuyLifePopupGoneAfter(engine::Node* node) { m_noLife->boughtGoneAfter(node); }
    // Is the retry waiting for the server's time?
    bool isCheckingTime() const { return m_isCheckingTime; }

    // ---- Buttons, pause menu and how-to (PuzzleSceneMenus.cpp)
    static constexpr int kZPopup = 23;

    // The one handler of the scene's buttons: plays the click and acts on the button's tag.
    void menuBtnCB(engine::Ref* sender);
    // The application went to the background: a stage in play pauses with its menu up, as the stop button would.
    void pauseForBackground();
    // Escape (the back key) drops a pig picked by the keys, else it is the stop button.
    void keyBackClicked() override;
    // Return presses the lesson's next arrow; the arrows, Return and Space play the board (BoardKeys).
    bool keyPressed(const engine::KeyPress& press) override;
    // The keyboard's cursor on the board.
    const BoardKeys& getBoardKeys() const { return m_keys; }
    // Is the scene paused by the stop button?
    bool isPaused() const { return m_pauseMenu.isPaused(); }
    // Builds the stop button and the item bar (a step of the stage start).
    void createPlayButtons();
    // The pause menu: resume, how to play, end the game.
    void showMenuPopup();
    // A pause menu button: the menu slides away first.
    void menuPopupCB(engine::Ref* sender);
    // The pause menu has gone: act on the button's tag.
    void showMenuPopupArfer(engine::Node* node, void* tag);
    // The how-to over the paused scene (page 1; the how-to turns its own pages).
    void showHowto(int page);
    // The how-to has gone: back to the pause menu, still paused.
    void removeHowtoPopup(engine::Node* node);
    // Asks whether to end the stage.
    void showGameCancelWaring();
    // No on the warning: it has gone, play resumes.
    void stopGameCancel(engine::Node* node);
    // Yes on the warning: the stage ends (the game-over popup, or the title menu in endless mode).
    void doGameCancel(engine::Node* node);

    // ---- First-time lessons (PuzzleSceneLessons.cpp)
    // The lesson due at this start, the same one the box teaches; kLessonNone when none is.
    kLesson tutorialLesson() const;
    // Is a first-time lesson due (play then starts when its box closes)?
    bool isTutorialDue() const override { return tutorialLesson() != kLessonNone; }
    // Opens the tutorial box with the due lesson.
    void showTutorialMessageBox();
    // The box has risen: its text, narrator and next arrow, then the first message.
    void showTutorialMessageBoxAfter(engine::Node* node);
    // The next message, or the lesson's closing step.
    void showTutorial() override;
    // Shows the next arrow a second after a message.
    void showTutorialNextBtn(float dt);
    // The box is gone: play starts.
    void showTutorialMessageBoxGoneAfter(engine::Node* node);
    // The lesson on show, kLessonNone when no box is open.
    kLesson getTutorialLesson() const { return m_lesson.lesson(); }
    // The step of the open lesson, -1 once it has ended.
    int getTutorialStep() const { return m_lesson.step(); }
    // While the first swap after a lesson is guided: the one swap accepted, as two cells; false when none is.
    bool getTutorialSwap(int& x1, int& y1, int& x2, int& y2) const override;
    // Whether first-time lessons open at all (simulated plays turn them off: a lesson only waits for a reader).
    static void setTutorialsEnabled(bool enabled);

    // The modal layer holding a popup's button, or null.
    static ModalLayer* popupOf(engine::Node* button);
    // The first accepted press: the popup's menus and touch callback stop answering, so it acts once.
    static void disablePopup(engine::Node* popup);
    // Disables the popup, slides it above the screen in 0.5 s (back-in), removes it, then runs after with it.
    void slidePopupAway(engine::Node* popup, engine::SEL_CallFuncN after);
    void slidePopupAway(engine::Node* popup, engine::SEL_CallFuncND after, void* data);
    void slidePopupAway(engine::Node* popup, std::function<void(engine::Node*)> after) override;
    // A new modal popup with a frame, waiting above the screen: add it with showPopup.
    engine::RefPtr<ModalLayer> createPopup(const char* frameName, engine::Sprite*& frame, int frameTag = -1) override;
    // Adds the popup to the background (z 23, tag 18 unless told otherwise) and slides it to the centre.
    void showPopup(ModalLayer* popup, int tag = kTagPopup, int z = kZPopup,
                   std::function<void(engine::Node*)> after = {}) override;

    // The block in a cell's tag, or null.
    BlockSprite* getBlock(int tag) const;
    // The board layer.
    engine::Layer* getBoardLayer() const override { return m_boardLayer; }
    // Writes stage, score, moves left and the kinds of the board as JSON, after leadingFields (members of the same
    // object, each followed by ", "); false when the file cannot be written.
    bool dumpState(const std::string& path, const std::string& leadingFields = {}) const;
    // The current score.
    int getScore() const { return m_turn.score(); }
    // The tag of the block the claimed touch began on, 0 without one.
    int getCurrentTouchedBlockTag() const override { return m_swap->touchedTag(); }
    // Moves left, -999 without a limit.
    int getRemainMove() const { return m_turn.remainMove(); }
    // Seconds left in a timed stage.
    int getRemainTime() const { return m_turn.remainTime(); }
    // Kinds withheld from new pigs.
    int getKindReduction() const { return m_turn.kindReduction(); }
    // Shuffles since the last line or possible move.
    int getShuffleCount() const { return m_turn.shuffleCount(); }
    // Is a shuffle message or shuffle under way?
    bool isShuffling() const override { return m_isShuffling; }
    // Was the goal reached?
    bool isCleared() const { return m_end.isCleared(); }
    // Did the clear earn a reward: a clear item newly owned or first-clear points?
    bool hasClearReward() const { return m_hasClearReward; }
    // Has the stage been lost (or its loss announced)?
    bool isGameOver() const { return m_end.isGameOver(); }
    // The cell map entry of (x, y).
    int getBoardEntry(int x, int y) const { return m_board.cell(x, y); }
    // The playable range.
    int getXStart() const { return m_board.xStart(); }
    int getXEnd() const { return m_board.xEnd(); }
    int getYStart() const { return m_board.yStart(); }
    int getYEnd() const { return m_board.yEnd(); }
    // Cell pitch in points.
    float getCellSize() const { return m_cellSize; }
    // Tags of the fences still standing.
    const std::vector<int>& getFenceTags() const { return m_obstacles->fenceTags(); }
    // Tags of the holes in the board.
    const std::vector<int>& getBlankCellTags() const { return m_board.blankCellTags(); }

private:
    void speedUpForBonus();
    void startClearBonusPhase() override { m_clearBonus->startClearBonusPhase(); }
    int blockKindCount() const override { return m_blockKindCount; }
    bool isTimed() const override;
    bool isGoalReached();
    void continuePlay();
    void updateClockLabel() override;
    engine::RefPtr<ModalLayer> createModalLayer() override;
    void setShuffling(bool shuffling) override { m_isShuffling = shuffling; }
    void recordStageEnd(const std::string& call) override;

    BlockSprite* blockAt(int x, int y) const;
    void changeBlockKind(BlockSprite* block, kBlock kind, const char* frame) override;
    void dressAsSpecial(BlockSprite* block, kBlock kind) override { m_cascade->dressAsSpecial(block, kind); }
    void addLookEffects(BlockSprite* block, const SpecialLook& look, int z) override
    {
        m_cascade->addLookEffects(block, look, z);
    }
    void placeBoardAboveScreen();
    void setLimits();
    void createHud();
    bool fireSwappedSpecial(BlockSprite* a, BlockSprite* b, bool vertical) override
    {
        return m_specials->fireSwappedSpecial(a, b, vertical);
    }
    void updateScoreLabel();
    void playSound(const char* name) const override;
    void playMusic(const char* name) const;
    void addEffect(engine::Node* parent, const char* file, const engine::Point& at, int z) override;

    engine::Node* m_background = nullptr;
    engine::Layer* m_boardLayer = nullptr;
    engine::RefPtr<engine::Layer> m_boardLayerHolder;
    engine::RefPtr<StageInfo> m_stageInfo;

    PuzzleBoard m_board;
    BoardKeys m_keys{*this};
    float m_cellSize = 0;
    float m_uiScale = 1;
    float m_winWidth = 0, m_winHeight = 0;

    bool m_isEndless = false;
    int m_stageNo = 0;
    int m_blockKindCount = 0;
    PuzzleTurn m_turn;
    PuzzleHud m_hud;

    bool m_isMoving = false;
    bool m_isShuffling = false;
    bool m_isBoardLocked = false;
    bool m_isFirstPlay = false;
    bool m_hasClearReward = false;

    PuzzleStageEnd m_end;
    engine::RefPtr<PuzzleShuffle> m_shuffle;
    engine::RefPtr<PuzzleStageBanner> m_banner;
    engine::RefPtr<PuzzleClearBonus> m_clearBonus;

    // ---- The obstacles: what the cascade and the items reach, and what the obstacles ask of the scene
    BlockSprite* firstUnflaggedPoop() override { return m_obstacles->firstUnflaggedPoop(); }
    void breakFence(int x, int y) { m_obstacles->breakFence(x, y); }
    void maybeMakeCountdownPig(BlockSprite* block) { m_obstacles->maybeMakeCountdownPig(block); }
    engine::Node* boardBackground() const override { return m_background; }
    float uiScale() const override { return m_uiScale; }
    engine::Size windowSize() const override { return engine::Size(m_winWidth, m_winHeight); }
    engine::RefPtr<PuzzleObstacles> m_obstacles{new PuzzleObstacles(m_board, *this)};

    // ---- What the swap asks of the scene (PuzzleSceneSwap.cpp)
    PuzzleTurn& turn() override { return m_turn; }
    bool isBoardMoving() const override { return m_isMoving; }
    bool isRemoveExec() const override { return m_cascade->isRemoveExec(); }
    bool isBoardLocked() const override { return m_isBoardLocked; }
    bool isItemInUse() const override { return m_itemUse->isItemInUse(); }
    bool tapRemove(int tag, kBlock kind) override { return m_itemUse->tapRemove(tag, kind); }
    bool isSwapGuided() const override { return m_lesson.isGuiding(); }
    void endSwapGuide() override { m_lesson.endGuiding(); }
    void showNotice(const std::string& text) override { m_itemBar.showNotice(text); }
    void spendMove() override;
    void runHintTimer(bool on) override;
    // The touch's block and the hint's blink, for the cascade, the scan and the lessons.
    BlockSprite* touchedBlock() const override { return m_swap->touchedBlock(); }
    void forgetTouch() override { m_swap->forgetTouch(); }
    void resetIdleTime() override { m_swap->resetIdleTime(); }
    void startBlink(BlockSprite* block) override { m_swap->startBlink(block); }
    engine::RefPtr<PuzzleSwap> m_swap;

    // ---- What the stage's set-up asks of the scene
    bool hasSeenSpecial(kBlock special) const override { return m_specials->isSeen(special); }
    void placeObstacles() override { m_obstacles->place(); }
    // Holds the new board layer and finds the blocks on it.
    void adoptBoardLayer(engine::RefPtr<engine::Layer> layer);
    PuzzleStageSetup m_setup{m_board, *this};

    // ---- Items in play, and what they ask of the scene (PuzzleSceneItems.cpp)
    // The item bar's and the item popups' buttons; false for any other.
    bool itemButtonPressed(engine::Node* button);
    bool isHintTimerRunning() const override;
    void startClock() override;
    void showRemainMove() override { m_hud.showMoves(std::to_string(m_turn.remainMove())); }
    void endItemEffectAfter(float delay) override;
    engine::Ref* buttonTarget() override { return this; }
    engine::SEL_MenuHandler buttonHandler() const override { return engine::menu_selector(&PuzzleScene::menuBtnCB); }
    void showGameOverAfterOffer(int itemNo) override;
    PuzzleItemQueue m_items;
    PuzzleItemBar m_itemBar{m_items};
    engine::RefPtr<PuzzleItemUse> m_itemUse{new PuzzleItemUse(*this, m_board, m_items, m_itemBar)};

    // ---- Stage introduction (PuzzleScene.cpp)
    bool isEndless() const override { return m_isEndless; }
    void setBoardMoving(bool moving) override { m_isMoving = moving; }
    engine::RefPtr<PuzzleStageIntro> m_intro;
    bool m_isPlaying = false;

    // ---- Clear and results (PuzzleSceneResults.cpp)
    void storeResult();
    engine::RefPtr<PuzzleResultPopup> m_result;

    // ---- What the stage-end popups ask of the scene (PuzzleSceneResults.cpp)
    const StageInfo& playedStage() const override { return *m_stageInfo; }
    const PuzzleTurn& playedTurn() const override { return m_turn; }
    PuzzleStageEnd& stageEnd() override { return m_end; }
    bool isClearTaskDone() override;
    bool showsClearReward() const override { return m_hasClearReward || m_isFirstPlay; }
    float popupScale() const override { return m_uiScale; }
    engine::Node* sceneLayer() override { return this; }
    engine::Node* popupParent() const override { return m_background; }
    engine::RefPtr<engine::MenuItemSprite> stageEndButton(const char* picture, int tag,
                                                          const char* pressedSuffix) override;
    void runCountUpTimer(bool on) override;
    void runLifeTimer(bool on) override;
    void retryStage() override;
    void leaveUncleared() override;
    void showLifeReturned() override;

    // ---- Game over and continue (PuzzleSceneResults.cpp)
    engine::RefPtr<PuzzleGameOverPopups> m_gameOver;
    void restartStage(SceneTransition transition);

    // ---- Lives in the puzzle (PuzzleSceneLives.cpp)
    void timeCheckGaveUp(float dt);
    void endTimeCheck();
    void leaveAfterFailedTimeCheck();
    engine::RefPtr<PuzzleNoLifePopup> m_noLife;
    bool m_isCheckingTime = false;

    // ---- Buttons, pause menu and how-to (PuzzleSceneMenus.cpp)
    Popup::Path popupPath(engine::Node* popup) const;
    // The stop button, the end-game warning's and the lesson's next arrow; false for any other.
    bool playButtonPressed(engine::Node* button);
    void stopButtonPressed();
    void pauseScene();
    void resumeScene();
    void leaveEndless();
    PuzzlePauseMenu m_pauseMenu;

    // ---- First-time lessons (PuzzleSceneLessons.cpp)
    void highlightCells(const PuzzleLesson::Highlight& highlight);
    void undoHighlight(PositionIndex blinking);
    void showItemArrow();
    void closeTutorial();
    PuzzleLesson m_lesson;

    // ---- What the line scan asks of the scene
    bool canMakeSpecial(kBlock special) const override { return m_specials->canMakeSpecial(special); }
    bool isBoardBusy() override
    {
        return isBlockMoving() || isRemoveBlocks() || m_cascade->isRemoveExec() || m_end.isCleared();
    }
    PuzzleLineScan m_scan{m_board, *this};

    // ---- What the specials ask of the scene
    float removeDuration() const override { return m_cascade->removeDuration(); }
    engine::RefPtr<PuzzleSpecials> m_specials{new PuzzleSpecials(m_board, *this)};

    // ---- What the cascade asks of the scene
    void scheduleStep(const std::string& name, std::function<void(float)> step) override
    {
        schedule(std::move(step), name, 0.05f);
    }
    void unscheduleStep(const std::string& name) override { unschedule(name); }
    bool isStepScheduled(const std::string& name) const override { return isScheduled(name); }
    void resetBombDelay() override { m_specials->resetBombDelay(); }
    engine::RefPtr<PuzzleCascade> m_cascade{new PuzzleCascade(m_board, m_turn, *this)};
};
