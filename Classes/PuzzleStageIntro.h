// The stage introduction: the title card with the goal and the target, the board sliding down into view, the cages
// dropping, then the first-time lesson or play.
#pragma once

#include <string>

#include "engine/Ref.h"

namespace engine {
class Layer;
class Node;
class Sprite;
} // namespace engine
class BlockSprite;
class ModalLayer;
class PuzzleBoard;
class StageInfo;

// What the introduction asks of the puzzle scene: the stage, the popup conventions, the board's view, and what
// comes after it.
class PuzzleStageIntroHost {
public:
    virtual ~PuzzleStageIntroHost() = default;

    // The stage in play.
    virtual const StageInfo& playedStage() const = 0;
    // Is this the endless mode?
    virtual bool isEndless() const = 0;
    // Design units to points on the puzzle's popups.
    virtual float popupScale() const = 0;
    // The background the card and the board's view stand on.
    virtual engine::Node* popupParent() const = 0;
    // A new modal popup with a frame, waiting above the screen.
    virtual engine::RefPtr<ModalLayer> createPopup(const char* frameName, engine::Sprite*& frame, int frameTag) = 0;
    // The board layer inside its view.
    virtual engine::Layer* getBoardLayer() const = 0;
    // Holds the board still (no touch is taken) or lets it go.
    virtual void setBoardMoving(bool moving) = 0;
    // Plays a sound when sound is on.
    virtual void playSound(const char* name) const = 0;
    // Is a first-time lesson due (play then starts when its box closes)?
    virtual bool isTutorialDue() const = 0;
    // Opens the tutorial box with the due lesson.
    virtual void showTutorialMessageBox() = 0;
    // Play starts: the hint timer, the possible-move check, the clock.
    virtual void startPlay() = 0;
};

class PuzzleStageIntro : public engine::Ref {
public:
    // The title card's tag and draw order on the background.
    static constexpr int kTagStageTitle = 13;
    static constexpr int kZStageTitle = 21;

    PuzzleStageIntro(PuzzleStageIntroHost& host, PuzzleBoard& board) : m_host(host), m_board(board) { }

    // What the title card asks of the player: by clear method and time limit, or the endless mode's call.
    static std::string goalSentence(int clearMethod, bool timed, bool endless);
    // The title card with the goal and the target score slides in from the right.
    void showStageTitle(float dt);
    // The card has arrived: it leaves after three seconds unless touched first.
    void stageTitleShowAfter(engine::Node* node);
    // The card leaves to the left; later calls (a touch, the timer) do nothing.
    void stageTitleGone(engine::Node* node);
    // The card has gone: the board slides down into view.
    void stageTitleGoneAfter(engine::Node* node);
    // The board has arrived: the cages drop, then a due tutorial opens or play starts.
    void puzzleLayerShowAfter(engine::Node* node);
    // A cage has dropped onto its pig.
    void oriClosed(engine::Node* node);

private:
    void dropCage(BlockSprite* block);

    PuzzleStageIntroHost& m_host;
    PuzzleBoard& m_board;
    bool m_isTitleGone = false;
};
