// The greedy player in a normal run: the same choices and touches as the simulator's, fed through the dispatcher.
#include "host/AutoPlay.h"

#include <cmath>
#include <cstdio>

#include "Classes/PuzzleScene.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/TouchDispatcher.h"
#include "engine/UserDefault.h"
#include "host/SceneProbe.h"
#include "host/StagePlayer.h"

namespace {

constexpr double kDragSeconds = 0.1;
// Apart from the mouse, fingers and script touches.
constexpr int kPlayerTouch = 2000;
// The buttons of a lost stage: decline the continue offer, retry.
constexpr int kTagDeclineContinue = 38;
constexpr int kTagRetry = 39;
// Game seconds a retried stage may take to arrive (its popup slides away, then the scene changes).
constexpr double kRetryArrival = 10;

engine::Point cellPixel(PuzzleScene& puzzle, int x, int y)
{
    engine::Point world = puzzle.getBoardLayer()->convertToWorldSpace(puzzle.getPosition(x, y));
    engine::Point pixel = engine::Director::getInstance()->convertToUI(world);
    return engine::Point(std::round(pixel.x), std::round(pixel.y));
}

void feedTouch(int, engine::Point pixel, InputScript::Step::Kind phase)
{
    engine::Point at = engine::Director::getInstance()->convertToGL(pixel);
    engine::TouchDispatcher* touches = engine::TouchDispatcher::getInstance();
    if (phase == InputScript::Step::Kind::Down)
        touches->touchBegan(kPlayerTouch, at);
    else if (phase == InputScript::Step::Kind::Move)
        touches->touchMoved(kPlayerTouch, at);
    else
        touches->touchEnded(kPlayerTouch, at);
}

// A button on a popup that is still sliding in (or out) is not pressed yet; what runs on the scene's background
// or above it does not count.
bool isMoving(engine::Node* node, engine::Node* background)
{
    for (; node && node != background; node = node->getParent())
        if (node->numberOfRunningActions() > 0)
            return true;
    return false;
}

} // namespace

AutoPlay::AutoPlay() = default;
AutoPlay::~AutoPlay() = default;

void AutoPlay::start(uint64_t seed, int moveLimit)
{
    active_ = true;
    movesLeft_ = moveLimit;
    sawStage_ = false;
    seed_ = seed;
    retries_ = 0;
    player_.reset();
    drag_.reset();
}

bool AutoPlay::readTutorial(PuzzleScene& puzzle, double now)
{
    engine::Node* background = puzzle.getChildByTag(PuzzleScene::kTagBackground);
    if (!background || !background->getChildByTag(PuzzleScene::kTagTutorialBox))
        return false;
    // The next arrow shows a second after each message; a reader presses it once it has come.
    engine::Node* next = SceneProbe::topmostWithTag(background, PuzzleScene::kTagTutorialNext);
    if (next && now >= nextReadAt_) {
        nextReadAt_ = now + 0.5;
        engine::Point at = SceneProbe::centreInWorld(next);
        engine::TouchDispatcher::getInstance()->touchBegan(kPlayerTouch, at);
        engine::TouchDispatcher::getInstance()->touchEnded(kPlayerTouch, at);
    }
    return true;
}

bool AutoPlay::answerGameOver(PuzzleScene& puzzle)
{
    for (int tag : {kTagDeclineContinue, kTagRetry}) {
        engine::Node* button = SceneProbe::topmostWithTag(&puzzle, tag);
        if (!button || isMoving(button, puzzle.getChildByTag(PuzzleScene::kTagBackground)))
            continue;
        if (tag == kTagRetry && retries_++ >= kMaxRetries)
            return false;
        if (tag == kTagRetry) {
            engine::log("autoplay: retry");
            retrying_ = true;
            retryUntil_ = engine::Director::getInstance()->getTotalTime() + kRetryArrival;
        }
        engine::Point at = SceneProbe::centreInWorld(button);
        engine::TouchDispatcher::getInstance()->touchBegan(kPlayerTouch, at);
        engine::TouchDispatcher::getInstance()->touchEnded(kPlayerTouch, at);
    }
    return true;
}

