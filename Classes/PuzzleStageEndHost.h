// What the stage-end popups ask of the puzzle scene they stand on, and the tags of their nodes: the stage and how it
// went, the puzzle's popup conventions and buttons, its timers, and the ways out of the stage.
#pragma once

#include <functional>

#include "engine/Ref.h"

namespace engine {
class MenuItemSprite;
class Node;
class Sprite;
struct Point;
} // namespace engine
class ModalLayer;
class PuzzleStageEnd;
class PuzzleTurn;
class StageInfo;

// The tags of the stage-end popups' nodes and buttons, which the scene's one dispatcher and the tests read too.
struct PuzzleStageEndTags {
    static constexpr int kTagResultFrame = 19; // the result's, the reward's and the game-over popup's frame
    static constexpr int kTagFlagGreen = 20;   // the result's flags: green, yellow, red
    static constexpr int kTagFlagYellow = 21;
    static constexpr int kTagFlagRed = 22;
    static constexpr int kTagResultScore = 23; // the counted score
    static constexpr int kTagResultOk = 24;
    static constexpr int kTagHighScoreBadge = 25; // beside the counted score
    static constexpr int kTagGameOverScore = 89;  // the score reached, on the game-over frame
    static constexpr int kTagFlagScore = 90;      // + flag 0 to 2: the score a result flag needs, under it
    static constexpr int kTagResultRanking = 69;
    static constexpr int kTagShareTwitter = 79; // share: 79 Twitter, 80 Facebook, 81 LINE
    static constexpr int kTagShareFacebook = 80;
    static constexpr int kTagShareLine = 81;
    static constexpr int kTagRetryYes = 39; // the game-over popup
    static constexpr int kTagRetryNo = 40;
    static constexpr int kTagNoLifePopup = 41; // the out-of-lives popup
    static constexpr int kTagNoLifeFrame = 42;
    static constexpr int kTagLifeCountdown = 43; // child of the frame
    static constexpr int kTagLifeRefill = 44;
    static constexpr int kTagLifeGiveUp = 45;
    static constexpr int kTagBuyLifeNotice = 13; // the bought lives' notice
};

class PuzzleStageEndHost {
public:
    virtual ~PuzzleStageEndHost() = default;

    // The stage in play.
    virtual const StageInfo& playedStage() const = 0;
    // Its score, moves and rank.
    virtual const PuzzleTurn& playedTurn() const = 0;
    // Won or lost, the stored result, the count-up.
    virtual PuzzleStageEnd& stageEnd() = 0;
    // Is the task of the stage's clear method (free the cages, break the fences, remove the pigs) done?
    virtual bool isClearTaskDone() = 0;
    // Does the cleared stage go on to the reward popup before it leaves?
    virtual bool showsClearReward() const = 0;

    // Design units to points on the puzzle's popups.
    virtual float popupScale() const = 0;
    // The scene layer: effects over the popups and the ranking are put on it.
    virtual engine::Node* sceneLayer() = 0;
    // The node the popups are added to.
    virtual engine::Node* popupParent() const = 0;
    // A button that reports to the scene's one handler, which plays the click and hands it back by its tag.
    virtual engine::RefPtr<engine::MenuItemSprite> stageEndButton(const char* picture, int tag,
                                                                  const char* pressedSuffix) = 0;
    // A new modal popup with a frame, waiting above the screen.
    virtual engine::RefPtr<ModalLayer> createPopup(const char* frameName, engine::Sprite*& frame, int frameTag) = 0;
    // Adds the popup and slides it to the centre, then runs after with it (if any).
    virtual void showPopup(ModalLayer* popup, int tag, int z, std::function<void(engine::Node*)> after) = 0;
    // Disables the popup and slides it above the screen, then runs after with it (which removes it).
    virtual void slidePopupAway(engine::Node* popup, std::function<void(engine::Node*)> after) = 0;
    // Plays a sound when sound is on.
    virtual void playSound(const char* name) const = 0;
    // A particle effect on parent at a point of it, removed when it has run out.
    virtual void addEffect(engine::Node* parent, const char* file, const engine::Point& at, int z) = 0;
    // Starts or stops the result's count-up, a step every 0.005 s on the scene's scheduler.
    virtual void runCountUpTimer(bool on) = 0;
    // Starts or stops the out-of-lives countdown, once a second.
    virtual void runLifeTimer(bool on) = 0;

    // The result again (its store and steps as the first time), at once at the final score when not animated.
    virtual void showClearPopup(bool animate) = 0;
    // Leaves the stage (once): to the story after a clear with one, else the map.
    virtual void backMap() = 0;
    // The stage again, through the lives check.
    virtual void retryStage() = 0;
    // Leaves without a clear: to the map, or out of the endless mode.
    virtual void leaveUncleared() = 0;
    // A life came back while out of lives: the game-over popup.
    virtual void showLifeReturned() = 0;
};