bool AutoPlay::waitsForMove(PuzzleScene& puzzle) const
{
    if (puzzle.isCleared() || puzzle.isGameOver() || puzzle.isShuffling() || !puzzle.isBoardIdle())
        return false;
    engine::Node* background = puzzle.getChildByTag(PuzzleScene::kTagBackground);
    if (!background || background->getChildByTag(PuzzleScene::kTagPopup) ||
        background->getChildByTag(PuzzleScene::kTagTutorialBox))
        return false;
    // Before play starts the board is still sliding in from off the window.
    engine::Size frame = engine::Director::getInstance()->getFrameSize();
    engine::Point corner = cellPixel(puzzle, puzzle.getXStart(), puzzle.getYEnd() - 1);
    return corner.x >= 0 && corner.y >= 0 && corner.x < frame.width && corner.y < frame.height;
}

void AutoPlay::frame(double now)
{
    if (!active_)
        return;
    PuzzleScene* puzzle = PuzzleScene::running();
    if (!puzzle) {
        // Once the stage has gone, the player's work is done, unless a retry is on its way in.
        active_ = !sawStage_ || (retrying_ && now < retryUntil_);
        return;
    }
    if (!sawStage_) {
        sawStage_ = true;
        int stage = engine::UserDefault::getInstance()->getIntegerForKey("stage_no", 0);
        player_ = std::make_unique<StagePlayer>(StagePlayer::Kind::Greedy, seed_, StagePlayer::goalOfStage(stage));
    }
    if (puzzle->isCleared()) {
        active_ = false;
        return;
    }
    // A lost stage shows its continue offer and then its game-over popup; either is answered while it is up.
    engine::Node* background = puzzle->getChildByTag(PuzzleScene::kTagBackground);
    bool popupUp = background && background->getChildByTag(PuzzleScene::kTagPopup);
    if (retrying_ && !puzzle->isGameOver() && !popupUp)
        retrying_ = false; // the retried stage has arrived
    if (puzzle->isGameOver() || popupUp) {
        drag_.reset();
        // A player held to a number of moves stops at a lost stage; one set on clearing it answers its popups.
        if (movesLeft_ != 0)
            active_ = !puzzle->isGameOver();
        else
            active_ = answerGameOver(*puzzle);
        return;
    }
    InputScript::Actions actions;
    actions.touch = feedTouch;
    if (drag_ && !drag_->finished()) {
        drag_->playDue(now, actions);
        return;
    }
    if (readTutorial(*puzzle, now))
        return;
    if (!waitsForMove(*puzzle))
        return;
    if (movesLeft_ < 0) {
        active_ = false;
        return;
    }
    // A lesson's guided swap is the only one the board takes.
    StagePlayer::Move guided{};
    std::optional<StagePlayer::Move> move = puzzle->getTutorialSwap(guided.x1, guided.y1, guided.x2, guided.y2)
        ? std::optional<StagePlayer::Move>(guided)
        : player_->choose(*puzzle);
    if (!move)
        return;
    engine::Point from = cellPixel(*puzzle, move->x1, move->y1);
    engine::Point to = cellPixel(*puzzle, move->x2, move->y2);
    char line[160];
    std::snprintf(line, sizeof line, "%.6f drag %.0f %.0f %.0f %.0f %.1f", now, from.x, from.y, to.x, to.y,
                  kDragSeconds);
    std::string error;
    drag_ = InputScript::parse(line, error);
    // The last allowed move is under way: stop once the board waits again.
    if (movesLeft_ > 0 && --movesLeft_ == 0)
        movesLeft_ = -1;
    if (drag_)
        drag_->playDue(now, actions);
}
